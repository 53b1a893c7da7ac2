#pragma once
// An INI file bound to a file name: each read parses the file afresh, each write is a
// locked read-modify-write that replaces the file atomically, so that several processes
// can share one file without losing each other's keys.

#include <string>
#include <utility>
#include <vector>

namespace kw {

class TIniFile {
  public:
    // A bare name (no '/') is placed in IniFolder(); any other name is used as given.
    explicit TIniFile(const std::string& fileName);

    const std::string& FileName() const { return fileName_; }

    // The default whenever the file, section or key is missing or the value is not a
    // plain decimal integer in the range of int.
    int ReadInteger(const std::string& section, const std::string& key, int def) const;
    void WriteInteger(const std::string& section, const std::string& key, int value);
    // Several keys of one section in one locked read-modify-write, in the order given, so
    // that another process never sees or leaves a mix of two records.
    void WriteIntegers(const std::string& section,
                       const std::vector<std::pair<std::string, int>>& values);
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& def) const;
    void WriteString(const std::string& section, const std::string& key, const std::string& value);

    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;
    void EraseSection(const std::string& section);
    void DeleteKey(const std::string& section, const std::string& key);

  private:
    std::string fileName_; // resolved when constructed
};

// The folder for bare INI file names: the one set by SetIniFolder, else $KW_INI_DIR,
// else $XDG_CONFIG_HOME, else ~/.config.
std::string IniFolder();
// An empty folder goes back to the default.
void SetIniFolder(const std::string& folder);

} // namespace kw
