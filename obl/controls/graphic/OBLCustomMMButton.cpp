/*
 * Paints a graphic button from an image list, using a table that holds a list index and an image
 * index for each button state. A state with no usable face borrows the up or down face. A change
 * link and a free notification keep the button in step with its list. The link is registered while
 * a list is set, and the pointer is cleared when the list is freed. Paint builds the picture in an
 * off-screen 24-bit bitmap and records where the face landed in faceRect_. Output then copies that
 * bitmap to the screen, and VerifyTransparency uses faceRect_ and transColor_ to decide whether a
 * point hits an opaque pixel. DefineProperties reads three older index layouts and one current
 * layout, and writes only the current one.
 */
#include "obl/controls/graphic/OBLCustomMMButton.h"

#include "obl/core/draw/Oblutils.h"

#include <cstdint>

namespace {

// Flag bits OR'd into the drawing flags passed to DrawExt and OBLBmpDrawExt.
constexpr WORD kRealizePalette = 0x1000, kTransparent = 0x40;
constexpr std::uint32_t kPaletteRelative = 0x2000000;

// Of the stored form, integers are little-endian 32-bit.
void PutInt(TStream* stream, int value)
{
    // Converting to unsigned first keeps the shifts well defined for negative values: -1 becomes
    // four 0xFF bytes.
    const auto v = static_cast<std::uint32_t>(value);
    const BYTE bytes[4] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16),
                           static_cast<BYTE>(v >> 24)};
    stream->WriteBuffer(bytes, 4);
}

// Reads back what PutInt writes from four bytes: 0x04 0x03 0x02 0x01 gives 0x01020304.
int IntAt(const BYTE* bytes)
{
    return static_cast<int>(static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                            static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24);
}

// Paint shifts the glyph and text by captionDown_ in these states.
bool Lowered(TOBLButtonState state) { return state == bsOptionSet || state == bsDown || state == bsDropDownOpen; }

// The state whose face stands in for a state that has none; the state itself when none does.
TOBLButtonState FallbackState(TOBLButtonState state)
{
    switch (state) {
    case bsDisabledUp:
    case bsMouseOver:
    case bsDragOver: return bsUp;
    case bsOptionSet:
    case bsDown:
    case bsDropDownOpen:
    case bsDisabledDown: return bsDown;
    default: return state;
    }
}

} // namespace

// The change link calls ListChanged for whichever list it is registered with.
// SetButtonFaceImageList does the registering.
TOBLCustomMMButton::TOBLCustomMMButton(TComponent* AOwner) : TOBLBaseGraphicButton(AOwner), link_(new TOBLChangeLink)
{
    TControlStyle style = ControlStyle();
    style.Include(csOpaque).Include(csReplicatable).Exclude(csClickEvents);
    SetControlStyle(style);
    link_->SetOnChange(TNotifyEvent(this, &TOBLCustomMMButton::ListChanged));
}

TOBLCustomMMButton::~TOBLCustomMMButton()
{
    // The handler is cleared before unregistering, so no change notice reaches a button that is
    // being destroyed.
    link_->SetOnChange(nullptr);
    if (buttonFaceImageList_)
        buttonFaceImageList_->UnRegisterChanges(link_.get());
}

void TOBLCustomMMButton::Publish(TClassBuilder<TOBLCustomMMButton>& c)
{
    using C = TOBLCustomMMButton;
    c.Property("AllowAllUp", &C::AllowAllUp, &C::SetAllowAllUp).Default(false);
    // Published without a default: always written.
    c.Property("AllowMouseOver", &C::AllowMouseOver, &C::SetAllowMouseOver);
    c.Property("AllowTransparency", &C::AllowTransparency, &C::SetAllowTransparency).Default(true);
    // The face marker is not published: its name is the filer property of a global face list.
    c.Property("ButtonFaceStyle", &C::ButtonFaceStyle, &C::SetStyle).Default(sbNone);
    // Written only when IsButtonFaceImageListStored holds.
    c.Property("ButtonFaceImageList", &C::ButtonFaceImageList, &C::SetButtonFaceImageList)
        .Stored(&C::IsButtonFaceImageListStored);
    c.Property("CaptionDown", &C::CaptionDown, &C::SetCaptionDown).Default(1);
    c.Property("ForceTransparent", &C::ForceTransparent, &C::SetForceTransparent).Default(true);
    c.Property("GroupIndex", &C::GroupIndex, &C::SetGroupIndex).Default(0);
    c.Property("QuickDraw", &C::QuickDraw, &C::SetQuickDraw).Default(false);
    c.Property("Pressed", &C::Pressed, &C::SetPressed).Default(false);
    c.Property("DropDownMenu", &C::DropDownMenu, &C::SetDropDown);
    // Values read back are held to MinCoordinate..MaxCoordinate.
    c.Property("DropDownIndent", &C::DropDownIndent, &C::SetDropDownIndent).Default(0)
        .ReadRange(MinCoordinate, MaxCoordinate);
    c.Property("DropDownRight", &C::DropDownRight, &C::SetDropDownRight).Default(false);
    c.Property("Transparent", &C::Transparent, &C::SetTransparent).Default(false);
    c.Property("MultiLine", &C::MultiLine, &C::SetMultiLine).Default(false);
}

// ---- Settings -----------------------------------------------------------------------

void TOBLCustomMMButton::SetButtonFaceImageList(TOBLCustomImageList* Value)
{
    // Unregistering from the old list first stops it from calling ListChanged after the switch.
    if (buttonFaceImageList_)
        buttonFaceImageList_->UnRegisterChanges(link_.get());
    buttonFaceImageList_ = Value;
    if (Value) {
        Value->RegisterChanges(link_.get());
        // The free notification lets Notification clear the pointer when the list is freed.
        Value->FreeNotification(this);
    }
    // Runs for a null list as well, so the button reacts to losing its list.
    GetButtonFaceIMLChange(this);
}

bool TOBLCustomMMButton::IsButtonFaceImageListStored() const
{
    // A list owned by OBLContainer is not written through this property.
    return buttonFaceImageList_ && (!OBLContainer || buttonFaceImageList_->Owner() != OBLContainer);
}

void TOBLCustomMMButton::SetButtonFaceIndex(TOBLButtonState State, TOBLButtonFaceIndex Face)
{
    faces_[Slot(State)] = Face;
    // Only the face currently on screen needs a repaint; other faces show when the state changes.
    if (State == this->State())
        Invalidate();
}

void TOBLCustomMMButton::SetButtonFaceIndices(const TFaceTable& Faces)
{
    faces_ = Faces;
    // The stream readers set the whole table through here, so no repaint happens while loading.
    if (!Loading())
        Invalidate();
}

// Always takes the colour from the up face (slot 0), whatever the current state is. If the list
// has no entry for that face, white is used.
void TOBLCustomMMButton::SetTransCol(TOBLCustomImageList* List)
{
    if (!List)
        return;
    const TOBLButtonFaceIndex& up = faces_[0];
    auto color = static_cast<std::uint32_t>(List->HasEntry(up.ListIndex) ? List->TransparentColor(up.ListIndex, up.ImageIndex)
                                                                          : static_cast<TColor>(0xFFFFFF));
    // A value with the palette-relative bit set loses it: 0x02FF00FF becomes 0x00FF00FF.
    if (color > 0x1FFFFFF)
        color -= kPaletteRelative;
    transColor_ = static_cast<TColor>(color);
}

void TOBLCustomMMButton::SetForceTransparent(bool Value)
{
    forceTransparent_ = Value;
    Invalidate();
}

void TOBLCustomMMButton::SetQuickDraw(bool Value)
{
    quickDraw_ = Value;
    Invalidate();
}

void TOBLCustomMMButton::SetStyle(TOBLBitmapStyle Value)
{
    buttonFaceStyle_ = Value;
    Invalidate();
}

// A face whose list index the list has no entry for is empty: the list is not asked about
// it (a bitmap list raises for a negative index), so the stored table never makes painting
// or the hit test fail.
TOBLCustomImageList* TOBLCustomMMButton::ListWith(int ListIndex) const
{
    // Also returns null when no list is set.
    return buttonFaceImageList_ && buttonFaceImageList_->HasEntry(ListIndex) ? buttonFaceImageList_ : nullptr;
}

bool TOBLCustomMMButton::ButtonFaceIMLEmpty(TOBLButtonState State)
{
    const TOBLButtonFaceIndex& face = faces_[Slot(State)];
    TOBLCustomImageList* list = ListWith(face.ListIndex);
    // A list entry that exists still counts as empty if its image index is not a valid item.
    return !list || !list->IsValidItem(face.ListIndex, face.ImageIndex);
}

// Tries the state's own face, then its fallback state's face. A nullopt result means there is
// nothing to draw, and both Paint and VerifyTransparency treat it that way.
std::optional<TOBLButtonFaceIndex> TOBLCustomMMButton::DrawnFace(TOBLButtonState State)
{
    if (!ButtonFaceIMLEmpty(State))
        return faces_[Slot(State)];
    const TOBLButtonState fallback = FallbackState(State);
    if (fallback != State && !ButtonFaceIMLEmpty(fallback))
        return faces_[Slot(fallback)];
    return std::nullopt;
}

HPALETTE TOBLCustomMMButton::GetPalette()
{
    // Uses the face stored for the current state itself, without the fallback that DrawnFace
    // applies.
    TOBLCustomImageList* list = ListWith(faces_[Slot(State())].ListIndex);
    return list ? list->Palette(faces_[Slot(State())].ListIndex) : nullptr;
}

void TOBLCustomMMButton::Notification(TComponent* AComponent, TOperation Operation)
{
    inherited::Notification(AComponent, Operation);
    // Going through the setter unregisters the link and runs the face-change handling.
    if (Operation == opRemove && AComponent && AComponent == buttonFaceImageList_)
        SetButtonFaceImageList(nullptr);
}

// ---- Hit test -----------------------------------------------------------------------

bool TOBLCustomMMButton::VerifyTransparency(int X, int Y)
{
    // The picture that is on the screen decides, at its drawn scale.
    const std::optional<TOBLButtonFaceIndex> face = DrawnFace(State());
    // faceRect_ is set only by Paint, so before any paint, or when no face was drawn, no point is
    // opaque.
    if (!face || !PtInRect(&faceRect_, POINT{X, Y}))
        return false;
    // Index 0 of Dimensions gives the width and index 1 the height.
    const int width = buttonFaceImageList_->Dimensions(face->ListIndex, 0);
    const int height = buttonFaceImageList_->Dimensions(face->ListIndex, 1);
    int x = X - faceRect_.left, y = Y - faceRect_.top;
    const int drawnWidth = faceRect_.right - faceRect_.left, drawnHeight = faceRect_.bottom - faceRect_.top;
    // Tiled faces wrap: with a width of 16, x = 40 maps to 8. Other styles scale back to image
    // size: a 64-wide drawing of a 32-wide image maps x = 40 to MulDiv(40, 32, 64) = 20.
    if (buttonFaceStyle_ == sbTile && width > 0 && height > 0) {
        x %= width;
        y %= height;
    } else {
        if (width > 0 && drawnWidth != width)
            x = MulDiv(x, width, drawnWidth);
        if (height > 0 && drawnHeight != height)
            y = MulDiv(y, height, drawnHeight);
    }
    // A point hits the button when its pixel differs from the transparent colour.
    return buttonFaceImageList_->GetColorAtPoint(Point(x, y), face->ListIndex, face->ImageIndex) != transColor_;
}

// ---- Painting -----------------------------------------------------------------------

bool TOBLCustomMMButton::AutoSized(const std::optional<TOBLButtonFaceIndex>& Face)
{
    // Sizes the control to the current state's own face. Returning true after SetBounds ends this
    // paint.
    if (buttonFaceStyle_ != sbAutosize)
        return false;
    const int index = faces_[Slot(State())].ListIndex;
    TOBLCustomImageList* list = ListWith(index);
    // A list without a size for the face gives 20 pixels.
    int width = list ? list->Dimensions(index, 0) : 0;
    int height = list ? list->Dimensions(index, 1) : 0;
    if (width == 0)
        width = 20;
    if (height == 0)
        height = 20;
    // Returning false when the size already matches lets painting go on and keeps SetBounds from
    // being called again.
    if (width == Width() && height == Height())
        return false;
    SetBounds(Left(), Top(), width, height);
    return true;
}

WORD TOBLCustomMMButton::DrawFlags() const
{
    // QuickDraw leaves out palette realizing.
    WORD flags = quickDraw_ ? 0 : kRealizePalette;
    switch (buttonFaceStyle_) {
    case sbCenter: return flags | OBLBmpCenter;
    case sbStretch: return flags | OBLBmpStretch;
    case sbTile: return flags | OBLBmpTile;
    case sbKeepAspRatio: return flags | OBLBmpKeepAspect | OBLBmpStretch;
    case sbKeepWidth: return flags | OBLBmpKeepHeight | OBLBmpStretch;
    case sbKeepHeight: return flags | OBLBmpKeepWidth | OBLBmpStretch;
    default: return flags;
    }
}

void TOBLCustomMMButton::Paint()
{
    if (Loading())
        return;
    // Cleared first, so the hit test finds nothing unless this paint draws a face.
    faceRect_ = TRect{};
    // An empty button shows only the fill, plus a dashed frame at design time.
    if (GetEmpty()) {
        if (!Transparent())
            FillControl();
        if (Designing())
            DrawDashedFrame();
        return;
    }
    const std::optional<TOBLButtonFaceIndex> face = DrawnFace(State());
    if (AutoSized(face))
        return;
    // Without an up face of its own or to fall back on, nothing shows.
    if (!face && (State() == bsUp || State() == bsDefaultEd))
        return;
    const TRect client = ClientRect();
    TBitmap image;
    image.SetPixelFormat(pf24bit);
    image.SetSize(Width(), Height());
    TCanvas* canvas = image.Canvas();
    // Pixels of this colour are treated as see-through. clFuchsia is used when there is no face.
    const TColor key =
        face ? buttonFaceImageList_->TransparentColor(face->ListIndex, face->ImageIndex) : static_cast<TColor>(clFuchsia);
    bool prepared = false;
    // The background comes from the control colour when opaque, or from the parent's background
    // copied at the control's position when transparent and CheckOptimized allows it. Otherwise it
    // is the key colour, which Output drops.
    if (!Transparent()) {
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(client);
        prepared = true;
    } else if (CheckOptimized()) {
        prepared = BackDrawArea(canvas, client, Point(Left(), Top()), 0);
    }
    if (!prepared) {
        canvas->Brush()->SetColor(key);
        canvas->FillRect(client);
    }
    if (face) {
        // kTransparent is added for a transparent control or when forceTransparent_ is set.
        const WORD flags = DrawFlags() | (Transparent() || forceTransparent_ ? kTransparent : 0);
        // DrawExt returns the rectangle the face was drawn in, which VerifyTransparency needs.
        faceRect_ = buttonFaceImageList_->DrawExt(canvas, Rect(0, 0, Width(), Height()), flags, face->ListIndex,
                                                  face->ImageIndex);
    }
    TRect content = client;
    if (Lowered(State()))
        OffsetRect(&content, captionDown_, captionDown_);
    DrawGlyphAndText(canvas, content);
    Output(&image, prepared, face, key);
}

void TOBLCustomMMButton::Output(TBitmap* Image, bool Prepared, const std::optional<TOBLButtonFaceIndex>& Face,
                                TColor Key)
{
    TCanvas* target = Canvas();
    const HPALETTE palette = Face ? buttonFaceImageList_->Palette(Face->ListIndex) : nullptr;
    // Without a prepared background, OBLBmpDrawExt copies the image leaving out key-coloured
    // pixels, so whatever is behind the control shows through.
    if (!Prepared) {
        const TRect client = ClientRect();
        OBLBmpDrawExt(target, client, Image->Canvas(), client, kRealizePalette | kTransparent, Key, palette, nullptr);
        return;
    }
    HDC dc = target->Handle();
    HPALETTE old = nullptr;
    // Otherwise the image is drawn as a whole. The face's palette is selected and realized around
    // the draw unless QuickDraw is on or there is no palette, and the old palette is then put
    // back.
    const bool realize = !quickDraw_ && palette;
    if (realize) {
        old = SelectPalette(dc, palette, FALSE);
        RealizePalette(dc);
    }
    target->Draw(0, 0, Image);
    if (realize)
        SelectPalette(dc, old, FALSE);
}

// ---- Stored form --------------------------------------------------------------------

void TOBLCustomMMButton::WriteIndices(TStream* Stream)
{
    // Layout: FaceCount image indices in table order, then FaceCount list indices in reverse
    // order, FaceCount * 8 bytes in all.
    for (const TOBLButtonFaceIndex& face : faces_)
        PutInt(Stream, face.ImageIndex);
    for (int i = FaceCount - 1; i >= 0; --i)
        PutInt(Stream, faces_[static_cast<std::size_t>(i)].ListIndex);
}

void TOBLCustomMMButton::ReadIndices(TStream* Stream)
{
    BYTE bytes[FaceCount * 8];
    Stream->ReadBuffer(bytes, sizeof bytes);
    TFaceTable faces;
    for (int i = 0; i < FaceCount; ++i) {
        faces[static_cast<std::size_t>(i)].ImageIndex = IntAt(bytes + 4 * i);
        // The first list index read goes to the last slot, which undoes the reversed order
        // WriteIndices uses.
        faces[static_cast<std::size_t>(FaceCount - 1 - i)].ListIndex = IntAt(bytes + 4 * (FaceCount + i));
    }
    SetButtonFaceIndices(faces);
}

void TOBLCustomMMButton::ReadLegacyIndices(TReader* Reader)
{
    // Fills only the first 8 slots from 8 adjacent pairs of integers; any later slots keep their
    // current values.
    BYTE bytes[64];
    Reader->Read(bytes, sizeof bytes);
    TFaceTable faces = faces_;
    for (int i = 0; i < 8; ++i)
        faces[static_cast<std::size_t>(i)] = OBLFaceIndex(IntAt(bytes + 8 * i), IntAt(bytes + 8 * i + 4));
    SetButtonFaceIndices(faces);
}

void TOBLCustomMMButton::ReadLegacyIndicesNew(TStream* Stream)
{
    BYTE bytes[64];
    Stream->ReadBuffer(bytes, sizeof bytes);
    TFaceTable faces = faces_;
    // Slot i takes the integer at position i and the one at position 8 + i.
    for (int i = 0; i < 8; ++i)
        faces[static_cast<std::size_t>(i)] = OBLFaceIndex(IntAt(bytes + 4 * i), IntAt(bytes + 32 + 4 * i));
    SetButtonFaceIndices(faces);
}

void TOBLCustomMMButton::DefineProperties(TFiler* Filer)
{
    inherited::DefineProperties(Filer);
    // The three legacy index properties and ButtonFaceTransCol have no writer and are only read.
    // ButtonFaceIndicesNew2 and ButtonFaceTransColNew are the forms written.
    Filer->DefineProperty(
        "ButtonFace", [this](TReader* reader) { SetButtonFaceImageList(OBLReadGlobalIdent(reader)); },
        [this](TWriter* writer) { OBLWriteGlobalIdent(writer, buttonFaceImageList_); },
        OBLIsGlobalIdent(buttonFaceImageList_));
    Filer->DefineProperty("ButtonFaceIndices", [this](TReader* reader) { ReadLegacyIndices(reader); }, nullptr, false);
    Filer->DefineBinaryProperty(
        "ButtonFaceIndicesNew", [this](TStream* stream) { ReadLegacyIndicesNew(stream); }, nullptr, false);
    Filer->DefineBinaryProperty(
        "ButtonFaceIndicesNew2", [this](TStream* stream) { ReadIndices(stream); },
        [this](TStream* stream) { WriteIndices(stream); }, true);
    Filer->DefineProperty(
        "ButtonFaceTransCol",
        [this](TReader* reader) {
            BYTE bytes[4];
            reader->Read(bytes, sizeof bytes);
            transColor_ = static_cast<TColor>(IntAt(bytes));
        },
        nullptr, false);
    Filer->DefineBinaryProperty(
        "ButtonFaceTransColNew",
        [this](TStream* stream) {
            BYTE bytes[4];
            stream->ReadBuffer(bytes, sizeof bytes);
            transColor_ = static_cast<TColor>(IntAt(bytes));
        },
        [this](TStream* stream) { PutInt(stream, transColor_); }, true);
}
