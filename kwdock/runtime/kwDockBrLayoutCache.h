#pragma once
// What a dock bar's layout reads of its children, kept between passes while the children
// stay as they were, so that the passes over a bar of thousands of tools read one compact
// array instead of the tools themselves.

#include "kwdock/controls/Controls.h"
#include "kwdock/core/List.h"

#include <cstdint>
#include <vector>

namespace kw::detail {

// Whether a control is a TkwSpace.
bool IsSpace(const TControl* c);

// One child as the layout sees it.
struct LayoutChild {
    TControl* control = nullptr;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    TAlign align = alNone;
    bool visible = true;
    bool space = false; // a TkwSpace

    bool operator==(const LayoutChild&) const = default;
};

// MaxChildWidth, MaxChildHeight, TotalChildWidth and TotalChildHeight of the ordered list.
struct LayoutExtents {
    int maxWidth = 0;
    int maxHeight = 0;
    int totalWidth = 0;
    int totalHeight = 0;
};

class DockBarLayoutCache {
  public:
    // Reads the children again when the parent's ChildLayoutStamp says they changed. The
    // entries of the ordered list follow their controls; one that is no longer a child
    // drops out (its entry reads as none).
    void Update(const TWinControl& parent, const TList<TControl>& list);
    void Invalidate() { valid_ = false; }

    // The children in child order, and the indexes of those with an Align.
    const std::vector<LayoutChild>& Children() const { return children_; }
    const std::vector<int>& Aligned() const { return aligned_; }

    // The ordered list, as indexes into Children().
    const std::vector<int>& List() const { return list_; }
    int ListCount() const { return static_cast<int>(list_.size()); }
    const LayoutChild* ListChild(int i) const {
        const int c = list_[static_cast<size_t>(i)];
        return c < 0 ? nullptr : &children_[static_cast<size_t>(c)];
    }
    int ListChildIndex(int i) const { return list_[static_cast<size_t>(i)]; }

    // The extents of the listed children without an Align.
    const LayoutExtents& Extents();

    // Whether the ordered list is what an ordering under `orientation` with `border` would
    // make of the children as they are: the platform's sort is not stable, so only the
    // same input is known to give the same order.
    bool SortedAs(uint8_t orientation, int border) const {
        return valid_ && sorted_ && sortOrientation_ == orientation && sortBorder_ == border;
    }
    void SetList(std::vector<int> list, uint8_t orientation, int border);

    // Runs `change` on child `index` (which changes that child alone, as a bound or
    // visibility setter does) and takes the result into the records; a change that set off
    // others (an event handler's) makes the next Update read all again. False when the
    // child was freed by it.
    template <class F> bool Change(const TWinControl& parent, int index, F change) {
        TControl* c = children_[static_cast<size_t>(index)].control;
        const uint64_t before = parent.ChildLayoutStamp();
        auto alive = c->AliveToken();
        change(c);
        if (!*alive) {
            valid_ = false;
            return false;
        }
        Retake(parent, index, before);
        return true;
    }

  private:
    static LayoutChild Read(TControl* c);
    // Debug builds hold the kept reading against a fresh one each time it is used.
    void Verify(const TWinControl& parent, const TList<TControl>& list) const;
    void Retake(const TWinControl& parent, int index, uint64_t before);
    void Changed() {
        extentsValid_ = false;
        sorted_ = false;
    }

    std::vector<LayoutChild> children_;
    std::vector<int> aligned_;
    std::vector<int> list_;
    uint64_t stamp_ = 0;
    uint64_t listStamp_ = 0; // the parent's ChildListStamp the records were read at
    bool valid_ = false;
    LayoutExtents extents_;
    bool extentsValid_ = false;
    bool sorted_ = false;
    uint8_t sortOrientation_ = 255;
    int sortBorder_ = 0;
};

} // namespace kw::detail
