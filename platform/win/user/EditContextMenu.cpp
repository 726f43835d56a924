// The single-line edit's context menu, as the system's edit shows it.
#include "platform/win/user/EditContextMenu.h"

#include "platform/win/user/Menus.h"
#include "platform/win/user/Messages.h"

namespace {

// Builds and shows the popup menu for a single-line edit, enabling each item from the
// EditMenuState the edit passes in, and returns the message of the chosen item. Cut and Copy stay
// grey for a masked text, and Undo, Cut, Paste and Delete stay grey when the edit is read-only.
struct Item {
    UINT message;  // 0: a separator
    const char* caption;
    bool enabled;
};

}  // namespace

UINT UserTrackEditMenu(HWND edit, POINT at, const EditMenuState& s) {
    const bool writable = !s.readOnly;
    const Item items[] = {
        {WM_UNDO, "&Undo", s.canUndo && writable},
        {0, nullptr, false},
        {WM_CUT, "Cu&t", s.hasSelection && writable && !s.password},
        {WM_COPY, "&Copy", s.hasSelection && !s.password},
        {WM_PASTE, "&Paste", s.canPaste && writable},
        {WM_CLEAR, "&Delete", s.hasSelection && writable},
        {0, nullptr, false},
        {EM_SETSEL, "Select &All", !s.allSelected},
    };
    HMENU menu = CreatePopupMenu();
    for (const Item& item : items) {
        if (!item.message)
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenuA(menu, MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED), item.message, item.caption);
    }
    // TPM_RETURNCMD returns the chosen item's message, or 0 when dismissed, and TPM_NONOTIFY sends
    // no command notifications, so the caller sends the message itself.
    const BOOL chosen = TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0,
                                       edit, nullptr);
    DestroyMenu(menu);
    return static_cast<UINT>(chosen);
}
