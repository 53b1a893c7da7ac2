// Keyboard navigation on a form: the focus it remembers (ActiveControl) and gives back on
// every activation, OnEnter / OnExit, Tab and Shift+Tab through the tab order, KeyPreview,
// Enter and Escape offered to the controls, and access keys.

#include "ControlsTestSupport.h"
#include "kwdock/controls/AccelText.h"
#include "kwdock/controls/Edit.h"

#include <functional>
#include <string>

namespace kw::test {
namespace {

// What a dialog's buttons do with the keys a form offers: Default takes Enter, Cancel
// takes Escape, the caption's access key takes its letter.
class DialogButton : public TCustomControl {
  public:
    using TCustomControl::TCustomControl;
    bool isDefault = false;
    bool isCancel = false;
    int clicks = 0;

  protected:
    // Takes an offered key only when the button can have the focus, so a hidden or disabled one
    // lets it pass on to others. Setting Result to 1 and returning before the base class tells the
    // form that the key is used up.
    void Dispatch(TMessage& m) override {
        const bool key = m.Msg == CM_DIALOGKEY && ((isDefault && m.WParam == VK_RETURN) ||
                                                   (isCancel && m.WParam == VK_ESCAPE));
        const bool accel =
            m.Msg == CM_DIALOGCHAR && IsAccel(static_cast<char32_t>(m.WParam), Caption());
        if ((key || accel) && CanFocus()) {
            ++clicks;
            m.Result = 1;
            return;
        }
        TCustomControl::Dispatch(m);
    }
};

// Sends the key while the modifier is down and releases it afterwards, so that later keys in the
// test arrive without it.
void PressWith(UINT modifier, UINT key) {
    InjectKey(modifier, true);
    InjectKeyPress(key);
    InjectKey(modifier, false);
}

class FocusNavigationTest : public ControlsTest {
  protected:
    // Edits a, b and c on the form, in that tab order; b and c in a panel.
    void SetUp() override {
        // The base class must run first, as it creates the root that owns everything made here.
        // The edits get their handlers before the form is shown, so the log also holds the first
        // focus change.
        ControlsTest::SetUp();
        form = NewForm(100, 100, 400, 300);
        a = NewEdit(form, "A", 10);
        panel = new TPanel(root.get());
        panel->SetName("P");
        panel->SetBounds(10, 50, 300, 120);
        panel->SetParent(form);
        b = NewEdit(panel, "B", 10);
        c = NewEdit(panel, "C", 50);
        form->Show();
    }
    // Creates an edit that writes its focus changes to the log. Its place in the tab order comes
    // from when it joins its parent, so the order of calls matters to the tests.
    TEdit* NewEdit(TWinControl* parent, const std::string& name, int top) {
        auto* e = new TEdit(root.get());
        e->SetName(name);
        e->SetBounds(10, top, 120, 24);
        e->SetParent(parent);
        e->OnEnter() = [this](TObject* s) { log += "enter " + Named(s) + ";"; };
        e->OnExit() = [this](TObject* s) { log += "exit " + Named(s) + ";"; };
        return e;
    }
    // The cast holds because the handlers that use it are set on edits only.
    static std::string Named(TObject* sender) { return static_cast<TComponent*>(sender)->Name(); }
    TWinControl* Focused() const { return FindControl(GetFocus()); }

    TForm* form = nullptr;
    TPanel* panel = nullptr;
    TEdit* a = nullptr;
    TEdit* b = nullptr;
    TEdit* c = nullptr;
    std::string log;
};

TEST_F(FocusNavigationTest, AShownFormFocusesItsFirstTabStop) {
    EXPECT_EQ(Focused(), a);
    EXPECT_EQ(form->ActiveControl(), a);
    EXPECT_EQ(log, "enter A;");
}

// Runs every way of leaving and returning with b focused. As b is not the first tab stop, a form
// that merely focused its first stop again would fail.
TEST_F(FocusNavigationTest, TheFocusComesBackAfterEveryActivationRoundTrip) {
    TForm* other = NewForm(600, 100, 200, 150);
    const std::vector<std::pair<std::string, std::function<void()>>> trips = {
        {"another application, then the window manager",
         [&] {
             ActivateOtherApplication();
             EXPECT_EQ(GetFocus(), 0u);
             SetActiveWindow(form->Handle());
         }},
        {"another application, then a click on the form",
         [&] {
             ActivateOtherApplication();
             // The point lies right of the panel, which ends at 310, and below the edits, so the
             // click activates the form without landing on a control that would take the focus
             // itself.
             InjectClick(form->Left() + 350, form->Top() + 250);
         }},
        {"another form of the application",
         [&] {
             // The other form starts at 600, beyond this form's right edge at 500, so it does not
             // cover the point clicked next.
             other->Show();
             EXPECT_FALSE(form->Active());
             InjectClick(form->Left() + 350, form->Top() + 250);
         }},
        {"minimise and restore",
         [&] {
             form->SetWindowState(wsMinimized);
             EXPECT_NE(GetFocus(), b->Handle());
             form->SetWindowState(wsNormal);
         }},
    };
    b->SetFocus();
    log.clear();
    for (const auto& [name, trip] : trips) {
        SCOPED_TRACE(name);
        trip();
        EXPECT_TRUE(form->Active());
        EXPECT_EQ(Focused(), b);
        EXPECT_EQ(form->ActiveControl(), b);
    }
    EXPECT_EQ(log, "") << "leaving the form and coming back is no change within it";
}

TEST_F(FocusNavigationTest, EnterAndExitFollowTheFocusThroughContainers) {
    std::string panelLog;
    panel->OnEnter() = [&](TObject*) { log += "enter P;"; };
    panel->OnExit() = [&](TObject*) { log += "exit P;"; };
    log.clear();
    b->SetFocus();
    c->SetFocus();
    a->SetFocus();
    // Leaving runs from the inner control outwards and entering from the container inwards. Going
    // from b to c stays within the panel, so the panel reports nothing.
    EXPECT_EQ(log, "exit A;enter P;enter B;exit B;enter C;exit C;exit P;enter A;");
    form->SetActiveControl(c);
    EXPECT_EQ(Focused(), c);
    // A form cannot be its own active control.
    EXPECT_THROW(form->SetActiveControl(form), EInvalidOperation);
}

// Covers a focused control that is hidden, disabled or freed, both while the form is active and
// while another application is.
TEST_F(FocusNavigationTest, AControlThatGoesHandsTheMemoryToTheNextInTabOrder) {
    const std::vector<std::pair<std::string, std::function<void(TWinControl*)>>> ways = {
        {"hidden", [](TWinControl* w) { w->Hide(); }},
        {"disabled", [](TWinControl* w) { w->SetEnabled(false); }},
        {"freed", [](TWinControl* w) { w->Free(); }},
    };
    for (const bool active : {true, false}) {
        for (const auto& [name, go] : ways) {
            SCOPED_TRACE(name + (active ? " while active" : " while inactive"));
            // Both join the form after the panel, so y directly follows x in the tab order and
            // must inherit the focus.
            TEdit* x = NewEdit(form, "X", 200);
            TEdit* y = NewEdit(form, "Y", 230);
            x->SetFocus();
            if (!active)
                ActivateOtherApplication();
            go(x);
            EXPECT_EQ(form->ActiveControl(), y);
            // While the form is inactive only its memory may move to y; taking the real focus
            // would pull it from the other application. Activation then puts the focus on y.
            if (!active) {
                EXPECT_EQ(GetFocus(), 0u);
                SetActiveWindow(form->Handle());
            }
            EXPECT_EQ(Focused(), y);
            // The "freed" way has already destroyed x, so a second Free would use a dangling
            // pointer.
            if (name != "freed")
                x->Free();
            y->Free();
        }
    }
    // A hidden container hands on what lies inside it; with nothing left the form keeps it.
    c->SetFocus();
    // The walk goes on from the panel and wraps round to a. Once a is disabled too, b and c are
    // out of reach inside the hidden panel.
    panel->Hide();
    EXPECT_EQ(Focused(), a);
    a->SetEnabled(false);
    EXPECT_EQ(form->ActiveControl(), nullptr);
    EXPECT_EQ(GetFocus(), form->Handle());
}

// The stops are a, then c and b in the panel, then d. Five tabs from a therefore give C, B, D, A,
// C, and five back from c give A, D, B, C, A.
TEST_F(FocusNavigationTest, TabAndShiftTabWalkTheTabOrderAndWrap) {
    auto* d = NewEdit(form, "D", 180);
    auto* skipped = NewEdit(form, "S", 210);
    skipped->SetTabStop(false);
    auto* off = NewEdit(panel, "O", 90);
    off->SetEnabled(false);
    c->SetTabOrder(0); // c before b inside the panel
    std::string walk;
    int tabs = 0;
    for (TEdit* e : {a, b, c, d, skipped, off})
        e->OnKeyPress() = [&](TObject*, char32_t& ch) { tabs += ch == U'\t'; };
    for (int i = 0; i < 5; ++i) {
        InjectKeyPress(VK_TAB);
        walk += Focused()->Name();
    }
    EXPECT_EQ(walk, "CBDAC");
    walk.clear();
    for (int i = 0; i < 5; ++i) {
        PressWith(VK_SHIFT, VK_TAB);
        walk += Focused()->Name();
    }
    EXPECT_EQ(walk, "ADBCA");
    EXPECT_EQ(tabs, 0) << "a Tab that moved the focus types nothing";
    // From the form itself the walk starts at the first stop.
    SetFocus(form->Handle());
    InjectKeyPress(VK_TAB);
    EXPECT_EQ(Focused(), a);
}

// Clearing the key in the form's handler keeps it from the edit's OnKeyDown, but the character is
// a message of its own and still arrives. The text "qqz" includes the Q pressed before the preview
// was turned on.
TEST_F(FocusNavigationTest, KeyPreviewGivesTheFormTheKeysFirst) {
    std::string keys;
    form->OnKeyDown() = [&](TObject*, UINT& key, TShiftState) {
        keys += "form;";
        if (key == 'Z')
            key = 0;
    };
    form->OnKeyPress() = [&](TObject*, char32_t&) { keys += "form char;"; };
    a->OnKeyDown() = [&](TObject*, UINT&, TShiftState) { keys += "edit;"; };
    InjectKeyPress('Q');
    EXPECT_EQ(keys, "edit;");
    form->SetKeyPreview(true);
    keys.clear();
    InjectKeyPress('Q');
    InjectKeyPress('Z');
    EXPECT_EQ(keys, "form;edit;form char;form;form char;");
    EXPECT_EQ(a->Text(), "qqz") << "a key down the form took still types its character";
}

// The focus is on edit a throughout, and the default button sits inside the panel, so the form has
// to offer keys to nested controls as well.
TEST_F(FocusNavigationTest, EnterAndEscapeReachTheDefaultAndCancelButtons) {
    auto* ok = new DialogButton(root.get());
    ok->isDefault = true;
    ok->SetParent(panel);
    auto* cancel = new DialogButton(root.get());
    cancel->isCancel = true;
    cancel->SetParent(form);
    InjectKeyPress(VK_RETURN);
    InjectKeyPress(VK_ESCAPE);
    InjectKeyPress(VK_ESCAPE);
    EXPECT_EQ(ok->clicks, 1);
    EXPECT_EQ(cancel->clicks, 2);
    // A key the focused control takes, or a button that is hidden, clicks nothing.
    a->OnKeyDown() = [](TObject*, UINT& key, TShiftState) {
        if (key == VK_RETURN)
            key = 0;
    };
    InjectKeyPress(VK_RETURN);
    cancel->Hide();
    InjectKeyPress(VK_ESCAPE);
    EXPECT_EQ(ok->clicks, 1);
    EXPECT_EQ(cancel->clicks, 2);
}

// Alt with a letter reaches the controls whatever has the focus. Without Alt, the letter is
// offered only when the focused control does not take it as text.
TEST_F(FocusNavigationTest, AccessKeysReachLabelsAndButtons) {
    auto* label = new TLabel(root.get());
    label->SetCaption("&Second");
    label->SetFocusControl(c);
    label->SetParent(form);
    auto* go = new DialogButton(root.get());
    go->SetCaption("&Go");
    go->SetParent(panel);
    PressWith(VK_MENU, 'S');
    EXPECT_EQ(Focused(), c);
    PressWith(VK_MENU, 'G');
    EXPECT_EQ(go->clicks, 1);
    // A letter an edit takes is typed; one that nothing takes is an access key.
    InjectKeyPress('G');
    EXPECT_EQ(c->Text(), "g");
    EXPECT_EQ(go->clicks, 1);
    // With the focus on the form itself nothing takes the typed character, so the plain G now
    // clicks the button.
    SetFocus(form->Handle());
    InjectKeyPress('G');
    EXPECT_EQ(go->clicks, 2);
    // The label lets go of a control that is freed.
    c->Free();
    EXPECT_EQ(label->FocusControl(), nullptr);
    // With c gone the label has nothing to focus; the key must not follow the old pointer or click
    // the Go button.
    PressWith(VK_MENU, 'S');
    EXPECT_EQ(go->clicks, 2);
}

// A doubled ampersand stands for a literal one and is skipped, so "&&Not &this" gives t. An
// ampersand at the end gives no key. Letters come back in lower case, and IsAccel matches a
// capital F against them.
TEST(AccessKeysTest, TheKeyIsTheCharacterAfterASingleAmpersand) {
    const std::pair<std::string, char32_t> cases[] = {
        {"&File", U'f'}, {"Save &As", U'a'}, {"A && B", 0},      {"&&Not &this", U't'},
        {"none", 0},     {"&", 0},           {"&!bang", U'!'}, {"&9 lives", U'9'},
    };
    for (const auto& [caption, key] : cases)
        EXPECT_EQ(AccelChar(caption), key) << caption;
    EXPECT_TRUE(IsAccel(U'F', "&File"));
    EXPECT_FALSE(IsAccel(U'i', "&File"));
}

} // namespace
} // namespace kw::test
