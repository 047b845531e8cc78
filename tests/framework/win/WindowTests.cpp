// Windows and message maps: dispatch with typed handlers, attaching objects
// at creation (class procedure and creation hook), handle maps, reflection,
// self-deleting objects and exceptions that escape handlers.
#include "framework/win/WinApp.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/ListCtrl.h"
#include "framework/win/DC.h"
#include "framework/win/Menu.h"
#include "framework/win/ImageList.h"
#include "framework/win/ThreadState.h"
#include "framework/Exceptions.h"
#include "framework/win/HandlerFailure.h"
#include "tests/common/EmptyTemplateDialogWin.h"
#include "tests/common/HandlerFailuresWin.h"
#include "tests/common/LoopBoundWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using trovtest::InitFrameworkForTests;
using trovtest::PumpUntil;

namespace {

const UINT WM_TEST_PLAIN = WM_APP + 1;
const UINT WM_TEST_THROW = WM_APP + 2;
const UINT WM_TEST_ATTACHED = WM_APP + 3;
UINT g_registeredTestMessage = ::RegisterWindowMessageA("TROV_TEST_REGISTERED");

// A window that records what its handlers saw.
class CRecordingWnd : public CWnd {
public:
    std::vector<std::string> log;
    BOOL attachedAtNcCreate = FALSE;
    BOOL attachedAtCreate = FALSE;
    int sizeCx = -1;
    int sizeCy = -1;
    UINT rangeId = 0;
    WPARAM plainWParam = 0;
    LPARAM plainLParam = 0;
    int createResult = 0;
    BOOL singleEnabled = FALSE;   // what command 500's update handler says

    BOOL CreateHidden(CWnd* pParent = nullptr, DWORD style = WS_POPUP)
    {
        return CreateEx(0, nullptr, "recording", style, 0, 0, 200, 100, pParent != nullptr ? pParent->GetSafeHwnd() : nullptr, nullptr);
    }

protected:
    BOOL OnNcCreate(LPCREATESTRUCT lpcs)
    {
        attachedAtNcCreate = FromHandlePermanent(m_hWnd) == this;
        return CWnd::OnNcCreate(lpcs);
    }
    int OnCreate(LPCREATESTRUCT lpcs)
    {
        attachedAtCreate = FromHandlePermanent(m_hWnd) == this;
        log.push_back("create");
        if (CWnd::OnCreate(lpcs) == -1)
            return -1;
        return createResult;
    }
    void OnSize(UINT nType, int cx, int cy)
    {
        CWnd::OnSize(nType, cx, cy);
        sizeCx = cx;
        sizeCy = cy;
        log.push_back("size");
    }
    LRESULT OnPlain(WPARAM wParam, LPARAM lParam)
    {
        plainWParam = wParam;
        plainLParam = lParam;
        log.push_back("plain");
        return 1234;
    }
    LRESULT OnRegistered(WPARAM wParam, LPARAM)
    {
        log.push_back("registered");
        return (LRESULT)wParam * 2;
    }
    LRESULT OnThrow(WPARAM, LPARAM)
    {
        log.push_back("throw");
        AfxThrowNotSupportedException();
    }
    void OnCommandRange(UINT nID)
    {
        rangeId = nID;
        log.push_back("range");
    }
    void OnSingleCommand() { log.push_back("single"); }
    void OnUpdateSingle(CCmdUI* pCmdUI) { pCmdUI->Enable(singleEnabled); }
    void OnDestroy()
    {
        log.push_back("destroy");
        CWnd::OnDestroy();
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordingWnd, CWnd)
    ON_WM_NCCREATE()
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_TEST_PLAIN, &CRecordingWnd::OnPlain)
    ON_MESSAGE(WM_TEST_THROW, &CRecordingWnd::OnThrow)
    ON_REGISTERED_MESSAGE(g_registeredTestMessage, &CRecordingWnd::OnRegistered)
    ON_COMMAND(500, &CRecordingWnd::OnSingleCommand)
    ON_UPDATE_COMMAND_UI(500, &CRecordingWnd::OnUpdateSingle)
    ON_COMMAND_RANGE(600, 610, &CRecordingWnd::OnCommandRange)
END_MESSAGE_MAP()

// A derived map adds handlers; what it does not list reaches the base map.
class CDerivedRecordingWnd : public CRecordingWnd {
public:
    BOOL derivedSaw = FALSE;

protected:
    LRESULT OnPlainDerived(WPARAM wParam, LPARAM lParam)
    {
        derivedSaw = TRUE;
        return OnPlain(wParam, lParam) + 1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedRecordingWnd, CRecordingWnd)
    ON_MESSAGE(WM_TEST_PLAIN, &CDerivedRecordingWnd::OnPlainDerived)
END_MESSAGE_MAP()

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { InitFrameworkForTests(); }
    void TearDown() override { AfxDeleteTempMaps(); }
};

TEST_F(WindowTest, CreationAttachesTheObjectBeforeTheFirstMessages)
{
    CRecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateHidden());
    EXPECT_TRUE(wnd.attachedAtNcCreate);
    EXPECT_TRUE(wnd.attachedAtCreate);
    EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(wnd.m_hWnd));
    EXPECT_EQ(&wnd, CWnd::FromHandle(wnd.m_hWnd));
    HWND hWnd = wnd.m_hWnd;
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    EXPECT_EQ("destroy", wnd.log.back());
}

// Wrappers that may be missing (no parent, no owner, no menu) stand for no
// handle, without calling a member function through a null pointer.
TEST_F(WindowTest, AMissingWrapperStandsForNoHandle)
{
    EXPECT_EQ(nullptr, AfxSafeHwnd(nullptr));
    EXPECT_EQ(nullptr, AfxSafeHandle(static_cast<const CGdiObject*>(nullptr)));
    EXPECT_EQ(nullptr, AfxSafeHandle(static_cast<const CImageList*>(nullptr)));
    EXPECT_EQ(nullptr, AfxSafeHdc(nullptr));
    EXPECT_EQ(nullptr, AfxSafeHmenu(nullptr));

    CRecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateHidden());
    EXPECT_EQ(wnd.m_hWnd, AfxSafeHwnd(&wnd));
    wnd.MoveWindow(30, 40, 100, 50);
    POINT point = {1, 2};
    wnd.MapWindowPoints(nullptr, &point, 1);   // no window: to the screen
    POINT expected = {1, 2};
    ::ClientToScreen(wnd.m_hWnd, &expected);
    EXPECT_EQ(expected.x, point.x);
    EXPECT_EQ(expected.y, point.y);
    EXPECT_FALSE(wnd.IsChild(nullptr));
    {
        CClientDC screen(nullptr);   // no window: the screen's DC
        EXPECT_NE(nullptr, screen.m_hDC);
    }
    wnd.DestroyWindow();
}

TEST_F(WindowTest, CreateFailsCleanlyWhenOnCreateRefuses)
{
    CRecordingWnd wnd;
    wnd.createResult = -1;
    EXPECT_FALSE(wnd.CreateHidden());
    EXPECT_EQ(nullptr, wnd.m_hWnd);
}

// A failed creation leaves the system's reason as the thread's last error,
// and none when the window was refused without one (its OnCreate answered
// -1): never the error of an earlier call, nor the "no such class" of the
// look-up that found a class not registered yet, which a program would
// take for the reason.
TEST_F(WindowTest, AFailedCreationLeavesTheSystemsReasonAsTheLastError)
{
    const struct {
        const char* name;
        LPCSTR lpszClass;   // null: a class registered for this case
        HWND hWndParent;
        int createResult;
        DWORD expected;
    } cases[] = {
        {"refused by OnCreate", nullptr, nullptr, -1, 0},
        {"a class never registered", "TrovNoSuchClass", nullptr, 0, DWORD(ERROR_CLASS_DOES_NOT_EXIST)},
        {"a parent that is no window", nullptr, (HWND)(UINT_PTR)0x7ff0, 0, DWORD(ERROR_INVALID_WINDOW_HANDLE)},
    };
    int registered = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LPCSTR lpszClass = c.lpszClass;
        char name[64];
        if (lpszClass == nullptr) {
            // Registered here, in the program's first call that needs it.
            std::snprintf(name, sizeof(name), "TrovLastErrorTest%d", ++registered);
            WNDCLASSA wc = {};
            wc.lpfnWndProc = &AfxWndProc;
            wc.hInstance = AfxGetInstanceHandle();
            wc.lpszClassName = name;
            ::SetLastError(ERROR_FILE_NOT_FOUND);
            ASSERT_TRUE(AfxRegisterClass(&wc));
            EXPECT_EQ(DWORD(ERROR_FILE_NOT_FOUND), ::GetLastError()) << "registering leaves the caller's error";
            ASSERT_TRUE(AfxRegisterClass(&wc));
            EXPECT_EQ(DWORD(ERROR_FILE_NOT_FOUND), ::GetLastError()) << "and so does finding it registered";
            lpszClass = name;
        }
        CRecordingWnd wnd;
        wnd.createResult = c.createResult;
        ::SetLastError(ERROR_FILE_NOT_FOUND);
        EXPECT_FALSE(wnd.CreateEx(0, lpszClass, "failing", c.hWndParent != nullptr ? WS_CHILD : WS_POPUP, 0, 0,
                                  20, 20, c.hWndParent, nullptr));
        EXPECT_EQ(c.expected, ::GetLastError());
        EXPECT_EQ(nullptr, wnd.m_hWnd);
    }
}

TEST_F(WindowTest, MessagesReachTheirTypedHandlers)
{
    CRecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateHidden());

    EXPECT_EQ(1234, wnd.SendMessage(WM_TEST_PLAIN, 7, 9));
    EXPECT_EQ(7u, wnd.plainWParam);
    EXPECT_EQ(9, wnd.plainLParam);

    EXPECT_EQ(42, wnd.SendMessage(g_registeredTestMessage, 21, 0));

    wnd.SetWindowPos(nullptr, 0, 0, 150, 80, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    CRect rect;
    wnd.GetClientRect(&rect);
    EXPECT_EQ(rect.Width(), wnd.sizeCx);
    EXPECT_EQ(rect.Height(), wnd.sizeCy);

    // A message without a handler gets the default processing.
    wnd.SetWindowText("caption");
    CString text;
    wnd.GetWindowText(text);
    EXPECT_STREQ("caption", text);
    wnd.DestroyWindow();
}

TEST_F(WindowTest, CommandsAndRangesAreRoutedById)
{
    CRecordingWnd wnd;
    wnd.singleEnabled = TRUE;
    ASSERT_TRUE(wnd.CreateHidden());
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(500, 0), 0);
    EXPECT_EQ("single", wnd.log.back());
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(605, 0), 0);
    EXPECT_EQ("range", wnd.log.back());
    EXPECT_EQ(605u, wnd.rangeId);
    size_t before = wnd.log.size();
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(611, 0), 0);   // outside every entry
    EXPECT_EQ(before, wnd.log.size());
    wnd.DestroyWindow();
}

TEST_F(WindowTest, UpdateHandlersSetTheStateOfMenuItems)
{
    CRecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateHidden());
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 500, "Single");
    menu.AppendMenu(MF_STRING, 700, "No handler");
    wnd.SendMessage(WM_INITMENUPOPUP, (WPARAM)menu.m_hMenu, 0);
    EXPECT_TRUE(menu.GetMenuState(500, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(menu.GetMenuState(700, MF_BYCOMMAND) & MF_GRAYED);
    wnd.DestroyWindow();
}

// A command chosen from a menu or an accelerator whose update handler
// disables it now does not run, whatever the menu showed when it was
// chosen; the command is taken all the same.  A control's notification is
// the control's and is not asked.
TEST_F(WindowTest, ACommandItsUpdateHandlerDisablesRunsNotFromAMenuOrAnAccelerator)
{
    const struct {
        const char* what;
        WORD nCode;            // 0 a menu, 1 an accelerator, or a control's notification
        bool bFromControl;
        BOOL bEnabled;         // what the update handler says
        bool bRuns;
    } cases[] = {
        {"a menu command, disabled", 0, false, FALSE, false},
        {"an accelerator, disabled", 1, false, FALSE, false},
        {"a menu command, enabled", 0, false, TRUE, true},
        {"an accelerator, enabled", 1, false, TRUE, true},
        {"a button's click, disabled by the command's handler", BN_CLICKED, true, FALSE, true},
    };
    for (const auto& c : cases) {
        CRecordingWnd wnd;
        wnd.singleEnabled = c.bEnabled;
        ASSERT_TRUE(wnd.CreateHidden());
        HWND hButton = ::CreateWindowExA(0, "BUTTON", "Single", WS_CHILD | BS_PUSHBUTTON, 0, 0, 40, 20, wnd.m_hWnd,
                                         (HMENU)500, nullptr, nullptr);
        ASSERT_NE(nullptr, hButton);
        const LPARAM from = c.bFromControl ? (LPARAM)hButton : 0;
        const size_t before = wnd.log.size();
        wnd.SendMessage(WM_COMMAND, MAKEWPARAM(500, c.nCode), from);
        const bool bRan = wnd.log.size() > before && wnd.log.back() == "single";
        EXPECT_EQ(c.bRuns, bRan) << c.what;
        wnd.DestroyWindow();
    }
}

TEST_F(WindowTest, DerivedMapsComeBeforeTheirBase)
{
    CDerivedRecordingWnd wnd;
    wnd.singleEnabled = TRUE;
    ASSERT_TRUE(wnd.CreateHidden());
    EXPECT_EQ(1235, wnd.SendMessage(WM_TEST_PLAIN, 1, 2));
    EXPECT_TRUE(wnd.derivedSaw);
    // Entries of the base map still work for the derived class.
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(500, 0), 0);
    EXPECT_EQ("single", wnd.log.back());
    wnd.DestroyWindow();
}

TEST_F(WindowTest, AnExceptionFromAHandlerStaysInsideTheWindowProcedure)
{
    CRecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateHidden());
    {
        trovtest::ExpectHandlerFailures expected;
        EXPECT_EQ(0, wnd.SendMessage(WM_TEST_THROW));
        EXPECT_EQ(1, expected.Count());
    }
    EXPECT_EQ("throw", wnd.log.back());
    const AFX_HANDLER_FAILURE failure = AfxGetLastWndProcException();
    EXPECT_EQ(WM_TEST_THROW, failure.nMsg);
    EXPECT_FALSE(failure.bCallback);
    EXPECT_NE(nullptr, std::strstr(failure.szClass, "CRecordingWnd")) << failure.szClass;
    EXPECT_NE(nullptr, std::strstr(failure.szWhat, "CNotSupportedException")) << failure.szWhat;
    // The window still works afterwards.
    EXPECT_EQ(1234, wnd.SendMessage(WM_TEST_PLAIN));
    wnd.DestroyWindow();
}

TEST_F(WindowTest, TemporaryObjectsWrapForeignWindowsUntilIdle)
{
    HWND hWnd = ::CreateWindowExA(0, "STATIC", "foreign", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    CWnd* pTemp = CWnd::FromHandle(hWnd);
    ASSERT_NE(nullptr, pTemp);
    EXPECT_EQ(hWnd, pTemp->m_hWnd);
    EXPECT_EQ(pTemp, CWnd::FromHandle(hWnd));   // the same temporary until idle
    CString text;
    pTemp->GetWindowText(text);
    EXPECT_STREQ("foreign", text);

    // Idle clean-up deletes the wrapper but leaves the window.
    AfxDeleteTempMaps();
    EXPECT_TRUE(::IsWindow(hWnd));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));

    // Attaching makes the object permanent; FromHandle then answers it.
    CWnd wnd;
    ASSERT_TRUE(wnd.Attach(hWnd));
    EXPECT_EQ(&wnd, CWnd::FromHandle(hWnd));
    EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(hWnd));
    EXPECT_EQ(hWnd, wnd.Detach());
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    EXPECT_TRUE(::IsWindow(hWnd));   // detaching never destroys
    ::DestroyWindow(hWnd);
}

TEST_F(WindowTest, SubclassingRoutesAForeignWindowThroughTheMapAndBack)
{
    HWND hWnd = ::CreateWindowExA(0, "STATIC", "sub", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, hWnd);
    WNDPROC original = (WNDPROC)::GetWindowLongPtrA(hWnd, GWLP_WNDPROC);
    {
        CRecordingWnd wnd;
        ASSERT_TRUE(wnd.SubclassWindow(hWnd));
        EXPECT_EQ(1234, ::SendMessageA(hWnd, WM_TEST_PLAIN, 0, 0));
        // Unhandled messages reach the original class procedure.
        ::SetWindowTextA(hWnd, "changed");
        char text[32] = {};
        ::GetWindowTextA(hWnd, text, sizeof(text));
        EXPECT_STREQ("changed", text);
        EXPECT_EQ(hWnd, wnd.UnsubclassWindow());
    }
    EXPECT_TRUE(::IsWindow(hWnd));
    EXPECT_EQ(original, (WNDPROC)::GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
    ::DestroyWindow(hWnd);
}

class CCountingEdit : public CEdit {
public:
    int chars = 0;

protected:
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
    {
        ++chars;
        CEdit::OnChar(nChar, nRepCnt, nFlags);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingEdit, CEdit)
    ON_WM_CHAR()
END_MESSAGE_MAP()

TEST_F(WindowTest, SubclassedUnicodeWindowsKeepEveryCharacter)
{
    HWND hWnd = ::CreateWindowExW(0, L"Edit", L"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, hWnd);
    CCountingEdit edit;
    ASSERT_TRUE(edit.SubclassWindow(hWnd));
    EXPECT_TRUE(::IsWindowUnicode(hWnd));
    const wchar_t text[] = L"Stra\u00dfe \u4e2d\u6587 \u0394";
    ::SetWindowTextW(hWnd, text);
    wchar_t back[64] = {};
    ::GetWindowTextW(hWnd, back, 64);
    EXPECT_STREQ(text, back);
    ::SendMessageW(hWnd, WM_CHAR, 0x4E2D, 0);
    EXPECT_EQ(1, edit.chars);
    ::GetWindowTextW(hWnd, back, 64);
    int count = 0;
    for (const wchar_t* p = back; *p != 0; p++)
        count += (*p == 0x4E2D) ? 1 : 0;
    EXPECT_EQ(2, count);   // the typed character arrived whole
    edit.UnsubclassWindow();
    ::DestroyWindow(hWnd);
}

// ---------------------------------------------------------------------------
// Objects that delete themselves, and the end of a window before its object

int g_selfDeletingAlive = 0;

class CSelfDeletingWnd : public CWnd {
public:
    CSelfDeletingWnd() { ++g_selfDeletingAlive; }
    ~CSelfDeletingWnd() override { --g_selfDeletingAlive; }

protected:
    void PostNcDestroy() override { delete this; }
};

TEST_F(WindowTest, AWindowThatDeletesItselfInPostNcDestroyIsSafe)
{
    int before = g_selfDeletingAlive;
    CSelfDeletingWnd* pWnd = new CSelfDeletingWnd;
    ASSERT_TRUE(pWnd->CreateEx(0, nullptr, "self", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    HWND hWnd = pWnd->m_hWnd;
    EXPECT_EQ(before + 1, g_selfDeletingAlive);
    pWnd->DestroyWindow();
    EXPECT_EQ(before, g_selfDeletingAlive);
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
}

TEST_F(WindowTest, ChildObjectsThatDeleteThemselvesGoWithTheirParent)
{
    int before = g_selfDeletingAlive;
    CRecordingWnd parent;
    ASSERT_TRUE(parent.CreateHidden());
    for (int i = 0; i < 3; i++) {
        CSelfDeletingWnd* pChild = new CSelfDeletingWnd;
        ASSERT_TRUE(pChild->Create(nullptr, "child", WS_CHILD, CRect(0, 0, 5, 5), &parent, 100 + i));
    }
    EXPECT_EQ(before + 3, g_selfDeletingAlive);
    parent.DestroyWindow();
    EXPECT_EQ(before, g_selfDeletingAlive);
}

TEST_F(WindowTest, AnObjectThatGoesFirstTakesItsWindowWithIt)
{
    HWND hWnd = nullptr;
    {
        CRecordingWnd wnd;
        ASSERT_TRUE(wnd.CreateHidden());
        hWnd = wnd.m_hWnd;
    }
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
}

// ---------------------------------------------------------------------------
// Reflection: a control handles its own notifications

class CReflectingButton : public CButton {
public:
    int clicks = 0;
    BOOL takeClick = TRUE;

protected:
    BOOL OnClickedReflect()
    {
        ++clicks;
        return takeClick;   // FALSE lets the parent see it too
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingButton, CButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, &CReflectingButton::OnClickedReflect)
END_MESSAGE_MAP()

class CReflectingList : public CListCtrl {
public:
    int columnClicks = 0;
    int lastColumn = -1;

protected:
    void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
    {
        ++columnClicks;
        lastColumn = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem;
        *pResult = 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingList, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CReflectingList::OnColumnClick)
END_MESSAGE_MAP()

class CColorStatic : public CStatic {
public:
    CBrush brush{RGB(1, 2, 3)};

protected:
    HBRUSH CtlColor(CDC* pDC, UINT)
    {
        pDC->SetTextColor(RGB(200, 0, 0));
        return brush;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColorStatic, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class CParentWnd : public CWnd {
public:
    int parentClicks = 0;
    int parentNotifies = 0;
    UINT notifyRangeId = 0;

protected:
    void OnAction() { ++parentClicks; }
    void OnItemChanged(UINT nID, NMHDR*, LRESULT* pResult)
    {
        ++parentNotifies;
        notifyRangeId = nID;
        *pResult = 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CParentWnd, CWnd)
    ON_BN_CLICKED(10, &CParentWnd::OnAction)
    ON_NOTIFY_RANGE(LVN_COLUMNCLICK, 20, 29, &CParentWnd::OnItemChanged)
END_MESSAGE_MAP()

TEST_F(WindowTest, ControlNotificationsAreReflectedToTheControl)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    CReflectingButton button;
    ASSERT_TRUE(button.Create("Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 50, 20), &parent, 10));

    parent.SendMessage(WM_COMMAND, MAKEWPARAM(10, BN_CLICKED), (LPARAM)button.m_hWnd);
    EXPECT_EQ(1, button.clicks);
    EXPECT_EQ(0, parent.parentClicks);   // the control took it

    button.takeClick = FALSE;
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(10, BN_CLICKED), (LPARAM)button.m_hWnd);
    EXPECT_EQ(2, button.clicks);
    EXPECT_EQ(1, parent.parentClicks);   // declined: the parent's map follows

    // A real click of the button (BM_CLICK) takes the same road.
    button.takeClick = TRUE;
    button.SendMessage(BM_CLICK);
    EXPECT_EQ(3, button.clicks);
    parent.DestroyWindow();
}

TEST_F(WindowTest, NotificationsReachTheControlFirstAndTheParentOtherwise)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    CReflectingList reflecting;
    ASSERT_TRUE(reflecting.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 100, 100), &parent, 21));
    CListCtrl plain;
    ASSERT_TRUE(plain.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 100, 100), &parent, 22));

    NMLISTVIEW nm = {};
    nm.hdr.hwndFrom = reflecting.m_hWnd;
    nm.hdr.idFrom = 21;
    nm.hdr.code = LVN_COLUMNCLICK;
    nm.iSubItem = 3;
    parent.SendMessage(WM_NOTIFY, 21, (LPARAM)&nm);
    EXPECT_EQ(1, reflecting.columnClicks);
    EXPECT_EQ(3, reflecting.lastColumn);
    EXPECT_EQ(0, parent.parentNotifies);

    nm.hdr.hwndFrom = plain.m_hWnd;
    nm.hdr.idFrom = 22;
    parent.SendMessage(WM_NOTIFY, 22, (LPARAM)&nm);
    EXPECT_EQ(1, parent.parentNotifies);
    EXPECT_EQ(22u, parent.notifyRangeId);
    parent.DestroyWindow();
}

TEST_F(WindowTest, ReflectedCtlColorGivesTheControlsBrush)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    CColorStatic label;
    ASSERT_TRUE(label.Create("label", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &parent));
    HDC hDC = ::GetDC(label.m_hWnd);
    LRESULT brush = parent.SendMessage(WM_CTLCOLORSTATIC, (WPARAM)hDC, (LPARAM)label.m_hWnd);
    EXPECT_EQ((LRESULT)(HBRUSH)label.brush, brush);
    EXPECT_EQ(RGB(200, 0, 0), ::GetTextColor(hDC));
    ::ReleaseDC(label.m_hWnd, hDC);
    parent.DestroyWindow();
}

// An owner-drawn list box measures its items through its object; one whose
// object is not attached yet (a dialog's control before DDX_Control) keeps
// the height it proposed, or gets the height of its parent's font when it
// proposed none.
class CMeasuringListBox : public CListBox {
public:
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override { lpMeasureItemStruct->itemHeight = 31; }
};

TEST_F(WindowTest, OwnerDrawnItemsAreMeasuredByTheControlOrGetADefaultHeight)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    CMeasuringListBox measured;
    ASSERT_TRUE(measured.Create(WS_CHILD | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, CRect(0, 0, 100, 100), &parent, 7));
    EXPECT_EQ(31, measured.GetItemHeight(0));

    HWND unattached = ::CreateWindowExA(0, "LISTBOX", "", WS_CHILD | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 0, 0, 100,
                                        100, parent.m_hWnd, (HMENU)8, ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, unattached);
    EXPECT_GT(::SendMessageA(unattached, LB_GETITEMHEIGHT, 0, 0), 0);
    struct Case {
        UINT proposed;
        UINT expected;
    } cases[] = {{17, 17}, {0, (UINT)parent.DefaultItemHeight()}};
    for (const Case& c : cases) {
        MEASUREITEMSTRUCT mis = {ODT_LISTBOX, 8, 0, 0, c.proposed, 0};
        EXPECT_TRUE(parent.SendMessage(WM_MEASUREITEM, 8, (LPARAM)&mis));
        EXPECT_EQ(c.expected, mis.itemHeight);
    }
    TEXTMETRICA tm = {};
    HDC hDC = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
    ::GetTextMetricsA(hDC, &tm);
    ::SelectObject(hDC, old);
    ::ReleaseDC(nullptr, hDC);
    EXPECT_EQ(tm.tmHeight, parent.DefaultItemHeight());
    parent.DestroyWindow();
}

// ---------------------------------------------------------------------------
// GDI wrappers own their handles

// Objects with static lifetime, as the library's global data has: made
// before main and destroyed after every thread object, at exit.
CBrush g_staticBrush(RGB(9, 9, 9));
CFont g_staticFont;

TEST_F(WindowTest, WrappersWithStaticLifetimeAreUsable)
{
    EXPECT_EQ(&g_staticBrush, CGdiObject::FromHandle(g_staticBrush.m_hObject));
    if (g_staticFont.m_hObject == nullptr) {
        ASSERT_TRUE(g_staticFont.CreatePointFont(90, "Tahoma"));
    }
    LOGFONTA logFont = {};
    EXPECT_GT(g_staticFont.GetLogFont(&logFont), 0);
    // Destroyed after main returns; the test program's exit code tells.
}

TEST_F(WindowTest, GdiObjectsOwnTheirHandlesAndTemporariesDoNot)
{
    HGDIOBJ hPen = nullptr;
    {
        CPen pen(PS_SOLID, 1, RGB(1, 2, 3));
        hPen = pen.m_hObject;
        ASSERT_NE(nullptr, hPen);
        EXPECT_EQ(&pen, CGdiObject::FromHandle(hPen));
    }
    EXPECT_EQ(0u, ::GetObjectType(hPen));   // deleted with its object

    HBRUSH hBrush = ::CreateSolidBrush(RGB(4, 5, 6));
    CBrush* pTemp = CBrush::FromHandle(hBrush);
    ASSERT_NE(nullptr, pTemp);
    EXPECT_EQ(hBrush, (HBRUSH)*pTemp);
    AfxDeleteTempMaps();
    EXPECT_EQ((DWORD)OBJ_BRUSH, ::GetObjectType(hBrush));   // a temporary never deletes
    ::DeleteObject(hBrush);
}

TEST_F(WindowTest, DeviceContextsSelectAndRestore)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    CClientDC screen(nullptr);
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 8, 8));
    CBitmap* pOld = dc.SelectObject(&bitmap);
    ASSERT_NE(nullptr, pOld);
    dc.FillSolidRect(CRect(0, 0, 8, 8), RGB(0, 0, 255));
    EXPECT_EQ(RGB(0, 0, 255), dc.GetPixel(3, 3));
    dc.SelectObject(pOld);
}

// ---------------------------------------------------------------------------
// A message sent down a window's tree while its handlers move the windows

const UINT WM_TEST_DESCENDANT = WM_APP + 4;

// What a child does when it hears the message the walk sends down.
enum class OnHearing { Nothing, RaiseItself, LowerItself, DestroyItself };

// A child that counts the messages it hears and does what it is told then;
// it stops moving after a few times, so that a walk that comes back to it
// without end still ends and its count tells.
class CMovingChild : public CWnd {
public:
    OnHearing onHearing = OnHearing::Nothing;
    int heard = 0;

    BOOL CreateIn(HWND hWndParent, UINT nId)
    {
        return CreateEx(0, nullptr, "child", WS_CHILD, 0, 0, 10, 10, hWndParent, (HMENU)(UINT_PTR)nId);
    }

protected:
    LRESULT OnDescendant(WPARAM, LPARAM)
    {
        if (++heard > 5)
            return 0;
        switch (onHearing) {
        case OnHearing::RaiseItself:
            SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            break;
        case OnHearing::LowerItself:
            SetWindowPos(&wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            break;
        case OnHearing::DestroyItself:
            DestroyWindow();
            break;
        case OnHearing::Nothing:
            break;
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMovingChild, CWnd)
    ON_MESSAGE(WM_TEST_DESCENDANT, &CMovingChild::OnDescendant)
END_MESSAGE_MAP()

TEST_F(WindowTest, AMessageSentToTheDescendantsReachesEachOnceWhateverTheirHandlersDoToTheOrder)
{
    struct Case {
        const char* what;
        OnHearing onHearing;
    };
    const Case cases[] = {
        {"each child raises itself to the top", OnHearing::RaiseItself},
        {"each child lowers itself to the bottom", OnHearing::LowerItself},
        {"each child destroys itself", OnHearing::DestroyItself},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRecordingWnd parent;
        ASSERT_TRUE(parent.CreateHidden());
        // Three children, each with a child of its own that only listens.
        CMovingChild children[3];
        CMovingChild grandChildren[3];
        for (int i = 0; i < 3; ++i) {
            children[i].onHearing = c.onHearing;
            ASSERT_TRUE(children[i].CreateIn(parent.m_hWnd, 100 + i));
            ASSERT_TRUE(grandChildren[i].CreateIn(children[i].m_hWnd, 200 + i));
        }
        parent.SendMessageToDescendants(WM_TEST_DESCENDANT, 0, 0, TRUE, TRUE);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(1, children[i].heard) << "child " << i;
            // A child that went took its own child along before the walk
            // could reach it.
            const int expected = c.onHearing == OnHearing::DestroyItself ? 0 : 1;
            EXPECT_EQ(expected, grandChildren[i].heard) << "the child of child " << i;
        }
        parent.DestroyWindow();
    }
}

// A dialog that updates its controls at each idle pass of its modal loop
// (UpdateDialogControls with itself as the target); the update handler of
// a control tells the control, which does to the order what its row says.
// The dialog ends after its first idle pass.
class CIdleUpdatingDialog : public trovtest::CEmptyTemplateDialog {
public:
    explicit CIdleUpdatingDialog(OnHearing onHearing) : CEmptyTemplateDialog(WS_POPUP | WS_CAPTION)
    {
        for (CMovingChild& child : children)
            child.onHearing = onHearing;
    }
    CMovingChild children[3];

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        for (int i = 0; i < 3; ++i)
            children[i].CreateIn(m_hWnd, 100 + i);
        return TRUE;
    }
    LRESULT OnKickIdle(WPARAM, LPARAM lCount)
    {
        if (lCount == 0) {
            UpdateDialogControls(this, FALSE);
            EndDialog(IDOK);
        }
        return FALSE;
    }
    void OnUpdateChild(CCmdUI* pCmdUI) { pCmdUI->m_pOther->SendMessage(WM_TEST_DESCENDANT); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CIdleUpdatingDialog, trovtest::CEmptyTemplateDialog)
    ON_MESSAGE(WM_KICKIDLE, &CIdleUpdatingDialog::OnKickIdle)
    ON_UPDATE_COMMAND_UI_RANGE(100, 102, &CIdleUpdatingDialog::OnUpdateChild)
END_MESSAGE_MAP()

TEST_F(WindowTest, ADialogsIdleUpdateOfItsControlsReachesEachOnceWhateverTheirUpdatesDoToTheOrder)
{
    struct Case {
        const char* what;
        OnHearing onHearing;
    };
    const Case cases[] = {
        {"each control raises itself to the top", OnHearing::RaiseItself},
        {"each control lowers itself to the bottom", OnHearing::LowerItself},
        {"each control destroys itself", OnHearing::DestroyItself},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CIdleUpdatingDialog dialog(c.onHearing);
        EXPECT_EQ(IDOK, dialog.DoModal());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(1, dialog.children[i].heard) << "control " << i;
    }
}

} // namespace

namespace {

class CForgetfulWnd : public CWnd {
public:
    BOOL sawNcDestroy = FALSE;

protected:
    void OnNcDestroy() { sawNcDestroy = TRUE; }   // never calls CWnd's
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CForgetfulWnd, CWnd)
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

TEST(WindowEndTest, AnObjectIsDetachedEvenWhenItsHandlerSkipsTheBase)
{
    InitFrameworkForTests();
    CForgetfulWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "forgetful", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    HWND hWnd = wnd.m_hWnd;
    wnd.DestroyWindow();
    EXPECT_TRUE(wnd.sawNcDestroy);
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
}

// The windows whose object let go of them while a test listened.
std::vector<HWND>* g_heardDetached = nullptr;
void HearDetached(HWND hWnd)
{
    if (g_heardDetached != nullptr)
        g_heardDetached->push_back(hWnd);
}

// A detach handler hears once of each window whose object lets go of it,
// however that comes about, and of nothing else: not of a temporary
// wrapper deleted at idle, not of a window that has no object.
// Registering it twice does not make it hear twice.
TEST(WindowEndTest, DetachHandlersHearOnceOfEachWindowItsObjectLetsGo)
{
    InitFrameworkForTests();
    AfxRegisterWindowDetachHandler(&HearDetached);
    AfxRegisterWindowDetachHandler(&HearDetached);
    const struct {
        const char* what;
        bool heard;
        HWND (*run)();  // makes a window and lets it go; answers its handle
    } cases[] = {
        {"the window is destroyed", true,
         [] {
             CRecordingWnd wnd;
             wnd.CreateHidden();
             const HWND hWnd = wnd.m_hWnd;
             wnd.DestroyWindow();
             return hWnd;
         }},
        {"its end handler skips the base", true,
         [] {
             CForgetfulWnd wnd;
             wnd.CreateEx(0, nullptr, "forgetful", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
             const HWND hWnd = wnd.m_hWnd;
             wnd.DestroyWindow();
             return hWnd;
         }},
        {"the object goes first", true,
         [] {
             HWND hWnd = nullptr;
             {
                 CRecordingWnd wnd;
                 wnd.CreateHidden();
                 hWnd = wnd.m_hWnd;
             }
             return hWnd;
         }},
        {"the object is detached, then the window destroyed", true,
         [] {
             CRecordingWnd wnd;
             wnd.CreateHidden();
             const HWND hWnd = wnd.Detach();
             ::DestroyWindow(hWnd);
             return hWnd;
         }},
        {"a temporary wrapper goes at idle", false,
         [] {
             const HWND hWnd = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                                 nullptr, nullptr);
             CWnd::FromHandle(hWnd);
             AfxDeleteTempMaps();
             ::DestroyWindow(hWnd);
             return hWnd;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<HWND> heard;
        g_heardDetached = &heard;
        const HWND hWnd = c.run();
        g_heardDetached = nullptr;
        ASSERT_NE(nullptr, hWnd);
        EXPECT_FALSE(::IsWindow(hWnd));
        EXPECT_EQ(c.heard ? std::vector<HWND>{hWnd} : std::vector<HWND>{}, heard);
    }
}

// ---------------------------------------------------------------------------
// Attaching objects to their windows: the framework's own classes through
// their class procedure, every other class through the creation hook.

// Records the first messages its object sees and whether the creation hook
// was set then; may create a child of the framework's class from WM_CREATE.
class CAttachProbeWnd : public CWnd {
public:
    std::vector<std::string> seen;
    BOOL hookSetAtCreate = FALSE;
    BOOL attachedAtCreate = FALSE;
    CAttachProbeWnd* pChildToMake = nullptr;
    BOOL childMade = FALSE;

protected:
    void OnGetMinMaxInfo(MINMAXINFO* pInfo)
    {
        seen.push_back("minmax");
        CWnd::OnGetMinMaxInfo(pInfo);
    }
    BOOL OnNcCreate(LPCREATESTRUCT lpcs)
    {
        seen.push_back("nccreate");
        return CWnd::OnNcCreate(lpcs);
    }
    int OnCreate(LPCREATESTRUCT lpcs)
    {
        seen.push_back("create");
        hookSetAtCreate = AfxGetThreadState()->m_hHookOldCbtFilter != nullptr;
        attachedAtCreate = FromHandlePermanent(m_hWnd) == this;
        if (CWnd::OnCreate(lpcs) == -1)
            return -1;
        if (pChildToMake != nullptr)
            childMade = pChildToMake->CreateEx(0, nullptr, "inner", WS_CHILD, 0, 0, 10, 10, m_hWnd, nullptr);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CAttachProbeWnd, CWnd)
    ON_WM_GETMINMAXINFO()
    ON_WM_NCCREATE()
    ON_WM_CREATE()
END_MESSAGE_MAP()

// A class of the test's own, with the default procedure: not the
// framework's, so its windows are attached by the hook.
LPCSTR ForeignTestClass()
{
    static const char* s_name = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = AfxGetInstanceHandle();
        wc.lpszClassName = "TrovForeignAttachTest";
        ::RegisterClassA(&wc);
        return "TrovForeignAttachTest";
    }();
    return s_name;
}

TEST(WindowAttachTest, EveryKindOfWindowMeetsItsObjectBeforeItsFirstMessage)
{
    InitFrameworkForTests();
    struct Case {
        const char* what;
        LPCSTR lpszClass;    // null: the framework's own plain class
        DWORD style;
        bool parent;         // a child of a framework window
        const char* first;   // the first message the object sees
        BOOL hooked;         // the creation hook was set during WM_CREATE
    } cases[] = {
        {"framework popup", nullptr, WS_POPUP, false, "nccreate", FALSE},
        {"framework framed top-level window", nullptr, WS_OVERLAPPEDWINDOW, false, "minmax", FALSE},
        {"framework child", nullptr, WS_CHILD, true, "nccreate", FALSE},
        {"system control", "STATIC", WS_CHILD, true, "nccreate", TRUE},
        {"foreign class", ForeignTestClass(), WS_POPUP | WS_THICKFRAME, false, "minmax", TRUE},
    };
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    for (const Case& c : cases) {
        CAttachProbeWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, c.lpszClass, "probe", c.style, 0, 0, 40, 30,
                                 c.parent ? parent.m_hWnd : nullptr, nullptr))
            << c.what;
        ASSERT_FALSE(wnd.seen.empty()) << c.what;
        EXPECT_EQ(c.first, wnd.seen.front()) << c.what;
        EXPECT_TRUE(wnd.attachedAtCreate) << c.what;
        EXPECT_EQ(c.hooked, wnd.hookSetAtCreate) << c.what;
        EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(wnd.m_hWnd)) << c.what;
        // Messages after the creation reach the object too (a system
        // control through the framework's procedure in front of its own).
        EXPECT_TRUE(wnd.SetWindowPos(nullptr, 0, 0, 60, 60, SWP_NOZORDER | SWP_NOACTIVATE)) << c.what;
        wnd.DestroyWindow();
        EXPECT_EQ(nullptr, wnd.m_hWnd) << c.what;
        EXPECT_EQ(nullptr, AfxGetThreadState()->m_pWndInit) << c.what;
        EXPECT_EQ(nullptr, AfxGetThreadState()->m_hHookOldCbtFilter) << c.what;
    }
    parent.DestroyWindow();
}

// A window made inside another's creation takes its own object, and the
// outer object stays attached to the outer window.
TEST(WindowAttachTest, WindowsMadeDuringAnotherCreationTakeTheirOwnObjects)
{
    InitFrameworkForTests();
    for (LPCSTR lpszOuterClass : {LPCSTR(nullptr), LPCSTR("STATIC")}) {
        const char* what = lpszOuterClass == nullptr ? "framework outer window" : "system outer window";
        CAttachProbeWnd outer;
        CAttachProbeWnd inner;
        outer.pChildToMake = &inner;
        ASSERT_TRUE(outer.CreateEx(0, lpszOuterClass, "outer", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr)) << what;
        EXPECT_TRUE(outer.childMade) << what;
        EXPECT_EQ(&outer, CWnd::FromHandlePermanent(outer.m_hWnd)) << what;
        EXPECT_EQ(&inner, CWnd::FromHandlePermanent(inner.m_hWnd)) << what;
        EXPECT_EQ(outer.m_hWnd, ::GetParent(inner.m_hWnd)) << what;
        EXPECT_EQ("nccreate", inner.seen.front()) << what;
        outer.DestroyWindow();
        EXPECT_EQ(nullptr, inner.m_hWnd) << what;
        EXPECT_EQ(nullptr, AfxGetThreadState()->m_pWndInit) << what;
    }
}

// A creation that fails before any message leaves no object waiting: a
// window of the same class made later without an object stays without
// one, and the failed object is never attached to it.
TEST(WindowAttachTest, AFailedCreationLeavesNoObjectWaiting)
{
    InitFrameworkForTests();
    LPCSTR lpszClass = AfxRegisterWndClass(0);
    CAttachProbeWnd failed;
    EXPECT_FALSE(failed.CreateEx(0, lpszClass, "orphan", WS_CHILD, 0, 0, 10, 10, (HWND)(UINT_PTR)0x7ff0, nullptr))
        << "a parent that is no window";
    EXPECT_TRUE(failed.seen.empty());
    EXPECT_EQ(nullptr, failed.m_hWnd);
    EXPECT_EQ(nullptr, AfxGetThreadState()->m_pWndInit);

    HWND hRaw = ::CreateWindowExA(0, lpszClass, "raw", WS_OVERLAPPEDWINDOW, 0, 0, 30, 30, nullptr, nullptr,
                                  AfxGetInstanceHandle(), nullptr);
    ASSERT_NE(nullptr, hRaw);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hRaw));
    EXPECT_EQ(nullptr, failed.m_hWnd);
    // Still a working window, with the default behaviour.
    EXPECT_TRUE(::SetWindowTextA(hRaw, "text"));
    char szText[16] = "";
    ::GetWindowTextA(hRaw, szText, sizeof(szText));
    EXPECT_STREQ("text", szText);
    ::DestroyWindow(hRaw);
}

// ---------------------------------------------------------------------------
// The application object: message pump, PreTranslateMessage chain, idle

class CKeyEatingWnd : public CWnd {
public:
    int keys = 0;
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN) {
            ++keys;
            return TRUE;   // never dispatched
        }
        return FALSE;
    }
};

class CKeyCountingChild : public CWnd {
public:
    int dispatchedKeys = 0;

protected:
    void OnKeyDown(UINT, UINT, UINT) { ++dispatchedKeys; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CKeyCountingChild, CWnd)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

class CPumpApp : public CWinApp {
public:
    CPumpApp() : CWinApp("Pump test") {}
    int idleCalls = 0;
    int exitCalls = 0;
    BOOL initResult = TRUE;
    BOOL InitInstance() override { return initResult; }
    BOOL OnIdle(LONG lCount) override
    {
        ++idleCalls;
        CWinApp::OnIdle(lCount);
        ::PostQuitMessage(5);   // one idle pass is enough
        return FALSE;
    }
    int ExitInstance() override
    {
        ++exitCalls;
        return CWinApp::ExitInstance();
    }
};

TEST(ApplicationTest, RunPumpsThroughThePreTranslateChainAndIdles)
{
    InitFrameworkForTests();
    CPumpApp app;
    CKeyEatingWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    CKeyCountingChild child;
    ASSERT_TRUE(child.Create(nullptr, "child", WS_CHILD, CRect(0, 0, 10, 10), &main, 1));
    app.m_pMainWnd = &main;
    EXPECT_EQ(&main, AfxGetMainWnd());

    // A foreign window wrapped for the moment: the idle pass deletes it.
    HWND hWndForeign = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                         ::GetModuleHandleA(nullptr), nullptr);
    CWnd::FromHandle(hWndForeign);

    // The child's key is offered to the child and then to its parent, which
    // takes it; a key of the main window itself likewise.
    child.PostMessage(WM_KEYDOWN, 'Q', 0);
    main.PostMessage(WM_KEYDOWN, 'R', 0);
    {
        // The loop's own end is its idle pass's quit.
        trovtest::CLoopBound bound(trovtest::CLoopBound::Quit());
        EXPECT_EQ(5, app.Run());
        EXPECT_FALSE(bound.Reached()) << "no idle pass ended the loop: the test's bound did";
    }
    EXPECT_EQ(2, main.keys);
    EXPECT_EQ(0, child.dispatchedKeys);
    EXPECT_GE(app.idleCalls, 1);
    EXPECT_EQ(1, app.exitCalls);
    EXPECT_TRUE(::IsWindow(hWndForeign));
    ::DestroyWindow(hWndForeign);

    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

// A program's main frame: its OnDestroy posts the program's own quit code
// (none when it is negative), and a command opens a modal dialog during
// which a timer of the program's posts its quit code.
const UINT ID_TEST_OPEN_DIALOG = 0xE7F0;

class CQuittingFrame : public CFrameWnd {
public:
    int quitCode = -1;
    INT_PTR dialogAnswer = 0;

protected:
    void OnDestroy()
    {
        CWnd::OnDestroy();
        if (quitCode >= 0)
            ::PostQuitMessage(quitCode);
    }
    void OnOpenDialog()
    {
        trovtest::CEmptyTemplateDialog dlg(WS_POPUP | WS_CAPTION | DS_MODALFRAME);
        dlg.m_pParentWnd = this;
        ::SetTimer(nullptr, 0, 1, QuitWithTheProgramsCode);
        dialogAnswer = dlg.DoModal();
    }
    static void CALLBACK QuitWithTheProgramsCode(HWND, UINT, UINT_PTR nTimer, DWORD)
    {
        ::KillTimer(nullptr, nTimer);
        ::PostQuitMessage(7);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CQuittingFrame, CFrameWnd)
    ON_WM_DESTROY()
    ON_COMMAND(ID_TEST_OPEN_DIALOG, &CQuittingFrame::OnOpenDialog)
END_MESSAGE_MAP()

// What a thread's loop answered, whether the test's bound ended it (a loop
// its events failed to end), and whether its frame went and no quit was
// left behind.
struct LoopEnd {
    int answer = 0;
    bool boundReached = false;
    bool frameGone = false;
    bool mainWndCleared = false;
    bool quitLeft = false;
};

// On the calling thread: the frame becomes the main window of the loop's
// thread object, the input is posted, and the object's loop runs.
LoopEnd RunUntilTheLoopEnds(CWinThread& loop, CQuittingFrame& frame, void (*post)(HWND))
{
    LoopEnd end;
    if (!frame.Create(nullptr, "program", WS_OVERLAPPEDWINDOW, CRect(40, 40, 440, 340)))
        return end;
    frame.ShowWindow(SW_SHOW);
    loop.m_pMainWnd = &frame;
    const HWND hWndFrame = frame.GetSafeHwnd();
    post(hWndFrame);
    {
        trovtest::CLoopBound bound(trovtest::CLoopBound::Quit());
        end.answer = loop.Run();
        end.boundReached = bound.Reached();
    }
    end.frameGone = !::IsWindow(hWndFrame);
    end.mainWndCleared = loop.m_pMainWnd == nullptr;
    MSG msg;
    end.quitLeft = ::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
    loop.m_pMainWnd = nullptr;
    if (::IsWindow(hWndFrame))
        frame.DestroyWindow();
    return end;
}

void PostAltF4(HWND hWnd) { trovtest::PostAltKeyPress(hWnd, VK_F4); }

// The user closes the program's main frame (Alt+F4 through the loop): the
// loop of the thread whose object has the frame as its main window ends,
// the application object's on the program's main thread or a CWinThread's
// on a thread of the program's own, and it answers the quit code the
// program posted in the frame's OnDestroy, or 0 when it posted none.
TEST(ApplicationTest, ClosingTheMainFrameEndsItsThreadsLoopWithTheProgramsOwnCode)
{
    InitFrameworkForTests();
    const struct {
        const char* loop;
        bool onAThreadOfItsOwn;
        int programsQuit;
        int answer;
    } cases[] = {{"the application object", false, -1, 0},
                 {"the application object", false, 7, 7},
                 {"a CWinThread on a thread of its own", true, -1, 0},
                 {"a CWinThread on a thread of its own", true, 7, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loop << ", the program's quit code " << c.programsQuit);
        LoopEnd end;
        if (c.onAThreadOfItsOwn) {
            std::thread worker([&] {
                CWinThread loop;
                CQuittingFrame frame;
                frame.quitCode = c.programsQuit;
                end = RunUntilTheLoopEnds(loop, frame, PostAltF4);
            });
            worker.join();
        } else {
            CWinApp app("Loop end test");
            CQuittingFrame frame;
            frame.quitCode = c.programsQuit;
            end = RunUntilTheLoopEnds(app, frame, PostAltF4);
        }
        EXPECT_FALSE(end.boundReached) << "the loop did not end: the test's bound ended it";
        EXPECT_EQ(c.answer, end.answer);
        EXPECT_TRUE(end.frameGone);
        EXPECT_TRUE(end.mainWndCleared);
        EXPECT_FALSE(end.quitLeft) << "a quit left for a later loop";
    }
}

// A quit the program posts while a modal dialog of its runs (a timer of
// its own, during a dialog a command opened) ends the dialog, which answers
// -1, and then the application's loop, which answers the program's code.
TEST(ApplicationTest, AQuitPostedDuringAModalDialogEndsTheApplicationsLoopWithItsCode)
{
    InitFrameworkForTests();
    CWinApp app("Loop end test");
    CQuittingFrame frame;
    const LoopEnd end = RunUntilTheLoopEnds(app, frame, [](HWND hWnd) {
        ::PostMessageA(hWnd, WM_COMMAND, MAKEWPARAM(ID_TEST_OPEN_DIALOG, 0), 0);
    });
    EXPECT_EQ(-1, frame.dialogAnswer) << "the dialog did not end on the quit";
    EXPECT_FALSE(end.boundReached) << "the loop did not end: the test's bound ended it";
    EXPECT_EQ(7, end.answer);
    EXPECT_FALSE(end.quitLeft);
}

// A window whose handler of a posted message ends the modal dialog it is
// given; it counts the message.  It then posts itself a message that ends
// the application's loop: that comes after whatever the loop does with the
// message it was pre-translating when the dialog ran, so the loop ends
// there whether or not the key was lost.
class CDialogEndingWnd : public CWnd {
public:
    static constexpr UINT kEndTheDialog = WM_APP + 40;
    static constexpr UINT kEndTheLoop = WM_APP + 41;
    static constexpr int kLoopEndedAfterTheDialog = 5;
    CDialog* pDialog = nullptr;
    int endMessages = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kEndTheLoop) {
            ::PostQuitMessage(kLoopEndedAfterTheDialog);
            return 0;
        }
        if (message != kEndTheDialog)
            return CWnd::WindowProc(message, wParam, lParam);
        ++endMessages;
        if (pDialog != nullptr && pDialog->m_hWnd != nullptr)
            pDialog->EndDialog(IDOK);
        PostMessage(kEndTheLoop);
        return 0;
    }
};

// A key's window that notes what it was handling when the key came.
class CKeyNotingChild : public CWnd {
public:
    int keys = 0;
    MSG current = {};

protected:
    void OnKeyDown(UINT, UINT, UINT)
    {
        ++keys;
        current = *GetCurrentMessage();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CKeyNotingChild, CWnd)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

// The program's own pre-translation asks in a modal dialog before it lets
// a key go on; the dialog's loop ends on a message of another window.
class CAskingApp : public CWinApp {
public:
    CAskingApp() : CWinApp("Pump test") {}
    CDialogEndingWnd* pEnder = nullptr;
    INT_PTR dialogAnswer = 0;
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == 'Q' && dialogAnswer == 0) {
            trovtest::CEmptyTemplateDialog dialog(WS_POPUP | WS_CAPTION | DS_MODALFRAME);
            pEnder->pDialog = &dialog;
            pEnder->PostMessage(CDialogEndingWnd::kEndTheDialog);
            dialogAnswer = dialog.DoModal();
            pEnder->pDialog = nullptr;
        }
        return CWinApp::PreTranslateMessage(pMsg);
    }
};

// A modal loop that runs inside the pre-translation of a message takes its
// own messages meanwhile: the application's loop then dispatches the
// message it took itself, once, and the inner loop's last message (the one
// that ended the dialog) is not handled again.  The key's window sees the
// key as the message it handles.
TEST(ApplicationTest, AModalLoopInsideAPreTranslationLeavesTheOuterLoopItsOwnMessage)
{
    InitFrameworkForTests();
    CAskingApp app;
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    CKeyNotingChild child;
    ASSERT_TRUE(child.Create(nullptr, "child", WS_CHILD, CRect(0, 0, 10, 10), &main, 1));
    CDialogEndingWnd ender;
    ASSERT_TRUE(ender.CreateEx(0, nullptr, "ender", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    app.pEnder = &ender;
    app.m_pMainWnd = &main;

    child.PostMessage(WM_KEYDOWN, 'Q', 0x00100001);
    {
        trovtest::CLoopBound bound(trovtest::CLoopBound::Quit());
        EXPECT_EQ(CDialogEndingWnd::kLoopEndedAfterTheDialog, app.Run()) << "the loop ended after the dialog";
        EXPECT_FALSE(bound.Reached()) << "the loop did not end: the test's bound ended it";
    }
    EXPECT_EQ(IDOK, app.dialogAnswer);
    EXPECT_EQ(1, ender.endMessages) << "the message that ended the dialog was handled once";
    EXPECT_EQ(1, child.keys) << "the key reached its window";
    EXPECT_EQ(UINT(WM_KEYDOWN), child.current.message);
    EXPECT_EQ(WPARAM('Q'), child.current.wParam);
    EXPECT_EQ(child.m_hWnd, child.current.hwnd);

    app.m_pMainWnd = nullptr;
    ender.DestroyWindow();
    main.DestroyWindow();
}

TEST(ApplicationTest, AnApplicationWhoseInitInstanceFailsEndsThroughExitInstance)
{
    InitFrameworkForTests();
    CPumpApp app;
    app.initResult = FALSE;
    AfxWinMain(::GetModuleHandleA(nullptr), nullptr, (LPSTR) "", SW_HIDE);
    EXPECT_EQ(1, app.exitCalls);
    EXPECT_EQ(0, app.idleCalls);
    EXPECT_STREQ("Pump test", AfxGetAppName());
}

} // namespace
