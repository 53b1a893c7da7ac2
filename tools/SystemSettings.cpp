/*
 * Lets scripts name the window system's settings by dotted paths such as Metrics.SM_CYCAPTION.
 * NeedSetting resolves a path to a kind and an index, and three operations switch on the result:
 * SettingText reports the present value, CanonicalSettingText puts a written value into the same
 * text form so that the two can be compared, and SetSetting parses a value, applies it and
 * refreshes the windows. No setting is stored here; values are read from and written to the window
 * system.
 */
#include "tools/SystemSettings.h"

#include "kwdock/controls/Controls.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/core/Exceptions.h"
#include "kwdock/core/Strings.h"
#include "kwdock/gfx/Color.h"
#include "kwdock/stream/TextValues.h"
#include "kwdock/win/Desktop.h"
#include "kwdock/win/Input.h"
#include "kwdock/win/Metrics.h"
#include "kwdock/win/Monitors.h"
#include "kwdock/win/Paint.h"
#include "kwdock/win/Styles.h"
#include "kwdock/win/SysColors.h"
#include "kwdock/win/Window.h"
#include "tools/RuntimeProperties.h"

#include <array>
#include <cstdlib>
#include <functional>
#include <utility>

namespace kw {

namespace {

// The last entries include second names for the same index, such as SM_CXFIXEDFRAME for
// SM_CXDLGFRAME. Keep the array size equal to the number of entries: a spare slot would hold an
// empty name with index 0, which the path "Metrics." would match.
constexpr std::array<std::pair<std::string_view, int>, 41> kMetrics{{
    {"SM_CXSCREEN", SM_CXSCREEN},
    {"SM_CYSCREEN", SM_CYSCREEN},
    {"SM_CYCAPTION", SM_CYCAPTION},
    {"SM_CXBORDER", SM_CXBORDER},
    {"SM_CYBORDER", SM_CYBORDER},
    {"SM_CXDLGFRAME", SM_CXDLGFRAME},
    {"SM_CYDLGFRAME", SM_CYDLGFRAME},
    {"SM_CXICON", SM_CXICON},
    {"SM_CYICON", SM_CYICON},
    {"SM_CXCURSOR", SM_CXCURSOR},
    {"SM_CYCURSOR", SM_CYCURSOR},
    {"SM_CXMIN", SM_CXMIN},
    {"SM_CYMIN", SM_CYMIN},
    {"SM_CXSIZE", SM_CXSIZE},
    {"SM_CYSIZE", SM_CYSIZE},
    {"SM_CXFRAME", SM_CXFRAME},
    {"SM_CYFRAME", SM_CYFRAME},
    {"SM_CXMINTRACK", SM_CXMINTRACK},
    {"SM_CYMINTRACK", SM_CYMINTRACK},
    {"SM_CXDOUBLECLK", SM_CXDOUBLECLK},
    {"SM_CYDOUBLECLK", SM_CYDOUBLECLK},
    {"SM_CXEDGE", SM_CXEDGE},
    {"SM_CYEDGE", SM_CYEDGE},
    {"SM_CYSMCAPTION", SM_CYSMCAPTION},
    {"SM_CXSMSIZE", SM_CXSMSIZE},
    {"SM_CYSMSIZE", SM_CYSMSIZE},
    {"SM_CXMAXTRACK", SM_CXMAXTRACK},
    {"SM_CYMAXTRACK", SM_CYMAXTRACK},
    {"SM_CXMAXIMIZED", SM_CXMAXIMIZED},
    {"SM_CYMAXIMIZED", SM_CYMAXIMIZED},
    {"SM_CXDRAG", SM_CXDRAG},
    {"SM_CYDRAG", SM_CYDRAG},
    {"SM_CXFIXEDFRAME", SM_CXDLGFRAME},
    {"SM_CYFIXEDFRAME", SM_CYDLGFRAME},
    {"SM_CXSIZEFRAME", SM_CXFRAME},
    {"SM_CYSIZEFRAME", SM_CYFRAME},
    {"SM_XVIRTUALSCREEN", SM_XVIRTUALSCREEN},
    {"SM_YVIRTUALSCREEN", SM_YVIRTUALSCREEN},
    {"SM_CXVIRTUALSCREEN", SM_CXVIRTUALSCREEN},
    {"SM_CYVIRTUALSCREEN", SM_CYVIRTUALSCREEN},
    {"SM_CMONITORS", SM_CMONITORS},
}};

// Metrics stay within what the frame arithmetic and the screen image can hold.
constexpr int kMaxMetric = 16384;

enum class TSettingKind { Cursor, NewStyle, Metric, Color, Monitors, MonitorCount, Scale };

struct TSetting {
    TSettingKind Kind;
    int Index = 0; // metric index or COLOR_ index
};

// Splits at the first dot and compares both halves without regard to case. A path without a dot,
// or with an unknown group or name, gives nothing.
std::optional<TSetting> FindSetting(std::string_view path) {
    const size_t dot = path.find('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    const std::string_view group = path.substr(0, dot);
    const std::string_view name = path.substr(dot + 1);
    if (SameText(group, "Screen")) {
        if (SameText(name, "Cursor"))
            return TSetting{TSettingKind::Cursor};
        if (SameText(name, "NewStyleControls"))
            return TSetting{TSettingKind::NewStyle};
        if (SameText(name, "Monitors"))
            return TSetting{TSettingKind::Monitors};
        if (SameText(name, "MonitorCount"))
            return TSetting{TSettingKind::MonitorCount};
        if (SameText(name, "Scale"))
            return TSetting{TSettingKind::Scale};
    } else if (SameText(group, "Metrics")) {
        for (const auto& [n, index] : kMetrics)
            if (SameText(n, name))
                return TSetting{TSettingKind::Metric, index};
    } else if (SameText(group, "Colors")) {
        // Only system colours are settings, and their top bit tells them from plain colours. The
        // low byte is the COLOR_ index: 0x8000000F gives 15. A plain colour such as clRed lacks
        // the bit and is treated as an unknown name.
        if (const auto c = IdentToColor(name); c && (static_cast<uint32_t>(*c) & 0x80000000u))
            return TSetting{TSettingKind::Color, static_cast<int>(*c & 0xFF)};
    }
    return std::nullopt;
}

// Turns a failed lookup into a message listing what the group offers. Any group other than Screen
// and Metrics ends at the colour message, so the path should be one that IsSettingPath accepts.
TSetting NeedSetting(std::string_view path) {
    if (const auto s = FindSetting(path))
        return *s;
    const std::string group(path.substr(0, path.find('.')));
    if (SameText(group, "Screen"))
        throw EConvertError(
            "Screen has Cursor, NewStyleControls, Monitors, MonitorCount and Scale, not " +
            std::string(path.substr(group.size() + 1)));
    if (SameText(group, "Metrics"))
        throw EConvertError("no system metric " + std::string(path.substr(group.size() + 1)) +
                            " (SM_CXFRAME, SM_CYCAPTION, SM_CYSMCAPTION, ...)");
    throw EConvertError("no system colour " + std::string(path.substr(group.size() + 1)) +
                        " (clBtnFace, clBtnShadow, clActiveCaption, ...)");
}

// The colour text as a pixel value: a plain colour name or number; system colours are
// not values of a system colour.
uint32_t PixelOf(std::string_view text) {
    const std::string quoted = "'" + std::string(text) + "'";
    TColor c = 0;
    // The conversion error is replaced by one that quotes the text and shows the accepted forms.
    try {
        c = StringToColor(text);
    } catch (const EConvertError&) {
        throw EConvertError(quoted + " is not a colour (clRed, $00BBGGRR)");
    }
    // A pixel value uses only the low 24 bits. Anything in the top byte, such as the system colour
    // flag in 0x8000000F, is refused.
    if (static_cast<uint32_t>(c) & 0xFF000000u)
        throw EConvertError(quoted + " is not a plain colour (clRed, $00BBGGRR)");
    return static_cast<uint32_t>(c);
}

int MetricOf(std::string_view text) {
    const auto n = TryStrToInt(std::string(text));
    if (!n || *n < 0 || *n > kMaxMetric)
        throw EConvertError("'" + std::string(text) + "' is not a metric (0.." +
                            std::to_string(kMaxMetric) + ")");
    return *n;
}

// Strips spaces and tabs only. The result is a view into the caller's text, which must outlive it.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// "((L, T, R, B), ...)": the monitors' bounds, the primary one first; each one's work area
// is its whole bounds.
std::vector<TMonitorInfo> MonitorsOf(std::string_view text) {
    const std::string quoted = "'" + std::string(text) + "'";
    const auto bad = [&] {
        return EConvertError(
            quoted + " is not a list of monitors ((0, 0, 1280, 800), (1280, 0, 2560, 800))");
    };
    text = Trimmed(text);
    if (text.size() < 2 || text.front() != '(' || text.back() != ')')
        throw bad();
    std::string_view inner = Trimmed(text.substr(1, text.size() - 2));
    std::vector<TMonitorInfo> monitors;
    // Each pass takes one rectangle up to the first closing bracket. From "(0, 0, 1280, 800),
    // (1280, 0, 2560, 800)" the first slice is "(0, 0, 1280, 800)"; the comma after it is then
    // dropped and the second rectangle starts the next pass.
    while (!inner.empty()) {
        const size_t end = inner.find(')');
        if (end == std::string_view::npos)
            throw bad();
        const auto r = ParseRect(inner.substr(0, end + 1));
        // Left and Top may be negative, for a monitor to the left of or above the primary one, but
        // may lie no further than kMaxMetric from zero. Width and height have the same limit, and
        // an empty rectangle is refused.
        if (!r || IsRectEmpty(*r) || r->Right - r->Left > kMaxMetric ||
            r->Bottom - r->Top > kMaxMetric || std::abs(r->Left) > kMaxMetric ||
            std::abs(r->Top) > kMaxMetric)
            throw bad();
        monitors.push_back({*r, *r});
        inner = Trimmed(inner.substr(end + 1));
        if (!inner.empty()) {
            if (inner.front() != ',')
                throw bad();
            inner = Trimmed(inner.substr(1));
            // A comma promises another rectangle, so a trailing one is an error.
            if (inner.empty())
                throw bad();
        }
    }
    // "()" passes the bracket checks and skips the loop; at least one monitor is required.
    if (monitors.empty())
        throw bad();
    return monitors;
}

std::string MonitorsText() {
    std::string text = "(";
    // A length above 1 means a rectangle already follows the opening bracket, so a separator is
    // due. CanonicalSettingText builds its list the same way; change both together or equal lists
    // will no longer compare equal.
    for (const TMonitorInfo& m : GetMonitors())
        text += (text.size() > 1 ? ", " : "") + FormatRect(m.Bounds);
    return text + ")";
}

int ScaleOf(std::string_view text) {
    const auto n = TryStrToInt(std::string(text));
    if (!n || *n < 1 || *n > 3)
        throw EConvertError("'" + std::string(text) + "' is not a scale (1, 2 or 3)");
    return *n;
}

bool BoolOf(std::string_view text) {
    if (SameText(text, "True") || SameText(text, "False"))
        return SameText(text, "True");
    throw EConvertError("'" + std::string(text) + "' is not True or False");
}

// Calls fn on a window before listing its children, so the walk sees the children as fn leaves
// them.
void ForEachWindow(const std::vector<HWND>& windows, const std::function<void(HWND)>& fn) {
    for (HWND h : windows) {
        fn(h);
        ForEachWindow(ChildWindows(h), fn);
    }
}

} // namespace

// Looks at the group alone: a misspelt name within a known group still counts as a setting path
// and then gets NeedSetting's message.
bool IsSettingPath(std::string_view path) {
    const std::string_view group = path.substr(0, path.find('.'));
    return SameText(group, "Screen") || SameText(group, "Metrics") || SameText(group, "Colors");
}

std::string CursorName(HCURSOR cursor) {
    if (cursor == 0)
        return "crNone";
    // The cursor constants are negative, so the loop counts down from crArrow to crSizeAll. When
    // several ids share a handle, the first one with a name wins. crDefault lies outside the
    // range, so its cursor is reported under the name of the id that shares it.
    if (Screen)
        for (TCursor id = crArrow; id >= crSizeAll; --id)
            if (Screen->Cursors(id) == cursor)
                if (auto name = IntegerToIdent("Cursor", id))
                    return *name;
    // For a cursor the Screen did not name, or when there is no Screen; a handle missing here too
    // is given as its number.
    static constexpr std::array<std::pair<HCURSOR, const char*>, 12> kIds{{
        {IDC_ARROW, "IDC_ARROW"},
        {IDC_IBEAM, "IDC_IBEAM"},
        {IDC_WAIT, "IDC_WAIT"},
        {IDC_CROSS, "IDC_CROSS"},
        {IDC_UPARROW, "IDC_UPARROW"},
        {IDC_SIZENWSE, "IDC_SIZENWSE"},
        {IDC_SIZENESW, "IDC_SIZENESW"},
        {IDC_SIZEWE, "IDC_SIZEWE"},
        {IDC_SIZENS, "IDC_SIZENS"},
        {IDC_SIZEALL, "IDC_SIZEALL"},
        {IDC_NO, "IDC_NO"},
        {IDC_HAND, "IDC_HAND"},
    }};
    for (const auto& [id, name] : kIds)
        if (id == cursor)
            return name;
    return "cursor " + std::to_string(cursor);
}

std::string SettingText(std::string_view path) {
    const TSetting s = NeedSetting(path);
    switch (s.Kind) {
    case TSettingKind::Cursor:
        return CursorName(GetCursor());
    case TSettingKind::NewStyle:
        return NewStyleControls() ? "True" : "False";
    case TSettingKind::Metric:
        return std::to_string(GetSystemMetrics(s.Index));
    case TSettingKind::Monitors:
        return MonitorsText();
    case TSettingKind::MonitorCount:
        return std::to_string(MonitorCount());
    case TSettingKind::Scale:
        return std::to_string(GetDeviceScale());
    case TSettingKind::Color:
        break;
    }
    // The colour comes back as a pixel value, not as the system colour's name.
    // CanonicalSettingText formats its pixel value with the same function, which keeps the two
    // texts comparable.
    return ColorToString(static_cast<TColor>(GetSysColor(s.Index)));
}

// Checks text and rewrites it as SettingText would report it, without changing the setting: "TRUE"
// becomes "True". It also takes settings that SetSetting refuses, such as Screen.MonitorCount,
// since those can still be checked.
std::string CanonicalSettingText(std::string_view path, std::string_view text) {
    const TSetting s = NeedSetting(path);
    switch (s.Kind) {
    case TSettingKind::Cursor: {
        // Names that give the same cursor are the same value: crDefault is crArrow.
        const auto id = IdentToInteger("Cursor", text);
        if (!id)
            throw EConvertError("'" + std::string(text) +
                                "' is no cursor name (crDefault, crArrow, crDrag, crSizeWE, ...)");
        // crNone is turned into 0 without asking the Screen, because CursorName reads 0 as crNone.
        return CursorName(*id == crNone ? 0
                          : Screen      ? Screen->Cursors(static_cast<TCursor>(*id))
                                        : 0);
    }
    case TSettingKind::NewStyle:
        return BoolOf(text) ? "True" : "False";
    case TSettingKind::Metric:
        return std::to_string(MetricOf(text));
    case TSettingKind::Monitors: {
        std::string canonical = "(";
        for (const TMonitorInfo& m : MonitorsOf(text))
            canonical += (canonical.size() > 1 ? ", " : "") + FormatRect(m.Bounds);
        return canonical + ")";
    }
    case TSettingKind::MonitorCount:
        // A count borrows the metrics' range, 0 to kMaxMetric.
        return std::to_string(MetricOf(text));
    case TSettingKind::Scale:
        return std::to_string(ScaleOf(text));
    case TSettingKind::Color:
        break;
    }
    return ColorToString(static_cast<TColor>(PixelOf(text)));
}

// Each value is parsed in full before its setter is called, so a bad one raises EConvertError with
// the setting unchanged and no window refreshed.
void SetSetting(std::string_view path, std::string_view text) {
    const TSetting s = NeedSetting(path);
    switch (s.Kind) {
    case TSettingKind::Cursor:
        throw EConvertError("Screen.Cursor is the cursor shown: it can be checked, not set");
    case TSettingKind::NewStyle:
        SetNewStyleControls(BoolOf(text));
        break;
    case TSettingKind::Metric:
        // The virtual screen metrics and the monitor count have consecutive indexes, 76 to 80, so
        // one range test covers them all. They are derived from the monitor list.
        if (s.Index >= SM_XVIRTUALSCREEN && s.Index <= SM_CMONITORS)
            throw EConvertError(std::string(path) +
                                " follows Screen.Monitors: it can be checked, not set");
        SetSystemMetric(s.Index, MetricOf(text));
        break;
    case TSettingKind::Monitors:
        SetMonitors(MonitorsOf(text));
        break;
    case TSettingKind::Scale:
        SetDeviceScale(ScaleOf(text));
        break;
    case TSettingKind::MonitorCount:
        throw EConvertError(
            "Screen.MonitorCount follows Screen.Monitors: it can be checked, not set");
    case TSettingKind::Color:
        SetSysColor(s.Index, PixelOf(text));
        break;
    }
    // Frames follow the metrics, looks the style flag, and everything the colours.
    ForEachWindow(TopLevelWindows(), [](HWND h) {
        // The zeros are ignored because of the first three flags; SWP_FRAMECHANGED makes the
        // window work out its frame again although its position and size stay the same.
        SetWindowPos(h, 0, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        // A null rectangle marks the whole client area, and true has the background erased as
        // well.
        InvalidateRect(h, nullptr, true);
    });
}

} // namespace kw
