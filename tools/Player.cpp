/*
 * Plays a script on a stored form without a real screen and reports what did not hold. RunPlay
 * drives a run: it checks the script, makes a TPlayer, loads the form, plays the commands and then
 * writes the dump and the screenshot. TPlayer owns the form through a watch that lets go when the
 * form is freed, and it carries the event log and, in design mode, the designer's state. Execute
 * handles one command, lets pending messages run and binds the log to new components. Failed
 * expectations are counted and the script goes on; errors stop it.
 */
#include "tools/Player.h"

#include "kwdock/controls/ControlClasses.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/controls/Placeholders.h"
#include "kwdock/core/ComponentWatch.h"
#include "kwdock/core/IniFile.h"
#include "kwdock/core/Strings.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/designer/ComponentEditor.h"
#include "kwdock/designer/FormDesigner.h"
#include "kwdock/designer/Packages.h"
#include "kwdock/gfx/CaptionText.h"
#include "kwdock/gfx/PngCodec.h"
#include "kwdock/package/kwDkbPkg.h"
#include "kwdock/present/Presenter.h"
#include "kwdock/runtime/kwDockBr.h"
#include "kwdock/stream/TextForm.h"
#include "kwdock/win/Desktop.h"
#include "kwdock/win/Keyboard.h"
#include "kwdock/win/Messages.h"
#include "kwdock/win/Metrics.h"
#include "kwdock/win/Window.h"
#include "tools/DesignState.h"
#include "tools/EventLog.h"
#include "tools/PointerCommands.h"
#include "tools/PropertyText.h"
#include "tools/RuntimeProperties.h"
#include "tools/ScriptFile.h"
#include "tools/StateDump.h"
#include "tools/SystemSettings.h"
#include "tools/WindowParts.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

namespace kw {

namespace {

// Grid step when looking for a point of a window that no other window covers.
constexpr int kProbeStep = 4;

void Drain() {
    ProcessPendingMessages();
}

// The top-level window a component shows in, or 0.
HWND TopWindowOf(TComponent& c) {
    // A control without a window of its own is shown by its nearest windowed parent, so the search
    // climbs to that. A component that is no control, or a window not created yet, gives 0.
    TControl* control = dynamic_cast<TControl*>(&c);
    while (control && !dynamic_cast<TWinControl*>(control))
        control = control->Parent();
    auto* win = dynamic_cast<TWinControl*>(control);
    if (!win || !win->HandleAllocated())
        return 0;
    return GetAncestorTopLevel(win->WindowHandle());
}

// A point inside `area` where a press reaches `window` (no other window lies over it):
// the centre if possible, else the first one found on a grid.
std::optional<TPoint> UncoveredPoint(HWND window, const TRect& area) {
    auto reaches = [&](TPoint p) {
        // The window hit may be a child, so its top-level window is compared.
        const HWND hit = WindowFromPoint(p);
        return hit && GetAncestorTopLevel(hit) == window;
    };
    const TPoint centre{area.Left + area.Width() / 2, area.Top + area.Height() / 2};
    // An empty area fails PtInRect and the loops below do not run, so it gives nullopt. For an
    // area 10 wide and 6 high at 0, 0 the centre is (5, 3), and the grid tries x = 0, 4, 8 and y =
    // 0, 4. A free gap narrower than the step can be missed.
    if (PtInRect(area, centre) && reaches(centre))
        return centre;
    for (int y = area.Top; y < area.Bottom; y += kProbeStep)
        for (int x = area.Left; x < area.Right; x += kProbeStep)
            if (reaches({x, y}))
                return TPoint{x, y};
    return std::nullopt;
}

// The form a component belongs to: the first form in its owner chain.
TComponent* FormOf(TComponent* c) {
    // The search starts at the component itself, so a form belongs to itself and not to its owner.
    for (TComponent* p = c; p; p = p->Owner())
        if (p->Is<TCustomForm>())
            return p;
    return nullptr;
}

// Why a file cannot be written, in the words every output uses.
std::string WriteFailure(const std::string& path, int error) {
    namespace fs = std::filesystem;
    // The calls that take an error code do not throw, so a failing check cannot replace the
    // message being built. The plain causes are tried first, and the system's own text comes last.
    std::error_code ec;
    const fs::path p(path);
    if (fs::is_directory(p, ec))
        return "cannot write " + path + ": it is a folder";
    const fs::path parent = p.parent_path();
    // A bare name such as "out.json" has an empty parent path and means the current folder, so
    // there is nothing to check.
    if (!parent.empty() && !fs::is_directory(parent, ec))
        return "cannot write " + path + ": no folder " + parent.string();
    return "cannot write " + path + (error ? std::string(": ") + std::strerror(error) : "");
}

void WriteBytes(const std::string& path, std::string_view bytes) {
    // Cleared so that the message does not quote an error left by an earlier call.
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, and a full disk may show only then. One test after it covers
    // opening, writing and flushing.
    out.close();
    if (!out)
        throw EFileError(WriteFailure(path, errno));
}

// A form of the runner's that owns `root` (a data module or a frame) and shows it: a frame
// in its client area where it was placed, a data module as the form's caption.
TCustomForm* HostForm(TComponent* root) {
    auto* host = new TForm(nullptr, TCustomForm::CreateNewTag{});
    // A component has one owner, so the old one must release it before the host takes it and
    // becomes responsible for freeing it.
    if (root->Owner())
        root->Owner()->RemoveComponent(root);
    host->InsertComponent(root);
    host->SetCaption(root->Name() + ": " + root->ClassName());
    if (auto* frame = dynamic_cast<TControl*>(root)) {
        // Room is left for the frame's own position: at Left 10 with a width of 300 the client
        // area becomes 310 wide. Small frames still get 160 by 80.
        host->SetClientWidth(std::max(frame->Left() + frame->Width(), 160));
        host->SetClientHeight(std::max(frame->Top() + frame->Height(), 80));
        frame->SetParent(host);
    }
    return host;
}

} // namespace

// Prepares global state that the form will be loaded into: window system, scale, metrics, INI
// folder and registered classes. The style flag is saved in the initialiser list, before a setting
// below can change it, and the destructor puts it back.
TPlayer::TPlayer(const TPlayOptions& options, std::ostream& log)
    : log_(log), watch_(new TComponentWatch), events_(std::make_unique<TEventLog>()),
      oldNewStyle_(NewStyleControls()) {
    ResetWindowSystem();
    // Handles are never reused: the run counts them from one made and dropped now.
    const HWND origin = CreateWindowExA(0, "kwplayOrigin", "", 0, 0, 0, 0, 0, 0, nullptr);
    DestroyWindow(origin);
    SetHandleOrigin(origin);
    InstallCaptionTextPainter();
    // 0 means the option was not given and leaves the display's own scale. The screen size below
    // follows the same rule.
    if (options.Scale > 0)
        SetDeviceScale(options.Scale);
    if (options.ScreenWidth > 0 && options.ScreenHeight > 0) {
        SetSystemMetric(SM_CXSCREEN, options.ScreenWidth);
        SetSystemMetric(SM_CYSCREEN, options.ScreenHeight);
    }
    if (!options.IniDir.empty()) {
        oldIniFolder_ = IniFolder();
        SetIniFolder(options.IniDir);
        // A flag of its own records the change, because the old folder's text could not tell "not
        // changed" from an empty name.
        iniFolderSet_ = true;
    }
    RegisterControlClasses();
    RegisterDockBarClasses();
    readOptions_.Designing = options.Design;
    readOptions_.Lenient = !options.Strict;
    readOptions_.RootClass = options.RootClass;
    readOptions_.Warnings = &warnings_;
    // The log hears what loading raises (OnDocked from Loaded, OnShow, ...).
    readOptions_.BeforeLoaded = [this](TComponent* root) { events_->BindTree(*root); };
    // Applied in the order of the command line, before a form is loaded. A setting that is refused
    // throws out of the constructor, and RunPlay reports it under --set.
    for (const auto& [path, value] : options.Settings)
        SetSetting(path, value);
    // Errors the application is handed (an INI file that cannot be written while a bar is
    // freed) are printed and counted.
    Application->OnException() = [this](TObject*, const Exception& e) {
        log_ << "kwplay: " << e.Message() << "\n";
        // The exception ends here and the run goes on; the count makes RunPlay return kExitError
        // at the end.
        ++reportedErrors_;
    };
}

// The designer's state goes before the form it was made for. The form is freed while the exception
// handler is still in place, so errors raised by freeing are printed and counted. The handler
// captures this player and must be removed before the player is gone.
TPlayer::~TPlayer() {
    design_.reset();
    FreeForm();
    watch_->Free();
    events_.reset();
    Application->OnException() = nullptr;
    ResetWindowSystem();
    SetNewStyleControls(oldNewStyle_);
    if (iniFolderSet_)
        SetIniFolder(oldIniFolder_);
}

void TPlayer::FreeForm() {
    // The watch is empty once the form is gone, be it freed here or by a destroy command, so a
    // second call does nothing. RunPlay calls this, and the destructor calls it again.
    if (TComponent* root = watch_->Watched()) {
        watch_->Watch(nullptr);
        root->Free();
    }
}

void TPlayer::LoadFile(const std::string& path) {
    readOptions_.FileName = path;
    Adopt(ReadComponentText(ReadStoredFormFile(path), nullptr, readOptions_));
}

void TPlayer::LoadText(const std::string& text) {
    // Cleared so that a text loaded after a file does not go under that file's name.
    readOptions_.FileName.clear();
    Adopt(ReadComponentText(text, nullptr, readOptions_));
}

// Takes ownership of a component just read and makes it the player's form. A root that can be
// neither shown nor hosted is freed and refused before the previous form is touched, so that one
// stays loaded.
void TPlayer::Adopt(TComponent* root) {
    for (const TReadWarning& w : warnings_)
        log_ << w.Text() << "\n";
    // readOptions_ points at this list, so what stayed in it would be printed again at the next
    // load.
    warnings_.clear();
    auto* form = dynamic_cast<TCustomForm*>(root);
    hosted_ = false;
    if (!form && (dynamic_cast<TDataModule*>(root) || dynamic_cast<TFrame*>(root))) {
        form = HostForm(root);
        hosted_ = true;
    }
    if (!form) {
        // The name is copied before Free because the message still needs it.
        const std::string cls = root->ClassName();
        root->Free();
        throw EReadError("the stored form holds a " + cls + ", not a form");
    }
    // The old designer goes before the old form, as in the destructor.
    design_.reset();
    if (TComponent* old = watch_->Watched()) {
        watch_->Watch(nullptr);
        old->Free();
    }
    watch_->Watch(form);
    // Made before the form is shown, so the designer is there while the first messages are
    // handled.
    if (readOptions_.Designing)
        design_ = std::make_unique<TDesignState>(form);
    form->Show();
    // The messages that showing leaves behind are handled before the stored text is rebased; what
    // they change counts as part of showing.
    Drain();
    // Showing it is the runner's doing, not a change to save.
    RebaseStoredText(form);
    // Loading bound the tree that was read. This pass adds what came later, such as a host form or
    // a bar's floating window.
    events_->BindAll();
}

TCustomForm* TPlayer::Form() const {
    // The cast holds because Adopt is what sets the watch, and it passes a TCustomForm.
    return static_cast<TCustomForm*>(watch_->Watched());
}

TComponent* TPlayer::FindByName(std::string_view name) const {
    // NAME.DockForm: the floating window of a bar.
    constexpr std::string_view kDockForm = ".DockForm";
    // "Form1.Bar1.DockForm" is cut to "Form1.Bar1", looked up by this same method and then asked
    // for its floating window. A bar without one gives null, like an unknown name.
    if (name.size() > kDockForm.size() &&
        SameText(name.substr(name.size() - kDockForm.size()), kDockForm)) {
        auto* bar =
            dynamic_cast<TkwDockBar*>(FindByName(name.substr(0, name.size() - kDockForm.size())));
        return bar ? bar->DockForm() : nullptr;
    }
    const size_t dot = name.find('.');
    const std::string_view first = name.substr(0, dot);
    if (!Screen)
        return nullptr;
    // Form names are tried before component names, so a form hides a component of the same name.
    // Unnamed forms cannot be addressed here, but the last loop still searches their components.
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TCustomForm* form = Screen->Forms(i);
        if (form->Name().empty() || !SameText(form->Name(), first))
            continue;
        if (dot == std::string_view::npos)
            return form;
        // The first form that matches settles the search, even when it has no such component.
        return form->FindComponent(name.substr(dot + 1));
    }
    if (dot != std::string_view::npos)
        return nullptr;
    // A bare name may occur on several forms; the first form in Screen's order wins.
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (TComponent* c = Screen->Forms(i)->FindComponent(name))
            return c;
    return nullptr;
}

TPlayer::TTarget TPlayer::ResolvePath(std::string_view path) const {
    // The longest leading part that names a component wins (Form.Bar.DockForm.Visible
    // is the floating window's Visible), as long as a property is left behind.
    size_t dot = path.find('.');
    if (dot == std::string_view::npos)
        throw EConvertError("'" + std::string(path) + "' is not NAME.PROP");
    TTarget best;
    // "Bar1.DockForm.Visible" first gives Bar1 with "DockForm.Visible", then the floating window
    // with "Visible", which replaces it. When the bar has no floating window, the first match
    // stays. The whole path is not tried as a component, so text after a dot is left as the
    // property.
    for (; dot != std::string_view::npos; dot = path.find('.', dot + 1))
        if (TComponent* c = FindByName(path.substr(0, dot)))
            best = {c, std::string(path.substr(dot + 1))};
    if (!best.Component)
        throw EConvertError("no component named " + std::string(path.substr(0, path.find('.'))));
    return best;
}

TComponent& TPlayer::Need(std::string_view name) const {
    TComponent* c = FindByName(name);
    if (!c)
        throw EConvertError("no component named " + std::string(name));
    return *c;
}

// Gives the text of values that are not read through a published property, or nullopt to send the
// caller on to ResolveProperty. The order matters: hit tests first, then the designer's queries,
// then runtime values.
std::optional<std::string> TPlayer::ComputedText(const TTarget& t) const {
    const std::string& prop = t.Property;
    // HitTest(X, Y): the hit-test code at a point of the window.
    if (prop.size() > 8 && SameText(std::string_view(prop).substr(0, 8), "HitTest(") &&
        prop.back() == ')') {
        // The name with its parenthesis takes 8 characters and the closing one 1. "HitTest(-5, 3)"
        // has 14, so substr(8, 5) gives "-5, 3".
        const std::string args = prop.substr(8, prop.size() - 9);
        const size_t comma = args.find(',');
        const auto x =
            comma == std::string::npos ? std::nullopt : TryStrToInt(args.substr(0, comma));
        const auto y =
            comma == std::string::npos ? std::nullopt : TryStrToInt(args.substr(comma + 1));
        if (!x || !y || *x < -kMaxCoordinate || *x > kMaxCoordinate || *y < -kMaxCoordinate ||
            *y > kMaxCoordinate)
            throw EConvertError("HitTest wants two whole numbers: HitTest(X, Y), window "
                                "coordinates, negative from the right or bottom edge");
        const HWND window = TopWindowOf(*t.Component);
        if (!window)
            throw EConvertError(ComponentLabel(t.Component) + " has no window");
        return HitTestName(HitTestAt(window, *x, *y));
    }
    // Verbs, VerbCount and Values are special names in design mode alone; otherwise they are
    // looked up like other properties.
    if (design_) {
        if (auto text = design_->EditorText(*t.Component, prop))
            return text;
        if (auto text = design_->ValuesText(*t.Component, prop))
            return text;
    }
    if (SameText(prop, "OverflowCount"))
        if (const auto* bar = dynamic_cast<const TkwDockBar*>(t.Component))
            return std::to_string(bar->OverflowCount());
    // A published property of the same name goes first: the runtime value is used when the class
    // publishes none. A dotted property is left to ResolveProperty.
    if (prop.find('.') == std::string::npos && !t.Component->ClassType().FindProperty(prop))
        if (auto text = RuntimePropertyText(*t.Component, prop))
            return text;
    return std::nullopt;
}

// Settings and the designer are tried first, then computed values, then published properties.
// Expect asks in the same order, so both read the same value for a path.
std::string TPlayer::ValueOf(std::string_view path) const {
    if (auto text = PseudoText(path))
        return *text;
    const TTarget t = ResolvePath(path);
    if (auto text = ComputedText(t))
        return *text;
    const TPropertyRef ref = ResolveProperty(*t.Component, t.Property);
    return FormatProperty(*ref.Target, *ref.Info);
}

std::optional<std::string> TPlayer::PseudoText(std::string_view path) const {
    const std::string_view first = path.substr(0, path.find('.'));
    // A component named Screen, Metrics, Colors or Designer hides the setting or the designer of
    // that name. Set makes the same check.
    if (FindByName(first))
        return std::nullopt;
    if (IsSettingPath(path))
        return SettingText(path);
    if (SameText(first, "Designer")) {
        if (!design_)
            throw EConvertError("Designer: the form was not loaded in design mode (--design)");
        // Drops the name and its dot: for "Designer.Modified" that is 8 + 1 characters. With
        // "Designer" alone the minimum is 0, prop is empty and the error below names the choices.
        const std::string_view prop =
            path.substr(first.size() + std::min<size_t>(1, path.size() - first.size()));
        if (auto text = design_->DesignerText(prop))
            return text;
        throw EConvertError("the designer has Selection, Modified and ModifiedCount, not " +
                            std::string(prop));
    }
    return std::nullopt;
}

void TPlayer::Play(const std::vector<TScriptCommand>& commands) {
    for (const TScriptCommand& cmd : commands)
        Execute(cmd);
}

void TPlayer::Play(TScriptFile& script) {
    // A command is fetched after the one before it has played, so a script from a pipe can be
    // played as it arrives.
    while (const std::optional<TScriptCommand> cmd = script.Next())
        Execute(*cmd);
}

// Plays one command. Whatever goes wrong leaves as an EScriptError that carries the command's
// line, while a failed expectation is recorded by Fail and does not throw.
void TPlayer::Execute(const TScriptCommand& cmd) {
    try {
        // Pointer commands are played elsewhere; true means the command was one of them and is
        // done, apart from the messages it caused.
        if (PlayPointerCommand(cmd)) {
            Drain();
            return;
        }
        const std::vector<int>& n = cmd.Numbers;
        switch (cmd.Op) {
        case TScriptOp::Move:
        case TScriptOp::Down:
        case TScriptOp::Up:
        case TScriptOp::Click:
        case TScriptOp::DblClick:
        case TScriptOp::Drag:
        case TScriptOp::Wait:
            break; // played above
        case TScriptOp::Set:
            Set(cmd);
            break;
        case TScriptOp::Expect:
            Expect(cmd);
            break;
        case TScriptOp::Activate:
            Activate(cmd);
            break;
        case TScriptOp::ActivateOther:
            ActivateOtherApplication();
            break;
        case TScriptOp::Hide:
            ShowOrHide(cmd, false);
            break;
        case TScriptOp::Show:
            ShowOrHide(cmd, true);
            break;
        case TScriptOp::Minimize:
            SystemCommand(cmd, SC_MINIMIZE);
            break;
        case TScriptOp::Restore:
            SystemCommand(cmd, SC_RESTORE);
            break;
        case TScriptOp::Recreate:
            Recreate(cmd);
            break;
        case TScriptOp::Destroy:
            Destroy(cmd);
            break;
        case TScriptOp::Shot:
            WriteShot(cmd.Name);
            break;
        case TScriptOp::Dump:
            WriteDump(cmd.Name);
            break;
        case TScriptOp::Save:
            SaveForm(cmd.Name);
            break;
        case TScriptOp::Verb:
            if (!design_)
                throw EConvertError("verb: the form was not loaded in design mode (--design)");
            design_->RunVerb(Need(cmd.Name), n[0]);
            break;
        case TScriptOp::ClickCaption:
        case TScriptOp::DblClickCaption:
        case TScriptOp::ClickClose: {
            // The part is looked up when the command plays, so the click lands where the window is
            // now.
            const TPoint at = Part(cmd, cmd.Op == TScriptOp::ClickClose ? HTCLOSE : HTCAPTION);
            InjectClick(at.X, at.Y);
            if (cmd.Op == TScriptOp::DblClickCaption)
                InjectClick(at.X, at.Y);
            break;
        }
        case TScriptOp::ClickChevron: {
            const auto* bar = dynamic_cast<const TkwDockBar*>(&Need(cmd.Name));
            if (!bar)
                throw EConvertError(cmd.Name + " is not a dock bar");
            const TRect r = bar->ChevronRect();
            // An empty rectangle means the bar has no chevron at present, and a hidden bar's
            // chevron cannot be clicked.
            if (r.Width() <= 0 || r.Height() <= 0 || !bar->Showing())
                throw EConvertError(cmd.Name + " shows no chevron");
            // The centre is worked out in the bar's client coordinates and then converted: a
            // chevron from 100 with a width of 12 is pressed at x = 106.
            const TPoint at =
                bar->ClientToScreen(TPoint{r.Left + r.Width() / 2, r.Top + r.Height() / 2});
            InjectClick(at.X, at.Y);
            break;
        }
        case TScriptOp::DragCaption:
            DragFrom(Part(cmd, HTCAPTION), n[0], n[1], n[2]);
            break;
        case TScriptOp::DragEdge:
            DragFrom(Part(cmd, EdgeCode(cmd.Edge)), n[0], n[1], n[2]);
            break;
        case TScriptOp::Key:
            PressKey(cmd.Name);
            break;
        case TScriptOp::ExpectEvents:
            ExpectEvents(cmd);
            break;
        case TScriptOp::ClearEvents:
            // Pending messages are handled first, so the events they raise are cleared too and do
            // not turn up in the next check.
            Drain();
            events_->Clear();
            return;
        case TScriptOp::LogEvents:
            events_->Choose(ParseEventList(cmd.Value));
            return;
        }
        Drain();
        // Components made by the command (a designer command's spacer) are logged too.
        events_->BindAll();
    } catch (const EScriptError&) {
        // This error already names its line; wrapping it again would replace that line.
        throw;
    } catch (const std::exception& e) {
        throw EScriptError(e.what(), cmd.Line);
    }
}

// A hidden or minimised window is refused, since its parts cannot be pressed. A part that exists
// but is covered ends in the second error.
TPoint TPlayer::Part(const TScriptCommand& cmd, LRESULT code) const {
    const HWND window = TopWindowOf(Need(cmd.Name));
    if (!window || !IsWindowVisible(window) || IsIconic(window))
        throw EConvertError(cmd.Name + " has no window on the screen");
    if (const auto at = PartPoint(window, code))
        return *at;
    throw EConvertError(cmd.Name + "'s window has no " + HitTestName(code) +
                        " part that a press reaches");
}

void TPlayer::PressKey(const std::string& spec) {
    static constexpr std::array<std::pair<std::string_view, UINT>, 17> kKeys{{
        {"Escape", VK_ESCAPE},
        {"Esc", VK_ESCAPE},
        {"Enter", VK_RETURN},
        {"Return", VK_RETURN},
        {"Tab", VK_TAB},
        {"Space", VK_SPACE},
        {"Backspace", VK_BACK},
        {"Delete", VK_DELETE},
        {"Insert", VK_INSERT},
        {"Left", VK_LEFT},
        {"Right", VK_RIGHT},
        {"Up", VK_UP},
        {"Down", VK_DOWN},
        {"Home", VK_HOME},
        {"End", VK_END},
        {"PageUp", VK_PRIOR},
        {"PageDown", VK_NEXT},
    }};
    static constexpr std::array<std::pair<std::string_view, UINT>, 3> kModifiers{{
        {"ctrl+", VK_CONTROL},
        {"shift+", VK_SHIFT},
        {"alt+", VK_MENU},
    }};
    // Modifiers held around the key, as in ctrl+shift+M.
    std::vector<UINT> held;
    std::string_view key = spec;
    // A pass strips the prefixes in table order, and passes repeat until one strips nothing, so
    // modifiers may be written in any order. "shift+ctrl+M" loses shift+ in the first pass and
    // ctrl+ in the second. A prefix with nothing after it is not stripped, which keeps key from
    // becoming empty.
    for (bool more = true; more;) {
        more = false;
        for (const auto& [prefix, vk] : kModifiers)
            if (key.size() > prefix.size() && SameText(key.substr(0, prefix.size()), prefix)) {
                held.push_back(vk);
                key.remove_prefix(prefix.size());
                more = true;
            }
    }
    std::optional<UINT> code;
    for (const auto& [name, vk] : kKeys)
        if (SameText(name, key))
            code = vk;
    // A lone F is left for the letter rule further down, so at least two characters are needed
    // here.
    if (!code && key.size() >= 2 && key.size() <= 3 && (key[0] == 'F' || key[0] == 'f')) {
        int n = 0;
        // A character that is no digit makes n so far negative that a digit after it cannot bring
        // it back: "Fx1" gives -100 and then -999. "F12" gives 1 and then 12, hence VK_F1 + 11.
        for (char ch : key.substr(1))
            n = std::isdigit(static_cast<unsigned char>(ch)) ? n * 10 + (ch - '0') : -100;
        if (n >= 1 && n <= 12)
            code = VK_F1 + static_cast<UINT>(n - 1);
    }
    // A letter or digit is its own key code (the upper-case letter).
    if (!code && key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0])))
        code = static_cast<UINT>(std::toupper(static_cast<unsigned char>(key[0])));
    // An unknown key is refused before a modifier goes down, so none is left held for later
    // commands.
    if (!code)
        throw EConvertError("no key named '" + spec +
                            "' (Escape, Enter, Tab, Space, Backspace, Delete, Insert, the arrows "
                            "Left/Right/Up/Down, Home, End, PageUp, PageDown, F1..F12, A..Z, "
                            "0..9, after ctrl+, shift+ or alt+)");
    for (UINT m : held)
        InjectKey(m, true);
    InjectKeyPress(*code);
    // Modifiers are let go in the reverse order, as nested keys are: ctrl, shift, key, shift up,
    // ctrl up.
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        InjectKey(*it, false);
}

void TPlayer::ExpectEvents(const TScriptCommand& cmd) {
    const std::vector<std::string> expected = ParseEventList(cmd.Value);
    // Take empties the list whether the check holds or not, so one mismatch does not carry over
    // into the next check.
    const std::vector<std::string> actual = events_->Take();
    // Number and order must agree, so an event raised twice has to be listed twice. The case of
    // names does not count.
    bool same = expected.size() == actual.size();
    for (size_t i = 0; same && i < expected.size(); ++i)
        same = SameText(expected[i], actual[i]);
    if (same)
        return;
    Fail(cmd, "expect-events " + FormatEventList(expected) + " failed: actual " +
                  FormatEventList(actual));
}

void TPlayer::Fail(const TScriptCommand& cmd, const std::string& message) {
    ++failures_;
    log_ << "kwplay: " << (scriptName_.empty() ? "line " : scriptName_ + ":") << cmd.Line << ": "
         << message << "\n";
}

void TPlayer::Set(const TScriptCommand& cmd) {
    {
        // A component with the setting's name goes first, as in PseudoText.
        const std::string_view first = std::string_view(cmd.Path).substr(0, cmd.Path.find('.'));
        if (!FindByName(first) && IsSettingPath(cmd.Path)) {
            SetSetting(cmd.Path, cmd.Value);
            return;
        }
    }
    const TTarget t = ResolvePath(cmd.Path);
    // Runtime values can be read by expect but have no property to assign. They are refused here
    // with a message that says so.
    if (t.Property.find('.') == std::string::npos &&
        !t.Component->ClassType().FindProperty(t.Property) && IsRuntimeProperty(t.Property))
        throw EConvertError(t.Property + " can be checked, not set: set a published property");
    const TPropertyRef ref = ResolveProperty(*t.Component, t.Property);
    AssignProperty(*ref.Target, *ref.Info, cmd.Value, FormOf(t.Component));
}

// Brings the expected text into the form in which the actual one is written, then compares the two
// as strings. How the expected side is rewritten depends on where the actual value came from.
void TPlayer::Expect(const TScriptCommand& cmd) {
    std::string expected;
    std::string actual;
    bool sameText = false;
    if (auto pseudo = PseudoText(cmd.Path)) {
        actual = *pseudo;
        expected = IsSettingPath(cmd.Path) ? CanonicalSettingText(cmd.Path, cmd.Value) : cmd.Value;
        sameText = true;
    } else {
        const TTarget t = ResolvePath(cmd.Path);
        if (auto computed = ComputedText(t)) {
            actual = *computed;
            const std::string& prop = t.Property;
            if (SameText(std::string_view(prop).substr(0, std::min<size_t>(prop.size(), 7)),
                         "HitTest")) {
                // The expected text is turned into a code and back into its name, so it is spelled
                // the way ComputedText spells it. An unknown name is an error in the script, not a
                // failed expectation.
                const auto code = HitTestCode(cmd.Value);
                if (!code)
                    throw EConvertError("'" + cmd.Value +
                                        "' is no hit-test code (HTCAPTION, "
                                        "HTCLIENT, HTLEFT, ...)");
                expected = HitTestName(*code);
            } else if (design_ &&
                       (SameText(prop, "Verbs") || prop.find("Values") != std::string::npos)) {
                // Spacing in the script's list does not count: "(a,b)" and "(a, b)" become equal.
                expected = CanonicalList(cmd.Value);
            } else if (design_ && SameText(prop, "VerbCount")) {
                expected = cmd.Value;
            } else {
                expected = CanonicalRuntimeText(prop, cmd.Value);
                // A parent is given by its component name, and those are compared without regard
                // to case.
                sameText = SameText(prop, "Parent");
            }
        } else {
            // ComputedText gave nothing for a known runtime name, so this kind of component lacks
            // it, and the message can name the class.
            if (t.Property.find('.') == std::string::npos &&
                !t.Component->ClassType().FindProperty(t.Property) && IsRuntimeProperty(t.Property))
                throw EConvertError(ComponentLabel(t.Component) + " is a " +
                                    t.Component->ClassName() + ", which has no " + t.Property);
            const TPropertyRef ref = ResolveProperty(*t.Component, t.Property);
            expected = CanonicalPropertyText(*ref.Info, cmd.Value, FormOf(t.Component));
            actual = FormatProperty(*ref.Target, *ref.Info);
        }
    }
    // Settings, designer values and parents ignore case; the rest must match exactly after both
    // sides were brought into one form.
    if (sameText ? SameText(expected, actual) : expected == actual)
        return;
    Fail(cmd, "expect " + cmd.Path + " = " + expected + " failed: actual " + actual);
}

void TPlayer::Activate(const TScriptCommand& cmd) {
    const HWND window = TopWindowOf(Need(cmd.Name));
    if (!window || !IsWindowVisible(window) || IsIconic(window))
        throw EConvertError(cmd.Name + " has no window on the screen to press on");
    // A user presses the caption when there is one, else the window itself.
    std::optional<TPoint> point;
    TRect area;
    // The two attempts share area: first the caption, then the window's whole rectangle when there
    // is no caption or no free point on it.
    if (GetCaptionRect(window, area))
        point = UncoveredPoint(window, area);
    if (!point && GetWindowRect(window, area))
        point = UncoveredPoint(window, area);
    if (!point)
        throw EConvertError(cmd.Name + "'s window is covered by other windows");
    PressAt(point->X, point->Y);
    // The button must come up again, or later commands would play with it held down.
    InjectMouseButton(MouseButton::Left, false);
}

void TPlayer::ShowOrHide(const TScriptCommand& cmd, bool show) {
    TComponent& c = Need(cmd.Name);
    // A form is shown and hidden by its own methods; another control has its Visible property
    // changed, and a component that is no control is refused.
    if (auto* form = dynamic_cast<TCustomForm*>(&c)) {
        if (show)
            form->Show();
        else
            form->Hide();
        return;
    }
    auto* control = dynamic_cast<TControl*>(&c);
    if (!control)
        throw EConvertError(cmd.Name + " is a " + c.ClassName() +
                            ", which cannot be shown or hidden");
    control->SetVisible(show);
}

void TPlayer::SystemCommand(const TScriptCommand& cmd, uintptr_t command) {
    const HWND window = TopWindowOf(Need(cmd.Name));
    if (!window)
        throw EConvertError(cmd.Name + " has no window");
    // Sent, not posted, so the command has been carried out before Execute goes on to the pending
    // messages.
    SendMessageA(window, WM_SYSCOMMAND, command, 0);
}

void TPlayer::Recreate(const TScriptCommand& cmd) {
    TComponent& c = Need(cmd.Name);
    auto* win = dynamic_cast<TWinControl*>(&c);
    if (!win)
        throw EConvertError(cmd.Name + " is a " + c.ClassName() + ", which has no window");
    if (!win->HandleAllocated())
        throw EConvertError(cmd.Name + " has no window yet");
    win->RecreateWnd();
}

void TPlayer::Destroy(const TScriptCommand& cmd) {
    TComponent& c = Need(cmd.Name);
    // The floating window belongs to its bar, which keeps using it, so it cannot be freed alone.
    if (dynamic_cast<TDockForm*>(&c))
        throw EConvertError(cmd.Name + " goes with its bar: destroy the bar instead");
    // This may be the player's own form. The watch is then empty, a later save is refused and
    // FreeForm has nothing to do.
    c.Free();
}

TJson TPlayer::Dump() const {
    TJson dump = DumpState();
    TJson events = TJson::Array();
    for (const std::string& e : events_->History())
        events.Push(e);
    dump.Set("events", std::move(events));
    // Pending leaves the list as it is, so a dump in mid-script does not take events away from the
    // next expect-events.
    TJson pending = TJson::Array();
    for (const std::string& e : events_->Pending())
        pending.Push(e);
    dump.Set("eventsSinceCheck", std::move(pending));
    if (design_)
        dump.Set("designer", design_->Dump());
    return dump;
}

void TPlayer::WriteDump(const std::string& path) const {
    WriteBytes(path, Dump().Write());
}

void TPlayer::WriteShot(const std::string& path) const {
    const std::vector<uint8_t> png =
        EncodePng(MakePresenter(PresenterKind::Headless)->Screenshot());
    WriteBytes(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

void TPlayer::SaveForm(const std::string& path) const {
    TComponent* form = watch_->Watched();
    // A destroy command may have freed the form earlier in the script.
    if (!form)
        throw EConvertError("the form has been destroyed: nothing to save");
    // A hosted data module or frame is the host's one component.
    if (hosted_ && form->ComponentCount() > 0)
        form = form->Components(0);
    WriteBytes(path, WriteComponentText(form));
}

namespace {

// "FORM:4: message", or "FORM: message" without a line; the reader's own "Line 4: "
// goes, so the line shows once.
std::string Located(const std::string& file, int line, std::string message) {
    const std::string prefix = "Line " + std::to_string(line) + ": ";
    if (line > 0 && message.starts_with(prefix))
        message.erase(0, prefix.size());
    return "kwplay: " + file + (line > 0 ? ":" + std::to_string(line) : "") + ": " + message;
}

} // namespace

std::string ReadTextFile(const std::string& path) {
    std::string s = ReadStoredFormFile(path);
    // The UTF-8 byte order mark is three bytes long and would otherwise stand before the first
    // word of the text.
    if (s.starts_with("\xEF\xBB\xBF"))
        s.erase(0, 3);
    return s;
}

std::string ReadStoredFormFile(const std::string& path) {
    std::error_code ec;
    // Opening a folder as a file can succeed on Linux and fail only when it is read, so it is
    // caught first with a clear message.
    if (std::filesystem::is_directory(path, ec))
        throw EFileError("it is a folder, not a file");
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw EFileError(std::string("cannot open it: ") +
                         (errno ? std::strerror(errno) : "unreadable"));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs one play from start to end and turns its outcome into an exit status. Errors in the
// script's text, the settings or the form return at once; after the form is loaded, the run goes
// through to the outputs and the clean-up, and status collects what went wrong.
int RunPlay(const TPlayOptions& options, std::ostream& log) {
    std::optional<TScriptFile> script;
    try {
        if (!options.ScriptPath.empty()) {
            script.emplace(options.ScriptPath);
            // Every line is checked before anything plays, when the file can be read twice;
            // a pipe is checked as it plays.
            if (script->Rereadable()) {
                // The body is empty because Next itself throws on a bad line; reading on to the
                // end is the check.
                while (script->Next()) {
                }
                if (!script->Rewind())
                    throw EFileError("cannot read it again");
            }
        }
    } catch (const EScriptError& e) {
        log << Located(options.ScriptPath, e.Line(), e.what()) << "\n";
        return kExitError;
    } catch (const std::exception& e) {
        log << Located(options.ScriptPath, 0, e.what()) << "\n";
        return kExitError;
    }
    // Declared outside the try block because the later steps still need it.
    std::unique_ptr<TPlayer> player;
    try {
        player = std::make_unique<TPlayer>(options, log);
    } catch (const std::exception& e) {
        log << "kwplay: --set: " << e.what() << "\n";
        return kExitError;
    }
    player->SetScriptName(options.ScriptPath);
    try {
        player->LoadFile(options.FormPath);
    } catch (const EReadError& e) {
        log << Located(options.FormPath, e.Line(), e.what()) << "\n";
        return kExitError;
    } catch (const std::exception& e) {
        log << Located(options.FormPath, 0, e.what()) << "\n";
        return kExitError;
    }
    int status = kExitOk;
    try {
        // Without a script the form is loaded and shown, and the outputs below are still written.
        if (script)
            player->Play(*script);
    } catch (const EScriptError& e) {
        log << Located(options.ScriptPath, e.Line(), e.what()) << "\n";
        status = kExitError;
    } catch (const std::exception& e) { // the file could not be read on
        log << Located(options.ScriptPath, 0, e.what()) << "\n";
        status = kExitError;
    }
    // A script that broke off keeps kExitError, which ranks above failed expectations; their lines
    // are already in the log, but the total is left out.
    if (status == kExitOk && player->Failures() > 0) {
        log << "kwplay: " << player->Failures() << " expectation"
            << (player->Failures() == 1 ? "" : "s") << " failed\n";
        status = kExitExpectFailed;
    }
    // The dump and the screenshot show the state the run ended in, also after an error.
    try {
        if (!options.DumpPath.empty())
            player->WriteDump(options.DumpPath);
        if (!options.ShotPath.empty())
            player->WriteShot(options.ShotPath);
    } catch (const std::exception& e) {
        log << "kwplay: " << e.what() << "\n";
        status = kExitError;
    }
    // The form is freed before the errors are counted, because freeing can itself report some,
    // such as an INI file that cannot be written. Left to the destructor, those would come too
    // late for the status.
    player->FreeForm();
    if (player->ReportedErrors() > 0)
        status = kExitError;
    return status;
}

} // namespace kw
