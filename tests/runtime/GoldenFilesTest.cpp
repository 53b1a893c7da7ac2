// Files written by an earlier release, kept in golden/: every later release reads them to
// the same bars and writes them back to the same bytes (the stored form while the bars
// are in place, the INI file when they save their places).

#include "DockBarTestSupport.h"
#include "kwdock/controls/ControlClasses.h"
#include "kwdock/core/IniFile.h"
#include "kwdock/core/Strings.h"
#include "kwdock/gfx/Bitmap.h"
#include "kwdock/gfx/Picture.h"
#include "kwdock/stream/TextForm.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kw::test {
namespace {

namespace fs = std::filesystem;

// The folder is taken from the path this source was compiled under, so the tests read golden/ in
// the source tree and not a copy beside the program.
std::string Golden(const std::string& name) {
    return (fs::path(__FILE__).parent_path() / "golden" / name).string();
}

// Binary mode keeps line ends as they are stored, which a byte for byte comparison needs. A file
// that cannot be opened gives an empty string, not an error.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test a temporary INI folder holding a copy of Golden.ini, and a program name with the
// same base name. The classes are registered first, because the form files name them as text.
class GoldenFilesTest : public DockBarTest {
  protected:
    void SetUp() override {
        DockBarTest::SetUp();
        RegisterControlClasses();
        RegisterDockBarClasses();
        std::string pattern = (fs::temp_directory_path() / "kw-golden-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer it is given, so the pattern is a writable string
        // and holds the real folder name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        // The bars work on this copy, so what they save when freed cannot overwrite the golden
        // file.
        fs::copy_file(Golden("Golden.ini"), folder_ + "/Golden.ini");
        SetIniFolder(folder_);
        SetApplicationExeName("/opt/golden/Golden.exe");
    }
    void TearDown() override {
        // The base class cleans up while the INI folder and program name are still set; the folder
        // is deleted once the settings no longer point to it.
        DockBarTest::TearDown();
        SetIniFolder("");
        SetApplicationExeName("");
        fs::remove_all(folder_);
    }
    std::string folder_;
};

TEST_F(GoldenFilesTest, BarsOfEveryLookDockedAndFloatingReadToTheirStateAndWriteBackTheSame) {
    const std::string stored = Contents(Golden("bars.dfm"));
    std::vector<TReadWarning> warnings;
    ReadOptions options;
    // The options hold just a pointer, so the list has to outlive the read.
    options.Warnings = &warnings;
    TOwnedPtr<TComponent> root(ReadComponentTextFile(Golden("bars.dfm"), nullptr, options));
    EXPECT_TRUE(warnings.empty());
    // root keeps the ownership; form is a second pointer to the same object and ends with it.
    auto* form = dynamic_cast<TForm*>(root.get());
    ASSERT_NE(form, nullptr);
    // The floating bar floats already, and comes back where it was read.
    EXPECT_EQ(WriteComponentText(form), stored);
    // The form is shown after the text was compared, so nothing that showing it changes can enter
    // that comparison.
    form->Show();
    ProcessPendingMessages();

    // The rows differ in every column, so a property read into the wrong bar, or left at one
    // common default, fails for at least one of them.
    struct Bar {
        const char* name;
        TDockBarStyle style;
        TDockAlign dock;
        TkwDockBackStyle background;
    } bars[] = {
        {"TopBar", kwdWin97, dkTop, kwdSolid},
        {"LeftBar", kwdWin95, dkLeft, kwdPicturePattern},
        {"BottomBar", kwdWin31, dkBottom, kwdGradient},
        {"FloatBar", kwdAuto, dkFloat, kwdPictureStretch},
    };
    for (const Bar& b : bars) {
        auto* bar = dynamic_cast<TkwDockBar*>(form->FindComponent(b.name));
        ASSERT_NE(bar, nullptr) << b.name;
        EXPECT_EQ(bar->Style(), b.style) << b.name;
        EXPECT_EQ(bar->Dock(), b.dock) << b.name;
        EXPECT_EQ(bar->Background()->Style(), b.background) << b.name;
    }
    // The plain cast relies on the loop above, which ends the test if FloatBar is missing or of
    // another class.
    auto* floating = static_cast<TkwDockBar*>(form->FindComponent("FloatBar"));
    ASSERT_NE(floating->DockForm(), nullptr);
    EXPECT_TRUE(floating->DockForm()->Visible());
    EXPECT_EQ(floating->GetFloatLeft(), 300);
    EXPECT_EQ(floating->GetFloatTop(), 200);
    EXPECT_EQ(
        static_cast<TkwDockBar*>(form->FindComponent("BottomBar"))->Background()->GetGradient(),
        clNavy);
    EXPECT_EQ(
        static_cast<TkwDockBar*>(form->FindComponent("LeftBar"))->Background()->Picture()->Width(),
        8);
    // The two pictures differ in width, 8 in LeftBar and 32 here, so mixing them up would show.
    EXPECT_EQ(floating->Background()->Picture()->Width(), 32);
    EXPECT_NE(dynamic_cast<TkwSpace*>(form->FindComponent("FloatSpace1")), nullptr);
    for (const char* name : {"NewButton", "OpenButton", "CutButton", "PasteButton", "UndoButton"})
        EXPECT_EQ(static_cast<TSpeedButton*>(form->FindComponent(name))->Glyph()->Width(), 8)
            << name;

    // Freed, the bars save their places as the golden file has them.
    root.reset();
    // form and floating point to freed objects from here on; the rest of the test looks at files
    // alone.
    ProcessPendingMessages();
    EXPECT_EQ(Contents(folder_ + "/Golden.ini"), Contents(Golden("Golden.ini")));
}

TEST_F(GoldenFilesTest, ABarReadFromAFileThatLackedThemWritesTheAlwaysWrittenProperties) {
    ReadOptions design;
    design.Designing = true;
    TOwnedPtr<TComponent> root(ReadComponentText(
        "object F: TForm\n  object B: TkwDockBar\n    Caption = 'B'\n  end\nend\n", nullptr,
        design));
    // The input gives the caption alone, yet nine more properties are written, zeros included. The
    // comparison also fixes their order, and DockHeight = 10 is the one number among them that is
    // not zero.
    EXPECT_EQ(WriteComponentText(root.get()), "object F: TForm\n"
                                              "  object B: TkwDockBar\n"
                                              "    Caption = 'B'\n"
                                              "    FloatHeight = 0\n"
                                              "    FloatLeft = 0\n"
                                              "    FloatTop = 0\n"
                                              "    FloatWidth = 0\n"
                                              "    Style = kwdAuto\n"
                                              "    Dock = dkTop\n"
                                              "    DockHeight = 10\n"
                                              "    DockWidth = 0\n"
                                              "    GapSize = 0\n"
                                              "  end\n"
                                              "end\n");
}

} // namespace
} // namespace kw::test
