// INI files on disk: folders, round trips, malformed files, permissions, failed writes and
// several processes writing one file.

#include "kwdock/core/IniFile.h"

#include "kwdock/core/Exceptions.h"

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kw {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Binary mode keeps carriage returns and NUL bytes as they are. A file that cannot be opened gives
// an empty string, so this cannot tell a missing file from an empty one.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const std::string& path, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so the text is on file before
    // the next line reads it. This writes in place and takes no lock, unlike a write through
    // TIniFile.
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order; sorting lets the result be compared with a literal
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

// Runs body in a child process; its result is the exit status, -1 if the child did not exit.
template <class TBody> int RunInChild(TBody body) {
    const pid_t pid = fork();
    if (pid == 0) {
        // Codes 100 and 101 are kept apart from the small numbers the bodies return, so an
        // exception that escapes shows up as 101 and is not mistaken for a test result.
        int code = 100;
        try {
            code = body();
        } catch (...) {
            code = 101;
        }
        // Leaves without running destructors or exit handlers. A normal return would let the child
        // carry on with the parent's tests and remove the folder the parent still uses.
        _exit(code);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Permission checks do not hold for root: a child that must meet them gives up root first.
bool DropPrivileges() {
    if (geteuid() != 0)
        return true;
    // The group has to go first: once the user id is no longer root, the process may not change
    // its group.
    return setgid(65534) == 0 && setuid(65534) == 0;
}

// Sets an environment variable for one scope, restoring its old state afterwards.
class TEnvOverride {
  public:
    // Keeps the name as a pointer, so it must outlive the object; string literals do. A null value
    // removes the variable for the scope.
    TEnvOverride(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~TEnvOverride() {
        // An empty optional means the variable did not exist, which is different from one that was
        // set to an empty text, so it is removed again instead of being set.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// Gives each test its own new folder and makes it the INI folder, so bare file names land there.
// The INI folder is a process-wide setting, which is why TearDown clears it again.
class IniFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/kw-ini-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        SetIniFolder(dir_);
    }
    void TearDown() override {
        SetIniFolder("");
        // Some tests take away write permission on the folder; without it the entries inside could
        // not be removed.
        chmod(dir_.c_str(), 0700);
        fs::remove_all(dir_);
    }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

    std::string dir_;
};

// Walks down the order of sources by removing the stronger one each time: the setting, KW_INI_DIR,
// an absolute XDG_CONFIG_HOME, and last .config under HOME.
TEST_F(IniFileTest, FolderComesFromTheSettingThenTheEnvironment) {
    SetIniFolder("");
    {
        TEnvOverride ini("KW_INI_DIR", "/ini/dir");
        TEnvOverride xdg("XDG_CONFIG_HOME", "/xdg");
        EXPECT_EQ(IniFolder(), "/ini/dir");
        SetIniFolder("/set");
        EXPECT_EQ(IniFolder(), "/set");
        SetIniFolder("");
        EXPECT_EQ(IniFolder(), "/ini/dir");
    }
    // Stays unset to the end of the test, as KW_INI_DIR would hide the weaker sources checked
    // below.
    TEnvOverride ini("KW_INI_DIR", nullptr);
    TEnvOverride home("HOME", "/home/someone");
    {
        TEnvOverride xdg("XDG_CONFIG_HOME", "/xdg");
        EXPECT_EQ(IniFolder(), "/xdg");
        EXPECT_EQ(TIniFile("Tool.ini").FileName(), "/xdg/Tool.ini");
    }
    {
        // A relative path would depend on the current directory, so it is skipped and HOME
        // decides.
        TEnvOverride xdg("XDG_CONFIG_HOME", "relative/is/ignored");
        EXPECT_EQ(IniFolder(), "/home/someone/.config");
    }
    TEnvOverride xdg("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(IniFolder(), "/home/someone/.config");
}

// A slash anywhere in the name decides: "./Tool.ini" is left alone although it names a file
// without a real folder.
TEST_F(IniFileTest, BareNamesGoToTheFolderOtherNamesAreUsedAsGiven) {
    EXPECT_EQ(TIniFile("Tool.ini").FileName(), dir_ + "/Tool.ini");
    EXPECT_EQ(TIniFile("./Tool.ini").FileName(), "./Tool.ini");
    EXPECT_EQ(TIniFile(dir_ + "/sub/Tool.ini").FileName(), dir_ + "/sub/Tool.ini");
}

TEST_F(IniFileTest, RoundTripThroughAFreshObjectAndMissingFolders) {
    // Neither a nor b exists yet. The first write has to create both, while the reads before it
    // just give defaults.
    SetIniFolder(dir_ + "/a/b");
    {
        TIniFile ini("Tool.ini");
        EXPECT_EQ(ini.ReadInteger("Bar", "Dock", 3), 3) << "no file yet";
        EXPECT_FALSE(ini.SectionExists("Bar"));
        ini.WriteInteger("ToolBar1", "FloatLeft", -50);
        ini.WriteInteger("ToolBar1", "Dock", 0);
        ini.WriteInteger("", "Dock", 4);
        ini.WriteString("Names", "Title", " Tools & more ");
        // Writes the first key a second time. The value changes in place, so FloatLeft still
        // stands before Dock in the text compared at the end.
        ini.WriteInteger("ToolBar1", "FloatLeft", INT_MIN);
    }
    // A new object has nothing in memory from the writes, so these values must come from the disk.
    const TIniFile ini("Tool.ini");
    EXPECT_EQ(ini.ReadInteger("ToolBar1", "FloatLeft", 0), INT_MIN);
    EXPECT_EQ(ini.ReadInteger("ToolBar1", "Dock", 9), 0);
    EXPECT_EQ(ini.ReadInteger("", "Dock", 9), 4);
    EXPECT_EQ(ini.ReadString("Names", "Title", ""), " Tools & more ");
    EXPECT_EQ(ini.ReadString("Names", "Missing", "def"), "def");
    EXPECT_EQ(ini.ReadInteger("Missing", "Dock", 9), 9);
    EXPECT_TRUE(ini.SectionExists("ToolBar1"));
    EXPECT_TRUE(ini.ValueExists("ToolBar1", "Dock"));
    EXPECT_FALSE(ini.ValueExists("ToolBar1", "FloatTop"));
    EXPECT_EQ(ReadAll(dir_ + "/a/b/Tool.ini"),
              "[ToolBar1]\nFloatLeft=-2147483648\nDock=0\n\n[]\nDock=4\n\n"
              "[Names]\nTitle=\" Tools & more \"\n");
}

TEST_F(IniFileTest, SectionsAndKeysIgnoreCase) {
    TIniFile ini("Tool.ini");
    ini.WriteInteger("ToolBar1", "FloatWidth", 200);
    // Finds the line written before in spite of the other case and changes only its value; the
    // spelling of the first write remains.
    ini.WriteInteger("TOOLBAR1", "floatwidth", 300);
    EXPECT_EQ(ini.ReadInteger("toolbar1", "FLOATWIDTH", 0), 300);
    EXPECT_TRUE(ini.ValueExists("tOOLbAR1", "FloatWidth"));
    EXPECT_EQ(ReadAll(ini.FileName()), "[ToolBar1]\nFloatWidth=300\n");
}

// One object is used throughout while the file is changed behind it. A cached copy would still
// give 1 on the second read and 2 after the file is gone.
TEST_F(IniFileTest, EachReadSeesTheFileAsItIsNow) {
    const TIniFile ini("Tool.ini");
    WriteAll(ini.FileName(), "[S]\nk=1\n");
    EXPECT_EQ(ini.ReadInteger("S", "k", 0), 1);
    WriteAll(ini.FileName(), "[S]\nk=2\n");
    EXPECT_EQ(ini.ReadInteger("S", "k", 0), 2);
    fs::remove(ini.FileName());
    EXPECT_EQ(ini.ReadInteger("S", "k", 0), 0);
}

TEST_F(IniFileTest, EraseSectionAndDeleteKey) {
    TIniFile ini("Tool.ini");
    WriteAll(ini.FileName(), "[A]\nx=1\ny=2\n[B]\nz=3\n");
    // Names are matched without regard to case here too. Only the x line goes; the section and y
    // stay.
    ini.DeleteKey("a", "X");
    EXPECT_FALSE(ini.ValueExists("A", "x"));
    EXPECT_TRUE(ini.ValueExists("A", "y"));
    ini.EraseSection("b");
    EXPECT_FALSE(ini.SectionExists("B"));
    EXPECT_EQ(ReadAll(ini.FileName()), "[A]\ny=2\n");

    TIniFile absent("Absent.ini");
    absent.DeleteKey("A", "x");
    absent.EraseSection("A");
    EXPECT_FALSE(fs::exists(absent.FileName())) << "nothing to remove: no file made";
}

// Reads must cope with each text and a write must not tidy it up. The value 1 is both what the
// first k under S holds and the default, so one check fits texts with and without that section.
TEST_F(IniFileTest, MalformedFilesReadAndWriteWithoutLoss) {
    const std::string texts[] = {
        "garbage ]]]\n[[[\n===\n",
        "[S]\nk=1\nline without equals\n",
        "[S]\n" + std::string(1 << 20, 'x') + "\nk=1\n",
        "[S]\nk=1\n\0\x01\xff=\0\n"s,
        "\xEF\xBB\xBF[S]\nk=1\n",
        "[S]\nk=1\nk=2\n[s]\nk=3\n",
    };
    for (const std::string& text : texts) {
        // Cut to 40 characters because one text is over a megabyte long.
        SCOPED_TRACE(text.substr(0, 40));
        TIniFile ini("Bad.ini");
        WriteAll(ini.FileName(), text);
        EXPECT_EQ(ini.ReadInteger("S", "k", 1), 1);
        EXPECT_EQ(ini.ReadInteger("Missing", "k", 5), 5);
        // No text has a section named New, so it is appended at the end. That is why the old bytes
        // can be compared as an unbroken start of the new file.
        ini.WriteInteger("New", "k", 7);
        EXPECT_EQ(ini.ReadInteger("New", "k", 0), 7);
        const std::string after = ReadAll(ini.FileName());
        EXPECT_EQ(after.substr(0, text.size()), text) << "old bytes kept";
    }
}

TEST_F(IniFileTest, ReadIntegerGivesTheDefaultForAnythingButADecimalInt) {
    struct {
        const char* Stored;
        int Expected;
    } const cases[] = {
        {"12", 12},
        {" -7 ", -7},
        {"+3", 3},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", -1},
        {"-2147483649", -1},
        {"0x1F", -1},
        {"12px", -1},
        {"", -1},
        {"1.0", -1},
        {"ten", -1},
    };
    // All cases share one file, stored under the keys k0, k1 and so on. The default -1 is not
    // among the accepted values, so it shows plainly that a text was refused.
    std::string text = "[V]\n";
    for (size_t i = 0; i < std::size(cases); ++i)
        text += "k" + std::to_string(i) + "=" + cases[i].Stored + "\n";
    const TIniFile ini("Values.ini");
    WriteAll(ini.FileName(), text);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].Stored);
        EXPECT_EQ(ini.ReadInteger("V", "k" + std::to_string(i), -1), cases[i].Expected);
    }
}

TEST_F(IniFileTest, WriteKeepsPermissionBitsAndNewFilesFollowTheUmask) {
    TIniFile ini("Tool.ini");
    // The mask belongs to the whole process, so it is set for this one write and put back directly
    // afterwards. A new file starts from 0666, and taking away 022 leaves 0644.
    const mode_t oldMask = umask(022);
    ini.WriteInteger("S", "k", 1);
    umask(oldMask);
    EXPECT_EQ(fs::status(ini.FileName()).permissions(), fs::perms(0644));

    // A write replaces the file with a new one, which would get 0644 under the same mask. Finding
    // 0604 again shows that the bits were carried over from the old file.
    chmod(ini.FileName().c_str(), 0604);
    ini.WriteInteger("S", "k", 2);
    EXPECT_EQ(fs::status(ini.FileName()).permissions(), fs::perms(0604));
    EXPECT_EQ(ini.ReadInteger("S", "k", 0), 2);
}

TEST_F(IniFileTest, WritesLeaveOnlyTheFileAndItsLock) {
    TIniFile ini("Tool.ini");
    for (int i = 0; i < 5; ++i)
        ini.WriteInteger("S", "k" + std::to_string(i), i);
    // The lock file stays on purpose of the comparison: it is expected after each write, while a
    // leftover temporary file would make the list longer.
    EXPECT_EQ(FolderEntries(dir_), (std::vector<std::string>{"Tool.ini", "Tool.ini.lock"}));
}

TEST_F(IniFileTest, WritingTheSameValueLeavesTheFileAlone) {
    TIniFile ini("Tool.ini");
    ini.WriteInteger("S", "k", 1);
    // A rewrite makes a new file and renames it over the old one: a new inode.
    struct stat before {};
    struct stat after {};
    stat(ini.FileName().c_str(), &before);
    // Section and key differ only in case and the value is equal, so this counts as no change and
    // must not replace the file.
    ini.WriteInteger("s", "K", 1);
    stat(ini.FileName().c_str(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino);
    ini.WriteInteger("S", "k", 2);
    stat(ini.FileName().c_str(), &after);
    EXPECT_NE(before.st_ino, after.st_ino);
}

TEST_F(IniFileTest, WriteThroughASymbolicLinkKeepsTheLink) {
    WriteAll(Path("real.ini"), "[S]\nk=1\n");
    fs::create_symlink(Path("real.ini"), Path("link.ini"));
    TIniFile ini("link.ini");
    ini.WriteInteger("S", "k", 2);
    EXPECT_TRUE(fs::is_symlink(Path("link.ini")));
    EXPECT_EQ(ReadAll(Path("real.ini")), "[S]\nk=2\n");
}

TEST_F(IniFileTest, WriteThroughASymbolicLinkToAFileNotThereYetCreatesTheTarget) {
    fs::create_directory(Path("sub"));
    fs::create_symlink("sub/real.ini", Path("link.ini")); // relative to the link's folder
    // Makes a chain of two links, outer.ini to link.ini to sub/real.ini, so following just one
    // step would overwrite link.ini.
    fs::create_symlink(Path("link.ini"), Path("outer.ini"));
    TIniFile ini("outer.ini");
    ini.WriteInteger("S", "k", 2);
    EXPECT_TRUE(fs::is_symlink(Path("outer.ini")));
    EXPECT_TRUE(fs::is_symlink(Path("link.ini")));
    EXPECT_EQ(ReadAll(Path("sub/real.ini")), "[S]\nk=2\n");
    EXPECT_EQ(TIniFile("outer.ini").ReadInteger("S", "k", 0), 2);

    // Each link points to the other, so following them never reaches a file. The write has to give
    // up with an error, and leave both links in place.
    fs::create_symlink(Path("loop2.ini"), Path("loop1.ini"));
    fs::create_symlink(Path("loop1.ini"), Path("loop2.ini"));
    EXPECT_THROW(TIniFile("loop1.ini").WriteInteger("S", "k", 1), EFileError);
    EXPECT_TRUE(fs::is_symlink(Path("loop1.ini")));
}

// A record of several keys is one write: a reader sees it whole, before or after.
TEST_F(IniFileTest, SeveralKeysAreWrittenAtOnce) {
    TIniFile ini("Tool.ini");
    ini.WriteIntegers("S", {{"a", 1}, {"b", 2}, {"c", 3}});
    EXPECT_EQ(ReadAll(Path("Tool.ini")), "[S]\na=1\nb=2\nc=3\n");
    struct stat first {};
    ASSERT_EQ(stat(Path("Tool.ini").c_str(), &first), 0);
    ini.WriteIntegers("S", {{"a", 1}, {"b", 2}, {"c", 3}});
    struct stat same {};
    ASSERT_EQ(stat(Path("Tool.ini").c_str(), &same), 0);
    EXPECT_EQ(same.st_ino, first.st_ino) << "nothing changed: the file is left alone";
    // The key d is valid and comes first, but "e=" cannot be stored. The whole group fails before
    // the file is replaced, so d must not appear either.
    EXPECT_THROW(ini.WriteIntegers("S", {{"d", 4}, {"e=", 5}}), EFileError);
    EXPECT_FALSE(ini.ValueExists("S", "d")) << "nothing written when one key cannot be";
}

TEST_F(IniFileTest, NamesThatCannotBeStoredRaiseAndLeaveTheFile) {
    TIniFile ini("Tool.ini");
    ini.WriteInteger("S", "k", 1);
    // Each case would read back as something else: "]" ends a header early, "=" splits the key, a
    // line break starts a new line, and a leading ";" makes a comment.
    const struct {
        const char* Section;
        const char* Key;
        const char* Value;
    } cases[] = {{"a]b", "k", "v"}, {"S", "k=1", "v"}, {"S", "k", "two\nlines"}, {"S", ";k", "v"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Section) + "/" + c.Key);
        try {
            ini.WriteString(c.Section, c.Key, c.Value);
            ADD_FAILURE() << "no error raised";
        } catch (const EFileError& e) {
            // The message has to hold the full path, so a user can tell which file was meant.
            EXPECT_NE(std::string(e.what()).find(ini.FileName()), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(ReadAll(ini.FileName()), "[S]\nk=1\n");
}

// Reading and writing differ here: a read treats the folder as no file and gives the default,
// while a write has to report that it failed.
TEST_F(IniFileTest, AFolderInPlaceOfTheFileReadsAsMissingAndCannotBeWritten) {
    fs::create_directory(Path("Dir.ini"));
    TIniFile ini("Dir.ini");
    EXPECT_EQ(ini.ReadInteger("S", "k", 5), 5);
    EXPECT_FALSE(ini.SectionExists("S"));
    EXPECT_THROW(ini.WriteInteger("S", "k", 1), EFileError);
    EXPECT_TRUE(fs::is_directory(Path("Dir.ini")));

    TIniFile noName("");
    EXPECT_EQ(noName.ReadInteger("S", "k", 5), 5);
    EXPECT_THROW(noName.WriteInteger("S", "k", 1), EFileError);
    // The empty name has to be refused before locking, or a file named just ".lock" would be left
    // in the folder.
    EXPECT_FALSE(fs::exists(Path(".lock")));
}

TEST_F(IniFileTest, UnwritableFolderRaisesNamingTheFileAndKeepsTheOldOne) {
    TIniFile ini("Tool.ini");
    ini.WriteInteger("S", "k", 1);
    const std::string before = ReadAll(ini.FileName());
    chmod((ini.FileName() + ".lock").c_str(), 0666); // locking works, making the new file fails
    // With 0555 existing files can still be opened but no entry can be added, so the replacement
    // file cannot be created.
    chmod(dir_.c_str(), 0555);

    // 0 = raised naming the file, 1 = no error, 2 = a message without the name.
    const int result = RunInChild([&] {
        // Code 3 means the conditions for the test could not be set up. It fails the check against
        // 0 as well, but points to a different cause than codes 1 and 2.
        if (!DropPrivileges())
            return 3;
        try {
            ini.WriteInteger("S", "k", 2);
            return 1;
        } catch (const EFileError& e) {
            return std::string(e.what()).find(ini.FileName()) != std::string::npos ? 0 : 2;
        }
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadAll(ini.FileName()), before);
    EXPECT_EQ(FolderEntries(dir_), (std::vector<std::string>{"Tool.ini", "Tool.ini.lock"}));
}

// Renaming a new file over an old one needs rights on the folder, not on the file. The folder is
// opened to everyone here, so the refusal can only come from respecting the file's own 0444.
TEST_F(IniFileTest, ReadOnlyFileIsNotReplaced) {
    TIniFile ini("Tool.ini");
    ini.WriteInteger("S", "k", 1);
    chmod(ini.FileName().c_str(), 0444);
    chmod((ini.FileName() + ".lock").c_str(), 0666);
    chmod(dir_.c_str(), 0777);

    const int result = RunInChild([&] {
        if (!DropPrivileges())
            return 3;
        try {
            ini.WriteInteger("S", "k", 2);
            return 1;
        } catch (const EFileError&) {
            return 0;
        }
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadAll(ini.FileName()), "[S]\nk=1\n");
}

TEST_F(IniFileTest, AWriteThatFailsHalfwayKeepsTheOldFile) {
    TIniFile ini("Tool.ini");
    ini.WriteInteger("S", "k", 1);
    // A file size limit makes writing the new contents fail, as a full disk would.
    const int result = RunInChild([&] {
        // The signal would by default end the process at the limit. When it is ignored the write
        // call fails with an error instead, which the code can report.
        signal(SIGXFSZ, SIG_IGN);
        // The limit is 64 bytes, enough for the old 8-byte file but not for a value of 1000
        // characters. It is set in the child so that the test program itself keeps its own limits.
        const rlimit limit{64, 64};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 3;
        try {
            ini.WriteString("S", "long", std::string(1000, 'x'));
            return 1;
        } catch (const EFileError& e) {
            return std::string(e.what()).find(ini.FileName()) != std::string::npos ? 0 : 2;
        }
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadAll(ini.FileName()), "[S]\nk=1\n");
    EXPECT_EQ(FolderEntries(dir_), (std::vector<std::string>{"Tool.ini", "Tool.ini.lock"}));
}

// An flock lock belongs to the open file, and the system drops it when the process ends. The lock
// file that stays behind is therefore no sign that someone holds it.
TEST_F(IniFileTest, ALockHeldByAProcessThatDiedDoesNotBlock) {
    TIniFile ini("Tool.ini");
    const int result = RunInChild([&] {
        const int fd = open((ini.FileName() + ".lock").c_str(), O_RDWR | O_CREAT, 0666);
        return fd >= 0 && flock(fd, LOCK_EX) == 0 ? 0 : 1; // exits holding the lock
    });
    ASSERT_EQ(result, 0);
    ini.WriteInteger("S", "k", 1);
    EXPECT_EQ(ini.ReadInteger("S", "k", 0), 1);
}

// Each write reads the file, changes one key and replaces the whole file. Without a lock around
// all three steps, one process could put back a copy that lacks the key the other has just added.
TEST_F(IniFileTest, TwoProcessesWritingDifferentKeysLoseNone) {
    constexpr int kWrites = 200;
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            // A read on a pipe ends only when every copy of its write end is closed. A child that
            // kept its own copy would wait forever.
            close(start[1]);
            char go;
            int code = read(start[0], &go, 1) == 0 ? 0 : 4; // both start when the pipe closes
            try {
                TIniFile ini("Shared.ini");
                const std::string prefix = c == 0 ? "A" : "B";
                for (int i = 0; i < kWrites; ++i)
                    ini.WriteInteger(i % 2 ? "Odd" : "Even", prefix + std::to_string(i), i * 3 + c);
            } catch (...) {
                code = 5;
            }
            _exit(code);
        }
    }
    close(start[0]);
    // Closing the last write end releases both children at about the same time, which makes their
    // writes overlap.
    close(start[1]);
    // Both children must have finished before the file is read, or keys not yet written would
    // count as lost.
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const TIniFile ini("Shared.ini");
    int lost = 0;
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < kWrites; ++i) {
            const std::string key = (c == 0 ? "A" : "B") + std::to_string(i);
            // The default -1 can never equal an expected value, as these start at 0, so a missing
            // key is counted just like a wrong one.
            lost += ini.ReadInteger(i % 2 ? "Odd" : "Even", key, -1) != i * 3 + c;
        }
    }
    EXPECT_EQ(lost, 0);
}

} // namespace
} // namespace kw
