// The device scale a display is shown at: the dpi rule, Xft.dpi as the root window's
// resources hold it, KW_SCALE, and which of them wins.

#include "kwdock/present/Presenter.h"

#ifdef KW_HAVE_X11

#include "kwdock/present/X11Scale.h"

#include <cmath>
#include <gtest/gtest.h>

namespace kw::test {
namespace {

// Each test passes literal strings and numbers straight to the x11 functions, so no display has to
// be open. The dpi rule, the resource parser and the KW_SCALE parser are pinned separately, then
// ChooseScale is checked for the order in which it consults them. An empty optional lets the next
// source decide, while a bad KW_SCALE throws instead of falling through.
TEST(X11ScaleTest, DpiGivesTheNearestWholeScaleHalvesUpFromOneToThree) {
    // The rule is dpi / 96 rounded and then held to 1 to 3: 143 gives 1.49 and so 1, 144 gives 1.5
    // and so 2, 480 gives 5 and so 3. Infinity counts as unusable and gives 1, not the upper
    // limit.
    const struct {
        double dpi;
        int scale;
    } cases[] = {{96, 1},  {100, 1}, {120, 1}, {143, 1}, {144, 2}, {192, 2}, {239, 2},     {240, 3},
                 {288, 3}, {480, 3}, {48, 1},  {0, 1},   {-96, 1}, {NAN, 1}, {INFINITY, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(x11::ScaleForDpi(c.dpi), c.scale) << c.dpi;
}

TEST(X11ScaleTest, XftDpiIsReadFromItsOwnLineOfTheResources) {
    const struct {
        const char* resources;
        std::optional<double> dpi;
    } cases[] = {
        {"Xft.dpi:\t192\n", 192},
        {"Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 144},
        {"  Xft.dpi :  96.5  \r\n", 96.5},
        {"Xft.dpi:\t96\nXft.dpi:\t192\n", 192}, // the last one counts
        {"Xft.dpi:\t192\nXft.dpi:\tlarge\n", std::nullopt},
        {"", std::nullopt},
        {"Xft.antialias:\t1\n", std::nullopt},
        {"*dpi:\t192\n", std::nullopt},
        {"Xft.dpiX:\t192\n", std::nullopt},
        {"Xft.dpi:\n", std::nullopt},
        {"Xft.dpi:\t0\n", std::nullopt},
        {"Xft.dpi:\t-192\n", std::nullopt},
        {"Xft.dpi:\t192 dpi\n", std::nullopt},
        {"Xft.dpi 192\n", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(x11::XftDpi(c.resources), c.dpi) << c.resources;
}

TEST(X11ScaleTest, KwScaleTakesOneTwoOrThreeAndRefusesAnythingElse) {
    EXPECT_EQ(x11::ScaleFromEnvironment(nullptr), std::nullopt);
    EXPECT_EQ(x11::ScaleFromEnvironment(""), std::nullopt);
    EXPECT_EQ(x11::ScaleFromEnvironment("1"), 1);
    EXPECT_EQ(x11::ScaleFromEnvironment("2"), 2);
    EXPECT_EQ(x11::ScaleFromEnvironment("3"), 3);
    // Nothing is trimmed here, so " 2" is refused although blanks around an Xft.dpi value are
    // accepted.
    for (const char* bad : {"0", "4", "2x", " 2", "1.5", "two"}) {
        try {
            x11::ScaleFromEnvironment(bad);
            ADD_FAILURE() << bad << " was taken";
        } catch (const EPresenterError& e) {
            EXPECT_EQ(e.Message(), std::string("KW_SCALE wants 1, 2 or 3, not '") + bad + "'");
        }
    }
}

TEST(X11ScaleTest, KwScaleWinsThenXftDpiThenThePhysicalSize) {
    // 1280 pixels over 169.3 mm is 192 dpi; over 338.7 mm, 96.
    EXPECT_EQ(x11::ChooseScale("3", "Xft.dpi:\t192\n", 1280, 169), 3);
    EXPECT_EQ(x11::ChooseScale(nullptr, "Xft.dpi:\t96\n", 1280, 169), 1);
    // An empty KW_SCALE counts as unset, so the resources decide.
    EXPECT_EQ(x11::ChooseScale("", "Xft.dpi:\t288\n", 1280, 339), 3);
    EXPECT_EQ(x11::ChooseScale(nullptr, "Xft.antialias:\t1\n", 1280, 169), 2);
    EXPECT_EQ(x11::ChooseScale(nullptr, nullptr, 1280, 169), 2);
    EXPECT_EQ(x11::ChooseScale(nullptr, nullptr, 1280, 339), 1);
    // A width of 0 mm cannot be divided by, so the scale falls back to 1.
    EXPECT_EQ(x11::ChooseScale(nullptr, nullptr, 1280, 0), 1) << "no physical size";
    EXPECT_THROW(x11::ChooseScale("9", "Xft.dpi:\t192\n", 1280, 169), EPresenterError);
}

} // namespace
} // namespace kw::test

#endif
