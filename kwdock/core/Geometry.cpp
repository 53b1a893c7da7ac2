/*
 * Computes the common part and the hull of two rectangles, normalising an empty result to all
 * zeros.
 */
#include "kwdock/core/Geometry.h"

#include <algorithm>

namespace kw {

bool IntersectRect(TRect& dst, const TRect& a, const TRect& b) {
    // Built in a local before dst is written, so dst may be the same object as a or b.
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
    if (IsRectEmpty(r)) {
        dst = {};
        return false;
    }
    dst = r;
    return true;
}

bool UnionRect(TRect& dst, const TRect& a, const TRect& b) {
    if (IsRectEmpty(a)) {
        dst = IsRectEmpty(b) ? TRect{} : b;
    } else if (IsRectEmpty(b)) {
        dst = a;
    } else {
        dst = {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
               std::max(a.Bottom, b.Bottom)};
    }
    return !IsRectEmpty(dst);
}

} // namespace kw
