// The form's properties that stored forms hold besides its window: placement on the first
// show, style, menu, scaling to the screen's density, and the create, destroy and
// close-query events.

#include "kwdock/controls/Forms.h"
#include "kwdock/gfx/Font.h"
#include "kwdock/win/Metrics.h"

namespace kw {

const TEnumNames& PositionNames() {
    static const TEnumNames names{"TPosition",
                                  {"poDesigned", "poDefault", "poDefaultPosOnly",
                                   "poDefaultSizeOnly", "poScreenCenter", "poDesktopCenter",
                                   "poMainFormCenter", "poOwnerFormCenter"}};
    return names;
}

const TEnumNames& FormStyleNames() {
    static const TEnumNames names{"TFormStyle",
                                  {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"}};
    return names;
}

void TCustomForm::SetFormStyle(TFormStyle value) {
    if (value == formStyle_)
        return;
    formStyle_ = value;
    if (WindowHandle())
        RecreateWnd();
}

void TCustomForm::SetMenu(TComponent* value) {
    if (value == menu_)
        return;
    if (menu_)
        menu_->RemoveFreeNotification(this);
    menu_ = value;
    if (menu_)
        menu_->FreeNotification(this);
}

void TCustomForm::Notification(TComponent* component, TOperation operation) {
    if (operation == opRemove && component == menu_)
        menu_ = nullptr;
    inherited::Notification(component, operation);
}

bool TCustomForm::CloseQuery() {
    bool canClose = true;
    onCloseQuery_(this, canClose);
    return canClose;
}

void TCustomForm::Loaded() {
    inherited::Loaded();
    ScaleForPixelsPerInch();
}

void TCustomForm::AfterLoading() {
    inherited::AfterLoading();
    if (!Designing())
        onCreate_(this);
}

namespace {

// Bounds and fonts from `from` pixels per inch to `to`, the children with their parent.
void ScaleControl(TControl& c, int to, int from, bool bounds) {
    if (bounds)
        c.SetBounds(MulDiv(c.Left(), to, from), MulDiv(c.Top(), to, from),
                    MulDiv(c.Width(), to, from), MulDiv(c.Height(), to, from));
    if (!c.ParentFont())
        c.Font()->SetHeight(MulDiv(c.Font()->Height(), to, from));
    if (auto* w = dynamic_cast<TWinControl*>(&c))
        for (int i = 0; i < w->ControlCount(); ++i)
            ScaleControl(*w->Controls(i), to, from, true);
}

} // namespace

void TCustomForm::ScaleForPixelsPerInch() {
    if (!scaled_ || pixelsPerInch_ <= 0 || pixelsPerInch_ == kScreenPixelsPerInch)
        return;
    const int from = pixelsPerInch_;
    const int width = MulDiv(ClientWidth(), kScreenPixelsPerInch, from);
    const int height = MulDiv(ClientHeight(), kScreenPixelsPerInch, from);
    ScaleControl(*this, kScreenPixelsPerInch, from, false);
    SetClientWidth(width);
    SetClientHeight(height);
    // Its values are the screen's now; a writer that finds the file's density changed
    // writes the whole form anew once anything else changes.
    pixelsPerInch_ = kScreenPixelsPerInch;
}

void TCustomForm::PlaceOnFirstShow() {
    if (placed_ || Parent() || Designing())
        return;
    placed_ = true;
    TRect area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    switch (position_) {
    case poScreenCenter:
    case poDesktopCenter:
        break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
        TCustomForm* over = position_ == poMainFormCenter ? Application->MainForm()
                                                          : dynamic_cast<TCustomForm*>(Owner());
        if (over && over != this)
            area = over->BoundsRect();
        break;
    }
    default:
        return;
    }
    SetBounds(area.Left + (area.Width() - Width()) / 2, area.Top + (area.Height() - Height()) / 2,
              Width(), Height());
}

} // namespace kw
