#pragma once
// Where the demo keeps its bars' places between runs: the bars have opAutoSave, so they
// read the INI file when the form loads and write it when the form is freed. The file is
// kwdemo.ini in the user's configuration folder, or in the folder --ini-dir names.

#include "demo/DemoForm.h"

#include <memory>
#include <string>
#include <string_view>

namespace kw::demo {

// While it lives, bare INI file names go to an empty folder of its own, removed with it:
// bars that load read no saved places, and bars that are freed save into it. For
// reading the form without the user's saved places, and for tools that only rewrite it.
class EmptyIniFolder {
  public:
    EmptyIniFolder();
    ~EmptyIniFolder();
    EmptyIniFolder(const EmptyIniFolder&) = delete;
    EmptyIniFolder& operator=(const EmptyIniFolder&) = delete;

  private:
    std::string path_;
    std::string oldFolder_;
};

class SavedPlaces {
  public:
    // `folder` empty: the default folder for INI files. Made when missing.
    explicit SavedPlaces(const std::string& folder);
    ~SavedPlaces();
    SavedPlaces(const SavedPlaces&) = delete;
    SavedPlaces& operator=(const SavedPlaces&) = delete;

    // Reads the form. `fresh`: the bars take the form's own places, not the saved ones
    // (which are left as they are until the form is freed and saves the new ones).
    std::unique_ptr<DemoForm> Open(std::string_view formText, bool fresh) const;
    // The INI file the bars use.
    std::string File() const;

  private:
    std::string oldFolder_;
    bool folderSet_ = false;
};

} // namespace kw::demo
