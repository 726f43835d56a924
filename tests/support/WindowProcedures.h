// Window procedures as programs handle them around the library: a plain subclass put on a
// window with SetWindowLongPtr above whatever procedure it has, and the count of object
// instances (the class library's bound window procedures) still free.
#pragma once

#include "platform/classlib/Forms.h"
#include "platform/win/user/User.h"

#include <map>
#include <vector>

// The procedure each plainly subclassed window had before.
inline std::map<HWND, WNDPROC>& PlainPrevious()
{
    static std::map<HWND, WNDPROC> previous;
    return previous;
}

// Hands every message on to the procedure it replaced; forgets the window with its last one.
inline LRESULT PlainSubclass(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC previous = PlainPrevious()[window];
    if (msg == WM_NCDESTROY) PlainPrevious().erase(window);
    return CallWindowProcA(previous, window, msg, wParam, lParam);
}

inline void SubclassPlainly(HWND window)
{
    PlainPrevious()[window] = reinterpret_cast<WNDPROC>(GetWindowLongA(window, GWL_WNDPROC));
    SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&PlainSubclass));
}

// Takes every free object instance; the caller gives them back.
inline std::vector<WNDPROC> TakeObjectInstances()
{
    std::vector<WNDPROC> taken;
    try {
        for (;;) taken.push_back(MakeObjectInstance(TWndMethod()));
    } catch (const EOutOfResources&) {
    }
    return taken;
}

inline void GiveObjectInstances(const std::vector<WNDPROC>& taken)
{
    for (WNDPROC instance : taken) FreeObjectInstance(instance);
}

// How many object instances can still be made.
inline int FreeObjectInstances()
{
    const std::vector<WNDPROC> taken = TakeObjectInstances();
    GiveObjectInstances(taken);
    return static_cast<int>(taken.size());
}
