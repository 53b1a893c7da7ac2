/*
 * Packs enumeration values into one 32-bit mask, so membership, union, difference and intersection
 * are single bit operations. Bit maps an ordinal to its bit, and FromMask and Mask carry the whole
 * set to and from a plain integer.
 */
#pragma once
// A set of enumeration values held as a bit mask: bit n is the value of ordinal n.

#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace kw {

template <class E> class TSet {
    static_assert(std::is_enum_v<E>, "TSet holds enumeration values");

  public:
    using Element = E;

    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> items) {
        for (E e : items)
            bits_ |= Bit(e);
    }
    // Takes the mask unfiltered: bits that match no enumerator stay in and count in Empty and in
    // comparisons.
    static constexpr TSet FromMask(uint32_t mask) {
        TSet s;
        s.bits_ = mask;
        return s;
    }

    constexpr uint32_t Mask() const { return bits_; }
    constexpr bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr TSet& Include(E e) {
        bits_ |= Bit(e);
        return *this;
    }
    constexpr TSet& Exclude(E e) {
        bits_ &= ~Bit(e);
        return *this;
    }

    friend constexpr TSet operator+(TSet a, TSet b) { return FromMask(a.bits_ | b.bits_); }
    friend constexpr TSet operator-(TSet a, TSet b) { return FromMask(a.bits_ & ~b.bits_); }
    friend constexpr TSet operator*(TSet a, TSet b) { return FromMask(a.bits_ & b.bits_); }
    // `a` is a copy, so the caller's set stays unchanged.
    friend constexpr TSet operator+(TSet a, E e) { return a.Include(e); }
    friend constexpr TSet operator-(TSet a, E e) { return a.Exclude(e); }
    friend constexpr bool operator==(TSet a, TSet b) = default;

  private:
    // Ordinals must lie in 0..31, as a larger shift is undefined. Ordinals 0 and 3 together give
    // mask 9.
    static constexpr uint32_t Bit(E e) { return uint32_t{1} << static_cast<unsigned>(e); }
    uint32_t bits_ = 0;
};

template <class T> struct IsTSet : std::false_type {};
template <class E> struct IsTSet<TSet<E>> : std::true_type {};

} // namespace kw
