#pragma once
// TPrompt: a question put before the user with a row of answers ("Save", "Don't save",
// "Cancel"), in a dialog window of the platform's controls. While it is open the windows
// it blocks take no input. Enter picks the first answer, Escape and the close box the
// last, a letter the answer whose access key it is. The answer goes to a callback once
// the dialog has closed; the callback may free the prompt.

#include "kwdock/core/Geometry.h"
#include "kwdock/win/Types.h"

#include <functional>
#include <string>
#include <vector>

namespace kw {

class TCustomForm;
class TLabel;

class TPrompt {
  public:
    TPrompt(const std::string& title, const std::string& text, std::vector<std::string> answers,
            std::vector<HWND> blocked, std::function<void(int)> answered);
    ~TPrompt();
    TPrompt(const TPrompt&) = delete;
    TPrompt& operator=(const TPrompt&) = delete;

    bool IsOpen() const { return form_ != nullptr; }
    TCustomForm* Window() const { return form_; }
    const std::string& Text() const { return text_; }
    // The answers' captions ('&' marks the access key).
    const std::vector<std::string>& Answers() const { return answers_; }
    // The centre of an answer's button on the screen.
    TPoint AnswerPoint(int index) const;
    // Closes the dialog and reports the answer (the last one: cancelled).
    void Answer(int index);

  private:
    void Unblock();

    std::string text_;
    std::vector<std::string> answers_;
    std::vector<HWND> blocked_; // disabled while open
    std::function<void(int)> answered_;
    TCustomForm* form_ = nullptr; // released once answered
    std::vector<TRect> buttons_;  // client rectangles of the answers
};

} // namespace kw
