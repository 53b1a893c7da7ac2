// The object tree beside the design surface: the form's components nested by parent, in
// step with the surface's selection both ways, and with every change, undo included.

#include "tools/kwdesign/ObjectTree.h"

#include "kwdesign/DesignerFixture.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/controls/ListBox.h"
#include "tools/kwdesign/DesignSurface.h"

namespace kw::test {
namespace {

using ObjectTreeTest = DesignerTest;

TEST_F(ObjectTreeTest, TheComponentsNestedByParentInStepWithTheSurface) {
    Run("palette TkwDockBar\nclick 400 300\n"
        "palette TSpeedButton\nclick-on kwDockBar1 10 10\n"
        "palette TSpeedButton\nclick-on kwDockBar1 40 10\n"
        "palette TPanel\ndrag 320 240 440 320\n"
        "palette TLabel\nclick-on Panel1 10 10\n");
    TObjectTree& tree = app->Tree();
    EXPECT_EQ(tree.Lines(), (std::vector<std::string>{
                                "Form1: TForm",
                                "  kwDockBar1: TkwDockBar",
                                "    SpeedButton1: TSpeedButton",
                                "    SpeedButton2: TSpeedButton",
                                "  Panel1: TPanel",
                                "    Label1: TLabel",
                            }));
    // The surface's selection is the tree's.
    EXPECT_EQ(tree.NameAt(tree.List()->ItemIndex()), "Label1");
    Run("click-on SpeedButton1\n");
    EXPECT_EQ(tree.NameAt(tree.List()->ItemIndex()), "SpeedButton1");
    // A click on a line selects on the surface.
    TListBox* list = tree.List();
    const TRect r = list->ItemRect(tree.LineOf("Panel1"));
    const TPoint p = list->ClientToScreen({r.Left + 20, (r.Top + r.Bottom) / 2});
    Run("click " + std::to_string(p.X) + " " + std::to_string(p.Y) + "\nexpect-selection Panel1\n");
    // Deleted and undone, the lines follow.
    Run("click-on Label1\nkey delete\n");
    EXPECT_EQ(tree.LineOf("Label1"), -1);
    EXPECT_EQ(tree.NameAt(tree.List()->ItemIndex()), "Form1");
    Run("key ctrl+z\n");
    EXPECT_EQ(tree.LineOf("Label1"), 5);
    // A new form empties it to the form alone.
    Run("new\nanswer Don't save\n");
    EXPECT_EQ(tree.Lines(), (std::vector<std::string>{"Form1: TForm"}));
}

} // namespace
} // namespace kw::test
