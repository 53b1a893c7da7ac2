/*
 * Checks how TStrings splits and joins text, reports edits and guards its indexes. Each test
 * builds its own list, so no state passes between them; inside a test the steps build on each
 * other, and the expected change counts depend on their order.
 */
#include "kwdock/core/StringList.h"

#include "kwdock/core/Exceptions.h"

#include <gtest/gtest.h>

namespace kw {
namespace {

TEST(StringList, TextSplitsAtEveryKindOfLineBreak) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\ntwo\rthree", {"one", "two", "three"}},
        {"\r\n\r\n", {"", ""}},
        {"a\n\nb", {"a", "", "b"}},
    };
    TStrings list;
    for (const Case& c : cases) {
        list.SetText(c.text);
        EXPECT_EQ(list.Items(), c.lines) << c.text;
    }
    // Joining is not the exact reverse of splitting: every line gets a CR LF, the last one too,
    // whatever breaks the list was read from.
    list.SetItems({"x", "y"});
    EXPECT_EQ(list.Text(), "x\r\ny\r\n");
}

TEST(StringList, EditsRaiseOneChangeEachAndUpdatesOneInAll) {
    TStrings list;
    int changes = 0;
    list.OnChange = [&](TObject*) { ++changes; };
    list.Add("b");
    list.Insert(0, "a");
    list.Insert(2, "c");
    list.SetStrings(1, "B");
    list.SetStrings(1, "B"); // the same: no change
    EXPECT_EQ(list.Items(), (std::vector<std::string>{"a", "B", "c"}));
    // The search ignores case: "b" finds the "B" stored at index 1.
    EXPECT_EQ(list.IndexOf("b"), 1);
    EXPECT_EQ(list.IndexOf("d"), -1);
    list.Delete(0);
    // Three insertions, one real replacement and one deletion make five.
    EXPECT_EQ(changes, 5);
    list.BeginUpdate();
    list.Add("d");
    list.Clear();
    EXPECT_EQ(changes, 5);
    list.EndUpdate();
    EXPECT_EQ(changes, 6);
    list.Clear(); // already empty
    EXPECT_EQ(changes, 6);
}

TEST(StringList, IndexesOutsideTheListAreErrors) {
    TStrings list;
    list.Add("only");
    EXPECT_THROW(list.Strings(1), EListError);
    EXPECT_THROW(list.Strings(-1), EListError);
    EXPECT_THROW(list.Delete(1), EListError);
    // An index equal to the count appends, as Insert(2, "c") does above; with one item, 3 lies
    // beyond that.
    EXPECT_THROW(list.Insert(3, "x"), EListError);
    EXPECT_THROW(list.SetStrings(5, "x"), EListError);
    EXPECT_EQ(list.Count(), 1);
}

} // namespace
} // namespace kw
