// Parent-property notifications: when they are sent, and what the default handling copies.

#include "ControlsTestSupport.h"

namespace kw::test {
namespace {

// Counts the notifications a child receives when it is inserted and when its parent's colour,
// font, hint or 3-D setting changes, then checks the values the child ends up with. The fixture
// gives the parent values unlike a new panel's, so a copied value can be told from a default.
// MessageCounter counts from where it is created, so its place before or after SetParent decides
// whether the insertion is included.
class ParentNotificationTest : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        parent = new TPanel(root.get());
        parent->SetColor(clRed);
        parent->Font()->SetName("Small Fonts");
        parent->SetShowHint(true);
        parent->SetCtl3D(false);
    }
    TPanel* parent = nullptr;
};

TEST_F(ParentNotificationTest, InsertingSendsEachParentNotificationOnce) {
    auto* graphic = new TLabel(root.get());
    auto* windowed = new TPanel(root.get());
    // Created before SetParent, so that the messages sent by the insertion are counted.
    MessageCounter g(graphic), w(windowed);
    graphic->SetParent(parent);
    windowed->SetParent(parent);
    for (UINT msg : {CM_PARENTCOLORCHANGED, CM_PARENTFONTCHANGED, CM_PARENTSHOWHINTCHANGED}) {
        EXPECT_EQ(g.Count(msg), 1) << std::hex << msg;
        EXPECT_EQ(w.Count(msg), 1) << std::hex << msg;
    }
    // The 3-D setting concerns windowed children only.
    EXPECT_EQ(g.Count(CM_PARENTCTL3DCHANGED), 0);
    EXPECT_EQ(w.Count(CM_PARENTCTL3DCHANGED), 1);
}

// Taking a value from the parent leaves the matching Parent flag set, so the child goes on
// following. Setting the value on the child directly clears the flag, as the ShowHint test below
// shows.
TEST_F(ParentNotificationTest, DefaultHandlingCopiesWhatTheParentFlagsAllow) {
    auto* follows = new TPanel(root.get());
    follows->SetParentColor(true);
    auto* own = new TPanel(root.get()); // a panel's colour is its own by default
    follows->SetParent(parent);
    own->SetParent(parent);
    EXPECT_EQ(follows->Color(), clRed);
    EXPECT_TRUE(follows->ParentColor());
    EXPECT_EQ(own->Color(), clBtnFace);
    EXPECT_EQ(follows->Font()->Name(), "Small Fonts");
    EXPECT_TRUE(follows->ParentFont());
    EXPECT_TRUE(follows->ShowHint());
    EXPECT_FALSE(follows->Ctl3D());
    EXPECT_TRUE(follows->ParentCtl3D());
}

// One row of the table. The test applies change twice and expects no message the second time, so
// it must set a fixed value and not toggle. followed has to check the flag as well as the value,
// since an equal value alone could be the child's own.
struct ParentChange {
    const char* name;
    UINT notification;
    std::function<void(TPanel&)> change;
    std::function<bool(const TPanel& child)> followed;
};

class ParentChangeTest : public ParentNotificationTest,
                         public ::testing::WithParamInterface<ParentChange> {};

TEST_P(ParentChangeTest, ReachesEveryChildOnceAndNotOnAnEqualValue) {
    const ParentChange& c = GetParam();
    auto* a = new TPanel(root.get());
    auto* b = new TPanel(root.get());
    auto* label = new TLabel(root.get());
    // Without this flag the panels would keep their own colour and the Color row would fail.
    a->SetParentColor(true);
    b->SetParentColor(true);
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (TControl* k :
         {static_cast<TControl*>(a), static_cast<TControl*>(b), static_cast<TControl*>(label)})
        k->SetParent(parent);
    // Created after parenting, so the insertion's messages stay out of the counts. The label gets
    // one message in the Ctl3D row too, although inserting a label sends it none.
    MessageCounter ca(a), cb(b), cl(label);
    c.change(*parent);
    EXPECT_EQ(ca.Count(c.notification), 1);
    EXPECT_EQ(cb.Count(c.notification), 1);
    EXPECT_EQ(cl.Count(c.notification), 1);
    EXPECT_TRUE(c.followed(*a));
    c.change(*parent);
    EXPECT_EQ(ca.Count(c.notification), 1);
}

// Every row must differ from the fixture's value, for example clLime against clRed, or the first
// change would send nothing. The last lambda turns each name into a test name suffix, so names
// must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Properties, ParentChangeTest,
    ::testing::Values(
        ParentChange{"Color", CM_PARENTCOLORCHANGED, [](TPanel& p) { p.SetColor(clLime); },
                     [](const TPanel& k) { return k.Color() == clLime && k.ParentColor(); }},
        ParentChange{"Font", CM_PARENTFONTCHANGED, [](TPanel& p) { p.Font()->SetSize(14); },
                     [](const TPanel& k) { return k.Font()->Size() == 14 && k.ParentFont(); }},
        ParentChange{"ShowHint", CM_PARENTSHOWHINTCHANGED, [](TPanel& p) { p.SetShowHint(false); },
                     [](const TPanel& k) { return !k.ShowHint() && k.ParentShowHint(); }},
        ParentChange{"Ctl3D", CM_PARENTCTL3DCHANGED, [](TPanel& p) { p.SetCtl3D(true); },
                     [](const TPanel& k) { return k.Ctl3D() && k.ParentCtl3D(); }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ParentNotificationTest, OwnValueStopsFollowingAndParentFlagTakesItBack) {
    auto* child = new TPanel(root.get());
    child->SetParent(parent);
    child->SetShowHint(false);
    EXPECT_FALSE(child->ParentShowHint());
    // Two real changes pass the child by and leave the parent at true, the opposite of the child's
    // value. Setting the flag then sends the child one notification, and its handling copies true.
    parent->SetShowHint(false);
    parent->SetShowHint(true);
    EXPECT_FALSE(child->ShowHint());
    MessageCounter c(child);
    child->SetParentShowHint(true);
    EXPECT_EQ(c.Count(CM_PARENTSHOWHINTCHANGED), 1);
    EXPECT_TRUE(child->ShowHint());
}

// Each repeated call passes the value already held, and the count stays at 1.
TEST_F(ControlsTest, TextVisibleAndEnabledNotifyTheControlItself) {
    auto* panel = new TPanel(root.get());
    MessageCounter c(panel);
    panel->SetCaption("One");
    panel->SetCaption("One");
    EXPECT_EQ(c.Count(CM_TEXTCHANGED), 1);
    EXPECT_EQ(panel->Text(), "One");
    panel->SetVisible(false);
    panel->SetVisible(false);
    EXPECT_EQ(c.Count(CM_VISIBLECHANGED), 1);
    panel->SetEnabled(false);
    EXPECT_EQ(c.Count(CM_ENABLEDCHANGED), 1);
}

// The first caption is set before the form is shown and must reach the window when it is created;
// the second must update a window that already exists.
TEST_F(ControlsTest, CaptionReachesTheWindowText) {
    TForm* form = NewForm();
    form->SetCaption("Before");
    form->Show();
    EXPECT_EQ(GetWindowTextA(form->Handle()), "Before");
    form->SetCaption("After");
    EXPECT_EQ(GetWindowTextA(form->Handle()), "After");
}

// A form is its own answer. A chain that ends without a form gives null, as does a null control,
// so callers must expect null for controls not yet placed.
TEST_F(ControlsTest, GetParentFormWalksToTheTop) {
    TForm* form = NewForm();
    auto* outer = new TPanel(root.get());
    auto* inner = new TLabel(root.get());
    outer->SetParent(form);
    inner->SetParent(outer);
    EXPECT_EQ(GetParentForm(inner), form);
    EXPECT_EQ(GetParentForm(form), form);
    outer->SetParent(nullptr);
    EXPECT_EQ(GetParentForm(inner), nullptr);
    EXPECT_EQ(GetParentForm(nullptr), nullptr);
}

} // namespace
} // namespace kw::test
