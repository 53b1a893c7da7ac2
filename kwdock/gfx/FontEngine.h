#pragma once
// Text with FreeType: a font name and style resolve through fontconfig to a family that
// measures like it (Liberation for Arial, Times New Roman and Courier New, Wine's Tahoma
// and MS Sans Serif, Carlito and Caladea for Calibri and Cambria), with DejaVu standing in
// for any other name. Sized faces and their rendered glyphs are cached for the life of
// the program.

#include "kwdock/gfx/FontStyle.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kw {

// A glyph rendered as 8-bit coverage, placed relative to the pen on the baseline.
struct Glyph {
    int width = 0;
    int rows = 0;
    int left = 0;    // from the pen position to the bitmap's left column
    int top = 0;     // from the baseline up to the bitmap's top row
    int advance = 0; // pixels to the next pen position
    std::vector<uint8_t> coverage;
};

// One font file at one pixel size.
class SizedFont {
  public:
    ~SizedFont();
    SizedFont(const SizedFont&) = delete;
    SizedFont& operator=(const SizedFont&) = delete;

    int Ascent() const { return ascent_; }
    int Descent() const { return descent_; }
    int Height() const { return ascent_ + descent_; }
    int EmPixels() const { return em_; }
    const Glyph& GlyphFor(char32_t code);
    int TextWidth(std::u32string_view text);

  private:
    friend class FontEngine;
    SizedFont() = default;
    struct FaceHandle;
    std::unique_ptr<FaceHandle> face_; // null when no font file could be opened
    int em_ = 0;
    int ascent_ = 0;
    int descent_ = 0;
    bool synthBold_ = false;   // a bold asked of a face that has none
    bool synthItalic_ = false; // an italic asked of a face that has none
    std::unordered_map<char32_t, Glyph> glyphs_;
};

class FontEngine {
  public:
    static FontEngine& Instance();
    ~FontEngine();

    // The font for a name, style and height in the usual sense: negative is the
    // character height in pixels, positive the cell height, 0 a default.
    SizedFont& Font(std::string_view name, TFontStyles style, int height);
    // The file a name and style resolve to at a usual size ("" when no font file exists
    // at all).
    std::string ResolveFile(std::string_view name, TFontStyles style) const;

  private:
    FontEngine();
    struct Library;
    struct Match {
        std::string File;
        int Index = 0;
        bool Scalable = true;
        bool SynthBold = false;
        bool SynthItalic = false;
    };
    std::optional<Match> MatchFamily(const char* family, TFontStyles style) const;
    bool BitmapFits(const Match& match, int height);
    SizedFont& Cached(const Match& match, int height);
    std::unique_ptr<SizedFont> Open(const Match& match, int height);
    std::shared_ptr<std::vector<uint8_t>> FileBytes(const std::string& file);

    std::unique_ptr<Library> lib_;
    std::unordered_map<std::string, std::unique_ptr<SizedFont>> sized_; // by file and size
    std::unordered_map<std::string, SizedFont*> byName_;                // by name, style and height
    std::unordered_map<std::string, std::shared_ptr<std::vector<uint8_t>>> files_;
};

// UTF-8 to code points; bytes that are not valid UTF-8 are taken as Latin-1.
std::u32string DecodeUtf8(std::string_view text);

} // namespace kw
