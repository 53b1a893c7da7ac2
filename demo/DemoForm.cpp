#include "demo/DemoForm.h"

#include "platform/controls/Buttons.h"
#include "platform/controls/ControlClasses.h"
#include "platform/core/Events.h"
#include "platform/core/Exceptions.h"
#include "platform/stream/TextForm.h"

#include <array>
#include <utility>

namespace kw::demo {

namespace {

constexpr std::array<const char*, 3> kHandlerNames = {"ToolClick", "ColourClick", "BarDocked"};

// The colour each swatch button gives the status text.
constexpr std::array<std::pair<std::string_view, TColor>, 6> kSwatches = {{
    {"RedButton", clRed},
    {"GreenButton", clGreen},
    {"BlueButton", clBlue},
    {"YellowButton", clOlive},
    {"BlackButton", clBlack},
    {"WhiteButton", clWhite},
}};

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
    return "floating";
}

DemoForm::DemoForm(std::string_view text) {
    RegisterDemoClasses();
    using Handler = TNotifyEvent::Handler;
    RegisterHandler("ToolClick", Handler([this](TObject* s) { ToolClick(s); }));
    RegisterHandler("ColourClick", Handler([this](TObject* s) { ColourClick(s); }));
    RegisterHandler("BarDocked", Handler([this](TObject* s) { BarDocked(s); }));
    try {
        TComponent* root = ReadComponentText(std::string(text), nullptr);
        form_ = dynamic_cast<TForm*>(root);
        if (!form_) {
            root->Free();
            throw EInvalidOperation("The demo's stored form does not hold a TForm");
        }
    } catch (...) {
        for (const char* name : kHandlerNames)
            UnregisterHandler(name);
        throw;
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
    if (!bar)
        throw EInvalidOperation("The demo's form has no bar named " + std::string(name));
    return *bar;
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
    SetStatus("The " + BarTitle(bar) + " bar is " + DockPlaceText(bar->Dock()) + ".");
}

} // namespace kw::demo
