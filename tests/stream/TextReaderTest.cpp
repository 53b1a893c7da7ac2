/*
 * Reads stored forms into live components and checks the tree with its owners, parents and
 * references, the order of property setting and Loaded calls, event binding, and reading into a
 * form that already exists. BuildRichForm supplies the form for the round trips and the picture
 * test, which write it, read it back and compare; the other tests spell out their text in place.
 * The fixture empties the log before each test, so the log holds only what that test caused.
 */
#include "StreamTestSupport.h"
#include "kwdock/core/ClassRegistry.h"
#include "kwdock/core/Events.h"
#include "kwdock/gfx/Bitmap.h"
#include "kwdock/gfx/Font.h"
#include "kwdock/gfx/Picture.h"
#include "kwdock/stream/TextForm.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace kw::streamtest {
namespace {

using TextReader = StreamTest;

// The returned pointer frees the tree when the test ends. That suits a root without an owner; a
// test that passes an owner has to release() the pointer, as the owner frees the root.
TOwnedPtr<TComponent> Read(const std::string& text, TComponent* owner = nullptr,
                           const ReadOptions& options = {}) {
    return TOwnedPtr<TComponent>(ReadComponentText(text, owner, options));
}

// A form of every kind of property, a picture among them, three levels deep.
TOwnedPtr<TTestForm> BuildRichForm() {
    TOwnedPtr<TTestForm> form(new TTestForm(nullptr));
    form->SetName("Main");
    // Quotes, a control character and more than 64 characters in one string, so that quote
    // doubling, # codes and line breaking are all exercised.
    form->SetCaption(
        "Stored 'forms' \x01 with a caption long enough to need more than one line of text");
    form->Font()->SetName("Tahoma");
    form->Font()->SetCharset(ANSI_CHARSET);
    form->Font()->SetStyle({fsItalic});
    form->SetColor(static_cast<TColor>(0x00336699));
    auto* bar = new TTestPanel(form.get());
    bar->SetName("Bar");
    bar->SetParent(form.get());
    bar->SetAlign(TTestAlign::taLeft);
    bar->SetOptions({TTestOption::toLock, TTestOption::toSave});
    // Set on purpose: 0 is not the default of this property, so it has to appear in the text and
    // come back.
    bar->SetBorderWidth(0);
    bar->TitleFont()->SetHeight(-13);
    bar->TitleFont()->SetColor(clCaptionText);
    TBitmap bitmap(3, 2);
    bitmap.Canvas().SetPixels(1, 1, clRed);
    bar->Background()->Picture()->SetGraphic(&bitmap);
    bar->Background()->SetStyle(TTestBackStyle::bsPicture);
    auto* inner = new TTestPanel(form.get());
    inner->SetName("Inner");
    inner->SetParent(bar);
    inner->SetBuddy(form.get());
    inner->Font()->SetHeight(-15); // its own font: ParentFont = False
    // Btn0 and Btn2 go into inner and Btn1 into bar, so creation order and nesting differ. Data
    // gets 0, 20 and 40 bytes; the last makes 80 hexadecimal digits, more than the 64 that fit on
    // one line.
    for (int i = 0; i < 3; ++i) {
        auto* b = new TTestButton(form.get());
        b->SetName("Btn" + std::to_string(i));
        b->SetParent(i == 1 ? bar : inner);
        b->SetLeft(i * 23);
        b->SetGroupIndex(-i);
        b->SetData(std::vector<uint8_t>(static_cast<size_t>(i * 20), static_cast<uint8_t>(i)));
        b->OnClick.Bind("ButtonClick");
    }
    auto* timer = new TTestTimer(form.get());
    timer->SetName("Tick");
    timer->SetTarget(inner);
    return form;
}

TEST_F(TextReader, RoundTripGivesIdenticalText) {
    TOwnedPtr<TTestForm> form = BuildRichForm();
    const std::string first = WriteComponentText(form.get());
    // Makes sure the picture really is in the text. Without this, two texts that both lack it
    // would compare equal and the round trip would prove nothing about it.
    ASSERT_NE(first.find("Background.Picture.Data = {\n"), std::string::npos) << first;
    ASSERT_NE(first.find("Caption = \n    'Stored ''forms'' '#1' with"), std::string::npos)
        << first;
    TOwnedPtr<TComponent> copy = Read(first);
    EXPECT_EQ(WriteComponentText(copy.get()), first);
}

TEST_F(TextReader, RoundTripThroughFiles) {
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("kw-stream-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "form.txt").string();
    TOwnedPtr<TTestForm> form = BuildRichForm();
    WriteComponentTextFile(form.get(), path);
    TOwnedPtr<TComponent> copy(ReadComponentTextFile(path, nullptr));
    EXPECT_EQ(WriteComponentText(copy.get()), WriteComponentText(form.get()));
    std::filesystem::remove_all(dir);
    // The directory has just been removed, so this is the missing file case: it raises EFileError,
    // not the EReadError of a faulty text.
    EXPECT_THROW(ReadComponentTextFile(path, nullptr), EFileError);
}

TEST_F(TextReader, BuildsTheTreeWithOwnersParentsNamesAndReferences) {
    TOwnedPtr<TTestForm> outer(new TTestForm(nullptr));
    TOwnedPtr<TComponent> root = Read(R"(object F: TTestForm
  object P: TTestPanel
    Buddy = T
    object B: TTestButton
    end
  end
  object T: TTestTimer
    Target = F
  end
end
)",
                                      outer.get());
    auto* form = As<TTestForm>(root.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Owner(), outer.get());
    EXPECT_EQ(form->Name(), "F");
    auto* panel = As<TTestPanel>(form->FindComponent("P"));
    // B lies inside P in the text but is found through the form: the root owns the components at
    // every depth, and only Parent() follows the nesting.
    auto* button = As<TTestButton>(form->FindComponent("B"));
    auto* timer = As<TTestTimer>(form->FindComponent("T"));
    ASSERT_TRUE(panel && button && timer);
    EXPECT_EQ(form->ComponentCount(), 3);
    EXPECT_EQ(panel->Parent(), form);
    EXPECT_EQ(button->Parent(), panel);
    EXPECT_EQ(panel->Buddy(), timer); // a reference to a component read later
    EXPECT_EQ(timer->Target(), form);
    (void)root.release(); // the outer form owns it
}

TEST_F(TextReader, SetsPropertiesWhileLoadingThenLoadedInCreationOrder) {
    TOwnedPtr<TComponent> root = Read(R"(object F: TTestForm
  Caption = 'f'
  object P: TTestPanel
    Caption = 'p'
    object B: TTestButton
      Caption = 'b'
    end
  end
  object T: TTestTimer
  end
end
)");
    // An entry ends with the state flags at that moment: L for loading, R for reading. Captions
    // are set from the outside in, as the text is read. T has no caption and so shows up only
    // among the Loaded calls, which start with the root and come after the whole tree is built.
    const std::vector<std::string> expected{
        "Caption F LR",
        "Caption P LR",
        "Caption B LR",
        // Nothing is reading any more when Loaded runs.
        "Loaded F L",
        "Loaded P L",
        "Loaded B L",
        "Loaded T L",
    };
    EXPECT_EQ(Log(), expected);
    for (int i = 0; i < root->ComponentCount(); ++i)
        EXPECT_EQ(StateFlags(*root->Components(i)), "-");
    EXPECT_EQ(StateFlags(*root), "-");
}

TEST_F(TextReader, DesignModeMarksEverythingDesigning) {
    ReadOptions options;
    options.Designing = true;
    TOwnedPtr<TComponent> root =
        Read("object F: TTestForm\n  object P: TTestPanel\n    Caption = 'p'\n"
             "  end\nend\n",
             nullptr, options);
    // D is already there at the first property, so the design state is set before properties are
    // read and not added at the end.
    EXPECT_EQ(Log().front(), "Caption P LRD");
    EXPECT_TRUE(root->Designing());
    EXPECT_TRUE(root->FindComponent("P")->Designing());
}

// Font.Name stands between the two heights to show that setting one subproperty again leaves the
// others alone: -30 replaces -20 and Arial stays.
TEST_F(TextReader, LaterValuesOverwriteInFileOrder) {
    TOwnedPtr<TComponent> root =
        Read("object F: TTestForm\n  Left = 1\n  Left = 2\n  Font.Height = -20\n"
             "  Font.Name = 'Arial'\n  Font.Height = -30\nend\n");
    auto* form = As<TTestForm>(root.get());
    EXPECT_EQ(form->Left(), 2);
    EXPECT_EQ(form->Font()->Height(), -30);
    EXPECT_EQ(form->Font()->Name(), "Arial");
}

TEST_F(TextReader, BindsEventsToRegisteredHandlers) {
    int clicks = 0;
    // The handler has to be registered before the read, which looks it up by name.
    RegisterHandler<TObject*>("ReaderTestClick",
                              std::function<void(TObject*)>([&](TObject*) { ++clicks; }));
    TOwnedPtr<TComponent> root = Read("object F: TTestForm\n  OnClick = ReaderTestClick\n"
                                      "  OnCreate = NotRegistered\nend\n");
    auto* form = As<TTestForm>(root.get());
    form->OnClick(form);
    EXPECT_EQ(clicks, 1);
    // An unknown handler keeps its name (written back) but calls nothing.
    EXPECT_FALSE(form->OnCreate.Assigned());
    EXPECT_EQ(form->OnCreate.HandlerName(), "NotRegistered");
    // The registered function refers to the local clicks, so it must not stay registered after
    // this test.
    UnregisterHandler("ReaderTestClick");
}

// An inherited entry is matched by name with a component the form already has, and its properties
// are set on that one; an object entry makes a new component.
TEST_F(TextReader, ReadsIntoAnExistingRootAndInheritedComponents) {
    TOwnedPtr<TTestForm> form(new TTestForm(nullptr));
    auto* existing = new TTestPanel(form.get());
    existing->SetName("Bar");
    existing->SetParent(form.get());
    ReadOptions options;
    options.Root = form.get();
    TComponent* result = ReadComponentText(R"(inherited Main: TTestForm
  Caption = 'Derived'
  inherited Bar: TTestPanel [0]
    BorderWidth = 8
    object Extra: TTestButton
    end
  end
end
)",
                                           nullptr, options);
    EXPECT_EQ(result, form.get());
    EXPECT_EQ(form->Name(), "Main");
    EXPECT_EQ(form->Caption(), "Derived");
    EXPECT_EQ(existing->BorderWidth(), 8);
    // Bar and Extra. A count of 3 would mean that the inherited entry had made a second Bar.
    EXPECT_EQ(form->ComponentCount(), 2);
    EXPECT_EQ(As<TTestButton>(form->FindComponent("Extra"))->Parent(), existing);
    EXPECT_EQ(StateFlags(*form), "-");
    EXPECT_EQ(StateFlags(*existing), "-");
}

TEST_F(TextReader, PictureDataRecordsTheGraphicKind) {
    TOwnedPtr<TTestForm> form = BuildRichForm();
    TOwnedPtr<TComponent> copy = Read(WriteComponentText(form.get()));
    auto* bar = As<TTestPanel>(copy->FindComponent("Bar"));
    ASSERT_NE(bar->Background()->Picture()->Graphic(), nullptr);
    EXPECT_TRUE(bar->Background()->Picture()->Graphic()->Is<TBitmap>());
    // The width of the 3 by 2 bitmap from BuildRichForm, so the content came back as well as the
    // class.
    EXPECT_EQ(bar->Background()->Picture()->Width(), 3);
}

} // namespace
} // namespace kw::streamtest
