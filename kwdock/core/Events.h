#pragma once
// Events: a handler slot that is called only when assigned, remembers the name of the
// handler it was bound to (for stored forms), and a registry of named handlers that
// applications fill so stored forms can bind events by name.

#include <any>
#include <functional>
#include <string>

namespace kw {

class TObject;

// Registry of application handlers by name. A handler is a std::function of the
// event's signature.
void RegisterHandlerAny(const std::string& name, std::any handler);
const std::any* FindHandlerAny(const std::string& name);
void UnregisterHandler(const std::string& name);

template <class... Args> class TEvent {
  public:
    using Handler = std::function<void(Args...)>;

    TEvent() = default;
    TEvent(Handler h) : handler_(std::move(h)) {}
    TEvent& operator=(Handler h) {
        handler_ = std::move(h);
        name_.clear();
        return *this;
    }

    explicit operator bool() const { return static_cast<bool>(handler_); }
    bool Assigned() const { return static_cast<bool>(handler_); }
    // Calls a copy of the handler, so a handler may free the object that holds the event.
    void operator()(Args... args) const {
        if (handler_) {
            const Handler handler = handler_;
            handler(args...);
        }
    }
    void Clear() {
        handler_ = nullptr;
        name_.clear();
    }

    // A handler that calls `call` and ignores the event's arguments (for tracing events
    // of any signature alike).
    static Handler IgnoringArguments(std::function<void()> call) {
        return [call = std::move(call)](Args...) { call(); };
    }

    // The name of the handler bound by name; empty for none or an unnamed handler.
    const std::string& HandlerName() const { return name_; }
    // Binds to the registered handler of that name. A name with no handler of this
    // signature is kept (so it is written back) but calls nothing; empty unbinds.
    void Bind(const std::string& name) {
        name_ = name;
        handler_ = nullptr;
        if (const std::any* h = name.empty() ? nullptr : FindHandlerAny(name))
            if (const Handler* fn = std::any_cast<Handler>(h))
                handler_ = *fn;
    }

  private:
    Handler handler_;
    std::string name_;
};

using TNotifyEvent = TEvent<TObject*>;

template <class... Args>
void RegisterHandler(const std::string& name, std::function<void(Args...)> handler) {
    RegisterHandlerAny(name, std::move(handler));
}

} // namespace kw
