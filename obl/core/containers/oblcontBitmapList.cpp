// The image-list interface every picture source answers, and the bitmap list: one
// bitmap per entry, fetched on first use from a file, a resource or a folder when the
// list loads lazily.
#include "obl/core/containers/oblcont.h"
#include "obl/core/containers/oblcontShared.h"
#include "obl/core/base/Oblstrings.h"
#include "obl/core/draw/Oblutils.h"
#include "obl/core/formats/Oblstreamutils.h"
#include "platform/rtl/FileNames.h"
#include "platform/win/kernel/Modules.h"
#include "platform/win/kernel/Resources.h"

#include <cstdint>

using namespace oblcont_internal;

// ---------------------------------------------------------------------------------------
// TOBLCustomImageList

namespace {
// Each TOBLCustomImageList operation below only raises through here, so a derived list must
// override every operation it supports. [[noreturn]] lets those bodies end without a return value.
[[noreturn]] void Abstract() { throw EAbstractError("Abstract error"); }
} // namespace

TOBLCustomImageList::TOBLCustomImageList(TComponent* AOwner) : TOBLCustomContainer(AOwner) {}

TCanvas* TOBLCustomImageList::BmpCanvas(int) { Abstract(); }
TRect TOBLCustomImageList::ItemRect(int, int) { Abstract(); }
int TOBLCustomImageList::Dimensions(int, BYTE) { Abstract(); }
int TOBLCustomImageList::ItemCount(int) { Abstract(); }
bool TOBLCustomImageList::IsValidItem(int, int) { Abstract(); }
void TOBLCustomImageList::GetBitmapItem(int, int, TBitmap*) { Abstract(); }
bool TOBLCustomImageList::Masked(int) { Abstract(); }
HPALETTE TOBLCustomImageList::Palette(int) { Abstract(); }
TColor TOBLCustomImageList::TransparentColor(int, int) { Abstract(); }
TColor TOBLCustomImageList::GetColorAtPoint(const TPoint&, int, int) { Abstract(); }
void TOBLCustomImageList::Draw(TCanvas*, int, int, int, int) { Abstract(); }
TRect TOBLCustomImageList::DrawExt(TCanvas*, const TRect&, WORD, int, int) { Abstract(); }
void TOBLCustomImageList::ClipDraw(TCanvas*, const TRect&, WORD, int, TColor, int, int) { Abstract(); }

// Setting the current index again returns before any check. A value at or past GetCount raises
// EInvalidGraphicOperation with the value as its argument, and listIndex_ keeps its old value.
void TOBLCustomImageList::SetIndex(int Value)
{
    if (Value == listIndex_)
        return;
    if (Value >= GetCount())
        throw EInvalidGraphicOperation(LoadResString(_IDS_LISTINDEXOUTOFBOUNDS), {Value});
    listIndex_ = Value;
}

void TOBLCustomImageList::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TOBLCustomImageList*>(Source);
    // Copies only from a list whose class inherits from this one's. A null, unrelated or more
    // basic source goes to the inherited Assign instead.
    if (!source || !source->InheritsFrom(ClassType())) {
        inherited::Assign(Source);
        return;
    }
    if (source == this)
        return;
    // The list is cleared, then takes the source's compression and pixel-format defaults, then its
    // items. All of this runs inside one update, which is closed on both the normal path and the
    // exception path.
    BeginUpdate();
    try {
        Clear();
        SetDefaultCompressed(source->DefaultCompressed());
        defaultPixelFormat_ = source->defaultPixelFormat_;
        AddList(source);
    } catch (...) {
        EndUpdate(true);
        throw;
    }
    EndUpdate(true);
}

bool OBLIsSingleItemImageList(TOBLCustomImageList* ImageList)
{
    // True for the two list kinds that hold one picture per entry: the bitmap list and the graphic
    // list.
    return dynamic_cast<TOBLBitmapList*>(ImageList) || dynamic_cast<TOBLGraphicList*>(ImageList);
}

bool OBLIsCollectionImageList(TOBLCustomImageList* ImageList)
{
    return dynamic_cast<TOBLImageListConnector*>(ImageList) != nullptr;
}

// ---------------------------------------------------------------------------------------
// TOBLBitmapListItem

TOBLBitmapListItem::TOBLBitmapListItem(TComponent* AOwner) : TOBLListItem(AOwner), bitmap_(new TBitmap) {}

TOBLBitmapListItem::~TOBLBitmapListItem() = default;

// Looks the bitmap up first, so a missing ID yields false instead of reaching LoadFromResourceID.
// The lookup uses only the low 16 bits of ResID, so 70000 is looked up as 4464.
bool OBLBmpLoad(HMODULE Module, int ResID, TBitmap* Bitmap)
{
    if (!FindResourceA(Module, MAKEINTRESOURCEA(static_cast<WORD>(ResID)), RT_BITMAP))
        return false;
    Bitmap->LoadFromResourceID(Module, ResID);
    return true;
}

bool OBLBmpLoadFromFile(const AnsiString& FileName, int ResID, TBitmap* Bitmap)
{
    HMODULE module = LoadLibraryA(FileName.c_str());
    // LoadLibraryA gives null on failure, and any handle value below 32 is also taken as failure.
    // Nothing has been loaded at that point, so nothing is freed.
    if (reinterpret_cast<std::uintptr_t>(module) < 32)
        return false;
    // Frees the library on every exit after a successful load, including when the bitmap load
    // raises.
    struct Release {
        HMODULE module;
        ~Release() { FreeLibrary(module); }
    } release{module};
    return OBLBmpLoad(module, ResID, Bitmap);
}

// The file of the item's own picture: the folder, the first three characters of the
// container's file name, the ident and ".bmp".
AnsiString TOBLBitmapListItem::ItemFileName(TOBLCustomContainer* Container) const
{
    AnsiString folder;
    if (Container->Prefix() == ppFixed) {
        folder = ExtractFilePath(Container->FileName());
        // A fixed path without a folder means the root.
        folder = folder.IsEmpty() ? AnsiString("\\") : OBLSlashAdd(folder);
    } else {
        folder = OBLCreatePathPrefix(Container->Prefix(), true);
    }
    AnsiString name = Copy(ExtractFileName(Container->FileName()), 1, 3);
    return folder + name + IntToStr(Ident()) + OBLICGetItemSuffix(icBitmap, true);
}

void TOBLBitmapListItem::LoadFromSource(TOBLCustomContainer* Container)
{
    // Fills bitmap_ from where the container says its pictures live, keyed by the item's Ident. A
    // component source fetches nothing, so the bitmap stays as it was read or assigned.
    switch (Container->Source()) {
    case sdComponent:
        break;
    case sdFile:
        // The path is the prefix folder plus the container's file name, and OBLBMLGetItem takes
        // this item's picture from that file by Ident.
        OBLBMLGetItem(OBLCreatePathPrefix(Container->Prefix(), true) + Container->FileName(), Ident(), bitmap_.get());
        break;
    case sdAppResource:
        bitmap_->LoadFromResourceID(nullptr, Ident());
        break;
    case sdLibResource: {
        // A library of the Windows or system folder goes by its name alone; one of the
        // program's or a fixed folder is named like the item files of a path source.
        TOBLPathPrefix prefix = Container->Prefix();
        AnsiString library =
            prefix == ppWindows || prefix == ppSystem ? Container->FileName() : ItemFileName(Container);
        // The boolean result is not looked at, so a library or resource that cannot be found
        // leaves the bitmap empty, and GetBitmap tries the load again on its next call.
        OBLBmpLoadFromFile(library, Ident(), bitmap_.get());
        break;
    }
    case sdPath:
        // A path source has one bitmap file per item, and a missing file raises from LoadFromFile.
        bitmap_->LoadFromFile(ItemFileName(Container));
        break;
    }
}

// Fetches lazily, and only when all of these hold: the owner is a container, the bitmap is empty,
// and the item is neither being designed nor loading. The fetch runs inside
// BeginUpdate/EndUpdate(false), which is closed even when the fetch raises, and the exception
// still reaches the caller.
TBitmap* TOBLBitmapListItem::GetBitmap()
{
    auto* container = dynamic_cast<TOBLCustomContainer*>(Owner());
    TComponentState state = ComponentState();
    if (container && bitmap_->Empty() && !state.Contains(csDesigning) && !state.Contains(csLoading)) {
        BeginUpdate();
        try {
            LoadFromSource(container);
        } catch (...) {
            EndUpdate(false);
            throw;
        }
        EndUpdate(false);
    }
    return bitmap_.get();
}

void TOBLBitmapListItem::SetBitmap(TBitmap* Value) { bitmap_->Assign(Value); }

bool TOBLBitmapListItem::GetEmpty() { return bitmap_->Empty(); }

// Assigning null empties the bitmap, so the next GetBitmap fetches it from the source again.
void TOBLBitmapListItem::FreeData() { bitmap_->Assign(nullptr); }

void TOBLBitmapListItem::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TOBLBitmapListItem*>(Source);
    if (!source) {
        inherited::Assign(Source);
        return;
    }
    if (source == this)
        return;
    AssignStd(source);
    // Reads the source through GetBitmap, so a source that has not been fetched yet is first
    // fetched from its own container.
    bitmap_->Assign(source->GetBitmap());
    pixelFormat_ = source->pixelFormat_;
}

BYTE TOBLBitmapListItem::WriteFlag()
{
    // The data bit is set only when bitmap_ already holds a picture. bitmap_ is read directly
    // rather than through GetBitmap, so an entry that was never fetched counts as empty.
    return inherited::WriteFlag() | (bitmap_->Empty() ? 0 : OBLIF_DATA) | OBLPixelFormatFlag(pixelFormat_);
}

void TOBLBitmapListItem::WriteData(TStream* Stream)
{
    BYTE flags = WriteFlag();
    WriteStd(Stream);
    // The payload follows the standard part only under the data bit. ReadData tests the same bit
    // in the flags that ReadStd returns, so both sides must agree on it.
    if (flags & OBLIF_DATA)
        stWriteBitmap(Stream, bitmap_.get(), Compressed(), OBLPixelFormatCode(pixelFormat_));
}

void TOBLBitmapListItem::ReadData(TStream* Stream)
{
    BYTE flags = ReadStd(Stream);
    // The pixel format is restored from the flags as WriteFlag encoded it, whether or not a
    // payload follows.
    pixelFormat_ = OBLPixelFormatFromFlags(flags);
    if (flags & OBLIF_DATA)
        ReadPayload([&] { stReadBitmap(Stream, bitmap_.get(), Compressed()); });
}

void TOBLBitmapListItem::Publish(TClassBuilder<TOBLBitmapListItem>& c)
{
    // The property system stores none of these, because the item streams itself through WriteData
    // and ReadData.
    c.Property("Bitmap", &TOBLBitmapListItem::StoredBitmap, &TOBLBitmapListItem::SetBitmap).Stored(false);
    c.Property("Ident", &TOBLBitmapListItem::Ident, &TOBLBitmapListItem::SetIdent).Stored(false);
    c.Property("Description", &TOBLBitmapListItem::Description, &TOBLBitmapListItem::SetDescription).Stored(false);
}

// ---------------------------------------------------------------------------------------
// TOBLBitmapList

TOBLBitmapList::TOBLBitmapList(TComponent* AOwner) : TOBLCustomImageList(AOwner)
{
    SetItemClass(TOBLBitmapListItem::StaticClass());
    SetKind(icBitmap);
    SetListIndex(0);
    // A function-local static registers the item class once per process, when the first list is
    // constructed.
    static const bool registered = (RegisterClass(TOBLBitmapListItem::StaticClass()), true);
    (void)registered;
}

TOBLBitmapListItem* TOBLBitmapList::Entry(int ListIndex)
{
    // A negative index is the item list's error; only the past the end has an answer.
    return ListIndex < GetCount() ? Items(ListIndex) : nullptr;
}

TBitmap* TOBLBitmapList::Query(int ListIndex)
{
    // Gives null past the end. Otherwise it returns the entry's picture, which may start a lazy
    // fetch and raise if that fails.
    TOBLBitmapListItem* item = Entry(ListIndex);
    return item ? item->GetBitmap() : nullptr;
}

// Like ItemRect, GetBitmapItem, Draw, DrawExt and ClipDraw, this goes through Items directly. An
// index past the end, or a failed fetch, therefore raises instead of giving a default.
TCanvas* TOBLBitmapList::BmpCanvas(int ListIndex) { return Items(ListIndex)->GetBitmap()->Canvas(); }

TRect TOBLBitmapList::ItemRect(int ListIndex, int ImageIndex)
{
    TBitmap* bitmap = Items(ListIndex)->GetBitmap();
    return Rect(0, 0, bitmap->Width(), bitmap->Height());
}

int TOBLBitmapList::Dimensions(int ListIndex, BYTE Which)
{
    TBitmap* bitmap = Query(ListIndex);
    if (!bitmap)
        return 0;
    // Which 0 gives the width and 1 the height, so a 32x16 bitmap answers 32 and 16. Any other
    // Which, or an index past the end, gives 0.
    return Which == 0 ? bitmap->Width() : Which == 1 ? bitmap->Height() : 0;
}

bool TOBLBitmapList::HasPicture(int ListIndex)
{
    TOBLBitmapListItem* item = Entry(ListIndex);
    if (!item)
        return false;
    // Controls ask this before they take the picture, so a lazily fetched entry is fetched
    // here. One that cannot be fetched has no picture to show; the operations that take it
    // raise the loading error.
    try {
        return !item->GetBitmap()->Empty();
    } catch (const Exception&) {
        return false;
    }
}

// One picture per entry: 1 when HasPicture holds, otherwise 0. ImageIndex plays no part here or in
// IsValidItem.
int TOBLBitmapList::ItemCount(int ListIndex) { return HasPicture(ListIndex) ? 1 : 0; }

bool TOBLBitmapList::IsValidItem(int ListIndex, int ImageIndex) { return HasPicture(ListIndex); }

void TOBLBitmapList::GetBitmapItem(int ListIndex, int ImageIndex, TBitmap* Bitmap)
{
    if (Bitmap)
        Bitmap->Assign(Items(ListIndex)->GetBitmap());
}

HPALETTE TOBLBitmapList::Palette(int ListIndex)
{
    TBitmap* bitmap = Query(ListIndex);
    return bitmap ? bitmap->Palette() : nullptr;
}

TColor TOBLBitmapList::TransparentColor(int ListIndex, int ImageIndex)
{
    TBitmap* bitmap = Query(ListIndex);
    // Past the end the answer is white (0xFFFFFF), the same default GetColorAtPoint uses.
    return bitmap ? bitmap->TransparentColor() : 0xFFFFFF;
}

TColor TOBLBitmapList::GetColorAtPoint(const TPoint& Point, int ListIndex, int ImageIndex)
{
    TBitmap* bitmap = Query(ListIndex);
    return bitmap ? bitmap->Canvas()->Pixels(Point.x, Point.y) : 0xFFFFFF;
}

void TOBLBitmapList::Draw(TCanvas* Canvas, int X, int Y, int ListIndex, int ImageIndex)
{
    TBitmap* bitmap = Items(ListIndex)->GetBitmap();
    // Drawn at the bitmap's own size with flags 0 and transparent colour 0. DrawExt, by contrast,
    // passes the caller's flags and the bitmap's own transparent colour.
    OBLBmpDraw(Canvas, Bounds(X, Y, bitmap->Width(), bitmap->Height()), bitmap, 0, 0);
}

TRect TOBLBitmapList::DrawExt(TCanvas* Canvas, const TRect& Dest, WORD Flags, int ListIndex, int ImageIndex)
{
    TBitmap* bitmap = Items(ListIndex)->GetBitmap();
    return OBLBmpDraw(Canvas, Dest, bitmap, Flags, bitmap->TransparentColor());
}

void TOBLBitmapList::ClipDraw(TCanvas* Canvas, const TRect& Dest, WORD Flags, int ClipOffset, TColor TransColor,
                              int ListIndex, int ImageIndex)
{
    // The transparent colour here is the caller's, not the bitmap's.
    OBLBmpClipDraw(Canvas, Dest, Items(ListIndex)->GetBitmap(), Flags, ClipOffset, TransColor);
}

void TOBLBitmapList::Publish(TClassBuilder<TOBLBitmapList>& c)
{
    // The defaults mark the values that are left out when the list is stored.
    c.Property("DefaultCompressed", &TOBLBitmapList::DefaultCompressed, &TOBLBitmapList::SetDefaultCompressed)
        .Default(false);
    c.Property("DefaultPixelFormat", &TOBLBitmapList::DefaultPixelFormat, &TOBLBitmapList::SetDefaultPixelFormat)
        .Default(spfDefault);
}
