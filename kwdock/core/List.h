#pragma once
// TList: an ordered list of object references (not owned), with the platform's sort.

#include "kwdock/core/Exceptions.h"

#include <string>
#include <utility>
#include <vector>

namespace kw {

// The platform's list sort over items[l..r]: middle pivot taken by value, not stable. The
// order it leaves equal keys in is part of what callers see, so it is kept exactly; it
// works on any item type, so a caller may sort keys it read once instead of the objects.
template <class Item, class F>
void ListQuickSort(std::vector<Item>& items, int l, int r, F& compare) {
    int i;
    do {
        i = l;
        int j = r;
        const Item pivot = items[static_cast<size_t>((l + r) / 2)];
        do {
            while (compare(items[static_cast<size_t>(i)], pivot) < 0)
                ++i;
            while (compare(items[static_cast<size_t>(j)], pivot) > 0)
                --j;
            if (i <= j) {
                std::swap(items[static_cast<size_t>(i)], items[static_cast<size_t>(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (l < j)
            ListQuickSort(items, l, j, compare);
        l = i;
    } while (i < r);
}

template <class T> class TList {
  public:
    using Compare = int (*)(T* a, T* b);

    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    T* Items(int i) const {
        Check(i);
        return items_[static_cast<size_t>(i)];
    }
    T* operator[](int i) const { return Items(i); }
    T* First() const { return Items(0); }
    T* Last() const { return Items(Count() - 1); }

    int Add(T* item) {
        items_.push_back(item);
        return Count() - 1;
    }
    void Insert(int i, T* item) {
        if (i < 0 || i > Count())
            Error(i);
        items_.insert(items_.begin() + i, item);
    }
    void Delete(int i) {
        Check(i);
        items_.erase(items_.begin() + i);
    }
    // Removes the first occurrence; returns its former index or -1.
    int Remove(T* item) {
        int i = IndexOf(item);
        if (i >= 0)
            Delete(i);
        return i;
    }
    int IndexOf(const T* item) const {
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i] == item)
                return static_cast<int>(i);
        return -1;
    }
    void Exchange(int a, int b) {
        Check(a);
        Check(b);
        std::swap(items_[static_cast<size_t>(a)], items_[static_cast<size_t>(b)]);
    }
    void Move(int from, int to) {
        T* item = Items(from);
        Delete(from);
        Insert(to, item);
    }
    void Clear() { items_.clear(); }

    // The platform's quicksort: middle pivot by value, not stable. The order it leaves
    // equal keys in is part of what callers see, so it is kept exactly.
    template <class F> void Sort(F compare) {
        if (Count() > 1)
            ListQuickSort(items_, 0, Count() - 1, compare);
    }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    void Check(int i) const {
        if (i < 0 || i >= Count())
            Error(i);
    }
    [[noreturn]] static void Error(int i) {
        throw EListError("List index out of bounds (" + std::to_string(i) + ")");
    }

    std::vector<T*> items_;
};

} // namespace kw
