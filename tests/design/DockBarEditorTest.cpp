// The bar's component editor: its one command, "Add &Space", which puts a new spacer into
// the bar at the mouse position, and what happens when placing the spacer fails.

#include "DesignTestSupport.h"
#include "kwdock/core/Exceptions.h"
#include "kwdock/design/kwDkbDsn.h"

#include <string>

namespace kw::test {
namespace {

class DockBarEditorTest : public DesignTest {
  protected:
    // Runs the bar editor's command 0 the way the designer does.
    void AddSpace(TkwDockBar* bar, TFormDesigner* d = nullptr) {
        TKWDockBarEditor editor(bar, d ? d : designer.get());
        editor.ExecuteVerb(0);
    }
    int SpacerCount() const {
        int n = 0;
        for (int i = 0; i < form->ComponentCount(); ++i)
            n += form->Components(i)->Is<TkwSpace>();
        return n;
    }
};

TEST_F(DockBarEditorTest, OffersOneCommandAndTheDesignerPicksItForBarsAndSubclasses) {
    TkwDockBar* bar = NewBarWithButtons();
    TKWDockBarEditor editor(bar, designer.get());
    EXPECT_EQ(editor.GetVerbCount(), 1);
    EXPECT_EQ(editor.GetVerb(0), "Add &Space");
    EXPECT_EQ(editor.GetVerb(1), "");
    EXPECT_EQ(editor.GetVerb(-1), "");

    class TSubBar : public TkwDockBar {
      public:
        using TkwDockBar::TkwDockBar;
    };
    auto* sub = new TSubBar(form);
    for (TComponent* c : {static_cast<TComponent*>(bar), static_cast<TComponent*>(sub)})
        EXPECT_NE(dynamic_cast<TKWDockBarEditor*>(designer->EditorFor(c).get()), nullptr);
    EXPECT_EQ(dynamic_cast<TKWDockBarEditor*>(designer->EditorFor(form).get()), nullptr);
}

TEST_F(DockBarEditorTest, OtherCommandsTheDoubleClickAndOtherComponentsAddNothing) {
    TkwDockBar* bar = NewBarWithButtons();
    MouseAt(bar, {40, 10});
    TKWDockBarEditor editor(bar, designer.get());
    editor.ExecuteVerb(1);
    editor.ExecuteVerb(-1);
    // A double-click does what the default editor does: it opens an event handler.
    editor.Edit();
    EXPECT_EQ(designer->ShownMethod(), "ToolBar1Click");
    TKWDockBarEditor(form, designer.get()).ExecuteVerb(0);
    TKWDockBarEditor(nullptr, designer.get()).ExecuteVerb(0);
    EXPECT_EQ(SpacerCount(), 0);
    EXPECT_EQ(designer->Selection(), nullptr);
}

TEST_F(DockBarEditorTest, TheNewSpacerGetsANameNoComponentOfTheFormHas) {
    TkwDockBar* bar = NewBarWithButtons();
    for (const char* name : {"kwSpace1", "kwSpace2"}) {
        auto* s = new TkwSpace(form);
        s->SetName(name);
        s->SetParent(bar);
    }
    MouseAt(bar, {40, 10});
    AddSpace(bar);
    auto* space = dynamic_cast<TkwSpace*>(form->FindComponent("kwSpace3"));
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->Owner(), form);
    EXPECT_TRUE(space->Designing());
    EXPECT_EQ(designer->Selection(), space);
    EXPECT_EQ(designer->ModifiedCount(), 1);
}

TEST_F(DockBarEditorTest, TheSpacerLandsBetweenTheToolsNearestTheMouse) {
    struct Case {
        int mouseX;
        size_t slot; // the spacer's place in the row after the bar has arranged it
    };
    // The buttons stand at 4, 27 and 50 (23 wide, no gap).
    const Case cases[] = {{15, 1}, {38, 2}, {62, 3}, {300, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mouseX);
        TkwDockBar* bar = NewBarWithButtons();
        ASSERT_EQ(bar->Dock(), dkTop);
        ASSERT_TRUE(bar->Options().Contains(opAutoAlign));
        MouseAt(bar, {c.mouseX, bar->ClientHeight() / 2});
        AddSpace(bar);
        ProcessPendingMessages();

        auto* space = dynamic_cast<TkwSpace*>(designer->Selection());
        ASSERT_NE(space, nullptr);
        EXPECT_EQ(space->Parent(), bar);
        const std::vector<TControl*> row = RowOrder(bar);
        ASSERT_EQ(row.size(), 4u);
        EXPECT_EQ(row[c.slot], space);
        // A square of SpacesSize, packed into the row with the buttons.
        EXPECT_EQ(space->Width(), bar->SpacesSize());
        EXPECT_EQ(space->Height(), bar->SpacesSize());
        int x = 4;
        for (TControl* t : row) {
            EXPECT_EQ(t->Left(), x) << t->Name();
            x += t->Width();
        }
        EXPECT_EQ(space->Top(), 4 + (22 - 10) / 2);
        form->DestroyComponents();
    }
}

TEST_F(DockBarEditorTest, WithoutAutoAlignTheSpacerStaysAtTheMouseWithItsCreatedSize) {
    TkwDockBar* bar = NewBarWithButtons();
    bar->SetOptions(bar->Options() - opAutoAlign);
    auto* b = static_cast<TControl*>(form->FindComponent("B"));
    const TRect bBefore = b->BoundsRect();
    TkwSpace probe(nullptr);
    MouseAt(bar, {41, 3});
    AddSpace(bar);
    auto* space = dynamic_cast<TkwSpace*>(designer->Selection());
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->Parent(), bar);
    EXPECT_EQ(space->BoundsRect(), Bounds(41, 3, probe.Width(), probe.Height()));
    EXPECT_NE(probe.Width(), bar->SpacesSize()) << "the test needs a size the bar would change";
    EXPECT_EQ(b->BoundsRect(), bBefore);
    // The next change of its bounds makes it a square of SpacesSize.
    space->SetLeft(50);
    EXPECT_EQ(space->BoundsRect(), Bounds(50, 3, bar->SpacesSize(), bar->SpacesSize()));
}

// A designer that hands out a name the form already has, so naming the spacer fails.
class TTakenNameDesigner : public TFormDesigner {
  public:
    using TFormDesigner::TFormDesigner;
    std::string UniqueName(const std::string&) override { return "A"; }
};

// A tool that refuses its first move after being armed, so arranging the bar fails once the
// spacer is on it.
class TStuckButton : public TSpeedButton {
  public:
    using TSpeedButton::TSpeedButton;
    void SetBounds(int left, int top, int width, int height) override {
        if (armed) {
            armed = false;
            throw EInvalidOperation("stuck");
        }
        TSpeedButton::SetBounds(left, top, width, height);
    }
    bool armed = false;
};

TEST_F(DockBarEditorTest, AFailureWhilePlacingFreesTheSpacerAndPassesTheErrorOn) {
    TkwDockBar* bar = NewBarWithButtons();
    auto* stuck = new TStuckButton(form);
    stuck->SetName("Stuck");
    stuck->SetLeft(90);
    stuck->SetParent(bar);
    ProcessPendingMessages();
    MouseAt(bar, {40, 10});
    const int components = form->ComponentCount();
    const int controls = bar->ControlCount();

    TTakenNameDesigner taken(form);
    EXPECT_THROW(AddSpace(bar, &taken), EComponentError);
    EXPECT_EQ(taken.Selection(), nullptr);
    EXPECT_EQ(taken.ModifiedCount(), 0);

    stuck->armed = true;
    EXPECT_THROW(AddSpace(bar), EInvalidOperation);
    EXPECT_FALSE(stuck->armed) << "the arrangement ran with the spacer on the bar";
    EXPECT_EQ(designer->Selection(), nullptr);
    EXPECT_EQ(designer->ModifiedCount(), 0);

    EXPECT_EQ(SpacerCount(), 0);
    EXPECT_EQ(form->ComponentCount(), components);
    EXPECT_EQ(bar->ControlCount(), controls);
}

} // namespace
} // namespace kw::test
