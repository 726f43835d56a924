/*
 * Turns a LOGFONTA into a cached font object that measures and draws Windows code page 1252 bytes:
 * either a built-in test face of solid boxes or a FreeType face loaded from a file found for the
 * requested family. RealizeFont keys its cache by lowercased face name, height, width, weight
 * bucket, italic, underline and strike-out; it builds each key's font once and keeps it in a
 * function-local map that nothing here empties. Each font fills Windows-style TEXTMETRICA values
 * in its constructor and builds glyphs lazily in 256-entry arrays. A glyph larger than
 * kWholeGlyphPixels is not kept: CachedGlyph answers null for it, and GlyphPart renders only the
 * requested window. FindInkRuns and GlyphCrop are helpers shared by both faces.
 */
#include "platform/win/gdi/FontEngine.h"

#include "platform/win/gdi/FaceLookup.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <tuple>

namespace {

// Lowercases byte by byte so that face names compare without regard to case. The cast to unsigned
// char keeps bytes above 0x7F from reaching tolower as negative values.
std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Requested height in pixels: negative = character (em) height, positive = cell height.
int RequestedHeight(const LOGFONTA& lf) { return lf.lfHeight == 0 ? -13 : lf.lfHeight; }

// The largest pixel size a face is realised at (FreeType's limit).
constexpr long long kMaxPixels = 0xFFFF;

// ---------------------------------------------------------------- the built-in test face

class TestFace : public RealizedFont {
public:
    // Cell height and em height are treated alike: the absolute requested height, clamped to
    // 2..kMaxPixels, so lfHeight 0 gives 13. For example, lfHeight -16 gives height 16, advance 8,
    // descent 4 and ascent 12.
    explicit TestFace(const LOGFONTA& lf) {
        logFont_ = lf;
        faceName_ = GDI_TEST_FACE;
        const int height = static_cast<int>(std::clamp<long long>(std::llabs(RequestedHeight(lf)), 2, kMaxPixels));
        // A positive lfWidth sets the advance; otherwise it is half the height, and at least 1.
        advance_ = lf.lfWidth > 0 ? static_cast<int>(lf.lfWidth) : std::max(1, height / 2);
        const int descent = height / 4;
        TEXTMETRICA& m = metrics_;
        m.tmHeight = height;
        m.tmAscent = height - descent;
        m.tmDescent = descent;
        m.tmAveCharWidth = m.tmMaxCharWidth = advance_;
        m.tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
        m.tmDigitizedAspectX = m.tmDigitizedAspectY = 96;
        m.tmFirstChar = 0x20;
        m.tmLastChar = 0xFF;
        m.tmDefaultChar = 0x1F;
        m.tmBreakChar = 0x20;
        m.tmItalic = lf.lfItalic;
        m.tmUnderlined = lf.lfUnderline;
        m.tmStruckOut = lf.lfStrikeOut;
        m.tmPitchAndFamily = FF_MODERN;  // fixed pitch: the pitch bit stays clear
        m.tmCharSet = lf.lfCharSet;
        // The underline drops one pixel below the baseline only when the descent is above 1. The
        // strike-out offset is negative, as in FreeTypeFace, at half the ascent.
        underlineOffset_ = descent > 1 ? 1 : 0;
        strikeOutOffset_ = -(m.tmAscent / 2);
    }

    // Printable characters are solid boxes one column narrower than the advance and as
    // tall as the ascent; spaces and control characters are blank.
    const GlyphBitmap& Glyph(unsigned char c) override {
        // A nonzero advance marks an entry as built. advance_ is at least 1, so every built entry,
        // blank ones included, is returned from the array on later calls.
        GlyphBitmap& g = glyphs_[c];
        if (g.advance)
            return g;
        g.advance = advance_;
        if (Printable(c)) {
            g.width = BoxWidth();
            g.height = metrics_.tmAscent;
            g.top = metrics_.tmAscent;
            g.bits.assign(static_cast<std::size_t>(g.width) * g.height, 1);
            FindInkRuns(g);
        }
        return g;
    }

    int Advance(unsigned char) override { return advance_; }

    // Null tells the caller that the box is too large to keep and must be asked for through
    // GlyphPart.
    const GlyphBitmap* CachedGlyph(unsigned char c) override { return Large(c) ? nullptr : &Glyph(c); }

    // A large box is made only where the window asks: it is solid, so the part is too.
    GlyphBitmap GlyphPart(unsigned char c, const RECT& window) override {
        if (!Large(c))
            return GlyphCrop(Glyph(c), window);
        GlyphBitmap part;
        part.advance = advance_;
        // The window is relative to the pen, with y growing downward, so the box spans x
        // 0..BoxWidth and y -ascent..0. For example, with advance 8 and ascent 12, window
        // {2,-20,5,-6} gives left 2, top 12, width 3 and height 6.
        const long long x0 = std::max<long long>(0, window.left), x1 = std::min<long long>(BoxWidth(), window.right);
        const long long y0 = std::max<long long>(-metrics_.tmAscent, window.top);
        const long long y1 = std::min<long long>(0, window.bottom);
        if (x0 >= x1 || y0 >= y1)
            return part;
        part.left = static_cast<int>(x0);
        part.top = static_cast<int>(-y0);
        part.width = static_cast<int>(x1 - x0);
        part.height = static_cast<int>(y1 - y0);
        part.bits.assign(static_cast<std::size_t>(part.width) * part.height, 1);
        return part;
    }

private:
    // Besides the controls below 0x20, space, 0x7F and 0xA0 are blank.
    static bool Printable(unsigned char c) { return c > 0x20 && c != 0x7F && c != 0xA0; }
    int BoxWidth() const { return std::max(1, advance_ - 1); }
    // The area is computed in long long because both factors can approach kMaxPixels.
    bool Large(unsigned char c) const {
        return Printable(c) && static_cast<long long>(BoxWidth()) * metrics_.tmAscent > kWholeGlyphPixels;
    }

    int advance_ = 1;
    std::array<GlyphBitmap, 256> glyphs_{};
};

// ---------------------------------------------------------------- FreeType faces

FT_Library Library() {
    // The lambda runs once, on first use. All faces share the library, and nothing here frees it.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        FT_Init_FreeType(&lib);
        return lib;
    }();
    return library;
}

// Classic Windows face names and the installed families that stand in for them.
std::string FamilyFor(const std::string& face) {
    // Names not in the table pass through unchanged to FindFaceFile. An empty name gets
    // kSansFamily.
    static const std::map<std::string, std::string> aliases = {
        {"ms sans serif", kSansFamily}, {"ms shell dlg", kSansFamily},
        {"ms shell dlg 2", kSansFamily}, {"system", kSansFamily},
        {"arial", kSansFamily},         {"helvetica", kSansFamily},
        {"tahoma", "DejaVu Sans"},            {"verdana", "DejaVu Sans"},
        {"times new roman", "Liberation Serif"}, {"ms serif", "Liberation Serif"},
        {"courier new", "Liberation Mono"},   {"courier", "Liberation Mono"},
        {"fixedsys", "Liberation Mono"},      {"terminal", "Liberation Mono"},
    };
    auto it = aliases.find(Lower(face));
    if (it != aliases.end())
        return it->second;
    return face.empty() ? kSansFamily : face;
}

bool IsRasterFace(const std::string& face) {
    const std::string f = Lower(face);
    return f == "ms sans serif" || f == "system" || f == "ms serif" || f == "fixedsys" || f == "terminal";
}

class FreeTypeFace : public RealizedFont {
public:
    // If FT_New_Face fails, face_ stays null: metrics keep their initial values, and LoadOutline
    // fails, so every glyph is empty with advance 0.
    FreeTypeFace(const LOGFONTA& lf, const FaceFile& file) : file_(file) {
        logFont_ = lf;
        const std::string requested = lf.lfFaceName;
        // The reported name is the one asked for, not the family of the file substituted for it.
        faceName_ = requested.empty() ? "MS Sans Serif" : requested;
        if (FT_New_Face(Library(), file.path.c_str(), file.index, &face_) != 0) {
            face_ = nullptr;
            return;
        }
        // The OS/2 table's Windows ascent and descent define the cell when present, else the face
        // ascender and descender. FreeType gives the descender as negative, hence the negation.
        double winAscent = face_->ascender, winDescent = -face_->descender;
        if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2)); os2 && os2->usWinAscent) {
            winAscent = os2->usWinAscent;
            winDescent = os2->usWinDescent;
        }
        // A units_per_EM of zero falls back to 2048 so that the divisions stay finite.
        const double units = face_->units_per_EM ? face_->units_per_EM : 2048;
        const int requestedHeight = RequestedHeight(lf);
        // A positive height is a cell height and is scaled to an em. For example, 16 pixels with
        // 2048 units and win ascent plus descent of 2288 gives 16*2048/2288 ≈ 14.3, so 14 pixels.
        // A height of -16 gives 16 directly.
        const double em = requestedHeight < 0 ? -static_cast<double>(requestedHeight)
                                              : requestedHeight * units / (winAscent + winDescent);
        const int emPixels = static_cast<int>(std::clamp<long long>(std::llround(em), 1, kMaxPixels));
        FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(emPixels));
        const double scale = emPixels / units;
        TEXTMETRICA& m = metrics_;
        m.tmAscent = static_cast<LONG>(std::lround(winAscent * scale));
        m.tmDescent = static_cast<LONG>(std::lround(winDescent * scale));
        m.tmHeight = m.tmAscent + m.tmDescent;
        // Internal leading is the part of the cell above the em, and is never negative.
        m.tmInternalLeading = std::max<LONG>(0, m.tmHeight - emPixels);
        m.tmExternalLeading = 0;
        m.tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
        m.tmDigitizedAspectX = m.tmDigitizedAspectY = 96;
        m.tmFirstChar = 0x20;
        m.tmLastChar = 0xFF;
        m.tmDefaultChar = 0x1F;
        m.tmBreakChar = 0x20;
        m.tmItalic = lf.lfItalic;
        m.tmUnderlined = lf.lfUnderline;
        m.tmStruckOut = lf.lfStrikeOut;
        m.tmCharSet = lf.lfCharSet;
        const bool fixed = FT_IS_FIXED_WIDTH(face_);
        // The pitch bit set means variable pitch; scalable faces are TrueType unless they
        // stand in for a raster face.
        BYTE pitch = fixed ? 0 : TMPF_FIXED_PITCH;
        // Scalable files standing in for the raster names in IsRasterFace report neither TrueType
        // nor vector. The fixed-pitch bit is set only for variable-pitch faces.
        if (!IsRasterFace(faceName_))
            pitch |= TMPF_TRUETYPE | TMPF_VECTOR;
        // The low nibble comes from the face; the high nibble keeps the requested family.
        m.tmPitchAndFamily = static_cast<BYTE>(pitch | (lf.lfPitchAndFamily & 0xF0));
        // The face's own average when it has one, else that of the small letters.
        if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2)); os2 && os2->xAvgCharWidth > 0) {
            // xAvgCharWidth is in font units, so it is scaled like the ascent.
            m.tmAveCharWidth = static_cast<LONG>(std::lround(os2->xAvgCharWidth * scale));
        } else {
            // The fallback rounds the mean advance of a..z to nearest: a sum of 200 gives 213/26 =
            // 8. This runs inside the constructor, so it needs the pixel size set above.
            int sum = 0;
            for (unsigned char c = 'a'; c <= 'z'; ++c)
                sum += Advance(c);
            m.tmAveCharWidth = (sum + 13) / 26;
        }
        // FreeType's underline position is negative below the baseline, so the negation gives a
        // downward offset of at least 1.
        underlineOffset_ = std::max(1, static_cast<int>(std::lround(-face_->underline_position * scale)));
        lineThickness_ = std::max(1, static_cast<int>(std::lround(face_->underline_thickness * scale)));
        // The strike-out sits 30% of the ascent above the baseline, and at least one pixel above
        // it.
        strikeOutOffset_ = -std::max(1, static_cast<int>(std::lround(m.tmAscent * 0.3)));
    }

    ~FreeTypeFace() override {
        if (face_)
            FT_Done_Face(face_);
    }

    // The metrics measure every character, while a dialog draws a few dozen: the
    // advance is taken from the loaded outline, the bitmap made when first drawn.
    int Advance(unsigned char c) override {
        // Once a glyph is rendered, its advance, computed the same way, answers directly.
        if (loaded_[c])
            return glyphs_[c].advance;
        // The flag is set before loading, so a failed load is not retried and answers 0 from then
        // on.
        if (!advanceKnown_[c]) {
            advanceKnown_[c] = true;
            if (LoadOutline(c))
                advances_[c] = HintedAdvance();
        }
        return advances_[c];
    }

    // Scans 0x20..0xFF, skipping only 0x7F.
    int WidestAdvance() override {
        int widest = 0;
        for (unsigned c = 0x20; c <= 0xFF; ++c)
            if (c < 0x7F || c >= 0x80)
                widest = std::max(widest, Advance(static_cast<unsigned char>(c)));
        return widest;
    }

    const GlyphBitmap& Glyph(unsigned char c) override {
        GlyphBitmap& g = glyphs_[c];
        // Without a face, the entry stays empty with advance 0.
        if (loaded_[c] || !face_)
            return g;
        // The entry is marked before loading, so a failure is remembered as an empty glyph.
        loaded_[c] = true;
        if (!LoadStyledOutline(c))
            return g;
        FT_GlyphSlot slot = face_->glyph;
        g.advance = HintedAdvance();
        // Controls below 0x20 and failed renders keep their advance but get no bitmap.
        if (c < 0x20 || FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0)
            return g;
        const FT_Bitmap& bm = slot->bitmap;
        g.width = static_cast<int>(bm.width);
        g.height = static_cast<int>(bm.rows);
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.bits = Unpacked(bm);
        FindInkRuns(g);
        return g;
    }

    // A glyph larger than kWholeGlyphPixels is rendered only where the window asks, and
    // not kept; smaller ones come whole from the cache.
    const GlyphBitmap* CachedGlyph(unsigned char c) override {
        // A glyph already rendered whole is returned even when large, because it is kept anyway.
        if (loaded_[c])
            return &glyphs_[c];
        return Large(c) ? nullptr : &Glyph(c);
    }

    GlyphBitmap GlyphPart(unsigned char c, const RECT& window) override {
        // A glyph already rendered whole is cropped from the cache instead of rendered again.
        if (loaded_[c] || !Large(c))
            return GlyphCrop(Glyph(c), window);
        // Box may answer from its cache without loading anything, which is why the outline is
        // loaded again below before rendering.
        const OutlineBox& box = Box(c);
        GlyphBitmap part;
        part.advance = Advance(c);
        const long long x0 = std::max<long long>(box.left, window.left);
        const long long x1 = std::min<long long>(box.right, window.right);
        // The box's y grows upward and the window's downward, hence the negations. For example, a
        // box with bottom -3 and top 10 against a window with top -20 and bottom 0 gives y0 -10
        // and y1 0.
        const long long y0 = std::max<long long>(-box.top, window.top);
        const long long y1 = std::min<long long>(-box.bottom, window.bottom);
        // A part outside the glyph's box costs nothing: the outline is not even loaded.
        if (x0 >= x1 || y0 >= y1 || !LoadStyledOutline(c))
            return part;
        part.left = static_cast<int>(x0);
        part.top = static_cast<int>(-y0);
        part.width = static_cast<int>(x1 - x0);
        part.height = static_cast<int>(y1 - y0);
        // Monochrome rows are packed eight pixels per byte, with the pitch rounded up to whole
        // bytes.
        std::vector<unsigned char> rows(static_cast<std::size_t>((part.width + 7) / 8) * part.height);
        FT_Bitmap target{};
        target.width = static_cast<unsigned>(part.width);
        target.rows = static_cast<unsigned>(part.height);
        target.pitch = (part.width + 7) / 8;
        target.buffer = rows.data();
        target.num_grays = 2;
        target.pixel_mode = FT_PIXEL_MODE_MONO;
        // The window's bottom-left corner becomes the bitmap's origin.
        FT_Outline& outline = face_->glyph->outline;
        // The offsets are whole pixels times 64 for FreeType's 26.6 units. y1 is the window bottom
        // in downward units, so adding it moves that edge to zero.
        FT_Outline_Translate(&outline, static_cast<FT_Pos>(-x0 * 64), static_cast<FT_Pos>(y1 * 64));
        if (FT_Outline_Get_Bitmap(face_->glyph->library, &outline, &target) != 0)
            return GlyphCrop(part, RECT{});
        part.bits = Unpacked(target);
        return part;
    }

private:
    // The box the monochrome renderer gives a glyph's bitmap: the outline's box rounded so
    // that a pixel whose centre it holds is in; empty for a glyph without an outline.
    struct OutlineBox {
        long long left = 0, right = 0, bottom = 0, top = 0;
    };

    const OutlineBox& Box(unsigned char c) {
        if (boxKnown_[c])
            return boxes_[c];
        boxKnown_[c] = true;
        if (c < 0x20 || !LoadStyledOutline(c) || face_->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
            return boxes_[c];
        FT_BBox box;
        FT_Outline_Get_CBox(&face_->glyph->outline, &box);
        // Low edges add 32 and high edges add 31 before dropping the six fraction bits. For
        // example, xMin 40 (0.625 pixels) gives 1, leaving out pixel 0, whose centre is 0.5, and
        // xMax 100 gives an exclusive right edge of 2.
        boxes_[c] = {(box.xMin + 32) >> 6, (box.xMax + 31) >> 6, (box.yMin + 32) >> 6, (box.yMax + 31) >> 6};
        return boxes_[c];
    }

    // An empty box is never large.
    bool Large(unsigned char c) {
        const OutlineBox& b = Box(c);
        return b.left < b.right && b.bottom < b.top && (b.right - b.left) * (b.top - b.bottom) > kWholeGlyphPixels;
    }

    // The glyph's outline with the face's emboldening and slant.
    bool LoadStyledOutline(unsigned char c) {
        if (!LoadOutline(c))
            return false;
        FT_GlyphSlot slot = face_->glyph;
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            // Strength is in 26.6 units: x_ppem*4 is a sixteenth of the pixel size, and at least
            // one pixel. HintedAdvance adds a pixel to match.
            if (file_.embolden)
                FT_Outline_Embolden(&slot->outline, std::max<FT_Pos>(64, face_->size->metrics.x_ppem * 4));
            if (file_.slant) {
                // The second field is xy, so x moves in proportion to y and the glyph leans with
                // its height.
                FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
                FT_Outline_Transform(&slot->outline, &shear);
            }
        }
        return true;
    }
    // One byte per pixel of a monochrome bitmap.
    static std::vector<std::uint8_t> Unpacked(const FT_Bitmap& bm) {
        // The most significant bit of each byte is the leftmost pixel.
        std::vector<std::uint8_t> bits(static_cast<std::size_t>(bm.width) * bm.rows);
        for (unsigned y = 0; y < bm.rows; ++y)
            for (unsigned x = 0; x < bm.width; ++x)
                bits[static_cast<std::size_t>(y) * bm.width + x] = (bm.buffer[y * bm.pitch + (x >> 3)] >> (7 - (x & 7))) & 1;
        return bits;
    }
    // Loads the character's hinted outline into the face's glyph slot.
    bool LoadOutline(unsigned char c) {
        if (!face_)
            return false;
        // The byte becomes a Unicode code point before the lookup, and a character missing from
        // the face gets glyph index 0.
        const FT_UInt index = FT_Get_Char_Index(face_, Cp1252ToUnicode(c));
        // Hinting for the monochrome target matches the FT_RENDER_MODE_MONO rendering used in
        // Glyph.
        return FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) == 0;
    }
    // The advance of the outline just loaded, in whole pixels.
    int HintedAdvance() const {
        // The 26.6 advance is rounded to the nearest pixel.
        return static_cast<int>((face_->glyph->advance.x + 32) >> 6) + (file_.embolden ? 1 : 0);
    }

    FaceFile file_;
    FT_Face face_ = nullptr;
    std::array<GlyphBitmap, 256> glyphs_{};
    std::array<bool, 256> loaded_{};
    std::array<int, 256> advances_{};
    std::array<bool, 256> advanceKnown_{};
    std::array<OutlineBox, 256> boxes_{};
    std::array<bool, 256> boxKnown_{};
};

using FontKey = std::tuple<std::string, LONG, LONG, LONG, BYTE, BYTE, BYTE>;

} // namespace

// Records each horizontal span of set pixels as {row, first, end exclusive}. A row 0110111 gives
// {y,1,3} and {y,4,7}. It must run again after the bits change; GlyphCrop does not call it.
void FindInkRuns(GlyphBitmap& glyph) {
    glyph.runs.clear();
    for (int y = 0; y < glyph.height; ++y) {
        const std::uint8_t* row = glyph.bits.data() + static_cast<std::size_t>(y) * glyph.width;
        for (int x = 0; x < glyph.width;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < glyph.width && row[x])
                ++x;
            glyph.runs.push_back({y, from, x});
        }
    }
}

// The glyph covers x left..left+width and y -top..-top+height in the pen's downward coordinates.
// For example, glyph {left 1, top 10, width 6, height 12} against window {0,-5,4,0} copies rows
// 5..9 and columns 0..2.
GlyphBitmap GlyphCrop(const GlyphBitmap& glyph, const RECT& window) {
    GlyphBitmap part;
    part.advance = glyph.advance;
    const int x0 = std::max(glyph.left, static_cast<int>(window.left));
    const int x1 = std::min(glyph.left + glyph.width, static_cast<int>(window.right));
    const int y0 = std::max(-glyph.top, static_cast<int>(window.top));
    const int y1 = std::min(-glyph.top + glyph.height, static_cast<int>(window.bottom));
    if (x0 >= x1 || y0 >= y1)
        return part;
    part.left = x0;
    part.top = -y0;
    part.width = x1 - x0;
    part.height = y1 - y0;
    part.bits.reserve(static_cast<std::size_t>(part.width) * part.height);
    for (int y = y0; y < y1; ++y) {
        const auto row = glyph.bits.begin() + static_cast<std::ptrdiff_t>(y + glyph.top) * glyph.width;
        part.bits.insert(part.bits.end(), row + (x0 - glyph.left), row + (x1 - glyph.left));
    }
    return part;
}

char32_t Cp1252ToUnicode(unsigned char c) {
    static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // Only 0x80..0x9F go through the table; every other byte is its own code point.
    return c >= 0x80 && c < 0xA0 ? high[c - 0x80] : c;
}

RealizedFont& RealizeFont(const LOGFONTA& lf) {
    static std::map<FontKey, std::unique_ptr<RealizedFont>> cache;
    const std::string face = lf.lfFaceName;
    // Weights from 600 up count as 700 and the rest as 400. Requests that differ only in charset,
    // pitch or weight within a bucket get the font made for the first of them, including its
    // logFont_ and the file chosen by its raw weight.
    const FontKey key{Lower(face), lf.lfHeight, lf.lfWidth, lf.lfWeight >= 600 ? 700 : 400, lf.lfItalic,
                      lf.lfUnderline, lf.lfStrikeOut};
    auto it = cache.find(key);
    if (it != cache.end())
        return *it->second;
    std::unique_ptr<RealizedFont> font;
    // The test face is chosen by name, compared without case, before any file lookup.
    if (Lower(face) == Lower(GDI_TEST_FACE)) {
        font = std::make_unique<TestFace>(lf);
    } else if (std::optional<FaceFile> file = FindFaceFile(FamilyFor(face), lf.lfWeight, lf.lfItalic != 0)) {
        font = std::make_unique<FreeTypeFace>(lf, *file);
    } else {
        // No usable font file at all: the test face keeps text measurable.
        font = std::make_unique<TestFace>(lf);
    }
    // The key was missing, so emplace always inserts here, and the map keeps ownership of the
    // font.
    return *cache.emplace(key, std::move(font)).first->second;
}
