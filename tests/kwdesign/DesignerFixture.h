#pragma once
// The designer with the dock bar's package, driven by script lines as a user drives it.

#include "kwdock/controls/Forms.h"
#include "kwdock/core/TypeInfo.h"
#include "support/TempDir.h"
#include "tools/PropertyText.h"
#include "tools/kwdesign/DesignScript.h"
#include "tools/kwdesign/DesignSurface.h"
#include "tools/kwdesign/DesignerApp.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>

namespace kw::test {

// The first line where two stored texts part, for a readable failure.
inline std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream x(a), y(b);
    std::string l, r;
    for (int n = 1;; ++n) {
        const bool more = static_cast<bool>(std::getline(x, l));
        const bool moreRight = static_cast<bool>(std::getline(y, r));
        if (!more && !moreRight)
            return "(the same)";
        if (!more || !moreRight || l != r) {
            // The object the line belongs to, for the reader of the failure.
            std::istringstream z(a);
            std::string owner, line;
            for (int k = 1; k <= n && std::getline(z, line); ++k)
                if (line.find("object ") != std::string::npos)
                    owner = line;
            return "line " + std::to_string(n) + " (in " + owner + "): '" + l + "' / '" + r + "'";
        }
    }
}

class DesignerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Files the designer writes beside a new form go to the test's own folder.
        std::filesystem::current_path(dir.Path());
        options.Packages = {KW_PACKAGE_LIBRARY};
        options.IniFile = dir.File("kwdesign.ini");
        app = std::make_unique<TDesignerApp>(options, log);
        player = std::make_unique<TDesignPlayer>(*app, log);
    }
    void TearDown() override {
        player.reset();
        app.reset();
        std::filesystem::current_path(oldFolder);
    }
    // A designer started again with the options (after the last one ended).
    void Restart() {
        player.reset();
        app.reset();
        app = std::make_unique<TDesignerApp>(options, log);
        player = std::make_unique<TDesignPlayer>(*app, log);
    }
    // Plays script lines; every expectation in them must hold.
    void Run(const std::string& script) {
        player->Play(ParseDesignScript(script));
        EXPECT_EQ(player->Failures(), 0) << log.str();
        log.str("");
    }
    TCustomForm* Form() const { return app->Surface().Form(); }
    TControl* Control(const std::string& name) const {
        return dynamic_cast<TControl*>(Form()->FindComponent(name));
    }
    std::string Value(const std::string& name, const std::string& prop) const {
        TComponent* c = Form()->FindComponent(name);
        if (!c)
            return "(none)";
        const TPropertyRef ref = ResolveProperty(*c, prop);
        return FormatProperty(*ref.Target, *ref.Info);
    }

    std::filesystem::path oldFolder = std::filesystem::current_path();
    TempDir dir{"kwdesign-test"};
    TDesignOptions options;
    std::ostringstream log;
    std::unique_ptr<TDesignerApp> app;
    std::unique_ptr<TDesignPlayer> player;
};

} // namespace kw::test
