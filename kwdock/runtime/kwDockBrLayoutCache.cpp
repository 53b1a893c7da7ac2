// Keeping a dock bar's reading of its children between layout passes.

#include "kwdock/runtime/kwDockBrLayoutCache.h"

#include "kwdock/runtime/kwDockBr.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace kw::detail {

// Keeps one record per child of the bar, plus the control list as indexes into those records, so
// that a layout pass need not read every control again. Update compares the parent's stamps with
// those kept and rereads the children only when they differ. Extents sums up the listed records on
// first demand, and SetList takes over a new order after sorting. Retake follows a single child's
// change, so the other records can stay in use.
bool IsSpace(const TControl* c) {
    // The class chain answers without the string compares of a dynamic cast.
    static const TClassInfo& space = TkwSpace::StaticClass();
    return c->InheritsFrom(space);
}

LayoutChild DockBarLayoutCache::Read(TControl* c) {
    return {c, c->Left(), c->Top(), c->Width(), c->Height(), c->Align(), c->Visible(), IsSpace(c)};
}

void DockBarLayoutCache::Update(const TWinControl& parent, const TList<TControl>& list) {
    if (valid_ && stamp_ == parent.ChildLayoutStamp()) {
        Verify(parent, list);
        return;
    }
    const int count = parent.ControlCount();
    // The indexes in the list stay right only while the same children stand in the same order; a
    // moved or resized child alone does not upset them.
    const bool sameChildren = !children_.empty() && listStamp_ == parent.ChildListStamp() &&
                              static_cast<int>(children_.size()) == count;
    children_.resize(static_cast<size_t>(count));
    aligned_.clear();
    for (int i = 0; i < count; ++i) {
        LayoutChild& r = children_[static_cast<size_t>(i)];
        r = Read(parent.Controls(i));
        if (r.align != alNone)
            aligned_.push_back(i);
    }
    if (!sameChildren || static_cast<int>(list_.size()) != list.Count()) {
        std::unordered_map<const TControl*, int> index;
        index.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            index.emplace(children_[static_cast<size_t>(i)].control, i);
        list_.clear();
        for (TControl* c : list) {
            const auto it = index.find(c);
            // A listed control that is no longer a child gets -1, which keeps the positions here
            // in step with the bar's list.
            list_.push_back(it == index.end() ? -1 : it->second);
        }
    }
    stamp_ = parent.ChildLayoutStamp();
    listStamp_ = parent.ChildListStamp();
    valid_ = true;
    Changed();
}

// Runs when Update keeps its records, and compares them with the live controls in debug builds
// only; with NDEBUG the body is empty.
void DockBarLayoutCache::Verify([[maybe_unused]] const TWinControl& parent,
                                [[maybe_unused]] const TList<TControl>& list) const {
#ifndef NDEBUG
    const auto fail = [](const char* what) {
        std::fprintf(stderr, "dock bar layout: the kept reading of the children is stale (%s)\n",
                     what);
        std::abort();
    };
    if (static_cast<int>(children_.size()) != parent.ControlCount())
        fail("child count");
    for (int i = 0; i < parent.ControlCount(); ++i)
        if (children_[static_cast<size_t>(i)] != Read(parent.Controls(i)))
            fail("a child");
    if (static_cast<int>(list_.size()) != list.Count())
        fail("list length");
    for (int i = 0; i < list.Count(); ++i)
        if (list_[static_cast<size_t>(i)] < 0 ||
            children_[static_cast<size_t>(list_[static_cast<size_t>(i)])].control != list[i])
            fail("a list entry");
#endif
}

// Hidden children count too, as only the Align is tested. Sums run in 64 bits and are saturated at
// the end: widths 20, 30 and 25 give maxWidth 30 and totalWidth 75.
const LayoutExtents& DockBarLayoutCache::Extents() {
    if (extentsValid_)
        return extents_;
    LayoutExtents e;
    int64_t totalWidth = 0;
    int64_t totalHeight = 0;
    for (int i = 0; i < ListCount(); ++i) {
        const LayoutChild* c = ListChild(i);
        if (!c || c->align != alNone)
            continue;
        e.maxWidth = std::max(e.maxWidth, c->width);
        e.maxHeight = std::max(e.maxHeight, c->height);
        totalWidth += c->width;
        totalHeight += c->height;
    }
    e.totalWidth = Saturate(totalWidth);
    e.totalHeight = Saturate(totalHeight);
    extents_ = e;
    extentsValid_ = true;
    return extents_;
}

void DockBarLayoutCache::SetList(std::vector<int> list, uint8_t orientation, int border) {
    list_ = std::move(list);
    // The extents cover listed children only, so a new list can change them.
    extentsValid_ = false;
    sorted_ = true;
    sortOrientation_ = orientation;
    sortBorder_ = border;
}

// With `before` at 7, a changed child must leave the parent's stamp at 8 and an unchanged one at
// 7. Any other value means something else changed as well, and the next Update rereads everything.
// A new Align also forces that, because the aligned indexes are rebuilt only there.
void DockBarLayoutCache::Retake(const TWinControl& parent, int index, uint64_t before) {
    LayoutChild& r = children_[static_cast<size_t>(index)];
    const LayoutChild now = Read(r.control);
    const bool changed = now != r;
    // The records hold only if this child's own change was all that happened.
    if (!valid_ || stamp_ != before || now.align != r.align ||
        parent.ChildLayoutStamp() != before + (changed ? 1 : 0)) {
        valid_ = false;
        return;
    }
    stamp_ = parent.ChildLayoutStamp();
    if (changed) {
        r = now;
        Changed();
    }
}

} // namespace kw::detail
