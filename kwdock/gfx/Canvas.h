#pragma once
// TCanvas: drawing through a device context with a pen, a brush and a font. Every
// operation is clipped to the context's clip rectangle and its surface.

#include "kwdock/core/Geometry.h"
#include "kwdock/core/Persistent.h"
#include "kwdock/gfx/Color.h"
#include "kwdock/gfx/Font.h"
#include "kwdock/gfx/PenBrush.h"
#include "kwdock/win/DeviceContext.h"

#include <memory>
#include <string_view>

namespace kw {

class TGraphic;
class TBitmap;
class Painter;

class TCanvas : public TPersistent {
    KW_CLASS(TCanvas, TPersistent)

  public:
    // A canvas without a context: it draws nothing until it has a handle.
    TCanvas();
    // Draws through `dc`, which stays the caller's.
    explicit TCanvas(HDC dc);
    // Draws on a surface of the caller's, through a context of its own.
    explicit TCanvas(Surface& surface);
    ~TCanvas() override;

    // The context drawn through; CreateHandle is asked for one when there is none.
    HDC Handle();
    // Switches to another context (0 for none); a context of its own is released first.
    void SetHandle(HDC dc);
    bool HandleAllocated() const { return dc_ != 0; }

    TPen& Pen() { return pen_; }
    TBrush& Brush() { return brush_; }
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    void SetPen(const TPen& pen) { pen_.Assign(&pen); }
    void SetBrush(const TBrush& brush) { brush_.Assign(&brush); }
    void SetFont(const TFont& font) { font_.Assign(&font); }

    // The drawable part of the context in canvas coordinates.
    TRect ClipRect();

    // Fills with the brush; right and bottom edges excluded.
    void FillRect(const TRect& r);
    // A one-pixel outline of r in the brush colour.
    void FrameRect(const TRect& r);
    // Filled with the brush, outlined with the pen.
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }

    void MoveTo(int x, int y) { penPos_ = {x, y}; }
    // Draws with the pen to (x, y), which is not drawn, and moves there.
    void LineTo(int x, int y);
    TPoint PenPos() const { return penPos_; }
    void SetPenPos(TPoint p) { penPos_ = p; }

    // -1 outside the drawable part.
    TColor Pixels(int x, int y);
    void SetPixels(int x, int y, TColor color);

    // Text with its top-left at (x, y); a solid brush fills the text box behind it first.
    // The pen moves to the end of the text.
    void TextOut(int x, int y, std::string_view text);
    // Like TextOut, but nothing outside r is drawn (the brush fills r when solid).
    void TextRect(const TRect& r, int x, int y, std::string_view text);
    int TextWidth(std::string_view text) const;
    int TextHeight(std::string_view text) const;
    TSize TextExtent(std::string_view text) const;

    // A graphic at its own size with its top-left at (x, y), or scaled to r.
    void Draw(int x, int y, const TGraphic& graphic);
    void StretchDraw(const TRect& r, const TGraphic& graphic);
    // Copies `source` of the bitmap into `dest` (scaling when the sizes differ); pixels of
    // `color` show the brush instead (or leave the canvas as it was with a clear brush).
    void BrushCopy(const TRect& dest, const TBitmap& bitmap, const TRect& source, TColor color);
    // Copies `source` of another canvas into `dest`, scaling when the sizes differ.
    void CopyRect(const TRect& dest, TCanvas& canvas, const TRect& source);

    // The context behind the handle, or nullptr.
    DeviceContext* Context();

  protected:
    // Subclasses that make their context on demand (a control's canvas) override this.
    virtual void CreateHandle() {}

  private:
    void ReleaseOwnDC();
    void DrawText(Painter& p, int x, int y, std::string_view text);
    void DrawGlyphs(Painter& p, int x, int y, std::u32string_view codes, uint32_t color);

    HDC dc_ = 0;
    bool ownsDC_ = false; // dc_ came from CreateSurfaceDC here and is deleted here
    TPen pen_;
    TBrush brush_;
    TFont font_;
    TPoint penPos_;
};

} // namespace kw
