// Window procedures as objects, subclassing, object instances, sending, posting and draining.

#include "WinTestSupport.h"

namespace kw::test {
namespace {

using ProcedureTest = WinTest;

// The replacement adds 1 to whatever the old procedure answers, so a result shows the path taken:
// 20 gives 40 from the recorder alone and 41 through the object instance.
TEST_F(ProcedureTest, SubclassedWindowStillAnswersThroughReplacedProcedure) {
    rec.handlers[WM_USER] = [](HWND, UINT, WPARAM w, LPARAM) { return LRESULT(w * 2); };
    const HWND h = Popup(0, 0, 10, 10);
    const auto old = reinterpret_cast<WNDPROC>(GetWindowLongA(h, GWL_WNDPROC));
    EXPECT_EQ(old, &rec);

    std::vector<UINT> seen;
    WNDPROC sub = MakeObjectInstance([&](TMessage& m) {
        seen.push_back(m.Msg);
        m.Result = CallWindowProcA(old, h, m.Msg, m.WParam, m.LParam) + 1;
    });
    ASSERT_NE(sub, nullptr);
    // The call returns the procedure it replaces, here still the recorder's; that value has to go
    // back before the instance is freed.
    EXPECT_EQ(SetWindowLongA(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(sub)),
              reinterpret_cast<LONG_PTR>(&rec));
    EXPECT_EQ(SendMessageA(h, WM_USER, 20, 0), 41);
    EXPECT_EQ(seen, std::vector<UINT>{WM_USER});
    EXPECT_EQ(rec.Count(WM_USER), 1u);

    // Unsubclass, free; a stale pointer still answers through the default handling.
    SetWindowLongA(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(old));
    FreeObjectInstance(sub);
    EXPECT_EQ(SendMessageA(h, WM_USER, 20, 0), 40);
    EXPECT_EQ(CallWindowProcA(sub, h, WM_NCHITTEST, 0, MakePointLParam(5, 5)), HTCLIENT);
    // Neither the send after the restore nor the direct call through the freed pointer reached the
    // lambda.
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(ProcedureTest, InstanceFreedInsideItsOwnCallFinishesThatCall) {
    const HWND h = Popup(0, 0, 10, 10);
    WNDPROC self = nullptr;
    int calls = 0;
    // The lambda takes `self` by reference because it is assigned only once MakeObjectInstance
    // returns. The closure is the sole owner of `marker`, so reading it after the free works only
    // if the closure outlives the running call.
    self = MakeObjectInstance([&, marker = std::make_shared<int>(3)](TMessage& m) {
        ++calls;
        FreeObjectInstance(self);
        m.Result = *marker; // the captures are still alive here
    });
    EXPECT_EQ(CallWindowProcA(self, h, WM_USER, 0, 0), 3);
    // Once freed, the pointer no longer runs the lambda: the answer is 0 and `calls` stays at 1.
    EXPECT_EQ(CallWindowProcA(self, h, WM_USER, 0, 0), 0);
    EXPECT_EQ(calls, 1);
}

TEST_F(ProcedureTest, ObjectInstanceLimitGivesNoneAndFreeingMakesRoom) {
    const std::size_t live = LiveObjectInstanceCount();
    // The limit is set relative to the instances already live, leaving room for exactly two more
    // whatever existed before.
    SetObjectInstanceLimit(live + 2);
    WNDPROC a = MakeObjectInstance([](TMessage&) {});
    WNDPROC b = MakeObjectInstance([](TMessage&) {});
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(MakeObjectInstance([](TMessage&) {}), nullptr);
    FreeObjectInstance(a);
    FreeObjectInstance(a); // twice is harmless
    WNDPROC c = MakeObjectInstance([](TMessage&) {});
    EXPECT_NE(c, nullptr);
    EXPECT_NE(c, a); // never reused
    FreeObjectInstance(b);
    FreeObjectInstance(c);
    ResetWindowSystem();
    EXPECT_EQ(LiveObjectInstanceCount(), live);
    EXPECT_NE(MakeObjectInstance([](TMessage&) {}), nullptr);
}

TEST_F(ProcedureTest, PostedMessagesWaitForTheDrainInOrder) {
    const HWND h = Popup(0, 0, 10, 10);
    // Drain and clear what creating the window left behind, so that the counts below cover only
    // this test's messages.
    ProcessPendingMessages();
    rec.log.clear();
    EXPECT_TRUE(PostMessageA(h, WM_USER, 1, 0));
    // Installing the handler after the first post is soon enough, since posting only queues and
    // the handler runs in the drain.
    rec.handlers[WM_USER] = [&](HWND hh, UINT, WPARAM w, LPARAM) {
        if (w == 1)
            PostMessageA(hh, WM_USER, 3, 0); // posted while draining: same drain
        return std::nullopt;
    };
    EXPECT_TRUE(PostMessageA(h, WM_USER, 2, 0));
    // A post to an unknown window fails and queues nothing, so two messages are pending below.
    EXPECT_FALSE(PostMessageA(0xBAD, WM_USER, 0, 0));
    EXPECT_EQ(rec.Count(WM_USER), 0u);
    EXPECT_EQ(PendingMessageCount(), 2u);
    // Three are handled: the two queued and the one posted while handling 1, which lands behind 2.
    EXPECT_EQ(ProcessPendingMessages(), 3u);
    std::vector<WPARAM> order;
    for (const auto& m : rec.Only({WM_USER}))
        order.push_back(m.wParam);
    EXPECT_EQ(order, (std::vector<WPARAM>{1, 2, 3}));
}

// Each handler call sends to the other window and adds 1 to the answer. The send beyond the limit
// yields 0 without reaching a handler, so the sum equals the number of nested calls: with a limit
// of 3 it would unwind as 1, 2, 3.
TEST_F(ProcedureTest, EndlessReentrantSendsStopAtTheDepthLimit) {
    const HWND a = Popup(0, 0, 10, 10);
    const HWND b = Popup(0, 0, 10, 10);
    int depth = 0;
    rec.handlers[WM_USER] = [&](HWND h, UINT, WPARAM, LPARAM) {
        ++depth;
        return std::optional<LRESULT>{SendMessageA(h == a ? b : a, WM_USER, 0, 0) + 1};
    };
    EXPECT_EQ(SendMessageA(a, WM_USER, 0, 0), kMaxSendDepth);
    EXPECT_EQ(depth, kMaxSendDepth);
    // After unwinding, an ordinary send must work again, so the depth may not stay at its limit.
    EXPECT_EQ(SendMessageA(a, WM_NCHITTEST, 0, MakePointLParam(1, 1)), HTCLIENT);
}

TEST_F(ProcedureTest, TypedViewsReadTheirFields) {
    // A negative coordinate checks sign extension: -20 is packed as the 16-bit value 0xFFEC and
    // must not come back as 65516.
    TMessage m{WM_LBUTTONDOWN, MK_LBUTTON, MakePointLParam(-20, 300), 0};
    TWMMouse mouse(m);
    EXPECT_EQ(mouse.Keys(), MK_LBUTTON);
    EXPECT_EQ(mouse.Pos(), Point(-20, 300));

    TRect r = Rect(1, 2, 3, 4);
    TMessage s{WM_SIZING, WMSZ_BOTTOM, reinterpret_cast<LPARAM>(&r), 0};
    // DragRect refers to the caller's rectangle through LParam, so the write shows up in `r`
    // itself.
    TWMSizing(s).DragRect().Bottom = 40;
    EXPECT_EQ(TWMSizing(s).Edge(), WMSZ_BOTTOM);
    EXPECT_EQ(r.Bottom, 40);

    TMessage a{WM_ACTIVATE, MakeWParam(WA_CLICKACTIVE, 1), 0x1234, 0};
    EXPECT_EQ(TWMActivate(a).Active(), WA_CLICKACTIVE);
    EXPECT_TRUE(TWMActivate(a).Minimized());
    EXPECT_EQ(TWMActivate(a).ActiveWindow(), 0x1234u);

    TMessage n{WM_NCACTIVATE, 0, 7, 0};
    // The view writes through to the message it was built on.
    TWMNCActivate(n).SetActive(true);
    EXPECT_EQ(n.WParam, 1u);
    // The system uses the low four bits of a WM_SYSCOMMAND WParam itself, so CmdType has to mask
    // off the 2 before the comparison can hold.
    TMessage c{WM_SYSCOMMAND, SC_MINIMIZE | 2, 0, 0};
    EXPECT_EQ(TWMSysCommand(c).CmdType(), SC_MINIMIZE);
}

} // namespace
} // namespace kw::test
