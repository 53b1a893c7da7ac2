// The runner on hostile scripts: a script file is read and played a line at a time, so
// the memory a run takes does not grow with the file (measured here by counting the heap
// bytes live at once), and a window-part command on a huge window off the screen tries
// no more points than the screen has.
//
// This file replaces the global operator new and delete of the test program with counting
// ones; they allocate as the standard ones do.

#include "kwdock/controls/Forms.h"
#include "kwdock/runtime/kwDockBr.h"
#include "kwdock/win/Messages.h"
#include "kwdock/win/Metrics.h"
#include "kwdock/win/Monitors.h"
#include "tests/support/TempDir.h"
#include "tools/Player.h"
#include "tools/ScriptFile.h"
#include "tools/WindowParts.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <malloc.h>
#include <new>
#include <sstream>

namespace {

std::atomic<int64_t> gLiveBytes{0};
std::atomic<int64_t> gPeakBytes{0};

void* Counted(void* p) {
    if (!p)
        throw std::bad_alloc();
    const int64_t live = gLiveBytes += static_cast<int64_t>(malloc_usable_size(p));
    int64_t peak = gPeakBytes.load();
    while (live > peak && !gPeakBytes.compare_exchange_weak(peak, live)) {
    }
    return p;
}

void Uncounted(void* p) noexcept {
    if (!p)
        return;
    gLiveBytes -= static_cast<int64_t>(malloc_usable_size(p));
    std::free(p);
}

void* AlignedAlloc(std::size_t n, std::align_val_t a) {
    const auto align = std::max(static_cast<std::size_t>(a), sizeof(void*));
    return std::aligned_alloc(align, (std::max<std::size_t>(n, 1) + align - 1) / align * align);
}

} // namespace

void* operator new(std::size_t n) {
    return Counted(std::malloc(std::max<std::size_t>(n, 1)));
}
void* operator new[](std::size_t n) {
    return Counted(std::malloc(std::max<std::size_t>(n, 1)));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return operator new(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return operator new[](n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t a) {
    return Counted(AlignedAlloc(n, a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return Counted(AlignedAlloc(n, a));
}
void operator delete(void* p) noexcept {
    Uncounted(p);
}
void operator delete[](void* p) noexcept {
    Uncounted(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Uncounted(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Uncounted(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    Uncounted(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    Uncounted(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    Uncounted(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    Uncounted(p);
}

namespace kw {
namespace {

namespace fs = std::filesystem;

fs::path Examples() {
    const char* root = std::getenv("KW_SOURCE_DIR");
    return fs::path(root ? root : ".") / "tools" / "examples";
}

class HostileScriptTest : public ::testing::Test {
  protected:
    HostileScriptTest() : dir_("kwplay-hostile") {}

    // Writes `count` copies of `line`, then `last`.
    fs::path Write(const std::string& name, const std::string& line, size_t count,
                   const std::string& last = {}) {
        const fs::path path = dir_.Path() / name;
        std::ofstream out(path, std::ios::binary);
        for (size_t i = 0; i < count; ++i)
            out << line;
        out << last;
        return path;
    }
    // The heap bytes a whole run of the docked example held at most beyond those held
    // before it.
    int64_t PeakOfRun(const fs::path& script, int expectedStatus) {
        TPlayOptions options;
        options.FormPath = (Examples() / "docked.dfm").string();
        options.ScriptPath = script.string();
        log_.str("");
        const int64_t before = gLiveBytes.load();
        gPeakBytes = before;
        EXPECT_EQ(RunPlay(options, log_), expectedStatus) << log_.str();
        return gPeakBytes.load() - before;
    }

    test::TempDir dir_;
    std::ostringstream log_;
};

constexpr int64_t kMiB = 1 << 20;

TEST_F(HostileScriptTest, ALongScriptTakesTheMemoryOfAShortOne) {
    // Lines of a kilobyte, a command and a long comment: 16 MiB of them are played.
    const std::string line = "wait 1 #" + std::string(1015, 'x') + "\n";
    const int64_t shortRun = PeakOfRun(Write("short.kws", line, 1), kExitOk);
    const int64_t longRun = PeakOfRun(Write("long.kws", line, 16 * 1024), kExitOk);
    EXPECT_LT(longRun - shortRun, kMiB) << "a run of " << 16 * 1024 << " lines held " << longRun
                                        << " bytes, of one line " << shortRun;
}

TEST_F(HostileScriptTest, AScriptOfManyCommandsIsCheckedWithoutHoldingThem) {
    // Half a million commands, the last line broken: all of them are read before the run
    // is refused, and none is kept.
    const fs::path path = Write("many.kws", "wait 1\n", 500'000, "wait soon\n");
    const int64_t peak = PeakOfRun(path, kExitError);
    EXPECT_LT(peak, 2 * kMiB);
    EXPECT_NE(log_.str().find("many.kws:500001: "), std::string::npos) << log_.str();
}

TEST_F(HostileScriptTest, ALineLongerThanTheLimitIsAnErrorAtItsLine) {
    const fs::path path =
        Write("wide.kws", "wait 1\n", 2, "move 1 1 #" + std::string(kMaxScriptLine, ' '));
    const int64_t peak = PeakOfRun(path, kExitError);
    EXPECT_LT(peak, 2 * kMiB + static_cast<int64_t>(kMaxScriptLine));
    EXPECT_NE(log_.str().find("wide.kws:3: the line is longer than 1048576 bytes"),
              std::string::npos)
        << log_.str();
}

// The file reads as the text does, line for line.
TEST_F(HostileScriptTest, AFileReadsAsTheSameTextInMemory) {
    const char* texts[] = {
        "move 1 2\nclick 3 4\n",
        "\xEF\xBB\xBFmove 1 2\r\n\r\n# a comment\r\nwait 5",
        "",
        "\n\n  \t\nset A.Caption = 'x # y'\nexpect-events []",
        "wait 1\nbroken line\nwait 2\n",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const fs::path path = Write("same.kws", text, 1);
        std::vector<TScriptCommand> fromText;
        int textError = 0;
        try {
            fromText = ParseScript(text);
        } catch (const EScriptError& e) {
            textError = e.Line();
        }
        std::vector<TScriptCommand> fromFile;
        int fileError = 0;
        try {
            TScriptFile file(path.string());
            while (auto cmd = file.Next())
                fromFile.push_back(*cmd);
        } catch (const EScriptError& e) {
            fileError = e.Line();
        }
        EXPECT_EQ(fileError, textError);
        if (textError)
            continue;
        ASSERT_EQ(fromFile.size(), fromText.size());
        for (size_t i = 0; i < fromText.size(); ++i) {
            EXPECT_EQ(fromFile[i].Line, fromText[i].Line);
            EXPECT_EQ(fromFile[i].Text, fromText[i].Text);
            EXPECT_EQ(fromFile[i].Op, fromText[i].Op);
            EXPECT_EQ(fromFile[i].Numbers, fromText[i].Numbers);
        }
    }
}

// A floating window 32767 pixels square, placed by the script.
class HugeWindowTest : public HostileScriptTest {
  protected:
    void Place(int left, int top) {
        player_ = std::make_unique<TPlayer>(TPlayOptions{}, log_);
        player_->LoadFile((Examples() / "docked.dfm").string());
        // Without opAutoSize, so that the window keeps the size given.
        player_->Play(ParseScript("set ToolBar1.Options = [opAllowFloat, opCaption, opSizeable]\n"
                                  "drag 450 128 360 280\n"
                                  "set ToolBar1.FloatWidth = 32767\n"
                                  "set ToolBar1.FloatHeight = 32767\n"
                                  "set ToolBar1.FloatLeft = " +
                                  std::to_string(left) +
                                  "\nset ToolBar1.FloatTop = " + std::to_string(top) + "\n"));
        ASSERT_EQ(player_->ValueOf("ToolBar1.FloatWidth"), "32767");
        dock_ = dynamic_cast<TkwDockBar*>(player_->FindByName("ToolBar1"))->DockForm();
        TWndMethod old = dock_->WindowProc();
        dock_->WindowProc() = [this, old](TMessage& m) {
            hitTests_ += m.Msg == WM_NCHITTEST;
            old(m);
        };
    }
    // Plays a window-part command that must fail, and gives how many points it tried.
    int64_t TriedPoints(const std::string& command) {
        hitTests_ = 0;
        EXPECT_THROW(player_->Play(ParseScript(command)), EScriptError) << command;
        return hitTests_;
    }
    static int64_t ScreenPoints() {
        const TRect s = VirtualScreenRect();
        return int64_t{s.Width()} * s.Height();
    }

    std::unique_ptr<TPlayer> player_;
    TDockForm* dock_ = nullptr;
    int64_t hitTests_ = 0;
};

TEST_F(HugeWindowTest, AWindowWhollyOffTheScreenHasNoPartAndIsNotSearched) {
    Place(2000, 1500);
    EXPECT_EQ(TriedPoints("click-caption ToolBar1.DockForm\n"), 0);
    EXPECT_EQ(TriedPoints("click-close ToolBar1.DockForm\n"), 0) << "it has no close box either";
    EXPECT_EQ(TriedPoints("drag-edge ToolBar1.DockForm left 5 5\n"), 0);
}

TEST_F(HugeWindowTest, APartOffTheScreenIsSearchedForOnTheScreenOnly) {
    // Its title bar and frame lie above and left of the screen, which shows only client.
    Place(-100, -100);
    EXPECT_LE(TriedPoints("click-caption ToolBar1.DockForm\n"), ScreenPoints());
    // A part it does not have at all.
    EXPECT_LE(TriedPoints("click-close ToolBar1.DockForm\n"), ScreenPoints());
    EXPECT_LE(TriedPoints("drag-edge ToolBar1.DockForm left 5 5\n"), ScreenPoints());
}

TEST_F(HugeWindowTest, AVisibleEdgeOfAHugeWindowIsFound) {
    Place(100, -20000);
    hitTests_ = 0;
    const auto p = PartPoint(dock_->Handle(), HTLEFT);
    ASSERT_TRUE(p.has_value());
    EXPECT_GE(p->X, 100);
    EXPECT_LT(p->X, 100 + GetSystemMetrics(SM_CXFRAME));
    EXPECT_GE(p->Y, 0);
    EXPECT_LT(p->Y, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_LE(hitTests_, ScreenPoints());
}

} // namespace
} // namespace kw
