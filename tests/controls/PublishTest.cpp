// Published properties for stored forms: TControl's own list, the parent rule, and the
// classes stored forms can create by name.

#include "kwdock/controls/Publish.h"

#include "ControlsTestSupport.h"
#include "kwdock/controls/ControlClasses.h"
#include "kwdock/core/ClassRegistry.h"
#include "kwdock/core/TypeInfo.h"

namespace kw::test {
namespace {

// The names of the properties cls itself declares, in the order they were published. Inherited
// ones are left out: TWinControl gives an empty list below although it descends from TControl,
// which has seven.
std::vector<std::string> OwnNames(const TClassInfo& cls) {
    std::vector<std::string> names;
    for (const TPropInfo& p : cls.OwnProperties())
        names.push_back(p.Name);
    return names;
}

// Looks the property up through the object's class at run time, and finds inherited ones too:
// "Cursor" is published by TControl but is found on a TPanel.
const TPropInfo& Prop(const TObject& o, const char* name) {
    const TPropInfo* p = o.ClassType().FindProperty(name);
    EXPECT_NE(p, nullptr) << name;
    return *p;
}

TEST_F(ControlsTest, ControlPublishesItsSevenProperties) {
    EXPECT_EQ(OwnNames(TControl::StaticClass()),
              (std::vector<std::string>{"Left", "Top", "Width", "Height", "Cursor", "Hint",
                                        "HelpContext"}));
    // These two classes may have properties in code, but they publish none of their own; what a
    // stored panel needs is published by TPanel.
    EXPECT_TRUE(OwnNames(TWinControl::StaticClass()).empty());
    EXPECT_TRUE(OwnNames(TCustomPanel::StaticClass()).empty());
    auto* panel = new TPanel(root.get());
    // A fresh panel still has the default cursor and an empty hint, so there is nothing to write.
    EXPECT_FALSE(Prop(*panel, "Cursor").ShouldStore(*panel));
    EXPECT_FALSE(Prop(*panel, "Hint").ShouldStore(*panel));
    EXPECT_TRUE(Prop(*panel, "Left").ShouldStore(*panel)); // no default
}

// A property that follows the parent is not stored, and one with a value of its own is, unless
// that value equals the default.
TEST_F(ControlsTest, ParentRuleLeavesOutWhatComesFromTheParent) {
    auto* parent = new TPanel(root.get());
    auto* panel = new TPanel(root.get());
    panel->SetParent(parent);
    const char* ruled[] = {"Color", "Font", "ShowHint", "Ctl3D"};
    // ParentColor defaults to 0, as checked below, so the panel has to be told to follow its
    // parent's colour; the other three need no such step to be left out.
    panel->SetParentColor(true);
    for (const char* name : ruled)
        EXPECT_FALSE(Prop(*panel, name).ShouldStore(*panel)) << name;
    // Each setter gives the panel a value of its own, so all four properties become worth storing.
    panel->SetColor(clRed);
    panel->Font()->SetSize(12);
    panel->SetShowHint(true);
    panel->SetCtl3D(false);
    for (const char* name : ruled)
        EXPECT_TRUE(Prop(*panel, name).ShouldStore(*panel)) << name;
    panel->SetColor(clBtnFace); // own value equal to the default
    // The colour is still the panel's own here, so it is the comparison with the default that
    // leaves it out, not the parent rule.
    EXPECT_FALSE(Prop(*panel, "Color").ShouldStore(*panel));
    EXPECT_EQ(*Prop(*panel, "ParentColor").Default, 0);
    EXPECT_EQ(*Prop(*panel, "ParentFont").Default, 1);
    EXPECT_EQ(*Prop(*panel, "DragCursor").Default, crDrag);
    EXPECT_EQ(*Prop(*panel, "TabOrder").Default, -1);
}

TEST_F(ControlsTest, PanelPublishesInTheUsualOrder) {
    const auto names = OwnNames(TPanel::StaticClass());
    const std::vector<std::string> start{"Align",       "Alignment",  "BevelInner",
                                         "BevelOuter",  "BevelWidth", "BorderWidth",
                                         "BorderStyle", "Caption",    "Color"};
    // Stops the test on a short list, because begin() + 9 below would run past its end.
    ASSERT_GE(names.size(), start.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 9), start);
    // Only the first nine names and the last are fixed, so properties may be added between them
    // without changing this test.
    EXPECT_EQ(names.back(), "OnResize");
}

TEST_F(ControlsTest, PublishedSettersWork) {
    auto* panel = new TPanel(root.get());
    Prop(*panel, "Align").SetOrd(*panel, static_cast<int>(alRight));
    Prop(*panel, "BevelOuter").SetOrd(*panel, static_cast<int>(bvLowered));
    Prop(*panel, "Caption").SetStr(*panel, "Tools");
    EXPECT_EQ(panel->Align(), alRight);
    EXPECT_EQ(panel->BevelOuter(), bvLowered);
    EXPECT_EQ(panel->Caption(), "Tools");
    TForm* form = NewForm();
    Prop(*form, "ClientWidth").SetOrd(*form, 150);
    EXPECT_EQ(form->ClientWidth(), 150);
    // ClientWidth can be set by name yet is not stored, even when it has just been given a value.
    EXPECT_FALSE(Prop(*form, "ClientWidth").ShouldStore(*form));
}

TEST_F(ControlsTest, RegisteredClassesAreCreatedByName) {
    // Registration has to come first, since the lookup by name depends on it.
    RegisterControlClasses();
    for (const char* name : {"TForm", "TPanel", "TSpeedButton", "TLabel", "TTimer"}) {
        TComponent* c = CreateComponentByName(name, root.get());
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->ClassName(), name);
        EXPECT_EQ(c->Owner(), root.get());
    }
}

// Follows the steps of a form reader by hand: begin loading, set the properties, end reading, then
// call Loaded, which does the sizing that was held back.
TEST_F(ControlsTest, LabelReadFromAStoredFormSizesItselfOnceLoaded) {
    TForm* form = NewForm();
    auto* label = new TLabel(form);
    label->BeginLoading();
    label->SetCaption("A caption wider than the default label");
    label->SetParent(form);
    EXPECT_EQ(label->Width(), 65) << "no sizing while loading";
    label->SetReading(false);
    label->Loaded();
    // The expected size is measured separately with the label's own font, so the check holds
    // whatever font is installed.
    TCanvas measure;
    measure.SetFont(*label->Font());
    EXPECT_EQ(label->Width(), measure.TextWidth(label->Caption()));
    EXPECT_EQ(label->Height(), measure.TextHeight(label->Caption()));
}

} // namespace
} // namespace kw::test
