/*
 * Routes each clipboard call to one backend, looked up afresh every time: the installed one, or a
 * process-wide text store while none is installed. The installed pointer is only borrowed, and
 * changing it moves no text from one backend to the other.
 */
#include "kwdock/win/Clipboard.h"

namespace kw {
namespace {

class InProcessClipboard final : public ClipboardBackend {
  public:
    bool SetText(const std::string& utf8) override {
        text_ = utf8;
        return true;
    }
    std::optional<std::string> Text() override { return text_; }
    bool HasText() override { return text_.has_value(); }
    void Clear() override { text_.reset(); }

  private:
    std::optional<std::string> text_;
};

InProcessClipboard& Local() {
    static InProcessClipboard local;
    return local;
}

ClipboardBackend*& Installed() {
    static ClipboardBackend* installed = nullptr;
    return installed;
}

ClipboardBackend& Current() {
    ClipboardBackend* b = Installed();
    return b ? *b : Local();
}

} // namespace

void SetClipboardBackend(ClipboardBackend* backend) {
    Installed() = backend;
}

ClipboardBackend* CurrentClipboardBackend() {
    return &Current();
}

bool SetClipboardText(const std::string& utf8) {
    return Current().SetText(utf8);
}

std::optional<std::string> GetClipboardText() {
    return Current().Text();
}

bool IsClipboardFormatAvailable(UINT format) {
    // Both formats answer alike, since there is one UTF-8 text behind them; another format gives
    // false without asking the backend.
    return (format == CF_TEXT || format == CF_UNICODETEXT) && Current().HasText();
}

void EmptyClipboard() {
    Current().Clear();
}

namespace detail {
// Goes to the local store directly, so an installed backend keeps its text.
void ResetClipboard() {
    Local().Clear();
}
} // namespace detail

} // namespace kw
