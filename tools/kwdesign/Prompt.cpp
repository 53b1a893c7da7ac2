/*
 * Builds a dialog with one button per answer, disables the windows it was given, and reports the
 * index chosen exactly once. Buttons, keys and the close box all end in Answer, which takes the
 * dialog down before it runs the callback. form_ doubles as the open flag: it is null from the
 * moment an answer is taken, and the destructor cleans up only while it is still set.
 */
#include "tools/kwdesign/Prompt.h"

#include "kwdock/controls/Buttons.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/controls/Menus.h"
#include "kwdock/controls/StdCtrls.h"
#include "kwdock/win/Keyboard.h"
#include "kwdock/win/Metrics.h"
#include "kwdock/win/Window.h"

#include <algorithm>
#include <cctype>

namespace kw {

namespace {

constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 24;
constexpr int kMargin = 16;

} // namespace

TPrompt::TPrompt(const std::string& title, const std::string& text,
                 std::vector<std::string> answers, std::vector<HWND> blocked,
                 std::function<void(int)> answered)
    : text_(text), answers_(std::move(answers)), blocked_(std::move(blocked)),
      answered_(std::move(answered)) {
    form_ = new TForm(nullptr, TCustomForm::CreateNewTag{});
    form_->SetBorderStyle(bsDialog);
    form_->SetCaption(title);
    form_->SetColor(clBtnFace);
    auto* label = new TLabel(form_);
    label->SetParent(form_);
    label->SetCaption(text);
    label->SetLeft(kMargin);
    label->SetTop(kMargin);
    const int count = static_cast<int>(answers_.size());
    // Three answers need 3 * 96 - 8 = 280 pixels, or 312 with both margins, so the minimum of 320
    // applies unless the text is wider. The buttons then start at 320 - 16 - 280 = 24, flush with
    // the right margin.
    const int buttons = count * (kButtonWidth + 8) - 8;
    const int width = std::max({320, label->Width() + 2 * kMargin, buttons + 2 * kMargin});
    form_->SetClientWidth(width);
    form_->SetClientHeight(kMargin + label->Height() + kMargin + kButtonHeight + kMargin);
    const int top = form_->ClientHeight() - kMargin - kButtonHeight;
    for (int i = 0; i < count; ++i) {
        auto* b = new TSpeedButton(form_);
        b->SetName("Answer" + std::to_string(i + 1));
        b->SetParent(form_);
        b->SetCaption(StripAccessMarks(answers_[static_cast<size_t>(i)]));
        b->SetBounds(width - kMargin - buttons + i * (kButtonWidth + 8), top, kButtonWidth,
                     kButtonHeight);
        // Kept apart from the buttons so that AnswerPoint works from plain rectangles.
        buttons_.push_back(b->BoundsRect());
        b->OnClick() = [this, i](TObject*) { Answer(i); };
    }
    form_->OnKeyDown() = [this](TObject*, UINT& key, TShiftState) {
        int answer = -1;
        if (key == VK_RETURN)
            answer = 0;
        else if (key == VK_ESCAPE)
            answer = static_cast<int>(answers_.size()) - 1;
        else
            for (size_t i = 0; i < answers_.size() && answer < 0; ++i)
                if (key != 0 && TMenuItem(answers_[i]).AccessKey() == static_cast<char>(key))
                    answer = static_cast<int>(i);
        if (answer >= 0) {
            // Cleared before Answer, which may free the prompt this handler belongs to.
            key = 0; // taken
            Answer(answer);
        }
    };
    form_->OnClose() = [this](TObject*, TCloseAction& action) {
        // Answer hides and releases the form itself, so the close must not act on it as well.
        action = caNone;
        Answer(static_cast<int>(answers_.size()) - 1);
    };
    // Centred on the screen, above the windows it blocks.
    form_->SetLeft((GetSystemMetrics(SM_CXSCREEN) - form_->Width()) / 2);
    // A third of the free height goes above: a dialog 168 high on a screen of 768 gets a top of
    // 200.
    form_->SetTop((GetSystemMetrics(SM_CYSCREEN) - form_->Height()) / 3);
    for (HWND h : blocked_)
        if (IsWindow(h))
            EnableWindow(h, false);
    form_->Show();
    if (form_->CanFocus())
        form_->SetFocus();
}

TPrompt::~TPrompt() {
    // Destroyed while still open: the blocked windows must be enabled again, and the callback is
    // not run.
    if (form_) {
        Unblock();
        form_->Free();
    }
}

TPoint TPrompt::AnswerPoint(int index) const {
    if (!form_ || index < 0 || index >= static_cast<int>(buttons_.size()))
        return {};
    const TRect& r = buttons_[static_cast<size_t>(index)];
    return form_->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
}

void TPrompt::Unblock() {
    // A blocked window may have been destroyed in the meantime, so each handle is tested first.
    for (HWND h : blocked_)
        if (IsWindow(h))
            EnableWindow(h, true);
    blocked_.clear();
}

void TPrompt::Answer(int index) {
    if (!form_)
        return;
    // The dialog goes after the message in hand: this may run inside its own button.
    TCustomForm* form = form_;
    // Cleared before anything else happens, so that a second answer arriving during the steps
    // below returns at once.
    form_ = nullptr;
    Unblock();
    form->Hide();
    // Release puts off the freeing, where Free would destroy the button whose click is still being
    // handled.
    form->Release();
    // The callback may free this prompt: nothing of it is touched afterwards.
    std::function<void(int)> answered = std::move(answered_);
    if (answered)
        answered(index);
}

} // namespace kw
