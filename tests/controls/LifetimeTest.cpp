// Teardown in any order: children freed by their parent, owned controls on other forms,
// references that clear themselves.

#include "ControlsTestSupport.h"
#include "kwdock/controls/Menus.h"

namespace kw::test {
namespace {

// Logs the order in which controls are torn down.
class Tracked : public TPanel {
  public:
    // The log is held by reference, so the vector must outlive the control.
    Tracked(TComponent* owner, std::vector<std::string>& log, std::string name)
        : TPanel(owner), log_(log), name_(std::move(name)) {}

  protected:
    // The entry is written before TPanel::Destroy runs, so a parent is logged ahead of the
    // children it frees there. "detached" means that Parent() was already null when teardown
    // began.
    void Destroy() override {
        log_.push_back(name_ + (Parent() ? " in parent" : " detached"));
        TPanel::Destroy();
    }

  private:
    std::vector<std::string>& log_;
    std::string name_;
};

// The controls have no owner, so freeing the parent is what releases them. The children go last
// first, b before a, and c goes within the teardown of a; each has left its parent by the time its
// own Destroy starts.
TEST_F(ControlsTest, ParentFreesItsChildrenLastFirstWhileWhole) {
    std::vector<std::string> log;
    auto* parent = new Tracked(nullptr, log, "parent");
    auto* a = new Tracked(nullptr, log, "a");
    auto* b = new Tracked(nullptr, log, "b");
    a->SetParent(parent);
    b->SetParent(parent);
    auto* grandchild = new Tracked(nullptr, log, "c");
    grandchild->SetParent(a);
    parent->Free();
    EXPECT_EQ(log, (std::vector<std::string>{"parent detached", "b detached", "a detached",
                                             "c detached"}));
}

// Owner and parent are different forms here, so either one may die first. Whichever does must also
// remove the controls from the other's list, or that list would keep dangling pointers.
TEST_F(ControlsTest, FormFreedWhileItsControlsSitOnAnotherForm) {
    TForm* owner = NewForm();
    TForm* host = NewForm(400, 100);
    auto* panel = new TPanel(owner);
    auto* label = new TLabel(owner);
    panel->SetParent(host);
    label->SetParent(panel);
    host->Show();
    owner->Free();
    EXPECT_EQ(host->ControlCount(), 0);
    // And the other way: the host frees the controls of another owner.
    TForm* owner2 = NewForm();
    auto* panel2 = new TPanel(owner2);
    panel2->SetParent(host);
    host->Free();
    EXPECT_EQ(owner2->ComponentCount(), 0);
}

TEST_F(ControlsTest, FreedCaptureControlAndPopupMenuAreForgotten) {
    TForm* form = NewForm();
    form->Show();
    auto* g = new TGraphicControl(root.get());
    g->SetParent(form);
    // A graphic control has no window of its own, so two records must be cleared when it is freed:
    // the capture control and the window that holds the capture for it.
    g->SetMouseCapture(true);
    EXPECT_EQ(GetCaptureControl(), g);
    auto* menu = new TPopupMenu(root.get());
    g->SetPopupMenu(menu);
    auto* other = new TPanel(root.get());
    other->SetPopupMenu(menu);
    menu->Free();
    EXPECT_EQ(other->PopupMenu(), nullptr);
    g->Free();
    EXPECT_EQ(GetCaptureControl(), nullptr);
    EXPECT_EQ(GetCapture(), 0u);
}

TEST_F(ControlsTest, APopupMenuTakenToAnotherOwnerIsForgottenByTheControlsOfTheFirst) {
    auto* g = new TGraphicControl(root.get());
    auto* menu = new TPopupMenu(root.get()); // g has heard a broadcast: its class is known
    g->SetPopupMenu(menu);
    TOwnedPtr<TComponent> elsewhere(new TComponent(nullptr));
    // The menu is still alive at the check below. The reference is dropped because the menu has
    // left the owner it shared with g, and g would not hear of its later destruction.
    elsewhere->InsertComponent(menu);
    EXPECT_EQ(g->PopupMenu(), nullptr);
}

TEST_F(ControlsTest, WindowsGoWithTheirControls) {
    TForm* form = NewForm();
    auto* panel = new TPanel(root.get());
    panel->SetParent(form);
    form->Show();
    // The handles are copied first, as neither control can be asked for one after the form is
    // freed. The panel belongs to root but dies with its parent, which leaves root empty.
    const HWND fh = form->Handle();
    const HWND ph = panel->Handle();
    form->Free();
    EXPECT_FALSE(IsWindow(fh));
    EXPECT_FALSE(IsWindow(ph));
    EXPECT_EQ(FindControl(fh), nullptr);
    EXPECT_EQ(root->ComponentCount(), 0);
}

TEST_F(ControlsTest, ControlsOutliveAResetWindowSystem) {
    TForm* form = NewForm();
    auto* panel = new TPanel(root.get());
    panel->SetParent(form);
    form->Show();
    const HWND old = panel->Handle();
    ResetWindowSystem();
    // This check has to come before the next call to Handle(), which creates a new window on
    // demand.
    EXPECT_FALSE(panel->HandleAllocated());
    EXPECT_NE(panel->Handle(), old);
}

TEST_F(ControlsTest, ChildrenListedForStoredFormsByOwner) {
    TForm* form = NewForm();
    auto* panel = new TPanel(form);
    auto* label = new TLabel(form);
    auto* foreign = new TLabel(root.get());
    auto* timer = new TTimer(form);
    auto* nested = new TSpeedButton(form);
    panel->SetParent(form);
    foreign->SetParent(form);
    label->SetParent(form);
    nested->SetParent(panel);
    // The list holds the form's direct children that it also owns, in parent order, followed by
    // the owned timer, which has no parent. The foreign label is left out for its owner, and the
    // nested button because it is listed under the panel.
    EXPECT_EQ(form->GetChildren(form), (std::vector<TComponent*>{panel, label, timer}));
    EXPECT_EQ(panel->GetChildren(form), (std::vector<TComponent*>{nested}));
    EXPECT_TRUE(nested->HasParent());
    EXPECT_EQ(nested->GetParentComponent(), panel);
    label->SetParentComponent(panel);
    EXPECT_EQ(label->Parent(), panel);
}

} // namespace
} // namespace kw::test
