// Bitmap drawing of unit Oblutils.
#include "obl/core/draw/Oblutils.h"

#include "obl/core/base/Oblprocs.h"
#include "obl/core/draw/OblutilsShared.h"
#include "platform/rtl/Arith.h"
#include "platform/win/gdi/Gdi.h"
#include "platform/win/user/User.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Right minus left; negative when the rectangle is inverted, which the callers below treat as no
// area.
int RectWidth(const TRect& r) { return r.right - r.left; }
int RectHeight(const TRect& r) { return r.bottom - r.top; }

// A stretched placement; a source without area gives no proportions, so it fills the
// destination.
TRect StretchPlacement(const TRect& d, int sw, int sh, WORD flags)
{
    // Only the keep-aspect bits count here. Stretching without them fills the whole destination.
    WORD aspect = flags & OBLBmpKeepAspect;
    if (aspect == 0 || sw <= 0 || sh <= 0)
        return d;
    // Both bits set: the source is fitted proportionally into the destination's size, then moved
    // to the destination's corner.
    if (aspect == OBLBmpKeepAspect) {
        TRect fit = OBLAffineRect(Rect(0, 0, sw, sh), Rect(0, 0, RectWidth(d), RectHeight(d)));
        OffsetRect(&fit, d.left, d.top);
        return fit;
    }
    // Keeps the destination width and derives the height. For example, a 200-wide destination and
    // a 100x50 source give a height of 200 / 100 * 50 = 100.
    if (aspect == OBLBmpKeepWidth)
        return Rect(d.left, d.top, d.right,
                    d.top + static_cast<int>(Round(static_cast<double>(RectWidth(d)) / sw * sh)));
    // Any other bit of the mask keeps the destination height and derives the width from the
    // source's proportions.
    return Rect(d.left, d.top, d.left + static_cast<int>(Round(static_cast<double>(RectHeight(d)) / sh * sw)),
                d.bottom);
}

TRect Placement(const TRect& d, int sw, int sh, WORD flags)
{
    // Centring wins over stretching when both flags are set. For example, a 100x100 destination
    // and a 40x40 source give x = left + 30. A source larger than the destination gets a negative
    // offset and overhangs it.
    if (flags & OBLBmpCenter) {
        int x = d.left + (RectWidth(d) - sw) / 2, y = d.top + (RectHeight(d) - sh) / 2;
        return Rect(x, y, x + sw, y + sh);
    }
    if (flags & OBLBmpStretch)
        return StretchPlacement(d, sw, sh, flags);
    // Neither flag: the source keeps its own size at the destination's top-left corner and may run
    // past the destination's right or bottom.
    return Rect(d.left, d.top, d.left + sw, d.top + sh);
}

// The tiles of sw x sh from the destination's top-left, (width div sw + 1) by (height div sh + 1),
// that meet the canvas's clip box: a whole number of tiles on every side, empty when none shows.
TRect TileArea(TCanvas* canvas, const TRect& d, int sw, int sh)
{
    // A source without area cannot be tiled, so nothing is drawn.
    if (sw <= 0 || sh <= 0)
        return TRect{};
    RECT clip{};
    // GetClipBox answers ERROR or NULLREGION when there is nothing to paint; both end the tiling.
    if (GetClipBox(canvas->Handle(), &clip) <= NULLREGION)
        return TRect{};
    // The 64-bit arithmetic keeps the tile count times the tile size from overflowing. For
    // example, left 0, width 100 and sw 30 give a right of (3 + 1) * 30 = 120, one tile past the
    // destination.
    const long long right = d.left + (static_cast<long long>(RectWidth(d)) / sw + 1) * sw;
    const long long bottom = d.top + (static_cast<long long>(RectHeight(d)) / sh + 1) * sh;
    const long long l = std::max<long long>(d.left, clip.left), t = std::max<long long>(d.top, clip.top);
    const long long r = std::min<long long>(right, clip.right), b = std::min<long long>(bottom, clip.bottom);
    if (l >= r || t >= b)
        return TRect{};
    // The clipped bounds are snapped outwards onto the tile grid. With tiles of 30 from 0, a clip
    // of 45..80 becomes 30..90, so every drawn tile is whole and starts where drawing tile by tile
    // would put it.
    auto down = [](long long v, long long from, int step) { return from + (v - from) / step * step; };
    auto up = [](long long v, long long from, int step) { return from + (v - from + step - 1) / step * step; };
    return Rect(static_cast<int>(down(l, d.left, sw)), static_cast<int>(down(t, d.top, sh)),
                static_cast<int>(up(r, d.left, sw)), static_cast<int>(up(b, d.top, sh)));
}

// A bitmap of the source's own format (depth and colour table) holding its rectangle `s`
// repeated over w x h: one copy, then what is there doubled, a few blits however many tiles.
std::unique_ptr<TBitmap> Tiled(HDC source, const TRect& s, int w, int h)
{
    // The caller owns the returned bitmap. It is compatible with the source DC, so it has that
    // DC's format.
    auto tiled = std::make_unique<TBitmap>();
    tiled->SetHandle(CreateCompatibleBitmap(source, w, h));
    HDC into = tiled->Canvas()->Handle();
    const int sw = RectWidth(s), sh = RectHeight(s);
    BitBlt(into, 0, 0, sw, sh, source, s.left, s.top, SRCCOPY);
    // Each pass copies the filled part onto the part beside it, doubling it. With w 100 and sw 30,
    // the passes copy 30 pixels to x 30, then min(60, 40) = 40 to x 60. Rows are then doubled the
    // same way at full width.
    for (int x = sw; x < w; x *= 2)
        BitBlt(into, x, 0, std::min(x, w - x), sh, into, 0, 0, SRCCOPY);
    for (int y = sh; y < h; y *= 2)
        BitBlt(into, 0, y, w, std::min(y, h - y), into, 0, 0, SRCCOPY);
    return tiled;
}

// Mask ANDed, then image ORed: the destination shows where the mask is white.
void DrawMasked(TCanvas* canvas, const TRect& target, TCanvas* image, TCanvas* mask, const TRect& sourceRect)
{
    HDC dc = canvas->Handle();
    TCopyMode oldMode = canvas->CopyMode();
    // A monochrome mask blitted onto a colour DC takes the background colour for its white bits
    // and the text colour for its black bits. White and black keep the mask as it is.
    COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
    COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    // The scope puts back the copy mode and both colours even if a CopyRect throws.
    struct Restore {
        TCanvas* canvas; HDC dc; TCopyMode mode; COLORREF back, text;
        ~Restore()
        {
            canvas->SetCopyMode(mode);
            SetBkColor(dc, back);
            SetTextColor(dc, text);
        }
    } restore{canvas, dc, oldMode, oldBack, oldText};
    canvas->SetCopyMode(cmSrcAnd);
    canvas->CopyRect(target, mask, sourceRect);
    canvas->SetCopyMode(cmSrcPaint);
    canvas->CopyRect(target, image, sourceRect);
}

// The image bitmap owns its palette, so it gets a copy of the caller's.
HPALETTE CopyPalette(HPALETTE palette)
{
    // With no buffer, GetPaletteEntries answers the number of entries. An empty or failed palette
    // yields no copy.
    UINT count = GetPaletteEntries(palette, 0, 0, nullptr);
    if (count == 0)
        return nullptr;
    // LOGPALETTE declares one entry inline, so the buffer is sized for the header plus every
    // entry.
    std::vector<BYTE> buffer(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY));
    auto* log = reinterpret_cast<LOGPALETTE*>(buffer.data());
    // The palette version that CreatePalette expects in a LOGPALETTE.
    log->palVersion = 0x300;
    log->palNumEntries = static_cast<WORD>(count);
    GetPaletteEntries(palette, 0, count, log->palPalEntry);
    return CreatePalette(log);
}

// Where the source is the colour, the destination shows through.
void DrawTransparent(TCanvas* canvas, const TRect& target, TCanvas* source, const TRect& s, TColor color,
                     HPALETTE palette)
{
    auto mask = std::make_unique<TBitmap>();
    auto image = std::make_unique<TBitmap>();
    // The copy goes to the image before the masks are built, so the image is built with that
    // palette.
    if (palette)
        image->SetPalette(CopyPalette(palette));
    OBLBmpCreateMasksExt(source, s, mask.get(), image.get(), color);
    // The mask and the image start at the origin, so the source rectangle is re-based to (0, 0).
    DrawMasked(canvas, target, image->Canvas(), mask->Canvas(), Rect(0, 0, RectWidth(s), RectHeight(s)));
}

// One rectangle of the destination from the source rectangle `s`, in the mode of the flags.
void DrawTarget(TCanvas* canvas, const TRect& target, TCanvas* source, const TRect& s, WORD flags, TColor color,
                HPALETTE palette, TPersistent* mask)
{
    // In brush-copy mode the mask argument must be a TBitmap and the source canvas is ignored. A
    // mask of any other type draws nothing.
    if (flags & OBLBmpBrushCopy) {
        auto* bitmap = dynamic_cast<TBitmap*>(mask);
        if (!bitmap)
            return;
        canvas->Brush()->SetColor(color);
        canvas->BrushCopy(target, bitmap, s, bitmap->TransparentColor());
        return;
    }
    if (!source)
        return;
    // Masked drawing needs the mask argument to be a canvas. Without one, the masked flag falls
    // through to the transparent or plain copy.
    auto* maskCanvas = dynamic_cast<TCanvas*>(mask);
    if ((flags & OBLBmpMasked) && maskCanvas)
        DrawMasked(canvas, target, source, maskCanvas, s);
    else if (flags & OBLBmpTransparent)
        DrawTransparent(canvas, target, source, s, color, palette);
    else
        canvas->CopyRect(target, source, s);
}

// Tiles that show, drawn as one rectangle from tiled copies of the source and its mask: each
// destination pixel meets the source pixel its own tile would give it, in the same mode, so
// the pixels are those of drawing tile by tile while the work follows the pixels.
void DrawTiles(TCanvas* canvas, const TRect& dest, TCanvas* source, const TRect& s, WORD flags, TColor color,
               HPALETTE palette, TPersistent* mask)
{
    // Tiles are drawn over the whole destination, not the placement, and only where the clip box
    // shows them.
    const TRect area = TileArea(canvas, dest, RectWidth(s), RectHeight(s));
    if (IsRectEmpty(&area))
        return;
    const int w = RectWidth(area), h = RectHeight(area);
    const TRect all = Rect(0, 0, w, h);
    if (flags & OBLBmpBrushCopy) {
        auto* bitmap = dynamic_cast<TBitmap*>(mask);
        if (!bitmap)
            return;
        // The tiled copy keeps the bitmap's transparent colour, so BrushCopy treats the repeated
        // pixels as it would the original.
        std::unique_ptr<TBitmap> tiled = Tiled(bitmap->Canvas()->Handle(), s, w, h);
        tiled->SetTransparentColor(bitmap->TransparentColor());
        DrawTarget(canvas, area, nullptr, all, flags, color, palette, tiled.get());
        return;
    }
    if (!source)
        return;
    // The image and, below, the mask are tiled over the same grid, so they stay aligned pixel for
    // pixel.
    std::unique_ptr<TBitmap> image = Tiled(source->Handle(), s, w, h);
    auto* maskCanvas = dynamic_cast<TCanvas*>(mask);
    if ((flags & OBLBmpMasked) && maskCanvas) {
        std::unique_ptr<TBitmap> tiledMask = Tiled(maskCanvas->Handle(), s, w, h);
        DrawMasked(canvas, area, image->Canvas(), tiledMask->Canvas(), all);
        return;
    }
    // With the transparent flag, DrawTransparent then builds the masks once over the whole tiled
    // area instead of once per tile.
    DrawTarget(canvas, area, image->Canvas(), all, flags, color, palette, mask);
}

// OBLBmpDraw and OBLBmpClipDraw draw nothing for a bitmap whose canvas pen sits at x = -1.
bool PenParked(TBitmap* bitmap) { return bitmap->Canvas()->PenPos().x == -1; }

// A monochrome copy: white where the image has the colour, black elsewhere.
std::unique_ptr<TBitmap> MonochromeOf(TBitmap* source, TColor color)
{
    auto mono = std::make_unique<TBitmap>();
    mono->SetMonochrome(true);
    mono->SetSize(source->Width(), source->Height());
    HDC from = source->Canvas()->Handle();
    // A blit from colour to monochrome turns pixels of the source DC's background colour white and
    // all others black. The old background colour is put back at once.
    COLORREF oldBack = SetBkColor(from, ColorToRGB(color));
    BitBlt(mono->Canvas()->Handle(), 0, 0, source->Width(), source->Height(), from, 0, 0, SRCCOPY);
    SetBkColor(from, oldBack);
    return mono;
}

} // namespace

TRect OBLBmpDrawExt(TCanvas* canvas, const TRect& dest, TCanvas* source, const TRect& sourceRect, WORD flags,
                    TColor color, HPALETTE palette, TPersistent* mask)
{
    // A missing canvas or an empty destination draws nothing and answers an empty rectangle.
    if (!canvas || IsRectEmpty(&dest))
        return Rect(0, 0, 0, 0);
    int sw = RectWidth(sourceRect), sh = RectHeight(sourceRect);
    TRect placement = Placement(dest, sw, sh, flags);
    // Answers where the image went. An empty placement, for example from an inverted source
    // rectangle, answers the destination instead.
    TRect result = IsRectEmpty(&placement) ? dest : placement;
    // COLORONCOLOR drops rows and columns when shrinking instead of blending them, which keeps
    // mask and image pixels matched. The mode stays set on the canvas afterwards.
    if (flags & OBLBmpStretch)
        SetStretchBltMode(canvas->Handle(), COLORONCOLOR);
    if (flags & OBLBmpTile)
        DrawTiles(canvas, dest, source, sourceRect, flags, color, palette, mask);
    else
        DrawTarget(canvas, placement, source, sourceRect, flags, color, palette, mask);
    return result;
}

TRect OBLBmpDraw(TCanvas* canvas, const TRect& dest, TBitmap* bitmap, WORD flags, TColor color)
{
    if (!bitmap || PenParked(bitmap))
        return Rect(0, 0, 0, 0);
    TRect s = Rect(0, 0, bitmap->Width(), bitmap->Height());
    bool brushCopy = (flags & OBLBmpBrushCopy) != 0;
    // In brush-copy mode the bitmap travels as the mask argument and no source canvas is passed,
    // as DrawTarget expects.
    TCanvas* source = brushCopy ? nullptr : bitmap->Canvas();
    TPersistent* mask = brushCopy ? bitmap : nullptr;
    if (!OBLPaletteWanted(flags))
        return OBLBmpDrawExt(canvas, dest, source, s, flags, color, nullptr, mask);
    // Realized for the length of the drawing. The scope's lifetime ends with the return.
    RealizedPalette realized(canvas, bitmap->Palette());
    return OBLBmpDrawExt(canvas, dest, source, s, flags, color, brushCopy ? nullptr : bitmap->Palette(), mask);
}

void OBLBmpStretchDraw(TCanvas* canvas, const TRect& dest, TBitmap* bitmap)
{
    // A colour of 0 only matters for the brush-copy and transparent modes, which these flags do
    // not ask for.
    OBLBmpDraw(canvas, dest, bitmap, OBLBmpRealizePalette | OBLBmpStretch, 0);
}

void OBLBmpClipDraw(TCanvas* canvas, const TRect& dest, TBitmap* bitmap, WORD flags, int offset, TColor color)
{
    if (!bitmap || PenParked(bitmap))
        return;
    TRect s = Rect(0, 0, bitmap->Width(), bitmap->Height());
    bool brushCopy = (flags & OBLBmpBrushCopy) != 0;
    // The palette is realized only when the flags want one; otherwise the scope is given no
    // palette.
    RealizedPalette realized(canvas, OBLPaletteWanted(flags) ? bitmap->Palette() : nullptr);
    OBLBmpClipDrawExt(canvas, dest, brushCopy ? nullptr : bitmap->Canvas(), s, flags, offset, color,
                      brushCopy ? static_cast<TPersistent*>(bitmap) : nullptr);
}

void OBLBmpClipDrawExt(TCanvas* canvas, const TRect& dest, TCanvas* source, const TRect& sourceRect, WORD flags,
                       int offset, TColor color, TPersistent* mask)
{
    if (!canvas)
        return;
    if ((flags & OBLBmpClip) == 0) {
        // Without the clip flag the call is a plain draw. No palette is passed on either path.
        OBLBmpDrawExt(canvas, dest, source, sourceRect, flags, color, nullptr, mask);
        return;
    }
    TRect clip = dest;
    // The packed offset moves the clip region, not the drawing. The image lands on the destination
    // but shows only where the shifted rectangle overlaps it.
    POINT shift = OBLUnpackOffset(offset);
    OffsetRect(&clip, shift.x, shift.y);
    ClipRegionScope clipScope(canvas->Handle(), clip);
    OBLBmpDrawExt(canvas, dest, source, sourceRect, flags, color, nullptr, mask);
}

void OBLBmpCreateMasksExt(TCanvas* canvas, const TRect& rect, TBitmap* mask, TBitmap* image,
                          TColor transparentColor)
{
    if (!canvas || !mask || !image)
        return;
    int w = RectWidth(rect), h = RectHeight(rect);
    // The image and the mask both start as copies of the source rectangle, resized to its size.
    image->SetSize(w, h);
    BitBlt(image->Canvas()->Handle(), 0, 0, w, h, canvas->Handle(), rect.left, rect.top, SRCCOPY);
    mask->SetSize(w, h);
    BitBlt(mask->Canvas()->Handle(), 0, 0, w, h, canvas->Handle(), rect.left, rect.top, SRCCOPY);
    // Mask turns the copy into the monochrome mask for the transparent colour, which the blit
    // below and DrawMasked rely on.
    mask->Mask(transparentColor);
    HDC imageDc = image->Canvas()->Handle();
    // With a black background and a white text colour, white mask bits become black and black bits
    // white. ANDing then blackens the image wherever the mask is white and leaves the rest, as
    // ORing in DrawMasked needs.
    SetBkColor(imageDc, RGB(0, 0, 0));
    SetTextColor(imageDc, RGB(255, 255, 255));
    BitBlt(imageDc, 0, 0, w, h, mask->Canvas()->Handle(), 0, 0, SRCAND);
}

void OBLBmpCreateMasks(TBitmap* source, TBitmap* mask, TBitmap* image, TColor transparentColor)
{
    if (!source)
        return;
    OBLBmpCreateMasksExt(source->Canvas(), Rect(0, 0, source->Width(), source->Height()), mask, image,
                         transparentColor);
}

// The colours are turned to RGB first, so system colours are compared as the pixels they paint.
void OBLMaskBmpDraw(TCanvas* canvas, const TRect& dest, TBitmap* b, TBitmap* t, TColor color1, TColor color2)
{
    TColor rgb1 = static_cast<TColor>(ColorToRGB(color1));
    TColor rgb2 = static_cast<TColor>(ColorToRGB(color2));
    if (!canvas || !b || !t)
        return;
    auto image = std::make_unique<TBitmap>();
    image->SetSize(b->Width(), b->Height());
    // The source and the mask are the same bitmap, so b is rewritten as its own mask: the caller's
    // bitmap changes.
    OBLBmpCreateMasks(b, b, image.get(), rgb2);
    // The image is drawn through the mask onto t. Then t is drawn onto the canvas with color1
    // treated as transparent.
    OBLBmpDrawExt(t->Canvas(), Rect(0, 0, t->Width(), t->Height()), image->Canvas(),
                  Rect(0, 0, image->Width(), image->Height()), OBLBmpMasked, rgb2, nullptr, b->Canvas());
    OBLBmpDrawExt(canvas, dest, t->Canvas(), Rect(0, 0, t->Width(), t->Height()),
                  OBLBmpRealizePalette | OBLBmpTransparent, rgb1, nullptr, nullptr);
}

void OBLBmpDrawDisabledState(TBitmap* target, TBitmap* source, int x, int y)
{
    if (!target || !source)
        return;
    // The copy is white where the source is black and black elsewhere.
    auto mono = MonochromeOf(source, clBlack);
    TCanvas* canvas = target->Canvas();
    canvas->Brush()->SetColor(source->TransparentColor());
    // The target is first cleared to the source's transparent colour.
    canvas->FillRect(Rect(0, 0, target->Width(), target->Height()));
    // The highlight pass is drawn one pixel right and down. The shadow pass then goes over it at
    // (x, y), so the highlight shows only along the offset edge.
    const struct { int dx; TColor brush; } passes[] = {{1, clBtnHighlight}, {0, clBtnShadow}};
    for (const auto& pass : passes) {
        // Realizing the brush sets the background colour, so the colours come after it.
        canvas->Brush()->SetColor(pass.brush);
        HDC dc = canvas->Handle();
        // Like DrawMasked, white and black keep the monochrome copy's bits as they are when it
        // meets the colour DC.
        SetBkColor(dc, RGB(255, 255, 255));
        SetTextColor(dc, RGB(0, 0, 0));
        BitBlt(dc, x + pass.dx, y + pass.dx, mono->Width(), mono->Height(), mono->Canvas()->Handle(), 0, 0,
               0x00E20746);
    }
}

void OBLBmpCreateGrayscale(TBitmap* target, TBitmap* source)
{
    if (!target || !source)
        return;
    // The target starts as a full copy. Background pixels are skipped below, so they keep their
    // original colour.
    target->Assign(source);
    int w = source->Width(), h = source->Height();
    if (w <= 0 || h <= 0)
        return;
    TCanvas* from = source->Canvas();
    // The top-left pixel is taken as the background colour.
    TColor back = from->Pixels(0, 0);
    auto sumOf = [](TColor c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); };
    long long sum = 0, count = 0;
    for (int px = 0; px < w; ++px)
        for (int py = 0; py < h; ++py)
            if (TColor c = from->Pixels(px, py); c != back) {
                sum += sumOf(c);
                ++count;
            }
    // The offset follows the mean brightness of the non-background pixels: o = mean - 200. For
    // example, a mean channel sum of 400 gives o = 200, so the thresholds become 750, 450 and 250.
    // A bitmap of background only gives o = 0.
    long long o = count ? -Round(200.0 - static_cast<double>(sum) / static_cast<double>(count)) : 0;
    TCanvas* to = target->Canvas();
    for (int px = 0; px < w; ++px)
        for (int py = 0; py < h; ++py) {
            TColor c = from->Pixels(px, py);
            if (c == back)
                continue;
            long long s = sumOf(c);
            TColor grey = s > o + 550 ? static_cast<TColor>(0xFFFFFF)
                        : s > o + 250 ? clBtnHighlight
                        : s > o + 50  ? clBtnShadow
                                      : clBlack;
            to->SetPixels(px, py, grey);
        }
}

void OBLBmpCreateFromRect(TBitmap* bitmap, const TRect& rect, TColor color)
{
    if (!bitmap || IsRectEmpty(&rect))
        return;
    bitmap->SetSize(RectWidth(rect), RectHeight(rect));
    bitmap->Canvas()->Brush()->SetColor(color);
    bitmap->Canvas()->Brush()->SetStyle(bsSolid);
    bitmap->Canvas()->FillRect(Rect(0, 0, bitmap->Width(), bitmap->Height()));
}

void OBLCopyBmpSize(TBitmap* source, TBitmap* target)
{
    if (!source || !target)
        return;
    target->SetSize(source->Width(), source->Height());
}

void OBLFillPattern(HDC dc, const TRect& rect, TBitmap* bitmap)
{
    if (!dc || !bitmap)
        return;
    // Selecting the stock objects keeps the DC's own pen and brush for putting back.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    HBRUSH pattern = CreatePatternBrush(bitmap->Handle());
    SelectObject(dc, pattern);
    PatBlt(dc, rect.left, rect.top, RectWidth(rect), RectHeight(rect), 0x00A000C9);
    // Putting the old brush back deselects the pattern brush, which must happen before it is
    // deleted.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pattern);
}

void OBLFillTexture(HDC dc, const TRect& rect, TBitmap* bitmap, const TPoint& offset)
{
    if (!dc || !bitmap || bitmap->Empty() || offset.x < 0 || offset.y < 0 || RectWidth(rect) < 1 ||
        RectHeight(rect) < 1)
        return;
    int bw = bitmap->Width(), bh = bitmap->Height();
    // Offsets are reduced into the bitmap only when they exceed its size.
    int ox = offset.x > bw ? offset.x % bw : offset.x;
    int oy = offset.y > bh ? offset.y % bh : offset.y;
    int w = RectWidth(rect), h = RectHeight(rect);
    auto strip = std::make_unique<TBitmap>();
    strip->SetSize(w, bh);
    HDC stripDc = strip->Canvas()->Handle();
    HDC imageDc = bitmap->Canvas()->Handle();
    // A strip as wide as the rectangle is built first. It starts at column ox of the image and
    // wraps to column 0. For example, bw 50, w 120 and ox 20 copy pieces of 30, 50 and 40.
    for (int x = 0, from = ox; x < w; from = 0) {
        int piece = std::min(bw - from, w - x);
        BitBlt(stripDc, x, 0, piece, bh, imageDc, from, 0, SRCCOPY);
        x += piece;
    }
    // The strip is then stacked down the rectangle, starting at row oy and wrapping to row 0, with
    // the same piece arithmetic.
    for (int y = 0, from = oy; y < h; from = 0) {
        int piece = std::min(bh - from, h - y);
        BitBlt(dc, rect.left, rect.top + y, w, piece, stripDc, 0, from, SRCCOPY);
        y += piece;
    }
}

void OBLIcon2Bitmap(TBitmap* bitmap, TIcon* icon, TColor backColor)
{
    if (!bitmap || !icon)
        return;
    bitmap->SetSize(icon->Width(), icon->Height());
    // The background is filled first, so the icon's transparent parts show backColor.
    OBLBmpCreateFromRect(bitmap, Rect(0, 0, icon->Width(), icon->Height()), backColor);
    bitmap->Canvas()->Draw(0, 0, icon);
}

void OBLBmpFromDesktop(TBitmap* bitmap, const TRect& screenRect)
{
    if (!bitmap || IsRectEmpty(&screenRect))
        return;
    int w = RectWidth(screenRect), h = RectHeight(screenRect);
    bitmap->SetSize(w, h);
    HDC screen = GetDC(nullptr);
    // The screen DC is released even if the blit throws.
    struct Release {
        HDC dc;
        ~Release() { ReleaseDC(nullptr, dc); }
    } release{screen};
    BitBlt(bitmap->Canvas()->Handle(), 0, 0, w, h, screen, screenRect.left, screenRect.top, SRCCOPY);
}
