// The dock bar component: construction, loading, destruction, property behaviour, the
// spacer control and the INI persistence of the bar's placement.

#include "kwdock/controls/FocusPanes.h"
#include "kwdock/controls/Menus.h"
#include "kwdock/controls/Publish.h"
#include "kwdock/core/ClassRegistry.h"
#include "kwdock/core/IniFile.h"
#include "kwdock/core/Strings.h"
#include "kwdock/runtime/kwDockBr.h"
#include "kwdock/runtime/kwDockBrLayoutCache.h"
#include "kwdock/win/MessageViews.h"
#include "kwdock/win/Messages.h"
#include "kwdock/win/Metrics.h"
#include "kwdock/win/Monitors.h"

#include <algorithm>
#include <utility>

namespace kw {

bool gDragging = false;

// --- Class descriptions --------------------------------------------------------------

const TClassInfo& TkwDockBar::StaticClass() {
    return DescribeClass<TkwDockBar>("TkwDockBar", TCustomPanel::StaticClass(), [](auto& b) {
        b.Creatable();
        b.Int("BorderWidth", &TCustomPanel::BorderWidth, &TCustomPanel::SetBorderWidth).Default(4);
        PublishCaption(b);
        PublishColor(b, clBtnFace);
        PublishCtl3D(b);
        PublishDragCursor(b);
        PublishDragMode(b);
        PublishEnabled(b);
        b.Int("FloatHeight", &TkwDockBar::GetFloatHeight, &TkwDockBar::SetFloatHeight)
            .WrittenAlways();
        b.Int("FloatLeft", &TkwDockBar::GetFloatLeft, &TkwDockBar::SetFloatLeft).WrittenAlways();
        b.Int("FloatTop", &TkwDockBar::GetFloatTop, &TkwDockBar::SetFloatTop).WrittenAlways();
        b.Int("FloatWidth", &TkwDockBar::GetFloatWidth, &TkwDockBar::SetFloatWidth).WrittenAlways();
        PublishFont(b);
        b.Bool("Locked", &TCustomPanel::Locked, &TCustomPanel::SetLocked).Default(0);
        b.SetOf("Options", kOptionNames, &TkwDockBar::Options, &TkwDockBar::SetOptions)
            .Default(kDefaultOptionsMask);
        PublishParentColor(b, false);
        PublishParentCtl3D(b);
        PublishParentFont(b, true);
        PublishParentShowHint(b);
        PublishPopupMenu(b);
        PublishShowHint(b);
        b.Enum("Style", kDockBarStyleNames, &TkwDockBar::Style, &TkwDockBar::SetStyle)
            .WrittenAlways();
        PublishTabOrder(b);
        PublishTabStop(b, false);
        b.Object("TitleFont", [](TkwDockBar& o) -> TPersistent* { return o.TitleFont(); });
        PublishVisible(b);
        b.Int("SpacesSize", &TkwDockBar::SpacesSize, &TkwDockBar::SetSpacesSize).Default(10);
        b.Event("OnHide", &TkwDockBar::OnHide);
        b.Event("OnShow", &TkwDockBar::OnShow);
        b.Event("OnPaint", &TkwDockBar::OnPaint);
        PublishOnClick(b);
        PublishOnDblClick(b);
        b.Event("OnDragDrop", &TkwDockBar::OnDragDrop);
        b.Event("OnDragOver", &TkwDockBar::OnDragOver);
        b.Event("OnEndDrag", &TkwDockBar::OnEndDrag);
        b.Event("OnEnter", &TkwDockBar::OnEnter);
        b.Event("OnExit", &TkwDockBar::OnExit);
        PublishOnMouseDown(b);
        PublishOnMouseMove(b);
        PublishOnMouseUp(b);
        PublishOnResize(b);
        b.Enum("Dock", kDockAlignNames, &TkwDockBar::Dock, &TkwDockBar::SetDock).WrittenAlways();
        b.Int("DockHeight", &TkwDockBar::DockHeight, &TkwDockBar::SetDockHeight).WrittenAlways();
        b.Int("DockWidth", &TkwDockBar::DockWidth, &TkwDockBar::SetDockWidth).WrittenAlways();
        b.Event("OnDocked", &TkwDockBar::OnDocked);
        b.Object("Background", [](TkwDockBar& o) -> TPersistent* { return o.Background(); });
        b.Int("GapSize", &TkwDockBar::GapSize, &TkwDockBar::SetGapSize).WrittenAlways();
        b.Int("DockRow", &TkwDockBar::DockRow, &TkwDockBar::SetDockRow).Default(0);
        b.Int("DockPos", &TkwDockBar::DockPos, &TkwDockBar::SetDockPos).Default(0);
    });
}

const TClassInfo& TkwSpace::StaticClass() {
    return DescribeClass<TkwSpace>("TkwSpace", TGraphicControl::StaticClass(),
                                   [](auto& b) { b.Creatable(); });
}

void TkwDockBar::Dispatch(TMessage& message) {
    switch (message.Msg) {
    case WM_LBUTTONDBLCLK:
        wmLButtonDblClk(message);
        break;
    case WM_LBUTTONDOWN:
        wmLButtonDown(message);
        break;
    case WM_LBUTTONUP:
        wmLButtonUp(message);
        break;
    case WM_MOUSEMOVE:
        wmMouseMove(message);
        break;
    case WM_CAPTURECHANGED:
        WMCaptureChanged(message);
        break;
    case WM_CANCELMODE:
        WMCancelMode(message);
        break;
    case WM_DESTROY:
        WMDestroy(message);
        break;
    case CM_ENABLEDCHANGED:
        CMEnabledChanged(message);
        break;
    case CM_PARENTCOLORCHANGED:
        CMParentColorChanged(message);
        break;
    case CM_PARENTSHOWHINTCHANGED:
        CMParentShowHintChanged(message);
        break;
    case CM_PARENTCTL3DCHANGED:
        CMParentCtl3DChanged(message);
        break;
    case CM_PARENTFONTCHANGED:
        CMParentFontChanged(message);
        break;
    case CM_TEXTCHANGED:
        CMTextChanged(message);
        break;
    case CM_VISIBLECHANGED:
        CMVisibleChanged(message);
        break;
    case CM_CONTROLCHANGE:
        CMControlChange(message);
        break;
    case WM_SIZE:
        WMSize(message);
        break;
    case WM_PAINT:
        inherited::Dispatch(message);
        PaintFocusedTool();
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (message.Msg == WM_KILLFOCUS && KeyboardMoving())
            CancelDrag(); // a keyboard move lives only while the bar has the keys
        // A press takes the focus for its drag: no focus rectangle for the mouse.
        FFocusCue = message.Msg == WM_SETFOCUS && !gDragging;
        inherited::Dispatch(message);
        InvalidateFocusedTool();
        break;
    case WM_RBUTTONUP:
        inherited::Dispatch(message);
        if (!PopupMenu() && !Designing()) {
            const TPoint p = ClientToScreen(TWMMouse(message).Pos());
            MoveMenu()->Popup(p.X, p.Y);
        }
        break;
    default:
        inherited::Dispatch(message);
        break;
    }
}

// --- Construction and destruction ----------------------------------------------------

TkwDockBar::TkwDockBar(TComponent* owner) : TCustomPanel(owner) {
    FControlList = std::make_unique<TList<TControl>>();
    FLayout = std::make_unique<detail::DockBarLayoutCache>();

    FTitleFont = std::make_unique<TFont>();
    FTitleFont->SetName("Small Fonts");
    FTitleFont->SetSize(7);
    FTitleFont->SetColor(clCaptionText);

    FDockForm = new TDockForm(this);
    FDockForm->FDockBar = this;
    FDockForm->SetBorderStyle(bsSingle);
    FDockForm->SetAutoScroll(false);
    FDockForm->SetBorderIcons({});
    FDockForm->VertScrollBar().SetVisible(false);
    FDockForm->HorzScrollBar().SetVisible(false);

    FBackground = std::make_unique<TkwDockBack>(this);

    // FDock is still dkFloat here, so SetBounds records neither DockHeight nor DockWidth.
    SetWidth(10);
    SetHeight(10);
    SetBevelOuter(bvNone);
    SetBorderWidth(4);
    FDock = dkTop;
    FSortOrientation = 255;
    FTitleFont->OnChange = [this](TObject* sender) { FontChanged(sender); };
    SetFloatTop(0);
    SetFloatLeft(0);
    SetFloatHeight(0);
    SetFloatWidth(0);
    FOptions = kDefaultOptions;
    ResizeComponent();
    FSpacesSize = 10;
    FGapSize = 0;
}

TkwDockBar::~TkwDockBar() = default;

void TkwDockBar::Destroy() {
    CancelDrag();
    // Before the floating window goes, so the rectangle written is the window's. A failure
    // goes to the application: the bar is freed all the same.
    if (FOptions.Contains(opAutoSave)) {
        try {
            IniWrite();
        } catch (...) {
            Application->HandleException(this);
        }
    }
    if (FOverflowMenu)
        std::exchange(FOverflowMenu, nullptr)->Free();
    FTitleFont.reset();
    FControlList.reset();
    FLayout.reset();
    FBackground.reset();
    inherited::Destroy();
}

void TkwDockBar::CreateWnd() {
    inherited::CreateWnd();
    // A bar being read gets Loaded from the reader once the whole form is read.
    if (!FInitialized && !Loading())
        Loaded();
    if (!FDockParent)
        SetDockParent(Parent());
}

void TkwDockBar::Loaded() {
    // Marked first: the inherited Loaded may create the window, whose CreateWnd must not
    // run Loaded a second time.
    FInitialized = true;
    inherited::Loaded();
    SetDockParent(Parent());
    SetParentForm(GetParentForm(this));
    if (FParentForm && !Designing()) {
        auto* hook = new TkwDockFormSub(this);
        hook->SetControl(FParentForm);
        hook->SetActive(true);
    }
    SetStyle(FStyle);
    if (FOptions.Contains(opAutoSave))
        IniRead();
    SetDock(FDock);
}

// The dock parent and the parent form are referenced, not owned: when either is freed
// first (a floating bar is not among its form's children), the reference is cleared.
void TkwDockBar::SetDockParent(TWinControl* value) {
    if (value == FDockParent)
        return;
    if (FDockParent && FDockParent != FParentForm)
        FDockParent->RemoveFreeNotification(this);
    FDockParent = value;
    if (FDockParent)
        FDockParent->FreeNotification(this);
}

void TkwDockBar::SetParentForm(TCustomForm* value) {
    if (value == FParentForm)
        return;
    if (FParentForm && FParentForm != FDockParent)
        FParentForm->RemoveFreeNotification(this);
    FParentForm = value;
    if (FParentForm)
        FParentForm->FreeNotification(this);
    SetFocusPaneForm(this, value); // F6 reaches the bar from its form, docked or floating
}

void TkwDockBar::Notification(TComponent* component, TOperation operation) {
    if (operation == opRemove) {
        if (component == FParentForm)
            FParentForm = nullptr;
        // A floating bar whose dock parent goes docks on its form from then on.
        if (component == FDockParent)
            FDockParent = FParentForm && !FParentForm->Destroying() ? FParentForm : nullptr;
    }
    inherited::Notification(component, operation);
}

// --- Property accessors --------------------------------------------------------------

void TkwDockBar::SetAlign(TAlign value) {
    if (value == alClient)
        return;
    SetDock(static_cast<TDockAlign>(static_cast<uint8_t>(value)));
}

int TkwDockBar::GetFloatLeft() const {
    return FDockForm->Left();
}
int TkwDockBar::GetFloatTop() const {
    return FDockForm->Top();
}
int TkwDockBar::GetFloatWidth() const {
    return FDockForm->Width();
}
int TkwDockBar::GetFloatHeight() const {
    return FDockForm->Height();
}
void TkwDockBar::SetFloatLeft(int value) {
    FDockForm->SetLeft(value);
}
void TkwDockBar::SetFloatTop(int value) {
    FDockForm->SetTop(value);
}
void TkwDockBar::SetFloatWidth(int value) {
    FDockForm->SetWidth(value);
}
void TkwDockBar::SetFloatHeight(int value) {
    FDockForm->SetHeight(value);
}

void TkwDockBar::SetOptions(TOptions value) {
    value = TOptions::FromMask(value.Mask() & kOptionsMask);
    if (value == FOptions)
        return;
    const TOptions old = FOptions;
    FOptions = value;
    // The window's creation parameters depend on opSizeable, opCaption and opCloseBox, but
    // only a change of opSizeable recreates it.
    if (old.Contains(opSizeable) != value.Contains(opSizeable))
        FDockForm->RecreateWnd();
    if (FDock == dkFloat)
        ReSetFloatSize();
    // Without opAutoHide a floating window hidden while its form was inactive comes back.
    if (old.Contains(opAutoHide) && !value.Contains(opAutoHide) && FDock == dkFloat &&
        FloatingWindowWanted())
        FDockForm->SetVisible(true);
    // The chevron and the rows change the places of the tools and of the bars.
    if (old.Contains(opOverflow) != value.Contains(opOverflow))
        Realign();
    if (old.Contains(opShareRow) != value.Contains(opShareRow) && Parent())
        Parent()->Realign();
    Invalidate();
}

void TkwDockBar::SetStyle(TDockBarStyle value) {
    FStyle = value;
    Invalidate();
}

void TkwDockBar::SetTitleFont(const TFont* value) {
    FTitleFont->Assign(value);
}

void TkwDockBar::FontChanged(TObject*) {
    // The title font is a stored setting only; nothing draws with it.
}

void TkwDockBar::SetDockHeight(int value) {
    value = ClampExtent(value);
    if (value == FDockHeight)
        return;
    FDockHeight = value;
    if (FDock == dkTop || FDock == dkBottom)
        SetHeight(value);
}

void TkwDockBar::SetDockWidth(int value) {
    value = ClampExtent(value);
    if (value == FDockWidth)
        return;
    FDockWidth = value;
    if (FDock == dkLeft || FDock == dkRight)
        SetWidth(value);
}

void TkwDockBar::SetBackground(const TkwDockBack* value) {
    FBackground->Assign(value);
}

// --- Notifications -------------------------------------------------------------------

void TkwDockBar::DoShow() {
    FOnShow(this);
}
void TkwDockBar::DoHide() {
    FOnHide(this);
}
void TkwDockBar::TriggerDockedEvent() {
    FOnDocked(this);
}

// --- Message handlers ----------------------------------------------------------------

void TkwDockBar::CMParentColorChanged(TMessage& message) {
    if (ParentColor())
        if (auto* owner = dynamic_cast<TControl*>(Owner()))
            FDockForm->SetColor(owner->Color());
    inherited::CMParentColorChanged(message);
}

void TkwDockBar::CMParentShowHintChanged(TMessage& message) {
    if (ParentShowHint())
        if (auto* owner = dynamic_cast<TControl*>(Owner()))
            FDockForm->SetShowHint(owner->ShowHint());
    inherited::CMParentShowHintChanged(message);
}

void TkwDockBar::CMParentCtl3DChanged(TMessage& message) {
    if (ParentCtl3D())
        if (auto* owner = dynamic_cast<TWinControl*>(Owner()))
            FDockForm->SetCtl3D(owner->Ctl3D());
    inherited::CMParentCtl3DChanged(message);
}

void TkwDockBar::CMParentFontChanged(TMessage& message) {
    if (ParentFont())
        if (auto* owner = dynamic_cast<TControl*>(Owner()))
            FDockForm->Font()->Assign(owner->Font());
    inherited::CMParentFontChanged(message);
}

void TkwDockBar::CMTextChanged(TMessage& message) {
    FDockForm->SetCaption(Caption());
    inherited::CMTextChanged(message);
}

void TkwDockBar::CMVisibleChanged(TMessage& message) {
    if (!Visible())
        CancelDrag();
    if (FDock == dkFloat)
        FDockForm->SetVisible(FloatingWindowWanted());
    inherited::CMVisibleChanged(message);
    if (!Designing()) {
        if (Visible())
            DoShow();
        else
            DoHide();
    }
}

// --- Position persistence ------------------------------------------------------------

namespace {
std::string IniFileName() {
    return ExtractFileName(ChangeFileExt(ApplicationExeName(), ".ini"));
}
} // namespace

void TkwDockBar::IniWrite() {
    // One record, written at once: two programs closing together leave one or the other.
    TIniFile ini(IniFileName());
    std::vector<std::pair<std::string, int>> keys{{"FloatLeft", GetFloatLeft()},
                                                  {"FloatTop", GetFloatTop()},
                                                  {"FloatWidth", GetFloatWidth()},
                                                  {"FloatHeight", GetFloatHeight()},
                                                  {"Dock", static_cast<int>(FDock)}};
    // A bar in rows keeps its row and offset as well, in the same write.
    if (FOptions.Contains(opShareRow)) {
        keys.emplace_back("DockRow", FDockRow);
        keys.emplace_back("DockPos", FDockPos);
    }
    ini.WriteIntegers(Name(), keys);
}

void TkwDockBar::IniRead() {
    TIniFile ini(IniFileName());
    // Values from the file are brought into the coordinate range first.
    const int width = ClampExtent(ini.ReadInteger(Name(), "FloatWidth", GetFloatWidth()));
    const int height = ClampExtent(ini.ReadInteger(Name(), "FloatHeight", GetFloatHeight()));
    const int savedTop = ClampCoord(ini.ReadInteger(Name(), "FloatTop", GetFloatTop()));
    const int savedLeft = ClampCoord(ini.ReadInteger(Name(), "FloatLeft", GetFloatLeft()));
    // Pulled onto the monitor that holds most of it (the nearest where it lies on none),
    // so that a bar saved on a second monitor comes back there; with one monitor that is
    // the screen.
    const TRect screen =
        GetMonitors()[MonitorFromRect(Bounds(savedLeft, savedTop, width, height))].Bounds;
    FDockForm->SetBounds(std::max(screen.Left, savedLeft), std::max(screen.Top, savedTop), width,
                         height);
    SetFloatLeft(std::min(GetFloatLeft(), screen.Right - GetFloatWidth()));
    SetFloatTop(std::min(GetFloatTop(), screen.Bottom - GetFloatHeight()));
    // Before the placement, which puts the bar into its row; a record without the keys
    // keeps the stored ones.
    SetDockRow(ini.ReadInteger(Name(), "DockRow", FDockRow));
    SetDockPos(ini.ReadInteger(Name(), "DockPos", FDockPos));
    const int dock = ini.ReadInteger(Name(), "Dock", static_cast<int>(FDock));
    SetDock(static_cast<TDockAlign>(static_cast<uint8_t>(dock & 0xFF)));
}

// --- The spacer ----------------------------------------------------------------------

TkwSpace::TkwSpace(TComponent* owner) : TGraphicControl(owner) {
    SetControlStyle({});
    SetEnabled(false);
}

void TkwSpace::SetBounds(int left, int top, int width, int height) {
    if (auto* bar = dynamic_cast<TkwDockBar*>(Parent())) {
        width = bar->SpacesSize();
        height = bar->SpacesSize();
    }
    inherited::SetBounds(left, top, width, height);
}

void TkwSpace::Paint() {
    inherited::Paint();
    if (Designing()) {
        Canvas()->Brush().SetColor(clBlack);
        Canvas()->Brush().SetStyle(bsSolid);
        Canvas()->FrameRect(Rect(0, 0, Width(), Height()));
    }
}

// --- Registration --------------------------------------------------------------------

void RegisterDockBarClasses() {
    RegisterClass(TkwDockBar::StaticClass());
    RegisterClass(TkwSpace::StaticClass());
}

} // namespace kw
