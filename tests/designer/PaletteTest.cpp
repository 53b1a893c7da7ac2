// The palette's pages and the streaming registry behind it, and packages loaded by name.

#include "kwdock/designer/Palette.h"

#include "DesignerTestSupport.h"
#include "kwdock/controls/Buttons.h"
#include "kwdock/controls/ExtCtrls.h"
#include "kwdock/core/ClassRegistry.h"
#include "kwdock/core/Component.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kw::test {
namespace {

using PaletteTest = DesignerTest;

// Turns a page's class pointers into names, so that a failed comparison prints readable text.
std::vector<std::string> ClassNames(const TPalettePage& page) {
    std::vector<std::string> names;
    for (const TClassInfo* c : page.Classes)
        names.push_back(c->Name());
    return names;
}

// Page names compare without regard to case, so "standard" adds to the page already there. TPanel
// is not repeated and TTimer goes to the end, while TSpeedButton stays on the first page although
// another page registers it too.
TEST_F(PaletteTest, PagesKeepTheirClassesInOrderEachOnce) {
    RegisterComponents("Standard", {&TPanel::StaticClass(), &TSpeedButton::StaticClass()});
    RegisterComponents("Additional", {&TSpeedButton::StaticClass()});
    RegisterComponents("standard", {&TPanel::StaticClass(), &TTimer::StaticClass()});

    // ASSERT rather than EXPECT: the two lines below index the pages and would run past the end if
    // one were absent.
    ASSERT_EQ(PalettePages().size(), 2u);
    EXPECT_EQ(PalettePages()[0].Name, "Standard");
    EXPECT_EQ(PalettePages()[1].Name, "Additional");
    const TPalettePage* standard = FindPalettePage("STANDARD");
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(ClassNames(*standard),
              (std::vector<std::string>{"TPanel", "TSpeedButton", "TTimer"}));
    EXPECT_EQ(FindPalettePage("Samples"), nullptr);
    // Palette classes are known to the streaming system too.
    EXPECT_EQ(FindClass("TTimer"), &TTimer::StaticClass());
}

TEST_F(PaletteTest, StreamingOnlyClassesAreNotOnThePalette) {
    // RegisterClasses fills the streaming registry alone; it takes RegisterComponents to put a
    // class on a page as well.
    RegisterClasses({&TSpeedButton::StaticClass()});
    EXPECT_EQ(FindClass("TSpeedButton"), &TSpeedButton::StaticClass());
    EXPECT_FALSE(OnPalette(TSpeedButton::StaticClass()));
    EXPECT_TRUE(PalettePages().empty());
}

TEST_F(PaletteTest, OnlyCreatableClassesGoOnThePaletteAndNothingIsAddedOnError) {
    // TPanel comes first in the list and would be accepted by itself. It must still be absent
    // afterwards, so the whole list has to be checked before the first class is added.
    EXPECT_THROW(
        RegisterComponents("Standard", {&TPanel::StaticClass(), &TCustomPanel::StaticClass()}),
        EComponentError);
    EXPECT_FALSE(OnPalette(TPanel::StaticClass()));
    EXPECT_THROW(RegisterComponents("", {&TPanel::StaticClass()}), EComponentError);
    EXPECT_TRUE(PalettePages().empty());
}

using PackageTest = DesignerTest;

TEST_F(PackageTest, LoadingRunsEachRegisterProcedureOnceInOrder) {
    std::vector<std::string> calls;
    // Package registrations survive ResetDesignTime, so each test here uses a package name of its
    // own.
    RegisterPackage("TestPkgOrder", [&] { calls.push_back("first"); });
    RegisterPackage("TestPkgOrder", [&] { calls.push_back("second"); });
    EXPECT_FALSE(PackageLoaded("TestPkgOrder"));

    // The name is matched without regard to case. True means that this call did the loading, false
    // that the package was loaded already, which is no error.
    EXPECT_TRUE(LoadPackage("testpkgorder"));
    EXPECT_FALSE(LoadPackage("TestPkgOrder"));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(PackageLoaded("TestPkgOrder"));

    // Added to a loaded package: runs at once, and only then.
    RegisterPackage("TestPkgOrder", [&] { calls.push_back("late"); });
    EXPECT_EQ(calls.back(), "late");
    LoadPackage("TestPkgOrder");
    EXPECT_EQ(calls.size(), 3u);

    // A new design session loads it again.
    ResetDesignTime();
    EXPECT_FALSE(PackageLoaded("TestPkgOrder"));
    EXPECT_TRUE(LoadPackage("TestPkgOrder"));
    // The late procedure joined the package's list, so the second load runs all three again: 3 + 3
    // = 6.
    EXPECT_EQ(calls.size(), 6u);
}

TEST_F(PackageTest, UnknownPackagesAndFailingRegistrationAreErrors) {
    EXPECT_THROW(LoadPackage("NoSuchPkg"), EPackageError);
    EXPECT_THROW(RegisterPackage("", [] {}), EPackageError);

    int attempts = 0;
    // The first run throws and the second succeeds. A load that throws leaves the package
    // unloaded, which is what lets the next LoadPackage run the procedure again.
    RegisterPackage("TestPkgFailing", [&] {
        if (++attempts == 1)
            throw EComponentError("cannot register");
    });
    EXPECT_THROW(LoadPackage("TestPkgFailing"), EComponentError);
    EXPECT_FALSE(PackageLoaded("TestPkgFailing"));
    EXPECT_TRUE(LoadPackage("TestPkgFailing"));
    EXPECT_EQ(attempts, 2);
}

TEST_F(PackageTest, ResettingEmptiesThePaletteAndTheEditors) {
    RegisterPackage("TestPkgPalette",
                    [] { RegisterComponents("Standard", {&TPanel::StaticClass()}); });
    LoadPackage("TestPkgPalette");
    EXPECT_TRUE(OnPalette(TPanel::StaticClass()));
    ResetDesignTime();
    EXPECT_FALSE(OnPalette(TPanel::StaticClass()));
    // The reset forgets what was loaded, not what can be loaded: the package is still registered
    // by name.
    const std::vector<std::string> names = RegisteredPackages();
    EXPECT_NE(std::find(names.begin(), names.end(), "TestPkgPalette"), names.end());
}

} // namespace
} // namespace kw::test
