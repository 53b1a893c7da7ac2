/*
 * Implements window procedures as objects: one shared default handler, and instances that wrap a
 * std::function. A registry owns the wrapped instances and counts the live ones against a limit.
 * Freeing an instance lowers that count but keeps its entry, and from then on the instance
 * forwards to DefWindowProcA. CallWindowProcA is the way in that also takes a null procedure.
 */
#include "kwdock/win/WindowProcedure.h"

#include "kwdock/win/Window.h"
#include "kwdock/win/WindowSystem.h"

#include <limits>
#include <memory>
#include <unordered_map>

namespace kw {

namespace {

class DefaultProcedure final : public WindowProcedure {
  public:
    LRESULT Call(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) override {
        return DefWindowProcA(window, msg, wParam, lParam);
    }
};

// A procedure bound to a method. The object itself is never deleted, so a stale pointer
// stays callable; freeing drops the method once no call of it is running.
class ObjectInstance final : public WindowProcedure {
  public:
    explicit ObjectInstance(std::function<void(TMessage&)> method) : method_(std::move(method)) {}

    LRESULT Call(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) override {
        // Tested on entry only: a call already running when the instance is freed still finishes
        // and returns its own Result.
        if (freed_)
            return DefWindowProcA(window, msg, wParam, lParam);
        TMessage m{msg, wParam, lParam, 0};
        ++depth_;
        // As a destructor this also runs when the method throws. With two nested calls and a free
        // in the inner one, depth goes 2 to 1 and the method stays; the outer exit reaches 0 and
        // drops it.
        struct Leave {
            ObjectInstance* self;
            ~Leave() {
                if (--self->depth_ == 0 && self->freed_)
                    self->method_ = nullptr;
            }
        } leave{this};
        method_(m);
        return m.Result;
    }

    // True only the first time, so the live count falls once per instance however often it is
    // freed.
    bool Free() {
        if (freed_)
            return false;
        freed_ = true;
        if (depth_ == 0)
            method_ = nullptr;
        return true;
    }
    bool Freed() const { return freed_; }

  private:
    std::function<void(TMessage&)> method_;
    int depth_ = 0;
    bool freed_ = false;
};

struct Instances {
    // Instances are kept for the life of the process so that stale pointers stay callable.
    std::unordered_map<const WindowProcedure*, std::unique_ptr<ObjectInstance>> all;
    std::size_t live = 0;
    std::size_t limit = std::numeric_limits<std::size_t>::max();
};

Instances& Registry() {
    static Instances instances;
    return instances;
}

} // namespace

LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!proc)
        return DefWindowProcA(window, msg, wParam, lParam);
    return proc->Call(window, msg, wParam, lParam);
}

WNDPROC DefaultWindowProcedure() {
    static DefaultProcedure proc;
    return &proc;
}

WNDPROC MakeObjectInstance(std::function<void(TMessage&)> method) {
    auto& reg = Registry();
    // An empty std::function is refused as well, because calling it would throw.
    if (!method || reg.live >= reg.limit)
        return nullptr;
    auto instance = std::make_unique<ObjectInstance>(std::move(method));
    // Taken before the move, which leaves `instance` empty.
    WNDPROC proc = instance.get();
    reg.all.emplace(proc, std::move(instance));
    ++reg.live;
    return proc;
}

void FreeObjectInstance(WNDPROC proc) {
    auto& reg = Registry();
    // Null, the default procedure and other unregistered pointers are not found and are ignored.
    auto it = reg.all.find(proc);
    if (it != reg.all.end() && it->second->Free())
        --reg.live;
}

// A limit below the live count frees nothing; it only makes new requests fail.
void SetObjectInstanceLimit(std::size_t limit) {
    Registry().limit = limit;
}
std::size_t LiveObjectInstanceCount() {
    return Registry().live;
}

namespace detail {
void ResetObjectInstanceLimit() {
    Registry().limit = std::numeric_limits<std::size_t>::max();
}
} // namespace detail

} // namespace kw
