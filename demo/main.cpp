// kwdemo: a form with dock bars in every look and background. Live in an X11 window when
// a display is there, else (or with --headless) a short tour written as screenshots.

#include "demo/DemoForm.h"
#include "demo/Options.h"
#include "demo/SavedPlaces.h"
#include "demo/Tour.h"
#include "kwdock/gfx/CaptionText.h"
#include "kwdock/present/HeadlessPresenter.h"
#include "kwdock/present/Presenter.h"
#include "kwdock/win/Desktop.h"
#include "kwdock/win/Metrics.h"
#ifdef KW_HAVE_X11
#include "kwdock/present/X11DesktopPresenter.h"
#endif

#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>

namespace kw::demo {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw EFileError("cannot open " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

PresenterKind KindFor(RunMode mode) {
    switch (mode) {
    case RunMode::Headless:
        return PresenterKind::Headless;
    case RunMode::Live:
        return PresenterKind::X11;
    case RunMode::Desktop:
        return PresenterKind::X11Desktop;
    case RunMode::Auto:
        break;
    }
    return PresenterKind::Auto;
}

int RunTour(DemoForm& demo, HeadlessPresenter& presenter, const std::string& outDir,
            const Tour::Restart& restart) {
    Tour tour(demo, presenter, outDir, restart);
    tour.Queue();
    presenter.Run();
    for (const std::string& skipped : tour.Skipped())
        std::cout << "kwdemo: the tour skips " << skipped << '\n';
    std::cout << "kwdemo: headless tour done, " << tour.Files().size() << " screenshots:\n";
    for (const std::string& file : tour.Files())
        std::cout << file << '\n';
    for (const std::string& failure : tour.Failures())
        std::cerr << "kwdemo: " << failure << '\n';
    return tour.Failures().empty() ? 0 : 1;
}

int RunLive(DemoForm& demo, Presenter& presenter) {
#ifdef KW_HAVE_X11
    if (auto* x11 = dynamic_cast<X11DesktopPresenter*>(&presenter))
        x11->SetTitle("kwdock demo");
#endif
    std::cout << "kwdemo: running live; close the demo form to quit\n";
    TForm& form = demo.Form();
    presenter.Run([&form] {
        const bool done = Application->Terminated() || !form.Visible();
        return done ? LoopControl::Stop : LoopControl::Continue;
    });
    return 0;
}

// Without a mode asked for: live when the display named by DISPLAY opens, else the tour,
// saying why when DISPLAY names a display that cannot be used.
std::unique_ptr<Presenter> ChoosePresenter(RunMode mode) {
    const char* display = std::getenv("DISPLAY");
    if (mode != RunMode::Auto || !display || !*display || !X11PresenterBuilt())
        return MakePresenter(KindFor(mode));
    try {
        return MakePresenter(PresenterKind::X11);
    } catch (const EPresenterError& e) {
        std::cerr << "kwdemo: " << e.what() << "; playing the headless tour instead\n";
        return MakePresenter(PresenterKind::Headless);
    }
}

int Run(const Options& options) {
    ResetWindowSystem();
    // Errors handed to the application (a bar that cannot save its place) are printed.
    Application->OnException() = [](TObject*, const Exception& e) {
        std::cerr << "kwdemo: " << e.Message() << '\n';
    };
    InstallCaptionTextPainter();
    std::unique_ptr<Presenter> presenter = ChoosePresenter(options.Mode);

    const std::string text =
        options.FormFile.empty() ? std::string(kMainFormText) : ReadFile(options.FormFile);
    const SavedPlaces places(options.IniDir);
    auto* headless = dynamic_cast<HeadlessPresenter*>(presenter.get());
    // The live presenters show logical pixels one to one.
    SetDeviceScale(headless ? options.Scale : 1);
    // The tour starts from the form's own places, whatever was saved, and ends by
    // reading the form again with the places it saved.
    std::unique_ptr<DemoForm> demo = places.Open(text, options.Fresh || headless);
    auto start = [&demo] {
        Application->SetMainForm(&demo->Form());
        demo->Form().Show();
        ProcessPendingMessages();
    };
    start();

    int status = 0;
    if (headless) {
        const Tour::Restart restart = [&]() -> DemoForm& {
            Application->SetMainForm(nullptr);
            demo.reset();
            demo = places.Open(text, false);
            start();
            return *demo;
        };
        status = RunTour(*demo, *headless, options.OutDir, restart);
    } else {
        status = RunLive(*demo, *presenter);
    }
    Application->SetMainForm(nullptr);
    demo.reset();
    std::cout << "kwdemo: the bars' places are kept in " << places.File() << '\n';
    return status;
}

} // namespace
} // namespace kw::demo

int main(int argc, char** argv) {
    using namespace kw::demo;
    try {
        const Options options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (options.Help) {
            std::cout << UsageText();
            return 0;
        }
        return Run(options);
    } catch (const EArgumentError& e) {
        std::cerr << "kwdemo: " << e.what() << '\n';
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "kwdemo: " << e.what() << '\n';
        return 1;
    }
}
