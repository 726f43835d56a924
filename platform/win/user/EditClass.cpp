// The single-line "EDIT" class: text, selection, caret, keyboard and mouse editing,
// clipboard commands, one level of undo, the context menu and the EM_ messages of a
// single-line edit.
#include "platform/win/gdi/Gdi.h"
#include "platform/win/user/Caret.h"
#include "platform/win/user/Clipboard.h"
#include "platform/win/user/ControlDrawing.h"
#include "platform/win/user/EditContextMenu.h"
#include "platform/win/user/EditUndo.h"
#include "platform/win/user/StandardClasses.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Implements a single-line text edit window in which each window keeps an EditData record holding
// the selection, the scroll offset, the limit, the password character, the undo record and the
// margins. Keys, characters, mouse clicks, the context menu and the EM_ and WM_ messages all
// change the text through ReplaceSelection, or move the selection through MoveCaret, SetSel or
// SelectAll. Each change ends in Refresh, which scrolls the caret into view, repaints and moves
// the system caret. Positions are 0-based character counts, while the AnsiString helpers index
// from 1, so text[pos] is the character just before position pos.
constexpr int kDefaultLimit = 0x7FFFFFFE;
// Default gap in pixels between the client edge and the text, on each side.
constexpr int kMargin = 1;

// Per-window state reached through Data; anchor and caret may be in either order, and SelStart and
// SelEnd order them.
struct EditData {
    int anchor = 0;  // selection: anchor and caret, 0-based character positions
    int caret = 0;
    int scroll = 0;  // pixels scrolled to the left
    bool modified = false;
    int limit = kDefaultLimit;
    // A zero password character shows the text plainly; any other value is drawn in place of every
    // character.
    char password = 0;
    EditUndo undo;
    // True while a left-button drag extends the selection under mouse capture.
    bool selecting = false;
    int leftMargin = kMargin;
    int rightMargin = kMargin;
};

EditData& Data(HWND window) { return UserClassData<EditData>(window); }
AnsiString& Text(HWND window) { return UserFindWindow(window)->text; }
DWORD Style(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }
int SelStart(const EditData& d) { return std::min(d.anchor, d.caret); }
int SelEnd(const EditData& d) { return std::max(d.anchor, d.caret); }

// Masking keeps one shown character per real one, so positions and widths measured on the shown
// string still match the text.
AnsiString Shown(HWND window) {
    const EditData& d = Data(window);
    const AnsiString& text = Text(window);
    return d.password ? StringOfChar(d.password, text.Length()) : text;
}

// Pixel width of the first count shown characters in the control's font; count is capped at the
// length, so TextWidth(window, 0) is 0.
int TextWidth(HWND window, int count) {
    const AnsiString shown = Shown(window);
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, UserControlFont(window));
    SIZE size{};
    GetTextExtentPoint32A(dc, shown.c_str(), std::min(count, shown.Length()), &size);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return size.cx;
}

int LineHeight(HWND window) { return UserControlFontHeight(window); }

int ClientWidth(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    // GetClientRect always gives left 0, so right is the width.
    return r.right;
}

// Character position nearest to a client x coordinate.
int PositionAt(HWND window, int x) {
    const EditData& d = Data(window);
    const int target = x + d.scroll - d.leftMargin;
    const int length = Text(window).Length();
    int previous = 0;
    for (int i = 1; i <= length; ++i) {
        const int width = TextWidth(window, i);
        if (target < (previous + width) / 2 + (width - previous) % 2)
            return i - 1;
        previous = width;
    }
    return length;
}

// Scrolls only when the caret leaves the visible band. Off the right it sits at the right edge;
// off the left it lands a third into the band. With visible 90, caret x 30 and scroll 60, scroll
// becomes max(0, 30 - 30) = 0.
void ScrollToCaret(HWND window) {
    EditData& d = Data(window);
    const int x = TextWidth(window, d.caret);
    const int visible = ClientWidth(window) - d.leftMargin - d.rightMargin;
    if (x - d.scroll > visible)
        d.scroll = x - visible;
    if (x < d.scroll)
        d.scroll = std::max(0, x - visible / 3);
}

void PlaceCaret(HWND window) {
    // The caret exists only while focused (it is created in WM_SETFOCUS), so an unfocused edit
    // skips moving it.
    if (GetFocus() != window)
        return;
    const EditData& d = Data(window);
    const int height = LineHeight(window);
    RECT r{};
    GetClientRect(window, &r);
    // Vertically centred like the text in Paint, and offset by the same margin and scroll.
    SetCaretPos(d.leftMargin + TextWidth(window, d.caret) - d.scroll, std::max(0, (r.bottom - height) / 2));
}

// Scroll must be recomputed before both painting and placing the caret, as both subtract it.
void Refresh(HWND window) {
    ScrollToCaret(window);
    InvalidateRect(window, nullptr, TRUE);
    PlaceCaret(window);
}

// SetText sends the same two notifications without this, so a programmatic set leaves the modified
// flag clear.
void Changed(HWND window) {
    Data(window).modified = true;
    UserNotifyParent(window, EN_UPDATE);
    UserNotifyParent(window, EN_CHANGE);
}

using UndoKind = EditUndo::Kind;

// Replaces the selection by `insert`, keeping the limit, case and digit rules of the style.
// An undoable change is recorded as `kind`; any other one leaves nothing to undo, as what
// was recorded before no longer fits the text.
bool ReplaceSelection(HWND window, AnsiString insert, bool undoable, UndoKind kind = UndoKind::Other) {
    EditData& d = Data(window);
    AnsiString& text = Text(window);
    const DWORD style = Style(window);
    if (style & ES_UPPERCASE)
        for (int i = 1; i <= insert.Length(); ++i) insert[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(insert[i])));
    if (style & ES_LOWERCASE)
        for (int i = 1; i <= insert.Length(); ++i) insert[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(insert[i])));
    const int start = SelStart(d), end = SelEnd(d);
    // Room is the limit minus the text that survives the replacement. With limit 10, length 8 and
    // two characters selected, room is 4, so inserting "abcdef" keeps "abcd" and sends EN_MAXTEXT.
    const int room = d.limit - (text.Length() - (end - start));
    if (room < insert.Length()) {
        insert = Copy(insert, 1, std::max(room, 0));
        UserNotifyParent(window, EN_MAXTEXT);
    }
    // Nothing inserted and nothing selected means no change: no undo entry, no notification and a
    // false result.
    if (insert.IsEmpty() && start == end)
        return false;
    if (undoable)
        d.undo.Record(start, Copy(text, start + 1, end - start), insert.Length(), kind);
    else
        d.undo.Clear();
    // Copy counts from 1, so start + 1 is the first selected character and end + 1 the first one
    // after the selection.
    text = Copy(text, 1, start) + insert + Copy(text, end + 1, text.Length());
    d.anchor = d.caret = start + insert.Length();
    Refresh(window);
    Changed(window);
    return true;
}

bool ReadOnly(HWND window) { return (Style(window) & ES_READONLY) != 0; }

void CopySelection(HWND window) {
    const EditData& d = Data(window);
    // A masked text or an empty selection leaves the clipboard untouched.
    if (d.password || SelStart(d) == SelEnd(d))
        return;
    if (!OpenClipboard(window))
        return;
    EmptyClipboard();
    UserSetClipboardText(Copy(Text(window), SelStart(d) + 1, SelEnd(d) - SelStart(d)));
    CloseClipboard();
}

// A hidden text never reaches the clipboard, so it is not cut either: it would be lost.
void Cut(HWND window) {
    if (ReadOnly(window) || Data(window).password)
        return;
    CopySelection(window);
    ReplaceSelection(window, "", true);
}

void Paste(HWND window) {
    if (ReadOnly(window))
        return;
    AnsiString text = UserClipboardText();
    // Only the text before the first line break is kept; a carriage return is looked for first,
    // then a line feed.
    const int stop = Pos("\r", text) ? Pos("\r", text) : Pos("\n", text);
    if (stop)
        text = Copy(text, 1, stop - 1);
    ReplaceSelection(window, text, true);
}

// Takes the last change back, the text that comes back selected.
void Undo(HWND window) {
    EditData& d = Data(window);
    if (!d.undo.CanUndo() || ReadOnly(window))
        return;
    // The restored span is selected, with the caret at its end.
    const EditUndo::Restored restored = d.undo.Undo(Text(window));
    d.anchor = restored.start;
    d.caret = restored.start + restored.length;
    Refresh(window);
    Changed(window);
}

void SelectAll(HWND window) {
    EditData& d = Data(window);
    d.anchor = 0;
    d.caret = Text(window).Length();
    d.undo.EndRun();
    Refresh(window);
}

void MoveCaret(HWND window, int position, bool extend) {
    EditData& d = Data(window);
    d.undo.EndRun();
    // Clamping lets callers pass caret - 1 at position 0 or caret + 1 at the end.
    d.caret = std::clamp(position, 0, Text(window).Length());
    if (!extend)
        d.anchor = d.caret;
    Refresh(window);
}

// Letters, digits, the underscore and every byte from 0xC0 up count as word characters.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0xC0 || c == '_'; }

// Skips the non-word characters before pos, then the word before them, so the caret lands at the
// start of that word.
int WordLeft(const AnsiString& text, int pos) {
    while (pos > 0 && !IsWordChar(text[pos])) --pos;
    while (pos > 0 && IsWordChar(text[pos])) --pos;
    return pos;
}

// Skips the rest of the current word, then the gap after it. In "ab  cd" from 0 it stops at 2,
// then at 4, the start of "cd".
int WordRight(const AnsiString& text, int pos) {
    const int length = text.Length();
    while (pos < length && IsWordChar(text[pos + 1])) ++pos;
    while (pos < length && !IsWordChar(text[pos + 1])) ++pos;
    return pos;
}

LRESULT KeyDown(HWND window, WPARAM key) {
    EditData& d = Data(window);
    // GetKeyState is negative while the key is held; Shift extends the selection instead of
    // collapsing it.
    const bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
    const AnsiString& text = Text(window);
    switch (key) {
    case VK_LEFT: MoveCaret(window, control ? WordLeft(text, d.caret) : d.caret - 1, shift); break;
    case VK_RIGHT: MoveCaret(window, control ? WordRight(text, d.caret) : d.caret + 1, shift); break;
    case VK_HOME: MoveCaret(window, 0, shift); break;
    case VK_END: MoveCaret(window, text.Length(), shift); break;
    case VK_DELETE:
        if (ReadOnly(window))
            break;
        if (shift) {
            Cut(window);
        } else {
            // With no selection, Delete first selects the one character after the caret; at the
            // end the selection stays empty and ReplaceSelection changes nothing.
            if (SelStart(d) == SelEnd(d))
                d.caret = std::min(d.caret + 1, text.Length());
            ReplaceSelection(window, "", true, UndoKind::Delete);
        }
        break;
    // Ctrl+Insert copies and Shift+Insert pastes.
    case VK_INSERT:
        if (control) CopySelection(window);
        else if (shift) Paste(window);
        break;
    default: break;
    }
    return 0;
}

LRESULT Char(HWND window, WPARAM code) {
    EditData& d = Data(window);
    const char c = static_cast<char>(code);
    // Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z arrive as these control codes.
    switch (c) {
    case 0x01: SelectAll(window); return 0;
    case 0x03: CopySelection(window); return 0;
    case 0x16: Paste(window); return 0;
    case 0x18: Cut(window); return 0;
    case 0x1A: Undo(window); return 0;
    case '\b':
        if (ReadOnly(window))
            return 0;
        // An empty selection grows one character to the left of the caret; at position 0 nothing
        // is selected and the backspace does nothing.
        if (SelStart(d) == SelEnd(d) && d.anchor > 0)
            d.anchor = d.caret - 1;
        ReplaceSelection(window, "", true, UndoKind::Backspace);
        return 0;
    default: break;
    }
    const auto u = static_cast<unsigned char>(c);
    // Remaining control codes and DEL are not inserted.
    if (u < 0x20 || u == 0x7F || ReadOnly(window))
        return 0;
    // ES_NUMBER filters only typed characters; pasted and EM_REPLACESEL text skip this test.
    if ((Style(window) & ES_NUMBER) && !(c >= '0' && c <= '9'))
        return 0;
    ReplaceSelection(window, AnsiString(c), true, UndoKind::Typing);
    return 0;
}

LRESULT MouseDown(HWND window, LPARAM lParam, bool dbl) {
    // Focus handlers may destroy the window, so it is checked before its data is used.
    SetFocus(window);
    if (!IsWindow(window))
        return 0;
    EditData& d = Data(window);
    const int pos = PositionAt(window, GET_X_LPARAM(lParam));
    if (dbl) {
        const AnsiString& text = Text(window);
        // Grows outward from the clicked position while the neighbouring characters are word
        // characters; between two non-word characters the selection stays empty.
        int start = pos, end = pos;
        while (start > 0 && IsWordChar(text[start])) --start;
        while (end < text.Length() && IsWordChar(text[end + 1])) ++end;
        d.anchor = start;
        d.caret = end;
        d.undo.EndRun();
        Refresh(window);
        return 0;
    }
    // Capture plus selecting lets WM_MOUSEMOVE extend the selection until WM_LBUTTONUP or loss of
    // capture.
    SetCapture(window);
    d.selecting = true;
    MoveCaret(window, pos, GetKeyState(VK_SHIFT) < 0);
    return 0;
}

void Paint(HWND window, HDC dc) {
    const EditData& d = Data(window);
    RECT client{};
    GetClientRect(window, &client);
    // A disabled or read-only edit asks for the static colours instead of the edit colours.
    const bool plain = !IsWindowEnabled(window) || ReadOnly(window);
    HBRUSH background = UserControlColours(window, dc, plain ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    FillRect(dc, &client, background);
    HGDIOBJ old = SelectObject(dc, UserControlFont(window));
    if (!IsWindowEnabled(window))
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    const AnsiString shown = Shown(window);
    const int top = std::max<int>(0, (client.bottom - LineHeight(window)) / 2);
    const int x = d.leftMargin - d.scroll;
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, x, top, shown.c_str(), shown.Length());
    // The selection is drawn only while focused, unless ES_NOHIDESEL keeps it.
    const bool showSelection = GetFocus() == window || (Style(window) & ES_NOHIDESEL);
    if (showSelection && SelStart(d) != SelEnd(d)) {
        // The selection is filled over the text already drawn, and its characters are drawn again
        // in the highlight colour.
        const int left = x + TextWidth(window, SelStart(d));
        RECT sel{left, top, x + TextWidth(window, SelEnd(d)), top + LineHeight(window)};
        FillRect(dc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        const AnsiString part = Copy(shown, SelStart(d) + 1, SelEnd(d) - SelStart(d));
        TextOutA(dc, left, top, part.c_str(), part.Length());
    }
    SelectObject(dc, old);
}

// The menu of a right click (or of the keyboard, lParam -1: at the caret); the chosen item
// runs as its message.
void ContextMenu(HWND window, LPARAM lParam) {
    if (GetFocus() != window)
        SetFocus(window);
    if (!IsWindow(window))
        return;
    const EditData& d = Data(window);
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // An lParam of -1 comes from the keyboard; the menu then opens at the caret, converted to
    // screen coordinates.
    if (static_cast<DWORD>(lParam) == 0xFFFFFFFF) {
        RECT client{};
        GetClientRect(window, &client);
        at = {d.leftMargin + TextWidth(window, d.caret) - d.scroll, client.bottom / 2};
        ClientToScreen(window, &at);
    }
    const int length = Text(window).Length();
    const EditMenuState state{d.undo.CanUndo(), SelStart(d) != SelEnd(d), ReadOnly(window), d.password != 0,
                              IsClipboardFormatAvailable(CF_TEXT) != FALSE, SelStart(d) == 0 && SelEnd(d) == length};
    const UINT chosen = UserTrackEditMenu(window, at, state);
    // The window may be gone once the menu closes; 0 means nothing was chosen.
    if (!chosen || !IsWindow(window))
        return;
    // Select All is sent as EM_SETSEL 0, -1, which SetSel turns into the whole text.
    if (chosen == EM_SETSEL)
        SendMessageA(window, EM_SETSEL, 0, -1);
    else
        SendMessageA(window, chosen, 0, 0);
}

LRESULT GetSel(HWND window, WPARAM start, LPARAM end) {
    const EditData& d = Data(window);
    // The WPARAM and LPARAM, when nonzero, point to DWORDs that receive the positions; the return
    // value packs only the low 16 bits of each.
    if (start) *reinterpret_cast<DWORD*>(start) = static_cast<DWORD>(SelStart(d));
    if (end) *reinterpret_cast<DWORD*>(end) = static_cast<DWORD>(SelEnd(d));
    return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(SelStart(d)), static_cast<WORD>(SelEnd(d))));
}

LRESULT SetSel(HWND window, WPARAM start, LPARAM end) {
    EditData& d = Data(window);
    const int length = Text(window).Length();
    auto s = static_cast<int>(static_cast<LONG>(start));
    auto e = static_cast<int>(static_cast<LONG>(end));
    // A negative start collapses the selection onto the caret. Otherwise an end of -1 or past the
    // text means the end, and a start past the text is clamped. A start above the end leaves the
    // caret at the end, at the lower position.
    if (s < 0) {
        d.anchor = d.caret;
    } else {
        if (e < 0 || e > length) e = length;
        d.anchor = std::min(s, length);
        d.caret = e;
    }
    d.undo.EndRun();
    Refresh(window);
    return 0;
}

LRESULT GetLine(HWND window, LPARAM buffer) {
    if (!buffer)
        return 0;
    char* out = reinterpret_cast<char*>(buffer);
    WORD size = 0;
    // The first WORD of the buffer gives its size in characters and is then overwritten by the
    // text; no terminating zero is written.
    std::memcpy(&size, out, sizeof(size));
    const AnsiString& text = Text(window);
    const int count = std::min<int>(size, text.Length());
    std::memcpy(out, text.c_str(), static_cast<size_t>(count));
    return count;
}

LRESULT SetText(HWND window, LPARAM text) {
    EditData& d = Data(window);
    AnsiString value = text ? reinterpret_cast<LPCSTR>(text) : "";
    // Text longer than the limit is cut to it, and the new text counts as unmodified with nothing
    // to undo.
    Text(window) = Copy(value, 1, d.limit);
    d.anchor = d.caret = 0;
    d.scroll = 0;
    d.modified = false;
    d.undo.Clear();
    Refresh(window);
    UserNotifyParent(window, EN_UPDATE);
    UserNotifyParent(window, EN_CHANGE);
    return TRUE;
}

LRESULT EditMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    EditData& d = Data(window);
    switch (message) {
    case EM_GETSEL: return GetSel(window, wParam, lParam);
    case EM_SETSEL: return SetSel(window, wParam, lParam);
    case EM_REPLACESEL: ReplaceSelection(window, lParam ? reinterpret_cast<LPCSTR>(lParam) : "", wParam != 0); return 0;
    case EM_GETMODIFY: return d.modified ? TRUE : FALSE;
    case EM_SETMODIFY: d.modified = wParam != 0; return 0;
    // Zero, or anything above the default, sets the default limit.
    case EM_LIMITTEXT: d.limit = wParam ? static_cast<int>(std::min<WPARAM>(wParam, kDefaultLimit)) : kDefaultLimit; return 0;
    case EM_GETLIMITTEXT: return d.limit;
    case EM_SETREADONLY:
        SetWindowLongA(window, GWL_STYLE, wParam ? (Style(window) | ES_READONLY) : (Style(window) & ~ES_READONLY));
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    case EM_SETPASSWORDCHAR: d.password = static_cast<char>(wParam); Refresh(window); return 0;
    case EM_GETPASSWORDCHAR: return static_cast<BYTE>(d.password);
    case EM_CANUNDO: return d.undo.CanUndo() ? TRUE : FALSE;
    case EM_UNDO: Undo(window); return TRUE;
    case EM_EMPTYUNDOBUFFER: d.undo.Clear(); return 0;
    case EM_GETLINECOUNT: return 1;
    case EM_LINEINDEX: return (static_cast<LONG>(wParam) <= 0) ? 0 : -1;
    case EM_LINEFROMCHAR: return 0;
    case EM_LINELENGTH: return Text(window).Length();
    case EM_GETLINE: return GetLine(window, lParam);
    case EM_GETFIRSTVISIBLELINE: return 0;
    case EM_SCROLLCARET: Refresh(window); return TRUE;
    case EM_SETMARGINS:
        // The low word of lParam gives the left margin and the high word the right one, each
        // applied only when its flag is set.
        if (wParam & EC_LEFTMARGIN) d.leftMargin = LOWORD(static_cast<DWORD_PTR>(lParam));
        if (wParam & EC_RIGHTMARGIN) d.rightMargin = HIWORD(static_cast<DWORD_PTR>(lParam));
        Refresh(window);
        return 0;
    case EM_GETMARGINS: return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(d.leftMargin), static_cast<WORD>(d.rightMargin)));
    case EM_POSFROMCHAR: {
        const int index = static_cast<int>(wParam);
        if (index < 0 || index > Text(window).Length())
            return -1;
        // The x coordinate goes in the low word and the y coordinate, always 0, in the high word.
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(d.leftMargin + TextWidth(window, index) - d.scroll), 0));
    }
    case EM_CHARFROMPOS: return PositionAt(window, GET_X_LPARAM(lParam));
    case EM_GETRECT: {
        RECT r{};
        GetClientRect(window, &r);
        r.left += d.leftMargin;
        r.right -= d.rightMargin;
        if (lParam) *reinterpret_cast<RECT*>(lParam) = r;
        return 0;
    }
    default: return 0;
    }
}

LRESULT EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The EM_ range is handled before the data lookup of the general switch.
    if (message >= EM_GETSEL && message <= EM_CHARFROMPOS)
        return EditMessage(window, message, wParam, lParam);
    EditData& d = Data(window);
    switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT: return SetText(window, lParam);
    case WM_CHAR: return Char(window, wParam);
    case WM_KEYDOWN: return KeyDown(window, wParam);
    case WM_LBUTTONDOWN: return MouseDown(window, lParam, false);
    case WM_LBUTTONDBLCLK: return MouseDown(window, lParam, true);
    case WM_MOUSEMOVE:
        if (d.selecting && GetCapture() == window)
            MoveCaret(window, PositionAt(window, GET_X_LPARAM(lParam)), true);
        return 0;
    case WM_LBUTTONUP:
        if (d.selecting) {
            d.selecting = false;
            if (GetCapture() == window)
                ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED: d.selecting = false; return 0;
    case WM_SETFOCUS:
        // A 1-pixel caret as tall as a line is created before PlaceCaret, which acts only on the
        // focused window.
        CreateCaret(window, nullptr, 1, LineHeight(window));
        PlaceCaret(window);
        ShowCaret(window);
        InvalidateRect(window, nullptr, TRUE);
        UserNotifyParent(window, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        DestroyCaret();
        InvalidateRect(window, nullptr, TRUE);
        UserNotifyParent(window, EN_KILLFOCUS);
        return 0;
    case WM_CUT: Cut(window); return 0;
    case WM_COPY: CopySelection(window); return 0;
    case WM_PASTE: Paste(window); return 0;
    case WM_CLEAR: if (!ReadOnly(window)) ReplaceSelection(window, "", true); return 0;
    case WM_UNDO: Undo(window); return TRUE;
    case WM_CONTEXTMENU: ContextMenu(window, lParam); return 0;
    case WM_SIZE: Refresh(window); return 0;
    case WM_SETFONT: {
        // Refresh runs after the default handling, so scroll and caret are recomputed after the
        // font change.
        LRESULT r = DefWindowProcA(window, message, wParam, lParam);
        Refresh(window);
        return r;
    }
    case WM_ENABLE: InvalidateRect(window, nullptr, TRUE); return 0;
    default: break;
    }
    LRESULT painted = 0;
    // The paint helper draws the whole client with Paint and reports whether it took the message.
    if (UserPaintWholeClient(window, message, wParam, Paint, painted))
        return painted;
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

void UserRegisterEditClass() {
    // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to reach MouseDown.
    UserRegisterSystemClass("EDIT", CS_DBLCLKS | CS_PARENTDC, EditProcedure, nullptr, LoadCursorA(nullptr, IDC_IBEAM));
}
