/*
 * Wraps the shell folder browser: ExecuteEnh fills a BROWSEINFOA from the component's properties
 * and runs SHBrowseForFolderA. The browser's callback forwards initialization, selection changes
 * and validation failures to DoInit, DoSelectionChange and DoValidateFailed. dialogHandle_ is set
 * by the callback at initialization and cleared when browsing returns. While it is set,
 * SetStatusText, SetPath, SetSelected and EnableOKButton send their values to the open browser;
 * otherwise the first two only store their values for DoInit to apply. A BrowseLink holding a weak
 * pointer to the component's liveness lets the callback and ExecuteEnh notice that the component
 * was freed mid-browse.
 */
#include "obl/core/dialogs/OBLBrowseDlg.h"

#include "obl/core/base/Oblprocs.h"
#include "obl/core/draw/Oblutils.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Files.h"
#include "platform/win/kernel/Com.h"

#include <memory>
#include <string>

namespace {

// Item lists of the shell, freed with its allocator.
struct ItemListFree {
    void operator()(ITEMIDLIST* list) const { ILFree(list); }
};
using ItemList = std::unique_ptr<ITEMIDLIST, ItemListFree>;

// A null list, or one with no file-system path, gives an empty string.
AnsiString PathOfList(LPCITEMIDLIST list)
{
    char path[MAX_PATH + 1] = "";
    if (!list || !SHGetPathFromIDListA(list, path))
        return AnsiString();
    return path;
}

// What the browser's callback is given: the component, for as long as it lives. A handler
// the browser calls may free it (or its owner) while the browser is still open.
struct BrowseLink {
    TOBLBrowseDlg* dialog;
    // Expires once the object returned by Liveness() is gone. After that, the callback ignores
    // every message.
    std::weak_ptr<const void> alive;
};

// Answers 0 to every message except a validation failure. For that one, a nonzero result keeps the
// browser open, per the shell's contract.
int BrowseCallback(HWND window, UINT message, LPARAM lParam, LPARAM data)
{
    const auto* link = reinterpret_cast<const BrowseLink*>(data);
    if (!link || link->alive.expired())
        return 0;
    TOBLBrowseDlg* dialog = link->dialog;
    switch (message) {
    case BFFM_INITIALIZED:
        // The handle is stored before DoInit so that DoInit's messages reach the browser window.
        dialog->SetDialogHandle(window);
        dialog->DoInit();
        return 0;
    case BFFM_SELCHANGED: dialog->DoSelectionChange(reinterpret_cast<LPITEMIDLIST>(lParam)); return 0;
    case BFFM_VALIDATEFAILEDA:
        return dialog->DoValidateFailed(lParam ? AnsiString(reinterpret_cast<LPCSTR>(lParam)) : AnsiString());
    default: return 0;
    }
}

}  // namespace

int OBLSystemFolderCSIDL(TOBLSystemFolders Folder)
{
    // Indexed by the enumerator's position. The static_assert keeps the table's length equal to
    // the number of folders up to bfoHistory.
    static constexpr int csidl[] = {0x00, 0xFEFE, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,
                                    0x0B, 0x10, 0x11, 0x12, 0x13, 0x01, 0x14, 0x15, 0x16, 0x17, 0x18,
                                    0x19, 0x1A, 0x1B, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x22};
    static_assert(std::size(csidl) == static_cast<size_t>(bfoHistory) + 1);
    return csidl[static_cast<int>(Folder)];
}

UINT OBLBrowseDlgFlags(TOBLBrowseDlgOptions Options)
{
    // Each option present in the set ORs in the entry at its position. Edit box and validate come
    // together, which is what makes BFFM_VALIDATEFAILEDA arrive. The last entry, doEnableOK, adds
    // no flag, because DoInit applies it through EnableOKButton.
    static constexpr UINT flags[] = {BIF_BROWSEFORCOMPUTER, BIF_BROWSEFORPRINTER, BIF_DONTGOBELOWDOMAIN,
                                     BIF_RETURNFSANCESTORS, BIF_RETURNONLYFSDIRS, BIF_STATUSTEXT,
                                     BIF_BROWSEINCLUDEFILES, BIF_EDITBOX | BIF_VALIDATE, BIF_STATUSTEXT, 0};
    static_assert(std::size(flags) == static_cast<size_t>(doEnableOK) + 1);
    UINT result = 0;
    for (int option = 0; option <= static_cast<int>(doEnableOK); ++option)
        if (Options.Contains(static_cast<TOBLBrowseDlgOption>(option)))
            result |= flags[option];
    return result;
}

TOBLBrowseDlg::TOBLBrowseDlg(TComponent* AOwner) : TOBLCustomComponent(AOwner) {}

// Freed while its browser is open (by a handler the browser runs): nobody can take the
// browser's answer any more, so the browser goes with it.
TOBLBrowseDlg::~TOBLBrowseDlg()
{
    if (dialogHandle_ && IsWindow(dialogHandle_))
        DestroyWindow(dialogHandle_);
}

bool TOBLBrowseDlg::Execute()
{
    // The owner window is the owning form, else the owner control's parent form, else the main
    // form. If none exists, the browser opens without an owner.
    TCustomForm* form = dynamic_cast<TCustomForm*>(Owner());
    if (!form)
        form = GetParentForm(dynamic_cast<TControl*>(Owner()));
    if (!form && Application)
        form = Application->MainForm();
    return ExecuteEnh(form);
}

bool TOBLBrowseDlg::ExecuteEnh(TCustomForm* Form)
{
    // Taken before the browser opens: once it runs, it is the active window itself.
    const bool designing = ComponentState().Contains(csDesigning);
    targetRect_ = OBLDlgGetTargetRect(designing ? brScreenWorkArea : relatePos_);
    LPITEMIDLIST rootList = nullptr;
    // A failed lookup leaves the root null, and the shell then roots the browser at the desktop.
    if (FAILED(SHGetSpecialFolderLocation(nullptr, OBLSystemFolderCSIDL(startFolder_), &rootList)))
        rootList = nullptr;
    const ItemList root(rootList);
    char displayName[MAX_PATH] = {};
    BROWSEINFOA info{};
    info.hwndOwner = Form ? Form->Handle() : nullptr;
    info.pidlRoot = root.get();
    info.pszDisplayName = displayName;
    info.lpszTitle = caption_.c_str();
    info.ulFlags = OBLBrowseDlgFlags(options_);
    info.lpfn = BrowseCallback;
    // Lives on this stack frame throughout the modal SHBrowseForFolderA call, which is the whole
    // time the callback can read it.
    const BrowseLink link{this, Liveness()};
    info.lParam = reinterpret_cast<LPARAM>(&link);
    ItemList chosen;
    try {
        chosen.reset(SHBrowseForFolderA(&info));
    } catch (...) {
        // dialogHandle_ may be touched only while the component is still alive.
        if (!link.alive.expired())
            dialogHandle_ = nullptr;
        throw;
    }
    // Freed meanwhile: the choice has nowhere to go.
    if (link.alive.expired())
        return false;
    // Cleared so that later setters only store their values instead of messaging a closed window.
    dialogHandle_ = nullptr;
    if (!chosen)
        return false;
    // Assigned directly rather than through SetPath, so no message is sent.
    selectedFolder_ = PathOfList(chosen.get());
    displayName_ = displayName;
    return true;
}

void TOBLBrowseDlg::SetStatusText(const AnsiString& S)
{
    if (S == statusText_)
        return;
    statusText_ = S;
    if (dialogHandle_)
        SendMessageA(dialogHandle_, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(statusText_.c_str()));
}

void TOBLBrowseDlg::SetPath(const AnsiString& S)
{
    if (S == selectedFolder_)
        return;
    selectedFolder_ = S;
    // wParam 1 tells the browser that lParam is a path string. SetSelected passes 0 because it
    // sends an item list.
    if (dialogHandle_)
        SendMessageA(dialogHandle_, BFFM_SETSELECTIONA, 1, reinterpret_cast<LPARAM>(selectedFolder_.c_str()));
}

void TOBLBrowseDlg::SetSelected(LPITEMIDLIST Item)
{
    if (dialogHandle_)
        SendMessageA(dialogHandle_, BFFM_SETSELECTIONA, 0, reinterpret_cast<LPARAM>(Item));
}

void TOBLBrowseDlg::EnableOKButton(bool B)
{
    if (dialogHandle_)
        SendMessageA(dialogHandle_, BFFM_ENABLEOK, 0, B ? 1 : 0);
}

bool TOBLBrowseDlg::ConvertPathToItemIDList(const AnsiString& Path, LPITEMIDLIST& Item)
{
    // Ownership of the list from ParseDisplayName passes to the caller, and Item is null whenever
    // false is returned.
    Item = nullptr;
    if (Path.IsEmpty() || !DirectoryExists(Path))
        return false;
    IShellFolder* desktop = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop)
        return false;
    std::u16string wide;
    wide.reserve(static_cast<size_t>(Path.Length()));
    // Converts byte by byte through AnsiCharToUnicode, one char16_t per byte, on the string's
    // 1-based indices.
    for (int i = 1; i <= Path.Length(); ++i)
        wide.push_back(static_cast<char16_t>(AnsiCharToUnicode(static_cast<unsigned char>(Path[i]))));
    ULONG eaten = 0;
    const HRESULT result = desktop->ParseDisplayName(nullptr, nullptr, wide.data(), &eaten, &Item, nullptr);
    desktop->Release();
    if (FAILED(result)) {
        Item = nullptr;
        return false;
    }
    return Item != nullptr;
}

void TOBLBrowseDlg::DoInit()
{
    // Steps run in a fixed order: position, window title, status text, selection, OK state. The
    // OnInit handler runs last, after all of them have been applied.
    OBLPositionWindow(dialogHandle_, targetRect_, position_, false);
    if (!captionTitle_.IsEmpty())
        SendMessageA(dialogHandle_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(captionTitle_.c_str()));
    if (!statusText_.IsEmpty())
        SendMessageA(dialogHandle_, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(statusText_.c_str()));
    if (!selectedFolder_.IsEmpty())
        SendMessageA(dialogHandle_, BFFM_SETSELECTIONA, 1, reinterpret_cast<LPARAM>(selectedFolder_.c_str()));
    EnableOKButton(options_.Contains(doEnableOK));
    onInit_(this);
}

void TOBLBrowseDlg::DoSelectionChange(LPITEMIDLIST Item)
{
    const bool showPath = options_.Contains(doShowPath);
    // With neither the path display nor a handler wanted, the path lookup is skipped.
    if (!showPath && !onSelectionChanged_)
        return;
    const AnsiString path = PathOfList(Item);
    // The shown path goes to the status line only: StatusText keeps the caller's text.
    if (showPath && dialogHandle_) {
        // Shortened to a limit of 40 so that it fits the status line.
        const AnsiString shown = OBLShrunkFileName(path, 40);
        SendMessageA(dialogHandle_, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
    onSelectionChanged_(this, dialogHandle_, path, Item);
}

int TOBLBrowseDlg::DoValidateFailed(const AnsiString& Typed)
{
    bool cancel = false;
    // Typed is the edit box text. A handler that sets cancel keeps the browser open.
    onValidate_(this, Typed, cancel);
    return cancel ? 1 : 0;
}

void TOBLBrowseDlg::Publish(TClassBuilder<TOBLBrowseDlg>& c)
{
    using C = TOBLBrowseDlg;
    c.Property("CaptionTitle", &C::CaptionTitle, &C::SetCaptionTitle);
    c.Property("Caption", &C::Caption, &C::SetCaption);
    // Only values that differ from these defaults are stored.
    c.Property("StartFolder", &C::StartFolder, &C::SetStartFolder).Default(bfoDesktopExpanded);
    c.Property("Options", &C::Options, &C::SetOptions).Default(TOBLBrowseDlgOptions{doReturnFileSysDirs, doShowPath});
    c.Property("SelectedFolder", &C::SelectedFolder, &C::SetPath);
    c.Property("Position", &C::Position, &C::SetPosition).Default(bpCenter);
    c.Property("RelatePos", &C::RelatePos, &C::SetRelatePos).Default(brActiveWindow);
    c.Property("StatusText", &C::StatusText, &C::SetStatusText);
    c.Property("OnInit", &C::OnInit, &C::SetOnInit);
    c.Property("OnSelectionChanged", &C::OnSelectionChanged, &C::SetOnSelectionChanged);
    c.Property("OnValidate", &C::OnValidate, &C::SetOnValidate);
    c.Property("About", &C::About, &C::SetAbout);
}
