// Mouse routing: graphic children get the messages over them in their own coordinates,
// capture keeps them coming, disabled children pass them to their windowed parent, and
// clicks need a press and a release inside.

#include "ControlsTestSupport.h"

namespace kw::test {
namespace {

struct MouseLog {
    std::vector<std::string> events;
    void Attach(TControl* c, const std::string& name) {
        c->OnMouseDown() = [this, name](TObject*, TMouseButton b, TShiftState s, int x, int y) {
            events.push_back(name + (b == mbLeft ? " down " : " rdown ") + std::to_string(x) + "," +
                             std::to_string(y) + (s.Contains(ssDouble) ? " double" : ""));
        };
        c->OnMouseUp() = [this, name](TObject*, TMouseButton, TShiftState, int x, int y) {
            events.push_back(name + " up " + std::to_string(x) + "," + std::to_string(y));
        };
        c->OnMouseMove() = [this, name](TObject*, TShiftState, int x, int y) {
            events.push_back(name + " move " + std::to_string(x) + "," + std::to_string(y));
        };
        c->OnClick() = [this, name](TObject*) { events.push_back(name + " click"); };
        c->OnDblClick() = [this, name](TObject*) { events.push_back(name + " dblclick"); };
    }
};

class MouseRoutingTest : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        form = NewForm(100, 100, 300, 200);
        panel = new TPanel(root.get());
        panel->SetBounds(10, 10, 200, 100);
        panel->SetParent(form);
        button = new TGraphicControl(root.get());
        button->SetBounds(20, 30, 40, 20);
        button->SetParent(panel);
        form->Show();
        log.Attach(panel, "panel");
        log.Attach(button, "button");
        origin = panel->ClientOrigin();
    }
    // A point in the panel's client coordinates, on the screen.
    void Move(int x, int y) { InjectMouseMove(origin.X + x, origin.Y + y); }
    void Press() { InjectMouseButton(MouseButton::Left, true); }
    void Release() { InjectMouseButton(MouseButton::Left, false); }

    TForm* form = nullptr;
    TPanel* panel = nullptr;
    TGraphicControl* button = nullptr;
    TPoint origin;
    MouseLog log;
};

TEST_F(MouseRoutingTest, GraphicChildGetsMessagesInItsCoordinates) {
    Move(25, 35);
    Press();
    Release();
    EXPECT_EQ(log.events, (std::vector<std::string>{"button move 5,5", "button down 5,5",
                                                    "button click", "button up 5,5"}));
    log.events.clear();
    Move(100, 80);
    Press();
    Release();
    EXPECT_EQ(log.events, (std::vector<std::string>{"panel move 100,80", "panel down 100,80",
                                                    "panel click", "panel up 100,80"}));
}

TEST_F(MouseRoutingTest, CaptureKeepsMessagesAndReleaseOutsideIsNoClick) {
    Move(25, 35);
    Press();
    EXPECT_EQ(GetCaptureControl(), button);
    EXPECT_EQ(GetCapture(), panel->Handle());
    Move(150, 90);  // over the panel, far from the button
    Move(-50, 300); // outside every window of the form
    Release();
    EXPECT_EQ(GetCaptureControl(), nullptr);
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"button move 5,5", "button down 5,5", "button move 130,60",
                                        "button move -70,270", "button up -70,270"}));
}

TEST_F(MouseRoutingTest, DisabledChildPassesMessagesToItsParent) {
    button->SetEnabled(false);
    Move(25, 35);
    Press();
    Release();
    EXPECT_EQ(log.events, (std::vector<std::string>{"panel move 25,35", "panel down 25,35",
                                                    "panel click", "panel up 25,35"}));
}

TEST_F(MouseRoutingTest, HiddenChildIsNotHit) {
    button->Hide();
    Move(25, 35);
    Press();
    EXPECT_EQ(log.events.back(), "panel down 25,35");
    Release();
}

TEST_F(MouseRoutingTest, ThePressedWindowKeepsTheMouseOverItsChildren) {
    // A windowed control that holds the capture itself gets every message, even over a
    // graphic child.
    Move(100, 80);
    Press();
    EXPECT_EQ(GetCapture(), panel->Handle());
    Move(25, 35);
    Release();
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"panel move 100,80", "panel down 100,80",
                                        "panel move 25,35", "panel click", "panel up 25,35"}));
}

TEST_F(MouseRoutingTest, DoubleClicksNeedTheStyle) {
    Move(25, 35);
    Press();
    Release();
    Press();
    Release();
    EXPECT_EQ(log.events[4], "button dblclick");
    EXPECT_EQ(log.events[5], "button down 5,5 double");
    log.events.clear();
    button->SetControlStyle(button->ControlStyle() - csDoubleClicks);
    AdvanceClock(1000);
    Press();
    Release();
    Press();
    Release();
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "button click"), 2);
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "button dblclick"), 0);
}

TEST_F(MouseRoutingTest, PerformDeliversAtOnce) {
    const LRESULT r = button->Perform(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MakePointLParam(3, 4));
    EXPECT_EQ(r, 0);
    EXPECT_EQ(log.events.back(), "button down 3,4");
    button->Perform(WM_LBUTTONUP, 0, MakePointLParam(3, 4));
    EXPECT_EQ(log.events[1], "button click");
}

TEST_F(MouseRoutingTest, SpeedButtonLooksPressedWhileHeldOverIt) {
    auto* sb = new TSpeedButton(root.get());
    sb->SetBounds(100, 10, 23, 22);
    sb->SetParent(panel);
    int clicks = 0;
    sb->OnClick() = [&](TObject*) { ++clicks; };
    Move(110, 20);
    Press();
    EXPECT_TRUE(sb->Pressed());
    Move(190, 90);
    EXPECT_FALSE(sb->Pressed());
    Move(111, 21);
    EXPECT_TRUE(sb->Pressed());
    Release();
    EXPECT_FALSE(sb->Pressed());
    EXPECT_EQ(clicks, 1);
    // Dragged off and released outside: no click.
    Press();
    Move(190, 90);
    Release();
    EXPECT_EQ(clicks, 1);
}

// A flat button is raised ("hot") exactly while the pointer is over it, also while it is
// held and dragged off, and after a release outside it.
TEST_F(MouseRoutingTest, FlatSpeedButtonDropsItsHotFrameOnceThePointerIsOutside) {
    auto* sb = new TSpeedButton(root.get());
    sb->SetBounds(100, 10, 23, 22);
    sb->SetFlat(true);
    sb->SetParent(panel);
    const uint32_t highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    // The top-left pixel: the raised frame's highlight, or the face when drawn flat.
    auto corner = [&] { return ScreenPixel(origin.X + 100, origin.Y + 10); };
    Move(110, 20);
    EXPECT_TRUE(sb->Hot());
    EXPECT_EQ(corner(), highlight);
    Press();
    Move(190, 90); // dragged off, the button held
    EXPECT_FALSE(sb->Hot());
    EXPECT_NE(corner(), highlight);
    Move(111, 21);
    EXPECT_TRUE(sb->Hot());
    Move(190, 90);
    Release();
    EXPECT_FALSE(sb->Hot()) << "flat at once, not at the next move";
    EXPECT_NE(corner(), highlight);
    EXPECT_EQ(corner(), GetSysColor(COLOR_BTNFACE));
    // Released over it after a drag off and back: raised.
    Move(110, 20);
    Press();
    Move(190, 90);
    Move(112, 22);
    Release();
    EXPECT_TRUE(sb->Hot());
    EXPECT_EQ(corner(), highlight);
}

TEST_F(MouseRoutingTest, GroupedSpeedButtonsStayDownOneAtATime) {
    auto* a = new TSpeedButton(root.get());
    auto* b = new TSpeedButton(root.get());
    a->SetBounds(100, 10, 23, 22);
    b->SetBounds(130, 10, 23, 22);
    a->SetParent(panel);
    b->SetParent(panel);
    a->SetDown(true); // no group: never down
    EXPECT_FALSE(a->Down());
    a->SetGroupIndex(1);
    b->SetGroupIndex(1);
    Move(110, 20);
    Press();
    Release();
    EXPECT_TRUE(a->Down());
    Move(140, 20);
    Press();
    Release();
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down());
    Press();
    Release(); // without AllowAllUp one stays down
    EXPECT_TRUE(b->Down());
}

TEST_F(MouseRoutingTest, ControlFreedInItsOwnClickIsSafe) {
    auto* sb = new TSpeedButton(root.get());
    sb->SetBounds(100, 10, 23, 22);
    sb->SetParent(panel);
    sb->OnClick() = [&](TObject*) { sb->Free(); };
    Move(110, 20);
    Press();
    Release();
    EXPECT_EQ(panel->ControlCount(), 1);
    // And a windowed control freed in its own click.
    auto* inner = new TPanel(root.get());
    inner->SetBounds(120, 50, 40, 40);
    inner->SetParent(panel);
    inner->OnClick() = [&](TObject*) { inner->Free(); };
    Move(130, 60);
    Press();
    Release();
    EXPECT_EQ(panel->ControlCount(), 1);
    Move(10, 10);
}

} // namespace
} // namespace kw::test
