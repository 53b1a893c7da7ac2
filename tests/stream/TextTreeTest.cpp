/*
 * Checks the parser that turns the text of a form into a tree of plain objects, properties and
 * values. Class names are only text at this level, so no class is registered and no fixture is
 * used. One large form goes through the syntax construct by construct; two small ones cover
 * character codes and the counting of lines.
 */
#include "kwdock/stream/TextTree.h"

#include "kwdock/core/Exceptions.h"

#include <gtest/gtest.h>

namespace kw {
namespace {

using V = TTextValue::Type;

// Returns the first property of that name. The reference points into obj, so the tree must outlive
// it. A missing name throws, which fails the test with the name in the message.
const TTextValue& ValueOf(const TTextObject& obj, const std::string& name) {
    for (const TTextProperty& p : obj.Properties)
        if (p.Name == name)
            return p.Value;
    throw std::runtime_error("no property " + name);
}

// Lines end in CR LF throughout, and the line numbers checked below depend on the layout of this
// text: adding or removing a line above Columns or Panel1 shifts the expected 23 and 32.
TEST(TextTree, ReadsEveryConstructOfTheFormat) {
    const TTextObject root = ParseTextForm("object Form1: TForm1\r\n"
                                           "  Left = -5\r\n"
                                           "  Hex = $FF\r\n"
                                           "  System = $80000005\r\n"
                                           "  Big = $123456789\r\n"
                                           "  Ratio = 1.5\r\n"
                                           "  Small = -2.5E-3\r\n"
                                           "  Large = +1.5E+10\r\n"
                                           "  Money = 12.25c\r\n"
                                           "  Quote = 'It''s'\r\n"
                                           "  Lines = 'one'#13#10'two'#$41\r\n"
                                           "  Long = \r\n"
                                           "    'first' +\r\n"
                                           "    #9'second'\r\n"
                                           "  Font.Name = Tahoma.Sub\r\n"
                                           "  None = []\r\n"
                                           "  Opts = [a, b]\r\n"
                                           "  DesignSize = (\r\n"
                                           "    1\r\n"
                                           "    'x'\r\n"
                                           "    (2))\r\n"
                                           "  Columns = <\r\n"
                                           "    item\r\n"
                                           "      Width = 1\r\n"
                                           "    end\r\n"
                                           "    item\r\n"
                                           "    end>\r\n"
                                           "  Data = {\r\n"
                                           "    0A0b\r\n"
                                           "    FF}\r\n"
                                           "  Empty = {}\r\n"
                                           "  inherited Panel1: TPanel [2]\r\n"
                                           "    inline Frame1: TFrame1\r\n"
                                           "    end\r\n"
                                           "  end\r\n"
                                           "  object TTimer\r\n"
                                           "  end\r\n"
                                           "end\r\n");
    EXPECT_EQ(root.Kind, TTextObject::Type::Object);
    EXPECT_EQ(root.Name, "Form1");
    EXPECT_EQ(root.ClassName, "TForm1");
    EXPECT_EQ(ValueOf(root, "Left").Int, -5);
    EXPECT_EQ(ValueOf(root, "Hex").Int, 255);
    // Eight hexadecimal digits with the top bit set are taken as a negative 32-bit number, here
    // -2147483643.
    EXPECT_EQ(ValueOf(root, "System").Int, static_cast<int32_t>(0x80000005u));
    // Nine digits do not fit in 32 bits, so the value keeps its full 64-bit size.
    EXPECT_EQ(ValueOf(root, "Big").Int, 0x123456789);
    EXPECT_DOUBLE_EQ(ValueOf(root, "Ratio").Float, 1.5);
    EXPECT_DOUBLE_EQ(ValueOf(root, "Small").Float, -2.5e-3);
    EXPECT_DOUBLE_EQ(ValueOf(root, "Large").Float, 1.5e10);
    // The trailing c is accepted as part of the number and does not change its value.
    EXPECT_DOUBLE_EQ(ValueOf(root, "Money").Float, 12.25);
    EXPECT_EQ(ValueOf(root, "Quote").Text, "It's");
    // Quoted runs and codes join without a separator: #13#10 gives the line break and #$41, which
    // is 65, the A.
    EXPECT_EQ(ValueOf(root, "Lines").Text, "one\r\ntwoA");
    EXPECT_EQ(ValueOf(root, "Long").Text, "first\tsecond");
    EXPECT_EQ(ValueOf(root, "Long").Kind, V::String);
    // Without quotes this is an identifier, and the dot stays inside it.
    EXPECT_EQ(ValueOf(root, "Font.Name").Kind, V::Ident);
    EXPECT_EQ(ValueOf(root, "Font.Name").Text, "Tahoma.Sub");
    EXPECT_TRUE(ValueOf(root, "None").Names.empty());
    EXPECT_EQ(ValueOf(root, "Opts").Names, (std::vector<std::string>{"a", "b"}));
    const TTextValue& list = ValueOf(root, "DesignSize");
    ASSERT_EQ(list.Items.size(), 3u);
    EXPECT_EQ(list.Items[1].Text, "x");
    // A list inside a list: the first bracket of "(2))" closes the inner one, the second
    // DesignSize itself.
    EXPECT_EQ(list.Items[2].Items.at(0).Int, 2);
    const TTextValue& columns = ValueOf(root, "Columns");
    ASSERT_EQ(columns.CollectionItems.size(), 2u);
    EXPECT_EQ(columns.CollectionItems[0].Properties.at(0).Name, "Width");
    EXPECT_EQ(columns.CollectionItems[0].Line, 23);
    // The digits may be spread over lines and mix upper and lower case.
    EXPECT_EQ(ValueOf(root, "Data").Bytes, (std::vector<uint8_t>{0x0A, 0x0B, 0xFF}));
    EXPECT_TRUE(ValueOf(root, "Empty").Bytes.empty());
    // Empty braces still make a binary value, told apart by Kind and not by its bytes.
    EXPECT_EQ(ValueOf(root, "Empty").Kind, V::Binary);
    ASSERT_EQ(root.Children.size(), 2u);
    EXPECT_EQ(root.Children[0].Kind, TTextObject::Type::Inherited);
    EXPECT_EQ(root.Children[0].Index, 2);
    EXPECT_EQ(root.Children[0].Line, 32);
    EXPECT_EQ(root.Children[0].Children.at(0).Kind, TTextObject::Type::Inline);
    // With a single identifier after object, that identifier is the class and the name stays
    // empty.
    EXPECT_EQ(root.Children[1].Name, "");
    EXPECT_EQ(root.Children[1].ClassName, "TTimer");
}

TEST(TextTree, CharacterCodesAreCodePoints) {
    const TTextObject root = ParseTextForm("object A: T\n  S = #233'/'#$20AC#55357#56832\nend");
    // 233 is U+00E9 and gives two UTF-8 bytes, $20AC gives three. 55357 and 56832 are 0xD83D and
    // 0xDE00, a surrogate pair that is joined into the one code point U+1F600 and gives four
    // bytes.
    EXPECT_EQ(ValueOf(root, "S").Text, "\xC3\xA9/\xE2\x82\xAC\xF0\x9F\x98\x80");
}

TEST(TextTree, LinesCountLfCrLfAndLoneCr) {
    try {
        ParseTextForm("object A: T\r\n\n\r  X = @");
        FAIL();
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Line(), 4);
    }
}

} // namespace
} // namespace kw
