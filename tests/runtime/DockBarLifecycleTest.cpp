// The bar's lifecycle and property behaviour: first window creation, the writers that
// repaint or recreate, the copies to the floating window, visibility and teardown.

#include "DockBarTestSupport.h"

namespace kw::test {
namespace {

// These tests drive a real bar on a real form and check its handles, counters and properties after
// each step. A bar goes through creation of its window, docking or floating by property writes,
// and finally destruction, and it has a separate floating window as a partner throughout. Many
// steps only take effect once pending messages are processed, so the order of write, message
// processing and check matters. Handles are saved before a step that may destroy a window, since
// the objects may be gone afterwards.
int HookCount(const TComponent* bar) {
    int n = 0;
    // The hook is one of the components the bar owns, so it is found by type; the cast gives null
    // for the others.
    for (int i = 0; i < bar->ComponentCount(); ++i)
        n += dynamic_cast<TkwDockFormSub*>(bar->Components(i)) != nullptr;
    return n;
}

class DockBarLifecycleTest : public DockBarTest {
  protected:
    // A shown form with a bar whose paints are counted.
    TestBar* ShownBar() {
        form->Show();
        TestBar* bar = NewBar();
        paints.Attach(bar->OnPaint());
        // The paints caused by showing the form and creating the bar are used up here, so a test
        // starts counting from zero with nothing pending.
        ProcessPendingMessages();
        paints.count = 0;
        return bar;
    }
    // Messages are not processed before the action, so the caller must leave none pending; a
    // leftover paint would be counted as the action's.
    int PaintsAfter(auto&& action) {
        paints.count = 0;
        action();
        ProcessPendingMessages();
        return paints.count;
    }
    EventCounter paints;
};

TEST_F(DockBarLifecycleTest, FirstWindowCreationRunsLoadedOnceAndRecreationDoesNot) {
    // Passing false leaves the bar without a window, so the state before the first creation can be
    // seen.
    TestBar* bar = NewBar(false);
    EXPECT_EQ(bar->loadedCalls, 0);
    EXPECT_FALSE(bar->Initialized());

    bar->HandleNeeded();
    EXPECT_EQ(bar->loadedCalls, 1) << "the override runs through the virtual table";
    EXPECT_TRUE(bar->Initialized());
    EXPECT_EQ(bar->DockParent(), form);
    EXPECT_EQ(bar->ParentForm(), form);
    EXPECT_EQ(HookCount(bar), 1);
    EXPECT_EQ(bar->Align(), alTop) << "Loaded applies the stored placement";
    const HWND first = bar->WindowHandle();

    // A second window means a second CreateWnd but not a second start-up. Running Loaded again
    // would apply the stored placement over the current one, and a second hook would sit on the
    // same form.
    bar->RecreateWnd();
    EXPECT_NE(bar->WindowHandle(), first);
    EXPECT_EQ(bar->createWndCalls, 2);
    EXPECT_EQ(bar->loadedCalls, 1);
    EXPECT_EQ(HookCount(bar), 1);
    EXPECT_EQ(bar->DockParent(), form);
}

TEST_F(DockBarLifecycleTest, DesignedBarGetsNoFormHook) {
    // The design state has to be set before the bar is created, because the bar takes it from its
    // owner.
    form->SetDesigning(true);
    TestBar* bar = NewBar();
    EXPECT_TRUE(bar->Designing()) << "the bar inherits its owner's design state";
    EXPECT_TRUE(bar->Initialized());
    EXPECT_EQ(bar->ParentForm(), form);
    EXPECT_EQ(HookCount(bar), 0);
}

TEST_F(DockBarLifecycleTest, OptionsWriterRecreatesTheFloatingWindowOnlyForSizeable) {
    struct Case {
        const char* name;
        TOption toggled;
        bool recreates;
    };
    const Case cases[] = {{"opSizeable", opSizeable, true},
                          {"opCaption", opCaption, false},
                          {"opCloseBox", opCloseBox, false},
                          {"opLock", opLock, false}};
    TestBar* bar = ShownBar();
    // A docked bar's floating window may have no handle yet, and without one there would be
    // nothing to compare.
    bar->DockForm()->HandleNeeded();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND before = bar->DockForm()->WindowHandle();
        ASSERT_TRUE(IsWindow(before));
        // Each option is flipped from whatever it is now and not flipped back, so the write is a
        // real change in every case and the cases build on each other.
        const TOptions toggled = bar->Options().Contains(c.toggled)
                                     ? Without(bar->Options(), c.toggled)
                                     : With(bar->Options(), c.toggled);
        EXPECT_EQ(PaintsAfter([&] { bar->SetOptions(toggled); }), 1);
        EXPECT_EQ(bar->Options(), toggled);
        EXPECT_EQ(bar->DockForm()->WindowHandle() != before, c.recreates);
        // A recreated window must also be gone under its old handle, not merely replaced by a new
        // one.
        EXPECT_EQ(IsWindow(before), !c.recreates);
    }
}

TEST_F(DockBarLifecycleTest, OptionsWriterWithTheSameSetDoesNothing) {
    TestBar* bar = ShownBar();
    // The handle is created first so that an unwanted recreation would show as a different value.
    bar->DockForm()->HandleNeeded();
    const HWND before = bar->DockForm()->WindowHandle();
    EXPECT_EQ(PaintsAfter([&] { bar->SetOptions(bar->Options()); }), 0);
    EXPECT_EQ(bar->DockForm()->WindowHandle(), before);
}

TEST_F(DockBarLifecycleTest, OptionsWriterResizesAFloatingWindowToItsNewFrame) {
    TestBar* bar = ShownBar();
    ThreeButtons(bar);
    bar->SetDock(dkFloat);
    ProcessPendingMessages();
    // Measured while the caption option is still set, as the client height that the tools need and
    // must keep.
    const int clientHeight = bar->DockForm()->ClientHeight();
    bar->SetOptions(Without(bar->Options(), opCaption));
    ProcessPendingMessages();
    const TPoint f = bar->DockForm()->GetFrameSize();
    EXPECT_EQ(f.Y, 2 * GetSystemMetrics(SM_CYFRAME));
    // The window keeps its title bar until it is recreated; the bar's resizing then sizes
    // it by the frame it really has, so the tools keep their room.
    EXPECT_EQ(bar->DockForm()->ClientHeight(), clientHeight);
    // GetFrameSize already leaves the caption out, but the window still has one, so the outer
    // height is the client height plus both frame edges plus the small caption.
    EXPECT_EQ(bar->FloatHeight(), clientHeight + f.Y + GetSystemMetrics(SM_CYSMCAPTION));
}

TEST_F(DockBarLifecycleTest, StyleWriterRepaintsEvenWhenUnchanged) {
    TestBar* bar = ShownBar();
    EXPECT_EQ(PaintsAfter([&] { bar->SetStyle(kwdAuto); }), 1);
    EXPECT_EQ(PaintsAfter([&] { bar->SetStyle(kwdWin97); }), 1);
    EXPECT_EQ(bar->Style(), kwdWin97);
    EXPECT_EQ(PaintsAfter([&] { bar->SetStyle(kwdWin97); }), 1);
    // An empty action must count nothing, which shows that the single paints above came from the
    // writes.
    EXPECT_EQ(PaintsAfter([] {}), 0);
}

TEST_F(DockBarLifecycleTest, DockHeightWriterSizesOnlyABarDockedTopOrBottom) {
    TestBar* bar = NewBar();
    ThreeButtons(bar);
    // With opAutoSize on, the bar would return to its preferred height and the written one could
    // not be observed.
    bar->SetOptions(Without(bar->Options(), opAutoSize));

    bar->SetDockHeight(50);
    ProcessPendingMessages();
    EXPECT_EQ(bar->Height(), 50);
    EXPECT_EQ(bar->DockHeight(), 50);

    bar->SetDock(dkLeft);
    ProcessPendingMessages();
    const TRect left = bar->BoundsRect();
    // At the side the height belongs to the docking area, so the write must leave the bounds
    // alone. The value 60 waits until the bar docks at the bottom.
    bar->SetDockHeight(60);
    ProcessPendingMessages();
    EXPECT_EQ(bar->DockHeight(), 60) << "only stored while docked at the side";
    EXPECT_EQ(bar->BoundsRect(), left);
    bar->SetDock(dkBottom);
    ProcessPendingMessages();
    EXPECT_EQ(bar->Height(), 60) << "used at the next docking at the top or bottom";

    bar->SetDock(dkFloat);
    ProcessPendingMessages();
    const TRect floating = bar->BoundsRect();
    bar->SetDockHeight(70);
    EXPECT_EQ(bar->DockHeight(), 70);
    EXPECT_EQ(bar->BoundsRect(), floating);
}

TEST_F(DockBarLifecycleTest, DockHeightWriterWithAutoSizeFallsBackToThePreferredHeight) {
    TestBar* bar = NewBar();
    ThreeButtons(bar);
    ASSERT_EQ(bar->Height(), 30);
    // The written 50 does not survive: auto-sizing brings the bar back to 30, and the stored
    // height is then overwritten with the real one.
    bar->SetDockHeight(50);
    ProcessPendingMessages();
    EXPECT_EQ(bar->Height(), 30);
    EXPECT_EQ(bar->DockHeight(), 30) << "DockHeight follows the resize";
}

TEST_F(DockBarLifecycleTest, DockWidthWriterSizesOnlyABarDockedLeftOrRight) {
    TestBar* bar = NewBar();
    ThreeButtons(bar);
    bar->SetOptions(Without(bar->Options(), opAutoSize));
    // The bar is still docked at the top here, so a width of 45 is only stored, and it is used
    // when the bar docks at the right.
    const TRect top = bar->BoundsRect();
    bar->SetDockWidth(45);
    ProcessPendingMessages();
    EXPECT_EQ(bar->DockWidth(), 45);
    EXPECT_EQ(bar->BoundsRect(), top);

    bar->SetDock(dkRight);
    ProcessPendingMessages();
    EXPECT_EQ(bar->Width(), 45);
    bar->SetDockWidth(52);
    ProcessPendingMessages();
    EXPECT_EQ(bar->Width(), 52);
    EXPECT_EQ(bar->DockWidth(), 52);
}

TEST_F(DockBarLifecycleTest, AlignWriterPlacesTheBarExceptForClient) {
    TestBar* bar = NewBar();
    EventCounter docked;
    docked.Attach(bar->OnDocked());

    // On a docked bar alClient is ignored altogether: neither the placement nor the alignment
    // changes, and no docking is reported.
    bar->SetAlign(alClient);
    EXPECT_EQ(bar->Dock(), dkTop);
    EXPECT_EQ(bar->Align(), alTop);
    EXPECT_EQ(docked.count, 0);

    struct Case {
        TAlign align;
        TDockAlign dock;
        TAlign result;
    };
    // Each row starts from the placement the previous one left, so alTop is tested as a real move
    // from the right. With alNone the bar floats and then fills its floating window, which is why
    // its alignment reads alClient.
    const Case cases[] = {{alLeft, dkLeft, alLeft},
                          {alBottom, dkBottom, alBottom},
                          {alRight, dkRight, alRight},
                          {alTop, dkTop, alTop},
                          {alNone, dkFloat, alClient}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        bar->SetAlign(c.align);
        EXPECT_EQ(bar->Dock(), c.dock);
        EXPECT_EQ(bar->Align(), c.result);
    }
    EXPECT_EQ(bar->Parent(), bar->DockForm()) << "alNone floats the bar";
}

TEST_F(DockBarLifecycleTest, ParentPropertiesAreCopiedFromTheOwner) {
    // The bar sits on a panel, but its floating window takes after the owner, the form.
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    // The panel gets values of its own, so copying from the bar's parent instead of its owner
    // would give red and size 20.
    panel->SetColor(clRed);
    panel->Font()->SetSize(20);
    TestBar* bar = NewBar(true, panel);
    form->SetColor(clYellow);
    form->SetShowHint(true);
    form->SetCtl3D(false);
    form->Font()->SetSize(13);
    form->Font()->SetName("Serif Test");

    // Only the colour needs switching on here. The messages are sent by hand, so the copying is
    // tested whichever of them the form's own writes already triggered.
    bar->SetParentColor(true);
    bar->Perform(CM_PARENTCOLORCHANGED);
    bar->Perform(CM_PARENTSHOWHINTCHANGED);
    bar->Perform(CM_PARENTCTL3DCHANGED);
    bar->Perform(CM_PARENTFONTCHANGED);
    TDockForm* dock = bar->DockForm();
    EXPECT_EQ(dock->Color(), clYellow);
    EXPECT_TRUE(dock->ShowHint());
    EXPECT_FALSE(dock->Ctl3D());
    EXPECT_EQ(dock->Font()->Size(), 13);
    EXPECT_EQ(dock->Font()->Name(), "Serif Test");
}

TEST_F(DockBarLifecycleTest, ParentPropertiesAreNotCopiedWhenNotTakenFromTheParent) {
    TestBar* bar = NewBar();
    TDockForm* dock = bar->DockForm();
    // Read before the form changes. The new font size is derived from the old one, so it is
    // certain to differ and an unwanted copy would show.
    const TColor color = dock->Color();
    const int size = dock->Font()->Size();
    bar->SetParentColor(false);
    bar->SetParentShowHint(false);
    bar->SetParentFont(false);
    form->SetColor(clYellow);
    form->SetShowHint(true);
    form->Font()->SetSize(size + 5);
    bar->Perform(CM_PARENTCOLORCHANGED);
    bar->Perform(CM_PARENTSHOWHINTCHANGED);
    bar->Perform(CM_PARENTFONTCHANGED);
    EXPECT_EQ(dock->Color(), color);
    EXPECT_FALSE(dock->ShowHint());
    EXPECT_EQ(dock->Font()->Size(), size);
}

TEST_F(DockBarLifecycleTest, BarOwnedByANonControlCopiesNothing) {
    // The owner is a plain component with no colour, hint or font to copy, although the bar's
    // parent is a form that has them.
    TOwnedPtr<TComponent> owner(new TComponent(nullptr));
    auto* bar = new TestBar(owner.get());
    bar->SetParent(form);
    bar->HandleNeeded();
    TDockForm* dock = bar->DockForm();
    const TColor color = dock->Color();
    const bool ctl3d = dock->Ctl3D();
    form->SetColor(clYellow);
    form->SetCtl3D(!ctl3d);
    bar->SetParentColor(true);
    bar->Perform(CM_PARENTCOLORCHANGED);
    bar->Perform(CM_PARENTCTL3DCHANGED);
    bar->Perform(CM_PARENTSHOWHINTCHANGED);
    bar->Perform(CM_PARENTFONTCHANGED);
    EXPECT_EQ(dock->Color(), color);
    EXPECT_EQ(dock->Ctl3D(), ctl3d);
    EXPECT_EQ(bar->Color(), clYellow) << "the platform's handling still runs";
}

TEST_F(DockBarLifecycleTest, CaptionIsCopiedToTheFloatingWindowWhileDocked) {
    TestBar* bar = NewBar();
    bar->SetCaption("Tools");
    EXPECT_EQ(bar->DockForm()->Caption(), "Tools");
    bar->SetDock(dkFloat);
    // The caption is written once more while the bar floats, when the text is on a visible window.
    bar->SetCaption("Drawing");
    EXPECT_EQ(bar->DockForm()->Caption(), "Drawing");
}

TEST_F(DockBarLifecycleTest, VisibilityAtRunTime) {
    form->Show();
    TestBar* bar = NewBar();
    EventCounter shown, hidden;
    shown.Attach(bar->OnShow());
    hidden.Attach(bar->OnHide());

    // Docked: the events fire, the (hidden) floating window is left alone.
    bar->Hide();
    EXPECT_EQ(hidden.count, 1);
    EXPECT_EQ(hidden.lastSender, bar);
    EXPECT_FALSE(bar->DockForm()->Visible());
    bar->Show();
    EXPECT_EQ(shown.count, 1);
    EXPECT_FALSE(bar->DockForm()->Visible());

    // Floating: the window follows the bar.
    bar->SetDock(dkFloat);
    // Stops the test if the window is not showing, since the check after Hide would then pass
    // without proving anything.
    ASSERT_TRUE(bar->DockForm()->Visible());
    bar->Hide();
    EXPECT_EQ(hidden.count, 2);
    EXPECT_FALSE(bar->DockForm()->Visible());
    // The property and the window itself are checked separately, as one could change without the
    // other.
    EXPECT_FALSE(IsWindowVisible(bar->DockForm()->Handle()));
    bar->Show();
    EXPECT_EQ(shown.count, 2);
    EXPECT_TRUE(bar->DockForm()->Visible());
    EXPECT_TRUE(IsWindowVisible(bar->DockForm()->Handle()));
}

TEST_F(DockBarLifecycleTest, VisibilityAtDesignTimeFiresNothingAndShowsNoFloatingWindow) {
    form->SetDesigning(true);
    TestBar* bar = NewBar();
    EventCounter shown, hidden;
    shown.Attach(bar->OnShow());
    hidden.Attach(bar->OnHide());
    // At design time floating is only recorded as a setting: the bar keeps the form as its parent,
    // and its floating window stays empty.
    bar->SetDock(dkFloat);
    EXPECT_EQ(bar->Parent(), form);
    EXPECT_FALSE(bar->DockForm()->Visible());

    bar->Hide();
    EXPECT_FALSE(bar->DockForm()->Visible());
    bar->Show();
    EXPECT_FALSE(bar->DockForm()->Visible()) << "it would show nothing: the bar stays on the form";
    EXPECT_EQ(bar->DockForm()->ControlCount(), 0);
    EXPECT_EQ(shown.count, 0);
    EXPECT_EQ(hidden.count, 0);
}

TEST_F(DockBarLifecycleTest, ClosingTheFloatingWindowHidesTheBar) {
    form->Show();
    TestBar* bar = NewBar();
    bar->SetDock(dkFloat);
    ProcessPendingMessages();
    // Closing has to hide the floating window and not destroy it, because showing the bar again
    // must bring the same arrangement back.
    bar->DockForm()->Close();
    ProcessPendingMessages();
    EXPECT_FALSE(bar->Visible());
    EXPECT_FALSE(bar->DockForm()->Visible());
    bar->Show();
    EXPECT_TRUE(bar->DockForm()->Visible());
}

TEST_F(DockBarLifecycleTest, DestroyingAFloatingBarDestroysItsWindowAndHook) {
    form->Show();
    TestBar* bar = NewBar();
    ThreeButtons(bar);
    bar->SetDock(dkFloat);
    ProcessPendingMessages();
    // Both handles and the form count are taken first, since the bar cannot be asked for anything
    // after Free.
    const HWND dock = bar->DockForm()->Handle();
    const HWND barWindow = bar->Handle();
    const int forms = Screen->FormCount();
    bar->Free();
    ProcessPendingMessages();
    EXPECT_FALSE(IsWindow(dock));
    EXPECT_FALSE(IsWindow(barWindow));
    EXPECT_EQ(Screen->FormCount(), forms - 1);
    // The form's window procedure works again without the hook.
    form->SetCaption("after");
    // Hiding and showing sends messages through the form's window procedure, which would fail if
    // it still led to the destroyed hook.
    form->Hide();
    form->Show();
    ProcessPendingMessages();
    EXPECT_TRUE(form->Showing());
}

TEST_F(DockBarLifecycleTest, DestroyingTheFormOfAFloatingBarFirst) {
    form->Show();
    TestBar* owned = NewBar();
    ThreeButtons(owned);
    owned->SetDock(dkFloat);
    // A second bar that the form does not own outlives it.
    auto* orphan = new TestBar(nullptr);
    orphan->SetParent(form);
    orphan->HandleNeeded();
    orphan->SetDock(dkFloat);
    ProcessPendingMessages();
    const HWND ownedDock = owned->DockForm()->Handle();
    const HWND orphanDock = orphan->DockForm()->Handle();

    // This also clears the fixture's pointer, so nothing later can use the destroyed form through
    // it.
    FreeAndNil(form);
    ProcessPendingMessages();
    EXPECT_FALSE(IsWindow(ownedDock));
    EXPECT_TRUE(IsWindow(orphanDock));
    // The surviving bar has to forget the form, or both properties would point to a destroyed
    // object.
    EXPECT_EQ(orphan->DockParent(), nullptr);
    EXPECT_EQ(orphan->ParentForm(), nullptr);
    // Activating the floating window's frame must work with no form left to refer to.
    orphan->DockForm()->Perform(WM_NCACTIVATE, 1, 0);
    orphan->Free();
    EXPECT_FALSE(IsWindow(orphanDock));
}

} // namespace
} // namespace kw::test
