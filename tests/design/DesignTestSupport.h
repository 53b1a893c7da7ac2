#pragma once
// Shared by the design-time tests: each test starts with a fresh window system and design
// session with the dock bar package loaded, and a shown form in design mode with a bar of
// three speed buttons docked at its top.

#include "kwdock/controls/Buttons.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/designer/FormDesigner.h"
#include "kwdock/designer/Packages.h"
#include "kwdock/package/kwDkbPkg.h"
#include "kwdock/runtime/kwDockBr.h"
#include "kwdock/win/Desktop.h"
#include "kwdock/win/Input.h"
#include "kwdock/win/Window.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

namespace kw {
inline void PrintTo(const TRect& r, std::ostream* os) {
    *os << '(' << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ')';
}
} // namespace kw

namespace kw::test {

class DesignTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetWindowSystem();
        ResetDesignTime();
        ASSERT_TRUE(LoadPackage(kKwDkbPkgName));
        form = new TForm(nullptr);
        form->SetName("Form1");
        form->SetDesigning(true);
        form->SetBounds(100, 100, 400, 300);
        form->Show();
        designer = std::make_unique<TFormDesigner>(form);
    }
    void TearDown() override {
        designer.reset();
        FreeAndNil(form);
        ResetDesignTime();
        ResetWindowSystem();
    }

    // A bar docked at the top of the form with speed buttons (23 x 22) named A, B, C at
    // the left edges 0, 30 and 60 before the bar arranges them.
    TkwDockBar* NewBarWithButtons() {
        auto* bar = new TkwDockBar(form);
        bar->SetName("ToolBar1");
        bar->SetParent(form);
        bar->HandleNeeded();
        bar->DisableAlign();
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            auto* b = new TSpeedButton(form);
            b->SetName(names[i]);
            b->SetLeft(30 * i);
            b->SetParent(bar);
        }
        bar->EnableAlign();
        bar->Realign();
        ProcessPendingMessages();
        return bar;
    }

    // The bar's free children from left to right.
    static std::vector<TControl*> RowOrder(TWinControl* bar) {
        std::vector<TControl*> row;
        for (int i = 0; i < bar->ControlCount(); ++i)
            if (bar->Controls(i)->Align() == alNone)
                row.push_back(bar->Controls(i));
        std::sort(row.begin(), row.end(),
                  [](TControl* a, TControl* b) { return a->Left() < b->Left(); });
        return row;
    }

    // Moves the mouse to a point given in the bar's client coordinates.
    static void MouseAt(TControl* bar, TPoint client) {
        const TPoint screen = bar->ClientToScreen(client);
        SetCursorPos(screen.X, screen.Y);
    }

    TForm* form = nullptr;
    std::unique_ptr<TFormDesigner> designer;
};

} // namespace kw::test
