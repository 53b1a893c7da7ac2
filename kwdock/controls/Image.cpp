/*
 * Shows a picture in a control that has no window of its own. The picture's change event and the
 * property setters ask for a repaint, and AutoSize first fits the control to the picture. Paint
 * takes its target from DestRect, which scales first and centres afterwards, then chooses between
 * transparent and plain drawing.
 */
#include "kwdock/controls/Image.h"

#include "kwdock/controls/Publish.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/gfx/Bitmap.h"
#include "kwdock/gfx/Graphic.h"
#include "kwdock/gfx/Picture.h"

#include <algorithm>

namespace kw {

const TClassInfo& TImage::StaticClass() {
    return DescribeClass<TImage>("TImage", TGraphicControl::StaticClass(), [](auto& b) {
        b.Creatable();
        PublishAlign(b);
        // These defaults repeat the fields' initial values in the class; keep the two in step.
        b.Bool("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize).Default(0);
        b.Bool("Center", &TImage::Center, &TImage::SetCenter).Default(0);
        PublishDragCursor(b);
        PublishDragMode(b);
        PublishEnabled(b);
        PublishParentShowHint(b);
        b.Object("Picture", [](TImage& i) -> TPersistent* { return i.Picture(); });
        PublishPopupMenu(b);
        b.Bool("Proportional", &TImage::Proportional, &TImage::SetProportional).Default(0);
        PublishShowHint(b);
        b.Bool("Stretch", &TImage::Stretch, &TImage::SetStretch).Default(0);
        b.Bool("Transparent", &TImage::Transparent, &TImage::SetTransparent).Default(0);
        PublishVisible(b);
        PublishMouseEvents(b);
    });
}

TImage::TImage(TComponent* owner) : TGraphicControl(owner), picture_(std::make_unique<TPicture>()) {
    controlStyle_ = controlStyle_ + csReplicatable;
    SetBounds(Left(), Top(), 105, 105);
    picture_->OnChange = [this](TObject* sender) { PictureChanged(sender); };
}

// Defined here because the header only declares TPicture, and unique_ptr needs the full type to
// delete it.
TImage::~TImage() = default;

void TImage::SetPicture(const TPicture* value) {
    picture_->Assign(value);
}

void TImage::SetFlag(bool& flag, bool value) {
    if (value == flag)
        return;
    flag = value;
    Invalidate();
}

void TImage::SetAutoSize(bool value) {
    SetFlag(autoSize_, value);
    // Runs even if the flag was already on, which fits the control to the picture again.
    if (value)
        PictureChanged(nullptr);
}

void TImage::SetCenter(bool value) {
    SetFlag(center_, value);
}

void TImage::SetProportional(bool value) {
    SetFlag(proportional_, value);
}

void TImage::SetStretch(bool value) {
    SetFlag(stretch_, value);
}

void TImage::SetTransparent(bool value) {
    SetFlag(transparent_, value);
}

void TImage::PictureChanged(TObject*) {
    // An empty picture leaves the size alone, so the control does not shrink to nothing.
    if (autoSize_ && picture_->Width() > 0 && picture_->Height() > 0)
        SetBounds(Left(), Top(), picture_->Width(), picture_->Height());
    Invalidate();
}

TRect TImage::DestRect() const {
    int w = picture_->Width(), h = picture_->Height();
    const int cw = Width(), ch = Height();
    // The size test guards the divisions below. Without Stretch, a picture that already fits keeps
    // its size: 50 x 50 in 105 x 105 stays as it is.
    if (w > 0 && h > 0 && (stretch_ || (proportional_ && (w > cw || h > ch)))) {
        if (proportional_) {
            // The larger of the two ratios decides, so the whole picture fits.
            if (static_cast<int64_t>(cw) * h < static_cast<int64_t>(ch) * w) {
                h = static_cast<int>(static_cast<int64_t>(h) * cw / w);
                w = cw;
            } else {
                w = static_cast<int>(static_cast<int64_t>(w) * ch / h);
                h = ch;
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    if (center_)
        return Bounds((cw - w) / 2, (ch - h) / 2, w, h);
    return Bounds(0, 0, w, h);
}

void TImage::Paint() {
    TGraphic* graphic = picture_->Graphic();
    if (!graphic || graphic->Empty())
        return;
    TCanvas& c = *Canvas();
    const TRect dest = DestRect();
    auto* bitmap = dynamic_cast<TBitmap*>(graphic);
    // A bitmap with alpha data goes to StretchDraw even if marked transparent, and so does a
    // graphic of another kind.
    if (bitmap && bitmap->Alpha().empty() && (transparent_ || bitmap->Transparent()))
        bitmap->DrawTransparent(c, dest);
    else
        c.StretchDraw(dest, *graphic);
}

} // namespace kw
