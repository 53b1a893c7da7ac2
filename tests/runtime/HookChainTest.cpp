// Several hooks on one window: each unhook takes out exactly its own link of the chain,
// whatever the order, so every hook left keeps working; the same for the bars of one form,
// freed in every order with the form's window recreated in between.

#include "DockBarTestSupport.h"
#include "kwdock/core/Exceptions.h"
#include "kwdock/win/WindowProcedure.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace kw::test {
namespace {

constexpr UINT kProbe = WM_USER + 9;

WNDPROC ProcedureOf(HWND window) {
    return reinterpret_cast<WNDPROC>(GetWindowLongA(window, GWL_WNDPROC));
}

// The window's own procedure: counts the probes that reach it.
class CountingProcedure : public WindowProcedure {
  public:
    LRESULT Call(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg != kProbe)
            return DefWindowProcA(window, msg, wParam, lParam);
        ++probes;
        return 7;
    }
    int probes = 0;
};

// A subclasser of another kind: it replaces the procedure and passes messages on to the
// one it saw, and puts that back when it goes.
class ForeignSubclasser : public WindowProcedure {
  public:
    explicit ForeignSubclasser(HWND window) : window_(window) {
        old_ = ProcedureOf(window);
        SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(this));
    }
    void Remove() { SetWindowLongA(window_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(old_)); }
    LRESULT Call(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) override {
        probes += msg == kProbe;
        return CallWindowProcA(old_, window, msg, wParam, lParam);
    }
    int probes = 0;

  private:
    HWND window_;
    WNDPROC old_;
};

class CountingHook : public TkwBaseSubClass {
  public:
    using TkwBaseSubClass::TkwBaseSubClass;
    void WndProc(TMessage& message) override {
        probes += message.Msg == kProbe;
        TkwBaseSubClass::WndProc(message);
    }
    int probes = 0;
};

const std::vector<std::array<int, 3>>& EveryOrder() {
    static const std::vector<std::array<int, 3>> orders = [] {
        std::vector<std::array<int, 3>> out;
        std::array<int, 3> o{0, 1, 2};
        do
            out.push_back(o);
        while (std::next_permutation(o.begin(), o.end()));
        return out;
    }();
    return orders;
}

std::string Describe(const std::array<int, 3>& order) {
    return std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]);
}

class HookChainTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetWindowSystem();
        gRetryCount = 0;
        window = CreateWindowExA(0, "Probe", "", WS_POPUP, 0, 0, 50, 50, 0, &procedure);
        ASSERT_TRUE(IsWindow(window));
    }
    void TearDown() override {
        DestroyWindow(window);
        ResetWindowSystem();
    }
    // Sends one probe and checks that it passed each live hook and the procedure once.
    void ExpectEachSeesOneProbe(const std::vector<CountingHook*>& hooks) {
        std::vector<int> before;
        for (CountingHook* h : hooks)
            before.push_back(h ? h->probes : 0);
        const int procedureBefore = procedure.probes;
        EXPECT_EQ(SendMessageA(window, kProbe, 0, 0), 7);
        EXPECT_EQ(procedure.probes, procedureBefore + 1);
        for (std::size_t i = 0; i < hooks.size(); ++i)
            if (hooks[i]) {
                EXPECT_EQ(hooks[i]->probes, before[i] + 1) << "hook " << i;
            }
    }

    CountingProcedure procedure;
    HWND window = 0;
};

TEST_F(HookChainTest, ThreeHooksUnhookedInEveryOrderLeaveTheOthersWorking) {
    for (const auto& order : EveryOrder()) {
        SCOPED_TRACE(Describe(order));
        const std::size_t instances = LiveObjectInstanceCount();
        std::vector<CountingHook*> hooks;
        for (int i = 0; i < 3; ++i) {
            hooks.push_back(new CountingHook(nullptr));
            hooks.back()->SetHandle(window);
            hooks.back()->SetActive(true);
        }
        ExpectEachSeesOneProbe(hooks);
        for (int i : order) {
            FreeAndNil(hooks[static_cast<std::size_t>(i)]);
            ExpectEachSeesOneProbe(hooks);
        }
        EXPECT_EQ(ProcedureOf(window), &procedure) << "the window's own procedure is back";
        EXPECT_EQ(LiveObjectInstanceCount(), instances) << "every procedure made was freed";
    }
}

TEST_F(HookChainTest, AHookUnderAnotherKindOfSubclasserKeepsPassingMessagesOn) {
    auto* below = new CountingHook(nullptr);
    below->SetHandle(window);
    below->SetActive(true);
    auto* foreign = new ForeignSubclasser(window);
    auto* above = new CountingHook(nullptr);
    above->SetHandle(window);
    above->SetActive(true);

    below->SetActive(false); // the foreign procedure still calls its link
    EXPECT_EQ(SendMessageA(window, kProbe, 0, 0), 7);
    EXPECT_EQ(procedure.probes, 1);
    EXPECT_EQ(foreign->probes, 1);
    EXPECT_EQ(above->probes, 1);
    EXPECT_EQ(below->probes, 0) << "an unhooked component sees nothing";

    FreeAndNil(above);
    foreign->Remove();
    EXPECT_EQ(SendMessageA(window, kProbe, 0, 0), 7);
    EXPECT_EQ(procedure.probes, 2);
    FreeAndNil(below);
    EXPECT_EQ(SendMessageA(window, kProbe, 0, 0), 7);
    EXPECT_EQ(procedure.probes, 3);
    delete foreign;
}

TEST_F(HookChainTest, AFailedReHookIsTriedAgainAtTheNextTick) {
    auto* form = new TForm(nullptr);
    auto* hook = new CountingHook(form);
    hook->SetControl(form);
    hook->SetActive(true);
    form->RecreateWnd();
    const HWND second = form->Handle();

    // The re-hook frees the old window's procedure before it makes one: none is left.
    SetObjectInstanceLimit(LiveObjectInstanceCount() - 1);
    AdvanceClock(250);
    EXPECT_NE(ProcedureOf(second), nullptr);
    SendMessageA(second, kProbe, 0, 0);
    EXPECT_EQ(hook->probes, 0) << "not hooked yet";

    SetObjectInstanceLimit(static_cast<std::size_t>(-1));
    AdvanceClock(250);
    EXPECT_TRUE(hook->Active());
    EXPECT_EQ(hook->Handle(), second);
    SendMessageA(second, kProbe, 0, 0);
    EXPECT_EQ(hook->probes, 1) << "hooked at the next tick";
    EXPECT_EQ(hook->ComponentCount(), 0) << "the timer goes once the re-hook succeeded";
    FreeAndNil(form);
}

// --- The hooks of a form's bars ----------------------------------------------------------

// A form whose own window procedure counts the probes reaching it.
class ProbedForm : public TForm {
  public:
    using TForm::TForm;
    int probes = 0;

  protected:
    void WndProc(TMessage& message) override {
        probes += message.Msg == kProbe;
        TForm::WndProc(message);
    }
};

class FormHookChainTest : public DockBarTest {
  protected:
    void SetUp() override {
        DockBarTest::SetUp();
        FreeAndNil(form);
        probed = new ProbedForm(nullptr);
        form = probed;
        form->SetBounds(100, 100, 400, 300);
        form->Show();
    }
    TestBar* FloatingBar(int top) {
        TestBar* bar = NewBar();
        NewButtons(bar, {0, 30});
        bar->SetFloatLeft(600);
        bar->SetFloatTop(top);
        bar->SetDock(dkFloat);
        ProcessPendingMessages();
        return bar;
    }
    static bool Shown(TestBar* bar) { return IsWindowVisible(bar->DockForm()->WindowHandle()); }
    // The form's own procedure sees a message once; hiding the form hides the floating
    // windows of the bars left and showing it shows them again.
    void ExpectHooksWork(const std::vector<TestBar*>& bars) {
        const int before = probed->probes;
        SendMessageA(form->Handle(), kProbe, 0, 0);
        EXPECT_EQ(probed->probes, before + 1) << "the form's messages reach its own procedure";
        form->Hide();
        ProcessPendingMessages();
        for (TestBar* b : bars)
            if (b) {
                EXPECT_FALSE(Shown(b)) << b->Name();
            }
        form->Show();
        ProcessPendingMessages();
        for (TestBar* b : bars)
            if (b) {
                EXPECT_TRUE(Shown(b)) << b->Name();
            }
    }
    // A new window for the form; its own procedure is what the hooks find on it.
    WNDPROC Recreate() {
        form->RecreateWnd();
        const WNDPROC own = ProcedureOf(form->Handle());
        AdvanceClock(250);
        return own;
    }

    ProbedForm* probed = nullptr;
};

TEST_F(FormHookChainTest, BarsFreedInEveryOrderWithTheWindowRecreatedInBetween) {
    // Where the form's window is recreated: never, before the first bar goes, after it.
    for (int recreateAt : {-1, 0, 1}) {
        for (const auto& order : EveryOrder()) {
            SCOPED_TRACE("recreated at " + std::to_string(recreateAt) + ", order " +
                         Describe(order));
            WNDPROC own = ProcedureOf(form->Handle());
            std::vector<TestBar*> bars{FloatingBar(100), FloatingBar(200), FloatingBar(300)};
            bars[0]->SetName("First");
            bars[1]->SetName("Second");
            bars[2]->SetName("Third");
            ExpectHooksWork(bars);
            for (int step = 0; step < 3; ++step) {
                if (step == recreateAt) {
                    own = Recreate();
                    ExpectHooksWork(bars);
                }
                FreeAndNil(bars[static_cast<std::size_t>(order[static_cast<std::size_t>(step)])]);
                ExpectHooksWork(bars);
            }
            EXPECT_EQ(ProcedureOf(form->Handle()), own) << "no hook is left in the chain";
        }
    }
}

TEST_F(FormHookChainTest, ABarFreedWhileTheHooksWaitForTheNewWindow) {
    for (int gone = 0; gone < 2; ++gone) {
        SCOPED_TRACE("bar " + std::to_string(gone) + " freed");
        std::vector<TestBar*> bars{FloatingBar(100), FloatingBar(200)};
        form->RecreateWnd();
        const WNDPROC own = ProcedureOf(form->Handle());
        FreeAndNil(bars[static_cast<std::size_t>(gone)]);
        AdvanceClock(250);
        ExpectHooksWork(bars);
        FreeAndNil(bars[static_cast<std::size_t>(1 - gone)]);
        ExpectHooksWork(bars);
        EXPECT_EQ(ProcedureOf(form->Handle()), own);
    }
}

// Right after the form's window is recreated its floating windows stay shown, and hide and
// come back with the new window as they did with the old one.
TEST_F(FormHookChainTest, FloatingWindowsFollowTheNewWindowAtOnce) {
    TestBar* floating = FloatingBar(100);
    form->RecreateWnd();
    EXPECT_TRUE(Shown(floating)) << "not hidden while the window is recreated";
    ProcessPendingMessages();
    const HWND h = form->Handle();
    SendMessageA(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ProcessPendingMessages();
    EXPECT_FALSE(Shown(floating)) << "minimised before any tick";
    SendMessageA(h, WM_SYSCOMMAND, SC_RESTORE, 0);
    ProcessPendingMessages();
    EXPECT_TRUE(Shown(floating));
    form->Hide();
    ProcessPendingMessages();
    EXPECT_FALSE(Shown(floating));
    form->Show();
    ProcessPendingMessages();
    EXPECT_TRUE(Shown(floating));
}

TEST_F(FormHookChainTest, FloatingWindowsComeBackWithTheRecreatedWindow) {
    TestBar* floating = FloatingBar(100);
    TestBar* hidden = FloatingBar(200);
    hidden->SetVisible(false);
    form->RecreateWnd();
    ProcessPendingMessages();
    AdvanceClock(250);
    EXPECT_TRUE(Shown(floating)) << "shown with the new window, once hooked again";
    EXPECT_FALSE(Shown(hidden));
    ExpectHooksWork({floating});
}

} // namespace
} // namespace kw::test
