/*
 * Turns each read into a fresh parse and each change into one locked rewrite of an INI file. Reads
 * go through Load and take no lock, because a writer swaps in a finished file by rename. Writers
 * of values check them first, then call Modify, which resolves links, makes the folder, takes the
 * lock, reads, applies the change and replaces the file. The reading must follow the locking, or
 * two writers could start from the same old text and one would lose its keys. Failed reads give
 * defaults; failed writes throw EFileError.
 */
#include "kwdock/core/IniFile.h"

#include "kwdock/core/Exceptions.h"
#include "kwdock/core/IniText.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kw {

namespace {

std::string& FolderSetting() {
    static std::string folder;
    return folder;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string HomeFolder() {
    std::string home = Env("HOME");
    if (!home.empty())
        return home;
    // Serves a process started without $HOME. pw_dir points into buffer, so it is copied into the
    // returned string before buffer goes away.
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return ".";
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

// The part before the last slash: "/x/a.ini" gives "/x", "/a.ini" gives "/" and "a.ini" gives ".".
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

[[noreturn]] void Fail(const std::string& file, const std::string& what, int error = 0) {
    std::string message = "Cannot write INI file \"" + file + "\": " + what;
    if (error != 0)
        message += ": " + std::string(std::strerror(error));
    throw EFileError(message);
}

// Closes a descriptor when it goes out of scope.
class TFd {
  public:
    explicit TFd(int fd) : fd_(fd) {}
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    ~TFd() {
        if (fd_ >= 0)
            close(fd_);
    }
    int Get() const { return fd_; }
    // Closes now, reporting the error a delayed write may give.
    int Close() {
        const int result = close(fd_);
        // Marked closed even on failure, so the destructor cannot close a number that may since
        // belong to another file.
        fd_ = -1;
        return result;
    }

  private:
    int fd_;
};

struct TFileContents {
    bool Exists = false;
    std::string Text;
    struct stat Info {};
};

// 0 when read (a missing file reads as not existing), else an errno value.
int ReadFile(const std::string& path, TFileContents& out) {
    out = {};
    // O_NONBLOCK: a FIFO in place of the file must not hang the reader.
    TFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0)
        return errno == ENOENT ? 0 : errno;
    if (fstat(fd.Get(), &out.Info) != 0)
        return errno;
    if (!S_ISREG(out.Info.st_mode))
        return S_ISDIR(out.Info.st_mode) ? EISDIR : EINVAL;
    out.Exists = true;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd.Get(), buffer, sizeof buffer);
        if (n == 0)
            return 0;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        out.Text.append(buffer, static_cast<size_t>(n));
    }
}

// A file that cannot be read counts as an empty one, so lookups fall back to the caller's default
// instead of failing.
TIniText Load(const std::string& path) {
    TFileContents contents;
    if (ReadFile(path, contents) != 0)
        return {};
    return TIniText(contents.Text);
}

// A symbolic link is followed, so the link stays and its target is rewritten, also when
// the target does not exist yet.
std::string WriteTarget(const std::string& path) {
    std::string current = path;
    // The limit ends a circle of links, which would otherwise be followed forever.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        char link[PATH_MAX];
        const ssize_t n = readlink(current.c_str(), link, sizeof link);
        // readlink adds no terminator and cuts silently, so a full buffer is taken as a name too
        // long.
        if (n < 0 || n == static_cast<ssize_t>(sizeof link))
            Fail(path, "cannot read its symbolic link", n < 0 ? errno : ENAMETOOLONG);
        const std::string to(link, static_cast<size_t>(n));
        // A relative target counts from the link's own folder: /x/a.ini pointing to ../b.ini gives
        // /x/../b.ini.
        current = to.front() == '/' ? to : JoinPath(FolderOf(current), to);
    }
    Fail(path, "cannot follow its symbolic links", ELOOP);
}

void MakeFolders(const std::string& folder, const std::string& file) {
    struct stat info {};
    if (stat(folder.c_str(), &info) == 0)
        return;
    // Starting at 1 skips a leading slash. For "/a/b" the passes make "/a", then "/a/b", where end
    // is npos and substr takes the whole.
    for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        // EEXIST covers parents already there and another process making the same folder at the
        // same time.
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
            Fail(file, "cannot create folder \"" + part + "\"", errno);
        if (end == std::string::npos)
            return;
    }
}

// An exclusive advisory lock on "<file>.lock"; the system drops it when the process ends.
class TFileLock {
  public:
    // The lock sits on a separate file because ReplaceFile renames a new file over the target, and
    // a lock on the old one would not hold back later writers. It lasts until fd_ closes, when
    // Modify returns or throws.
    TFileLock(const std::string& target, const std::string& file)
        : fd_(open((target + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
        if (fd_.Get() < 0)
            Fail(file, "cannot open its lock file", errno);
        while (flock(fd_.Get(), LOCK_EX) != 0) {
            if (errno != EINTR)
                Fail(file, "cannot lock it", errno);
        }
    }

  private:
    TFd fd_;
};

void WriteAll(int fd, std::string_view data, const std::string& file) {
    while (!data.empty()) {
        const ssize_t n = write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(file, "cannot write its new contents", errno);
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
}

// Writes text to a temporary file beside the target, flushes it and renames it over the
// target, so that a reader sees either the old file or the new one, never a part. Errors
// name the file as the caller gave it.
void ReplaceFile(const std::string& target, const std::string& text, const TFileContents& old,
                 const std::string& file) {
    // Beside the target, so that the rename stays within one folder and need not copy anything.
    const std::string temp = target + ".tmp";
    unlink(temp.c_str()); // left over from a writer that died; we hold the lock
    TFd fd(open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.Get() < 0)
        Fail(file, "cannot create a temporary file beside it", errno);
    try {
        if (old.Exists) {
            // The rename brings in a new file, so the old mode has to be carried over by hand; a
            // target that did not exist keeps what the umask leaves of 0666.
            if (fchmod(fd.Get(), old.Info.st_mode & 07777) != 0)
                Fail(file, "cannot keep its permissions", errno);
            if (old.Info.st_uid != geteuid() || old.Info.st_gid != getegid()) {
                // Best effort: only a privileged writer may give the file back to its owner.
                if (fchown(fd.Get(), old.Info.st_uid, old.Info.st_gid) != 0) {
                }
            }
        }
        WriteAll(fd.Get(), text, file);
        // Flushed before the rename, lest a power loss leave the target's name on contents not yet
        // stored.
        if (fsync(fd.Get()) != 0)
            Fail(file, "cannot flush its new contents", errno);
        if (fd.Close() != 0)
            Fail(file, "cannot close its new contents", errno);
        if (rename(temp.c_str(), target.c_str()) != 0)
            Fail(file, "cannot replace it", errno);
    } catch (...) {
        unlink(temp.c_str());
        throw;
    }
    // The rename is done; flushing the folder only makes it survive a power loss sooner.
    TFd folder(open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() >= 0)
        fsync(folder.Get());
}

// A read-modify-write under the lock; change returns whether it changed the text.
template <class TChange> void Modify(const std::string& file, TChange change) {
    if (file.empty() || file.back() == '/')
        Fail(file, "the name has no file part");
    // Links are resolved before locking, so writers coming through different links to one file
    // meet at the same lock.
    const std::string target = WriteTarget(file);
    MakeFolders(FolderOf(target), file);
    TFileLock lock(target, file);
    TFileContents old;
    if (const int error = ReadFile(target, old); error != 0)
        Fail(file, "cannot read it", error);
    // rename asks for rights on the folder, not on the file, so without this test a
    // write-protected file would be replaced.
    if (old.Exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        Fail(file, "it is read-only", errno);
    TIniText ini(old.Text);
    // When change returns false the file is left as it is, and a missing one is not created.
    if (change(ini))
        ReplaceFile(target, ini.Text(), old, file);
}

// Rejects text that would parse back as something else, before a folder or lock file is made for
// it.
void CheckWritable(const std::string& file, std::string_view section, std::string_view key,
                   std::string_view value) {
    for (const std::string& problem : {TIniText::CheckSectionName(section),
                                       TIniText::CheckKeyName(key), TIniText::CheckValue(value)}) {
        if (!problem.empty())
            Fail(file, problem);
    }
}

} // namespace

std::string IniFolder() {
    if (!FolderSetting().empty())
        return FolderSetting();
    if (std::string dir = Env("KW_INI_DIR"); !dir.empty())
        return dir;
    // A relative $XDG_CONFIG_HOME is invalid and ignored.
    if (std::string dir = Env("XDG_CONFIG_HOME"); !dir.empty() && dir.front() == '/')
        return dir;
    return JoinPath(HomeFolder(), ".config");
}

void SetIniFolder(const std::string& folder) {
    if (FolderSetting() == folder)
        return;
    FolderSetting() = folder;
}

// A bare "app.ini" is joined to the folder of this moment, so a later SetIniFolder does not move
// it; "./app.ini" stays relative to the working directory.
TIniFile::TIniFile(const std::string& fileName)
    : fileName_(fileName.find('/') == std::string::npos ? JoinPath(IniFolder(), fileName)
                                                        : fileName) {}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int def) const {
    const std::optional<std::string> value = Load(fileName_).Find(section, key);
    if (!value)
        return def;
    return ParseDecimalInt(*value).value_or(def);
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteIntegers(const std::string& section,
                             const std::vector<std::pair<std::string, int>>& values) {
    // The pairs are checked before the file is touched, so one bad key stops the whole record.
    for (const auto& [key, value] : values)
        CheckWritable(fileName_, section, key, std::to_string(value));
    Modify(fileName_, [&](TIniText& ini) {
        bool changed = false;
        // SetValue stands left of ||, or short-circuiting would skip the pairs after the first
        // change.
        for (const auto& [key, value] : values)
            changed = ini.SetValue(section, key, std::to_string(value)) || changed;
        return changed;
    });
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& def) const {
    return Load(fileName_).Find(section, key).value_or(def);
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
    CheckWritable(fileName_, section, key, value);
    Modify(fileName_, [&](TIniText& ini) { return ini.SetValue(section, key, value); });
}

bool TIniFile::SectionExists(const std::string& section) const {
    return Load(fileName_).HasSection(section);
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
    return Load(fileName_).Find(section, key).has_value();
}

void TIniFile::EraseSection(const std::string& section) {
    // The name needs no check: it is only compared, and one that matches nothing changes nothing.
    Modify(fileName_, [&](TIniText& ini) { return ini.EraseSection(section); });
}

void TIniFile::DeleteKey(const std::string& section, const std::string& key) {
    Modify(fileName_, [&](TIniText& ini) { return ini.DeleteKey(section, key); });
}

} // namespace kw
