// The controls that show rather than take input: group box, static text, image, bevel and
// shape, checked by their pixels on the screen and by their geometry.

#include "ControlsTestSupport.h"
#include "kwdock/controls/GroupBox.h"
#include "kwdock/controls/Image.h"
#include "kwdock/controls/Shapes.h"
#include "kwdock/controls/StaticText.h"
#include "kwdock/gfx/Bitmap.h"
#include "kwdock/gfx/FontEngine.h"
#include "kwdock/gfx/Picture.h"

namespace kw::test {
namespace {

// These tests place one display control at a time on a shown form and compare its geometry and
// screen pixels with numbers worked out by hand. The fixture builds the form; Make gives a control
// its bounds and then a parent, the form unless another is named, and Pixel reads the screen at a
// point in the control's own coordinates. Tests with a table of cases run them all on one control,
// so state carries over from case to case and into the checks after the loop.
class StandardDisplaysTest : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        form = NewForm(100, 100, 400, 300);
        form->Show();
    }
    template <class T> T* Make(TRect bounds, TWinControl* parent = nullptr) {
        auto* c = new T(root.get());
        c->SetBoundsRect(bounds);
        c->SetParent(parent ? parent : form);
        return c;
    }
    uint32_t Pixel(TControl* c, int x, int y) {
        // Pending paint messages must run first, or the screen would still show the control as it
        // was before the last property change.
        ProcessPendingMessages();
        const TPoint p = c->ClientToScreen({x, y});
        return ScreenPixel(p.X, p.Y);
    }
    TForm* form = nullptr;
};

TEST_F(StandardDisplaysTest, GroupBoxFramesItsChildrenBelowItsCaption) {
    auto* group = Make<TGroupBox>(Bounds(10, 10, 200, 120));
    group->SetCaption("Options");
    auto* inside = Make<TPanel>(Bounds(0, 0, 10, 10), group);
    inside->SetAlign(alClient);
    ProcessPendingMessages();
    // The client area starts below the caption's line and inside the frame.
    EXPECT_EQ(inside->Top(), 13 + 1);
    EXPECT_EQ(inside->Left(), 1);
    // The group's 200 pixels less one of frame on each side.
    EXPECT_EQ(inside->Width(), 198);
    // The panel starts at column 1, where the highlight is read next, and would cover it.
    inside->Hide();
    // The etched frame: shadow with highlight inside it, broken by the caption.
    EXPECT_EQ(Pixel(group, 0, 60), ColorToPixel(clBtnShadow));
    EXPECT_EQ(Pixel(group, 1, 60), ColorToPixel(clBtnHighlight));
    // Column 150 is well to the right of the caption, so the top line is unbroken here. It runs at
    // row 6, the middle of the 13 rows the caption takes.
    EXPECT_EQ(Pixel(group, 150, 6), ColorToPixel(clBtnShadow));
    EXPECT_EQ(Pixel(group, 150, 7), ColorToPixel(clBtnHighlight));
    // Counting text pixels against a low threshold proves the caption is drawn without depending
    // on the exact shape of its letters.
    int ink = 0;
    for (int x = 8; x < 50; ++x)
        for (int y = 0; y < 13; ++y)
            ink += Pixel(group, x, y) == ColorToPixel(clWindowText);
    EXPECT_GT(ink, 30);
    EXPECT_EQ(Pixel(group, 8, 6), ColorToPixel(clBtnFace)); // the line stops for the text
}

TEST_F(StandardDisplaysTest, StaticTextSizesToItsCaptionAndBorder) {
    auto* text = Make<TStaticText>(Bounds(10, 10, 65, 17));
    text->SetCaption("&Name:");
    TCanvas measure;
    // Measuring with the control's own font keeps the expected widths right whatever that font is.
    measure.SetFont(*text->Font());
    // The ampersand only marks the access key, so it takes no width.
    const int width = measure.TextWidth("Name:");
    EXPECT_EQ(text->Width(), width);
    EXPECT_EQ(text->Height(), 13);
    text->SetBorderStyle(sbsSunken);
    EXPECT_EQ(text->Width(), width + 4);
    EXPECT_EQ(Pixel(text, 3, 0), ColorToPixel(clBtnShadow));
    EXPECT_EQ(Pixel(text, 3, text->Height() - 1), ColorToPixel(clBtnHighlight));
    text->SetShowAccelChar(false);
    // Without access keys the ampersand is ordinary text and is measured too.
    EXPECT_EQ(text->Width(), measure.TextWidth("&Name:") + 4);
    text->SetAutoSize(false);
    // With auto size off the new caption must leave the width as the old one set it.
    text->SetCaption("A much longer caption");
    EXPECT_EQ(text->Width(), measure.TextWidth("&Name:") + 4);
}

TEST_F(StandardDisplaysTest, LabelsShowTheirAccessKeyUnderlinedAndMeasureWithoutTheAmpersand) {
    auto* label = Make<TLabel>(Bounds(10, 10, 10, 10));
    // The single ampersand marks the N, and the doubled one stands for one literal ampersand.
    label->SetCaption("&Name && more");
    TCanvas measure;
    measure.SetFont(*label->Font());
    EXPECT_EQ(label->Width(), measure.TextWidth("Name & more"));
    // The underline below the N: a run of ink on the row under the baseline.
    const int below = label->Font()->Face().Ascent() + 1;
    int underline = 0;
    for (int x = 0; x < measure.TextWidth("N"); ++x)
        underline += Pixel(label, x, below) == ColorToPixel(clWindowText);
    // Every column under the N must be ink, so a broken or short underline fails.
    EXPECT_EQ(underline, measure.TextWidth("N"));
    label->SetShowAccelChar(false);
    // All three ampersands are now shown and measured as they stand.
    EXPECT_EQ(label->Width(), measure.TextWidth("&Name && more"));
}

TEST_F(StandardDisplaysTest, ImagePlacesItsPictureByStretchCenterAndProportional) {
    auto* image = Make<TImage>(Bounds(10, 10, 100, 50));
    image->Picture()->Bitmap().SetSize(40, 20);
    // Centring halves the space left over: (100 - 40) / 2 = 30 and (50 - 20) / 2 = 15, which goes
    // negative for a picture larger than the control. Proportional takes the smaller of the two
    // scales: 40 x 40 could grow 2.5 times across but only 1.25 times down, giving 50 x 50. For
    // 400 x 100 the scale is 0.25, and the 25 spare rows put the top at 12, rounded down.
    struct Case {
        bool stretch, center, proportional;
        int pw, ph;
        TRect dest;
    } cases[] = {
        {false, false, false, 40, 20, Bounds(0, 0, 40, 20)},
        {false, true, false, 40, 20, Bounds(30, 15, 40, 20)},
        {true, false, false, 40, 20, Bounds(0, 0, 100, 50)},
        {true, false, true, 40, 10, Bounds(0, 0, 100, 25)},
        {true, true, true, 40, 40, Bounds(25, 0, 50, 50)},
        {false, false, true, 40, 20, Bounds(0, 0, 40, 20)},    // never scaled up
        {false, true, true, 400, 100, Bounds(0, 12, 100, 25)}, // scaled down to fit
        {false, true, false, 400, 100, Bounds(-150, -25, 400, 100)},
    };
    for (const Case& c : cases) {
        image->SetStretch(c.stretch);
        image->SetCenter(c.center);
        image->SetProportional(c.proportional);
        image->Picture()->Bitmap().SetSize(c.pw, c.ph);
        EXPECT_EQ(image->DestRect(), c.dest)
            << c.stretch << c.center << c.proportional << ' ' << c.pw << 'x' << c.ph;
    }
    // The last case left a 400 x 100 bitmap, and the control now takes that size.
    image->SetAutoSize(true);
    EXPECT_EQ(image->Width(), 400);
    EXPECT_EQ(image->Height(), 100);
}

TEST_F(StandardDisplaysTest, ATransparentImageLetsItsParentShowThrough) {
    // A form colour found nowhere in the bitmap shows that a pixel really comes from the parent.
    form->SetColor(clTeal);
    auto* image = Make<TImage>(Bounds(10, 10, 20, 20));
    TBitmap& bmp = image->Picture()->Bitmap();
    bmp.SetSize(20, 20);
    bmp.Canvas().Brush().SetColor(clFuchsia);
    bmp.Canvas().FillRect(Rect(0, 0, 20, 20));
    bmp.Canvas().Brush().SetColor(clNavy);
    // The navy square leaves a fuchsia margin 5 pixels wide, so (1, 1) tests the background and
    // (10, 10) the drawing.
    bmp.Canvas().FillRect(Rect(5, 5, 15, 15));
    EXPECT_EQ(Pixel(image, 1, 1), ColorToPixel(clFuchsia));
    image->SetTransparent(true);
    EXPECT_EQ(Pixel(image, 1, 1), ColorToPixel(clTeal));
    EXPECT_EQ(Pixel(image, 10, 10), ColorToPixel(clNavy));
}

TEST_F(StandardDisplaysTest, BevelsDrawTheirShapeLoweredOrRaised) {
    auto* bevel = Make<TBevel>(Bounds(10, 10, 60, 30));
    // Point a is checked for shadow and b for highlight whatever the style, so a raised case swaps
    // the places: the lowered box has its shadow in row 0 and its highlight in row 29, the raised
    // box the reverse.
    struct Case {
        TBevelShape shape;
        TBevelStyle style;
        TPoint a, b; // a: the first colour's pixel, b: the second's
    } cases[] = {
        {TBevelShape::bsBox, TBevelStyle::bsLowered, {10, 0}, {10, 29}},
        {TBevelShape::bsBox, TBevelStyle::bsRaised, {10, 29}, {10, 0}},
        {TBevelShape::bsTopLine, TBevelStyle::bsLowered, {30, 0}, {30, 1}},
        {TBevelShape::bsBottomLine, TBevelStyle::bsLowered, {30, 28}, {30, 29}},
        {TBevelShape::bsLeftLine, TBevelStyle::bsRaised, {1, 15}, {0, 15}},
        {TBevelShape::bsFrame, TBevelStyle::bsLowered, {10, 0}, {10, 1}},
    };
    for (const Case& c : cases) {
        bevel->SetShape(c.shape);
        bevel->SetStyle(c.style);
        EXPECT_EQ(Pixel(bevel, c.a.X, c.a.Y), ColorToPixel(clBtnShadow)) << int(c.shape);
        EXPECT_EQ(Pixel(bevel, c.b.X, c.b.Y), ColorToPixel(clBtnHighlight)) << int(c.shape);
    }
    bevel->SetShape(TBevelShape::bsTopLine);
    EXPECT_EQ(Pixel(bevel, 30, 15), ColorToPixel(clBtnFace)); // nothing but the line
}

TEST_F(StandardDisplaysTest, ShapesFillWithTheBrushInsideThePen) {
    form->SetColor(clTeal);
    auto* shape = Make<TShape>(Bounds(10, 10, 60, 40));
    shape->Pen()->SetColor(clRed);
    // The pen stays within the bounds: for the rectangle row 1 is still red and row 3 is already
    // brush.
    shape->Pen()->SetWidth(2);
    shape->Brush()->SetColor(clYellow);
    // The square's side is the shorter one, 40, so it starts at (60 - 40) / 2 = 10 and column 5
    // lies outside it.
    struct Case {
        TShapeType type;
        TPoint pen, brush, outside;
    } cases[] = {
        {stRectangle, {30, 1}, {30, 3}, {-1, -1}},
        {stSquare, {10, 20}, {13, 20}, {5, 20}}, // 40 x 40, centred
        {stEllipse, {0, 20}, {30, 20}, {1, 1}},
        {stCircle, {30, 0}, {30, 20}, {5, 20}},
        {stRoundRect, {30, 0}, {30, 20}, {0, 0}},
    };
    for (const Case& c : cases) {
        shape->SetShape(c.type);
        EXPECT_EQ(Pixel(shape, c.pen.X, c.pen.Y), ColorToPixel(clRed)) << int(c.type);
        EXPECT_EQ(Pixel(shape, c.brush.X, c.brush.Y), ColorToPixel(clYellow)) << int(c.type);
        // A negative X marks the rectangle, which fills its bounds and has no outside pixel to
        // check.
        if (c.outside.X >= 0) {
            EXPECT_EQ(Pixel(shape, c.outside.X, c.outside.Y), ColorToPixel(clTeal)) << int(c.type);
        }
    }
    // The round rectangle of the last case is still set; without a brush the form shows through
    // its middle.
    shape->Brush()->SetStyle(bsClear);
    EXPECT_EQ(Pixel(shape, 30, 20), ColorToPixel(clTeal));
}

} // namespace
} // namespace kw::test
