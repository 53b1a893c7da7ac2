#include "demo/Tour.h"

#include "platform/controls/Buttons.h"
#include "platform/core/Exceptions.h"
#include "platform/win/Desktop.h"
#include "platform/win/MessageViews.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"

#include <filesystem>

namespace kw::demo {

namespace {

TRect WindowRectOf(HWND window) {
    TRect r;
    GetWindowRect(window, r);
    return r;
}

TPoint Centre(const TRect& r) {
    return {r.Left + r.Width() / 2, r.Top + r.Height() / 2};
}

} // namespace

TPoint BarGrabPoint(TkwDockBar& bar) {
    const TRect r = WindowRectOf(bar.Handle());
    const int w = r.Width();
    const int h = r.Height();
    // The frame and border first, then the far end of the row or column.
    const TPoint candidates[] = {{2, h / 2},     {w / 2, 2},     {w - 3, h / 2},
                                 {w / 2, h - 3}, {w - 6, h - 6}, {2, 2}};
    for (const TPoint& p : candidates)
        if (p.X >= 0 && p.Y >= 0 && p.X < w && p.Y < h && !bar.ControlAtPos(p, true))
            return {r.Left + p.X, r.Top + p.Y};
    throw EInvalidOperation("No free spot to grab on bar " + bar.Name());
}

TPoint FloatingTitlePoint(TkwDockBar& bar) {
    TDockForm* window = bar.DockForm();
    if (bar.Dock() != dkFloat || !window)
        throw EInvalidOperation("Bar " + bar.Name() + " is not floating");
    const HWND handle = window->Handle();
    const TRect r = WindowRectOf(handle);
    for (int y = r.Top; y < r.Bottom; ++y) {
        const int x = r.Left + r.Width() / 3;
        const LPARAM at = MakeLParam(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
        if (SendMessageA(handle, WM_NCHITTEST, 0, at) == HTCAPTION)
            return {x, y + 2};
    }
    throw EInvalidOperation("The floating window of bar " + bar.Name() + " has no title bar");
}

Tour::Tour(DemoForm& demo, HeadlessPresenter& presenter, std::string outDir)
    : demo_(demo), presenter_(presenter), outDir_(std::move(outDir)) {
    std::filesystem::create_directories(outDir_);
}

void Tour::Shot(const std::string& name) {
    ProcessPendingMessages();
    const std::string path = (std::filesystem::path(outDir_) / (name + ".png")).string();
    presenter_.SaveScreenshot(path);
    files_.push_back(path);
}

void Tour::Press(TPoint at) {
    MoveTo(at, 1);
    InjectMouseButton(MouseButton::Left, true);
}

// Moves in even steps, as a hand would, so that the drag outline follows the pointer.
void Tour::MoveTo(TPoint to, int steps) {
    const TPoint from = pointer_;
    for (int i = 1; i <= steps; ++i)
        InjectMouseMove(from.X + (to.X - from.X) * i / steps, from.Y + (to.Y - from.Y) * i / steps);
    pointer_ = to;
}

void Tour::Release() {
    InjectMouseButton(MouseButton::Left, false);
}

void Tour::ExpectDock(const char* bar, TDockAlign dock) {
    const TDockAlign now = demo_.Bar(bar).Dock();
    if (now != dock)
        failures_.push_back(std::string(bar) + " is " + DockPlaceText(now) + ", expected " +
                            DockPlaceText(dock));
}

void Tour::ExpectStatus(const std::string& text) {
    const TLabel* status = demo_.Status();
    const std::string now = status ? status->Caption() : std::string("(no status label)");
    if (now != text)
        failures_.push_back("the status label says '" + now + "', expected '" + text + "'");
}

void Tour::Queue() {
    TkwDockBar& standard = demo_.Bar("StandardBar");
    TkwDockBar& format = demo_.Bar("FormatBar");
    TForm& form = demo_.Form();

    presenter_.AddStep([this] { Shot("01-start"); });

    // The Standard bar from the top edge to the left edge, with the outline shown midway.
    presenter_.AddStep([this, &standard, &form] {
        const TRect f = WindowRectOf(form.Handle());
        Press(BarGrabPoint(standard));
        MoveTo({f.Left + 12, f.Top + f.Height() / 2}, 8);
        Shot("02-dragging-to-the-left");
    });
    presenter_.AddStep([this] {
        Release();
        Shot("03-standard-bar-on-the-left");
        ExpectDock("StandardBar", dkLeft);
        ExpectStatus("The Standard bar is docked on the left.");
    });

    // The Format bar from the bottom edge into the middle of the form, where it floats.
    presenter_.AddStep([this, &format, &form] {
        Press(BarGrabPoint(format));
        MoveTo(Centre(WindowRectOf(form.Handle())), 8);
        Release();
        Shot("04-format-bar-floating");
        ExpectDock("FormatBar", dkFloat);
    });

    // A double-click on its title docks it back where it was.
    presenter_.AddStep([this, &format] {
        const TPoint title = FloatingTitlePoint(format);
        MoveTo(title, 4);
        InjectClick(title.X, title.Y);
        InjectClick(title.X, title.Y);
        Shot("05-format-bar-docked-again");
        ExpectDock("FormatBar", dkBottom);
        ExpectStatus("The Format bar is docked at the bottom.");
    });

    // A colour from the floating Colours bar, then a tool button: the label reports both.
    presenter_.AddStep([this] {
        for (const char* name : {"BlueButton", "OpenButton"}) {
            auto* button = dynamic_cast<TSpeedButton*>(demo_.Form().FindComponent(name));
            if (!button || !button->Parent())
                throw EInvalidOperation(std::string("The demo's form has no button ") + name);
            const TPoint at = button->Parent()->ClientToScreen(
                {button->Left() + button->Width() / 2, button->Top() + button->Height() / 2});
            MoveTo(at, 3);
            InjectClick(at.X, at.Y);
        }
        Shot("06-tool-clicked");
        ExpectStatus("You clicked \"Open\" on the Standard bar.");
        if (const TLabel* status = demo_.Status(); status && status->Font()->Color() != clBlue)
            failures_.push_back("the status text is not blue after the Blue button");
    });
}

} // namespace kw::demo
