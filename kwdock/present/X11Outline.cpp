/*
 * Breaks focus outlines into strips one pixel thick, then cuts the strips into runs over a single
 * colour. The strips of one outline never overlap, and a list of outlines gets strips only if no
 * two of them share a pixel. Nothing is kept between calls.
 */
#include "kwdock/present/X11Outline.h"

namespace kw::x11 {

std::vector<TRect> OutlineStrips(const ScreenOutline& outline, const TRect& screen) {
    const TRect& r = outline.rect;
    std::vector<TRect> strips;
    if (IsRectEmpty(r))
        return strips;
    TRect limit;
    if (!IntersectRect(limit, outline.clip, screen))
        return strips;
    std::vector<TRect> edges{{r.Left, r.Top, r.Right, r.Top + 1}};
    if (r.Bottom - 1 > r.Top)
        edges.push_back({r.Left, r.Bottom - 1, r.Right, r.Bottom});
    // The columns leave the corners to the rows: for 0,0 to 10,5 the rows are y 0 and 4, and the
    // columns cover y 1 to 3.
    edges.push_back({r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1});
    if (r.Right - 1 > r.Left)
        edges.push_back({r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1});
    for (const TRect& edge : edges) {
        TRect part;
        if (IntersectRect(part, edge, limit))
            strips.push_back(part);
    }
    return strips;
}

std::optional<std::vector<TRect>> OutlinesStrips(const std::vector<ScreenOutline>& outlines,
                                                 const TRect& screen) {
    std::vector<TRect> all;
    for (const ScreenOutline& o : outlines) {
        const std::vector<TRect> strips = OutlineStrips(o, screen);
        // `all` holds only the earlier outlines here, since this one's strips are added after the
        // check.
        for (const TRect& s : strips)
            for (const TRect& other : all) {
                TRect shared;
                if (IntersectRect(shared, s, other))
                    return std::nullopt;
            }
        all.insert(all.end(), strips.begin(), strips.end());
    }
    return all;
}

std::vector<OutlineRun> OutlineRuns(const std::vector<TRect>& strips,
                                    const std::function<uint32_t(int x, int y)>& under) {
    std::vector<OutlineRun> runs;
    for (const TRect& s : strips) {
        const bool row = s.Width() >= s.Height();
        const int length = row ? s.Width() : s.Height();
        OutlineRun* open = nullptr;
        for (int i = 0; i < length; ++i) {
            const int x = row ? s.Left + i : s.Left;
            const int y = row ? s.Top : s.Top + i;
            const uint32_t c = under(x, y);
            if (open && open->under == c) {
                (row ? open->rect.Right : open->rect.Bottom) = (row ? x : y) + 1;
                continue;
            }
            runs.push_back({Bounds(x, y, 1, 1), c});
            // push_back may move the elements, so the pointer is taken anew after each one; it
            // starts null for each strip, so no run crosses strips.
            open = &runs.back();
        }
    }
    return runs;
}

} // namespace kw::x11
