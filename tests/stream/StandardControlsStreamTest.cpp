// The standard controls in stored forms: written with what differs from their defaults,
// read back the same, and read as the platform's own files have them.

#include "kwdock/controls/BitBtn.h"
#include "kwdock/controls/Button.h"
#include "kwdock/controls/CheckBox.h"
#include "kwdock/controls/ComboBox.h"
#include "kwdock/controls/ControlClasses.h"
#include "kwdock/controls/Edit.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/controls/GroupBox.h"
#include "kwdock/controls/Image.h"
#include "kwdock/controls/LabeledEdit.h"
#include "kwdock/controls/Memo.h"
#include "kwdock/controls/PageControl.h"
#include "kwdock/controls/RadioGroup.h"
#include "kwdock/controls/Shapes.h"
#include "kwdock/controls/StaticText.h"
#include "kwdock/controls/TrackBar.h"
#include "kwdock/controls/UpDown.h"
#include "kwdock/core/Exceptions.h"
#include "kwdock/gfx/Bitmap.h"
#include "kwdock/gfx/Picture.h"
#include "kwdock/stream/TextForm.h"
#include "kwdock/win/Desktop.h"

#include <gtest/gtest.h>

namespace kw::test {
namespace {

// Sends standard controls through the text of a stored form and back. Some tests build a form in
// code, write it and read the copy; others start from text laid out as the platform does and check
// what loading makes of it, often writing and reading once more to show that the output is stable.
// The fixture resets the window system around each test and registers the control classes first.
// The forms are held by owning pointers local to the test, so they are gone before TearDown resets
// the windows.
class StandardControlsStreamTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetWindowSystem();
        RegisterControlClasses();
    }
    void TearDown() override { ResetWindowSystem(); }
    // The form is the owner, so Find can look the control up by name there, while parent decides
    // where it is nested in the text. The two may differ, as for WrapBox, owned by the form but
    // placed in Group. The pointer returned is not the caller's to delete.
    template <class T> T* Add(TComponent* form, TWinControl* parent, const char* name) {
        auto* c = new T(form);
        c->SetName(name);
        c->SetParent(parent);
        return c;
    }
    // Gives null both for a name the form lacks and for a control of another class, so a null
    // result doesn't tell the two apart.
    template <class T> T* Find(TComponent* form, const char* name) {
        return dynamic_cast<T*>(form->FindComponent(name));
    }
};

TEST_F(StandardControlsStreamTest, EachControlIsWrittenAndReadBackWithItsProperties) {
    TOwnedPtr<TComponent> owner(new TForm(nullptr));
    auto* form = static_cast<TForm*>(owner.get());
    form->SetName("Form1");
    auto* ok = Add<TButton>(form, form, "OkButton");
    ok->SetCaption("&OK");
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    auto* bit = Add<TBitBtn>(form, form, "CloseButton");
    // The kind also sets the caption and Cancel, which are not set here but are checked on the
    // copy.
    bit->SetKind(bkCancel);
    bit->SetLayout(blGlyphTop);
    bit->SetNumGlyphs(2);
    bit->Glyph()->SetSize(32, 16);
    auto* group = Add<TGroupBox>(form, form, "Group");
    group->SetCaption("Wrap");
    auto* box = Add<TCheckBox>(form, group, "WrapBox");
    box->SetAllowGrayed(true);
    box->SetState(cbGrayed);
    box->SetAlignment(taLeftJustify);
    auto* radio = Add<TRadioButton>(form, group, "Radio");
    radio->SetChecked(true);
    auto* text = Add<TStaticText>(form, form, "Info");
    text->SetBorderStyle(sbsSingle);
    text->SetCaption("it's");
    auto* image = Add<TImage>(form, form, "Picture1");
    image->SetStretch(true);
    image->SetProportional(true);
    image->Picture()->Bitmap().SetSize(3, 2);
    auto* bevel = Add<TBevel>(form, form, "Line");
    bevel->SetShape(TBevelShape::bsTopLine);
    bevel->SetStyle(TBevelStyle::bsRaised);
    auto* shape = Add<TShape>(form, form, "Dot");
    shape->SetShape(stCircle);
    shape->Brush()->SetColor(clRed);
    shape->Pen()->SetWidth(3);

    const std::string text1 = WriteComponentText(form);
    // These are searched for in the whole text, so a match shows that the line was written, not
    // which object it belongs to. 'Shape = ' is expected from both the bevel and the shape, told
    // apart by their values.
    for (const char* expected : {"object OkButton: TButton", "Default = True",
                                 "ModalResult = 1",          "Kind = bkCancel",
                                 "Layout = blGlyphTop",      "NumGlyphs = 2",
                                 "Glyph.Data = {",           "State = cbGrayed",
                                 "AllowGrayed = True",       "Alignment = taLeftJustify",
                                 "Checked = True",           "BorderStyle = sbsSingle",
                                 "Caption = 'it''s'",        "Picture.Data = {",
                                 "Stretch = True",           "Shape = bsTopLine",
                                 "Style = bsRaised",         "Shape = stCircle",
                                 "Brush.Color = clRed",      "Pen.Width = 3"})
        EXPECT_NE(text1.find(expected), std::string::npos) << expected << '\n' << text1;
    // Defaults stay out.
    EXPECT_EQ(text1.find("Cancel = False"), std::string::npos) << text1;
    EXPECT_EQ(text1.find("Center = False"), std::string::npos) << text1;

    TOwnedPtr<TComponent> copy(ReadComponentText(text1, nullptr));
    auto* ok2 = Find<TButton>(copy.get(), "OkButton");
    auto* bit2 = Find<TBitBtn>(copy.get(), "CloseButton");
    auto* box2 = Find<TCheckBox>(copy.get(), "WrapBox");
    auto* radio2 = Find<TRadioButton>(copy.get(), "Radio");
    auto* text2 = Find<TStaticText>(copy.get(), "Info");
    auto* image2 = Find<TImage>(copy.get(), "Picture1");
    auto* bevel2 = Find<TBevel>(copy.get(), "Line");
    auto* shape2 = Find<TShape>(copy.get(), "Dot");
    ASSERT_TRUE(ok2 && bit2 && box2 && radio2 && text2 && image2 && bevel2 && shape2);
    EXPECT_TRUE(ok2->Default());
    EXPECT_EQ(ok2->ModalResult(), mrOk);
    EXPECT_EQ(bit2->Kind(), bkCancel);
    EXPECT_EQ(bit2->Caption(), "Cancel");
    EXPECT_TRUE(bit2->Cancel());
    EXPECT_EQ(bit2->NumGlyphs(), 2);
    EXPECT_EQ(bit2->Glyph()->Width(), 32);
    EXPECT_EQ(box2->State(), cbGrayed);
    // The form owns the box, so finding it doesn't show its nesting; the parent does.
    EXPECT_EQ(box2->Parent()->Name(), "Group");
    EXPECT_TRUE(radio2->Checked());
    EXPECT_EQ(text2->BorderStyle(), sbsSingle);
    EXPECT_EQ(text2->Caption(), "it's");
    EXPECT_TRUE(image2->Stretch());
    EXPECT_EQ(image2->Picture()->Width(), 3);
    EXPECT_EQ(bevel2->Style(), TBevelStyle::bsRaised);
    EXPECT_EQ(shape2->Shape(), stCircle);
    EXPECT_EQ(shape2->Brush()->Color(), clRed);
    EXPECT_EQ(shape2->Pen()->Width(), 3);
    // Written again, the copy gives the same text.
    EXPECT_EQ(WriteComponentText(copy.get()), text1);
}

TEST_F(StandardControlsStreamTest, StoredFormsLeaveOutWhatAKindGives) {
    // As the platform writes them: a kind without its caption or result, another with a
    // caption of its own before the kind, two checked radio buttons in one parent.
    const std::string text = "object Form1: TForm\n"
                             "  object Ok: TBitBtn\n"
                             "    Kind = bkOK\n"
                             "  end\n"
                             "  object Quit: TBitBtn\n"
                             "    Caption = 'Leave'\n"
                             "    Kind = bkClose\n"
                             "  end\n"
                             "  object A: TRadioButton\n"
                             "    Checked = True\n"
                             "  end\n"
                             "  object B: TRadioButton\n"
                             "    Checked = True\n"
                             "  end\n"
                             "  object Hint: TStaticText\n"
                             "    Caption = 'Wide enough'\n"
                             "  end\n"
                             "end\n";
    TOwnedPtr<TComponent> form(ReadComponentText(text, nullptr));
    auto* ok = Find<TBitBtn>(form.get(), "Ok");
    auto* quit = Find<TBitBtn>(form.get(), "Quit");
    ASSERT_TRUE(ok && quit);
    // Neither the caption nor the result is in the text; bkOK supplies both.
    EXPECT_EQ(ok->Caption(), "OK");
    EXPECT_EQ(ok->ModalResult(), mrOk);
    // Kind is read after the caption and has one of its own, which must not overwrite the one
    // already set.
    EXPECT_EQ(quit->Caption(), "Leave");
    // Both ask to be checked and share a parent; the later one, B, wins and A is unchecked.
    EXPECT_FALSE(Find<TRadioButton>(form.get(), "A")->Checked());
    EXPECT_TRUE(Find<TRadioButton>(form.get(), "B")->Checked());
    // Auto-sized once loaded.
    EXPECT_GT(Find<TStaticText>(form.get(), "Hint")->Width(), 50);
}

TEST_F(StandardControlsStreamTest, MemoLinesAreAListOfStrings) {
    TOwnedPtr<TComponent> owner(new TForm(nullptr));
    auto* form = static_cast<TForm*>(owner.get());
    form->SetName("Form1");
    auto* memo = Add<TMemo>(form, form, "Notes");
    // The quote has to be doubled in the text, and the empty middle line must come out as '' so
    // the count stays three.
    memo->Lines()->SetItems({"it's", "", "last"});
    memo->SetScrollBars(ssBoth);
    memo->SetWordWrap(false);
    const std::string text = WriteComponentText(form);
    // Matches the lines as one block, which also pins the indentation, one string to a line and
    // the bracket closing right after the last.
    EXPECT_NE(text.find("    Lines.Strings = (\n"
                        "      'it''s'\n"
                        "      ''\n"
                        "      'last')\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("ScrollBars = ssBoth"), std::string::npos) << text;
    EXPECT_NE(text.find("WordWrap = False"), std::string::npos) << text;
    // The memo's own scroll bars are not components of the form.
    EXPECT_EQ(text.find("TScrollBar"), std::string::npos) << text;
    TOwnedPtr<TComponent> copy(ReadComponentText(text, nullptr));
    auto* memo2 = Find<TMemo>(copy.get(), "Notes");
    ASSERT_NE(memo2, nullptr);
    // The original memo is still unchanged here; it is cleared further down, so this comparison
    // has to come first.
    EXPECT_EQ(memo2->Lines()->Items(), memo->Lines()->Items());
    EXPECT_EQ(memo2->ScrollBars(), ssBoth);
    EXPECT_EQ(WriteComponentText(copy.get()), text);
    // An empty memo writes no Lines; something other than strings is an error.
    memo->Lines()->Clear();
    EXPECT_EQ(WriteComponentText(form).find("Lines"), std::string::npos);
    // 1 and 2 are numbers where strings are needed, so the read ends in an exception and no form
    // is returned.
    EXPECT_THROW(ReadComponentText("object F: TForm\n  object M: TMemo\n"
                                   "    Lines.Strings = (1 2)\n  end\nend\n",
                                   nullptr),
                 EReadError);
}

TEST_F(StandardControlsStreamTest, LabeledEditsHoldTheirLabelAsEditLabel) {
    // The label's size is in the text but not its Left or Top: the box places it.
    const std::string text = "object Form1: TForm\n"
                             "  object NameEdit: TLabeledEdit\n"
                             "    Left = 60\n"
                             "    Top = 40\n"
                             "    Width = 121\n"
                             "    Height = 21\n"
                             "    EditLabel.Width = 28\n"
                             "    EditLabel.Height = 13\n"
                             "    EditLabel.Caption = 'Nome'\n"
                             "    LabelPosition = lpLeft\n"
                             "    TabOrder = 0\n"
                             "  end\n"
                             "end\n";
    TOwnedPtr<TComponent> read(ReadComponentText(text, nullptr));
    auto* box = dynamic_cast<TLabeledEdit*>(read->FindComponent("NameEdit"));
    ASSERT_NE(box, nullptr);
    TBoundLabel* label = box->EditLabel();
    EXPECT_EQ(label->Caption(), "Nome");
    EXPECT_EQ(box->LabelPosition(), lpLeft);
    // The label's right edge plus a gap of 3 meets the box's Left of 60. With the stored width of
    // 28 its Left would be 29; adding the actual width keeps the check true if the label measures
    // itself differently.
    EXPECT_EQ(label->Left() + label->Width() + 3, 60);
    // The label is the box's: not a component of the form of its own.
    auto* formRead = static_cast<TWinControl*>(read.get());
    // The one child listed is the box, though the label is a control too; listed as well, it would
    // be written as an object of its own.
    EXPECT_EQ(formRead->GetChildren(read.get()).size(), 1u);
    const std::string written = WriteComponentText(read.get());
    EXPECT_NE(written.find("EditLabel.Caption = 'Nome'"), std::string::npos) << written;
    EXPECT_EQ(written.find("TBoundLabel"), std::string::npos) << written;
    // The label may go first: the box forgets it.
    label->Free();
    EXPECT_EQ(box->EditLabel(), nullptr);
    // The box places its label by its own position, so a move is where a stale pointer would be
    // used. Getting through it is the whole check.
    box->SetLeft(10);
}

TEST_F(StandardControlsStreamTest, PageControlsKeepTheirPagesAndTheActiveOne) {
    // ActivePage names Second before that page has been read, so the reference has to wait until
    // the pages exist.
    const std::string text = "object Form1: TForm\n"
                             "  object Pages: TPageControl\n"
                             "    Left = 8\n"
                             "    Top = 8\n"
                             "    Width = 300\n"
                             "    Height = 200\n"
                             "    ActivePage = Second\n"
                             "    object First: TTabSheet\n"
                             "      Caption = 'First'\n"
                             "    end\n"
                             "    object Second: TTabSheet\n"
                             "      Caption = 'Second'\n"
                             "      object OnSecond: TButton\n"
                             "        Left = 4\n"
                             "      end\n"
                             "    end\n"
                             "    object Hidden: TTabSheet\n"
                             "      Caption = 'Hidden'\n"
                             "      TabVisible = False\n"
                             "    end\n"
                             "  end\n"
                             "end\n";
    TOwnedPtr<TComponent> form(ReadComponentText(text, nullptr));
    auto* pages = Find<TPageControl>(form.get(), "Pages");
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->PageCount(), 3);
    EXPECT_EQ(pages->ActivePage(), Find<TTabSheet>(form.get(), "Second"));
    // PageCount counts the three pages, but Hidden has TabVisible off and so has no tab.
    EXPECT_EQ(pages->Tabs(), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(Find<TButton>(form.get(), "OnSecond")->Parent()->Name(), "Second");
    // A page that is not the active one is not visible, even though the text says nothing of it.
    EXPECT_FALSE(Find<TTabSheet>(form.get(), "First")->Visible());
    const std::string written = WriteComponentText(form.get());
    EXPECT_NE(written.find("ActivePage = Second"), std::string::npos) << written;
    EXPECT_NE(written.find("TabVisible = False"), std::string::npos) << written;
    // First is invisible just because it isn't active, and that must not be stored. The search
    // takes in the next line because 'Visible = False' alone would also be found inside
    // 'TabVisible = False'; it relies on Caption not being written straight after TabVisible.
    EXPECT_EQ(written.find("Visible = False\n      Caption"), std::string::npos) << written;
    TOwnedPtr<TComponent> again(ReadComponentText(written, nullptr));
    EXPECT_EQ(Find<TPageControl>(again.get(), "Pages")->ActivePageIndex(), 1);
}

TEST_F(StandardControlsStreamTest, ComboBoxesTakeTheirItemIndexBeforeTheirItems) {
    // As the platform writes them: ItemIndex and Text come before Items.
    const std::string text = "object Form1: TForm\n"
                             "  object Fruit: TComboBox\n"
                             "    Style = csDropDownList\n"
                             "    ItemHeight = 13\n"
                             "    ItemIndex = 1\n"
                             "    TabOrder = 0\n"
                             "    Text = 'Pear'\n"
                             "    Items.Strings = (\n"
                             "      'Apple'\n"
                             "      'Pear')\n"
                             "  end\n"
                             "end\n";
    TOwnedPtr<TComponent> form(ReadComponentText(text, nullptr));
    auto* fruit = Find<TComboBox>(form.get(), "Fruit");
    ASSERT_NE(fruit, nullptr);
    EXPECT_EQ(fruit->Style(), csDropDownList);
    // When ItemIndex is read the list is still empty and 1 is out of range, so the value has to be
    // kept until the items are in. Dropped, it would leave nothing chosen.
    EXPECT_EQ(fruit->ItemIndex(), 1);
    EXPECT_EQ(fruit->Text(), "Pear");
    EXPECT_EQ(fruit->ItemHeight(), 13);
    EXPECT_EQ(fruit->Items()->Count(), 2);
    const std::string written = WriteComponentText(form.get());
    TOwnedPtr<TComponent> again(ReadComponentText(written, nullptr));
    EXPECT_EQ(Find<TComboBox>(again.get(), "Fruit")->ItemIndex(), 1);
    // The two written texts are compared, not the input, whose order and choice of properties need
    // not be the writer's.
    EXPECT_EQ(WriteComponentText(again.get()), written);
}

TEST_F(StandardControlsStreamTest, RadioGroupsKeepTheirItemsAndChoice) {
    const std::string text = "object Form1: TForm\n"
                             "  object Size: TRadioGroup\n"
                             "    Caption = 'Size'\n"
                             "    Columns = 2\n"
                             "    ItemIndex = 2\n"
                             "    Items.Strings = (\n"
                             "      'S'\n"
                             "      'M'\n"
                             "      'L')\n"
                             "  end\n"
                             "end\n";
    TOwnedPtr<TComponent> form(ReadComponentText(text, nullptr));
    auto* size = Find<TRadioGroup>(form.get(), "Size");
    ASSERT_NE(size, nullptr);
    // One button per item; the count is asserted first because Buttons()[2] is used below.
    ASSERT_EQ(size->Buttons().size(), 3u);
    // Here too the index comes before the items: 2 is valid once 'S', 'M' and 'L' are there, and
    // it checks the third button.
    EXPECT_EQ(size->ItemIndex(), 2);
    EXPECT_TRUE(size->Buttons()[2]->Checked());
    EXPECT_EQ(size->Columns(), 2);
    const std::string written = WriteComponentText(form.get());
    // The buttons are made from Items, so writing them as objects too would double them on
    // reading.
    EXPECT_EQ(written.find("TRadioButton"), std::string::npos) << written;
    TOwnedPtr<TComponent> again(ReadComponentText(written, nullptr));
    EXPECT_EQ(WriteComponentText(again.get()), written);
}

TEST_F(StandardControlsStreamTest, UpDownsFindTheirAssociateAfterItIsRead) {
    // The up-down comes before the box it is associated with.
    const std::string text = "object Form1: TForm\n"
                             "  object Spin: TUpDown\n"
                             "    Associate = Count\n"
                             "    Min = 1\n"
                             "    Max = 9\n"
                             "    Position = 4\n"
                             "  end\n"
                             "  object Count: TEdit\n"
                             "    Left = 10\n"
                             "    Width = 40\n"
                             "  end\n"
                             "end\n";
    TOwnedPtr<TComponent> form(ReadComponentText(text, nullptr));
    auto* spin = Find<TUpDown>(form.get(), "Spin");
    ASSERT_NE(spin, nullptr);
    // Count did not exist when Associate was read; the name must end up at the same box that Find
    // gives.
    EXPECT_EQ(spin->Associate(), Find<TEdit>(form.get(), "Count"));
    EXPECT_EQ(spin->Position(), 4);
    // The form stores no Text for Count: the up-down's position of 4 is put into the box.
    EXPECT_EQ(Find<TEdit>(form.get(), "Count")->Text(), "4");
    // Spin has no Left in the text; it is set against the box's right edge, 10 + 40 = 50.
    EXPECT_EQ(spin->Left(), 50);
    const std::string written = WriteComponentText(form.get());
    EXPECT_NE(written.find("Associate = Count"), std::string::npos) << written;
}

TEST_F(StandardControlsStreamTest, TrackBarsTakeTheirPositionBeforeTheirRange) {
    const std::string text = "object Form1: TForm\n"
                             "  object Volume: TTrackBar\n"
                             "    Position = 40\n"
                             "    Max = 50\n"
                             "    Orientation = trVertical\n"
                             "    TickMarks = tmBoth\n"
                             "  end\n"
                             "  object Done: TProgressBar\n"
                             "    Position = 30\n"
                             "    Orientation = pbVertical\n"
                             "  end\n"
                             "end\n";
    TOwnedPtr<TComponent> form(ReadComponentText(text, nullptr));
    auto* volume = Find<TTrackBar>(form.get(), "Volume");
    auto* done = Find<TProgressBar>(form.get(), "Done");
    ASSERT_TRUE(volume && done);
    // Position comes ahead of Max, so 40 must not be cut to the range in force before Max = 50 is
    // read.
    EXPECT_EQ(volume->Position(), 40);
    EXPECT_EQ(volume->Orientation(), trVertical);
    EXPECT_EQ(volume->TickMarks(), tmBoth);
    EXPECT_EQ(done->Position(), 30);
    // The text says pbVertical but the getter gives trVertical: the progress bar shares the track
    // bar's orientation values and differs in the names they are stored under.
    EXPECT_EQ(done->Orientation(), trVertical);
    const std::string written = WriteComponentText(form.get());
    EXPECT_NE(written.find("Orientation = pbVertical"), std::string::npos) << written;
    TOwnedPtr<TComponent> again(ReadComponentText(written, nullptr));
    // The position must also survive the order in which the writer itself puts Position and Max.
    EXPECT_EQ(Find<TTrackBar>(again.get(), "Volume")->Position(), 40);
}

} // namespace
} // namespace kw::test
