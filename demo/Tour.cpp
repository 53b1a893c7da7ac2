#include "demo/Tour.h"

#include "kwdock/controls/Buttons.h"
#include "kwdock/core/Exceptions.h"
#include "kwdock/win/Desktop.h"
#include "kwdock/win/MessageViews.h"
#include "kwdock/win/Messages.h"
#include "kwdock/win/Window.h"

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

TPoint FloatingCloseBoxPoint(TkwDockBar& bar) {
    TDockForm* window = bar.DockForm();
    TRect box;
    if (bar.Dock() != dkFloat || !window || !window->HandleAllocated() ||
        !GetCloseBoxRect(window->Handle(), box))
        throw EInvalidOperation("The floating window of bar " + bar.Name() + " has no close box");
    return Centre(box);
}

Tour::Tour(DemoForm& demo, HeadlessPresenter& presenter, std::string outDir, Restart restart)
    : demo_(&demo), presenter_(presenter),
      outDir_(std::filesystem::absolute(std::move(outDir)).lexically_normal().string()),
      restart_(std::move(restart)) {
    if (demo.Bars().empty())
        throw EInvalidOperation("the form holds no dock bar (TkwDockBar): the tour needs one");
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

void Tour::ClickAt(TPoint at) {
    MoveTo(at, 3);
    InjectClick(at.X, at.Y);
}

void Tour::ExpectDock(const std::string& bar, TDockAlign dock) {
    const TDockAlign now = Bar(bar).Dock();
    if (now != dock)
        failures_.push_back(bar + " is " + DockPlaceText(now) + ", expected " +
                            DockPlaceText(dock));
}

void Tour::ExpectVisible(const std::string& bar, bool visible) {
    if (Bar(bar).Visible() != visible)
        failures_.push_back(
            bar + (visible ? " is hidden, expected shown" : " is shown, expected hidden"));
}

void Tour::ExpectStatus(const std::string& text) {
    const TLabel* status = demo_->Status();
    if (!status)
        return; // a form of one's own may have no status label
    if (status->Caption() != text)
        failures_.push_back("the status label says '" + status->Caption() + "', expected '" + text +
                            "'");
}

void Tour::Queue() {
    // The parts the tour plays with, found by their places rather than their names, so
    // that any form with dock bars gets the steps it allows.
    std::string edgeBar;     // docked at the top or bottom: dragged to the left edge
    std::string floatBar;    // another docked bar: dragged into the middle, docked back
    std::string floatingBar; // floating at the start: closed by its close box, shown again
    std::string sideBar;     // docked on a side: floated by a double-click
    for (TkwDockBar* bar : demo_->Bars()) {
        if (!bar->Visible() || bar->Name().empty())
            continue;
        const TDockAlign d = bar->Dock();
        if (d == dkFloat) {
            if (floatingBar.empty() && bar->Options().Contains(opCloseBox))
                floatingBar = bar->Name();
        } else if ((d == dkTop || d == dkBottom) && edgeBar.empty()) {
            edgeBar = bar->Name();
        } else if ((d == dkLeft || d == dkRight) && sideBar.empty() &&
                   bar->Options().Contains(opDblClkDock)) {
            sideBar = bar->Name();
        } else if (floatBar.empty() && bar->Options().Contains(opAllowFloat)) {
            floatBar = bar->Name();
        }
    }
    auto skip = [this](const std::string& what, const std::string& why) {
        skipped_.push_back(what + ": " + why);
    };
    auto title = [this](const std::string& name) {
        const TkwDockBar& bar = Bar(name);
        return bar.Caption().empty() ? bar.Name() : bar.Caption();
    };

    presenter_.AddStep([this] { Shot("01-start"); });

    if (!edgeBar.empty()) {
        // The bar from its edge to the left edge, with the outline shown midway.
        presenter_.AddStep([this, edgeBar] {
            const TRect f = WindowRectOf(demo_->Form().Handle());
            Press(BarGrabPoint(Bar(edgeBar)));
            MoveTo({f.Left + 12, f.Top + f.Height() / 2}, 8);
            Shot("02-dragging-to-the-left");
        });
        presenter_.AddStep([this, edgeBar, title] {
            Release();
            Shot("03-bar-on-the-left");
            ExpectDock(edgeBar, dkLeft);
            ExpectStatus("The " + title(edgeBar) + " bar is docked on the left.");
        });
    } else {
        skip("dragging a bar to the left edge", "no bar is docked at the top or bottom");
    }

    if (!floatBar.empty()) {
        // A bar into the middle of the form, where it floats; a double-click on its title
        // docks it back where it was.
        presenter_.AddStep([this, floatBar, title] {
            const TDockAlign was = Bar(floatBar).Dock();
            Press(BarGrabPoint(Bar(floatBar)));
            MoveTo(Centre(WindowRectOf(demo_->Form().Handle())), 8);
            Release();
            Shot("04-bar-floating");
            ExpectDock(floatBar, dkFloat);
            ExpectStatus("The " + title(floatBar) + " bar is floating.");
            const TPoint at = FloatingTitlePoint(Bar(floatBar));
            MoveTo(at, 4);
            InjectClick(at.X, at.Y);
            InjectClick(at.X, at.Y);
            Shot("05-bar-docked-again");
            ExpectDock(floatBar, was);
            ExpectStatus("The " + title(floatBar) + " bar is " + DockPlaceText(was) + ".");
        });
    } else {
        skip("floating a bar and docking it back", "no second docked bar that may float");
    }

    // A colour, then a tool button: the label reports both.
    presenter_.AddStep([this] {
        auto* blue = dynamic_cast<TSpeedButton*>(demo_->Form().FindComponent("BlueButton"));
        auto* open = dynamic_cast<TSpeedButton*>(demo_->Form().FindComponent("OpenButton"));
        if (!blue || !open || !blue->Parent() || !open->Parent()) {
            skipped_.push_back("clicking tool buttons: the form has no BlueButton and OpenButton");
            return;
        }
        for (TSpeedButton* button : {blue, open})
            ClickAt(button->Parent()->ClientToScreen(
                {button->Left() + button->Width() / 2, button->Top() + button->Height() / 2}));
        Shot("06-tool-clicked");
        ExpectStatus("You clicked \"Open\" on the " +
                     (dynamic_cast<TkwDockBar*>(open->Parent())
                          ? static_cast<TkwDockBar*>(open->Parent())->Caption()
                          : std::string("form")) +
                     " bar.");
        if (const TLabel* status = demo_->Status(); status && status->Font()->Color() != clBlue)
            failures_.push_back("the status text is not blue after the Blue button");
    });

    if (!floatingBar.empty()) {
        // The floating bar's close box hides it; "Show all bars" brings it back.
        presenter_.AddStep([this, floatingBar, title] {
            ClickAt(FloatingCloseBoxPoint(Bar(floatingBar)));
            Shot("07-floating-bar-closed");
            ExpectVisible(floatingBar, false);
            ExpectStatus("The " + title(floatingBar) +
                         " bar is hidden: \"Show all bars\" brings it back.");
            if (auto* button =
                    dynamic_cast<TSpeedButton*>(demo_->Form().FindComponent("ShowBarsButton"));
                button && button->Parent())
                ClickAt(button->Parent()->ClientToScreen(
                    {button->Left() + button->Width() / 2, button->Top() + button->Height() / 2}));
            else
                demo_->ShowBars(nullptr);
            Shot("08-floating-bar-shown-again");
            ExpectVisible(floatingBar, true);
            ExpectDock(floatingBar, dkFloat);
            ExpectStatus("The " + title(floatingBar) + " bar is floating.");
        });
    } else {
        skip("closing a floating bar and showing it again", "no floating bar with a close box");
    }

    if (!sideBar.empty()) {
        // A double-click floats a docked bar at its floating place next to the form.
        presenter_.AddStep([this, sideBar, title] {
            const TPoint at = BarGrabPoint(Bar(sideBar));
            MoveTo(at, 3);
            InjectClick(at.X, at.Y);
            InjectClick(at.X, at.Y);
            Shot("09-double-click-floats");
            ExpectDock(sideBar, dkFloat);
            ExpectStatus("The " + title(sideBar) + " bar is floating.");
        });
    } else {
        skip("floating a bar by a double-click", "no bar docked on a side");
    }

    bool saving = false;
    for (TkwDockBar* bar : demo_->Bars())
        saving |= bar->Options().Contains(opAutoSave);
    if (!restart_)
        skip("starting the form again", "no way to read it again");
    else if (!saving)
        skip("starting the form again with the saved places", "no bar has opAutoSave");
    else {
        // The form again, as the next run of the demo reads it: every bar that saves its
        // place where it was.
        presenter_.AddStep([this] {
            std::vector<std::pair<std::string, TDockAlign>> places;
            for (TkwDockBar* bar : demo_->Bars())
                if (bar->Options().Contains(opAutoSave))
                    places.emplace_back(bar->Name(), bar->Dock());
            demo_ = &restart_();
            Shot("10-started-again");
            for (const auto& [name, dock] : places)
                ExpectDock(name, dock);
        });
    }
}

} // namespace kw::demo
