#pragma once
// A fixture for forms and controls on the real X11 desktop through the native presenter:
// a shown form, the user's side of the display, and other programs run beside the test
// (xclip, setxkbmap) as a user's desktop would have them.

#include "kwdock/controls/Forms.h"
#include "kwdock/win/Desktop.h"
#include "kwdock/win/Keyboard.h"
#include "kwdock/win/Window.h"

#ifdef KW_HAVE_X11

#include "x11/X11TestSupport.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kw::test {

// Another program, started with its standard input and output on pipes.
class OtherProgram {
  public:
    explicit OtherProgram(const std::vector<std::string>& argv) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0)
            pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        in_ = in[1];
        out_ = out[0];
    }
    ~OtherProgram() {
        CloseInput();
        if (pid_ && !exited_) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0)
            close(out_);
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    bool Started() const { return pid_ != 0; }
    void Write(const std::string& text) {
        if (in_ >= 0 && write(in_, text.data(), text.size()) < 0)
            CloseInput();
    }
    void CloseInput() {
        if (in_ >= 0)
            close(in_);
        in_ = -1;
    }
    // Has it ended (without waiting); its exit status then.
    bool Exited() {
        if (exited_ || !pid_)
            return true;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return exited_;
    }
    int ExitStatus() const { return status_; }
    // All it wrote, once it has ended.
    std::string Output() {
        std::string out;
        char buffer[4096];
        ssize_t n = 0;
        while (out_ >= 0 && (n = read(out_, buffer, sizeof buffer)) > 0)
            out.append(buffer, static_cast<std::size_t>(n));
        return out;
    }

  private:
    pid_t pid_ = 0;
    int in_ = -1, out_ = -1;
    bool exited_ = false;
    int status_ = -1;
};

// Whether a program is on the PATH.
inline bool HaveProgram(const std::string& name) {
    const std::string command = "command -v " + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

class X11FormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetWindowSystem();
        presenter = OpenX11Presenter(); // sets the screen metrics from the display
        if (!presenter)
            GTEST_SKIP() << "no usable X11 display";
        presenter->SetIdleWake(5);
        user = std::make_unique<X11User>();
        ASSERT_NE(user->d, nullptr);
        form = new TForm(nullptr);
        form->SetBounds(100, 100, 400, 300);
        form->SetCaption("Desktop form");
    }
    void TearDown() override {
        if (presenter) {
            FreeAndNil(form);
            ResetWindowSystem();
            presenter->Present();
            presenter.reset();
        }
        user.reset();
        ResetWindowSystem();
    }

    ::Window X(HWND h) const { return presenter->NativeWindow(h); }
    bool Viewable(HWND h) const {
        return presenter->OnScreen(h) && user->MapState(X(h)) == IsViewable;
    }
    void Pump(int ms) { RunFor(*presenter, ms); }
    bool PumpUntil(const std::function<bool()>& done) { return RunUntil(*presenter, done, 2000); }
    ::Window XFocus() const {
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(user->d, &focus, &revert);
        return focus;
    }
    // Shows the form and waits until it is on the screen with the X focus.
    void ShowForm() {
        form->Show();
        ProcessPendingMessages();
        ASSERT_TRUE(PumpUntil([&] { return Viewable(form->WindowHandle()); }));
        ASSERT_TRUE(PumpUntil([&] { return XFocus() == X(form->WindowHandle()); }))
            << "the active form has the X11 focus";
    }
    // A key pressed and released by its keycode, with the modifier keysyms held around it.
    void Press(unsigned long keysym, const std::vector<unsigned long>& held = {}) {
        for (unsigned long m : held)
            user->Key(m, true);
        user->Key(keysym, true);
        user->Key(keysym, false);
        for (auto it = held.rbegin(); it != held.rend(); ++it)
            user->Key(*it, false);
        Pump(30);
    }

    std::unique_ptr<X11Presenter> presenter;
    std::unique_ptr<X11User> user;
    TForm* form = nullptr;
};

} // namespace kw::test

#endif
