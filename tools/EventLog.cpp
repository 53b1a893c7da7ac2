/*
 * Logs the events that a form's components raise by putting a handler on each event property that
 * is still free. BindAll and BindTree walk the components, and TEventWatch remembers which were
 * done, so both can be repeated after new components appear. The handlers write into a TState they
 * share with the log; they consult the current choice of names when an event comes, not when they
 * are bound. ParseEventList and FormatEventList turn lists of event names from script text and
 * back.
 */
#include "tools/EventLog.h"

#include "kwdock/core/Component.h"
#include "kwdock/core/Strings.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/runtime/kwDockBr.h"
#include "tools/RuntimeProperties.h"
#include "tools/StateDump.h"

#include <algorithm>

namespace kw {

// Remembers the components whose events are bound, and forgets one when it is freed, so
// that a new component at the same address is bound too.
class TEventWatch final : public TComponent {
  public:
    TEventWatch() : TComponent(nullptr) {}
    ~TEventWatch() override {
        // Withdraws from the components still alive, which would otherwise notify a watch that is
        // gone.
        for (TComponent* c : bound_)
            RemoveFreeNotification(c);
    }
    bool Has(TComponent* c) const { return std::ranges::find(bound_, c) != bound_.end(); }
    void Add(TComponent* c) {
        bound_.push_back(c);
        FreeNotification(c);
    }

  protected:
    // A freed component only leaves the list here; its handlers go with it.
    void Notification(TComponent* component, TOperation operation) override {
        if (operation == opRemove)
            std::erase(bound_, component);
        TComponent::Notification(component, operation);
    }

  private:
    std::vector<TComponent*> bound_;
};

namespace {

std::string Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return std::string(s);
}

} // namespace

bool TEventLog::TState::Wants(const std::string& fullName, const std::string& event) const {
    if (All)
        return true;
    // With no names chosen the three frequent events are left out. Otherwise "OnDocked" matches
    // that event of any component, while "Bar1.OnDocked" matches it for Bar1; case does not count.
    if (Chosen.empty())
        return !SameText(event, "OnMouseMove") && !SameText(event, "OnPaint") &&
               !SameText(event, "OnResize");
    for (const std::string& c : Chosen)
        if (SameText(c, event) || SameText(c, fullName))
            return true;
    return false;
}

TEventLog::TEventLog() : state_(std::make_shared<TState>()), watch_(new TEventWatch) {}

void TEventLog::Choose(const std::vector<std::string>& names) {
    // "all" and "default" have their special meaning only when they stand alone; beside other
    // names they are compared like event names. Bound handlers share state_, so a new choice works
    // without binding again.
    state_->All = names.size() == 1 && SameText(names[0], "all");
    state_->Chosen.clear();
    if (!state_->All && !(names.size() == 1 && SameText(names[0], "default")))
        state_->Chosen = names;
}

TEventLog::~TEventLog() {
    watch_->Free();
}

void TEventLog::BindAll() {
    for (TComponent* c : ComponentsOfForms())
        BindTree(*c);
}

void TEventLog::BindTree(TComponent& root) {
    // A bar's floating window is logged under the bar's name, before the bar's own
    // walk reaches it as an unnamed form.
    if (auto* bar = dynamic_cast<TkwDockBar*>(&root); bar && bar->DockForm())
        Bind(*bar->DockForm(), ComponentLabel(bar) + ".DockForm");
    Bind(root, ComponentLabel(&root));
    for (int i = 0; i < root.ComponentCount(); ++i)
        BindTree(*root.Components(i));
}

void TEventLog::Bind(TComponent& component, const std::string& label) {
    // Makes repeated walks harmless and keeps the first label, which is why a floating window
    // bound under its bar's name is not renamed later.
    if (watch_->Has(&component))
        return;
    watch_->Add(&component);
    for (const TPropInfo* info : component.ClassType().Properties()) {
        // An event that already has a handler keeps it, so logging does not replace the form's own
        // reactions.
        if (info->Kind != TPropKind::Event || !info->EventAssigned || !info->SetEventCall ||
            info->EventAssigned(component))
            continue;
        // The handler holds its own share of the state and a copy of the name, so it needs neither
        // the log nor the component's current name when it runs.
        info->SetEventCall(component,
                           [state = state_, name = label + "." + info->Name, event = info->Name] {
                               if (!state->Wants(name, event))
                                   return;
                               state->Entries.push_back(name);
                               // Entries is emptied by Take and Clear; History keeps the event for
                               // the dump.
                               state->History.push_back(name);
                           });
    }
}

std::vector<std::string> TEventLog::Take() {
    std::vector<std::string> out;
    out.swap(state_->Entries);
    return out;
}

std::vector<std::string> ParseEventList(const std::string& text) {
    std::string body = Trimmed(text);
    if (body.size() >= 2 && body.front() == '(' && body.back() == ')')
        body = Trimmed(std::string_view(body).substr(1, body.size() - 2));
    std::vector<std::string> out;
    // "(none)" has lost its parentheses by now and matches "none", so the text FormatEventList
    // writes for no events reads back as no events.
    if (body.empty() || SameText(body, "none") || SameText(body, "(none)"))
        return out;
    size_t start = 0;
    while (true) {
        const size_t comma = body.find(',', start);
        // "a, b" has its comma at 1: the first piece is substr(0, 1), the next starts at 2 and
        // runs to the end, and its blank is trimmed. Two commas in a row give an empty name.
        out.push_back(Trimmed(std::string_view(body).substr(
            start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return out;
}

std::string FormatEventList(const std::vector<std::string>& events) {
    if (events.empty())
        return "(none)";
    std::string s;
    for (const std::string& e : events)
        s += (s.empty() ? "" : ", ") + e;
    return s;
}

} // namespace kw
