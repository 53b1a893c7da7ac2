#include "demo/SavedPlaces.h"

#include "kwdock/core/Exceptions.h"
#include "kwdock/core/IniFile.h"
#include "kwdock/core/Strings.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace kw::demo {

namespace fs = std::filesystem;

EmptyIniFolder::EmptyIniFolder() : oldFolder_(IniFolder()) {
    std::string pattern = (fs::temp_directory_path() / "kwdemo-ini-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw EFileError("cannot make a temporary folder in " + fs::temp_directory_path().string());
    path_ = pattern;
    SetIniFolder(path_);
}

EmptyIniFolder::~EmptyIniFolder() {
    SetIniFolder(oldFolder_);
    std::error_code ec;
    fs::remove_all(path_, ec);
}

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
    // The bars read from an empty folder while they load; the file of the saved places
    // is left alone and gets the places the bars have when the form is freed.
    const EmptyIniFolder loading;
    return std::make_unique<DemoForm>(formText);
}

std::string SavedPlaces::File() const {
    // The name the bars give it: the program's own with ".ini".
    return (fs::path(IniFolder()) / ExtractFileName(ChangeFileExt(ApplicationExeName(), ".ini")))
        .string();
}

} // namespace kw::demo
