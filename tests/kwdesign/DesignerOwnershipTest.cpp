// Who frees the designer's windows and forms, and where a handler's error goes: every
// window the designer made is gone with it, a file that holds no form is freed and
// refused, and an exception in a handler of its windows is shown as its message.

#include "kwdock/controls/Forms.h"
#include "kwdock/win/Desktop.h"
#include "support/TempDir.h"
#include "tools/kwdesign/DesignSurface.h"
#include "tools/kwdesign/DesignerApp.h"
#include "tools/kwdesign/PropertyWindow.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace kw::test {
namespace {

class DesignerOwnershipTest : public ::testing::Test {
  protected:
    void SetUp() override {
        options.IniFile = dir.File("kwdesign.ini");
        app = std::make_unique<TDesignerApp>(options, log);
    }
    void TearDown() override { app.reset(); }

    TempDir dir{"kwdesign-ownership"};
    TDesignOptions options;
    std::ostringstream log;
    std::unique_ptr<TDesignerApp> app;
};

TEST_F(DesignerOwnershipTest, EveryWindowGoesWithTheDesigner) {
    auto listed = [](TCustomForm* form) {
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (Screen->Forms(i) == form)
                return true;
        return false;
    };
    EXPECT_TRUE(listed(app->MainWindow()));
    EXPECT_TRUE(listed(app->Inspector().Window()));
    EXPECT_TRUE(listed(app->Surface().Form()));
    const int forms = Screen->FormCount();
    app->NewForm(); // the old form goes with its surface
    EXPECT_EQ(Screen->FormCount(), forms);
    app.reset();
    EXPECT_EQ(Screen->FormCount(), 0);
    EXPECT_EQ(Application->OnException().Assigned(), false) << "the designer's handler went too";
}

TEST_F(DesignerOwnershipTest, AFileWithoutAFormIsFreedAndRefused) {
    TCustomForm* before = app->Surface().Form();
    const std::string path = dir.File("panel.dfm");
    std::ofstream(path) << "object Panel1: TPanel\nend\n";
    const int forms = Screen->FormCount();
    EXPECT_THROW(app->OpenForm(path), EReadError);
    EXPECT_EQ(app->Surface().Form(), before) << "the form being designed stays";
    EXPECT_EQ(Screen->FormCount(), forms);
    EXPECT_TRUE(app->FileName().empty());
}

TEST_F(DesignerOwnershipTest, AHandlerThatThrowsIsShownAsTheDesignersMessage) {
    TCustomForm* main = app->MainWindow();
    main->OnPaint() = [](TObject*) { throw EInvalidOperation("cannot paint the palette"); };
    main->Invalidate();
    ProcessPendingMessages();
    ASSERT_FALSE(app->Messages().empty());
    EXPECT_EQ(app->Messages().back(), "cannot paint the palette");
    EXPECT_NE(log.str().find("kwdesign: cannot paint the palette"), std::string::npos);
    main->OnPaint() = nullptr;
}

} // namespace
} // namespace kw::test
