#pragma once
// Helpers for the presenter tests: a clean window system, painted windows, a temporary folder.

#include "kwdock/gfx/Canvas.h"
#include "kwdock/win/Win.h"
#include "support/TempDir.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace kw::test {

inline constexpr uint32_t kRed = 0x0000FF;
inline constexpr uint32_t kBlue = 0xFF0000;
inline constexpr uint32_t kGreen = 0x00FF00;

// A window procedure that notes the messages with the numbers it is told to watch and
// gives every message the default handling.
class MessageLog : public WindowProcedure {
  public:
    explicit MessageLog(std::vector<UINT> watched) : watched_(std::move(watched)) {}
    LRESULT Call(HWND h, UINT msg, WPARAM w, LPARAM l) override {
        for (UINT m : watched_)
            if (m == msg)
                got.push_back(msg);
        return DefWindowProcA(h, msg, w, l);
    }
    std::vector<UINT> got;

  private:
    std::vector<UINT> watched_;
};

class PresentTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetWindowSystem(); }
    void TearDown() override { ResetWindowSystem(); }

    // For windows made by a test; a member, so that it outlives them (TearDown destroys them).
    MessageLog log{{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_USER}};

    // A visible frameless top-level window, so its client area is its whole rectangle.
    static HWND Popup(int x, int y, int w, int h, WNDPROC proc = nullptr) {
        const HWND hwnd =
            CreateWindowExA(0, "PresentTest", "", WS_POPUP | WS_VISIBLE, x, y, w, h, 0, proc);
        ProcessPendingMessages();
        return hwnd;
    }

    // Fills the client rectangle r of a window (null: all of it) through a canvas on GetDC.
    static void Paint(HWND window, uint32_t color, const TRect* r = nullptr) {
        const HDC dc = GetDC(window);
        {
            TCanvas canvas(dc);
            canvas.Brush().SetColor(static_cast<TColor>(color));
            TRect all;
            GetClientRect(window, all);
            canvas.FillRect(r ? *r : all);
        }
        ReleaseDC(window, dc);
    }
};

} // namespace kw::test
