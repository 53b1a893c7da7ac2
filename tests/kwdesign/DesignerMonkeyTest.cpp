// The random test of the designer: seeded runs of what a user does by mouse and keys
// (palette picks, clicks, drags, handle drags, keys, the bar's verb, undo and redo, cut,
// copy and paste) on a form with two bars. Whatever happened, undoing everything gives
// back the stored text of the start byte for byte and redoing everything the text of the
// end; nothing throws past the designer (and the sanitizers see no leak or fault).

#include "kwdesign/DesignerFixture.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/stream/TextForm.h"
#include "tools/kwdesign/DesignSurface.h"

#include <fstream>
#include <random>

namespace kw::test {
namespace {

// Bars that are never left without tools: an empty bar grows by its border each time it
// is read, which no undo stack can keep byte for byte.
constexpr const char* kTwoBars = R"(object Form1: TForm
  Left = 288
  Top = 144
  Width = 480
  Height = 320
  Caption = 'Form1'
  object Bar1: TkwDockBar
    object Tool1: TSpeedButton
      Left = 4
      Top = 4
    end
    object Tool2: TSpeedButton
      Left = 30
      Top = 4
    end
  end
  object Bar2: TkwDockBar
    Dock = dkLeft
    object Tool3: TSpeedButton
      Left = 4
      Top = 4
    end
  end
end
)";

class DesignerMonkeyTest : public DesignerTest {
  protected:
    std::mt19937 rng;
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    // A point on the form's client area, in screen coordinates.
    std::string FormPoint() {
        const TPoint o = Form()->ClientToScreen({0, 0});
        return std::to_string(o.X + Pick(Form()->ClientWidth())) + " " +
               std::to_string(o.Y + Pick(Form()->ClientHeight()));
    }
    // Deleting takes nothing that holds a bar's tools, nor a bar's last tool.
    bool SelectionDeletable() const {
        for (TComponent* c : app->Surface().Selection()) {
            auto* control = dynamic_cast<TControl*>(c);
            if (!control || c == Form() || c->ClassName() == "TkwDockBar")
                return false;
            std::function<bool(TControl*)> holdsBar = [&](TControl* x) {
                auto* w = dynamic_cast<TWinControl*>(x);
                for (int i = 0; w && i < w->ControlCount(); ++i)
                    if (w->Controls(i)->ClassName() == "TkwDockBar" || holdsBar(w->Controls(i)))
                        return true;
                return false;
            };
            if (holdsBar(control))
                return false;
            for (TWinControl* p = control->Parent(); p; p = p->Parent())
                if (p->ClassName() == "TkwDockBar")
                    return false;
        }
        return true;
    }
    std::string RandomAction() {
        static const char* const kClasses[] = {"TPanel", "TLabel", "TSpeedButton", "TEdit"};
        static const char* const kKeys[] = {"left",      "right",     "up",          "down",
                                            "ctrl+left", "ctrl+down", "shift+right", "shift+down",
                                            "tab",       "shift+tab", "escape",      "ctrl+c"};
        switch (Pick(10)) {
        case 0:
            return std::string("palette ") + kClasses[Pick(4)] + "\nclick " + FormPoint() + "\n";
        case 1:
            return "click " + FormPoint() + "\n";
        case 2:
            return "drag " + FormPoint() + " " + FormPoint() + "\n";
        case 3: {
            const auto& s = app->Surface().Selection();
            auto* c = s.size() == 1 ? dynamic_cast<TControl*>(s[0]) : nullptr;
            if (!c || c == Form() || !c->Parent())
                return "key right\n";
            // The bottom-right handle, dragged by up to two grid steps either way.
            const TPoint p =
                c->Parent()->ClientToScreen({c->Left() + c->Width(), c->Top() + c->Height()});
            return "drag " + std::to_string(p.X) + " " + std::to_string(p.Y) + " " +
                   std::to_string(p.X + Pick(33) - 16) + " " + std::to_string(p.Y + Pick(33) - 16) +
                   "\n";
        }
        case 4:
            return std::string("key ") + kKeys[Pick(static_cast<int>(std::size(kKeys)))] + "\n";
        case 5:
            return std::string("rclick-on Bar") + (Pick(2) ? "1" : "2") + " 2 2\nkey s\n";
        case 6:
            return Pick(3) ? "key ctrl+z\n" : "key ctrl+y\n";
        case 7:
            return Pick(2) ? "key ctrl+shift+z\n" : "key ctrl+v\n";
        case 8:
            return SelectionDeletable() ? (Pick(2) ? "key delete\n" : "key ctrl+x\n") : "key up\n";
        default:
            return "key ctrl+c\nkey ctrl+v\n";
        }
    }
    void RedoAll() {
        for (int guard = 0; app->Surface().CanRedo() && guard < 1000; ++guard)
            Run("key ctrl+y\n");
    }
    void UndoAll() {
        for (int guard = 0; app->Surface().CanUndo() && guard < 1000; ++guard)
            Run("key ctrl+z\n");
    }
};

TEST_F(DesignerMonkeyTest, UndoingEverythingGivesBackTheStartAndRedoingTheEnd) {
    std::ofstream(dir.File("bars.dfm")) << kTwoBars;
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        rng.seed(seed);
        Run("open " + dir.File("bars.dfm") + "\n" + (app->Prompt() ? "answer Don't save\n" : ""));
        if (app->Prompt())
            Run("answer Don't save\n");
        const std::string start = app->Surface().CurrentText();
        for (int i = 0; i < 60; ++i) {
            const std::string action = RandomAction();
            Run(action);
            // A menu left open by an action is closed as a user would.
            Run("key escape\n");
            ASSERT_EQ(app->Prompt(), nullptr) << action;
        }
        RedoAll();
        const std::string end = WriteComponentText(Form());
        UndoAll();
        EXPECT_TRUE(WriteComponentText(Form()) == start)
            << FirstDifference(WriteComponentText(Form()), start);
        RedoAll();
        EXPECT_TRUE(WriteComponentText(Form()) == end)
            << FirstDifference(WriteComponentText(Form()), end);
        EXPECT_FALSE(app->Surface().CanRedo());
    }
}

} // namespace
} // namespace kw::test
