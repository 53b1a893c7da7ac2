/*
 * Builds a form from stored text and turns what its bars and buttons raise into sentences in a
 * status label. The constructor registers classes and named handlers before it reads the text,
 * then fills in the bar events left unassigned and notes where each bar is. After that, bar events
 * meet in ReportPlace, which compares PlaceReport's sentence with the one kept in reported_, while
 * tool and colour clicks write the label directly. form_ stays null until the read is over, so
 * code that an event can reach during it has to cope with null.
 */
#include "demo/DemoForm.h"

#include "kwdock/controls/Buttons.h"
#include "kwdock/controls/ControlClasses.h"
#include "kwdock/core/Events.h"
#include "kwdock/core/Exceptions.h"
#include "kwdock/stream/TextForm.h"

#include <array>
#include <utility>

namespace kw::demo {

namespace {

// Has to hold the same names the constructor registers: a failed read and the destructor both
// unregister from this table, and a name left out would keep a handler with a dangling `this`.
constexpr std::array<const char*, 6> kHandlerNames = {"ToolClick", "ColourClick", "BarDocked",
                                                      "BarHidden", "BarShown",    "ShowBars"};

// The colour each swatch button gives the status text.
constexpr std::array<std::pair<std::string_view, TColor>, 6> kSwatches = {{
    {"RedButton", clRed},
    {"GreenButton", clGreen},
    {"BlueButton", clBlue},
    {"YellowButton", clOlive},
    {"BlackButton", clBlack},
    {"WhiteButton", clWhite},
}};

// A bar without a caption goes by its name; a null control, or one that is no dock bar, gives
// "form".
std::string BarTitle(const TControl* control) {
    if (const auto* bar = dynamic_cast<const TkwDockBar*>(control))
        return bar->Caption().empty() ? bar->Name() : bar->Caption();
    return "form";
}

} // namespace

void RegisterDemoClasses() {
    RegisterControlClasses();
    RegisterDockBarClasses();
}

std::string DockPlaceText(TDockAlign dock) {
    switch (dock) {
    case dkTop:
        return "docked at the top";
    case dkBottom:
        return "docked at the bottom";
    case dkLeft:
        return "docked on the left";
    case dkRight:
        return "docked on the right";
    case dkFloat:
        break;
    }
    // Reached by dkFloat and by a value outside the cases above, so no path ends without a text.
    return "floating";
}

DemoForm::DemoForm(std::string_view text) {
    RegisterDemoClasses();
    using Handler = TNotifyEvent::Handler;
    RegisterHandler("ToolClick", Handler([this](TObject* s) { ToolClick(s); }));
    RegisterHandler("ColourClick", Handler([this](TObject* s) { ColourClick(s); }));
    RegisterHandler("BarDocked", Handler([this](TObject* s) { BarDocked(s); }));
    RegisterHandler("BarHidden", Handler([this](TObject* s) { BarHidden(s); }));
    RegisterHandler("BarShown", Handler([this](TObject* s) { BarShown(s); }));
    RegisterHandler("ShowBars", Handler([this](TObject* s) { ShowBars(s); }));
    try {
        TComponent* root = ReadComponentText(std::string(text), nullptr);
        form_ = dynamic_cast<TForm*>(root);
        if (!form_) {
            // Nothing else holds a root of the wrong class, so it is freed before the throw.
            root->Free();
            throw EInvalidOperation("The demo's stored form does not hold a TForm");
        }
    } catch (...) {
        // A constructor that throws gets no destructor call, so the handlers, which capture
        // `this`, are taken back here before the exception goes on.
        for (const char* name : kHandlerNames)
            UnregisterHandler(name);
        throw;
    }
    for (TkwDockBar* bar : Bars()) {
        // Any form's bars report their places, not only the demo's own.
        if (!bar->OnDocked())
            bar->OnDocked() = [this](TObject* s) { BarDocked(s); };
        if (!bar->OnHide())
            bar->OnHide() = [this](TObject* s) { BarHidden(s); };
        if (!bar->OnShow())
            bar->OnShow() = [this](TObject* s) { BarShown(s); };
        // Floating raises no OnDocked: its window appearing is what tells.
        if (TDockForm* window = bar->DockForm(); window && !window->OnShow())
            window->OnShow() = [this, bar](TObject*) { ReportPlace(*bar); };
        // Without this entry, the first event of a bar that has not moved would count as news and
        // replace the text set below.
        reported_[bar] = PlaceReport(*bar);
    }
    SetStatus("Ready: click a tool button, or drag a bar.");
}

DemoForm::~DemoForm() {
    if (form_)
        form_->Free();
    for (const char* name : kHandlerNames)
        UnregisterHandler(name);
}

TkwDockBar& DemoForm::Bar(std::string_view name) const {
    auto* bar = dynamic_cast<TkwDockBar*>(form_->FindComponent(name));
    // Null stands for an unknown name and for a component of another class alike.
    if (!bar)
        throw EInvalidOperation("The demo's form has no bar named " + std::string(name));
    return *bar;
}

std::vector<TkwDockBar*> DemoForm::Bars() const {
    std::vector<TkwDockBar*> bars;
    for (int i = 0; form_ && i < form_->ComponentCount(); ++i)
        if (auto* bar = dynamic_cast<TkwDockBar*>(form_->Components(i)))
            bars.push_back(bar);
    return bars;
}

TLabel* DemoForm::Status() const {
    // Docking events arrive while the form is still being read, before the label exists.
    return form_ ? dynamic_cast<TLabel*>(form_->FindComponent("StatusLabel")) : nullptr;
}

void DemoForm::SetStatus(const std::string& text) {
    if (TLabel* status = Status())
        status->SetCaption(text);
}

void DemoForm::ToolClick(TObject* sender) {
    const auto* button = dynamic_cast<const TSpeedButton*>(sender);
    if (!button)
        return;
    const std::string name = button->Hint().empty() ? button->Name() : button->Hint();
    SetStatus("You clicked \"" + name + "\" on the " + BarTitle(button->Parent()) + " bar.");
}

void DemoForm::ColourClick(TObject* sender) {
    const auto* button = dynamic_cast<const TSpeedButton*>(sender);
    TLabel* status = Status();
    if (!button || !status)
        return;
    for (const auto& [name, colour] : kSwatches)
        if (button->Name() == name)
            status->Font()->SetColor(colour);
    SetStatus("This text is now " + button->Hint() + ".");
}

void DemoForm::BarDocked(TObject* sender) {
    const auto* bar = dynamic_cast<const TkwDockBar*>(sender);
    if (!bar)
        return;
    // OnDocked tells of a docking even when the bar docks where it was.
    reported_.erase(bar);
    // With its entry gone, the bar counts as new in ReportPlace, so the label is written even when
    // the sentence is the same as before.
    ReportPlace(*bar);
}

void DemoForm::BarHidden(TObject* sender) {
    if (const auto* bar = dynamic_cast<const TkwDockBar*>(sender))
        ReportPlace(*bar);
}

void DemoForm::BarShown(TObject* sender) {
    if (const auto* bar = dynamic_cast<const TkwDockBar*>(sender))
        ReportPlace(*bar);
}

void DemoForm::ShowBars(TObject*) {
    for (TkwDockBar* bar : Bars())
        bar->SetVisible(true);
}

void DemoForm::ReportPlace(const TkwDockBar& bar) {
    // Reports come while the form is read too, before the label is there.
    if (!form_)
        return;
    const std::string text = PlaceReport(bar);
    // try_emplace leaves an existing entry and its old text alone. A bar noted as docked at the
    // top and shown again there returns below; once hidden, its sentence differs, so entry and
    // label both change.
    auto [it, added] = reported_.try_emplace(&bar, text);
    if (!added && it->second == text)
        return;
    it->second = text;
    SetStatus(text);
}

std::string PlaceReport(const TkwDockBar& bar) {
    // Tested before the dock place: a floating bar that is closed reads as hidden, and showing it
    // again yields a different sentence, which ReportPlace then lets through.
    if (!bar.Visible())
        return "The " + BarTitle(&bar) + " bar is hidden: \"Show all bars\" brings it back.";
    return "The " + BarTitle(&bar) + " bar is " + DockPlaceText(bar.Dock()) + ".";
}

} // namespace kw::demo
