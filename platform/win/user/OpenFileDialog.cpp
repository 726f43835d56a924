// GetOpenFileName: folder listing through the filter, file-name edit, OK and Cancel.
#include "platform/win/user/CommonDialogs.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/FileSystem.h"
#include "platform/win/gdi/Gdi.h"
#include "platform/win/user/Dialogs.h"
#include "platform/win/user/ModalLoop.h"
#include "platform/win/user/WindowObject.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

constexpr char kDialogClass[] = "VendaroOpenFile";
// kLookIn is the combo of the folder chain and kFileType the combo of filter names.
constexpr int kNameEdit = 100, kFileList = 101, kLookIn = 102, kFileType = 103;

// Shared through the window's classData and held by RunDialog's own shared_ptr, so the result and
// filter index survive DestroyWindow.
struct DialogState {
    AnsiString folder;    // Windows form, no trailing backslash unless a drive root
    LPCSTR filter = nullptr;
    DWORD filterIndex = 1;  // 1-based, of the filter shown
    AnsiString patterns;    // of the chosen filter
    // Lists the controls in the order Tab visits them; HandleKey walks it, since the modal loop
    // does no dialog navigation of its own.
    std::vector<HWND> tabOrder;
    bool done = false;
    std::optional<AnsiString> result;
};

// Set to 0 on each call of GetOpenFileNameA; CommDlgExtendedError reads it.
DWORD& LastError() {
    static DWORD error = 0;
    return error;
}

OpenFileResponder& Responder() {
    static OpenFileResponder responder;
    return responder;
}

// A case-insensitive match where '?' takes one character and '*' first tries matching nothing,
// then eats one character and tries again: "*.txt" matches "A.TXT".
bool WildcardMatch(const char* pattern, const char* name) {
    if (!*pattern)
        return !*name;
    if (*pattern == '*')
        return WildcardMatch(pattern + 1, name) || (*name && WildcardMatch(pattern, name + 1));
    if (!*name)
        return false;
    if (*pattern != '?' && std::tolower(static_cast<unsigned char>(*pattern)) != std::tolower(static_cast<unsigned char>(*name)))
        return false;
    return WildcardMatch(pattern + 1, name + 1);
}

// The pattern list of the 1-based filter index from "Name\0Patterns\0...\0\0".
AnsiString FilterPatterns(LPCSTR filter, DWORD index) {
    // Without a filter every file is listed.
    if (!filter)
        return "*.*";
    DWORD n = 1;
    // Entries come in pairs, such as "Text\0*.txt;*.log\0All\0*.*\0\0": index 2 answers "*.*", and
    // index 0 counts as 1. An index past the last entry also answers "*.*".
    for (const char* p = filter; *p;) {
        const char* patterns = p + std::strlen(p) + 1;
        // A name without a pattern list after it ends the walk.
        if (!*patterns)
            break;
        if (n == std::max<DWORD>(index, 1))
            return patterns;
        p = patterns + std::strlen(patterns) + 1;
        ++n;
    }
    return "*.*";
}

// The names of the filter's entries, in order.
std::vector<AnsiString> FilterNames(LPCSTR filter) {
    std::vector<AnsiString> names;
    // The walk is the same as FilterPatterns', so the combo's positions line up with its 1-based
    // indexes.
    for (const char* p = filter; p && *p;) {
        const char* patterns = p + std::strlen(p) + 1;
        if (!*patterns)
            break;
        names.emplace_back(p);
        p = patterns + std::strlen(patterns) + 1;
    }
    return names;
}

AnsiString Join(const AnsiString& folder, const AnsiString& name) {
    if (folder.IsEmpty())
        return name;
    return folder[folder.Length()] == '\\' ? folder + name : folder + "\\" + name;
}

// A drive letter, a path from the root, or a "\\" network path counts as absolute.
bool IsAbsolute(const AnsiString& path) { return path.Length() >= 2 && (path[2] == ':' || path[1] == '\\'); }

// A name without a backslash is its own parent. "C:\Dati" gives "C:\", and "C:\" gives "C:\"
// again, which is what stops FolderChain.
AnsiString ParentOf(const AnsiString& folder) {
    int cut = folder.Length();
    while (cut > 0 && folder[cut] != '\\')
        --cut;
    if (cut <= 0)
        return folder;
    const AnsiString parent = Copy(folder, 1, cut - 1);
    return parent.Length() == 2 && parent[2] == ':' ? parent + "\\" : parent;
}

std::filesystem::file_status StatusOf(const AnsiString& path) {
    std::error_code error;
    return std::filesystem::status(FileSystem::ToPosixPath(path), error);
}

bool IsFolder(const AnsiString& path) { return std::filesystem::is_directory(StatusOf(path)); }
bool IsFile(const AnsiString& path) { return std::filesystem::is_regular_file(StatusOf(path)); }

struct Listing {
    std::vector<AnsiString> folders;
    std::vector<AnsiString> files;
};

Listing List(const AnsiString& folder, const AnsiString& patterns) {
    Listing l;
    std::error_code error;
    // A folder that cannot be read lists nothing, leaving the list with only "[..]".
    for (const auto& entry : std::filesystem::directory_iterator(FileSystem::ToPosixPath(folder), error)) {
        const std::string hostName = entry.path().filename().string();
        const AnsiString name = Utf8ToAnsi(hostName);
        // A name the code page cannot write would come back as another path: left out.
        if (AnsiToUtf8(name) != hostName)
            continue;
        std::error_code e;
        if (entry.is_directory(e))
            l.folders.push_back(name);
        else if (UserMatchesFilter(name, patterns))
            l.files.push_back(name);
    }
    std::sort(l.folders.begin(), l.folders.end());
    std::sort(l.files.begin(), l.files.end());
    return l;
}

// This dereferences classData as is, so it must only run on a dialog that BuildDialog has given
// its state.
DialogState& State(HWND dialog) { return *static_cast<DialogState*>(UserFindWindow(dialog)->classData.get()); }

// The folder and each of its parents up to the drive's root, the root first.
std::vector<AnsiString> FolderChain(const AnsiString& folder) {
    // The chain ends when a parent repeats its input, or at 256 entries. "C:\Dati\a" gives "C:\",
    // "C:\Dati", "C:\Dati\a".
    std::vector<AnsiString> chain{folder};
    for (AnsiString parent = ParentOf(folder); parent != chain.back() && chain.size() < 256; parent = ParentOf(parent))
        chain.push_back(parent);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

void FillLookIn(HWND dialog) {
    DialogState& s = State(dialog);
    HWND combo = GetDlgItem(dialog, kLookIn);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    const std::vector<AnsiString> chain = FolderChain(s.folder);
    for (const AnsiString& folder : chain)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    // The current folder is last in the chain, so it is the one shown.
    SendMessageA(combo, CB_SETCURSEL, chain.size() - 1, 0);
}

void Fill(HWND dialog) {
    DialogState& s = State(dialog);
    HWND list = GetDlgItem(dialog, kFileList);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    const Listing l = List(s.folder, s.patterns);
    // Folders are bracketed so they stand apart from files; "[..]" always comes first. Accept
    // strips the brackets again.
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("[..]"));
    for (const AnsiString& f : l.folders)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("[" + f + "]").c_str()));
    for (const AnsiString& f : l.files)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
    // The combo is rebuilt on each fill, so it always shows the chain of the folder now listed.
    FillLookIn(dialog);
}

// The name field with a new text: all of it selected, the caret at its end, so typing replaces it.
void SetName(HWND dialog, const AnsiString& name) {
    HWND edit = GetDlgItem(dialog, kNameEdit);
    SetWindowTextA(edit, name.c_str());
    SendMessageA(edit, EM_SETSEL, 0, -1);
}

AnsiString ComboText(HWND combo, int index) {
    // A negative length is CB_ERR for an index out of range.
    const LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0)
        return AnsiString();
    AnsiString text;
    text.SetLength(static_cast<int>(length) + 1);
    SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.SetLength(static_cast<int>(length));
    return text;
}

AnsiString ItemText(HWND list, int index) {
    const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0)
        return AnsiString();
    AnsiString text;
    text.SetLength(static_cast<int>(length) + 1);
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.SetLength(static_cast<int>(length));
    return text;
}

// A typed name in the form the program reads: "/" separators become "\", and a path from
// the root ("\dir\file") gets the drive of the folder shown, as the system's dialog answers.
AnsiString FullForm(const AnsiString& folder, AnsiString name) {
    for (int i = 1; i <= name.Length(); ++i)
        if (name[i] == '/')
            name[i] = '\\';
    // A single leading backslash is a path from the root, while "\\" starts a network path and is
    // left alone. With "D:\Dati" shown, "/tmp/x" becomes "\tmp\x" and then "D:\tmp\x".
    const bool fromRoot = name.Length() >= 1 && name[1] == '\\' && (name.Length() == 1 || name[2] != '\\');
    return fromRoot && folder.Length() >= 2 && folder[2] == ':' ? Copy(folder, 1, 2) + name : name;
}

// A path of a drive ("C:\...") with its "." and ".." steps resolved, never above the
// drive's root, and without empty steps ("C:\Dati\\a", "C:\Dati\"), as the system's
// dialog answers it; a folder kept so has one name only, so ".." from it goes up.
AnsiString Resolved(const AnsiString& path) {
    // Only paths that begin with "X:\" are resolved; any other path comes back unchanged.
    if (path.Length() < 3 || path[2] != ':' || path[3] != '\\')
        return path;
    std::vector<AnsiString> steps;
    int from = 4;
    // Running one past the end closes the last step. "C:\Dati\..\a\.\b\" keeps "a" and "b" and
    // gives "C:\a\b"; ".." at the root is dropped.
    for (int i = 4; i <= path.Length() + 1; ++i) {
        if (i <= path.Length() && path[i] != '\\')
            continue;
        const AnsiString step = Copy(path, from, i - from);
        from = i + 1;
        if (step == "..") {
            if (!steps.empty())
                steps.pop_back();
        } else if (!step.IsEmpty() && step != ".") {
            steps.push_back(step);
        }
    }
    // The drive's "X:\" is kept, and the steps are joined after it.
    AnsiString resolved = Copy(path, 1, 3);
    for (std::size_t i = 0; i < steps.size(); ++i)
        resolved += (i ? "\\" : "") + steps[i];
    return resolved;
}

// The typed or picked name: a folder moves the listing there, a file ends the dialog.
// A folder picked from the list leaves the name field as the user typed it; a folder
// typed into the name field has been used, so the field empties.
void Accept(HWND dialog, AnsiString name, bool typed) {
    DialogState& s = State(dialog);
    if (name.IsEmpty())
        return;
    // A list item such as "[Dati]" becomes "Dati", and "[..]" becomes "..". Only typed names go
    // through FullForm.
    if (name.Length() >= 2 && name[1] == '[' && name[name.Length()] == ']')
        name = Copy(name, 2, name.Length() - 2);
    else if (typed)
        name = FullForm(s.folder, name);
    // With "C:\Dati" shown, "a.txt" resolves to "C:\Dati\a.txt", and ".." goes to "C:\".
    const AnsiString path = Resolved(name == ".." ? ParentOf(s.folder) : IsAbsolute(name) ? name : Join(s.folder, name));
    if (IsFolder(path)) {
        s.folder = path;
        if (typed)
            SetName(dialog, "");
        Fill(dialog);
        return;
    }
    // Anything that is not a folder ends the dialog, even a name that does not exist.
    // GetOpenFileNameA checks existence afterwards, by its flags.
    s.result = path;
    s.done = true;
}

AnsiString EditText(HWND dialog) {
    HWND edit = GetDlgItem(dialog, kNameEdit);
    AnsiString text;
    text.SetLength(GetWindowTextLengthA(edit) + 1);
    text.SetLength(GetWindowTextA(edit, text.data(), text.Length()));
    return text;
}

LRESULT DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Commands that arrive while no state is attached go to DefWindowProcA.
    if (message == WM_COMMAND && UserFindWindow(window)->classData) {
        DialogState& s = State(window);
        HWND list = GetDlgItem(window, kFileList);
        const int index = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
        switch (LOWORD(wParam)) {
        case IDOK: Accept(window, EditText(window), true); return 0;
        case IDCANCEL: s.done = true; return 0;
        case kFileList:
            // Picking a file copies its name into the name field; a bracketed folder leaves the
            // field as it is.
            if (HIWORD(wParam) == LBN_SELCHANGE && index >= 0 && ItemText(list, index)[1] != '[')
                SetName(window, ItemText(list, index));
            if (HIWORD(wParam) == LBN_DBLCLK && index >= 0)
                Accept(window, ItemText(list, index), false);
            return 0;
        case kLookIn:
            if (HIWORD(wParam) == CBN_SELCHANGE) {
                // For a combo notification, lParam is the combo's own handle.
                HWND combo = reinterpret_cast<HWND>(lParam);
                const AnsiString folder = ComboText(combo, static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0)));
                if (!folder.IsEmpty() && IsFolder(folder)) {
                    s.folder = folder;
                    Fill(window);
                }
            }
            return 0;
        case kFileType:
            if (HIWORD(wParam) == CBN_SELCHANGE) {
                const LRESULT chosen = SendMessageA(reinterpret_cast<HWND>(lParam), CB_GETCURSEL, 0, 0);
                if (chosen >= 0) {
                    // The combo counts from 0, while filter indexes count from 1.
                    s.filterIndex = static_cast<DWORD>(chosen) + 1;
                    s.patterns = FilterPatterns(s.filter, s.filterIndex);
                    Fill(window);
                }
            }
            return 0;
        default: return 0;
        }
    }
    if (message == WM_CLOSE) {
        State(window).done = true;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND Child(HWND dialog, const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id, DWORD ex = 0) {
    HWND c = CreateWindowExA(ex, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, dialog,
                             reinterpret_cast<HMENU>(static_cast<DWORD_PTR>(id)), nullptr, nullptr);
    SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    return c;
}

HWND BuildDialog(const OPENFILENAMEA& ofn, const AnsiString& folder) {
    UserRegisterSystemClass(kDialogClass, 0, DialogProcedure, reinterpret_cast<HBRUSH>(static_cast<DWORD_PTR>(COLOR_BTNFACE + 1)),
                            LoadCursorA(nullptr, IDC_ARROW));
    const char* title = ofn.lpstrTitle ? ofn.lpstrTitle : "Apri";
    constexpr SIZE kSize{420, 360};
    // An owner that is no longer a window is ignored for placement, which then centres the dialog
    // on the screen.
    const POINT at = UserPlaceOverOwner(ofn.hwndOwner && IsWindow(ofn.hwndOwner) ? ofn.hwndOwner : nullptr, kSize);
    HWND dialog = CreateWindowExA(WS_EX_DLGMODALFRAME, kDialogClass, title, WS_POPUP | WS_CAPTION | WS_SYSMENU, at.x, at.y,
                                  kSize.cx, kSize.cy, ofn.hwndOwner, nullptr, nullptr, nullptr);
    auto state = std::make_shared<DialogState>();
    state->folder = folder;
    state->filter = ofn.lpstrFilter;
    const std::vector<AnsiString> types = FilterNames(ofn.lpstrFilter);
    // Out-of-range indexes are pulled into range: with 3 filters, 0 becomes 1 and 7 becomes 3.
    // With no filter it is always 1.
    state->filterIndex = std::clamp<DWORD>(ofn.nFilterIndex, 1, std::max<DWORD>(static_cast<DWORD>(types.size()), 1));
    state->patterns = FilterPatterns(ofn.lpstrFilter, state->filterIndex);
    UserFindWindow(dialog)->classData = state;
    Child(dialog, "STATIC", "Cerca in:", SS_NOPREFIX, 8, 11, 62, 16, -1);
    HWND lookIn = Child(dialog, "COMBOBOX", "", CBS_DROPDOWNLIST | WS_TABSTOP, 72, 8, 332, 21, kLookIn);
    HWND list = Child(dialog, "LISTBOX", "", LBS_NOTIFY | WS_TABSTOP, 8, 36, 396, 190, kFileList, WS_EX_CLIENTEDGE);
    Child(dialog, "STATIC", "Nome file:", SS_NOPREFIX, 8, 237, 70, 16, -1);
    HWND edit = Child(dialog, "EDIT", "", ES_AUTOHSCROLL | WS_TABSTOP, 80, 234, 324, 21, kNameEdit, WS_EX_CLIENTEDGE);
    Child(dialog, "STATIC", "Tipo file:", SS_NOPREFIX, 8, 266, 70, 16, -1);
    HWND type = Child(dialog, "COMBOBOX", "", CBS_DROPDOWNLIST | WS_TABSTOP, 80, 262, 324, 21, kFileType);
    for (const AnsiString& name : types)
        SendMessageA(type, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    // The placeholder entry gives CB_SETCURSEL an item to select at position 0.
    if (types.empty())
        SendMessageA(type, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("*.*"));
    SendMessageA(type, CB_SETCURSEL, state->filterIndex - 1, 0);
    HWND ok = Child(dialog, "BUTTON", "&Apri", BS_DEFPUSHBUTTON | WS_TABSTOP, 248, 294, 75, 23, IDOK);
    HWND cancel = Child(dialog, "BUTTON", "Annulla", WS_TABSTOP, 329, 294, 75, 23, IDCANCEL);
    state->tabOrder = {lookIn, list, edit, type, ok, cancel};
    Fill(dialog);
    // An initial name in lpstrFile is shown selected, so typing replaces it.
    if (ofn.lpstrFile && *ofn.lpstrFile)
        SetName(dialog, ofn.lpstrFile);
    ShowWindow(dialog, SW_SHOW);
    SetFocus(edit);
    return dialog;
}

bool IsDropped(HWND window) {
    const WindowObject* w = window ? UserFindWindow(window) : nullptr;
    return w && w->cls && w->cls->name == "COMBOBOX" && SendMessageA(window, CB_GETDROPPEDSTATE, 0, 0) == TRUE;
}

// Tab and Shift+Tab move along the controls; Enter opens what the focus shows (the folder
// marked in the list, else the name typed) and Escape cancels, unless a drop-down list is
// down, which takes its own keys.
bool HandleKey(HWND dialog, DialogState& state, const MSG& m) {
    HWND focus = GetFocus();
    // An open drop-down list keeps its own keys, including Enter and Escape.
    if (IsDropped(focus))
        return false;
    // The key-down has already acted, so its WM_CHAR is consumed and never reaches the focused
    // control.
    if (m.message == WM_CHAR)
        return m.wParam == '\r' || m.wParam == 0x1B || m.wParam == '\t';
    switch (m.wParam) {
    case VK_TAB: {
        const std::vector<HWND>& order = state.tabOrder;
        const auto at = std::find(order.begin(), order.end(), focus);
        const long count = static_cast<long>(order.size());
        // When the focus is on no control in the order, Tab starts from -1 and so goes to the
        // first one.
        long index = at == order.end() ? -1 : at - order.begin();
        const bool back = GetKeyState(VK_SHIFT) < 0;
        // At most one full round: disabled or hidden controls are skipped.
        for (long n = 0; n < count; ++n) {
            // Adding count keeps the index from going negative, and count - 1 is one step back:
            // from 0 with 6 controls, Shift+Tab goes to 5.
            index = (index + (back ? count - 1 : 1) + count) % count;
            HWND next = order[static_cast<size_t>(index)];
            if (IsWindowEnabled(next) && IsWindowVisible(next)) {
                SetFocus(next);
                if (GetDlgCtrlID(next) == kNameEdit)
                    SendMessageA(next, EM_SETSEL, 0, -1);
                break;
            }
        }
        return true;
    }
    case VK_RETURN: {
        // Enter on the focused Cancel button cancels rather than opening.
        if (focus && GetDlgCtrlID(focus) == IDCANCEL) {
            state.done = true;
            return true;
        }
        HWND list = GetDlgItem(dialog, kFileList);
        const int index = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
        // Enter in the list opens a marked folder; in any other case, the name typed is accepted.
        if (focus == list && index >= 0 && ItemText(list, index)[1] == '[')
            Accept(dialog, ItemText(list, index), false);
        else
            Accept(dialog, EditText(dialog), true);
        return true;
    }
    case VK_ESCAPE: state.done = true; return true;
    default: return false;
    }
}

// The filter index is passed back even when the user cancels; the result is empty then.
std::optional<AnsiString> RunDialog(const OPENFILENAMEA& ofn, const AnsiString& folder, DWORD& filterIndex) {
    HWND dialog = BuildDialog(ofn, folder);
    auto state = std::static_pointer_cast<DialogState>(UserFindWindow(dialog)->classData);
    UserRunModalLoop(dialog, ofn.hwndOwner, [&](const MSG& m) { return HandleKey(dialog, *state, m); },
                     [&] { return state->done; });
    DestroyWindow(dialog);
    filterIndex = state->filterIndex;
    return state->result;
}

AnsiString StartFolder(const OPENFILENAMEA& ofn) {
    // An initial folder that does not exist falls back to the current directory.
    if (ofn.lpstrInitialDir && *ofn.lpstrInitialDir && IsFolder(ofn.lpstrInitialDir))
        return ofn.lpstrInitialDir;
    return FileSystem::CurrentDirectory();
}

// Writes the chosen path into the caller's buffers, as the original reports it.
BOOL Deliver(OPENFILENAMEA* ofn, const AnsiString& path) {
    // When the buffer is too small, its first WORD gets the size needed, capped at 0xFFFF, but
    // only if the buffer holds at least 2 characters. A 40-character path reports 41.
    if (static_cast<DWORD>(path.Length()) + 1 > ofn->nMaxFile) {
        if (ofn->nMaxFile >= 2) {
            const WORD needed = static_cast<WORD>(std::min(path.Length() + 1, 0xFFFF));
            std::memcpy(ofn->lpstrFile, &needed, sizeof needed);
        }
        LastError() = FNERR_BUFFERTOOSMALL;
        return FALSE;
    }
    std::memcpy(ofn->lpstrFile, path.c_str(), static_cast<size_t>(path.Length()) + 1);
    int slash = path.Length();
    while (slash > 0 && path[slash] != '\\')
        --slash;
    int dot = path.Length();
    while (dot > slash && path[dot] != '.')
        --dot;
    // The 1-based position of the last backslash is the 0-based index of the name. For
    // "C:\Dati\a.txt" the name is at 8 and the extension at 10. Without an extension, the offset
    // points at the terminator.
    ofn->nFileOffset = static_cast<WORD>(slash);
    ofn->nFileExtension = static_cast<WORD>(dot > slash ? dot : path.Length());
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
        const AnsiString name = Copy(path, slash + 1, path.Length());
        // The file title is cut to fit its buffer and always terminated.
        const size_t count = std::min<size_t>(static_cast<size_t>(name.Length()), ofn->nMaxFileTitle - 1);
        std::memcpy(ofn->lpstrFileTitle, name.c_str(), count);
        ofn->lpstrFileTitle[count] = '\0';
    }
    // The current directory moves to the file's folder unless OFN_NOCHANGEDIR is set.
    if (!(ofn->Flags & OFN_NOCHANGEDIR) && slash > 0)
        FileSystem::ChangeDirectory(ParentOf(path));
    return TRUE;
}

}  // namespace

bool UserMatchesFilter(const AnsiString& name, const AnsiString& patterns) {
    int start = 1;
    // Patterns are split at ';' and lose their leading spaces: "*.txt; *.log" matches "a.log".
    for (int i = 1; i <= patterns.Length() + 1; ++i) {
        if (i <= patterns.Length() && patterns[i] != ';')
            continue;
        AnsiString pattern = Copy(patterns, start, i - start);
        while (!pattern.IsEmpty() && pattern[1] == ' ')
            pattern = Copy(pattern, 2, pattern.Length());
        // "*.*" matches names without a dot as well.
        if (pattern == "*.*" || WildcardMatch(pattern.c_str(), name.c_str()))
            return true;
        start = i + 1;
    }
    return false;
}

BOOL GetOpenFileNameA(OPENFILENAMEA* ofn) {
    LastError() = 0;
    // The structure must reach at least pvReserved, and lpstrFile is required.
    if (!ofn || ofn->lStructSize < offsetof(OPENFILENAMEA, pvReserved) || !ofn->lpstrFile) {
        LastError() = CDERR_STRUCTSIZE;
        return FALSE;
    }
    const AnsiString folder = StartFolder(*ofn);
    DWORD filterIndex = ofn->nFilterIndex;
    // A responder replaces the dialog. It may answer a relative name, which is joined to the start
    // folder below.
    std::optional<AnsiString> chosen = Responder() ? Responder()(*ofn) : RunDialog(*ofn, folder, filterIndex);
    // A cancel answers FALSE and leaves the extended error at 0.
    if (!chosen || chosen->IsEmpty())
        return FALSE;
    // The file type the user last chose is reported back, as the original does.
    if (ofn->lpstrFilter)
        ofn->nFilterIndex = filterIndex;
    AnsiString path = IsAbsolute(*chosen) ? *chosen : Join(folder, *chosen);
    // These checks fail with FALSE and no extended error, and write nothing into the buffers.
    if ((ofn->Flags & OFN_FILEMUSTEXIST) && !IsFile(path))
        return FALSE;
    if ((ofn->Flags & OFN_PATHMUSTEXIST) && !IsFolder(ParentOf(path)))
        return FALSE;
    return Deliver(ofn, path);
}

DWORD CommDlgExtendedError() { return LastError(); }

void UserSetOpenFileResponder(OpenFileResponder responder) { Responder() = std::move(responder); }
