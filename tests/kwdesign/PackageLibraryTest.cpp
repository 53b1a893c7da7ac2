// Package libraries opened with dlopen: the dock bar package registers with the host's
// registries (the stored-form reader finds its classes at once), broken libraries are
// reported and leave nothing behind, and unloading takes everything back.

#include "kwdock/designer/PackageLibrary.h"

#include "kwdock/controls/ControlClasses.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/core/ClassRegistry.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/designer/ComponentEditor.h"
#include "kwdock/designer/DesignClasses.h"
#include "kwdock/designer/FormDesigner.h"
#include "kwdock/designer/Palette.h"
#include "kwdock/stream/TextForm.h"
#include "kwdock/win/Desktop.h"

#include <gtest/gtest.h>

namespace kw::test {
namespace {

// Runs one package library through load, use, unload and reload, and a set of broken ones through
// refusal. The registries are shared by the whole process, so the fixture resets them on both
// sides of each test and registers just the host's control classes. That known start is what lets
// the tests compare whole registries, by emptiness or by count, instead of searching them for
// leftovers.
class PackageLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetWindowSystem();
        ResetDesignTime();
        RegisterControlClasses();
    }
    void TearDown() override {
        // Both tests end with the package loaded, and loading a loaded path returns false, so a
        // library left over here could fail the next test's first load.
        UnloadPackageLibraries();
        ResetDesignTime();
        ResetWindowSystem();
    }
};

constexpr const char* kBarForm = R"(object Form1: TForm
  Left = 10
  Top = 10
  Width = 300
  Height = 200
  object Bar1: TkwDockBar
    Dock = dkLeft
    object Button1: TSpeedButton
    end
  end
end
)";

TEST_F(PackageLibraryTest, DockBarPackageRegistersWithTheHost) {
    // The class must be unknown before the load, or finding it afterwards would prove nothing
    // about the package.
    ASSERT_EQ(FindClass("TkwDockBar"), nullptr);
    EXPECT_TRUE(LoadPackageLibrary(KW_PACKAGE_LIBRARY));
    EXPECT_FALSE(LoadPackageLibrary(KW_PACKAGE_LIBRARY)); // once only
    EXPECT_EQ(LoadedPackageLibraries(), std::vector<std::string>{KW_PACKAGE_LIBRARY});

    const TClassInfo* bar = FindClass("TkwDockBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(FindClass("TkwSpace"), nullptr);
    const TPalettePage* page = FindPalettePage("Quarn");
    ASSERT_NE(page, nullptr);
    // The whole list is compared: TkwSpace is registered too, yet must not appear on this page.
    EXPECT_EQ(page->Classes, std::vector<const TClassInfo*>{bar});
    EXPECT_NE(ComponentGlyph(*bar), nullptr);

    // The host's reader makes the package's classes, and the host's editors serve them.
    TComponent* form = ReadComponentText(kBarForm, nullptr, {.Designing = true});
    TComponent* read = form->FindComponent("Bar1");
    ASSERT_NE(read, nullptr);
    // Compares addresses, so the reader must have used the very class object the registry
    // returned, not another of the same name.
    EXPECT_EQ(&read->ClassType(), bar);
    // The text dkLeft in the form must have been stored as ordinal 3.
    EXPECT_EQ(read->ClassType().FindProperty("Dock")->GetOrd(*read), 3);
    EXPECT_TRUE(AcceptsChildren(*static_cast<TControl*>(read)));
    {
        // The inner block destroys the editor and then the designer while the form they work on
        // still exists.
        TFormDesigner designer(static_cast<TCustomForm*>(form));
        auto editor = designer.EditorFor(read);
        ASSERT_EQ(editor->GetVerbCount(), 1);
        EXPECT_EQ(editor->GetVerb(0), "Add &Space");
    }
    // The form goes before the unload because its bar is an instance of a class from the library,
    // whose code is needed to destroy it.
    form->Free();

    UnloadPackageLibraries();
    EXPECT_EQ(FindClass("TkwDockBar"), nullptr);
    EXPECT_EQ(FindClass("TkwSpace"), nullptr);
    EXPECT_EQ(FindPalettePage("Quarn"), nullptr);
    EXPECT_TRUE(ComponentEditorClasses().empty());
    EXPECT_TRUE(GlyphClasses().empty());
    EXPECT_TRUE(ContainerClasses().empty());
    EXPECT_TRUE(LoadedPackageLibraries().empty());
    // Loaded again after an unload, it registers again.
    EXPECT_TRUE(LoadPackageLibrary(KW_PACKAGE_LIBRARY));
    EXPECT_NE(FindClass("TkwDockBar"), nullptr);
}

TEST_F(PackageLibraryTest, BrokenLibrariesAreReportedAndLeaveNothingBehind) {
    struct Case {
        std::string path;
        std::string message;
    };
    // Each message is a prefix; the first stops after the colon, where the system's own wording
    // may follow.
    const std::vector<Case> cases = {
        {"/nonexistent/libnothing.so", "Cannot load package /nonexistent/libnothing.so: "},
        {KW_NO_ENTRY_PACKAGE,
         std::string("Package ") + KW_NO_ENTRY_PACKAGE + " has no entry point KwRegisterPackage"},
        {KW_FAILING_PACKAGE, std::string("Package ") + KW_FAILING_PACKAGE +
                                 " failed to register: the failing package gives up"},
    };
    const size_t classes = RegisteredClasses().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            LoadPackageLibrary(c.path);
            // Records the failure without leaving the test, so the registry checks and the
            // remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const EPackageError& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message);
        }
        EXPECT_EQ(RegisteredClasses().size(), classes);
        EXPECT_TRUE(PalettePages().empty());
        EXPECT_TRUE(ComponentEditorClasses().empty());
        EXPECT_TRUE(GlyphClasses().empty());
        EXPECT_TRUE(ContainerClasses().empty());
        EXPECT_TRUE(LoadedPackageLibraries().empty());
    }
    // A good package still loads after the bad ones.
    EXPECT_TRUE(LoadPackageLibrary(KW_PACKAGE_LIBRARY));
    EXPECT_NE(FindClass("TkwDockBar"), nullptr);
}

} // namespace
} // namespace kw::test
