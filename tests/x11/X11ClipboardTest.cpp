// The clipboard on the real X11 desktop: text copied in an edit box is the CLIPBOARD
// selection that another program pastes, and text another program copied is pasted into
// the edit box; another program (xclip) plays the other side.

#include "kwdock/controls/Clipbrd.h"
#include "kwdock/controls/Edit.h"
#include "x11/X11FormSupport.h"

#ifdef KW_HAVE_X11

#include <X11/keysym.h>

namespace kw::test {
namespace {

class X11ClipboardTest : public X11FormTest {
  protected:
    void SetUp() override {
        X11FormTest::SetUp();
        if (!presenter)
            return;
        if (!HaveProgram("xclip")) {
            if (std::getenv("KW_REQUIRE_X11"))
                FAIL() << "KW_REQUIRE_X11 is set but xclip is not installed";
            GTEST_SKIP() << "no xclip";
        }
        edit = new TEdit(form);
        edit->SetBounds(10, 10, 200, 21);
        edit->SetParent(form);
        ShowForm();
        edit->SetFocus();
        ASSERT_TRUE(edit->Focused());
    }
    // Runs another program to its end while the presenter answers the server.
    std::string RunToEnd(OtherProgram& other) {
        EXPECT_TRUE(other.Started());
        EXPECT_TRUE(PumpUntil([&] { return other.Exited(); }));
        return other.Output();
    }
    ::Window ClipboardOwner() { return XGetSelectionOwner(user->d, user->Intern("CLIPBOARD")); }

    TEdit* edit = nullptr;
};

TEST_F(X11ClipboardTest, TextCopiedHereIsPastedByAnotherProgram) {
    edit->SetText("mybar.dfm \xC3\xA4");
    edit->SelectAll();
    Press(XK_c, {XK_Control_L});
    ASSERT_TRUE(PumpUntil([&] { return ClipboardOwner() != 0; }));

    OtherProgram targets({"xclip", "-selection", "clipboard", "-o", "-t", "TARGETS"});
    const std::string listed = RunToEnd(targets);
    EXPECT_NE(listed.find("UTF8_STRING"), std::string::npos) << listed;
    EXPECT_NE(listed.find("TARGETS"), std::string::npos) << listed;
    OtherProgram paste({"xclip", "-selection", "clipboard", "-o"});
    EXPECT_EQ(RunToEnd(paste), "mybar.dfm \xC3\xA4");
    EXPECT_EQ(paste.ExitStatus(), 0);
    // Latin-1 for programs that ask for STRING.
    OtherProgram latin1({"xclip", "-selection", "clipboard", "-o", "-t", "STRING"});
    EXPECT_EQ(RunToEnd(latin1), "mybar.dfm \xE4");

    // Cut takes the text out of the box and onto the desktop's clipboard as well.
    edit->SetText("cut me");
    edit->SelectAll();
    Press(XK_x, {XK_Control_L});
    EXPECT_EQ(edit->Text(), "");
    OtherProgram again({"xclip", "-selection", "clipboard", "-o"});
    EXPECT_EQ(RunToEnd(again), "cut me");
}

TEST_F(X11ClipboardTest, TextAnotherProgramCopiedIsPastedHere) {
    // xclip keeps the selection in the foreground until another program takes it.
    OtherProgram copy({"xclip", "-quiet", "-selection", "clipboard", "-i"});
    copy.Write("from elsewhere \xE2\x82\xAC");
    copy.CloseInput();
    ASSERT_TRUE(PumpUntil([&] { return ClipboardOwner() != 0; }));
    EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
    Press(XK_v, {XK_Control_L});
    EXPECT_EQ(edit->Text(), "from elsewhere \xE2\x82\xAC");

    // Copying here takes the selection from the other program, which then ends.
    edit->SelectAll();
    Press(XK_c, {XK_Control_L});
    EXPECT_TRUE(PumpUntil([&] { return copy.Exited(); }));
    EXPECT_EQ(Clipboard()->AsText(), "from elsewhere \xE2\x82\xAC");
}

TEST_F(X11ClipboardTest, AnEmptyDesktopClipboardPastesNothing) {
    XSetSelectionOwner(user->d, user->Intern("CLIPBOARD"), 0, CurrentTime);
    XSync(user->d, False);
    Pump(20);
    edit->SetText("kept");
    EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
    Press(XK_v, {XK_Control_L});
    EXPECT_EQ(edit->Text(), "kept");
}

} // namespace
} // namespace kw::test

#endif
