#pragma once
// The demo's main form: the stored form read with the demo's event handlers bound by name
// (tool clicks, colour clicks, every placement of a bar, a bar closed and shown again,
// each reported in the status label).

#include "kwdock/controls/Forms.h"
#include "kwdock/controls/StdCtrls.h"
#include "kwdock/runtime/kwDockBr.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kw::demo {

// The stored form compiled into the program (forms/main.dfm).
extern const std::string_view kMainFormText;

// Makes the stored forms' classes known: the controls layer's and the dock bar's.
void RegisterDemoClasses();

class DemoForm {
  public:
    // Registers the classes and the handlers, then reads the stored form `text`.
    explicit DemoForm(std::string_view text = kMainFormText);
    ~DemoForm();
    DemoForm(const DemoForm&) = delete;
    DemoForm& operator=(const DemoForm&) = delete;

    TForm& Form() const { return *form_; }
    // The bar of that name; raises EInvalidOperation when the form has none.
    TkwDockBar& Bar(std::string_view name) const;
    // Every bar of the form, in creation order.
    std::vector<TkwDockBar*> Bars() const;
    // The label that reports what the user did, or null when the form has none.
    TLabel* Status() const;

    // The handlers, also reachable by name from the stored form. Bars whose events the
    // stored form leaves unassigned get BarDocked, BarHidden and BarShown all the same.
    void ToolClick(TObject* sender);
    void ColourClick(TObject* sender);
    void BarDocked(TObject* sender);
    void BarHidden(TObject* sender);
    void BarShown(TObject* sender);
    // Shows every hidden bar (a floating bar closed by its close box comes back).
    void ShowBars(TObject* sender);

  private:
    void SetStatus(const std::string& text);
    // Reports where the bar is now, unless that is what was last reported for it: a
    // floating window shown again with its form is no new place.
    void ReportPlace(const TkwDockBar& bar);

    TForm* form_ = nullptr;
    std::map<const TkwDockBar*, std::string> reported_; // the last place told for each bar
};

// "The Standard bar is docked at the top.", "... is floating.", "... is hidden ...".
std::string PlaceReport(const TkwDockBar& bar);

// "at the top", "on the left", "floating" ...
std::string DockPlaceText(TDockAlign dock);

} // namespace kw::demo
