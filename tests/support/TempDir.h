#pragma once
// A fresh folder under the system's temporary folder, removed with the object; tests
// write their files there, never into the user's own folders.

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace kw::test {

class TempDir {
  public:
    explicit TempDir(const std::string& prefix = "kw-test") {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

} // namespace kw::test
