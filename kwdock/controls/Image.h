#pragma once
// TImage: a picture drawn on its parent at its own size, centred, stretched to the
// control or scaled down in proportion; a transparent bitmap lets the parent show through
// its transparent colour.

#include "kwdock/controls/Controls.h"

#include <memory>

namespace kw {

class TPicture;

class TImage : public TGraphicControl {
    KW_CLASS(TImage, TGraphicControl)

  public:
    // 105 x 105, no picture.
    explicit TImage(TComponent* owner);
    ~TImage() override;

    // Every change of the picture repaints the image (and sizes it with AutoSize).
    TPicture* Picture() const { return picture_.get(); }
    void SetPicture(const TPicture* value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    bool Center() const { return center_; }
    void SetCenter(bool value);
    // Scaled down (never up) to fit, keeping its aspect; with Stretch, scaled up as well.
    bool Proportional() const { return proportional_; }
    void SetProportional(bool value);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    // Where the picture goes in the control, by the settings above.
    TRect DestRect() const;

  protected:
    void Paint() override;

  private:
    void PictureChanged(TObject* sender);
    void SetFlag(bool& flag, bool value);

    std::unique_ptr<TPicture> picture_;
    bool autoSize_ = false;
    bool center_ = false;
    bool proportional_ = false;
    bool stretch_ = false;
    bool transparent_ = false;
};

} // namespace kw
