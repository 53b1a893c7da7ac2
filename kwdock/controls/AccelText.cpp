/*
 * Splits a caption into the text to show and the place of its access key, then compares or draws
 * from that. AccelOffset does the one scan that stripping, key lookup and drawing share, so they
 * agree on what "&" means. Offsets count bytes of the shown UTF-8 text, not of the caption. The
 * focus frame stands apart and is plotted pixel by pixel.
 */
#include "kwdock/controls/AccelText.h"

#include "kwdock/gfx/Canvas.h"
#include "kwdock/gfx/FontEngine.h"

namespace kw {

namespace {

char32_t LowerAscii(char32_t c) {
    return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c;
}

// The byte offset of the access key in the shown text, or npos.
size_t AccelOffset(std::string_view caption, std::string* shown) {
    size_t offset = std::string::npos;
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        // A "&" at the very end has nothing to mark and is shown as it is. "A&&B&C" shows "A&BC"
        // with offset 3; later marks are dropped but do not move the offset.
        if (caption[i] == '&' && i + 1 < caption.size()) {
            ++i;
            if (caption[i] != '&' && offset == std::string::npos)
                offset = out.size();
        }
        out += caption[i];
    }
    if (shown)
        *shown = std::move(out);
    return offset;
}

} // namespace

std::string StripAccel(std::string_view caption) {
    std::string shown;
    AccelOffset(caption, &shown);
    return shown;
}

char32_t AccelChar(std::string_view caption) {
    std::string shown;
    const size_t at = AccelOffset(caption, &shown);
    if (at == std::string::npos)
        return 0;
    const std::u32string rest = DecodeUtf8(std::string_view(shown).substr(at));
    return rest.empty() ? 0 : LowerAscii(rest[0]);
}

bool IsAccel(char32_t key, std::string_view caption) {
    const char32_t accel = AccelChar(caption);
    // Without the test for 0, a key of 0 would match a caption that has no access key.
    return accel != 0 && LowerAscii(key) == accel;
}

void DrawAccelText(TCanvas& canvas, int x, int y, std::string_view caption) {
    std::string shown;
    const size_t at = AccelOffset(caption, &shown);
    canvas.TextOut(x, y, shown);
    if (at == std::string::npos || at >= shown.size())
        return;
    size_t end = at + 1;
    // Steps over UTF-8 continuation bytes, so the underline spans the whole character.
    while (end < shown.size() && (static_cast<unsigned char>(shown[end]) & 0xC0) == 0x80)
        ++end;
    const int from = x + canvas.TextWidth(std::string_view(shown).substr(0, at));
    const int to = x + canvas.TextWidth(std::string_view(shown).substr(0, end));
    const int line = y + canvas.Font().Face().Ascent() + 1;
    canvas.Pen().SetColor(canvas.Font().Color());
    canvas.MoveTo(from, line);
    canvas.LineTo(to, line);
}

void DrawFocusFrame(TCanvas& canvas, int left, int top, int right, int bottom) {
    const TColor color = clWindowText;
    for (int x = left; x < right; x += 2) {
        canvas.SetPixels(x, top, color);
        canvas.SetPixels(x, bottom - 1, color);
    }
    for (int y = top; y < bottom; y += 2) {
        canvas.SetPixels(left, y, color);
        canvas.SetPixels(right - 1, y, color);
    }
}

} // namespace kw
