// A form with a dock bar of three buttons, docked at the left. Live in an X11 window when
// $DISPLAY is set (close it to quit); headless with --headless, --shot FILE saves the screen.
#include <exception>
#include <iostream>
#include <kwdock/controls/Buttons.h>
#include <kwdock/controls/Forms.h>
#include <kwdock/gfx/CaptionText.h>
#include <kwdock/present/Presenter.h>
#include <kwdock/runtime/kwDockBr.h>
#include <string>

using namespace kw;

int main(int argc, char** argv) {
    bool headless = false;
    std::string shot;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--shot" && i + 1 < argc) {
            shot = argv[++i];
        } else {
            std::cerr << "usage: minimal [--headless] [--shot FILE.png]\n";
            return 2;
        }
    }
    try {
        auto presenter = MakePresenter(headless ? PresenterKind::Headless : PresenterKind::Auto);
        InstallCaptionTextPainter(); // window captions drawn with the platform's fonts

        auto* form = new TForm(nullptr, TCustomForm::CreateNewTag{});
        form->SetBounds(100, 100, 480, 320);
        form->SetCaption("A bar in code");
        auto* bar = new TkwDockBar(form); // docked at the top, sizes itself
        bar->SetParent(form);
        bar->SetGapSize(2);
        for (int i = 0; i < 3; ++i) {
            auto* button = new TSpeedButton(form); // 23 x 22
            button->SetLeft(i * 25);
            button->SetCaption(std::string(1, static_cast<char>('A' + i)));
            button->SetParent(bar);
        }
        bar->OnDocked() = [](TObject* sender) {
            const auto* docked = static_cast<TkwDockBar*>(sender);
            std::cout << "docked: " << kDockAlignNames.Names[static_cast<int>(docked->Dock())]
                      << '\n';
        };
        form->Show();         // the bar's first window runs its Loaded
        bar->SetDock(dkLeft); // or dkBottom, dkRight, dkFloat

        // Live until the form is closed; headless for one frame.
        presenter->Run(
            [form] { return form->Visible() ? LoopControl::Continue : LoopControl::Stop; });
        if (!shot.empty())
            presenter->SaveScreenshot(shot);
        form->Free(); // frees the bar, its tools and its floating window
    } catch (const std::exception& e) {
        std::cerr << "minimal: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
