// The floating window: its styles and frame for the option combinations, hit testing
// without corners, snapping while sized, title-bar presses handed to the bar, title-bar
// activation shared with the parent form, and the bar's hand-off of non-client input.

#include "DockBarTestSupport.h"
#include "kwdock/win/SysColors.h"

#include <map>
#include <utility>
#include <vector>

namespace kw::test {
namespace {

// Checks the floating window from the outside, by sending or injecting window messages and reading
// back styles, rectangles, pixels and the messages that the bar or the form received. Most tests
// start from FloatingBar, whose three buttons and gap of 2 fix the row sizes expected later. Frame
// sizes come from GetFrameSize or the system metrics, so the expected rectangles are client sizes
// plus the frame. Tests on message routing must switch on the bar's recording before they send
// anything.
class FloatingWindowTest : public DockBarTest {
  protected:
    // A floating bar with three buttons (GapSize 2) on a shown form.
    TestBar* FloatingBar() {
        form->Show();
        TestBar* bar = NewBar();
        ThreeButtons(bar);
        bar->SetGapSize(2);
        bar->SetDock(dkFloat);
        ProcessPendingMessages();
        return bar;
    }
    static HWND Handle(TestBar* bar) { return bar->DockForm()->Handle(); }
};

// The default options without the three that shape the frame, so a case can add one back and show
// its effect alone.
constexpr TOptions kPlain = kDefaultOptions - TOptions{opSizeable, opCaption, opCloseBox};

struct StyleCase {
    const char* name;
    TOptions options;
    DWORD present;
    DWORD absent;
    bool toolWindow;
};

TEST_F(FloatingWindowTest, StylesFollowTheOptions) {
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together. The plain window keeps WS_BORDER, so the
    // absence of a caption has to be tested through WS_DLGFRAME.
    const StyleCase cases[] = {
        {"default", kDefaultOptions, WS_POPUP | WS_THICKFRAME | WS_CAPTION | WS_SYSMENU, 0, true},
        {"plain", kPlain, WS_POPUP | WS_BORDER, WS_THICKFRAME | WS_DLGFRAME | WS_SYSMENU, false},
        {"sizeable", kPlain + opSizeable, WS_POPUP | WS_BORDER | WS_THICKFRAME,
         WS_DLGFRAME | WS_SYSMENU, false},
        {"caption", kPlain + opCaption, WS_POPUP | WS_CAPTION, WS_THICKFRAME | WS_SYSMENU, true},
        {"close box alone", kPlain + opCloseBox, WS_POPUP | WS_SYSMENU, WS_DLGFRAME | WS_THICKFRAME,
         false},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestBar* bar = NewBar();
        bar->SetOptions(c.options);
        // Makes the window anew under the options of this case, so the styles read below are those
        // given at creation.
        bar->DockForm()->RecreateWnd();
        const HWND h = Handle(bar);
        const auto style = static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE));
        const auto ex = static_cast<DWORD>(GetWindowLongA(h, GWL_EXSTYLE));
        // Comparing with the whole mask requires every bit; a test for non-zero would accept
        // WS_BORDER alone where WS_CAPTION is wanted.
        EXPECT_EQ(style & c.present, c.present);
        EXPECT_EQ(style & c.absent, 0u);
        EXPECT_EQ((ex & WS_EX_TOOLWINDOW) != 0, c.toolWindow);
        EXPECT_NE(ex & WS_EX_TOPMOST, 0u) << "every creation puts it in the topmost band";
        bar->Free();
    }
}

TEST_F(FloatingWindowTest, RecreatedWindowIsTopmostAgain) {
    TestBar* bar = FloatingBar();
    const HWND before = Handle(bar);
    bar->SetOptions(Without(bar->Options(), opSizeable));
    const HWND after = Handle(bar);
    // Without a new handle the topmost check below would only look at the first window again.
    ASSERT_NE(after, before);
    EXPECT_NE(GetWindowLongA(after, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_EQ(GetWindowLongA(after, GWL_STYLE) & WS_THICKFRAME, 0);
}

TEST_F(FloatingWindowTest, FrameSizeIsReadFromTheMetricsEachTime) {
    SetSystemMetric(SM_CXFRAME, 5);
    SetSystemMetric(SM_CYFRAME, 6);
    SetSystemMetric(SM_CXDLGFRAME, 2);
    SetSystemMetric(SM_CYDLGFRAME, 3);
    SetSystemMetric(SM_CYSMCAPTION, 17);
    struct Case {
        const char* name;
        TOptions options;
        TPoint frame;
    };
    // A sizeable frame counts the SM_CXFRAME and SM_CYFRAME metrics twice, other frames the dialog
    // ones, and the caption adds its height once. The default is 2 * 5 = 10 by 2 * 6 + 17 = 29,
    // and caption without sizing is 2 * 2 = 4 by 2 * 3 + 17 = 23. A close box without a caption
    // adds nothing.
    const Case cases[] = {{"default", kDefaultOptions, {10, 29}},
                          {"plain", kPlain, {4, 6}},
                          {"sizeable", kPlain + opSizeable, {10, 12}},
                          {"caption", kPlain + opCaption, {4, 23}},
                          {"close box", kPlain + opCloseBox, {4, 6}}};
    TestBar* bar = NewBar();
    for (const Case& c : cases) {
        bar->SetOptions(c.options);
        EXPECT_EQ(bar->DockForm()->GetFrameSize(), c.frame) << c.name;
    }
    // A caption height of 20 must give 2 * 6 + 20 = 32, which a size remembered from the first
    // case, 29, would not.
    SetSystemMetric(SM_CYSMCAPTION, 20);
    bar->SetOptions(kDefaultOptions);
    EXPECT_EQ(bar->DockForm()->GetFrameSize(), (TPoint{10, 32}));
}

TEST_F(FloatingWindowTest, FrameSizeMatchesTheRealFrameForTheDefaultOptions) {
    TestBar* bar = FloatingBar();
    TDockForm* dock = bar->DockForm();
    const TPoint f = dock->GetFrameSize();
    EXPECT_EQ(f, (TPoint{2 * GetSystemMetrics(SM_CXFRAME),
                         2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYSMCAPTION)}));
    // Compares the computed frame with what the window really takes from its client area, so the
    // formula and the created styles have to agree.
    EXPECT_EQ(dock->Width() - dock->ClientWidth(), f.X);
    EXPECT_EQ(dock->Height() - dock->ClientHeight(), f.Y);
}

TEST_F(FloatingWindowTest, HitTestTurnsCornersIntoSideEdges) {
    TestBar* bar = FloatingBar();
    const HWND h = Handle(bar);
    bar->DockForm()->SetBounds(200, 150, 120, 90);
    ProcessPendingMessages();
    TRect w;
    GetWindowRect(h, w);
    // A corner becomes the left or right edge, never the top or bottom one, so a drag from a
    // corner changes the width. Codes not listed here must come through unchanged.
    const std::map<LRESULT, LRESULT> mapped = {{HTTOPLEFT, HTLEFT},
                                               {HTBOTTOMLEFT, HTLEFT},
                                               {HTTOPRIGHT, HTRIGHT},
                                               {HTBOTTOMRIGHT, HTRIGHT}};
    std::set<LRESULT> seen;
    std::vector<int> xs, ys;
    // Takes eight pixels inward from each edge; with the two centre lines that makes 17 by 17
    // points. Right and Bottom lie just outside the window, hence the - 1.
    for (int d = 0; d < 8; ++d) {
        xs.push_back(w.Left + d);
        xs.push_back(w.Right - 1 - d);
        ys.push_back(w.Top + d);
        ys.push_back(w.Bottom - 1 - d);
    }
    xs.push_back((w.Left + w.Right) / 2);
    ys.push_back((w.Top + w.Bottom) / 2);
    for (int x : xs)
        for (int y : ys) {
            const LPARAM at = MakePointLParam(x, y);
            // The default procedure gives the code before any mapping, which serves as the
            // reference for the window's own answer.
            const LRESULT standard = DefWindowProcA(h, WM_NCHITTEST, 0, at);
            seen.insert(standard);
            const auto it = mapped.find(standard);
            EXPECT_EQ(SendMessageA(h, WM_NCHITTEST, 0, at),
                      it == mapped.end() ? standard : it->second)
                << x << "," << y << " standard " << standard;
        }
    // Guards against a grid that misses a zone, since the comparisons above would then pass
    // without having tried any corner.
    for (LRESULT code :
         {HTTOPLEFT, HTTOPRIGHT, HTBOTTOMLEFT, HTBOTTOMRIGHT, HTTOP, HTBOTTOM, HTCAPTION, HTCLIENT})
        EXPECT_TRUE(seen.count(code)) << "the grid reaches code " << code;
}

TEST_F(FloatingWindowTest, MinimumTrackingSizeIsTenByTen) {
    TestBar* bar = FloatingBar();
    MINMAXINFO info{};
    // Starts from a different value, so a handler that leaves the field alone fails the test.
    info.ptMinTrackSize = {100, 100};
    SendMessageA(Handle(bar), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize, (TPoint{10, 10}));
}

TEST_F(FloatingWindowTest, SizingSnapsToTheRowsTheChildrenForm) {
    TestBar* bar = FloatingBar();
    const TPoint f = bar->DockForm()->GetFrameSize();
    // Side edges fix the width the rows may use (client 64 wide: two rows, 58 x 56);
    // top and bottom edges fix the height (client 56 high: two rows of the same size).
    struct Case {
        const char* name;
        WPARAM edge;
        TRect proposed;
        TRect result;
    };
    // Proposed rectangles are outer ones, so the frame is added to the client size under test. A
    // client width of 64 lies between 58, which holds two buttons in a row, and 83, which holds
    // three.
    const TRect across = Bounds(100, 100, 64 + f.X, 100 + f.Y);
    const TRect down = Bounds(100, 100, 200 + f.X, 56 + f.Y);
    // The edge opposite the dragged one must stay put. For the left edge, across.Right is 164 +
    // f.X, so the new left is 164 - 58 = 106, and the top is 200 - 56 = 144. A corner proposal is
    // returned as it came.
    const Case cases[] = {
        {"right", WMSZ_RIGHT, across, Bounds(100, 100, 58 + f.X, 56 + f.Y)},
        {"left", WMSZ_LEFT, across,
         Rect(across.Right - 58 - f.X, across.Bottom - 56 - f.Y, across.Right, across.Bottom)},
        {"bottom", WMSZ_BOTTOM, down, Bounds(100, 100, 58 + f.X, 56 + f.Y)},
        {"top", WMSZ_TOP, down,
         Rect(down.Right - 58 - f.X, down.Bottom - 56 - f.Y, down.Right, down.Bottom)},
        {"corner", WMSZ_BOTTOMRIGHT, across, across},
        {"wide right", WMSZ_RIGHT, Bounds(100, 100, 300, 200),
         Bounds(100, 100, 83 + f.X, 30 + f.Y)},
    };
    for (const Case& c : cases) {
        TRect r = c.proposed;
        // The message carries a pointer to the rectangle, and the handler writes the snapped
        // result back into it.
        SendMessageA(Handle(bar), WM_SIZING, c.edge, reinterpret_cast<LPARAM>(&r));
        EXPECT_EQ(r, c.result) << c.name;
    }

    bar->SetOptions(Without(bar->Options(), opAutoSize));
    for (WPARAM edge : {WMSZ_LEFT, WMSZ_RIGHT, WMSZ_TOP, WMSZ_BOTTOM}) {
        TRect r = Bounds(100, 100, 12, 10);
        SendMessageA(Handle(bar), WM_SIZING, edge, reinterpret_cast<LPARAM>(&r));
        EXPECT_EQ(r, Bounds(100, 100, 12, 10)) << "without opAutoSize the proposal stands";
    }
}

TEST_F(FloatingWindowTest, TitleBarPressReachesTheBarInItsClientCoordinates) {
    TestBar* bar = FloatingBar();
    TDockForm* dock = bar->DockForm();
    // Put the bar's client origin at screen (480, 320).
    const TPoint origin = bar->ClientToScreen({0, 0});
    // Moves the window by the distance between the wanted and the present client origin, which
    // works whatever the frame size is.
    dock->SetBounds(dock->Left() + 480 - origin.X, dock->Top() + 320 - origin.Y, dock->Width(),
                    dock->Height());
    ProcessPendingMessages();
    ASSERT_EQ(bar->ClientToScreen({0, 0}), (TPoint{480, 320}));

    bar->recording = true;
    bar->swallow = {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK};
    // Screen (500, 300) less the origin (480, 320) gives (20, -20). The y value is negative
    // because the title bar lies above the client area, so it has to be read back as a signed
    // number.
    SendMessageA(Handle(bar), WM_NCLBUTTONDOWN, HTCAPTION, MakePointLParam(500, 300));
    const auto downs = bar->Received(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].WParam, 0u);
    EXPECT_EQ(PointLParamX(downs[0].LParam), 20);
    EXPECT_EQ(PointLParamY(downs[0].LParam), -20);
    EXPECT_EQ(CurrentTracking(), TrackingMode::None) << "no system move";

    SendMessageA(Handle(bar), WM_NCLBUTTONDBLCLK, HTCAPTION, MakePointLParam(481, 322));
    const auto dbls = bar->Received(WM_LBUTTONDBLCLK);
    ASSERT_EQ(dbls.size(), 1u);
    EXPECT_EQ(PointLParamX(dbls[0].LParam), 1);
    EXPECT_EQ(PointLParamY(dbls[0].LParam), 2);
}

TEST_F(FloatingWindowTest, BorderPressIsHandledByTheSystem) {
    TestBar* bar = FloatingBar();
    bar->recording = true;
    TRect w;
    GetWindowRect(Handle(bar), w);
    // The hit test reports this corner as the left edge, so the later vertical movement of 40 has
    // no effect on the size.
    InjectMouseMove(w.Left, w.Bottom - 1); // a corner: sized by the left edge only
    InjectMouseButton(MouseButton::Left, true);
    EXPECT_EQ(CurrentTracking(), TrackingMode::Size);
    EXPECT_EQ(TrackedWindow(), Handle(bar));
    EXPECT_TRUE(bar->Received(WM_LBUTTONDOWN).empty());
    // Dragging the left edge out snaps the window to one row, keeping its right edge.
    InjectMouseMove(w.Left - 200, w.Bottom + 40);
    InjectMouseButton(MouseButton::Left, false);
    const TPoint f = bar->DockForm()->GetFrameSize();
    TRect after;
    GetWindowRect(Handle(bar), after);
    // Pulling 200 pixels outward leaves room for all three buttons, so the window settles at one
    // row of 83 by 30 plus the frame.
    EXPECT_EQ(after.Right, w.Right);
    EXPECT_EQ(after.Width(), 83 + f.X);
    EXPECT_EQ(after.Height(), 30 + f.Y);
}

TEST_F(FloatingWindowTest, TitleBarDoubleClickDocksAtTheLastEdge) {
    TestBar* bar = FloatingBar();
    ASSERT_EQ(bar->LastDock(), dkTop);
    // Five pixels above the client area is inside the title bar. The point is worked out before
    // the message, as docking moves the bar.
    const TPoint inCaption = bar->ClientToScreen({10, -5});
    SendMessageA(Handle(bar), WM_NCLBUTTONDBLCLK, HTCAPTION,
                 MakePointLParam(inCaption.X, inCaption.Y));
    ProcessPendingMessages();
    EXPECT_EQ(bar->Dock(), dkTop);
    EXPECT_EQ(bar->Parent(), form);
    EXPECT_FALSE(bar->DockForm()->Visible());
}

// Logs the messages reaching a form by putting itself in front of the form's window procedure for
// as long as it lives. The lambda holds this object's address, and the destructor writes to the
// form, so the object must stay in place and be gone before the form is.
class FormMessages {
  public:
    explicit FormMessages(TForm* form) : form_(form), old_(form->WindowProc()) {
        form->WindowProc() = [this](TMessage& m) {
            // Copied before the old procedure runs, so the log shows the message as it arrived and
            // not as the handlers left it.
            log.push_back(m);
            old_(m);
        };
    }
    // Puts back the procedure saved at construction; a hook installed later and still in place
    // would be lost, so hooks must be undone in reverse order.
    ~FormMessages() { form_->WindowProc() = old_; }
    std::vector<TMessage> Only(UINT msg) const {
        std::vector<TMessage> out;
        for (const TMessage& m : log)
            if (m.Msg == msg)
                out.push_back(m);
        return out;
    }
    std::vector<TMessage> log;

  private:
    TForm* form_;
    TWndMethod old_;
};

TEST_F(FloatingWindowTest, TitleBarActivationIsSharedWithTheParentForm) {
    // Two clearly different colours let a single caption pixel tell whether the title bar was
    // drawn active or inactive.
    SetSysColor(COLOR_ACTIVECAPTION, 0x0000FF);
    SetSysColor(COLOR_INACTIVECAPTION, 0x00FF00);
    TestBar* bar = FloatingBar();
    const HWND dock = Handle(bar);
    TRect caption;
    ASSERT_TRUE(GetCaptionRect(dock, caption));
    {
        FormMessages messages(form);
        // Inactive, but losing to the parent form: drawn and forwarded as active.
        SendMessageA(dock, WM_NCACTIVATE, 0, static_cast<LPARAM>(form->Handle()));
        ProcessPendingMessages();
        const auto forwarded = messages.Only(WM_NCACTIVATE);
        ASSERT_FALSE(forwarded.empty());
        // The window was sent 0, yet the form must see 1, because the lParam names the form itself
        // as the other window.
        EXPECT_EQ(forwarded[0].WParam, 1u);
        EXPECT_EQ(forwarded[0].LParam, static_cast<LPARAM>(form->Handle()));
        EXPECT_EQ(ScreenPixel(caption.Left + 1, caption.Top + 1), 0x0000FFu);
        EXPECT_FALSE(bar->DockForm()->FInNCActivate);

        // Empties the log, so that only messages caused by the second, truly inactive case are
        // examined.
        messages.log.clear();
        SendMessageA(dock, WM_NCACTIVATE, 0, 0);
        ProcessPendingMessages();
        const auto inactive = messages.Only(WM_NCACTIVATE);
        ASSERT_FALSE(inactive.empty());
        EXPECT_EQ(inactive[0].WParam, 0u);
        EXPECT_EQ(ScreenPixel(caption.Left + 1, caption.Top + 1), 0x00FF00u);
    }
}

TEST_F(FloatingWindowTest, WithoutAParentFormActivationIsOnlyDrawn) {
    SetSysColor(COLOR_ACTIVECAPTION, 0x0000FF);
    SetSysColor(COLOR_INACTIVECAPTION, 0x00FF00);
    form->Show();
    // Created without an owner, so the bar outlives the form and has to be freed at the end of the
    // test.
    auto* bar = new TestBar(nullptr);
    bar->SetParent(form);
    bar->HandleNeeded();
    bar->SetDock(dkFloat);
    ProcessPendingMessages();
    // This also clears the fixture's pointer, so nothing further down in this test may use form.
    FreeAndNil(form); // the bar's parent form is gone
    ASSERT_EQ(bar->ParentForm(), nullptr);
    bar->SetDock(dkFloat); // its window went with the form; without a form it shows again
    const HWND dock = bar->DockForm()->Handle();
    TRect caption;
    ASSERT_TRUE(GetCaptionRect(dock, caption));
    SendMessageA(dock, WM_NCACTIVATE, 1, 0);
    ProcessPendingMessages();
    EXPECT_EQ(ScreenPixel(caption.Left + 1, caption.Top + 1), 0x0000FFu);
    SendMessageA(dock, WM_NCACTIVATE, 0, 0);
    ProcessPendingMessages();
    EXPECT_EQ(ScreenPixel(caption.Left + 1, caption.Top + 1), 0x00FF00u);
    bar->Free();
}

TEST_F(FloatingWindowTest, FloatingBarHandsNonClientPressesToItsWindow) {
    TestBar* bar = FloatingBar();
    bar->recording = true;
    bar->swallow = {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK};
    const LPARAM at = MakePointLParam(500, 300);
    for (UINT msg : {WM_NCMOUSEMOVE, WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_NCLBUTTONDBLCLK})
        bar->Perform(msg, HTCAPTION, at);
    // $A0..$A2 go to the floating window (whose caption press comes back as a button
    // press); $A3 stays with the bar.
    EXPECT_EQ(bar->DispatchedCount(WM_NCMOUSEMOVE), 0);
    EXPECT_EQ(bar->DispatchedCount(WM_NCLBUTTONDOWN), 0);
    EXPECT_EQ(bar->DispatchedCount(WM_NCLBUTTONUP), 0);
    EXPECT_EQ(bar->DispatchedCount(WM_NCLBUTTONDBLCLK), 1);
    // The single press comes from WM_NCLBUTTONDOWN by way of the floating window. The double click
    // stays with the bar and is not turned into a client message, unlike one sent to the floating
    // window itself.
    EXPECT_EQ(bar->Received(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_TRUE(bar->Received(WM_LBUTTONDBLCLK).empty());
}

TEST_F(FloatingWindowTest, DockedBarKeepsItsNonClientInput) {
    form->Show();
    TestBar* bar = NewBar();
    bar->recording = true;
    bar->swallow = {WM_LBUTTONDOWN};
    for (UINT msg : {WM_NCMOUSEMOVE, WM_NCLBUTTONDOWN, WM_NCLBUTTONUP})
        bar->Perform(msg, HTCAPTION, MakePointLParam(150, 150));
    // A docked bar dispatches these messages itself, and the caption press must not come back as a
    // client button press.
    EXPECT_EQ(bar->DispatchedCount(WM_NCMOUSEMOVE), 1);
    EXPECT_EQ(bar->DispatchedCount(WM_NCLBUTTONDOWN), 1);
    EXPECT_EQ(bar->DispatchedCount(WM_NCLBUTTONUP), 1);
    EXPECT_TRUE(bar->Received(WM_LBUTTONDOWN).empty());
    InjectMouseButton(MouseButton::Left, false);
}

// The frame's right edge, read straight after a size change (before any painting the
// window system queues), is what the window shows once everything is painted.
TEST_F(FloatingWindowTest, AnOrdinarySizeChangeRepaintsTheFrameAtOnce) {
    TestBar* bar = FloatingBar();
    // Reads the last column of the window's surface from top to bottom. Without a surface the loop
    // never starts and the result is empty.
    auto rightEdge = [&] {
        const Surface* s = WindowSurface(Handle(bar));
        std::vector<uint32_t> column;
        for (int y = 0; s && y < s->Height(); ++y)
            column.push_back(s->Pixel(s->Width() - 1, y));
        return column;
    };
    bar->SetFloatWidth(bar->FloatWidth() + 30);
    // Has to be read before the queue is drained, because pending paint messages would hide a
    // frame that was not repainted at once.
    const std::vector<uint32_t> atOnce = rightEdge();
    ProcessPendingMessages();
    // Two empty columns would compare equal, so the first reading must contain pixels for the
    // comparison to mean anything.
    ASSERT_FALSE(atOnce.empty());
    EXPECT_EQ(atOnce, rightEdge());
}

} // namespace
} // namespace kw::test
