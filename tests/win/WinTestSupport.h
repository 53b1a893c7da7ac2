#pragma once
// Shared by the window-system tests: a procedure that logs every message and can answer
// chosen ones itself, and a fixture that resets the window system around each test.

#include "kwdock/win/Win.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <vector>

namespace kw::test {

struct Logged {
    HWND window;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

class Recorder : public WindowProcedure {
  public:
    using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

    LRESULT Call(HWND h, UINT msg, WPARAM w, LPARAM l) override {
        log.push_back({h, msg, w, l});
        if (auto it = handlers.find(msg); it != handlers.end())
            if (auto r = it->second(h, msg, w, l))
                return *r;
        return DefWindowProcA(h, msg, w, l);
    }

    // The logged messages with these numbers, in order.
    std::vector<Logged> Only(std::initializer_list<UINT> msgs) const {
        std::vector<Logged> out;
        for (const auto& m : log)
            for (UINT n : msgs)
                if (m.msg == n)
                    out.push_back(m);
        return out;
    }
    std::size_t Count(UINT msg, HWND h = 0) const {
        std::size_t n = 0;
        for (const auto& m : log)
            n += m.msg == msg && (h == 0 || m.window == h);
        return n;
    }

    std::vector<Logged> log;
    std::map<UINT, Handler> handlers;
};

class WinTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetWindowSystem(); }
    // Handlers may refer to locals of the test body, which are gone by now.
    void TearDown() override {
        rec.handlers.clear();
        ResetWindowSystem();
    }

    HWND Popup(int x, int y, int w, int h, DWORD style = WS_VISIBLE, DWORD ex = 0,
               bool dblclks = false) {
        return CreateWindowExA(ex, "Popup", "", WS_POPUP | style, x, y, w, h, 0, &rec, dblclks);
    }
    HWND Child(HWND parent, int x, int y, int w, int h, DWORD style = WS_VISIBLE,
               bool dblclks = false) {
        return CreateWindowExA(0, "Child", "", WS_CHILD | style, x, y, w, h, parent, &rec, dblclks);
    }

    Recorder rec;
};

} // namespace kw::test
