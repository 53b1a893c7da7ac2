/*
 * Draws lists of random commands for a form with dock bars, carries them out on a live copy of the
 * form and tests its state against a set of rules. Generate works from the seed and the form's
 * name lists alone, so commands carry names and fractions that are turned into pixels at the
 * moment of use. World loads the form, Apply performs one command and gives its replay line, and
 * Check reads the result without changing World's members. Check is meant to follow an Apply that
 * returned true, which has already processed the pending messages. The two share buttonHeld_,
 * which tells Check when a drag may still be going on.
 */
#include "Commands.h"

#include "kwdock/controls/ControlClasses.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/core/ComponentWatch.h"
#include "kwdock/core/Geometry.h"
#include "kwdock/runtime/kwDockBr.h"
#include "kwdock/stream/TextForm.h"
#include "kwdock/win/Desktop.h"
#include "kwdock/win/Input.h"
#include "kwdock/win/Keyboard.h"
#include "kwdock/win/Messages.h"
#include "kwdock/win/Metrics.h"
#include "kwdock/win/Window.h"

#include <algorithm>
#include <climits>
#include <sstream>

namespace kw::monkey {

// --- Generation ----------------------------------------------------------------------

uint64_t Random::Next() {
    // The state moves by a fixed odd step and wraps at 64 bits, so it runs through 2^64 values
    // before it repeats. The mixing below works on a copy and does not feed back into the state.
    // Changing a constant or a shift changes the commands behind each seed.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Both ends are included: Range(-2, 40) has a span of 43, and Next() % 43 gives 0 to 42, which is
// added to -2. Each call takes one number from the sequence, so an added, removed or moved draw
// changes what a seed generates from there on.
int64_t Random::Range(int64_t lo, int64_t hi) {
    const uint64_t span = static_cast<uint64_t>(hi - lo) + 1;
    // A span that wrapped to 0 cannot be a divisor, so the raw number is used. Pick on an empty
    // vector would ask for Range(0, -1) and land here with a meaningless index, so its callers
    // must pass a list with entries.
    return lo + static_cast<int64_t>(span == 0 ? Next() : Next() % span);
}

namespace {

// Mostly small values, now and then one at or past the ends of the range.
int64_t SomeInt(Random& r) {
    // These lie at or next to the limits of 16-bit and 32-bit integers, with some large and small
    // values between. They all fit an int, so Clamp32 leaves them as they are.
    static const std::vector<int64_t> extremes = {INT_MIN, INT_MIN + 1, -94170,      -32769,
                                                  -1000,   -1,          1000,        32767,
                                                  32768,   94170,       INT_MAX - 1, INT_MAX};
    if (r.Chance(15))
        return r.Pick(extremes);
    // The range starts below zero so that negative and zero sizes turn up often, not just among
    // the extremes.
    return r.Range(-2, 40);
}

// Three times in ten the mask is wholly random over 14 bits; otherwise it stays close to the
// default, so that most bars keep a usual set of options. The 14 bits match the 14 names in
// kOptionText.
int64_t SomeOptions(Random& r) {
    int64_t mask = kDefaultOptionsMask;
    if (r.Chance(30))
        return r.Range(0, 0x3FFF);
    // The same bit can be drawn twice, and then the flips cancel: two flips of bit 3 give the
    // default mask back.
    for (int64_t flips = r.Range(1, 3); flips > 0; --flips)
        mask ^= int64_t{1} << r.Range(0, 13);
    return mask;
}

namespace {

// Keys a user presses, as the runner names them: Escape (which ends a drag) most of all;
// then Tab, F6 and the arrows that move the focus, and keyboard moves of a bar from start
// to end (F6 to a bar, the move command, the arrows, Enter or Escape), which leave no drag
// behind.
const std::vector<std::vector<const char*>> kKeys = {
    {"Escape"},
    {"Enter"},
    {"Space"},
    {"Tab"},
    {"Left"},
    {"shift+Tab"},
    {"F6"},
    {"shift+F6"},
    {"Right"},
    {"End"},
    {"F6", "ctrl+shift+M", "Right", "Enter"},
    {"F6", "ctrl+shift+M", "Left", "Left", "Enter"},
    {"F6", "ctrl+shift+M", "Left", "ctrl+Down", "ctrl+Right", "Enter"},
    {"shift+F6", "ctrl+shift+M", "Down", "Escape"},
};

// Presses one key in the runner's spelling, with its modifiers held.
void PressNamed(std::string_view name) {
    std::vector<UINT> held;
    // The prefixes are taken off in this fixed order, so "ctrl+shift+M" leaves "M", while
    // "shift+ctrl+M" would leave "ctrl+M", which matches no key. Names in kKeys must put ctrl
    // first.
    for (auto [prefix, vk] :
         {std::pair<std::string_view, UINT>{"ctrl+", VK_CONTROL}, {"shift+", VK_SHIFT}}) {
        if (name.substr(0, prefix.size()) == prefix) {
            held.push_back(vk);
            name.remove_prefix(prefix.size());
        }
    }
    // A name that is missing here presses no key and raises no error, so a new entry in kKeys may
    // need a new entry here too.
    static const std::pair<std::string_view, UINT> named[] = {
        {"Escape", VK_ESCAPE}, {"Enter", VK_RETURN}, {"Space", VK_SPACE}, {"Tab", VK_TAB},
        {"Left", VK_LEFT},     {"Right", VK_RIGHT},  {"Down", VK_DOWN},   {"End", VK_END},
        {"F6", VK_F6},         {"M", 'M'},
    };
    for (UINT m : held)
        InjectKey(m, true);
    for (const auto& [n, vk] : named)
        if (n == name)
            InjectKeyPress(vk);
    // Modifiers go up in the reverse order of going down: ctrl, shift, M, then shift and ctrl
    // released.
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        InjectKey(*it, false);
}

} // namespace

// Picks what to point at: the bare screen in 10 cases of 100, a title bar in 15, a control in 75.
// Only a name and two fractions are stored, as the place is not known until World::Resolve looks
// at the live form. The form must list at least one bar and one tool, since both lists are picked
// from without a test for emptiness.
Spot SomeSpot(Random& r, const MonkeyForm& form) {
    Spot s;
    const int64_t which = r.Range(0, 99);
    if (which < 10) {
        s.kind = Spot::Screen;
    } else if (which < 25) {
        s.kind = Spot::Caption;
        s.name = r.Chance(40) ? "MainForm" : r.Pick(form.Bars);
    } else {
        s.kind = Spot::Control;
        const int64_t of = r.Range(0, 99);
        if (of < 55)
            s.name = r.Pick(form.Bars);
        else if (of < 75)
            s.name = r.Pick(form.Tools);
        else if (of < 85 && !form.Windows.empty())
            s.name = r.Pick(form.Windows);
        else
            s.name = "MainForm";
    }
    // Edges and corners are where docking and sizing happen: favour them.
    auto fraction = [&r] {
        // In thousandths of the width or height: -60 is 6% before the near edge and 1060 is 6%
        // past the far one. The two fractions are drawn apart, so both come from this list in
        // about 12% of spots, which is where the corners get their share.
        static const std::vector<int64_t> edges = {-60, -5, 0, 10, 50, 950, 990, 1000, 1060};
        return static_cast<int>(r.Chance(35) ? r.Pick(edges) : r.Range(0, 1000));
    };
    s.fx = fraction();
    s.fy = fraction();
    return s;
}

} // namespace

// The same form, seed and count give the same list, and a smaller count gives the beginning of a
// longer list. Nothing here follows the effect of earlier commands, so a command may name a
// control that is already destroyed; Apply refuses such a command and the run goes on.
std::vector<Command> Generate(const MonkeyForm& form, uint64_t seed, int count) {
    Random r(seed);
    std::vector<Command> out;
    out.reserve(static_cast<size_t>(count));
    // Recreate works on these names: the bars, the extra windows and the form itself.
    std::vector<std::string> windowed = form.Bars;
    windowed.insert(windowed.end(), form.Windows.begin(), form.Windows.end());
    windowed.push_back("MainForm");
    for (int i = 0; i < count; ++i) {
        Command c;
        // The limits below add up, so the distance between two of them is the weight in
        // thousandths: drags from 230 to 400 get 17%, property changes from 500 to 800 get 30%.
        const int64_t roll = r.Range(0, 999);
        if (roll < 100) {
            c.op = Op::Move;
            c.at = SomeSpot(r, form);
        } else if (roll < 190) {
            c.op = Op::Click;
            c.at = SomeSpot(r, form);
        } else if (roll < 230) {
            c.op = Op::DblClick;
            c.at = SomeSpot(r, form);
        } else if (roll < 400) {
            c.op = Op::Drag;
            c.at = SomeSpot(r, form);
            c.to = SomeSpot(r, form);
            // At least one step is needed, because Apply divides by this number.
            c.steps = static_cast<int>(r.Range(1, 12));
        } else if (roll < 430) {
            // Down and Up are drawn independently, so the button can stay held across property
            // changes, hiding or destruction. That is how a change in the middle of a drag gets
            // tested.
            c.op = Op::Down;
        } else if (roll < 460) {
            c.op = Op::Up;
        } else if (roll < 475) {
            c.op = Op::Key;
            // The value is an index into kKeys. Index 0, Escape, gets 70% and the other entries
            // share the rest evenly, so Escape must stay first in that table.
            c.value = r.Chance(70) ? 0 : r.Range(1, static_cast<int64_t>(kKeys.size()) - 1);
        } else if (roll < 500) {
            c.op = Op::Wait;
            c.value = r.Pick(std::vector<int64_t>{10, 100, 250, 300, 600, 3000});
        } else if (roll < 800) {
            c.name = r.Pick(form.Bars);
            // Repeated entries are weights: of the 21 entries SetDock has four and SetOptions
            // three, while most properties have one.
            static const std::vector<Op> sets = {
                Op::SetDock,       Op::SetDock,        Op::SetDock,      Op::SetDock,
                Op::SetOptions,    Op::SetOptions,     Op::SetOptions,   Op::SetVisible,
                Op::SetVisible,    Op::SetBorderWidth, Op::SetGapSize,   Op::SetSpacesSize,
                Op::SetDockHeight, Op::SetDockWidth,   Op::SetFloatLeft, Op::SetFloatTop,
                Op::SetFloatWidth, Op::SetFloatHeight, Op::SetStyle,     Op::SetDockRow,
                Op::SetDockPos,
            };
            c.op = r.Pick(sets);
            switch (c.op) {
            case Op::SetDock:
                // Apply uses this value as an index into kDockNames without a test, so it must
                // stay within 0 to 4. The style below is bound to 0 to 3 in the same way by
                // kStyleNames.
                c.value = r.Range(0, 4);
                break;
            case Op::SetOptions:
                c.value = SomeOptions(r);
                break;
            case Op::SetVisible:
                c.value = r.Chance(60) ? 1 : 0;
                break;
            case Op::SetSpacesSize:
                // Apply narrows this value to 16 bits. 65535 is the largest that fits, so the
                // number written to the line is the number the bar was given.
                c.value = r.Chance(80) ? r.Range(0, 30)
                                       : r.Pick(std::vector<int64_t>{1000, 32767, 65535});
                break;
            case Op::SetStyle:
                c.value = r.Range(0, 3);
                break;
            case Op::SetDockRow:
                c.value = r.Chance(85) ? r.Range(0, 3) : SomeInt(r);
                break;
            case Op::SetDockPos:
                c.value = r.Chance(85) ? r.Range(0, 500) : SomeInt(r);
                break;
            case Op::SetBorderWidth:
                c.value = r.Chance(85) ? r.Range(0, 12) : SomeInt(r);
                break;
            default:
                c.value = SomeInt(r);
                break;
            }
        } else if (roll < 820) {
            c.op = Op::ActivateOther;
        } else if (roll < 860) {
            c.op = r.Chance(50) ? Op::HideForm : Op::ShowForm;
        } else if (roll < 910) {
            c.op = r.Chance(50) ? Op::Minimize : Op::Restore;
        } else if (roll < 960) {
            c.op = Op::Recreate;
            c.name = r.Pick(windowed);
        } else {
            c.op = Op::Destroy;
            // With extra windows on the form, 70 of 100 go to a tool and 30 to a window. Without
            // them, 90 go to a tool and 10 to a bar. The main form is not among the choices.
            const int64_t what = r.Range(0, 99);
            if (what < 70 || form.Windows.empty())
                c.name = what < 90 ? r.Pick(form.Tools) : r.Pick(form.Bars);
            else
                c.name = r.Pick(form.Windows);
        }
        out.push_back(std::move(c));
    }
    return out;
}

// --- The world -----------------------------------------------------------------------

namespace {

// The position in the table is the numeric value of the dock setting that Apply casts to
// TDockAlign, so the order must follow that enumeration.
const char* const kDockNames[] = {"dkFloat", "dkTop", "dkBottom", "dkLeft", "dkRight"};
const char* const kStyleNames[] = {"kwdAuto", "kwdWin31", "kwdWin95", "kwdWin97"};
// Entry i names bit i of the options mask; the order is part of the meaning, and OptionsText reads
// exactly 14 entries.
const char* const kOptionText[] = {
    "opAllowFloat", "opAllowSideDock", "opAllowTopBtmDock", "opAutoHide", "opAutoSave",
    "opAutoAlign",  "opAutoSize",      "opCaption",         "opCloseBox", "opLock",
    "opSizeable",   "opDblClkDock",    "opShareRow",        "opOverflow"};

// Writes the mask as a set in brackets: 5 has bits 0 and 2 and gives "[opAllowFloat,
// opAllowTopBtmDock]", and 0 gives "[]". Bits above 13 are left out.
std::string OptionsText(uint32_t mask) {
    std::string s = "[";
    for (int i = 0; i < 14; ++i)
        if (mask & (1u << i)) {
            // A length above 1 means that a name already follows the bracket, so a separator is
            // due.
            if (s.size() > 1)
                s += ", ";
            s += kOptionText[i];
        }
    return s + "]";
}

// Values outside the int range stop at its ends instead of wrapping: 2147483648 becomes INT_MAX,
// where a plain cast would turn it negative.
int Clamp32(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

// The right and bottom edges are not limited themselves: a left edge and a width that are both at
// kMaxCoord pass. Zero sizes pass and negative ones fail.
bool InRange(const TRect& r) {
    auto coord = [](int v) { return v >= kMinCoord && v <= kMaxCoord; };
    return coord(r.Left) && coord(r.Top) && r.Width() >= 0 && r.Height() >= 0 &&
           r.Width() <= kMaxCoord && r.Height() <= kMaxCoord;
}

std::string RectText(const TRect& r) {
    std::ostringstream s;
    s << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
    return s.str();
}

} // namespace

// The window system is reset first, so that windows, clock and input of an earlier world cannot
// influence this one, and the classes are registered before the text that uses them is read. The
// root of the text must be a TCustomForm, because form_ is used at once.
World::World(const MonkeyForm& form) {
    ResetWindowSystem();
    RegisterControlClasses();
    RegisterDockBarClasses();
    TComponent* root = ReadComponentText(form.Text, nullptr);
    form_ = dynamic_cast<TCustomForm*>(root);
    watch_ = new TComponentWatch(root);
    form_->Show();
    // Messages posted by loading and showing are worked off here, so the first command meets a
    // settled form.
    ProcessPendingMessages();
}

// The root is freed only if the watch still knows it, which avoids freeing a form that is already
// gone. The watch goes after the root it watches, and the window system is reset once both are
// gone.
World::~World() {
    if (TComponent* root = watch_->Watched())
        root->Free();
    watch_->Free();
    ResetWindowSystem();
}

// Gives null when the form is gone or has no component of that name. The form's own name is
// compared first, so that commands can name the form like its parts. The result belongs to the
// form and must not be kept across commands.
TComponent* World::Find(const std::string& name) const {
    TComponent* root = watch_->Watched();
    if (!root)
        return nullptr;
    if (name == root->Name())
        return root;
    return root->FindComponent(name);
}

// Turns a spot into screen pixels for the form as it is now. It gives false, with x and y
// untouched, when the named control is gone or not showing, or when a title bar is asked for and
// there is none.
bool World::Resolve(const Spot& spot, int& x, int& y) const {
    TRect area = Rect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    if (spot.kind != Spot::Screen) {
        TComponent* c = Find(spot.name);
        auto* control = dynamic_cast<TControl*>(c);
        if (!control || !control->Showing())
            return false;
        // A floating bar stands for the window around it and a form for its own window. For other
        // controls, docked bars included, window stays null: a Caption spot then fails and a
        // Control spot uses the control's own rectangle.
        auto* bar = dynamic_cast<TkwDockBar*>(control);
        TWinControl* window = nullptr;
        if (bar && bar->Dock() == dkFloat && bar->DockForm()->HandleAllocated())
            window = bar->DockForm();
        else if (auto* form = dynamic_cast<TCustomForm*>(control))
            window = form;
        if (spot.kind == Spot::Caption) {
            if (!window || !window->HandleAllocated() || !GetCaptionRect(window->Handle(), area))
                return false;
        } else if (window) {
            if (!GetWindowRect(window->Handle(), area))
                return false;
        } else {
            const TPoint o = control->ClientToScreen({0, 0});
            area = Bounds(o.X, o.Y, control->Width(), control->Height());
        }
    }
    // With a left edge at 100 and a width of 200, fx 950 gives 100 + 190 = 290 and fx -60 gives
    // 100 - 12 = 88. The product is taken in 64 bits because a huge control width times the
    // fraction can exceed an int.
    const int64_t px = area.Left + int64_t{area.Right - area.Left} * spot.fx / 1000;
    const int64_t py = area.Top + int64_t{area.Bottom - area.Top} * spot.fy / 1000;
    // A mouse point is two 16-bit halves; keep to the screen's neighbourhood.
    x = static_cast<int>(std::clamp<int64_t>(px, -100, GetSystemMetrics(SM_CXSCREEN) + 100));
    y = static_cast<int>(std::clamp<int64_t>(py, -100, GetSystemMetrics(SM_CYSCREEN) + 100));
    return true;
}

// Performs one command and writes what was really done, with names and fractions already resolved
// to numbers. Each refusal returns before the command has acted and leaves `line` alone, so a
// caller can skip the command as if it had not been there.
bool World::Apply(const Command& c, std::string& line) {
    std::ostringstream s;
    auto* bar = dynamic_cast<TkwDockBar*>(Find(c.name));
    auto formWindow = [this]() -> HWND {
        return form_ && Find(form_->Name()) && form_->HandleAllocated() ? form_->Handle() : 0;
    };
    switch (c.op) {
    case Op::Move:
    case Op::Click:
    case Op::DblClick: {
        int x = 0, y = 0;
        if (!Resolve(c.at, x, y))
            return false;
        if (c.op == Op::Move) {
            InjectMouseMove(x, y);
            s << "move " << x << " " << y;
        } else {
            InjectClick(x, y);
            // A double click is two clicks at one point with no AdvanceClock between them.
            if (c.op == Op::DblClick)
                InjectClick(x, y);
            s << (c.op == Op::Click ? "click " : "dblclick ") << x << " " << y;
            // A click ends with the button up, even if an earlier Down had left it held, so Check
            // may look for leftover drags again.
            buttonHeld_ = false;
        }
        break;
    }
    case Op::Drag: {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (!Resolve(c.at, x1, y1) || !Resolve(c.to, x2, y2))
            return false;
        // The press can change what the end point names: resolve both first, as the
        // runner's line gives both.
        InjectMouseMove(x1, y1);
        InjectMouseButton(MouseButton::Left, true);
        // The last step lands exactly on the end point, whatever the rounding before it: from 10
        // to 45 in 4 steps the moves go to 18, 27, 36 and 45.
        for (int i = 1; i <= c.steps; ++i)
            InjectMouseMove(x1 + (x2 - x1) * i / c.steps, y1 + (y2 - y1) * i / c.steps);
        InjectMouseButton(MouseButton::Left, false);
        buttonHeld_ = false;
        s << "drag " << x1 << " " << y1 << " " << x2 << " " << y2 << " " << c.steps;
        break;
    }
    case Op::Down:
        InjectMouseButton(MouseButton::Left, true);
        buttonHeld_ = true;
        s << "down";
        break;
    case Op::Up:
        InjectMouseButton(MouseButton::Left, false);
        buttonHeld_ = false;
        s << "up";
        break;
    case Op::Wait:
        AdvanceClock(static_cast<uint32_t>(c.value));
        s << "wait " << c.value;
        break;
    case Op::Key:
        // One command can be several key presses, each with its own runner line, so `line` may
        // contain line breaks. Index 13 writes four lines: shift+F6, ctrl+shift+M, Down and
        // Escape.
        for (size_t i = 0; i < kKeys[static_cast<size_t>(c.value)].size(); ++i) {
            const char* name = kKeys[static_cast<size_t>(c.value)][i];
            PressNamed(name);
            s << (i ? "\nkey " : "key ") << name;
        }
        break;
    case Op::SetDock:
    case Op::SetOptions:
    case Op::SetVisible:
    case Op::SetBorderWidth:
    case Op::SetGapSize:
    case Op::SetSpacesSize:
    case Op::SetDockHeight:
    case Op::SetDockWidth:
    case Op::SetFloatLeft:
    case Op::SetFloatTop:
    case Op::SetFloatWidth:
    case Op::SetFloatHeight:
    case Op::SetStyle:
    case Op::SetDockRow:
    case Op::SetDockPos: {
        if (!bar)
            return false;
        const int v = Clamp32(c.value);
        // The line records the value asked for, not what the bar made of it, so that a replay
        // makes the same request.
        s << "set " << c.name << ".";
        switch (c.op) {
        case Op::SetDock:
            bar->SetDock(static_cast<TDockAlign>(v));
            s << "Dock = " << kDockNames[v];
            break;
        case Op::SetOptions:
            bar->SetOptions(TOptions::FromMask(static_cast<uint16_t>(v)));
            s << "Options = " << OptionsText(static_cast<uint32_t>(v));
            break;
        case Op::SetVisible:
            bar->SetVisible(v != 0);
            s << "Visible = " << (v ? "True" : "False");
            break;
        case Op::SetBorderWidth:
            bar->SetBorderWidth(v);
            s << "BorderWidth = " << v;
            break;
        case Op::SetGapSize:
            bar->SetGapSize(v);
            s << "GapSize = " << v;
            break;
        case Op::SetSpacesSize:
            bar->SetSpacesSize(static_cast<uint16_t>(v));
            s << "SpacesSize = " << v;
            break;
        case Op::SetDockHeight:
            bar->SetDockHeight(v);
            s << "DockHeight = " << v;
            break;
        case Op::SetDockWidth:
            bar->SetDockWidth(v);
            s << "DockWidth = " << v;
            break;
        case Op::SetFloatLeft:
            bar->SetFloatLeft(v);
            s << "FloatLeft = " << v;
            break;
        case Op::SetFloatTop:
            bar->SetFloatTop(v);
            s << "FloatTop = " << v;
            break;
        case Op::SetFloatWidth:
            bar->SetFloatWidth(v);
            s << "FloatWidth = " << v;
            break;
        case Op::SetFloatHeight:
            bar->SetFloatHeight(v);
            s << "FloatHeight = " << v;
            break;
        case Op::SetDockRow:
            bar->SetDockRow(v);
            s << "DockRow = " << v;
            break;
        case Op::SetDockPos:
            bar->SetDockPos(v);
            s << "DockPos = " << v;
            break;
        // Of the operations that reach this inner switch, SetStyle is the one without a case of
        // its own. A property added to the outer labels needs a case here, or it would be set as a
        // style.
        default:
            bar->SetStyle(static_cast<TDockBarStyle>(v));
            s << "Style = " << kStyleNames[v];
            break;
        }
        break;
    }
    case Op::ActivateOther:
        ActivateOtherApplication();
        s << "activate-other";
        break;
    case Op::HideForm:
    case Op::ShowForm:
        if (!formWindow() && !Find("MainForm"))
            return false;
        if (c.op == Op::HideForm)
            form_->Hide();
        else
            form_->Show();
        s << (c.op == Op::HideForm ? "hide " : "show ") << form_->Name();
        break;
    case Op::Minimize:
    case Op::Restore: {
        const HWND h = formWindow();
        if (!h)
            return false;
        // Sent as the system command that a title bar button gives, so it passes through the
        // form's window procedure and the hooks on it.
        SendMessageA(h, WM_SYSCOMMAND, c.op == Op::Minimize ? SC_MINIMIZE : SC_RESTORE, 0);
        s << (c.op == Op::Minimize ? "minimize " : "restore ") << form_->Name();
        break;
    }
    case Op::Recreate: {
        auto* win = dynamic_cast<TWinControl*>(Find(c.name));
        // A control without a window handle is refused, since there is no window to replace.
        if (!win || !win->HandleAllocated())
            return false;
        win->RecreateWnd();
        s << "recreate " << c.name;
        break;
    }
    case Op::Destroy: {
        TComponent* target = Find(c.name);
        // The form itself is refused, because form_ is needed by later commands and by Check.
        if (!target || target == form_)
            return false;
        // If the target is a dock bar, the `bar` pointer from the top of the method is no longer
        // valid after this, so the code below must not use it.
        target->Free();
        s << "destroy " << c.name;
        break;
    }
    }
    // Effects that arrive by posted messages must have happened before the caller runs Check;
    // otherwise a state halfway through a change would be reported.
    ProcessPendingMessages();
    line = s.str();
    return true;
}

// --- Invariants ----------------------------------------------------------------------

std::optional<Violation> World::Check() const {
    TComponent* root = watch_->Watched();
    // With the form gone there is nothing left to compare, which counts as no violation.
    if (!root)
        return std::nullopt;
    const bool formOnScreen =
        form_->HandleAllocated() && IsWindowVisible(form_->Handle()) && !IsIconic(form_->Handle());
    // Collected anew on each call, because a command may have destroyed a bar since the last one.
    std::vector<TkwDockBar*> bars;
    for (int i = 0; i < root->ComponentCount(); ++i)
        if (auto* bar = dynamic_cast<TkwDockBar*>(root->Components(i)))
            bars.push_back(bar);
    // While a hook waits for the form's new window (its timer, a few ticks), the floating
    // windows cannot follow the form yet; once it hooks again they must.
    bool rehookPending = false;
    for (TkwDockBar* bar : bars)
        for (int i = 0; i < bar->ComponentCount(); ++i)
            if (auto* hook = dynamic_cast<TkwDockFormSub*>(bar->Components(i)))
                rehookPending = rehookPending || hook->Handle() != form_->WindowHandle();

    for (TkwDockBar* bar : bars) {
        const std::string name = bar->Name();
        // Each bar's parent matches its Dock.
        if (bar->Dock() == dkFloat) {
            if (bar->Parent() != bar->DockForm() || bar->Align() != alClient)
                return Violation{"parent " + name, name + " floats but is not in its window"};
        } else {
            // The cast relies on the four docked values of TDockAlign having the same numbers as
            // the matching TAlign values.
            const auto align = static_cast<TAlign>(static_cast<int>(bar->Dock()));
            if (bar->Parent() != bar->DockParent() || bar->Align() != align)
                return Violation{"parent " + name, name + " is docked but not on its dock parent"};
        }
        // The floating window shows exactly when its bar floats, is visible and its form
        // shows and is not minimised (with opAutoHide it may also hide).
        TDockForm* f = bar->DockForm();
        const bool shown = f->Visible() && f->HandleAllocated() && IsWindowVisible(f->Handle());
        // A bar without a parent form has no form to follow, so only its own Dock and Visible
        // count.
        const bool wanted =
            bar->Dock() == dkFloat && bar->Visible() && (bar->ParentForm() ? formOnScreen : true);
        // opAutoHide excuses a window that is hidden when it should show, but not one that shows
        // when it should be hidden. The key holds "shown" or "hidden", so shortening a script
        // cannot swap one failure for the other.
        if (shown != wanted && !rehookPending && !(bar->Options().Contains(opAutoHide) && !shown))
            return Violation{"floating window " + name + (shown ? " shown" : " hidden"),
                             name + "'s floating window is " + (shown ? "shown" : "hidden") +
                                 (wanted ? " but should show" : " but should not")};
        // Sizes within the range.
        if (!InRange(bar->BoundsRect()) || !InRange(f->BoundsRect()))
            return Violation{"range " + name, name + " at " + RectText(bar->BoundsRect()) +
                                                  ", its window at " + RectText(f->BoundsRect())};
        for (int i = 0; i < bar->ControlCount(); ++i)
            if (!InRange(bar->Controls(i)->BoundsRect()))
                return Violation{"range " + name, bar->Controls(i)->Name() + " at " +
                                                      RectText(bar->Controls(i)->BoundsRect())};
    }
    if (!InRange(form_->BoundsRect()))
        return Violation{"range form", "the form at " + RectText(form_->BoundsRect())};

    // Bars that share rows: no two at one edge of one parent overlap (rows deeper than the
    // parent reach over other edges' as plain bars do), and each that shows along its
    // edge lies inside its parent's client area there (across it, rows deeper than the
    // parent go past it, and where other controls took the whole area the row has no length).
    // Bars pushed to the ends of the coordinate range are clamped there and may meet.
    const auto saturated = [](const TRect& r) {
        // The limits themselves count as saturated, though InRange accepts them: such a rectangle
        // passes the range test and is left out of the overlap test.
        return r.Left <= kMinCoord || r.Top <= kMinCoord || r.Right >= kMaxCoord ||
               r.Bottom >= kMaxCoord || r.Width() >= kMaxCoord || r.Height() >= kMaxCoord;
    };
    for (size_t i = 0; i < bars.size(); ++i) {
        TkwDockBar* a = bars[i];
        if (!a->EdgeRows() || !a->Visible() || !a->Parent())
            continue;
        const TRect client = a->Parent()->GetClientRect();
        const bool row = a->Dock() == dkTop || a->Dock() == dkBottom;
        const TRect b = a->BoundsRect();
        // Only the direction along the edge is tested. A top bar from 0 to 300 in a client area
        // 280 wide fails, while one that reaches below the client area passes.
        const bool inside =
            row ? b.Width() == 0 || (b.Left >= client.Left && b.Right <= client.Right)
                : b.Height() == 0 || (b.Top >= client.Top && b.Bottom <= client.Bottom);
        if (!inside)
            return Violation{"row range " + a->Name(), a->Name() + " at " + RectText(b) +
                                                           " leaves its row of " +
                                                           RectText(client)};
        // Starting at i + 1 compares each pair once and no bar with itself.
        for (size_t j = i + 1; j < bars.size(); ++j) {
            TkwDockBar* other = bars[j];
            if (!other->EdgeRows() || !other->Visible() || other->Parent() != a->Parent() ||
                other->Dock() != a->Dock())
                continue;
            TRect common;
            // Bars that only touch do not count as overlapping: one that ends at 100 and one that
            // starts at 100 have an empty intersection, for which IntersectRect gives false.
            if (!saturated(b) && !saturated(other->BoundsRect()) &&
                IntersectRect(common, b, other->BoundsRect()))
                return Violation{"row overlap " + a->Name(),
                                 a->Name() + " at " + RectText(b) + " overlaps " + other->Name() +
                                     " at " + RectText(other->BoundsRect())};
        }
    }

    // No capture, no drag and no outline once no button is held.
    if (!buttonHeld_) {
        if (gDragging)
            return Violation{"drag", "a drag goes on with no button held"};
        if (GetCapture() != 0)
            return Violation{"capture", "a window holds the capture with no button held"};
        if (OverlayChangedPixels() != 0)
            return Violation{"outline", "a drag outline is left on the screen"};
    }

    // The form's hook chain: from the form's window procedure, every active hook on the
    // form's present window is reached once.
    if (form_->HandleAllocated()) {
        const HWND h = form_->Handle();
        std::vector<TkwBaseSubClass*> hooks;
        for (TkwDockBar* bar : bars)
            for (int i = 0; i < bar->ComponentCount(); ++i)
                if (auto* hook = dynamic_cast<TkwDockFormSub*>(bar->Components(i));
                    hook && hook->Active() && hook->Handle() == h)
                    hooks.push_back(hook);
        // The walk starts at the window's current procedure and goes from each hook to the
        // procedure it replaced. With hook B set over hook A it goes B, A, then a procedure of no
        // hook, and reaches 2 of 2. A foreign procedure in the middle ends the walk early, and the
        // hooks behind it count as missing.
        auto proc = reinterpret_cast<WNDPROC>(GetWindowLongA(h, GWL_WNDPROC));
        size_t reached = 0;
        for (bool found = true; found;) {
            found = false;
            for (TkwBaseSubClass* hook : hooks)
                if (hook->ObjectInstance() == proc) {
                    proc = hook->OldWndProc();
                    ++reached;
                    found = true;
                    break;
                }
            // A ring such as B, A, B would go on for ever; one step more than there are hooks
            // proves it, and the unequal count is reported below.
            if (reached > hooks.size())
                break;
        }
        if (reached != hooks.size())
            return Violation{"hook chain", std::to_string(hooks.size()) + " hooks on the form, " +
                                               std::to_string(reached) + " in its chain"};
    }
    return std::nullopt;
}

} // namespace kw::monkey
