// The inspector as a component's author reads it: properties sorted by name, the events
// on their own tab, a filter box, and a window that can be resized.

#include "kwdesign/DesignerFixture.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/core/Strings.h"
#include "kwdock/core/TypeInfo.h"
#include "tools/kwdesign/PropertyWindow.h"

#include <algorithm>

namespace kw::test {
namespace {

using PropertyWindowTest = DesignerTest;

std::vector<std::string> TopRows(const TPropertyWindow& inspector) {
    std::vector<std::string> names;
    for (const TPropertyRow& r : inspector.Rows())
        if (r.Depth == 0)
            names.push_back(r.Path);
    return names;
}

bool SortedByName(const std::vector<std::string>& names) {
    return std::is_sorted(
        names.begin(), names.end(),
        [](const std::string& a, const std::string& b) { return UpperCase(a) < UpperCase(b); });
}

TEST_F(PropertyWindowTest, PropertiesByNameAndEventsOnTheirOwnTab) {
    Run("palette TkwDockBar\nclick 400 300\n");
    TPropertyWindow& inspector = app->Inspector();
    const std::vector<std::string> props = TopRows(inspector);
    EXPECT_TRUE(SortedByName(props));
    // The bar's own properties among the platform's, not after them.
    const auto at = [&](const std::string& name) {
        return std::find(props.begin(), props.end(), name) - props.begin();
    };
    EXPECT_LT(at("Dock"), at("Enabled"));
    EXPECT_LT(at("Caption"), at("Dock"));
    EXPECT_EQ(std::count_if(props.begin(), props.end(),
                            [](const std::string& p) { return p.rfind("On", 0) == 0; }),
              0);
    // The Events tab by a click: only events, by name; a handler set there.
    const TPoint tab = inspector.TabPoint(true);
    Run("click " + std::to_string(tab.X) + " " + std::to_string(tab.Y) + "\n");
    EXPECT_TRUE(inspector.ShowsEvents());
    const std::vector<std::string> events = TopRows(inspector);
    ASSERT_FALSE(events.empty());
    EXPECT_TRUE(SortedByName(events));
    for (const std::string& e : events)
        EXPECT_EQ(e.rfind("On", 0), 0u) << e;
    EXPECT_NE(std::find(events.begin(), events.end(), "OnDocked"), events.end());
    // The script goes to the tab a row is on, as a user would.
    Run("inspect Width\ntype 200\nkey enter\nexpect kwDockBar1.Width = 472\n"
        "inspect OnDocked\ntype BarDocked\nkey enter\nexpect kwDockBar1.OnDocked = BarDocked\n");
}

TEST_F(PropertyWindowTest, TheFilterKeepsTheRowsWhoseNamesHoldItsText) {
    Run("palette TkwDockBar\nclick 400 300\nfilter dock\n");
    const std::vector<std::string> dock = TopRows(app->Inspector());
    for (const char* name : {"Dock", "DockHeight", "DockWidth"})
        EXPECT_NE(std::find(dock.begin(), dock.end(), name), dock.end()) << name;
    for (const std::string& name : dock)
        EXPECT_NE(UpperCase(name).find("DOCK"), std::string::npos) << name;
    // Nested properties count too: Font.Name is found under an open Font.
    Run("filter name\n");
    EXPECT_EQ(app->Inspector().FilterText(), "name");
    EXPECT_EQ(TopRows(app->Inspector()), (std::vector<std::string>{"Name"}));
    Run("filter none\nexpand Font\nfilter name\n");
    EXPECT_NE(app->Inspector().RowOf("Font.Name"), -1);
    EXPECT_NE(app->Inspector().RowOf("Font"), -1) << "a nested match keeps its open object";
    EXPECT_EQ(app->Inspector().RowOf("TitleFont"), -1) << "a closed one shows nothing inside";
    Run("filter nothing-like-this\n");
    EXPECT_TRUE(app->Inspector().Rows().empty());
    Run("filter none\n");
    EXPECT_GT(app->Inspector().Rows().size(), 20u);
}

TEST_F(PropertyWindowTest, TheWheelScrollsTheList) {
    Run("palette TkwDockBar\nclick 400 300\n");
    TPropertyWindow& inspector = app->Inspector();
    const TPoint p = inspector.ValuePoint(2);
    Run("move " + std::to_string(p.X) + " " + std::to_string(p.Y) + "\nwheel -1\n");
    EXPECT_EQ(inspector.TopRow(), 3);
    Run("wheel -2\n");
    EXPECT_EQ(inspector.TopRow(), 9);
    Run("wheel 1\n");
    EXPECT_EQ(inspector.TopRow(), 6);
    // Past the top it stays at the top.
    Run("wheel 5\n");
    EXPECT_EQ(inspector.TopRow(), 0);
}

TEST_F(PropertyWindowTest, TheListFollowsTheWindowsSize) {
    Run("palette TkwDockBar\nclick 400 300\n");
    TPropertyWindow& inspector = app->Inspector();
    TCustomForm* window = inspector.Window();
    const int last = static_cast<int>(inspector.Rows().size()) - 1;
    auto visibleRows = [&] {
        int n = 0;
        for (int i = 0; i <= last; ++i)
            n += inspector.RowVisible(i);
        return n;
    };
    const int before = visibleRows();
    // The bottom edge dragged up by the mouse.
    const TRect r = window->BoundsRect();
    const int x = (r.Left + r.Right) / 2;
    Run("drag " + std::to_string(x) + " " + std::to_string(r.Bottom - 2) + " " + std::to_string(x) +
        " " + std::to_string(r.Bottom - 302) + "\n");
    ASSERT_LT(window->Height(), r.Height() - 200);
    const int after = visibleRows();
    EXPECT_LT(after, before);
    EXPECT_GT(after, 3);
    // The last visible row ends inside the smaller window.
    const TPoint p = inspector.NamePoint(after - 1);
    EXPECT_LT(p.Y, window->BoundsRect().Bottom);
}

} // namespace
} // namespace kw::test
