// The context menu of the single-line edit: Undo, Cut, Copy, Paste, Delete and Select All,
// each enabled as it applies, shown at a screen point.
#pragma once

#include "platform/win/user/User.h"

struct EditMenuState {
    bool canUndo;
    bool hasSelection;
    bool readOnly;
    bool password;  // its text is hidden: nothing of it goes to the clipboard
    bool canPaste;
    bool allSelected;
};

// Shows the menu for `edit`; answers the message of the chosen item (WM_UNDO, WM_CUT,
// WM_COPY, WM_PASTE, WM_CLEAR, or EM_SETSEL for Select All), 0 when it was dismissed.
UINT UserTrackEditMenu(HWND edit, POINT at, const EditMenuState& state);
