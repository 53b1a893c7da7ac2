// A form read from a stored form, with a bar whose place is kept across runs: the bar has
// opAutoSave, so it reads its place from the program's INI file (stored-form.ini in
// $KW_INI_DIR, else $XDG_CONFIG_HOME, else ~/.config) when it is loaded, and writes it there
// when it is freed.
//   stored-form [FORM] [--headless] [--dock dkTop|dkBottom|dkLeft|dkRight|dkFloat] [--shot FILE]
// FORM is bar.dfm in the program's folder unless given; --dock moves the bar before the end.
#include <exception>
#include <functional>
#include <iostream>
#include <kwdock/controls/ControlClasses.h>
#include <kwdock/controls/Forms.h>
#include <kwdock/core/Events.h>
#include <kwdock/core/IniFile.h>
#include <kwdock/core/Strings.h>
#include <kwdock/gfx/CaptionText.h>
#include <kwdock/present/Presenter.h>
#include <kwdock/runtime/kwDockBr.h>
#include <kwdock/stream/TextForm.h>
#include <optional>
#include <stdexcept>
#include <string>

using namespace kw;

namespace {

const std::string& DockName(TDockAlign dock) {
    return kDockAlignNames.Names[static_cast<int>(dock)];
}

struct Options {
    std::string FormFile;
    bool Headless = false;
    std::optional<TDockAlign> Dock;
    std::string Shot;
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--headless") {
            options.Headless = true;
        } else if (arg == "--dock" && i + 1 < argc) {
            const int ordinal = kDockAlignNames.Ordinal(argv[++i]);
            if (ordinal < 0)
                throw std::invalid_argument("not a dock value: " + std::string(argv[i]));
            options.Dock = static_cast<TDockAlign>(ordinal);
        } else if (arg == "--shot" && i + 1 < argc) {
            options.Shot = argv[++i];
        } else if (!arg.starts_with("--") && options.FormFile.empty()) {
            options.FormFile = arg;
        } else {
            throw std::invalid_argument("usage: stored-form [FORM] [--headless] [--dock EDGE] "
                                        "[--shot FILE.png]");
        }
    }
    if (options.FormFile.empty()) {
        const std::string exe = ApplicationExeName();
        options.FormFile = exe.substr(0, exe.size() - ExtractFileName(exe).size()) + "bar.dfm";
    }
    return options;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        options = ParseOptions(argc, argv);
    } catch (const std::invalid_argument& e) {
        std::cerr << "stored-form: " << e.what() << '\n';
        return 2;
    }
    try {
        auto presenter =
            MakePresenter(options.Headless ? PresenterKind::Headless : PresenterKind::Auto);
        InstallCaptionTextPainter();
        RegisterControlClasses();
        RegisterDockBarClasses();
        // The stored form binds the bar's OnDocked to this handler by its name.
        RegisterHandler("EditBarDocked", std::function<void(TObject*)>([](TObject* sender) {
                            std::cout
                                << "docked: " << DockName(static_cast<TkwDockBar*>(sender)->Dock())
                                << '\n';
                        }));

        TComponent* root = ReadComponentTextFile(options.FormFile, nullptr);
        auto* form = dynamic_cast<TForm*>(root);
        auto* bar = form ? dynamic_cast<TkwDockBar*>(form->FindComponent("EditBar")) : nullptr;
        if (!bar) {
            root->Free();
            std::cerr << "stored-form: " << options.FormFile << " holds no form with an EditBar\n";
            return 1;
        }
        std::cout << "loaded: " << DockName(bar->Dock()) << " (" << IniFolder() << '/'
                  << ChangeFileExt(ExtractFileName(ApplicationExeName()), ".ini") << ")\n";
        form->Show();
        if (options.Dock)
            bar->SetDock(*options.Dock);

        presenter->Run(
            [form] { return form->Visible() ? LoopControl::Continue : LoopControl::Stop; });
        if (!options.Shot.empty())
            presenter->SaveScreenshot(options.Shot);
        form->Free(); // the bar writes its place as it goes
    } catch (const std::exception& e) {
        std::cerr << "stored-form: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
