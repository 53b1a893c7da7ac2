/*
 * Creates the global Screen and Application objects and implements both. Screen keeps the list of
 * forms and maps cursor numbers to handles. Application runs the message loop, reports exceptions
 * and puts off work that is not to happen inside the current call: freeing a form, showing a form
 * or running a queued function. Such work goes on a list and a message is posted to a hidden
 * window, whose procedure calls back to empty that list once messages are processed.
 */
#include "kwdock/controls/Forms.h"
#include "kwdock/core/Exceptions.h"
#include "kwdock/core/Strings.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/win/Desktop.h"
#include "kwdock/win/Input.h"
#include "kwdock/win/Messages.h"
#include "kwdock/win/Metrics.h"
#include "kwdock/win/Window.h"

#include <algorithm>
#include <exception>
#include <iostream>

namespace kw {

TScreen* Screen = new TScreen(nullptr);
TApplication* Application = new TApplication(nullptr);

namespace {
bool gNewStyleControls = true;
constexpr UINT kReleaseMessage = WM_USER + 0x100;
constexpr UINT kShowMessage = WM_USER + 0x101;
constexpr UINT kQueuedCallMessage = WM_USER + 0x102;
} // namespace

bool NewStyleControls() {
    return gNewStyleControls;
}
void SetNewStyleControls(bool value) {
    gNewStyleControls = value;
}

// --- TScreen ----------------------------------------------------------------------------

const TClassInfo& TScreen::StaticClass() {
    return DescribeClass<TScreen>("TScreen", TComponent::StaticClass(), [](auto&) {});
}

TScreen::TScreen(TComponent* owner) : TComponent(owner) {}

TCustomForm* TScreen::Forms(int index) const {
    if (index < 0 || index >= FormCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return forms_[static_cast<size_t>(index)];
}

TCustomForm* TScreen::ActiveForm() const {
    // Null when the control found for the active window is not a form.
    return dynamic_cast<TCustomForm*>(FindControl(GetActiveWindow()));
}

HCURSOR TScreen::Cursors(TCursor id) {
    // Registered handles are looked up first, so SetCursors can replace a built-in cursor, and the
    // handles made below are found again on the next request.
    for (auto& [cid, handle] : cursors_)
        if (cid == id)
            return handle;
    switch (id) {
    case crNone:
        return 0;
    case crDefault:
    case crArrow:
        return LoadCursorA(IDC_ARROW);
    case crCross:
        return LoadCursorA(IDC_CROSS);
    case crIBeam:
        return LoadCursorA(IDC_IBEAM);
    case crSizeNESW:
        return LoadCursorA(IDC_SIZENESW);
    case crSizeNS:
        return LoadCursorA(IDC_SIZENS);
    case crSizeNWSE:
        return LoadCursorA(IDC_SIZENWSE);
    case crSizeWE:
        return LoadCursorA(IDC_SIZEWE);
    case crUpArrow:
        return LoadCursorA(IDC_UPARROW);
    case crHourGlass:
        return LoadCursorA(IDC_WAIT);
    case crNo:
        return LoadCursorA(IDC_NO);
    case crHandPoint:
        return LoadCursorA(IDC_HAND);
    case crSizeAll:
        return LoadCursorA(IDC_SIZEALL);
    case crDrag:
    case crNoDrop:
    case crHSplit:
    case crVSplit:
    case crMultiDrag: {
        // The platform's own cursors: a handle of their own, made once.
        const HCURSOR h = CreateCursorHandle();
        cursors_.emplace_back(id, h);
        return h;
    }
    default:
        return LoadCursorA(IDC_ARROW);
    }
}

void TScreen::SetCursors(TCursor id, HCURSOR cursor) {
    for (auto& [cid, handle] : cursors_)
        if (cid == id) {
            handle = cursor;
            return;
        }
    cursors_.emplace_back(id, cursor);
}

int TScreen::Width() const {
    return GetSystemMetrics(SM_CXSCREEN);
}
int TScreen::Height() const {
    return GetSystemMetrics(SM_CYSCREEN);
}

void TScreen::AddForm(TCustomForm* form) {
    // Adding a form twice keeps one entry, so a single RemoveForm is enough.
    if (std::find(forms_.begin(), forms_.end(), form) == forms_.end())
        forms_.push_back(form);
}

void TScreen::RemoveForm(TCustomForm* form) {
    std::erase(forms_, form);
}

// --- TApplication -----------------------------------------------------------------------

namespace {

class ApplicationWindowProcedure : public WindowProcedure {
  public:
    ApplicationWindowProcedure(std::function<void()> release, std::function<void()> show,
                               std::function<void()> queued)
        : release_(std::move(release)), show_(std::move(show)), queued_(std::move(queued)) {}
    LRESULT Call(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) override {
        // The handlers of a form freed or shown here may throw; it ends with the message.
        if (msg == kReleaseMessage || msg == kShowMessage) {
            try {
                msg == kReleaseMessage ? release_() : show_();
            } catch (...) {
                Application->HandleException(Application);
            }
            return 0;
        }
        // Needs no catch here, because RunQueuedCalls handles the exceptions of each call itself.
        if (msg == kQueuedCallMessage) {
            queued_();
            return 0;
        }
        return DefWindowProcA(window, msg, wParam, lParam);
    }

  private:
    std::function<void()> release_;
    std::function<void()> show_;
    std::function<void()> queued_;
};

} // namespace

const TClassInfo& TApplication::StaticClass() {
    return DescribeClass<TApplication>("TApplication", TComponent::StaticClass(), [](auto&) {});
}

TApplication::TApplication(TComponent* owner) : TComponent(owner) {}

std::string TApplication::ExeName() const {
    return ApplicationExeName();
}

void TApplication::ProcessMessages() {
    ProcessPendingMessages();
}

void TApplication::Run() {
    terminated_ = false;
    while (!terminated_) {
        ProcessMessages();
        // Checked again because a message may have ended the program, and the idle handler must
        // not run after that.
        if (terminated_)
            break;
        if (!onIdle_.Assigned())
            break; // nothing would ever bring new input
        onIdle_(this);
    }
}

void TApplication::HandleException(TObject* sender) {
    // Works only while an exception is being handled, so call it from a catch block; anywhere else
    // it finds nothing and returns. Rethrowing here recovers the type, so that every kind reaches
    // Report as an Exception.
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return;
    try {
        std::rethrow_exception(current);
    } catch (const Exception& e) {
        Report(sender, e);
    } catch (const std::exception& e) {
        Report(sender, Exception(e.what()));
    } catch (...) {
        Report(sender, Exception("Unknown exception"));
    }
}

void TApplication::Report(TObject* sender, const Exception& e) {
    if (onException_.Assigned())
        onException_(sender, e);
    else
        ShowException(e);
}

void TApplication::ShowException(const Exception& e) {
    std::cerr << "Exception: " << e.Message() << '\n';
}

HWND TApplication::Handle() {
    // The window can be destroyed while its handle is still stored, so the handle is tested before
    // use and a new window made if needed. The procedure object is kept and serves the new window
    // too.
    if (handle_ && IsWindow(handle_))
        return handle_;
    if (handle_)
        queuedCalls_.clear(); // their message went with the window

    if (!proc_)
        proc_ = new ApplicationWindowProcedure([this] { FreeReleasedForms(); },
                                               [this] { ShowDeferredForms(); },
                                               [this] { RunQueuedCalls(); });
    handle_ = CreateWindowExA(WS_EX_TOOLWINDOW, "TApplication", "", WS_POPUP, 0, 0, 0, 0, 0, proc_);
    return handle_;
}

// Posts a message even when the form is already listed. That does no harm, as a message that finds
// the list empty does nothing.
void TApplication::ReleaseForm(TCustomForm* form) {
    if (std::find(released_.begin(), released_.end(), form) == released_.end())
        released_.push_back(form);
    PostMessageA(Handle(), kReleaseMessage, 0, 0);
}

void TApplication::DeferShow(TCustomForm* form) {
    if (std::find(deferredShows_.begin(), deferredShows_.end(), form) != deferredShows_.end())
        return;
    deferredShows_.push_back(form);
    PostMessageA(Handle(), kShowMessage, 0, 0);
}

void TApplication::Queue(std::function<void()> call) {
    const HWND window = Handle(); // first: a new window drops the calls queued to the old
    queuedCalls_.push_back(std::move(call));
    PostMessageA(window, kQueuedCallMessage, 0, 0);
}

void TApplication::RunQueuedCalls() {
    // The whole list is taken at once, so the first message runs every waiting call and the later
    // ones find none. With three calls queued, message one runs all three. A call that queues
    // another puts it on the fresh list, to run with its own message.
    std::vector<std::function<void()>> calls = std::move(queuedCalls_);
    queuedCalls_.clear();
    // Each call is a message of its own: one that throws leaves the others to run.
    for (auto& call : calls) {
        if (!call)
            continue;
        try {
            call();
        } catch (...) {
            HandleException(this);
        }
    }
}

void TApplication::ShowDeferredForms() {
    const std::vector<TCustomForm*> forms = std::move(deferredShows_);
    deferredShows_.clear();
    for (TCustomForm* form : forms) {
        // Showing one form may free another: only forms still listed are shown.
        bool live = false;
        // The pointer is only compared, never followed, until it is found among the current forms,
        // since a freed form's pointer may still be in this local copy.
        for (int i = 0; i < Screen->FormCount(); ++i)
            live = live || Screen->Forms(i) == form;
        if (live)
            form->RefreshShowing();
    }
}

// The lists and mainForm_ hold plain pointers, so this has to be called before a form's memory is
// gone.
void TApplication::ForgetForm(TCustomForm* form) {
    std::erase(released_, form);
    std::erase(deferredShows_, form);
    if (mainForm_ == form)
        mainForm_ = nullptr;
}

void TApplication::FreeReleasedForms() {
    while (!released_.empty()) {
        TCustomForm* form = released_.front();
        // Removed before Free, so a form whose destruction throws is not freed a second time.
        // Testing the list again each turn also picks up forms released while another is being
        // freed.
        released_.erase(released_.begin());
        form->Free();
    }
}

} // namespace kw
