#pragma once
// The library's message box with OK and Cancel, in the form of the modal
// end drivers' message box (tests/common/ModalEndDriverWin.h).
#include "ui/controls/ZUDPMessageBox.h"

namespace trovtest {

inline int LibraryMessageBox(HWND hWndOwner, const char* text, const char* caption)
{
    return ThemedMessageBoxEx(hWndOwner, text, caption, MB_OKCANCEL);
}

} // namespace trovtest
