// Modal loops of the message box and the common dialogs.
#include "platform/win/user/ModalLoop.h"

#include "platform/win/user/WindowObject.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace {

char Folded(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// The letter a caption marks with "&" ("&&" is a plain "&"), 0 when none.
char MarkedKey(HWND window) {
    char caption[256] = "";
    GetWindowTextA(window, caption, sizeof caption);
    for (const char* p = caption; (p = std::strchr(p, '&')) && p[1]; p += 2)
        if (p[1] != '&')
            return p[1];
    return 0;
}

bool IsButton(HWND window) {
    char cls[32] = "";
    GetClassNameA(window, cls, sizeof cls);
    return std::strcmp(cls, "BUTTON") == 0;
}

}  // namespace

// A letter one button marks presses it; a letter several mark cannot tell which one is
// meant, so it only takes the focus to the next of them after the focused control.
bool UserPressMnemonic(HWND dialog, char key) {
    if (!key)
        return false;
    std::vector<HWND> marking;
    std::size_t afterFocus = 0;  // how many of them come before or at the focused control
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsButton(child) && IsWindowVisible(child) && IsWindowEnabled(child) && Folded(MarkedKey(child)) == Folded(key))
            marking.push_back(child);
        if (child == GetFocus())
            afterFocus = marking.size();
    }
    if (marking.empty())
        return false;
    if (marking.size() == 1)
        SendMessageA(marking.front(), BM_CLICK, 0, 0);
    else
        SetFocus(marking[afterFocus % marking.size()]);
    return true;
}

bool UserRunModalLoop(HWND dialog, HWND owner, const std::function<bool(const MSG&)>& handleKey,
                      const std::function<bool()>& done) {
    const bool ownerEnabled = owner && IsWindowEnabled(owner);
    if (ownerEnabled)
        EnableWindow(owner, FALSE);
    bool inputLeft = true;
    while (IsWindow(dialog) && !done()) {
        MSG m{};
        if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (!WaitMessage()) {
                inputLeft = false;
                break;
            }
            continue;
        }
        if ((m.message == WM_KEYDOWN || m.message == WM_CHAR) && handleKey(m))
            continue;
        if (m.message == WM_SYSCHAR && UserPressMnemonic(dialog, static_cast<char>(m.wParam)))
            continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    if (ownerEnabled && IsWindow(owner))
        EnableWindow(owner, TRUE);
    return inputLeft;
}

POINT UserPlaceOverOwner(HWND owner, SIZE size) {
    RECT screen{};
    GetWindowRect(GetDesktopWindow(), &screen);
    RECT area = screen;
    if (owner)
        GetWindowRect(UserTopLevelOf(owner), &area);
    const LONG x = area.left + ((area.right - area.left) - size.cx) / 2;
    const LONG y = area.top + ((area.bottom - area.top) - size.cy) / 2;
    return {std::max(screen.left, std::min(x, screen.right - size.cx)),
            std::max(screen.top, std::min(y, screen.bottom - size.cy))};
}
