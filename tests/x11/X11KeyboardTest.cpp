// Typing on the real X11 desktop: every key of the US, German and French layouts types
// into an edit box what the key shows (punctuation, shifted signs, umlauts, dead keys),
// and keys carry the platform's virtual-key codes. Layouts are set with setxkbmap, keys
// pressed through XTest by the keycode and level that give each character.

#include "kwdock/controls/Edit.h"
#include "kwdock/core/Utf8.h"
#include "x11/X11FormSupport.h"

#ifdef KW_HAVE_X11

#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace kw::test {
namespace {

class X11KeyboardTest : public X11FormTest {
  protected:
    void SetUp() override {
        X11FormTest::SetUp();
        if (!presenter)
            return;
        if (!HaveProgram("setxkbmap")) {
            if (std::getenv("KW_REQUIRE_X11"))
                FAIL() << "KW_REQUIRE_X11 is set but setxkbmap is not installed";
            GTEST_SKIP() << "no setxkbmap";
        }
        edit = new TEdit(form);
        edit->SetBounds(10, 10, 300, 21);
        edit->SetParent(form);
        edit->OnKeyDown() = [&](TObject*, UINT& key, TShiftState) { keys.push_back(key); };
        ShowForm();
        edit->SetFocus();
        ASSERT_TRUE(edit->Focused());
    }
    void TearDown() override {
        if (presenter && layoutChanged)
            SetLayout("us");
        X11FormTest::TearDown();
    }
    void SetLayout(const std::string& layout) {
        OtherProgram setxkbmap({"setxkbmap", layout});
        ASSERT_TRUE(PumpUntil([&] { return setxkbmap.Exited(); }));
        ASSERT_EQ(setxkbmap.ExitStatus(), 0) << layout;
        layoutChanged = layout != "us";
        Pump(50);                           // the presenter hears of the new mapping
        user = std::make_unique<X11User>(); // a connection that knows it
    }

    // The keycode and the shift it takes to give a key symbol, in the layout now set.
    bool Find(KeySym wanted, KeyCode& code, bool& shift) {
        int low = 0, high = 0;
        XDisplayKeycodes(user->d, &low, &high);
        for (int level = 0; level < 2; ++level)
            for (int k = low; k <= high; ++k)
                if (XkbKeycodeToKeysym(user->d, static_cast<KeyCode>(k), 0, level) == wanted) {
                    code = static_cast<KeyCode>(k);
                    shift = level == 1;
                    return true;
                }
        return false;
    }
    void Stroke(KeySym keysym) {
        KeyCode code = 0;
        bool shift = false;
        ASSERT_TRUE(Find(keysym, code, shift)) << "no key for keysym 0x" << std::hex << keysym;
        const KeyCode shiftCode = XKeysymToKeycode(user->d, XK_Shift_L);
        if (shift)
            XTestFakeKeyEvent(user->d, shiftCode, True, 0);
        XTestFakeKeyEvent(user->d, code, True, 0);
        XTestFakeKeyEvent(user->d, code, False, 0);
        if (shift)
            XTestFakeKeyEvent(user->d, shiftCode, False, 0);
        XFlush(user->d);
    }
    // Types UTF-8 text key by key: each character by the key that shows it.
    void Type(const std::string& text) {
        for (std::size_t i = 0; i < text.size();) {
            uint32_t cp = static_cast<unsigned char>(text[i]);
            const std::size_t n = cp < 0x80 ? 1 : ReadUtf8(text, i, cp);
            ASSERT_NE(n, 0u);
            i += n;
            Stroke(cp < 0x100 ? cp : 0x01000000 | cp);
        }
        Pump(40);
    }

    TEdit* edit = nullptr;
    std::vector<UINT> keys;
    bool layoutChanged = false;
};

TEST_F(X11KeyboardTest, EveryPrintableKeyOfAUsKeyboardTypesItsSign) {
    SetLayout("us");
    const std::string typed = "mybar.dfm a/b-c_d:e,f;g'h\"i?<>[]{}|\\~`!@#$%^&*()+=";
    Type(typed);
    PumpUntil([&] { return edit->Text() == typed; });
    EXPECT_EQ(edit->Text(), typed);
}

TEST_F(X11KeyboardTest, KeysCarryThePlatformsVirtualKeyCodes) {
    SetLayout("us");
    struct Case {
        KeySym keysym;
        UINT vk;
    };
    const Case cases[] = {{XK_period, VK_OEM_PERIOD}, {XK_slash, VK_OEM_2},
                          {XK_minus, VK_OEM_MINUS},   {XK_semicolon, VK_OEM_1},
                          {XK_bracketleft, VK_OEM_4}, {XK_apostrophe, VK_OEM_7},
                          {XK_F5, VK_F1 + 4},         {XK_KP_Add, VK_ADD},
                          {XK_Pause, VK_PAUSE},       {XK_Home, VK_HOME}};
    for (const Case& c : cases) {
        keys.clear();
        Stroke(c.keysym);
        PumpUntil([&] { return !keys.empty(); });
        Pump(10);
        EXPECT_EQ(keys, std::vector<UINT>{c.vk}) << "keysym 0x" << std::hex << c.keysym;
    }
}

TEST_F(X11KeyboardTest, AGermanKeyboardTypesUmlautsAndItsDeadKeysCompose) {
    SetLayout("de");
    const std::string german = "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F \xC3\x84\xC3\x96\xC3\x9C yz.-";
    Type(german);
    PumpUntil([&] { return edit->Text() == german; });
    EXPECT_EQ(edit->Text(), german);
    // On a German keyboard 'z' sits where 'y' is on a US one: the code follows the sign.
    keys.clear();
    Stroke(XK_z);
    PumpUntil([&] { return !keys.empty(); });
    EXPECT_EQ(keys, std::vector<UINT>{'Z'});
    // A dead key types nothing by itself; with the next key it makes one character.
    edit->SetText("");
    Stroke(XK_dead_circumflex);
    Stroke(XK_e);
    Stroke(XK_dead_acute);
    Stroke(XK_a);
    PumpUntil([&] { return edit->Text() == "\xC3\xAA\xC3\xA1"; });
    EXPECT_EQ(edit->Text(), "\xC3\xAA\xC3\xA1");
}

TEST_F(X11KeyboardTest, AFrenchKeyboardTypesItsUnshiftedSignsAndShiftedDigits) {
    SetLayout("fr");
    const std::string french = "&\xC3\xA9\"'(-\xC3\xA8_\xC3\xA7\xC3\xA0 azerty 1234";
    Type(french);
    PumpUntil([&] { return edit->Text() == french; });
    EXPECT_EQ(edit->Text(), french);
    // The digit keys are the digits' keys, shifted or not.
    keys.clear();
    Stroke(XK_eacute);
    PumpUntil([&] { return !keys.empty(); });
    EXPECT_EQ(keys, std::vector<UINT>{'2'});
}

} // namespace
} // namespace kw::test

#endif
