// The package in the designer: what Register puts on the palette and into the streaming
// registry, stored forms with spacers, and the dock property editor's short list.

#include "DesignTestSupport.h"
#include "kwdock/controls/ControlClasses.h"
#include "kwdock/controls/ExtCtrls.h"
#include "kwdock/core/ClassRegistry.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/design/kwDkbDsn.h"
#include "kwdock/designer/Palette.h"
#include "kwdock/stream/TextForm.h"

#include <string>
#include <vector>

namespace kw::test {
namespace {

using RegistrationTest = DesignTest;

TEST_F(RegistrationTest, ThePaletteShowsTheBarOnQuarnAndNoSpacer) {
    const TPalettePage* page = FindPalettePage("Quarn");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Name, "Quarn");
    EXPECT_EQ(page->Classes, std::vector<const TClassInfo*>{&TkwDockBar::StaticClass()});
    EXPECT_EQ(PalettePages().size(), 1u);
    // The spacer is known to the streaming registry but kept off the palette, so stored forms can
    // contain it while users get new ones only through the bar's command.
    EXPECT_FALSE(OnPalette(TkwSpace::StaticClass()));
    EXPECT_EQ(FindClass("TkwSpace"), &TkwSpace::StaticClass());
    EXPECT_EQ(FindClass("TkwDockBar"), &TkwDockBar::StaticClass());
    EXPECT_TRUE(PackageLoaded("kwdkbpkg"));
    // The fixture's SetUp has already loaded the package in this session, so a second load returns
    // false.
    EXPECT_FALSE(LoadPackage(kKwDkbPkgName)) << "Register runs once per session";
}

// The positions form a packed row: a 23 wide button at 4 ends at 27, the 10 wide spacer there ends
// at 37, and the next button ends at 60. The spacers carry no Width or Height, which leaves their
// size to the bar.
const char* const kStoredForm = R"(object Designed: TForm
  Left = 100
  Top = 100
  Width = 400
  Height = 300
  object ToolBar1: TkwDockBar
    Dock = dkTop
    object NewButton: TSpeedButton
      Left = 4
      Top = 4
    end
    object kwSpace1: TkwSpace
      Left = 27
      Top = 10
    end
    object OpenButton: TSpeedButton
      Left = 37
      Top = 4
    end
    object kwSpace2: TkwSpace
      Left = 60
      Top = 10
    end
  end
end
)";

TEST_F(RegistrationTest, AStoredFormWithSpacersLoadsOnceThePackageIsLoaded) {
    // The form and button classes are registered separately from the package, so the read below
    // fails over the package's own classes.
    RegisterControlClasses();
    // Without the package nothing in the process knows the spacer's class.
    UnregisterClass(TkwSpace::StaticClass());
    UnregisterClass(TkwDockBar::StaticClass());
    // The fixture loaded the package already; only after this reset does LoadPackage run again and
    // return true.
    ResetDesignTime();
    ReadOptions design;
    design.Designing = true;
    EXPECT_THROW(ReadComponentText(kStoredForm, nullptr, design), EReadError);

    ASSERT_TRUE(LoadPackage(kKwDkbPkgName));
    TOwnedPtr<TComponent> root(ReadComponentText(kStoredForm, nullptr, design));
    auto* bar = dynamic_cast<TkwDockBar*>(root->FindComponent("ToolBar1"));
    ASSERT_NE(bar, nullptr);
    for (const char* name : {"kwSpace1", "kwSpace2"}) {
        SCOPED_TRACE(name);
        auto* space = dynamic_cast<TkwSpace*>(root->FindComponent(name));
        ASSERT_NE(space, nullptr);
        EXPECT_EQ(space->Parent(), bar);
        EXPECT_TRUE(space->Designing());
        // The stored text gives no width, so this value shows that the bar sized the spacer while
        // loading.
        EXPECT_EQ(space->Width(), bar->SpacesSize());
    }

    // A spacer the command adds is stored with the form and read back from it.
    auto* form2 = static_cast<TForm*>(root.get());
    form2->Show();
    ProcessPendingMessages();
    // The fixture's designer belongs to another form, so the loaded one needs its own. Declared
    // after root, it is destroyed before the form it works on.
    TFormDesigner d(form2);
    MouseAt(bar, {70, 10});
    TKWDockBarEditor(bar, &d).ExecuteVerb(0);
    const std::string text = WriteComponentText(root.get());
    // kwSpace1 and kwSpace2 are taken by the stored form, so the new spacer gets the next number.
    EXPECT_NE(text.find("object kwSpace3: TkwSpace"), std::string::npos) << text;
    TOwnedPtr<TComponent> again(ReadComponentText(text, nullptr, design));
    auto* stored = dynamic_cast<TkwSpace*>(again->FindComponent("kwSpace3"));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Parent(), again->FindComponent("ToolBar1"));
}

// Collects what the editor passes to its callback, in the order given, so the tests can compare
// both the values and their order.
std::vector<std::string> Listed(TPropertyEditor& editor) {
    std::vector<std::string> values;
    editor.GetValues([&](const std::string& v) { values.push_back(v); });
    return values;
}

TEST_F(RegistrationTest, TheDockPropertyEditorOffersTheValuesOfOrdinalsOneAndTwo) {
    // The bar needs no parent for this test; the form owns it and frees it in TearDown.
    auto* bar = new TkwDockBar(form);
    const TPropInfo* dock = TkwDockBar::StaticClass().FindProperty("Dock");
    ASSERT_NE(dock, nullptr);
    TDockPropEdit editor(designer.get(), bar, *dock);
    EXPECT_EQ(Listed(editor), (std::vector<std::string>{"dkTop", "dkBottom"}));
    // Everything else is the enumeration editor's: the value by name, any value settable.
    editor.SetValue("dkLeft");
    // dkLeft is not in the short list, yet it is accepted: the list limits what is offered, not
    // what can be set.
    EXPECT_EQ(bar->Dock(), dkLeft);
    EXPECT_EQ(editor.GetValue(), "dkLeft");
    EXPECT_EQ(designer->ModifiedCount(), 1);

    // The same rule on another enumeration.
    auto* panel = new TPanel(form);
    // The editor picks by ordinal and not by name, so on Align the same two positions give alTop
    // and alBottom.
    TDockPropEdit align(designer.get(), panel, *TPanel::StaticClass().FindProperty("Align"));
    EXPECT_EQ(Listed(align), (std::vector<std::string>{"alTop", "alBottom"}));
}

} // namespace
} // namespace kw::test
