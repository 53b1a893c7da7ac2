#pragma once
// TGradient: a two-colour table of 128 entries from a start colour towards an end colour,
// kept until a colour changes, painted as vertical bands from left to right.

#include "kwdock/core/Geometry.h"
#include "kwdock/core/Persistent.h"
#include "kwdock/gfx/Color.h"

#include <cstdint>
#include <memory>

namespace kw {

class TCanvas;

class TGradient : public TPersistent {
    KW_CLASS(TGradient, TPersistent)

  public:
    TGradient();
    ~TGradient() override;

    virtual void BuildColorTable();
    virtual void CalculateColors();
    virtual void FreeColorTable();
    virtual void PaintGradient(TCanvas& canvas, TRect r);
    virtual void ResetColors();

    // Raises EInvalidIndex "Index out of range" for an index at or past the table's size.
    TColor GetColor(uint8_t index);
    void SetStartColor(TColor value);
    void SetEndColor(TColor value);
    TColor StartColor() const { return FStartColor; }
    TColor EndColor() const { return FEndColor; }
    uint8_t ColorCount() const { return FColorCount; }
    // Whether the colour table is built (it is a cache of the two colours).
    bool HasColorTable() const { return FColors != nullptr; }

  private:
    TColor FEndColor = clBlack;
    TColor FStartColor = clWhite;
    uint8_t FColorCount = 128;
    std::unique_ptr<uint8_t[]> FColors; // FAllocatedCount entries of red, green, blue
    uint8_t FAllocatedCount = 0;
};

} // namespace kw
