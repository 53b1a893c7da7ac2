#pragma once
// The stored forms the random test runs on, and the names in each that commands may use.

#include <string>
#include <vector>

namespace kw::monkey {

struct MonkeyForm {
    std::string Name;                 // as given on the command line
    std::string Text;                 // the stored form
    std::vector<std::string> Bars;    // the dock bars
    std::vector<std::string> Tools;   // buttons and spacers on the bars
    std::vector<std::string> Windows; // other windowed controls (panels)
};

const std::vector<MonkeyForm>& MonkeyForms();
const MonkeyForm* FindMonkeyForm(const std::string& name);

} // namespace kw::monkey
