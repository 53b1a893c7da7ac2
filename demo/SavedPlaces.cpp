#include "demo/SavedPlaces.h"

#include "platform/core/Exceptions.h"
#include "platform/core/IniFile.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace kw::demo {

namespace {

namespace fs = std::filesystem;

// An empty folder of its own, removed with the object: bars loading with it as the INI
// folder find no saved places.
class EmptyFolder {
  public:
    EmptyFolder() {
        std::string pattern = (fs::temp_directory_path() / "kwdemo-fresh-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw EFileError("cannot make a temporary folder in " +
                             fs::temp_directory_path().string());
        path_ = pattern;
    }
    ~EmptyFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    EmptyFolder(const EmptyFolder&) = delete;
    EmptyFolder& operator=(const EmptyFolder&) = delete;
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// Sets the INI folder for a while.
class FolderFor {
  public:
    explicit FolderFor(const std::string& folder) : old_(IniFolder()) { SetIniFolder(folder); }
    ~FolderFor() { SetIniFolder(old_); }
    FolderFor(const FolderFor&) = delete;
    FolderFor& operator=(const FolderFor&) = delete;

  private:
    std::string old_;
};

} // namespace

SavedPlaces::SavedPlaces(const std::string& folder) {
    if (!folder.empty()) {
        oldFolder_ = IniFolder();
        SetIniFolder(fs::absolute(folder).string());
        folderSet_ = true;
    }
    std::error_code ec;
    fs::create_directories(IniFolder(), ec);
    if (ec)
        throw EFileError("cannot make the folder for the saved places, " + IniFolder() + ": " +
                         ec.message());
}

SavedPlaces::~SavedPlaces() {
    if (folderSet_)
        SetIniFolder(oldFolder_);
}

std::unique_ptr<DemoForm> SavedPlaces::Open(std::string_view formText, bool fresh) const {
    if (!fresh)
        return std::make_unique<DemoForm>(formText);
    const EmptyFolder empty;
    // The bars read from the empty folder while they load; the file of the saved places
    // is left alone and gets the places the bars have when the form is freed.
    std::unique_ptr<DemoForm> demo;
    {
        const FolderFor loading(empty.Path());
        demo = std::make_unique<DemoForm>(formText);
    }
    return demo;
}

std::string SavedPlaces::File() const {
    return (fs::path(IniFolder()) / "kwdemo.ini").string();
}

} // namespace kw::demo
