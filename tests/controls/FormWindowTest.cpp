// Windows created on demand and recreated, form border styles, closing, window state and
// the Screen's list of forms.

#include "ControlsTestSupport.h"

namespace kw::test {
namespace {

// Counts its CreateWnd calls before passing them on, so a test can tell a window that was reused
// from one that was made again.
class CreateCounting : public TPanel {
  public:
    using TPanel::TPanel;
    int createWnds = 0;

  protected:
    void CreateWnd() override {
        ++createWnds;
        TPanel::CreateWnd();
    }
};

TEST_F(ControlsTest, WindowsAreMadeOnFirstNeedParentsFirst) {
    TForm* form = NewForm();
    auto* panel = new CreateCounting(root.get());
    panel->SetParent(form);
    EXPECT_FALSE(form->HandleAllocated());
    EXPECT_FALSE(panel->HandleAllocated());
    // Handle is what makes the window. A child window needs its parent's handle, so asking the
    // panel for its own also creates the form's, which nothing here asked for directly.
    const HWND h = panel->Handle();
    EXPECT_TRUE(IsWindow(h));
    EXPECT_TRUE(form->HandleAllocated());
    EXPECT_EQ(GetParent(h), form->Handle());
    EXPECT_EQ(FindControl(h), panel);
    EXPECT_EQ(panel->createWnds, 1);
    // A second call returns the window already made, and the count stays at 1.
    EXPECT_EQ(panel->Handle(), h);
    EXPECT_EQ(panel->createWnds, 1);
}

TEST_F(ControlsTest, ShowingAFormCreatesItsVisibleChildrensWindows) {
    TForm* form = NewForm();
    auto* shown = new TPanel(root.get());
    auto* hidden = new TPanel(root.get());
    auto* nested = new TPanel(root.get());
    // Hidden before it gets its parent, so the form's Show has one invisible child to pass over
    // while it creates the visible ones, nested ones included.
    hidden->SetVisible(false);
    shown->SetParent(form);
    hidden->SetParent(form);
    nested->SetParent(shown);
    form->Show();
    EXPECT_TRUE(shown->HandleAllocated());
    EXPECT_TRUE(nested->HandleAllocated());
    EXPECT_FALSE(hidden->HandleAllocated());
    EXPECT_TRUE(nested->Showing());
    EXPECT_FALSE(hidden->Showing());
    // The form is already on screen, so making the child visible has to create the window that was
    // skipped before.
    hidden->Show();
    EXPECT_TRUE(hidden->HandleAllocated());
    EXPECT_TRUE(IsWindowVisible(hidden->Handle()));
    // Inserted into a parent that has a window: the window follows at once.
    auto* late = new TPanel(root.get());
    late->SetParent(shown);
    EXPECT_TRUE(late->HandleAllocated());
    hidden->Hide();
    EXPECT_FALSE(IsWindowVisible(hidden->Handle()));
}

TEST_F(ControlsTest, RecreateWndGivesANewWindowThroughCreateWnd) {
    TForm* form = NewForm();
    auto* panel = new CreateCounting(root.get());
    auto* child = new TPanel(root.get());
    panel->SetParent(form);
    child->SetParent(panel);
    panel->RecreateWnd(); // no window yet: nothing
    EXPECT_FALSE(panel->HandleAllocated());
    EXPECT_EQ(panel->createWnds, 0);
    form->Show();
    // Both handles are kept from before the recreation. The child's window is destroyed along with
    // the panel's, so each control must end up with a fresh one.
    const HWND old = panel->Handle();
    const HWND oldChild = child->Handle();
    panel->RecreateWnd();
    // One creation from the form's Show and one from RecreateWnd. The earlier call, made without a
    // window, added nothing.
    EXPECT_EQ(panel->createWnds, 2);
    EXPECT_TRUE(panel->HandleAllocated());
    EXPECT_NE(panel->Handle(), old);
    EXPECT_FALSE(IsWindow(old));
    EXPECT_FALSE(IsWindow(oldChild));
    // Handle would create a missing window on demand, so this shows that the child has a usable
    // window again, not at which moment it was made.
    EXPECT_TRUE(IsWindow(child->Handle()));
    EXPECT_EQ(GetParent(child->Handle()), panel->Handle());
    EXPECT_TRUE(IsWindowVisible(panel->Handle()));
}

TEST_F(ControlsTest, ReparentingMovesTheWindowToTheNewParent) {
    TForm* a = NewForm();
    TForm* b = NewForm(500, 100);
    auto* panel = new TPanel(root.get());
    panel->SetParent(a);
    a->Show();
    b->Show();
    // Both forms already have windows, so the move has to change the window's parent as well as
    // the two control lists.
    panel->SetParent(b);
    EXPECT_EQ(GetParent(panel->Handle()), b->Handle());
    EXPECT_EQ(a->ControlCount(), 0);
    EXPECT_EQ(b->Controls(0), panel);
}

// --- Border styles ----------------------------------------------------------------------

struct StyleCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and made of letters
    // and digits.
    const char* name;
    TFormBorderStyle border;
    TBorderIcons icons;
    DWORD style;   // expected among kStyleMask
    DWORD exStyle; // expected among kExMask
};

// Limits the comparison to the styles the border and icons decide, so other bits such as
// WS_VISIBLE do not matter. WS_CAPTION covers two bits, WS_BORDER and WS_DLGFRAME.
constexpr DWORD kStyleMask =
    WS_POPUP | WS_CHILD | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD kExMask = WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME;
const TBorderIcons kAllIcons{biSystemMenu, biMinimize, biMaximize};

class BorderStyleTest : public ControlsTest, public ::testing::WithParamInterface<StyleCase> {};

// Border and icons are both set before Handle is first asked for, so the window is created with
// the final combination.
TEST_P(BorderStyleTest, GivesTheWindowStyles) {
    const StyleCase& c = GetParam();
    TForm* form = NewForm();
    form->SetBorderStyle(c.border);
    form->SetBorderIcons(c.icons);
    const HWND h = form->Handle();
    // GetWindowLongA returns a signed value and WS_POPUP is the top bit, hence the cast before
    // masking and comparing.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)) & kStyleMask, c.style);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(h, GWL_EXSTYLE)) & kExMask, c.exStyle);
}

// The border style has the last word over the icons: with all three asked for, bsNone keeps none
// of their styles, while bsDialog and the tool windows keep WS_SYSMENU but drop the minimize and
// maximize boxes. Without icons only the caption and, where sizeable, the thick frame remain.
INSTANTIATE_TEST_SUITE_P(
    Styles, BorderStyleTest,
    ::testing::Values(
        StyleCase{"None", bsNone, kAllIcons, WS_POPUP, 0},
        StyleCase{"Single", bsSingle, kAllIcons,
                  WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0},
        StyleCase{"SingleWithoutIcons", bsSingle, {}, WS_CAPTION, 0},
        StyleCase{"Sizeable", bsSizeable, kAllIcons,
                  WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0},
        StyleCase{"SizeableWithoutMaximize",
                  bsSizeable,
                  {biSystemMenu, biMinimize},
                  WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX,
                  0},
        StyleCase{"Dialog", bsDialog, kAllIcons, WS_POPUP | WS_CAPTION | WS_SYSMENU,
                  WS_EX_DLGMODALFRAME},
        StyleCase{"ToolWindow", bsToolWindow, kAllIcons, WS_CAPTION | WS_SYSMENU, WS_EX_TOOLWINDOW},
        StyleCase{"SizeToolWin", bsSizeToolWin, kAllIcons, WS_CAPTION | WS_THICKFRAME | WS_SYSMENU,
                  WS_EX_TOOLWINDOW},
        StyleCase{"SizeToolWinWithoutIcons",
                  bsSizeToolWin,
                  {},
                  WS_CAPTION | WS_THICKFRAME,
                  WS_EX_TOOLWINDOW}),
    [](const auto& p) { return std::string(p.param.name); });

// The border change replaces the window of a form on screen. The new one must be visible without
// another Show, and the old handle is dead.
TEST_F(ControlsTest, ChangingTheBorderStyleRecreatesAShownForm) {
    TForm* form = NewForm();
    form->Show();
    const HWND old = form->Handle();
    form->SetBorderStyle(bsToolWindow);
    EXPECT_FALSE(IsWindow(old));
    EXPECT_TRUE(IsWindowVisible(form->Handle()));
    EXPECT_TRUE(GetWindowLongA(form->Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
}

TEST_F(ControlsTest, ClientSizeFollowsTheFrame) {
    TForm* form = NewForm(10, 10, 300, 200);
    form->SetClientWidth(200);
    form->SetClientHeight(100);
    EXPECT_EQ(form->ClientWidth(), 200);
    EXPECT_EQ(form->ClientHeight(), 100);
    TRect client;
    GetClientRect(form->Handle(), client);
    EXPECT_EQ(client, Rect(0, 0, 200, 100));
    // Width includes the frame, so it must exceed the 200 given to the client area.
    EXPECT_GT(form->Width(), 200);
}

// --- Showing, closing, window state -----------------------------------------------------

TEST_F(ControlsTest, FormsStartHiddenAndShowActivates) {
    TForm* a = NewForm();
    TForm* b = NewForm(400, 100);
    EXPECT_FALSE(a->Visible());
    EXPECT_FALSE(a->HandleAllocated());
    int shows = 0;
    a->OnShow() = [&](TObject*) { ++shows; };
    a->Show();
    b->Show();
    EXPECT_TRUE(b->Active());
    EXPECT_EQ(Screen->ActiveForm(), b);
    // The form is already visible, so this Show only activates it. OnShow does not fire again and
    // the count stays at 1.
    a->Show();
    EXPECT_TRUE(a->Active());
    EXPECT_FALSE(b->Active());
    EXPECT_EQ(shows, 1);
    a->Hide();
    EXPECT_FALSE(IsWindowVisible(a->Handle()));
    EXPECT_FALSE(a->Showing());
}

struct CloseCase {
    const char* name;
    // Kept apart from caHide, so that closing without a handler is tested separately from a
    // handler that asks to hide.
    std::optional<TCloseAction> action; // none: OnClose unassigned
    bool visibleAfter;
    TWindowState stateAfter;
    // When true, visibleAfter and stateAfter are not checked, because there is no form left to
    // ask.
    bool freed;
};

class CloseActionTest : public ControlsTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseActionTest, CloseDoesWhatOnCloseAsks) {
    const CloseCase& c = GetParam();
    TForm* form = NewForm();
    int calls = 0;
    if (c.action)
        form->OnClose() = [&](TObject* sender, TCloseAction& action) {
            ++calls;
            EXPECT_EQ(sender, form);
            // The handler receives the default in action and may overwrite it; one that leaves it
            // alone gets caHide.
            EXPECT_EQ(action, caHide);
            action = *c.action;
        };
    form->Show();
    const int before = Screen->FormCount();
    // The close box and WM_CLOSE both end in Close.
    SendMessageA(form->Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(calls, c.action ? 1 : 0);
    EXPECT_EQ(Screen->FormCount(), before); // a freed form goes after the message
    ProcessPendingMessages();
    // The form has been deleted by now, so the test must return before the checks below use the
    // pointer.
    if (c.freed) {
        EXPECT_EQ(Screen->FormCount(), before - 1);
        EXPECT_EQ(root->ComponentCount(), 0);
        return;
    }
    EXPECT_EQ(Screen->FormCount(), before);
    EXPECT_EQ(form->Visible(), c.visibleAfter);
    EXPECT_EQ(form->WindowState(), c.stateAfter);
    EXPECT_TRUE(IsWindow(form->Handle()));
}

// The Default and Hide rows expect the same result, since caHide is what a close without a handler
// does.
INSTANTIATE_TEST_SUITE_P(
    Actions, CloseActionTest,
    ::testing::Values(CloseCase{"Default", std::nullopt, false, wsNormal, false},
                      CloseCase{"None", caNone, true, wsNormal, false},
                      CloseCase{"Hide", caHide, false, wsNormal, false},
                      CloseCase{"Minimize", caMinimize, true, wsMinimized, false},
                      CloseCase{"Free", caFree, false, wsNormal, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ControlsTest, ClosingTheMainFormTerminates) {
    TForm* form = NewForm();
    Application->SetMainForm(form);
    form->Show();
    form->Close();
    EXPECT_TRUE(Application->Terminated());
    // The main form is detached before Run, which is called here only to reset the terminated
    // state.
    Application->SetMainForm(nullptr);
    Application->Run(); // clears Terminated; without an idle hook it returns at once
    EXPECT_FALSE(Application->Terminated());
}

TEST_F(ControlsTest, WindowStateFollowsTheSystemAndBack) {
    TForm* form = NewForm();
    form->Show();
    // SendMessageA returns after the message has been handled, so the state can be checked without
    // pumping messages.
    SendMessageA(form->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_EQ(form->WindowState(), wsMinimized);
    EXPECT_TRUE(IsIconic(form->Handle()));
    SendMessageA(form->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_EQ(form->WindowState(), wsNormal);
    form->SetWindowState(wsMaximized);
    EXPECT_TRUE(IsZoomed(form->Handle()));
    form->SetWindowState(wsNormal);
    EXPECT_FALSE(IsZoomed(form->Handle()));
}

TEST_F(ControlsTest, ScreenListsFormsInCreationOrder) {
    // Positions are counted from here, so forms already in the list do not disturb the test.
    const int before = Screen->FormCount();
    TForm* a = NewForm();
    TCustomForm* b = TCustomForm::CreateNew(root.get());
    // Has no owner, so the test must free it itself, unlike the form left to root.
    TForm* c = new TForm(nullptr, TCustomForm::CreateNewTag{});
    ASSERT_EQ(Screen->FormCount(), before + 3);
    EXPECT_EQ(Screen->Forms(before), a);
    EXPECT_EQ(Screen->Forms(before + 1), b);
    EXPECT_EQ(Screen->Forms(before + 2), c);
    EXPECT_FALSE(b->Visible());
    // Freeing the middle form closes the gap: the last one moves from before + 2 to before + 1.
    b->Free();
    ASSERT_EQ(Screen->FormCount(), before + 2);
    EXPECT_EQ(Screen->Forms(before + 1), c);
    c->Free();
    // Only the first form is left, at index before, so before + 1 is one past the end and must
    // throw.
    EXPECT_THROW(Screen->Forms(before + 1), EListError);
}

TEST_F(ControlsTest, ScreenCursorsAndSize) {
    EXPECT_EQ(Screen->Cursors(crDefault), LoadCursorA(IDC_ARROW));
    const HCURSOR drag = Screen->Cursors(crDrag);
    EXPECT_NE(drag, 0u);
    EXPECT_NE(drag, Screen->Cursors(crDefault));
    EXPECT_EQ(Screen->Cursors(crDrag), drag);
    EXPECT_EQ(Screen->Width(), GetSystemMetrics(SM_CXSCREEN));
    // Changed after Screen exists, so Height has to give the current metric.
    SetSystemMetric(SM_CYSCREEN, 600);
    EXPECT_EQ(Screen->Height(), 600);
    EXPECT_TRUE(NewStyleControls());
}

TEST_F(ControlsTest, TimerTicksOnTheClockAndDiesWithItsOwner) {
    auto* owner = new TComponent(root.get());
    auto* timer = new TTimer(owner);
    int ticks = 0;
    timer->OnTimer() = [&](TObject* sender) {
        EXPECT_EQ(sender, timer);
        ++ticks;
    };
    EXPECT_EQ(timer->Interval(), 1000u);
    // At the default 1000 ms, 2500 ms holds two whole intervals, at 1000 and 2000. The 500 ms at
    // an interval of 250 further down add two more, making 4.
    AdvanceClock(2500);
    EXPECT_EQ(ticks, 2);
    timer->SetInterval(250);
    AdvanceClock(500);
    EXPECT_EQ(ticks, 4);
    timer->SetEnabled(false);
    AdvanceClock(1000);
    EXPECT_EQ(ticks, 4);
    // Enabled again before the owner is freed, so it is the freeing, not the disabled state, that
    // stops the ticks. The timer pointer is dangling afterwards.
    timer->SetEnabled(true);
    owner->Free();
    AdvanceClock(1000);
    EXPECT_EQ(ticks, 4);
}

TEST_F(ControlsTest, TimerFreedInItsOwnTick) {
    auto* timer = new TTimer(root.get());
    timer->SetInterval(100);
    int ticks = 0;
    timer->OnTimer() = [&](TObject*) {
        ++ticks;
        // Deletes the timer while its own handler is running, so the tick code must not touch the
        // timer once the handler returns. The 500 ms would otherwise bring five ticks.
        FreeAndNil(timer);
    };
    AdvanceClock(500);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(timer, nullptr);
}

} // namespace
} // namespace kw::test

namespace kw::test {
namespace {

TEST_F(ControlsTest, BorderPressOnAFormStartsSystemSizing) {
    // At the screen's edge too.
    TForm* form = NewForm(0, 100, 200, 150);
    form->SetBorderStyle(bsSizeToolWin);
    form->Show();
    TRect w;
    GetWindowRect(form->Handle(), w);
    // On the left border and 60 below the top, well away from the corners, so the drag changes
    // only the left edge.
    InjectMouseMove(w.Left, w.Top + 60);
    InjectMouseButton(MouseButton::Left, true);
    EXPECT_EQ(CurrentTracking(), TrackingMode::Size);
    EXPECT_EQ(TrackedWindow(), form->Handle());
    InjectMouseMove(w.Left - 30, w.Top + 60);
    InjectMouseButton(MouseButton::Left, false);
    // The right edge stays in place: dragging the left one 30 outwards moves Left by -30 and
    // widens the form from 200 to 230.
    EXPECT_EQ(form->Left(), w.Left - 30);
    EXPECT_EQ(form->Width(), 230);
}

} // namespace
} // namespace kw::test

namespace kw::test {
namespace {

// Records whether its window was made before it finished loading.
class LoadWatcher : public TPanel {
  public:
    using TPanel::TPanel;
    bool windowBeforeLoaded = false;
    bool loaded = false;
    void Loaded() override {
        // Set before the inherited call, so a window created from within TPanel::Loaded counts as
        // made after loading.
        loaded = true;
        TPanel::Loaded();
    }

  protected:
    void CreateWnd() override {
        // Once true it stays true, so a later creation at the proper time cannot hide an early
        // one.
        windowBeforeLoaded = windowBeforeLoaded || !loaded;
        TPanel::CreateWnd();
    }
};

// What a stored-form reader does: every component loading, parents set, properties
// written, then Loaded in creation order.
TEST_F(ControlsTest, StoredVisibleFormShowsOnceEverythingHasLoaded) {
    // The second pass puts a component that is not a control last in the loading order, where the
    // form's appearance waits for the message loop.
    for (bool timerLast : {false, true}) {
        TForm* form = NewForm();
        form->BeginLoading();
        auto* panel = new LoadWatcher(form);
        panel->BeginLoading();
        panel->SetParentComponent(form);
        panel->SetAlign(alTop);
        std::vector<TComponent*> order{form, panel};
        if (timerLast) {
            auto* timer = new TTimer(form);
            timer->BeginLoading();
            order.push_back(timer);
        }
        // While loading, this only records the wish to be visible; no window may be made yet.
        form->SetVisible(true);
        EXPECT_FALSE(form->HandleAllocated());
        // Reading ends for every component before the first Loaded call. The form's Loaded then
        // runs while the panel is still loading, so the form cannot simply show itself there.
        for (TComponent* c : order)
            c->SetReading(false);
        for (TComponent* c : order)
            c->Loaded();
        if (timerLast) {
            EXPECT_FALSE(form->Showing()) << "shown with the messages in hand";
            ProcessPendingMessages();
        }
        EXPECT_TRUE(form->Showing()) << timerLast;
        EXPECT_TRUE(panel->HandleAllocated());
        EXPECT_FALSE(panel->windowBeforeLoaded);
        EXPECT_EQ(panel->Width(), form->ClientWidth()) << "aligned once loaded";
        EXPECT_EQ(panel->Color(), clBtnFace);
        // Frees the panel and timer it owns too, so the next pass starts with new objects.
        form->Free();
    }
}

} // namespace
} // namespace kw::test
