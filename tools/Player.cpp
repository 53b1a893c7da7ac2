#include "tools/Player.h"

#include "package/kwDkbPkg.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/Forms.h"
#include "platform/core/IniFile.h"
#include "platform/core/Strings.h"
#include "platform/core/TypeInfo.h"
#include "platform/designer/ComponentEditor.h"
#include "platform/designer/FormDesigner.h"
#include "platform/designer/Packages.h"
#include "platform/gfx/CaptionText.h"
#include "platform/present/Presenter.h"
#include "platform/stream/TextForm.h"
#include "platform/win/Desktop.h"
#include "platform/win/Messages.h"
#include "platform/win/Metrics.h"
#include "platform/win/Window.h"
#include "runtime/kwDockBr.h"
#include "tools/PropertyText.h"
#include "tools/RuntimeProperties.h"
#include "tools/StateDump.h"

#include <fstream>
#include <ostream>
#include <sstream>

namespace kw {

// Holds the loaded form and hears when it is destroyed (by a script or by its owner).
class TFormWatch final : public TComponent {
  public:
    TFormWatch() : TComponent(nullptr) {}
    TComponent* Root() const { return root_; }
    void Watch(TComponent* root) {
        if (root_)
            RemoveFreeNotification(root_);
        root_ = root;
        if (root_)
            FreeNotification(root_);
    }

  protected:
    void Notification(TComponent* component, TOperation operation) override {
        if (operation == opRemove && component == root_)
            root_ = nullptr;
        TComponent::Notification(component, operation);
    }

  private:
    TComponent* root_ = nullptr;
};

namespace {

// Grid step when looking for a point of a window that no other window covers.
constexpr int kProbeStep = 4;

void Drain() {
    ProcessPendingMessages();
}

void PressAt(int x, int y) {
    InjectMouseMove(x, y);
    InjectMouseButton(MouseButton::Left, true);
}

// The top-level window a component shows in, or 0.
HWND TopWindowOf(TComponent& c) {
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
        const HWND hit = WindowFromPoint(p);
        return hit && GetAncestorTopLevel(hit) == window;
    };
    const TPoint centre{area.Left + area.Width() / 2, area.Top + area.Height() / 2};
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
    for (TComponent* p = c; p; p = p->Owner())
        if (p->Is<TCustomForm>())
            return p;
    return nullptr;
}

// Runs command `index` of the component editor the designer has for `component`, with
// the dock bar package loaded and a designer for the component's form.
void RunVerb(TComponent& component, int index) {
    RegisterKwDkbPkg();
    LoadPackage(kKwDkbPkgName);
    TFormDesigner designer(dynamic_cast<TCustomForm*>(FormOf(&component)));
    const std::unique_ptr<TComponentEditor> editor = designer.EditorFor(&component);
    const int count = editor->GetVerbCount();
    if (index < 0 || index >= count)
        throw EConvertError(component.Name() + " has no command " + IntToStr(index) + " (it has " +
                            IntToStr(count) + ")");
    editor->ExecuteVerb(index);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw EFileError("cannot open " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out)
        throw EFileError("cannot write " + path);
}

} // namespace

TPlayer::TPlayer(const TPlayOptions& options, std::ostream& log)
    : log_(log), watch_(new TFormWatch) {
    ResetWindowSystem();
    InstallCaptionTextPainter();
    if (options.ScreenWidth > 0 && options.ScreenHeight > 0) {
        SetSystemMetric(SM_CXSCREEN, options.ScreenWidth);
        SetSystemMetric(SM_CYSCREEN, options.ScreenHeight);
    }
    if (!options.IniDir.empty()) {
        oldIniFolder_ = IniFolder();
        SetIniFolder(options.IniDir);
        iniFolderSet_ = true;
    }
    RegisterControlClasses();
    RegisterDockBarClasses();
    readOptions_.Designing = options.Design;
    // Errors the application is handed (an INI file that cannot be written while a bar is
    // freed) are printed and counted.
    Application->OnException() = [this](TObject*, const Exception& e) {
        log_ << "error: " << e.Message() << "\n";
        ++reportedErrors_;
    };
}

TPlayer::~TPlayer() {
    FreeForm();
    watch_->Free();
    Application->OnException() = nullptr;
    ResetWindowSystem();
    if (iniFolderSet_)
        SetIniFolder(oldIniFolder_);
}

void TPlayer::FreeForm() {
    if (TComponent* root = watch_->Root()) {
        watch_->Watch(nullptr);
        root->Free();
    }
}

void TPlayer::LoadFile(const std::string& path) {
    Adopt(ReadComponentTextFile(path, nullptr, readOptions_));
}

void TPlayer::LoadText(const std::string& text) {
    Adopt(ReadComponentText(text, nullptr, readOptions_));
}

void TPlayer::Adopt(TComponent* root) {
    auto* form = dynamic_cast<TCustomForm*>(root);
    if (!form) {
        const std::string cls = root->ClassName();
        root->Free();
        throw EReadError("the stored form holds a " + cls + ", not a form");
    }
    if (TComponent* old = watch_->Root()) {
        watch_->Watch(nullptr);
        old->Free();
    }
    watch_->Watch(form);
    form->Show();
    Drain();
}

TCustomForm* TPlayer::Form() const {
    return static_cast<TCustomForm*>(watch_->Root());
}

TComponent* TPlayer::FindByName(std::string_view name) const {
    const size_t dot = name.find('.');
    const std::string_view first = name.substr(0, dot);
    if (!Screen)
        return nullptr;
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TCustomForm* form = Screen->Forms(i);
        if (!SameText(form->Name(), first))
            continue;
        if (dot == std::string_view::npos)
            return form;
        return form->FindComponent(name.substr(dot + 1));
    }
    if (dot != std::string_view::npos)
        return nullptr;
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (TComponent* c = Screen->Forms(i)->FindComponent(name))
            return c;
    return nullptr;
}

TPlayer::TTarget TPlayer::ResolvePath(std::string_view path) const {
    // NAME.PROP or FORM.NAME.PROP...: the form-qualified reading wins when it names a
    // component and leaves a property behind.
    const size_t first = path.find('.');
    if (first == std::string_view::npos)
        throw EConvertError("'" + std::string(path) + "' is not NAME.PROP");
    const size_t second = path.find('.', first + 1);
    if (second != std::string_view::npos)
        if (TComponent* c = FindByName(path.substr(0, second));
            c && c->Owner() && !SameText(c->Name(), path.substr(0, first)))
            return {c, std::string(path.substr(second + 1))};
    TComponent* c = FindByName(path.substr(0, first));
    if (!c)
        throw EConvertError("no component named " + std::string(path.substr(0, first)));
    return {c, std::string(path.substr(first + 1))};
}

TComponent& TPlayer::Need(std::string_view name) const {
    TComponent* c = FindByName(name);
    if (!c)
        throw EConvertError("no component named " + std::string(name));
    return *c;
}

std::string TPlayer::ValueOf(std::string_view path) const {
    const TTarget t = ResolvePath(path);
    if (t.Property.find('.') == std::string::npos &&
        !t.Component->ClassType().FindProperty(t.Property))
        if (auto text = RuntimePropertyText(*t.Component, t.Property))
            return *text;
    const TPropertyRef ref = ResolveProperty(*t.Component, t.Property);
    return FormatProperty(*ref.Target, *ref.Info);
}

void TPlayer::Play(const std::vector<TScriptCommand>& commands) {
    for (const TScriptCommand& cmd : commands)
        Execute(cmd);
}

void TPlayer::Execute(const TScriptCommand& cmd) {
    try {
        const std::vector<int>& n = cmd.Numbers;
        switch (cmd.Op) {
        case TScriptOp::Move:
            InjectMouseMove(n[0], n[1]);
            break;
        case TScriptOp::Down:
            InjectMouseButton(MouseButton::Left, true);
            break;
        case TScriptOp::Up:
            InjectMouseButton(MouseButton::Left, false);
            break;
        case TScriptOp::Click:
            InjectClick(n[0], n[1]);
            break;
        case TScriptOp::DblClick:
            // Two clicks at one point with no time between them: the window system makes
            // the second press a double-click.
            InjectClick(n[0], n[1]);
            InjectClick(n[0], n[1]);
            break;
        case TScriptOp::Drag: {
            PressAt(n[0], n[1]);
            const int steps = n[4];
            for (int i = 1; i <= steps; ++i)
                InjectMouseMove(n[0] + (n[2] - n[0]) * i / steps, n[1] + (n[3] - n[1]) * i / steps);
            InjectMouseButton(MouseButton::Left, false);
            break;
        }
        case TScriptOp::Wait:
            AdvanceClock(static_cast<uint32_t>(n[0]));
            break;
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
            if (!readOptions_.Designing)
                throw EConvertError("verb: the form was not loaded in design mode (--design)");
            RunVerb(Need(cmd.Name), n[0]);
            break;
        }
        Drain();
    } catch (const EScriptError&) {
        throw;
    } catch (const std::exception& e) {
        throw EScriptError(e.what(), cmd.Line);
    }
}

void TPlayer::Set(const TScriptCommand& cmd) {
    const TTarget t = ResolvePath(cmd.Path);
    if (t.Property.find('.') == std::string::npos &&
        !t.Component->ClassType().FindProperty(t.Property) && IsRuntimeProperty(t.Property))
        throw EConvertError(t.Property + " can be checked, not set: set a published property");
    const TPropertyRef ref = ResolveProperty(*t.Component, t.Property);
    AssignProperty(*ref.Target, *ref.Info, cmd.Value, FormOf(t.Component));
}

void TPlayer::Expect(const TScriptCommand& cmd) {
    const TTarget t = ResolvePath(cmd.Path);
    std::string expected;
    std::string actual;
    bool sameText = false;
    if (t.Property.find('.') == std::string::npos &&
        !t.Component->ClassType().FindProperty(t.Property) && IsRuntimeProperty(t.Property)) {
        expected = CanonicalRuntimeText(t.Property, cmd.Value);
        actual = RuntimePropertyText(*t.Component, t.Property)
                     .value_or("(" + t.Component->ClassName() + " is no control)");
        sameText = SameText(t.Property, "Parent");
    } else {
        const TPropertyRef ref = ResolveProperty(*t.Component, t.Property);
        expected = CanonicalPropertyText(*ref.Info, cmd.Value, FormOf(t.Component));
        actual = FormatProperty(*ref.Target, *ref.Info);
    }
    if (sameText ? SameText(expected, actual) : expected == actual)
        return;
    ++failures_;
    log_ << "line " << cmd.Line << ": expect " << cmd.Path << " = " << expected
         << " failed: actual " << actual << "\n";
}

void TPlayer::Activate(const TScriptCommand& cmd) {
    const HWND window = TopWindowOf(Need(cmd.Name));
    if (!window || !IsWindowVisible(window) || IsIconic(window))
        throw EConvertError(cmd.Name + " has no window on the screen to press on");
    // A user presses the caption when there is one, else the window itself.
    std::optional<TPoint> point;
    TRect area;
    if (GetCaptionRect(window, area))
        point = UncoveredPoint(window, area);
    if (!point && GetWindowRect(window, area))
        point = UncoveredPoint(window, area);
    if (!point)
        throw EConvertError(cmd.Name + "'s window is covered by other windows");
    PressAt(point->X, point->Y);
    InjectMouseButton(MouseButton::Left, false);
}

void TPlayer::ShowOrHide(const TScriptCommand& cmd, bool show) {
    TComponent& c = Need(cmd.Name);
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
    Need(cmd.Name).Free();
}

void TPlayer::WriteDump(const std::string& path) const {
    WriteFile(path, DumpState().Write());
}

void TPlayer::WriteShot(const std::string& path) const {
    MakePresenter(PresenterKind::Headless)->SaveScreenshot(path);
}

void TPlayer::SaveForm(const std::string& path) const {
    TComponent* form = watch_->Root();
    if (!form)
        throw EConvertError("the form has been destroyed: nothing to save");
    WriteComponentTextFile(form, path);
}

int RunPlay(const TPlayOptions& options, std::ostream& log) {
    std::vector<TScriptCommand> script;
    try {
        if (!options.ScriptPath.empty())
            script = ParseScript(ReadFile(options.ScriptPath));
    } catch (const EScriptError& e) {
        log << options.ScriptPath << ":" << e.Line() << ": " << e.what() << "\n";
        return kExitError;
    } catch (const std::exception& e) {
        log << e.what() << "\n";
        return kExitError;
    }
    TPlayer player(options, log);
    try {
        player.LoadFile(options.FormPath);
    } catch (const EReadError& e) {
        log << options.FormPath << ":" << e.Line() << ": " << e.what() << "\n";
        return kExitError;
    } catch (const std::exception& e) {
        log << options.FormPath << ": " << e.what() << "\n";
        return kExitError;
    }
    int status = kExitOk;
    try {
        player.Play(script);
    } catch (const EScriptError& e) {
        log << options.ScriptPath << ":" << e.Line() << ": " << e.what() << "\n";
        status = kExitError;
    }
    if (status == kExitOk && player.Failures() > 0) {
        log << player.Failures() << " expectation" << (player.Failures() == 1 ? "" : "s")
            << " failed\n";
        status = kExitExpectFailed;
    }
    // The dump and the screenshot show the state the run ended in, also after an error.
    try {
        if (!options.DumpPath.empty())
            player.WriteDump(options.DumpPath);
        if (!options.ShotPath.empty())
            player.WriteShot(options.ShotPath);
    } catch (const std::exception& e) {
        log << e.what() << "\n";
        status = kExitError;
    }
    player.FreeForm();
    if (player.ReportedErrors() > 0)
        status = kExitError;
    return status;
}

} // namespace kw
