/*
 * Turns a font name, style and height into a sized FreeType face, and characters into coverage
 * bitmaps. Font looks the name up in the substitute table, picks the closest file of that family,
 * falls back to fixed DejaVu paths, and opens the result through Cached and Open. File bytes,
 * sized faces, requests and glyphs are each kept in a map after first use. Nothing is dropped from
 * those maps before the engine goes, so the references handed out stay valid until then. No lock
 * guards the maps, so callers must not use the engine from several threads at once.
 */
#include "kwdock/gfx/FontEngine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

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

// Only ASCII letters change, so the result does not depend on the locale and the bytes of UTF-8
// names pass through untouched.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Compares whole names without regard to ASCII case; a name in neither list gets the sans family.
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

// Index into Family::files: bold adds 1 and italic adds 2, so bold italic is 3.
int StyleIndex(TFontStyles style) {
    return (style.Contains(fsBold) ? 1 : 0) + (style.Contains(fsItalic) ? 2 : 0);
}

// Families that measure like the fonts stored forms name, from Debian's font packages.
// Only these folders are searched, so that text measures and draws the same on every
// machine that has the packages, whatever else it has installed.
constexpr std::array<const char*, 4> kFontFolders = {
    "/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/crosextra",
    "/usr/share/wine/fonts", "/usr/share/fonts/truetype/dejavu"};

struct Substitute {
    std::string_view name; // lower case
    const char* family;
};

// Names are compared with the output of Lower, so a row with a capital letter would never match.
// The row count is part of the type and must grow with the table.
constexpr std::array<Substitute, 20> kSubstitutes = {{
    {"arial", "Liberation Sans"},
    {"helvetica", "Liberation Sans"},
    {"liberation sans", "Liberation Sans"},
    {"microsoft sans serif", "Liberation Sans"},
    {"times new roman", "Liberation Serif"},
    {"times", "Liberation Serif"},
    {"liberation serif", "Liberation Serif"},
    {"courier new", "Liberation Mono"},
    {"courier", "Liberation Mono"},
    {"liberation mono", "Liberation Mono"},
    {"tahoma", "Tahoma"},
    {"ms sans serif", "MS Sans Serif"},
    {"small fonts", "Small Fonts"},
    {"calibri", "Carlito"},
    {"carlito", "Carlito"},
    {"cambria", "Caladea"},
    {"caladea", "Caladea"},
    {"segoe ui", "Liberation Sans"},
    {"dejavu sans", "DejaVu Sans"},
    {"dejavu serif", "DejaVu Serif"},
}};

// A bitmap face stands in only for the sizes it has (Windows does not scale these either);
// larger text uses this family instead.
constexpr const char* kBitmapFallback = "Liberation Sans";

bool FileExists(const std::string& path) {
    // The error_code form makes a path that cannot be examined count as absent instead of
    // throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace

struct FontEngine::Library {
    FT_Library ft = nullptr;
    // The faces of the font folders above, read once when a name first needs them.
    // fontconfig reads each file itself, without a cache, so nothing is written.
    FcFontSet* faces = nullptr;
    Library() {
        // A failed start leaves ft null; Open tests for that and then builds fonts that have
        // measurements but no face.
        if (FT_Init_FreeType(&ft) != 0)
            ft = nullptr;
    }
    ~Library() {
        if (faces)
            FcFontSetDestroy(faces);
        if (ft)
            FT_Done_FreeType(ft);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    FcFontSet* Faces() {
        // The folders are scanned once, so fonts installed while the program runs are not seen.
        if (faces)
            return faces;
        faces = FcFontSetCreate();
        std::vector<std::string> files;
        for (const char* folder : kFontFolders) {
            std::error_code ec;
            // With an error code, a folder that does not exist gives an empty range and is simply
            // skipped.
            for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
                const std::string ext = Lower(entry.path().extension().string());
                if (ext == ".ttf" || ext == ".otf")
                    files.push_back(entry.path().string());
            }
        }
        std::sort(files.begin(), files.end());
        // Index -1 asks for all faces in the file, so a single file can add several patterns to
        // the set.
        for (const std::string& file : files)
            FcFreeTypeQueryAll(reinterpret_cast<const FcChar8*>(file.c_str()), -1, nullptr, nullptr,
                               faces);
        return faces;
    }
};

struct SizedFont::FaceHandle {
    FT_Face face = nullptr;
    std::shared_ptr<std::vector<uint8_t>> bytes; // FreeType reads the face from here
    // This body runs before the members are destroyed, so the face is closed while its bytes still
    // exist.
    ~FaceHandle() {
        if (face)
            FT_Done_Face(face);
    }
};

// Defined here because the unique_ptr member needs the complete FaceHandle to delete it.
SizedFont::~SizedFont() = default;

namespace {

// Coverage of a rendered glyph slot, from an anti-aliased or a one-bit bitmap.
void CopyCoverage(const FT_Bitmap& bm, Glyph& g) {
    g.width = static_cast<int>(bm.width);
    g.rows = static_cast<int>(bm.rows);
    g.coverage.resize(static_cast<size_t>(g.width) * g.rows);
    for (int y = 0; y < g.rows; ++y) {
        // Rows are stepped by pitch, not width, since a row may be padded; a one-bit row also
        // takes fewer bytes than it has pixels.
        const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        uint8_t* out = g.coverage.data() + static_cast<size_t>(y) * g.width;
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY)
            std::copy_n(row, g.width, out);
        else
            for (int x = 0; x < g.width; ++x)
                out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    }
}

// Bold made from a regular face as the platform makes it: every stroke one pixel wider,
// and one pixel more advance.
void Embolden(Glyph& g) {
    // A glyph without a bitmap, such as a space, only gets the wider advance.
    if (g.width > 0) {
        std::vector<uint8_t> wide(static_cast<size_t>(g.width + 1) * g.rows);
        for (int y = 0; y < g.rows; ++y)
            for (int x = 0; x <= g.width; ++x) {
                // Each output pixel is the stronger of the old pixel and its left neighbour, so a
                // row 0 255 0 becomes 0 255 255 0. The old rows are g.width apart and the new ones
                // g.width + 1, which is why the width is raised only after the swap.
                const size_t at = static_cast<size_t>(y) * g.width;
                const uint8_t here = x < g.width ? g.coverage[at + x] : 0;
                const uint8_t left = x > 0 ? g.coverage[at + x - 1] : 0;
                wide[static_cast<size_t>(y) * (g.width + 1) + x] = std::max(here, left);
            }
        g.coverage = std::move(wide);
        ++g.width;
    }
    ++g.advance;
}

} // namespace

// Renders a character on first request and keeps the result. A failed load is kept too, as an
// empty glyph with no advance, so it is not tried again. A character the face lacks loads the
// face's own missing-glyph shape. The returned reference survives later insertions, because
// unordered_map does not move its elements.
const Glyph& SizedFont::GlyphFor(char32_t code) {
    auto it = glyphs_.find(code);
    if (it != glyphs_.end())
        return it->second;
    Glyph g;
    if (face_ && FT_Load_Char(face_->face, code, FT_LOAD_TARGET_NORMAL) == 0) {
        const FT_GlyphSlot slot = face_->face->glyph;
        // The slant works on the outline, so it has to come before rendering; glyphs stored as
        // bitmaps stay upright.
        if (synthItalic_ && slot->format == FT_GLYPH_FORMAT_OUTLINE)
            FT_GlyphSlot_Oblique(slot);
        // Advances are in 1/64 pixel; adding 32 rounds to the nearest whole one, so 435 gives 7.
        g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        // Without a usable bitmap the glyph keeps its advance and has zero width, so it still
        // moves the pen.
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 && slot->bitmap.buffer &&
            (slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY ||
             slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO)) {
            CopyCoverage(slot->bitmap, g);
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
        }
        if (synthBold_)
            Embolden(g);
    } else if (!face_) {
        // No font file at all: keep the measurements plausible, draw nothing.
        g.advance = code == U' ' ? em_ / 3 : em_ * 3 / 5;
    }
    return glyphs_.emplace(code, std::move(g)).first->second;
}

// Sums the rounded advances without kerning. Measuring renders glyphs not yet cached, so a later
// draw of the same text finds them ready.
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

// Looks through the scanned faces for the given family and returns the one nearest to the style,
// with flags for whatever must be imitated. The result is empty when no scanned file carries the
// family.
std::optional<FontEngine::Match> FontEngine::MatchFamily(const char* family,
                                                         TFontStyles style) const {
    FcFontSet* fonts = lib_->Faces();
    if (!fonts)
        return std::nullopt;
    // The closest weight and slant; ties go to the first file by name, so the choice does
    // not depend on the order the folder was read in.
    const int wantWeight = style.Contains(fsBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    const bool wantItalic = style.Contains(fsItalic);
    std::optional<Match> best;
    int bestScore = 0;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        bool named = false;
        FcChar8* name = nullptr;
        // A face may list several family names; each is tried until one matches.
        for (int k = 0; !named && FcPatternGetString(font, FC_FAMILY, k, &name) == FcResultMatch;
             ++k)
            named = FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0;
        if (!named)
            continue;
        FcChar8* file = nullptr;
        // These values stand when the pattern lacks the property, as the results of the queries
        // below are not checked.
        int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        FcBool scalable = FcTrue;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
            continue;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(font, FC_SLANT, 0, &slant);
        FcPatternGetBool(font, FC_SCALABLE, 0, &scalable);
        const bool bold = weight >= FC_WEIGHT_DEMIBOLD;
        const bool italic = slant != FC_SLANT_ROMAN;
        // A wrong slant costs 1000, more than any gap between weights. For bold italic, a regular
        // italic (200 - 80 = 120) therefore beats an upright bold (1000) and is then made bold
        // artificially.
        const int score = std::abs(weight - wantWeight) + (italic != wantItalic ? 1000 : 0);
        // The last two flags are set only for a trait that was asked for and is missing. A face at
        // least semi-bold counts as bold and is not widened again.
        Match m{reinterpret_cast<const char*>(file), index, scalable == FcTrue,
                style.Contains(fsBold) && !bold, wantItalic && !italic};
        if (!best || score < bestScore || (score == bestScore && m.File < best->File)) {
            best = std::move(m);
            bestScore = score;
        }
    }
    return best;
}

std::string FontEngine::ResolveFile(std::string_view name, TFontStyles style) const {
    const std::string lower = Lower(name);
    // A listed name whose family is not installed falls out of the loop and goes on to the DejaVu
    // files. From there the order is the styled file, the regular one of the same family, then
    // plain sans.
    for (const Substitute& s : kSubstitutes)
        if (s.name == lower)
            if (auto m = MatchFamily(s.family, style))
                return m->File;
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

// One copy of each file serves all its sizes. A file that cannot be read is remembered as an empty
// buffer, which Open treats as having no face.
std::shared_ptr<std::vector<uint8_t>> FontEngine::FileBytes(const std::string& file) {
    auto& cached = files_[file];
    if (!cached) {
        std::ifstream in(file, std::ios::binary);
        cached = std::make_shared<std::vector<uint8_t>>(std::istreambuf_iterator<char>(in),
                                                        std::istreambuf_iterator<char>());
    }
    return cached;
}

// Always returns a font, never null: if the file cannot be opened, face_ stays null and the
// measurements are estimated from the height.
std::unique_ptr<SizedFont> FontEngine::Open(const Match& match, int height) {
    // The constructor is private and open to this class as a friend, which make_unique could not
    // use.
    auto font = std::unique_ptr<SizedFont>(new SizedFont());
    std::shared_ptr<std::vector<uint8_t>> bytes;
    if (!match.File.empty())
        bytes = FileBytes(match.File);
    FT_Face face = nullptr;
    if (lib_->ft && bytes && !bytes->empty() &&
        FT_New_Memory_Face(lib_->ft, bytes->data(), static_cast<FT_Long>(bytes->size()),
                           match.Index, &face) == 0) {
        // From here the handle owns the face and shares the buffer FreeType reads from, so neither
        // can outlive its need.
        font->face_ = std::make_unique<SizedFont::FaceHandle>();
        font->face_->face = face;
        font->face_->bytes = bytes;
    }
    font->synthBold_ = match.SynthBold;
    font->synthItalic_ = match.SynthItalic;

    if (face && !FT_IS_SCALABLE(face)) {
        // A bitmap face: the largest strike whose character height (its ascent) or cell
        // is not above the one asked for, else the smallest.
        int pick = -1, pickSize = 0;
        for (int i = 0; i < face->num_fixed_sizes; ++i) {
            if (FT_Select_Size(face, i) != 0)
                continue;
            // The ascent is known only for the selected strike, hence the selection before
            // measuring.
            const int size = height < 0 ? static_cast<int>(face->size->metrics.ascender >> 6)
                                        : face->available_sizes[i].height;
            const int wanted = height < 0 ? -height : height == 0 ? 11 : height;
            const bool fits = size <= wanted;
            // With 13 wanted and strikes of 16, 10 and 12, the first is taken for lack of another,
            // 10 replaces it because it fits, and 12 wins as the larger fit. With 8 wanted nothing
            // fits and 10, the smallest, remains.
            const bool better = pick < 0 || (fits && (pickSize > wanted || size > pickSize)) ||
                                (!fits && pickSize > wanted && size < pickSize);
            if (better) {
                pick = i;
                pickSize = size;
            }
        }
        // The loop leaves the last strike it tried selected, so the chosen one must be selected
        // again. Its own sizes are then reported, which may differ from the height asked for.
        if (pick >= 0 && FT_Select_Size(face, pick) == 0) {
            font->em_ = face->available_sizes[pick].height;
            font->ascent_ = static_cast<int>(face->size->metrics.ascender >> 6);
            font->descent_ = static_cast<int>(-face->size->metrics.descender >> 6);
            return font;
        }
    }

    int em = height < 0 ? -height : 11;
    if (height > 0) {
        // A positive height is the whole cell: ascender plus descender.
        const double cell = face ? static_cast<double>(face->ascender - face->descender) : 0.0;
        // With 1000 units per em, an ascender of 900 and a descender of -250, a cell height of 23
        // gives an em of 23 * 1000 / 1150 = 20.
        em = cell > 0 ? static_cast<int>(std::lround(height * face->units_per_EM / cell)) : height;
    }
    // Rounding a tiny cell height can give 0, so the em is held to at least one pixel.
    font->em_ = std::max(1, em);
    if (face && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(font->em_)) == 0) {
        // Both parts are rounded up to whole pixels: a descender of -150 in 1/64 pixel gives a
        // descent of 3.
        font->ascent_ = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
        font->descent_ = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
    } else {
        // Estimates for a font without a usable size: an em of 11 gives an ascent of 9 and a
        // descent of 3.
        font->ascent_ = (font->em_ * 4 + 4) / 5;
        font->descent_ = font->em_ - font->ascent_ + 1;
    }
    return font;
}

// Whether a bitmap face has a strike near enough to the height asked for.
bool FontEngine::BitmapFits(const Match& match, int height) {
    // Only a bitmap face asked for by character height is measured; any other request is accepted
    // as it is.
    if (match.Scalable || height >= 0)
        return true;
    SizedFont& font = Cached(match, height);
    // The strike may fall short by at most two pixels and may not exceed the request: height -13
    // accepts an ascent of 11, 12 or 13.
    return font.Ascent() <= -height && font.Ascent() + 2 >= -height;
}

// Names that resolve to the same file, index, height and imitated style share one font and its
// glyphs. The map owns fonts through pointers, so their addresses hold when it grows, which
// byName_ and callers rely on.
SizedFont& FontEngine::Cached(const Match& match, int height) {
    const std::string key = match.File + '#' + std::to_string(match.Index) + '|' +
                            std::to_string(height) + (match.SynthBold ? "b" : "") +
                            (match.SynthItalic ? "i" : "");
    auto it = sized_.find(key);
    if (it != sized_.end())
        return *it->second;
    return *sized_.emplace(key, Open(match, height)).first->second;
}

SizedFont& FontEngine::Font(std::string_view name, TFontStyles style, int height) {
    std::string key =
        std::string(name) + '|' + std::to_string(style.Mask()) + '|' + std::to_string(height);
    // The key keeps the name's case, so "Arial" and "arial" take two entries here but lead to the
    // same font.
    auto it = byName_.find(key);
    if (it != byName_.end())
        return *it->second;

    std::optional<Match> match;
    const std::string lower = Lower(name);
    for (const Substitute& s : kSubstitutes) {
        if (s.name != lower)
            continue;
        match = MatchFamily(s.family, style);
        // The test opens the bitmap face through Cached, so when it fits, the call at the end
        // finds it already open.
        if (match && !BitmapFits(*match, height))
            match = MatchFamily(kBitmapFallback, style);
        break;
    }
    // ResolveFile gives only a path, so the first face of the file is used with no imitated style.
    // An empty path still yields a font, which has measurements but draws nothing.
    if (!match)
        match = Match{ResolveFile(name, style), 0, true, false, false};
    SizedFont& font = Cached(*match, height);
    byName_.emplace(std::move(key), &font);
    return font;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        const int extra = (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : 0;
        // The smallest code each length may carry, indexed by extra bytes. It rejects overlong
        // forms: C0 80 decodes to 0, below the 0x80 needed for two bytes.
        static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        // The mask keeps the payload bits and one marker bit that is zero. For E2 82 AC it leaves
        // 2, and the loop builds 0x82 and then 0x20AC.
        char32_t code = b0 & (0x7F >> extra);
        // A sequence cut off by the end of the text is not valid. Plain ASCII also fails this test
        // and is copied by the last branch.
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
            // Only one byte is consumed, so decoding resumes at the very next one: E2 41 gives
            // U+00E2 and then "A".
            ++i;
        }
    }
    return out;
}

} // namespace kw
