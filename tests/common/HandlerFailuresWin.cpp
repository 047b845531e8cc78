/*
 * Tells the window-procedure and callback failures a test provoked on purpose from those it did
 * not, and words the latter for a report. Everything rests on differences of the framework's
 * failure count: a scope notes the count when it opens and, when it closes, adds the growth to a
 * shared atomic total of expected failures. The watch notes both numbers in Begin, and Unexpected
 * subtracts the growth of one from the growth of the other. A scope must therefore have closed
 * before Unexpected is called, or its failures still count as unexpected.
 */
#include "tests/common/HandlerFailuresWin.h"

#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <cstdio>

#include "framework/win/HandlerFailure.h"
#include "framework/win/Wnd.h"

namespace trovtest {
namespace {

// The failures that scopes expected, since the program started.
std::atomic<long> g_expectedHandlerFailures{0};

struct NamedMessage {
    unsigned message;
    const char* name;
};

// Searched from the top by MessageName, so the first entry with a given value supplies the name.
// Control-specific messages are left out because their numbers from WM_USER up mean different
// things to different window classes.
const NamedMessage kMessageNames[] = {
    {WM_NULL, "WM_NULL"}, {WM_CREATE, "WM_CREATE"}, {WM_DESTROY, "WM_DESTROY"}, {WM_MOVE, "WM_MOVE"},
    {WM_SIZE, "WM_SIZE"}, {WM_ACTIVATE, "WM_ACTIVATE"}, {WM_SETFOCUS, "WM_SETFOCUS"},
    {WM_KILLFOCUS, "WM_KILLFOCUS"}, {WM_ENABLE, "WM_ENABLE"}, {WM_SETREDRAW, "WM_SETREDRAW"},
    {WM_SETTEXT, "WM_SETTEXT"}, {WM_GETTEXT, "WM_GETTEXT"}, {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
    {WM_PAINT, "WM_PAINT"}, {WM_CLOSE, "WM_CLOSE"}, {WM_ERASEBKGND, "WM_ERASEBKGND"},
    {WM_SHOWWINDOW, "WM_SHOWWINDOW"}, {WM_SETTINGCHANGE, "WM_SETTINGCHANGE"}, {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
    {WM_SETCURSOR, "WM_SETCURSOR"}, {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"}, {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
    {WM_DRAWITEM, "WM_DRAWITEM"}, {WM_MEASUREITEM, "WM_MEASUREITEM"}, {WM_SETFONT, "WM_SETFONT"},
    {WM_GETFONT, "WM_GETFONT"}, {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
    {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"}, {WM_NOTIFY, "WM_NOTIFY"}, {WM_HELP, "WM_HELP"},
    {WM_CONTEXTMENU, "WM_CONTEXTMENU"}, {WM_STYLECHANGED, "WM_STYLECHANGED"}, {WM_GETICON, "WM_GETICON"},
    {WM_SETICON, "WM_SETICON"}, {WM_NCCREATE, "WM_NCCREATE"}, {WM_NCDESTROY, "WM_NCDESTROY"},
    {WM_NCCALCSIZE, "WM_NCCALCSIZE"}, {WM_NCHITTEST, "WM_NCHITTEST"}, {WM_NCPAINT, "WM_NCPAINT"},
    {WM_NCACTIVATE, "WM_NCACTIVATE"}, {WM_GETDLGCODE, "WM_GETDLGCODE"}, {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"},
    {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"}, {WM_NCLBUTTONUP, "WM_NCLBUTTONUP"}, {WM_KEYDOWN, "WM_KEYDOWN"},
    {WM_KEYUP, "WM_KEYUP"}, {WM_CHAR, "WM_CHAR"}, {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"}, {WM_SYSKEYUP, "WM_SYSKEYUP"},
    {WM_SYSCHAR, "WM_SYSCHAR"}, {WM_INITDIALOG, "WM_INITDIALOG"}, {WM_COMMAND, "WM_COMMAND"},
    {WM_SYSCOMMAND, "WM_SYSCOMMAND"}, {WM_TIMER, "WM_TIMER"}, {WM_HSCROLL, "WM_HSCROLL"},
    {WM_VSCROLL, "WM_VSCROLL"}, {WM_INITMENU, "WM_INITMENU"}, {WM_INITMENUPOPUP, "WM_INITMENUPOPUP"},
    {WM_MENUSELECT, "WM_MENUSELECT"}, {WM_ENTERIDLE, "WM_ENTERIDLE"}, {WM_CTLCOLOREDIT, "WM_CTLCOLOREDIT"},
    {WM_CTLCOLORLISTBOX, "WM_CTLCOLORLISTBOX"}, {WM_CTLCOLORBTN, "WM_CTLCOLORBTN"},
    {WM_CTLCOLORDLG, "WM_CTLCOLORDLG"}, {WM_CTLCOLORSTATIC, "WM_CTLCOLORSTATIC"}, {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
    {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"}, {WM_LBUTTONUP, "WM_LBUTTONUP"}, {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
    {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"}, {WM_RBUTTONUP, "WM_RBUTTONUP"}, {WM_MBUTTONDOWN, "WM_MBUTTONDOWN"},
    {WM_MBUTTONUP, "WM_MBUTTONUP"}, {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"}, {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
    {WM_ENTERMENULOOP, "WM_ENTERMENULOOP"}, {WM_EXITMENULOOP, "WM_EXITMENULOOP"}, {WM_SIZING, "WM_SIZING"},
    {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"}, {WM_MOVING, "WM_MOVING"}, {WM_MDIACTIVATE, "WM_MDIACTIVATE"},
    {WM_ENTERSIZEMOVE, "WM_ENTERSIZEMOVE"}, {WM_EXITSIZEMOVE, "WM_EXITSIZEMOVE"}, {WM_DROPFILES, "WM_DROPFILES"},
    {WM_MOUSEHOVER, "WM_MOUSEHOVER"}, {WM_MOUSELEAVE, "WM_MOUSELEAVE"}, {WM_NCMOUSELEAVE, "WM_NCMOUSELEAVE"},
    {WM_CUT, "WM_CUT"}, {WM_COPY, "WM_COPY"}, {WM_PASTE, "WM_PASTE"}, {WM_CLEAR, "WM_CLEAR"}, {WM_UNDO, "WM_UNDO"},
    {WM_PRINT, "WM_PRINT"}, {WM_PRINTCLIENT, "WM_PRINTCLIENT"}, {WM_THEMECHANGED, "WM_THEMECHANGED"},
    {WM_SYSCOLORCHANGE, "WM_SYSCOLORCHANGE"}, {WM_DISPLAYCHANGE, "WM_DISPLAYCHANGE"}, {WM_GETOBJECT, "WM_GETOBJECT"},
    {WM_CANCELMODE, "WM_CANCELMODE"}, {WM_QUERYENDSESSION, "WM_QUERYENDSESSION"}, {WM_QUIT, "WM_QUIT"},
};

// Builds one sentence from the failure record. The class and the exception text may be empty, and
// each has its own wording for that case.
std::string DescribeFailure(const AFX_HANDLER_FAILURE& failure)
{
    std::string text;
    // A callback failure is described without a message or window class, so neither field is read
    // here.
    if (failure.bCallback) {
        text = "a C callback (a sort comparison, an enumeration, a hook, a timer procedure)";
    } else {
        text = "the handler of " + MessageName(failure.nMsg);
        if (failure.szClass[0] != '\0')
            text += std::string(" in a window of ") + failure.szClass;
    }
    text += failure.szWhat[0] != '\0' ? std::string(" let ") + failure.szWhat + " escape" : " let an exception escape";
    return text;
}

} // namespace

ExpectHandlerFailures::ExpectHandlerFailures() : m_start(AfxGetWndProcExceptionCount()) {}

// The failures join the expected total only here, at the end of the scope; until then Count alone
// shows them.
ExpectHandlerFailures::~ExpectHandlerFailures() { g_expectedHandlerFailures += Count(); }

long ExpectHandlerFailures::Count() const { return AfxGetWndProcExceptionCount() - m_start; }

void HandlerFailureWatch::Begin()
{
    m_start = AfxGetWndProcExceptionCount();
    m_expectedAtStart = g_expectedHandlerFailures.load();
}

// Returns an empty string when nothing unexpected happened since Begin or the previous call. If
// the failure count went from 5 to 8 and the expected total from 2 to 4, then 3 - 2 = 1 failure is
// reported.
std::string HandlerFailureWatch::Unexpected()
{
    const long now = AfxGetWndProcExceptionCount();
    const long expected = g_expectedHandlerFailures.load();
    const long unexpected = (now - m_start) - (expected - m_expectedAtStart);
    // Both baselines move before the early return, so the next call starts from here and a failure
    // is not reported twice.
    m_start = now;
    m_expectedAtStart = expected;
    if (unexpected <= 0)
        return std::string();
    // Only the last failure's record is fetched, so several failures yield a count and one
    // description.
    std::string text = DescribeFailure(AfxGetLastWndProcException());
    if (unexpected > 1)
        text = std::to_string(unexpected) + " handler failures; the last: " + text;
    return text;
}

// Tries the table first, then registered names, then an offset from WM_APP or WM_USER, and last
// the bare number. The hexadecimal value is part of every result: WM_PAINT gives "WM_PAINT
// (0x000F)".
std::string MessageName(unsigned message)
{
    // Holds the longest case, "0x" with eight digits and the terminator, 11 characters.
    char number[16];
    std::snprintf(number, sizeof number, "0x%04X", message);
    for (const NamedMessage& named : kMessageNames)
        if (named.message == message)
            return std::string(named.name) + " (" + number + ")";
    char name[128] = "";
    // RegisterWindowMessage and RegisterClipboardFormat draw on the same range and name table,
    // which is why a clipboard call can name a window message. When it finds no name it returns 0
    // and the number is printed below.
    if (message >= 0xC000 && message <= 0xFFFF && ::GetClipboardFormatNameA(message, name, sizeof name) > 0)
        return std::string("the registered message \"") + name + "\" (" + number + ")";
    char relative[48];
    // WM_APP is 0x8000 and WM_USER 0x0400, so 0x8005 becomes "WM_APP+5 (0x8005)" and 0x0464
    // becomes "WM_USER+100 (0x0464)".
    if (message >= WM_APP && message < 0xC000)
        std::snprintf(relative, sizeof relative, "WM_APP+%u (%s)", message - WM_APP, number);
    else if (message >= WM_USER && message < WM_APP)
        std::snprintf(relative, sizeof relative, "WM_USER+%u (%s)", message - WM_USER, number);
    else
        std::snprintf(relative, sizeof relative, "message %s", number);
    return relative;
}

} // namespace trovtest
