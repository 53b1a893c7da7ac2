#pragma once
// TSpeedButton: a tool button drawn on its parent, with a glyph, a caption, raised or flat
// looks, a pressed look while the left button is held over it, and sticky Down states
// shared by a group.

#include "kwdock/controls/ButtonGlyph.h"
#include "kwdock/controls/Controls.h"
#include "kwdock/gfx/Bitmap.h"

#include <memory>

namespace kw {

class TSpeedButton : public TGraphicControl {
    KW_CLASS(TSpeedButton, TGraphicControl)

  public:
    // 23 x 22, no group.
    explicit TSpeedButton(TComponent* owner);

    // A bitmap, as the platform's speed buttons have it (Glyph.Data in stored forms).
    TBitmap* Glyph() const { return glyph_.get(); }
    // A copy of the bitmap; none empties the glyph.
    void SetGlyph(const TBitmap* value);
    // Images in the glyph, side by side: up, disabled, pressed, down.
    TNumGlyphs NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(TNumGlyphs value);
    bool Flat() const { return flat_; }
    void SetFlat(bool value);
    // Only in a group (GroupIndex > 0) does a button stay down.
    bool Down() const { return down_; }
    void SetDown(bool value);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool value);
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int value);
    // Drawn pressed: held under the pointer, or Down.
    bool Pressed() const { return pressed_ || down_; }
    // The pointer is over a flat button (it then shows its raised frame).
    bool Hot() const { return hot_; }

    void Click() override;

  protected:
    void Paint() override;
    void Dispatch(TMessage& message) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void CMMouseEnter(TMessage& message);
    void CMMouseLeave(TMessage& message);

  private:
    void GlyphChanged(TObject* sender);
    void UpdateGroup();
    void SetHot(bool value);

    std::unique_ptr<TBitmap> glyph_;
    TNumGlyphs numGlyphs_ = 1;
    bool flat_ = false;
    bool down_ = false;
    bool allowAllUp_ = false;
    int groupIndex_ = 0;
    bool pressed_ = false;  // the left button is held and the pointer is over the button
    bool tracking_ = false; // the left button went down on the button and is still held
    bool hot_ = false;
};

} // namespace kw
