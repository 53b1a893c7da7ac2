// The bar's placement in the application's INI file: the file's name, the keys and their
// order, the clamping of a stored floating rectangle to the screen, the stored dock value,
// and the reads and writes that loading and destruction make with opAutoSave.

#include "DockBarTestSupport.h"
#include "kwdock/controls/ControlClasses.h"
#include "kwdock/core/Events.h"
#include "kwdock/core/IniFile.h"
#include "kwdock/core/IniText.h"
#include "kwdock/core/Strings.h"
#include "kwdock/stream/TextForm.h"
#include "kwdock/win/Monitors.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace kw::test {
namespace {

namespace fs = std::filesystem;

// Drives a bar and its INI file from opposite sides: a test has the bar write and reads the keys
// back through TIniFile or as plain text, or stores keys itself and has the bar read them. SetUp
// creates a temporary folder and points the global INI folder and executable name at it, so the
// tests' file is Tool.ini there; TearDown undoes this only after the form is freed, since freeing
// can still write. IniLoadingTest adds a form built from text, where the read happens during
// loading and the write when the root is freed, so keys must be stored before Load is called.
class IniPersistenceTest : public DockBarTest {
  protected:
    void SetUp() override {
        DockBarTest::SetUp();
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable
        // string, and the folder's real name is known only after the call.
        std::string pattern = (fs::temp_directory_path() / "kw-ini-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        SetIniFolder(folder);
        // The dot in the directory name is deliberate: the file name must come from the last path
        // component alone, giving Tool.ini.
        SetApplicationExeName("/opt/some.dir/Tool.exe");
    }
    void TearDown() override {
        // Bars that save themselves write while the form is freed.
        DockBarTest::TearDown();
        SetIniFolder("");
        SetApplicationExeName("");
        // Goes last, so that files written by the teardown above and the leftover lock files
        // disappear with the folder.
        fs::remove_all(folder);
    }
    // Holds only while the executable name from SetUp is in force; a test that changes the name
    // has to look at FilesInFolder instead.
    std::string IniPath() const { return folder + "/Tool.ini"; }
    TIniFile Ini() const { return TIniFile(IniPath()); }
    // The INI files in the folder (the INI object's own lock files left out).
    std::vector<std::string> FilesInFolder() const {
        std::vector<std::string> names;
        // The iteration order is unspecified. The callers expect one name or none, so nothing is
        // sorted; a test expecting several names would have to sort them.
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() != ".lock")
                names.push_back(entry.path().filename().string());
        return names;
    }
    // The keys of a section in the order the file holds them.
    std::vector<std::string> KeysOf(const std::string& section) const {
        // Reads the raw text instead of asking TIniFile, since the order of the keys is what is
        // wanted. A missing file gives an empty list, because the first getline fails.
        std::ifstream in(IniPath());
        std::vector<std::string> keys;
        std::string line;
        bool inside = false;
        while (std::getline(in, line)) {
            if (!line.empty() && line.front() == '[') {
                // Any other header switches collecting off again. An empty section name is matched
                // by the header "[]".
                inside = line == "[" + section + "]";
                continue;
            }
            const auto eq = line.find('=');
            // The key is the text before the first equals sign, so a value may contain more of
            // them; lines without one are skipped.
            if (inside && eq != std::string::npos)
                keys.push_back(line.substr(0, eq));
        }
        return keys;
    }
    // Stores the numbers unclamped and leaves Dock alone, so a test can tell what reading does to
    // the rectangle apart from what it does to the dock.
    void StoreFloat(const std::string& section, int left, int top, int width, int height) {
        TIniFile ini = Ini();
        ini.WriteInteger(section, "FloatLeft", left);
        ini.WriteInteger(section, "FloatTop", top);
        ini.WriteInteger(section, "FloatWidth", width);
        ini.WriteInteger(section, "FloatHeight", height);
    }
    // The bar's name is also its section in the file, so it must be set before the first IniWrite
    // or IniRead of a test.
    TestBar* NamedBar(const std::string& name) {
        TestBar* bar = NewBar();
        bar->SetName(name);
        return bar;
    }
    TRect FloatRect(const TkwDockBar* bar) const {
        return Bounds(bar->FloatLeft(), bar->FloatTop(), bar->FloatWidth(), bar->FloatHeight());
    }

    std::string folder;
};

TEST_F(IniPersistenceTest, FileIsNamedAfterTheExecutable) {
    TestBar* bar = NamedBar("ToolBar1");
    struct Case {
        const char* exe;
        const char* file;
    };
    // Only the last extension is replaced: Tool.tar.gz gives Tool.tar.ini, and a name without one
    // just gains .ini. The dots in some.dir and app.d must not be taken for the start of an
    // extension.
    const Case cases[] = {{"/opt/some.dir/Tool.exe", "Tool.ini"},
                          {"/usr/local/bin/Tool", "Tool.ini"},
                          {"/srv/app.d/Tool.tar.gz", "Tool.tar.ini"},
                          {"Relative.EXE", "Relative.ini"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exe);
        SetApplicationExeName(c.exe);
        // One bar writes in all four cases, so the file name has to be worked out at each write
        // and not kept from the first.
        bar->IniWrite();
        EXPECT_EQ(FilesInFolder(), std::vector<std::string>{c.file})
            << "a bare name in the INI folder, whatever the executable's directory";
        // Without this the next case would find two files, or would pass on the file left by this
        // one.
        fs::remove(fs::path(folder) / c.file);
    }
}

TEST_F(IniPersistenceTest, WriteStoresTheFloatingRectangleAndDockInOrder) {
    TestBar* bar = NamedBar("ToolBar1");
    bar->SetDock(dkRight);
    bar->SetFloatLeft(300);
    // A top above the screen shows that writing does not clamp; the limits are applied when
    // reading.
    bar->SetFloatTop(-40);
    bar->SetFloatWidth(120);
    bar->SetFloatHeight(60);
    bar->IniWrite();
    // Comparing the whole list also fails on an additional or repeated key, which the single reads
    // below would not notice.
    EXPECT_EQ(KeysOf("ToolBar1"), (std::vector<std::string>{"FloatLeft", "FloatTop", "FloatWidth",
                                                            "FloatHeight", "Dock"}));
    const TIniFile ini = Ini();
    EXPECT_EQ(ini.ReadInteger("ToolBar1", "FloatLeft", 0), 300);
    EXPECT_EQ(ini.ReadInteger("ToolBar1", "FloatTop", 0), -40) << "written as it is";
    EXPECT_EQ(ini.ReadInteger("ToolBar1", "FloatWidth", 0), 120);
    EXPECT_EQ(ini.ReadInteger("ToolBar1", "FloatHeight", 0), 60);
    // Docks are stored as their ordinal: float 0, top 1, bottom 2, left 3, right 4. The default of
    // -1 is none of these, so a missing key cannot pass for a stored one.
    EXPECT_EQ(ini.ReadInteger("ToolBar1", "Dock", -1), 4);
}

// Another program reading the file while the bar writes sees the old record or the new
// one, never a mix of the two.
TEST_F(IniPersistenceTest, TheRecordIsWrittenInOnePiece) {
    TestBar* bar = NamedBar("ToolBar1");
    // The two records differ in all five values, so a single value is enough to tell which record
    // it came from.
    const struct Record {
        int left, top, width, height;
        TDockAlign dock;
    } records[] = {{10, 20, 130, 140, dkTop}, {11, 21, 131, 141, dkBottom}};
    // Sets the rectangle through the floating window in one call, while the bar itself stays
    // docked; the bar's float values follow that window.
    auto apply = [&](const Record& r) {
        bar->SetDock(r.dock);
        bar->DockForm()->SetBounds(r.left, r.top, r.width, r.height);
    };
    // The first record has to be on disk before the reader starts, or its first reads would find
    // no file and be counted as mixed.
    apply(records[0]);
    bar->IniWrite();
    std::atomic<bool> done = false;
    std::atomic<int> mixed = 0;
    std::atomic<int> reads = 0;
    const std::string path = IniPath();
    std::thread reader([&] {
        while (!done) {
            std::ifstream in(path, std::ios::binary);
            // Takes the file's text in one go and parses the copy, so the five values compared
            // come from a single opening of the file.
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            const TIniText ini(text);
            int fromFirst = 0;
            int fromSecond = 0;
            for (const auto& [key, a, b] :
                 {std::tuple{"FloatLeft", 10, 11}, std::tuple{"FloatTop", 20, 21},
                  std::tuple{"FloatWidth", 130, 131}, std::tuple{"FloatHeight", 140, 141},
                  std::tuple{"Dock", 1, 2}}) {
                // A missing or unreadable value becomes -1, which belongs to neither record, so a
                // truncated file is counted as mixed too.
                const int v = ParseDecimalInt(ini.Find("ToolBar1", key).value_or("")).value_or(-1);
                fromFirst += v == a;
                fromSecond += v == b;
            }
            // A whole record scores 5 on one side. Three values of the first and two of the second
            // score 3 and 2, and add one to the count.
            mixed += fromFirst != 5 && fromSecond != 5;
            ++reads;
        }
    });
    for (int i = 0; i < 100; ++i) {
        // Begins with the second record, as the first is already in the file; from there each
        // write changes all five values.
        apply(records[(i + 1) % 2]);
        bar->IniWrite();
    }
    done = true;
    reader.join();
    // Zero mixed reads would prove nothing if the reader had never completed one.
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(mixed.load(), 0);
}

TEST_F(IniPersistenceTest, BarsShareOneFileWithASectionEach) {
    // A new bar is docked at the top without being told, which is why 1 is expected for it below.
    NamedBar("Top")->IniWrite();
    TestBar* left = NamedBar("Left");
    left->SetDock(dkLeft);
    left->IniWrite();
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"Tool.ini"});
    EXPECT_EQ(Ini().ReadInteger("Top", "Dock", -1), 1);
    EXPECT_EQ(Ini().ReadInteger("Left", "Dock", -1), 3);
}

TEST_F(IniPersistenceTest, ReadClampsTheFloatingRectangleToTheScreen) {
    // The expected rectangles are worked out for a screen of 1024 by 768, so another size stops
    // the test here instead of failing case by case.
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    TestBar* bar = NamedBar("ToolBar1");
    struct Case {
        const char* name;
        TRect stored; // left, top, width, height as Bounds
        TRect expected;
    };
    // Left is raised to 0 first and then held to the screen width less the bar's width: 5000
    // becomes 1024 - 200 = 824. As the second limit wins, a bar 1500 wide ends at 1024 - 1500 =
    // -476, its right edge on the screen's. Top follows the same rule with 768: 768 - 68 = 700 and
    // 768 - 900 = -132. A bar exactly touching the corner, 924 + 100 = 1024, is left as it is.
    const Case cases[] = {
        {"negative left and top", Bounds(-50, -20, 100, 50), Bounds(0, 0, 100, 50)},
        {"past the right edge", Bounds(5000, 10, 200, 50), Bounds(824, 10, 200, 50)},
        {"wider than the screen", Bounds(100, 10, 1500, 50), Bounds(-476, 10, 1500, 50)},
        {"past the bottom edge", Bounds(10, 5000, 100, 68), Bounds(10, 700, 100, 68)},
        {"taller than the screen", Bounds(10, -5, 100, 900), Bounds(10, -132, 100, 900)},
        {"on the screen", Bounds(924, 718, 100, 50), Bounds(924, 718, 100, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFloat("ToolBar1", c.stored.Left, c.stored.Top, c.stored.Width(), c.stored.Height());
        bar->IniRead();
        EXPECT_EQ(FloatRect(bar), c.expected);
        EXPECT_EQ(bar->Dock(), dkTop) << "no Dock key: the present value";
    }
}

// With several monitors the rule is the same, on the monitor holding most of the rectangle
// (the nearest one where it lies on none), so a bar saved on a second monitor stays there.
TEST_F(IniPersistenceTest, ReadClampsTheFloatingRectangleToItsMonitor) {
    // The monitors differ in height, so the bottom limit shows which of them was used.
    SetMonitors({{Rect(0, 0, 1280, 800), Rect(0, 0, 1280, 800)},
                 {Rect(1280, 0, 2560, 720), Rect(1280, 0, 2560, 720)}});
    TestBar* bar = NamedBar("ToolBar1");
    struct Case {
        const char* name;
        TRect stored;
        TRect expected;
    };
    // A top of 700 becomes 720 - 50 = 670 on the second monitor; the first one's height would have
    // allowed 750. At left 1200 with width 100, 80 pixels lie on the first and 20 on the second,
    // so the first decides and left becomes 1280 - 100 = 1180. From 9000 the nearest is the
    // second: 2560 - 200 = 2360.
    const Case cases[] = {
        {"on the second", Bounds(2000, 100, 200, 50), Bounds(2000, 100, 200, 50)},
        {"past the second's bottom", Bounds(2000, 700, 200, 50), Bounds(2000, 670, 200, 50)},
        {"off every monitor, right of the second", Bounds(9000, 10, 200, 50),
         Bounds(2360, 10, 200, 50)},
        {"mostly on the first", Bounds(1200, 10, 100, 50), Bounds(1180, 10, 100, 50)},
        {"left of the first", Bounds(-300, 10, 100, 50), Bounds(0, 10, 100, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFloat("ToolBar1", c.stored.Left, c.stored.Top, c.stored.Width(), c.stored.Height());
        bar->IniRead();
        EXPECT_EQ(FloatRect(bar), c.expected);
    }
}

// Values past the coordinate range are brought into it before any arithmetic.
TEST_F(IniPersistenceTest, ReadClampsExtremeValuesToTheCoordinateRange) {
    TestBar* bar = NamedBar("ToolBar1");
    struct Case {
        const char* name;
        // Kept as four separate numbers and not as a TRect, because its right edge would be a sum:
        // INT_MAX + 40000 overflows an int.
        int left, top, width, height;
        TRect expected;
    };
    // A negative width becomes 0, so the largest left ends at 1024 - 0. A width of 40000 is cut to
    // 32767 before the screen limit is applied, which gives a left of 1024 - 32767 = -31743.
    const Case cases[] = {
        {"int limits", INT_MAX, INT_MAX, INT_MIN, INT_MIN, Bounds(1024, 768, 0, 0)},
        {"negative limits", INT_MIN, INT_MIN, INT_MAX, INT_MAX,
         Bounds(1024 - kMaxCoord, 768 - kMaxCoord, kMaxCoord, kMaxCoord)},
        {"past the range", 2147483647, 5, 40000, 30, Bounds(1024 - 32767, 5, 32767, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFloat("ToolBar1", c.left, c.top, c.width, c.height);
        bar->IniRead();
        EXPECT_EQ(FloatRect(bar), c.expected);
    }
}

TEST_F(IniPersistenceTest, ReadWithoutAFileKeepsTheRectangleClampedAndReappliesTheDock) {
    TestBar* bar = NamedBar("ToolBar1");
    bar->SetDock(dkBottom);
    bar->SetFloatLeft(-30);
    bar->SetFloatTop(5000);
    bar->SetFloatWidth(100);
    bar->SetFloatHeight(50);
    EventCounter docked;
    // Attached after SetDock above, so that the count holds only what IniRead raises.
    docked.Attach(bar->OnDocked());
    bar->IniRead();
    // With no keys to read, the bar's own values go through the same limits: -30 becomes 0 and
    // 5000 becomes 768 - 50 = 718.
    EXPECT_EQ(FloatRect(bar), Bounds(0, 718, 100, 50));
    EXPECT_EQ(bar->Dock(), dkBottom);
    EXPECT_EQ(docked.count, 1) << "the placement is applied again";
    EXPECT_TRUE(FilesInFolder().empty()) << "reading creates no file";
}

TEST_F(IniPersistenceTest, StoredDockUsesItsLowByte) {
    TestBar* bar = NamedBar("ToolBar1");
    ThreeButtons(bar);
    struct Case {
        int stored;
        TDockAlign before, after;
    };
    // 257 is 0x101, whose low byte is 1, the top. 7 is no dock, so the present one stays; it is
    // tried from two docks to show that it does not fall back to a fixed value.
    const Case cases[] = {{3, dkTop, dkLeft},     {7, dkTop, dkTop},   {7, dkRight, dkRight},
                          {257, dkBottom, dkTop}, {0, dkTop, dkFloat}, {2, dkFloat, dkBottom}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        bar->SetDock(c.before);
        Ini().WriteInteger("ToolBar1", "Dock", c.stored);
        bar->IniRead();
        EXPECT_EQ(bar->Dock(), c.after);
        // The dock value alone is not enough: a floating bar must have moved into its own window,
        // and a docked one into the form.
        EXPECT_EQ(bar->Parent(),
                  c.after == dkFloat ? static_cast<TWinControl*>(bar->DockForm()) : form);
    }
}

TEST_F(IniPersistenceTest, EmptyNameReadsAndWritesASectionWithAnEmptyName) {
    TestBar* bar = NewBar();
    ASSERT_EQ(bar->Name(), "");
    bar->SetDock(dkLeft);
    bar->IniWrite();
    EXPECT_EQ(Ini().ReadInteger("", "Dock", -1), 3);
    // The four rectangle keys and Dock, all under the header "[]".
    EXPECT_EQ(KeysOf("").size(), 5u);
    Ini().WriteInteger("", "Dock", 4);
    bar->IniRead();
    EXPECT_EQ(bar->Dock(), dkRight);
}

TEST_F(IniPersistenceTest, DestroyingABarThatSavesWritesItsPlacement) {
    TestBar* floating = NamedBar("Floating");
    ThreeButtons(floating);
    floating->SetOptions(floating->Options() + opAutoSave);
    floating->SetFloatLeft(300);
    floating->SetFloatTop(200);
    floating->SetDock(dkFloat);
    // The floating window takes the size its buttons need while messages are handled; a rectangle
    // noted earlier could differ from the one saved.
    ProcessPendingMessages();
    const TRect rect = FloatRect(floating);
    ASSERT_GT(rect.Width(), 0);
    TestBar* docked = NamedBar("Docked");
    docked->SetOptions(docked->Options() + opAutoSave);
    docked->SetDock(dkRight);
    TestBar* plain = NamedBar("Plain");

    // Freeing is what writes. The pointers are dead afterwards, so the checks below use the file
    // and the rectangle noted before.
    floating->Free();
    docked->Free();
    plain->Free();
    const TIniFile ini = Ini();
    EXPECT_EQ(ini.ReadInteger("Floating", "FloatLeft", -1), rect.Left);
    EXPECT_EQ(ini.ReadInteger("Floating", "FloatTop", -1), rect.Top);
    EXPECT_EQ(ini.ReadInteger("Floating", "FloatWidth", -1), rect.Width());
    EXPECT_EQ(ini.ReadInteger("Floating", "FloatHeight", -1), rect.Height());
    EXPECT_EQ(ini.ReadInteger("Floating", "Dock", -1), 0);
    EXPECT_EQ(ini.ReadInteger("Docked", "Dock", -1), 4);
    EXPECT_FALSE(ini.SectionExists("Plain")) << "without opAutoSave nothing is written";
}

// A stored form whose bar, saved at the left edge, is stored docked at the top.
class IniLoadingTest : public IniPersistenceTest {
  protected:
    void SetUp() override {
        IniPersistenceTest::SetUp();
        // The reader creates objects from the class names in the text and finds the event handler
        // by its name, so all of these must be registered before Load.
        RegisterControlClasses();
        RegisterDockBarClasses();
        RegisterHandler("BarDocked", std::function<void(TObject*)>([this](TObject*) { ++docked; }));
    }
    void TearDown() override {
        // The form goes first: its bar saves itself while being freed, which needs the INI folder
        // and the executable name still set. The handler captures this fixture, so it must not
        // outlive it.
        root.reset();
        UnregisterHandler("BarDocked");
        IniPersistenceTest::TearDown();
    }
    // Returns the bar inside the form that root owns, or null when there is none of that name and
    // class. The pointer is good until root is reset, which another Load does as well. The text
    // docks the bar at the top, so a test stores another dock to see the file win.
    TkwDockBar* Load(bool designing = false) {
        const std::string text = "object Form1: TForm\n"
                                 "  Left = 10\n"
                                 "  Top = 10\n"
                                 "  Width = 400\n"
                                 "  Height = 300\n"
                                 "  object ToolBar1: TkwDockBar\n"
                                 "    Options = [opAllowFloat, opAllowSideDock, opAllowTopBtmDock, "
                                 "opAutoSave, opAutoAlign, opAutoSize, opCaption, opCloseBox, "
                                 "opSizeable, opDblClkDock]\n"
                                 "    Dock = dkTop\n"
                                 "    OnDocked = BarDocked\n"
                                 "    object Button1: TSpeedButton\n"
                                 "    end\n"
                                 "  end\n"
                                 "end\n";
        ReadOptions options;
        options.Designing = designing;
        root.reset(ReadComponentText(text, nullptr, options));
        return dynamic_cast<TkwDockBar*>(root->FindComponent("ToolBar1"));
    }

    int docked = 0;
    TOwnedPtr<TComponent> root;
};

TEST_F(IniLoadingTest, SavedEdgeIsTakenWhenLoadingAndOnDockedIsRaisedTwice) {
    StoreFloat("ToolBar1", 500, 400, 90, 50);
    Ini().WriteInteger("ToolBar1", "Dock", 3);
    TkwDockBar* bar = Load();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Dock(), dkLeft);
    EXPECT_EQ(bar->Align(), alLeft);
    EXPECT_EQ(docked, 2) << "once from reading the file, once from Loaded";
    EXPECT_EQ(FloatRect(bar), Bounds(500, 400, 90, 50));
}

TEST_F(IniLoadingTest, SavedFloatingPlacementRaisesNoOnDocked) {
    StoreFloat("ToolBar1", 500, 400, 90, 50);
    // 0 is dkFloat, against the dkTop in the form's text.
    Ini().WriteInteger("ToolBar1", "Dock", 0);
    TkwDockBar* bar = Load();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Dock(), dkFloat);
    EXPECT_EQ(docked, 0);
    EXPECT_EQ(bar->Parent(), bar->DockForm());
    EXPECT_EQ(bar->FloatLeft(), 500);
    EXPECT_EQ(bar->FloatTop(), 400) << "the window then takes the size its buttons need";
}

TEST_F(IniLoadingTest, FreeingTheLoadedFormSavesThePlacement) {
    // Bottom here, top in the form's text and right set below: three different docks, so the 4
    // read at the end can only come from the save on freeing.
    Ini().WriteInteger("ToolBar1", "Dock", 2);
    TkwDockBar* bar = Load();
    ASSERT_NE(bar, nullptr);
    bar->SetDock(dkRight);
    root.reset();
    EXPECT_EQ(Ini().ReadInteger("ToolBar1", "Dock", -1), 4);
}

TEST_F(IniLoadingTest, AtDesignTimeTheBarReadsAndWritesItsPlacementToo) {
    Ini().WriteInteger("ToolBar1", "Dock", 3);
    TkwDockBar* bar = Load(true);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->Designing());
    EXPECT_EQ(bar->Dock(), dkLeft) << "read when loading";
    EXPECT_EQ(bar->Align(), alLeft);
    bar->SetDock(dkBottom);
    root.reset();
    EXPECT_EQ(Ini().ReadInteger("ToolBar1", "Dock", -1), 2) << "written when freed";
}

// An INI file that cannot be written when a bar is freed: the bar, its floating window and
// its tools go all the same, and the error reaches the application's exception handler.
TEST_F(IniPersistenceTest, AFailedSaveOnDestructionIsReportedAndTheBarIsFreedAllTheSame) {
    std::vector<std::string> reported;
    TObject* reportedBy = nullptr;
    Application->OnException() = [&](TObject* sender, const Exception& e) {
        reported.push_back(e.Message());
        reportedBy = sender;
    };
    // An ordinary file stands where the folder should be, so no INI file can be created beneath
    // it.
    const std::string notAFolder = folder + "/file";
    std::ofstream(notAFolder) << "x";
    SetIniFolder(notAFolder);
    const int forms = Screen->FormCount();
    TestBar* bar = NewBar();
    ThreeButtons(bar);
    bar->SetOptions(bar->Options() + opAutoSave);
    bar->SetDock(dkFloat);
    ProcessPendingMessages();
    // The handles are copied while the bar lives; after Free they are the only means left of
    // asking whether the windows are gone.
    const HWND barWindow = bar->Handle();
    const HWND floatingWindow = bar->DockForm()->Handle();
    ASSERT_EQ(Screen->FormCount(), forms + 1);

    EXPECT_NO_THROW(bar->Free());
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find(notAFolder), std::string::npos) << reported[0];
    // Compares the addresses only; the bar no longer exists and must not be used through either
    // pointer.
    EXPECT_EQ(reportedBy, bar);
    EXPECT_EQ(Screen->FormCount(), forms) << "the floating window is gone";
    EXPECT_FALSE(IsWindow(barWindow));
    EXPECT_FALSE(IsWindow(floatingWindow));
    EXPECT_EQ(form->ComponentCount(), 0) << "the bar and its tools are gone";
    // The handler refers to locals of this test, so it has to be removed before they go out of
    // scope.
    Application->OnException() = nullptr;
}

} // namespace
} // namespace kw::test
