#pragma once
// The runner's event log: a logging handler on every event property of the forms'
// components that the form leaves unassigned, and the list of events raised since the
// last check ("Bar1.OnDocked", "Bar1.DockForm.OnShow"). What is logged is chosen by event
// name (OnDocked) or full name (Bar1.OnDocked); by default every event but the ones that
// come with each pointer move, paint and size change (OnMouseMove, OnPaint, OnResize).

#include <memory>
#include <string>
#include <vector>

namespace kw {

class TComponent;
class TEventWatch;

class TEventLog {
  public:
    TEventLog();
    ~TEventLog();
    TEventLog(const TEventLog&) = delete;
    TEventLog& operator=(const TEventLog&) = delete;

    // Binds the logger to the unassigned events of every component of every form (the
    // floating windows of bars included) not bound before; events a script or the
    // program assigns later are left alone.
    void BindAll();
    // The same for `root` and the components it owns, forms or not.
    void BindTree(TComponent& root);
    // Events raised since the last Take (or Clear), oldest first; Take empties the list.
    std::vector<std::string> Take();
    // Pending: the events since the last Take; History: every event logged in the run.
    const std::vector<std::string>& Pending() const { return state_->Entries; }
    const std::vector<std::string>& History() const { return state_->History; }
    void Clear() { state_->Entries.clear(); }
    // The events to log from now on: names or full names; "all" for every event;
    // "default" (or an empty list) for the default choice.
    void Choose(const std::vector<std::string>& names);

    struct TState {
        std::vector<std::string> Entries;
        std::vector<std::string> History;
        std::vector<std::string> Chosen; // empty: the default choice
        bool All = false;
        bool Wants(const std::string& fullName, const std::string& event) const;
    };

  private:
    void Bind(TComponent& component, const std::string& label);

    // Shared with the handlers, which may run after the log is gone (a form freed late).
    std::shared_ptr<TState> state_;
    TEventWatch* watch_; // the components bound so far
};

// "Bar1.OnDocked, Bar1.OnDocked" as a list; blanks around names do not count, and an
// empty text or "()" is no events.
std::vector<std::string> ParseEventList(const std::string& text);
std::string FormatEventList(const std::vector<std::string>& events);

} // namespace kw
