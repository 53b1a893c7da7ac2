#pragma once
// TBitBtn: a push button with a glyph beside its caption. A Kind other than bkCustom gives
// the button its usual caption, glyph, modal result and default or cancel role (bkClose
// closes the form); a Glyph of its own replaces the kind's.

#include "kwdock/controls/Button.h"
#include "kwdock/controls/ButtonGlyph.h"
#include "kwdock/gfx/Bitmap.h"

#include <memory>

namespace kw {

enum class TBitBtnKind : uint8_t {
    bkCustom,
    bkOK,
    bkCancel,
    bkHelp,
    bkYes,
    bkNo,
    bkClose,
    bkAbort,
    bkRetry,
    bkIgnore,
    bkAll
};
using enum TBitBtnKind;

enum class TButtonLayout : uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
using enum TButtonLayout;

class TBitBtn : public TButton {
    KW_CLASS(TBitBtn, TButton)

  public:
    explicit TBitBtn(TComponent* owner);

    TBitmap* Glyph() const { return glyph_.get(); }
    void SetGlyph(const TBitmap* value);
    // Images in the glyph: up, disabled, pressed, down.
    TNumGlyphs NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(TNumGlyphs value);
    TBitBtnKind Kind() const { return kind_; }
    // Gives the button the kind's caption, modal result and default or cancel role.
    void SetKind(TBitBtnKind value);
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout value);
    // Pixels from the edge to the glyph; -1 centres glyph and caption together.
    int Margin() const { return margin_; }
    void SetMargin(int value);
    // Pixels between glyph and caption.
    int Spacing() const { return spacing_; }
    void SetSpacing(int value);

    // The caption and result a kind gives.
    static std::string KindCaption(TBitBtnKind kind);
    static TModalResult KindModalResult(TBitBtnKind kind);

    void Click() override;

  protected:
    void PaintFace(TCanvas& canvas, const TRect& face, bool pressed) override;

  private:
    void Changed(int& field, int value);
    // The glyph drawn: the button's own, else its kind's (made once per kind).
    const TBitmap* ShownGlyph(TNumGlyphs& numGlyphs) const;

    std::unique_ptr<TBitmap> glyph_;
    TNumGlyphs numGlyphs_ = 1;
    TBitBtnKind kind_ = bkCustom;
    TButtonLayout layout_ = blGlyphLeft;
    int margin_ = -1;
    int spacing_ = 4;
};

} // namespace kw
