/*
 * Keeps a per-thread chain of budgets through their constructors and destructors. A charge touches
 * the innermost one alone, and without a budget nothing is counted.
 */
#include "kwdock/gfx/DecodeBudget.h"

#include "kwdock/gfx/GraphicError.h"

#include <limits>
#include <string>

namespace kw {

namespace {

// One thread reads stored forms; the budget is the innermost scope's.
thread_local TDecodeBudget* current = nullptr;

} // namespace

TDecodeBudget::TDecodeBudget(int64_t pixels) : left_(pixels), outer_(current) {
    current = this;
}

TDecodeBudget::~TDecodeBudget() {
    // Scopes must end in reverse order of their start, or current would point to a destroyed
    // budget.
    current = outer_;
}

int64_t DecodeBudgetLeft() {
    return current ? current->left_ : std::numeric_limits<int64_t>::max();
}

void ChargeDecodedPixels(int64_t pixels, std::string_view what) {
    if (!current)
        return;
    if (pixels > current->left_)
        throw EInvalidGraphic(std::string(what) + " exceeds the pixels left for this form's " +
                              "pictures (" + std::to_string(current->left_) + " of " +
                              std::to_string(kFormPixelBudget) + " at most)");
    // Reached only when the charge fits, so a refused picture takes nothing.
    current->left_ -= pixels;
}

} // namespace kw
