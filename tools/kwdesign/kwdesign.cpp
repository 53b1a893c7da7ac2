// kwdesign: the visual form designer. Live on the X11 desktop when there is a display (with
// --desktop, the whole screen in one X11 window); headless with a script (and a
// screenshot) for tests.

#include "kwdock/controls/Forms.h"
#include "kwdock/present/Presenter.h"
#include "tools/CommandLine.h"
#include "tools/kwdesign/DesignScript.h"
#include "tools/kwdesign/DesignerApp.h"

#include <iostream>

int main(int argc, char** argv) {
    using namespace kw;
    TDesignOptions options;
    try {
        options = ParseDesignCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const EUsageError& e) {
        std::cerr << "kwdesign: " << e.what() << "\n" << DesignUsageText();
        return kExitError;
    }
    if (options.Help) {
        std::cout << DesignHelpText();
        return kExitOk;
    }
    if (options.Version) {
        std::cout << DesignVersionText();
        return kExitOk;
    }
    if (options.Headless)
        return RunDesignScript(options, std::cerr);
    try {
        TDesignerApp app(options, std::cerr);
        if (app.StartFailed())
            return kExitStartFailed;
        std::unique_ptr<Presenter> presenter =
            MakePresenter(options.Desktop ? PresenterKind::X11Desktop : PresenterKind::Auto);
        if (presenter->Kind() == PresenterKind::Headless) {
            std::cerr
                << "kwdesign: no display; use --script FILE or --shot OUT.png to run headless\n";
            return kExitError;
        }
        app.FitToScreen();
        TCustomForm* main = app.MainWindow();
        presenter->Run(
            [main] { return main->Visible() ? LoopControl::Continue : LoopControl::Stop; });
    } catch (const std::exception& e) {
        std::cerr << "kwdesign: " << e.what() << "\n";
        return kExitError;
    }
    return kExitOk;
}
