/*
 * Checks the TJson tree and the text it is written as. A tree is built with Set and Push, then
 * either written whole and compared byte for byte, or searched with Find and Members. JsonQuote is
 * checked on its own with bytes that need escaping.
 */
#include "tools/Json.h"

#include <gtest/gtest.h>

namespace kw {
namespace {

TEST(JsonTest, WritesNestedValuesIndentedWithKeysInOrder) {
    TJson root = TJson::Object();
    root.Set("name", "Bar1");
    root.Set("visible", true);
    root.Set("parent", TJson());
    // Set gives a reference to the value stored in the tree, so the array is filled after it was
    // attached and the pushes show in root.
    TJson& rect = root.Set("rect", TJson::Array());
    rect.Push(0);
    rect.Push(-4);
    root.Set("empty", TJson::Object());
    root.Set("none", TJson::Array());
    EXPECT_EQ(root.Write(), "{\n"
                            "  \"name\": \"Bar1\",\n"
                            "  \"visible\": true,\n"
                            "  \"parent\": null,\n"
                            "  \"rect\": [\n"
                            "    0,\n"
                            "    -4\n"
                            "  ],\n"
                            "  \"empty\": {},\n"
                            "  \"none\": []\n"
                            "}\n");
}

TEST(JsonTest, SettingAKeyAgainReplacesItsValueInPlace) {
    TJson root = TJson::Object();
    root.Set("a", 1);
    root.Set("b", 2);
    root.Set("a", "x");
    ASSERT_EQ(root.Members().size(), 2u);
    EXPECT_EQ(root.Members()[0].first, "a");
    ASSERT_NE(root.Find("a"), nullptr);
    EXPECT_EQ(root.Find("a")->AsString(), "x");
    EXPECT_EQ(root.Find("c"), nullptr);
    // A value that is no object has no members, so Find gives null here too.
    EXPECT_EQ(TJson(5).Find("a"), nullptr);
}

TEST(JsonTest, QuotesEscapeWhatJsonCannotHoldAndKeepUtf8) {
    EXPECT_EQ(JsonQuote("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(JsonQuote("l1\nl2\t\r"), "\"l1\\nl2\\t\\r\"");
    EXPECT_EQ(JsonQuote(std::string("\x01\x7f", 2)), "\"\\u0001\\u007f\"");
    EXPECT_EQ(JsonQuote("caf\xc3\xa9"), "\"caf\xc3\xa9\"");
    // A byte that starts no UTF-8 sequence, and a sequence cut short.
    EXPECT_EQ(JsonQuote("\xff"), "\"\\u00ff\"");
    // 0xC3 opens a two-byte sequence; alone, it is written as the escape of its own value, which
    // keeps the output readable as UTF-8.
    EXPECT_EQ(JsonQuote("\xc3"), "\"\\u00c3\"");
}

} // namespace
} // namespace kw
