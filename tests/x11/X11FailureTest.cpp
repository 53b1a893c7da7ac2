// The native presenter's failures: no display, a display that cannot be opened, and a
// display that goes away while the loop runs (a private X server, stopped by the test).

#include "x11/X11TestSupport.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kw::test {
namespace {

// An X server of the test's own, on the first free display number.
class PrivateServer {
  public:
    PrivateServer() {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "320x240x24",
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number once it takes connections.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (pid_ > 0 && poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty())
            name = ":" + number;
    }
    ~PrivateServer() { Stop(); }
    void Stop() {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    std::string name; // empty when it could not be started

  private:
    pid_t pid_ = -1;
};

// Sets or unsets DISPLAY for a test and puts it back.
class DisplayVariable {
  public:
    explicit DisplayVariable(const char* value) {
        if (const char* old = std::getenv("DISPLAY"))
            old_ = old;
        had_ = std::getenv("DISPLAY") != nullptr;
        if (value)
            setenv("DISPLAY", value, 1);
        else
            unsetenv("DISPLAY");
    }
    ~DisplayVariable() {
        if (had_)
            setenv("DISPLAY", old_.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }

  private:
    std::string old_;
    bool had_ = false;
};

std::string MessageOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const EPresenterError& e) {
        return e.what();
    }
    return "(nothing raised)";
}

TEST(X11FailureTest, WithoutAUsableDisplayTheMessageNamesTheDisplayTried) {
    EXPECT_EQ(MessageOf([] { X11Presenter p(":4099"); }), "Cannot open the X11 display ':4099'");
    {
        const DisplayVariable unset(nullptr);
        EXPECT_EQ(MessageOf([] { X11Presenter p; }), "No X11 display: DISPLAY is not set");
        EXPECT_EQ(MessageOf([] { MakePresenter(PresenterKind::X11); }),
                  "No X11 display: DISPLAY is not set");
        EXPECT_EQ(MakePresenter(PresenterKind::Auto)->Kind(), PresenterKind::Headless);
    }
    const DisplayVariable wrong(":4099");
    EXPECT_EQ(MessageOf([] { X11Presenter p; }), "Cannot open the X11 display ':4099' (DISPLAY)");
    EXPECT_EQ(MakePresenter(PresenterKind::Auto)->Kind(), PresenterKind::Headless);
}

TEST(X11FailureTest, ADisplayThatGoesAwayEndsTheLoopWithAMessage) {
    ResetWindowSystem();
    PrivateServer server;
    if (server.name.empty()) {
        if (std::getenv("KW_REQUIRE_X11"))
            ADD_FAILURE() << "KW_REQUIRE_X11 is set but Xvfb could not be started";
        GTEST_SKIP() << "no Xvfb";
    }
    {
        X11Presenter presenter(server.name);
        presenter.SetIdleWake(5);
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 320);
        CreateWindowExA(0, "Gone", "Gone", WS_POPUP | WS_VISIBLE, 10, 10, 100, 80, 0, nullptr);
        ProcessPendingMessages();
        presenter.Present();
        RunFor(presenter, 50);
        server.Stop();
        EXPECT_EQ(MessageOf([&] { RunFor(presenter, 2000); }),
                  "The X11 display '" + server.name + "' went away");
        EXPECT_EQ(MessageOf([&] { presenter.Present(); }),
                  "The X11 display '" + server.name + "' went away");
        ResetWindowSystem();
    } // and closing it does not crash either
    ResetWindowSystem();
}

} // namespace
} // namespace kw::test
