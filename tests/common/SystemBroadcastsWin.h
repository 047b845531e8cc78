#pragma once
// The system's own news to every top-level window of the desktop, sent the
// way the system sends it when a user changes colours or settings, or a
// program realizes a palette: the
// windows of the calling thread hear it at once, through their window
// procedures, and child windows hear only what their top-level windows
// pass on.  Nothing of the system's state changes, so that the programs
// beside a test (other test programs of the prefix) see no new colour or
// setting.
#include "framework/win/WinSdk.h"

namespace trovtest {

// New system colours (WM_SYSCOLORCHANGE): SetSysColors, here with the
// window colour the system has now.
inline bool BroadcastSysColorChange()
{
    const int index = COLOR_WINDOW;
    const COLORREF colour = ::GetSysColor(index);
    return ::SetSysColors(1, &index, &colour) != FALSE;
}

// A changed system setting (WM_SETTINGCHANGE with the setting's code), as
// SystemParametersInfo with SPIF_SENDCHANGE announces it.
inline bool BroadcastSettingChange(UINT uAction)
{
    static const char kNoSection[] = "";
    DWORD_PTR result = 0;
    return ::SendMessageTimeoutA(HWND_BROADCAST, WM_SETTINGCHANGE, uAction, (LPARAM)kNoSection, SMTO_ABORTIFHUNG,
                                 5000, &result) != 0;
}

// Another window realized a palette of its own (WM_PALETTECHANGED with
// that window), as the system tells every top-level window then.
inline bool BroadcastPaletteChange(HWND hRealizedBy)
{
    DWORD_PTR result = 0;
    return ::SendMessageTimeoutA(HWND_BROADCAST, WM_PALETTECHANGED, WPARAM(hRealizedBy), 0, SMTO_ABORTIFHUNG, 5000,
                                 &result) != 0;
}

} // namespace trovtest
