/*
 * Exercises the font object: the link between height in pixels and size in points, change reports,
 * copying, and access to its properties by name as stored forms need it. Height and Size describe
 * one value, so setting either changes what both return.
 */
#include "kwdock/gfx/Font.h"

#include "kwdock/core/Exceptions.h"
#include "kwdock/core/TypeInfo.h"

#include <gtest/gtest.h>

namespace kw {
namespace {

TEST(Font, DefaultsAndSizeHeightConversion) {
    TFont f;
    EXPECT_EQ(f.Name(), "MS Sans Serif");
    EXPECT_EQ(f.Height(), -11);
    EXPECT_EQ(f.Size(), 8);
    EXPECT_EQ(f.Color(), clWindowText);
    EXPECT_TRUE(f.Style().Empty());
    // Heights are minus the size times 96 / 72, rounded: 8 gives 10.67 and so -11, 10 gives 13.33
    // and so -13. Going back, 11 * 72 / 96 = 8.25 gives 8 again.
    struct Case {
        int size, height;
    } cases[] = {{8, -11}, {9, -12}, {10, -13}, {12, -16}, {1, -1}, {0, 0}};
    for (const auto& c : cases) {
        f.SetSize(c.size);
        EXPECT_EQ(f.Height(), c.height) << c.size;
        EXPECT_EQ(f.Size(), c.size);
    }
    f.SetHeight(14);
    // A positive height reads as a negative size: 14 * 72 / 96 = 10.5, rounded away from zero.
    EXPECT_EQ(f.Size(), -11);
}

TEST(Font, OnChangeFiresOncePerActualChange) {
    TFont f;
    int changes = 0;
    TObject* sender = nullptr;
    f.OnChange = [&](TObject* s) {
        ++changes;
        sender = s;
    };
    f.SetName("Arial");
    f.SetName("Arial");
    f.SetSize(8); // already -11
    f.SetHeight(-12);
    f.SetColor(clRed);
    f.SetColor(clRed);
    f.SetStyle({fsBold});
    f.SetStyle({fsBold});
    f.SetCharset(ANSI_CHARSET);
    f.SetPitch(fpFixed);
    // The first name, the height, the first colour, the first style, the charset and the pitch
    // count; the repeats and the size that equals the present height do not.
    EXPECT_EQ(changes, 6);
    EXPECT_EQ(sender, &f);
}

TEST(Font, AssignCopiesEverythingWithOneChange) {
    TFont a, b;
    a.SetName("Courier New");
    a.SetHeight(-20);
    a.SetColor(clBlue);
    a.SetStyle({fsItalic, fsUnderline});
    int changes = 0;
    b.OnChange = [&](TObject*) { ++changes; };
    b.Assign(&a);
    // Four values differ, yet the listener hears of them once. Assigning an equal font again
    // reports nothing.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(b.Name(), "Courier New");
    EXPECT_EQ(b.Height(), -20);
    EXPECT_EQ(b.Color(), clBlue);
    EXPECT_EQ(b.Style(), (TFontStyles{fsItalic, fsUnderline}));
    b.Assign(&a);
    EXPECT_EQ(changes, 1);
}

TEST(Font, AssignFromAnotherKindIsAConvertError) {
    struct Other : TPersistent {};
    TFont f;
    Other o;
    EXPECT_THROW(f.Assign(&o), EConvertError);
}

TEST(Font, PublishedPropertiesForStoredForms) {
    const TClassInfo& info = TFont::StaticClass();
    std::vector<std::string> names;
    for (const TPropInfo* p : info.Properties())
        names.push_back(p->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Charset", "Color", "Height", "Name", "Pitch",
                                               "Size", "Style"}));
    TFont f;
    const TPropInfo* style = info.FindProperty("Style");
    ASSERT_NE(style, nullptr);
    style->SetOrd(f, TFontStyles{fsBold, fsStrikeOut}.Mask());
    EXPECT_TRUE(f.Style().Contains(fsStrikeOut));
    // Height already carries this value, so Size is published but not written out.
    EXPECT_FALSE(info.FindProperty("Size")->ShouldStore(f));
    info.FindProperty("Name")->SetStr(f, "Small Fonts");
    EXPECT_EQ(f.Name(), "Small Fonts");
    EXPECT_EQ(info.FindProperty("Color")->Kind, TPropKind::Color);
}

} // namespace
} // namespace kw
