#pragma once
// The demo's main form: the stored form read with the demo's event handlers bound by name
// (tool clicks, colour clicks and docking, each reported in the status label).

#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"
#include "runtime/kwDockBr.h"

#include <string>
#include <string_view>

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
    // The label that reports what the user did, or null when the form has none.
    TLabel* Status() const;

    // The handlers, also reachable by name from the stored form.
    void ToolClick(TObject* sender);
    void ColourClick(TObject* sender);
    void BarDocked(TObject* sender);

  private:
    void SetStatus(const std::string& text);

    TForm* form_ = nullptr;
};

// "at the top", "on the left", "floating" ...
std::string DockPlaceText(TDockAlign dock);

} // namespace kw::demo
