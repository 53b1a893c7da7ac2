#pragma once
// Enhanced metafiles, the platform's vector picture files: the header (size), and the
// records that TMetafile's own pictures use, read and written: solid brushes and pens,
// Rectangle with no pen (a filled rectangle), MoveToEx and LineTo. A file with any other
// record is "foreign": its size is read and it is kept as it is, but nothing is drawn.

#include "kwdock/core/Geometry.h"
#include "kwdock/gfx/Color.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kw {

struct EmfShape {
    bool line = false; // a line from TopLeft to BottomRight, else a filled rectangle
    TRect bounds;
    TColor color = clBlack; // an RGB colour
};

struct EmfPicture {
    int width = 0; // in pixels at 96 per inch, from the picture frame
    int height = 0;
    bool foreign = false; // holds records beyond the shapes: not drawn
    std::vector<EmfShape> shapes;
};

bool LooksLikeEmf(std::span<const uint8_t> data);
// Raises EInvalidGraphic for a malformed file.
EmfPicture DecodeEmf(std::span<const uint8_t> data);
// Shapes' colours are written as RGB (system colours resolved now).
std::vector<uint8_t> EncodeEmf(const EmfPicture& picture);

} // namespace kw
