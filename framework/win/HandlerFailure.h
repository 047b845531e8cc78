#pragma once
// What the last handler that let an exception escape was on, beside the
// count of such failures (AfxGetWndProcExceptionCount, framework/win/Wnd.h):
// the window procedure and the guards of framework/win/Wnd.h record both.
#include "framework/Types.h"

struct AFX_HANDLER_FAILURE {
    UINT nMsg = 0;          // the message its handler was on
    BOOL bCallback = FALSE; // a C callback (a sort comparison, a hook, a timer procedure): no message
    char szClass[64] = "";  // the class of the window object whose handler it was, when it still lives
    char szWhat[192] = "";  // what was thrown, its type and text (read where it was caught)
};

AFX_HANDLER_FAILURE AfxGetLastWndProcException();
