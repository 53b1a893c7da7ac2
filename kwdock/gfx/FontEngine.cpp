#include "kwdock/gfx/FontEngine.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kw {

namespace {

constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

// A family's four files: regular, bold, italic, bold italic.
struct Family {
    std::array<const char*, 4> files;
};

constexpr Family kSans{{"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                        "DejaVuSans-BoldOblique.ttf"}};
constexpr Family kMono{{"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf",
                        "DejaVuSansMono-Oblique.ttf", "DejaVuSansMono-BoldOblique.ttf"}};
constexpr Family kSerif{{"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif-Italic.ttf",
                         "DejaVuSerif-BoldItalic.ttf"}};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

const Family& FamilyFor(std::string_view name) {
    static const std::array<std::string_view, 9> mono = {
        "dejavu sans mono", "courier new",    "courier",   "fixedsys", "terminal",
        "consolas",         "lucida console", "monospace", "fixed"};
    static const std::array<std::string_view, 6> serif = {
        "dejavu serif", "times new roman", "times", "georgia", "serif", "ms serif"};
    const std::string lower = Lower(name);
    for (auto m : mono)
        if (lower == m)
            return kMono;
    for (auto s : serif)
        if (lower == s)
            return kSerif;
    return kSans;
}

int StyleIndex(TFontStyles style) {
    return (style.Contains(fsBold) ? 1 : 0) + (style.Contains(fsItalic) ? 2 : 0);
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace

struct FontEngine::Library {
    FT_Library ft = nullptr;
    Library() {
        if (FT_Init_FreeType(&ft) != 0)
            ft = nullptr;
    }
    ~Library() {
        if (ft)
            FT_Done_FreeType(ft);
    }
};

struct SizedFont::FaceHandle {
    FT_Face face = nullptr;
    std::shared_ptr<std::vector<uint8_t>> bytes; // FreeType reads the face from here
    ~FaceHandle() {
        if (face)
            FT_Done_Face(face);
    }
};

SizedFont::~SizedFont() = default;

const Glyph& SizedFont::GlyphFor(char32_t code) {
    auto it = glyphs_.find(code);
    if (it != glyphs_.end())
        return it->second;
    Glyph g;
    if (face_ && FT_Load_Char(face_->face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0) {
        const FT_GlyphSlot slot = face_->face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.buffer) {
            g.width = static_cast<int>(bm.width);
            g.rows = static_cast<int>(bm.rows);
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            g.coverage.resize(static_cast<size_t>(g.width) * g.rows);
            for (int y = 0; y < g.rows; ++y)
                std::copy_n(bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch, g.width,
                            g.coverage.data() + static_cast<size_t>(y) * g.width);
        }
    } else if (!face_) {
        // No font file at all: keep the measurements plausible, draw nothing.
        g.advance = code == U' ' ? em_ / 3 : em_ * 3 / 5;
    }
    return glyphs_.emplace(code, std::move(g)).first->second;
}

int SizedFont::TextWidth(std::u32string_view text) {
    int width = 0;
    for (char32_t c : text)
        width += GlyphFor(c).advance;
    return width;
}

FontEngine& FontEngine::Instance() {
    static FontEngine engine;
    return engine;
}

FontEngine::FontEngine() : lib_(std::make_unique<Library>()) {}

FontEngine::~FontEngine() {
    // Faces go before the library that made them.
    sized_.clear();
}

std::string FontEngine::ResolveFile(std::string_view name, TFontStyles style) const {
    const Family& family = FamilyFor(name);
    const std::string styled = std::string(kFontDir) + family.files[StyleIndex(style)];
    if (FileExists(styled))
        return styled;
    const std::string regular = std::string(kFontDir) + family.files[0];
    if (FileExists(regular))
        return regular;
    const std::string sans = std::string(kFontDir) + kSans.files[0];
    return FileExists(sans) ? sans : std::string();
}

SizedFont& FontEngine::Font(std::string_view name, TFontStyles style, int height) {
    const std::string file = ResolveFile(name, style);
    const std::string key = file + '|' + std::to_string(height);
    auto it = sized_.find(key);
    if (it != sized_.end())
        return *it->second;

    auto font = std::unique_ptr<SizedFont>(new SizedFont());
    std::shared_ptr<std::vector<uint8_t>> bytes;
    if (!file.empty()) {
        auto& cached = files_[file];
        if (!cached) {
            std::ifstream in(file, std::ios::binary);
            cached = std::make_shared<std::vector<uint8_t>>(std::istreambuf_iterator<char>(in),
                                                            std::istreambuf_iterator<char>());
        }
        bytes = cached;
    }
    FT_Face face = nullptr;
    if (lib_->ft && bytes && !bytes->empty() &&
        FT_New_Memory_Face(lib_->ft, bytes->data(), static_cast<FT_Long>(bytes->size()), 0,
                           &face) == 0) {
        font->face_ = std::make_unique<SizedFont::FaceHandle>();
        font->face_->face = face;
        font->face_->bytes = bytes;
    }

    int em = height < 0 ? -height : 11;
    if (height > 0) {
        // A positive height is the whole cell: ascender plus descender.
        const double cell = face ? static_cast<double>(face->ascender - face->descender) : 0.0;
        em = cell > 0 ? static_cast<int>(std::lround(height * face->units_per_EM / cell)) : height;
    }
    font->em_ = std::max(1, em);
    if (face && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(font->em_)) == 0) {
        font->ascent_ = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
        font->descent_ = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
    } else {
        font->ascent_ = (font->em_ * 4 + 4) / 5;
        font->descent_ = font->em_ - font->ascent_ + 1;
    }
    return *sized_.emplace(key, std::move(font)).first->second;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        const int extra = (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : 0;
        static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        char32_t code = b0 & (0x7F >> extra);
        bool valid = extra > 0 && i + static_cast<size_t>(extra) < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            valid = (b & 0xC0) == 0x80;
            code = (code << 6) | (b & 0x3F);
        }
        valid = valid && code >= kMinimum[extra] && code <= 0x10FFFF &&
                !(code >= 0xD800 && code <= 0xDFFF);
        if (valid) {
            out.push_back(code);
            i += static_cast<size_t>(extra) + 1;
        } else {
            out.push_back(b0); // ASCII, or a stray byte read as Latin-1
            ++i;
        }
    }
    return out;
}

} // namespace kw
