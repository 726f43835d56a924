#include "platform/win/gdi/Text.h"

#include "platform/win/gdi/Contours.h"
#include "platform/win/gdi/Path.h"
#include "platform/win/gdi/Raster.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

RealizedFont& DcFont(DcObj& dc) {
    FontObj* font = dc.Font();
    if (!font)
        font = LookupFont(StockObject(SYSTEM_FONT));
    if (!font->realized)
        font->realized = &RealizeFont(font->logFont);
    return *font->realized;
}

std::vector<int> CharAdvances(DcObj& dc, const char* text, int count, const INT* dx) {
    RealizedFont& font = DcFont(dc);
    std::vector<int> advances;
    advances.reserve(static_cast<std::size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i)
        advances.push_back(dx ? dx[i] : font.Advance(static_cast<unsigned char>(text[i])) + dc.state.charExtra);
    return advances;
}

namespace {

// The sum of the advances: a long text in a tall font passes the int range.
long long RunWidth(DcObj& dc, const char* text, int count, const INT* dx) {
    long long width = 0;
    for (int a : CharAdvances(dc, text, count, dx))
        width += a;
    return width;
}

} // namespace

int TextWidth(DcObj& dc, const char* text, int count) { return Saturated(RunWidth(dc, text, count, nullptr)); }

namespace {

// Text put in a path is laid out this far beyond the target on every side: a figure cut
// there is stroked by a pen up to twice as wide without its cut edge reaching the target.
constexpr int kPathReach = 512;

// The window as seen from a frame whose origin lies at (x, y) of the window's frame.
RECT SeenFrom(const RECT& window, long long x, long long y) {
    return RECT{Saturated(window.left - x), Saturated(window.top - y), Saturated(window.right - x),
                Saturated(window.bottom - y)};
}

// The glyph's pixels that can show in `window` (glyph frame): the cached glyph itself when
// the face keeps it, else only the part inside the window, rendered into `part`.
const GlyphBitmap& VisibleGlyph(RealizedFont& font, unsigned char c, const RECT& window, GlyphBitmap& part) {
    if (const GlyphBitmap* whole = font.CachedGlyph(c))
        return *whole;
    part = font.GlyphPart(c, window);
    return part;
}

// The run laid out in its own frame: (0, 0) is the top-left of the text cell.
struct RunLayout {
    int width = 0;
    int height = 0;
    PixelSet ink;
};

// Only the glyph pixels inside `window` (run frame) go into the ink: the work follows what
// can show, however tall the font or long the text.
RunLayout Layout(DcObj& dc, const char* text, int count, const TextRunOptions& options, const RECT& window) {
    RealizedFont& font = DcFont(dc);
    const TEXTMETRICA& m = font.LayoutMetrics();
    const LOGFONTA& lf = dc.Font() ? dc.Font()->logFont : font.LogFont();
    const std::vector<int> advances = CharAdvances(dc, text, count, options.dx);
    RunLayout run;
    run.height = m.tmHeight;
    long long pen = 0;
    std::vector<long long> starts;
    starts.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        starts.push_back(pen);
        const RECT seen = SeenFrom(window, pen, m.tmAscent);
        GlyphBitmap part;
        const GlyphBitmap& g = VisibleGlyph(font, static_cast<unsigned char>(text[i]), seen, part);
        const int x0 = std::max<int>(g.left, seen.left), x1 = std::min<int>(g.left + g.width, seen.right);
        const int y0 = std::max<int>(-g.top, seen.top), y1 = std::min<int>(g.height - g.top, seen.bottom);
        for (int y = y0; y < y1; ++y) {
            const std::uint8_t* bits = g.bits.data() + static_cast<std::size_t>(y + g.top) * g.width;
            for (int x = x0; x < x1;) {
                if (!bits[x - g.left]) {
                    ++x;
                    continue;
                }
                const int from = x;
                while (x < x1 && bits[x - g.left])
                    ++x;
                run.ink.AddSpan(Saturated(m.tmAscent + y), Saturated(pen + from), Saturated(pen + x));
            }
        }
        pen += advances[static_cast<std::size_t>(i)];
    }
    run.width = Saturated(pen);
    auto line = [&](long long from, long long to, int offset) {
        const long long left = std::max<long long>(from, window.left), right = std::min<long long>(to, window.right);
        for (int t = 0; t < font.LineThickness(); ++t) {
            const int y = m.tmAscent + offset + t;
            if (left < right && y >= window.top && y < window.bottom)
                run.ink.AddSpan(y, static_cast<int>(left), static_cast<int>(right));
        }
    };
    if (lf.lfUnderline)
        line(0, pen, font.UnderlineOffset());
    if (lf.lfStrikeOut)
        line(0, pen, font.StrikeOutOffset());
    for (int i : options.underlined)
        if (i >= 0 && i < count)
            line(starts[static_cast<std::size_t>(i)], starts[static_cast<std::size_t>(i)] +
                 font.Advance(static_cast<unsigned char>(text[i])), font.UnderlineOffset());
    return run;
}

POINT AlignOffset(int width, int height, const TEXTMETRICA& m, UINT align) {
    POINT offset{0, 0};
    // A width saturated at the bottom of the int range has no negation there.
    if ((align & TA_CENTER) == TA_CENTER)
        offset.x = -(width / 2);
    else if (align & TA_RIGHT)
        offset.x = Saturated(-static_cast<long long>(width));
    if ((align & TA_BASELINE) == TA_BASELINE)
        offset.y = -m.tmAscent;
    else if (align & TA_BOTTOM)
        offset.y = -height;
    return offset;
}

// Turning by `degrees` counter-clockwise: a target pixel's centre, relative to the reference
// point, seen in the run's frame (the cell's top-left at `offset`), and back.
struct Turn {
    double c, s;
    POINT offset;
    explicit Turn(double degrees, POINT at) : offset(at) {
        const double r = degrees * 3.14159265358979323846 / 180.0;
        c = std::cos(r);
        s = std::sin(r);
    }
    void ToRun(double px, double py, double* lx, double* ly) const {
        *lx = px * c - py * s - offset.x;
        *ly = px * s + py * c - offset.y;
    }
    void FromRun(double lx, double ly, double* tx, double* ty) const {
        lx += offset.x;
        ly += offset.y;
        *tx = lx * c + ly * s;
        *ty = -lx * s + ly * c;
    }
};

// A coordinate in doubles as a whole number, kept where 64-bit sums cannot overflow.
long long Whole(double v) { return std::llround(std::clamp(v, -4e18, 4e18)); }

// The box of a rectangle's four corners taken through `map` (a turn one way or the other).
struct Box {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
};
template <class Map>
Box CornerBox(double left, double top, double right, double bottom, const Map& map) {
    Box box;
    for (const double x : {left, right})
        for (const double y : {top, bottom}) {
            double mx = 0, my = 0;
            map(x, y, &mx, &my);
            box.minX = std::min(box.minX, mx); box.maxX = std::max(box.maxX, mx);
            box.minY = std::min(box.minY, my); box.maxY = std::max(box.maxY, my);
        }
    return box;
}

// The run-frame window that holds every pixel of `area` (relative to the reference point).
RECT RunWindow(const Turn& turn, const RECT& area) {
    const Box box = CornerBox(area.left, area.top, area.right, area.bottom,
                              [&](double x, double y, double* lx, double* ly) { turn.ToRun(x, y, lx, ly); });
    // A pixel of margin on every side, kept in the int range where the area lies far away.
    auto fit = [](double v, int margin) { return Saturated(Whole(v) + margin); };
    return RECT{fit(std::floor(box.minX), -1), fit(std::floor(box.minY), -1), fit(std::ceil(box.maxX), 1),
                fit(std::ceil(box.maxY), 1)};
}

// The run's ink inside its window as one byte a pixel: a turned pixel looks its ink up at once.
class InkMask {
public:
    InkMask(const Region& ink, const RECT& window)
        : window_(window), width_(std::max<long long>(0, static_cast<long long>(window.right) - window.left)),
          bits_(static_cast<std::size_t>(width_) *
                static_cast<std::size_t>(std::max<long long>(0, static_cast<long long>(window.bottom) - window.top))) {
        for (const RECT& r : ink.Rects())
            for (LONG y = std::max(r.top, window.top); y < std::min(r.bottom, window.bottom); ++y) {
                const LONG x0 = std::max(r.left, window.left), x1 = std::min(r.right, window.right);
                if (x0 < x1)
                    std::fill_n(bits_.begin() + Index(x0, y), x1 - x0, 1);
            }
    }
    bool At(long long x, long long y) const {
        return x >= window_.left && x < window_.right && y >= window_.top && y < window_.bottom &&
               bits_[Index(x, y)] != 0;
    }

private:
    std::size_t Index(long long x, long long y) const {
        return static_cast<std::size_t>(y - window_.top) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x - window_.left);
    }

    RECT window_;
    long long width_;
    std::vector<std::uint8_t> bits_;
};

// Maps the run, laid out inside `window` (run frame), onto the target turned around the
// reference point, only over `area` (target coordinates): a pixel takes the ink its centre
// falls on, the cell's background elsewhere in the cell when opaque.
void Rotate(const RunLayout& run, const RECT& window, POINT reference, const Turn& turn, const RECT& area, bool opaque,
            Region* ink, Region* background) {
    const InkMask mask(run.ink.ToRegion(), window);
    // The turned cell's box, only where the area is.
    const Box cell = CornerBox(0, 0, run.width, run.height,
                               [&](double lx, double ly, double* tx, double* ty) { turn.FromRun(lx, ly, tx, ty); });
    const long long atX = reference.x, atY = reference.y;
    const long long top = std::max<long long>(Whole(std::floor(cell.minY)), area.top - atY);
    const long long bottom = std::min<long long>(Whole(std::ceil(cell.maxY)), area.bottom - atY);
    const long long left = std::max<long long>(Whole(std::floor(cell.minX)), area.left - atX);
    const long long right = std::min<long long>(Whole(std::ceil(cell.maxX)), area.right - atX);
    enum Kind { kNone, kInk, kBack };
    auto kindAt = [&](long long x, long long y) {
        double lx = 0, ly = 0;
        turn.ToRun(x + 0.5, y + 0.5, &lx, &ly);
        const double fx = std::floor(lx), fy = std::floor(ly);
        if (fx < 0 || fy < 0 || fx >= run.width || fy >= run.height)
            return kNone;
        if (mask.At(static_cast<long long>(fx), static_cast<long long>(fy)))
            return kInk;
        return opaque ? kBack : kNone;
    };
    PixelSet inkSet, backSet;
    for (long long y = top; y < bottom; ++y) {
        const int row = static_cast<int>(reference.y + y);
        Kind kind = kNone;
        long long from = left;
        for (long long x = left; x <= right; ++x) {
            const Kind here = x < right ? kindAt(x, y) : kNone;
            if (here == kind)
                continue;
            if (kind != kNone)
                (kind == kInk ? inkSet : backSet)
                    .AddSpan(row, static_cast<int>(reference.x + from), static_cast<int>(reference.x + x));
            kind = here;
            from = x;
        }
    }
    *ink = inkSet.ToRegion();
    *background = backSet.ToRegion();
}

// Text in a path adds the outlines of its glyph pixels.
void AddToPath(DcObj& dc, const Region& ink) {
    for (const std::vector<POINT>& contour : RegionContours(ink))
        PathAddFigure(dc, contour, true);
}

struct Character {
    const GlyphBitmap* cached;  // null for a glyph too large to keep
    int advance;
};

// Each character's cached glyph and advance, looked up once, into a list kept between runs
// (so that a run allocates nothing for it); answers the run's width.
long long LookUpCharacters(DcObj& dc, RealizedFont& font, const char* text, int count, const INT* dx,
                           std::vector<Character>& characters) {
    characters.resize(static_cast<std::size_t>(count));
    long long total = 0;
    for (int i = 0; i < count; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const GlyphBitmap* cached = font.CachedGlyph(c);
        const int advance = dx ? dx[i] : (cached ? cached->advance : font.Advance(c)) + dc.state.charExtra;
        characters[static_cast<std::size_t>(i)] = {cached, advance};
        total += advance;
    }
    return total;
}

// The rectangles of the target the run may change, into a list kept between runs: without
// any clip the target itself, and no region is built.
void VisibleRects(DcObj& dc, const PixelBuffer& target, const std::optional<RECT>& clip, std::vector<RECT>& rects) {
    if (!dc.systemClip && !dc.state.clip && !clip) {
        rects.assign(1, RECT{0, 0, target.width, target.height});
        return;
    }
    Region visible = dc.VisibleInTarget();
    if (clip)
        visible = Region::Combine(visible, Region(*clip), Region::Op::And);
    rects = visible.Rects();
}

void FillVisible(const PixelBuffer& target, const std::vector<RECT>& rects, long long left, long long top,
                 long long right, long long bottom, std::uint32_t rgb) {
    for (const RECT& r : rects) {
        const long long l = std::max<long long>(r.left, left), t = std::max<long long>(r.top, top);
        const long long rr = std::min<long long>(r.right, right), b = std::min<long long>(r.bottom, bottom);
        if (l >= rr)
            continue;
        for (long long y = t; y < b; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(target.RowPtr(static_cast<int>(y)));
            std::fill(row + l, row + rr, rgb);
        }
    }
}

// The glyph's ink with its bitmap's top-left at (gx, gy), through the visible rectangles: a
// row of the target and of the glyph a step at a time.
void PutGlyph(const PixelBuffer& target, const std::vector<RECT>& rects, const GlyphBitmap& g, long long gx,
              long long gy, std::uint32_t ink) {
    const std::ptrdiff_t step = target.bottomUp ? -static_cast<std::ptrdiff_t>(target.stride) : target.stride;
    for (const RECT& r : rects) {
        const long long x0 = std::max<long long>(r.left, gx), x1 = std::min<long long>(r.right, gx + g.width);
        const long long y0 = std::max<long long>(r.top, gy), y1 = std::min<long long>(r.bottom, gy + g.height);
        if (x0 >= x1 || y0 >= y1)
            continue;
        const std::uint8_t* bits = g.bits.data() + (y0 - gy) * g.width + (x0 - gx);
        std::uint8_t* row = target.RowPtr(static_cast<int>(y0)) + x0 * 4;
        for (long long y = y0; y < y1; ++y, bits += g.width, row += step) {
            auto* out = reinterpret_cast<std::uint32_t*>(row);
            for (long long x = 0; x < x1 - x0; ++x)
                if (bits[x])
                    out[x] = ink;
        }
    }
}

// A kept glyph's ink runs with its bitmap's top-left at (gx, gy), through the visible
// rectangles: a few fills a glyph, with no test a pixel.
void PutGlyphRuns(const PixelBuffer& target, const std::vector<RECT>& rects, const GlyphBitmap& g, long long gx,
                  long long gy, std::uint32_t ink) {
    for (const RECT& r : rects) {
        if (gx >= r.right || gx + g.width <= r.left || gy >= r.bottom || gy + g.height <= r.top)
            continue;
        for (const InkRun& run : g.runs) {
            const long long y = gy + run.y;
            const long long x0 = std::max<long long>(r.left, gx + run.left);
            const long long x1 = std::min<long long>(r.right, gx + run.right);
            if (y < r.top || y >= r.bottom || x0 >= x1)
                continue;
            auto* row = reinterpret_cast<std::uint32_t*>(target.RowPtr(static_cast<int>(y)));
            std::fill(row + x0, row + x1, ink);
        }
    }
}

// Unrotated text on a 32 bpp target, outside a path: the same pixels as painting
// the background and ink regions, written straight through the visible rectangles
// (background cell first, then the ink over it) without building regions. A glyph
// the face keeps whole is drawn from its cache; only a glyph too large to keep is
// rendered, and then only where it can show.
int DrawUnrotatedRun32(DcObj& dc, FontObj* fontObject, const PixelBuffer& target, POINT reference, const char* text,
                       int count, const TextRunOptions& options) {
    RealizedFont& font = fontObject && fontObject->realized ? *fontObject->realized : DcFont(dc);
    const TEXTMETRICA& m = font.LayoutMetrics();
    const LOGFONTA& lf = fontObject ? fontObject->logFont : font.LogFont();
    static thread_local std::vector<Character> characters;
    static thread_local std::vector<RECT> rects;
    const long long total = LookUpCharacters(dc, font, text, count, options.dx, characters);
    const int width = Saturated(total);
    const POINT offset = AlignOffset(width, m.tmHeight, m, options.align);
    const long long left = static_cast<long long>(reference.x) + offset.x;
    const long long top = static_cast<long long>(reference.y) + offset.y;
    VisibleRects(dc, target, options.clip, rects);
    RECT seen{0, 0, 0, 0};
    for (const RECT& r : rects)
        UnionRect(&seen, &seen, &r);
    const std::uint32_t ink = RgbFromColorRef(dc.state.textColor) & 0xFFFFFF;
    if (options.opaqueCell)
        FillVisible(target, rects, left, top, left + total, top + m.tmHeight,
                    RgbFromColorRef(dc.state.bkColor) & 0xFFFFFF);
    const long long baseline = top + m.tmAscent;
    long long pen = left;
    for (int i = 0; i < count; ++i) {
        const Character& character = characters[static_cast<std::size_t>(i)];
        if (const GlyphBitmap* g = character.cached) {
            PutGlyphRuns(target, rects, *g, pen + g->left, baseline - g->top, ink);
        } else {
            const GlyphBitmap part = font.GlyphPart(static_cast<unsigned char>(text[i]), SeenFrom(seen, pen, baseline));
            PutGlyph(target, rects, part, pen + part.left, baseline - part.top, ink);
        }
        pen += character.advance;
    }
    auto line = [&](long long from, long long to, int lineOffset) {
        const long long y = baseline + lineOffset;
        FillVisible(target, rects, left + from, y, left + to, y + font.LineThickness(), ink);
    };
    if (lf.lfUnderline)
        line(0, total, font.UnderlineOffset());
    if (lf.lfStrikeOut)
        line(0, total, font.StrikeOutOffset());
    if (!options.underlined.empty()) {
        std::vector<long long> starts{0};
        for (const Character& character : characters)
            starts.push_back(starts.back() + character.advance);
        for (int i : options.underlined)
            if (i >= 0 && i < count)
                line(starts[static_cast<std::size_t>(i)], starts[static_cast<std::size_t>(i)] +
                     font.Advance(static_cast<unsigned char>(text[i])), font.UnderlineOffset());
    }
    return width;
}

// The part of the target the run can change (target coordinates): inside its clip, or in a
// path the target and the reach around it.
RECT RunArea(DcObj& dc, const TextRunOptions& options) {
    RECT area = TargetBounds(dc);
    if (PathOpen(dc))
        InflateRect(&area, kPathReach, kPathReach);
    if (options.clip)
        IntersectRect(&area, &area, &*options.clip);
    return area;
}

} // namespace

int DrawTextRun(DcObj& dc, POINT reference, const char* text, int count, const TextRunOptions& options) {
    FontObj* fontObject = dc.Font();
    const LONG escapement = fontObject ? fontObject->logFont.lfEscapement : 0;
    const bool turned = escapement % 3600 != 0;
    if (!turned && !PathOpen(dc)) {
        const PixelBuffer target = dc.Target();
        if (target.Valid() && target.bpp == 32)
            return DrawUnrotatedRun32(dc, fontObject, target, reference, text, count, options);
    }
    const TEXTMETRICA& m = DcFont(dc).LayoutMetrics();
    const RECT area = RunArea(dc, options);
    const int width = Saturated(RunWidth(dc, text, count, options.dx));
    const POINT offset = AlignOffset(width, m.tmHeight, m, options.align);
    const Turn turn(escapement / 10.0, offset);
    const RECT relative = SeenFrom(area, reference.x, reference.y);
    RECT window = SeenFrom(relative, offset.x, offset.y);
    if (turned) {
        // A turned pixel shows only ink inside the cell: the window, and the mask made of it,
        // follow the cell, not the whole target turned back.
        const RECT seen = RunWindow(turn, relative), cell{0, 0, width, m.tmHeight};
        IntersectRect(&window, &seen, &cell);
    }
    const RunLayout run = Layout(dc, text, count, options, window);
    Region ink, background;
    if (turned) {
        Rotate(run, window, reference, turn, area, options.opaqueCell, &ink, &background);
    } else {
        const int left = Saturated(static_cast<long long>(reference.x) + offset.x);
        const int top = Saturated(static_cast<long long>(reference.y) + offset.y);
        ink = run.ink.ToRegion();
        ink.Offset(left, top);
        if (options.opaqueCell)
            background = Region(RECT{left, top, Saturated(static_cast<long long>(left) + run.width),
                                     Saturated(static_cast<long long>(top) + run.height)});
    }
    if (options.clip) {
        ink = Region::Combine(ink, Region(*options.clip), Region::Op::And);
        background = Region::Combine(background, Region(*options.clip), Region::Op::And);
    }
    if (PathOpen(dc)) {
        AddToPath(dc, ink);
        return run.width;
    }
    Ink back;
    back.kind = Ink::Kind::Color;
    back.rgb = RgbFromColorRef(dc.state.bkColor);
    PaintShape(dc, Region::Combine(background, ink, Region::Op::Diff), back);
    Ink fore;
    fore.kind = Ink::Kind::Color;
    fore.rgb = RgbFromColorRef(dc.state.textColor);
    PaintShape(dc, ink, fore);
    return run.width;
}

// ---------------------------------------------------------------- public text functions

namespace {

// The opaque rectangle and the run; false when memory ran out on the way.
bool PutText(DcObj& dc, POINT logical, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx,
             int* width) try {
    TextRunOptions run;
    run.dx = dx;
    run.align = dc.state.textAlign;
    run.opaqueCell = dc.state.bkMode == OPAQUE;
    if (rect) {
        const POINT a = dc.ToTarget(rect->left, rect->top), b = dc.ToTarget(rect->right, rect->bottom);
        const RECT targetRect{a.x, a.y, b.x, b.y};
        if (options & ETO_CLIPPED)
            run.clip = targetRect;
        if ((options & ETO_OPAQUE) && !PathOpen(dc)) {
            Ink back;
            back.kind = Ink::Kind::Color;
            back.rgb = RgbFromColorRef(dc.state.bkColor);
            PaintShape(dc, Region(targetRect), back);
        }
    }
    *width = count ? DrawTextRun(dc, dc.ToTarget(logical.x, logical.y), text, static_cast<int>(count), run) : 0;
    return true;
} catch (const std::bad_alloc&) {
    return false;
}

} // namespace

BOOL ExtTextOutA(HDC handle, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx) {
    DcObj* dc = LookupDC(handle);
    if (!dc || (!text && count > 0))
        return FALSE;
    if (dc->recording)
        RecordCall(*dc, "ExtTextOut", FormatArgs({x, y, options}) + ",\"" + std::string(text ? text : "", count) + "\"");
    const bool updateCp = (dc->state.textAlign & TA_UPDATECP) != 0;
    const POINT logical = updateCp ? dc->state.position : POINT{x, y};
    int width = 0;
    if (!PutText(*dc, logical, options, rect, text, count, dx, &width))
        return FALSE;
    if (updateCp) {
        const UINT h = dc->state.textAlign & TA_CENTER;
        if (h == TA_LEFT)
            dc->state.position.x = Saturated(static_cast<long long>(dc->state.position.x) + width);
        else if (h == TA_RIGHT)
            dc->state.position.x = Saturated(static_cast<long long>(dc->state.position.x) - width);
    }
    return TRUE;
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count) {
    return ExtTextOutA(dc, x, y, 0, nullptr, text, static_cast<UINT>(std::max(0, count)), nullptr);
}

BOOL GetTextExtentPoint32A(HDC handle, LPCSTR text, int count, SIZE* size) {
    DcObj* dc = LookupDC(handle);
    if (!dc || !size || (!text && count > 0) || count < 0)
        return FALSE;
    size->cx = TextWidth(*dc, text, count);
    size->cy = DcFont(*dc).LayoutMetrics().tmHeight;
    return TRUE;
}

BOOL GetTextExtentPointA(HDC dc, LPCSTR text, int count, SIZE* size) { return GetTextExtentPoint32A(dc, text, count, size); }

BOOL GetTextExtentExPointA(HDC handle, LPCSTR text, int count, int maxExtent, INT* fit, INT* dx, SIZE* size) {
    DcObj* dc = LookupDC(handle);
    if (!dc || !size || (!text && count > 0) || count < 0)
        return FALSE;
    const std::vector<int> advances = CharAdvances(*dc, text, count, nullptr);
    // Summed in 64 bits: a long text in a tall font passes the int range.
    long long total = 0;
    int fitting = 0;
    for (int i = 0; i < count; ++i) {
        total += advances[static_cast<std::size_t>(i)];
        if (dx)
            dx[i] = Saturated(total);
        if (total <= maxExtent)
            fitting = i + 1;
    }
    if (fit)
        *fit = fitting;
    size->cx = Saturated(total);
    size->cy = DcFont(*dc).LayoutMetrics().tmHeight;
    return TRUE;
}

BOOL GetTextMetricsA(HDC handle, TEXTMETRICA* metrics) {
    DcObj* dc = LookupDC(handle);
    if (!dc || !metrics)
        return FALSE;
    *metrics = DcFont(*dc).Metrics();
    return TRUE;
}

int GdiTextHeight(HDC handle) {
    DcObj* dc = LookupDC(handle);
    return dc ? DcFont(*dc).LayoutMetrics().tmHeight : 0;
}

BOOL GetCharWidth32A(HDC handle, UINT first, UINT last, INT* widths) {
    DcObj* dc = LookupDC(handle);
    if (!dc || !widths || first > last || last > 0xFF)
        return FALSE;
    RealizedFont& font = DcFont(*dc);
    for (UINT c = first; c <= last; ++c)
        widths[c - first] = font.Advance(static_cast<unsigned char>(c));
    return TRUE;
}

BOOL GetCharWidthA(HDC dc, UINT first, UINT last, INT* widths) { return GetCharWidth32A(dc, first, last, widths); }

int GetTextFaceA(HDC handle, int count, LPSTR face) {
    DcObj* dc = LookupDC(handle);
    if (!dc)
        return 0;
    const std::string& name = DcFont(*dc).FaceName();
    if (!face)
        return static_cast<int>(name.size()) + 1;
    if (count <= 0)
        return 0;
    const int n = std::min<int>(count - 1, static_cast<int>(name.size()));
    std::memcpy(face, name.data(), static_cast<std::size_t>(n));
    face[n] = '\0';
    return n;
}
