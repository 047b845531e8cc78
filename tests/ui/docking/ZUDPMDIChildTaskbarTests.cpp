// MDI children on the taskbar: a tabbed child's button (its proxy window)
// is registered through the taskbar and window-manager calls, which these
// tests record and answer; the thumbnail and live preview are drawn from
// the child's view; closing and system commands from the button.
#include "framework/win/DC.h"
#include "framework/win/DocTemplate.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ui/ApplicationFrame.h"
#include "ui/docking/ZUDPDockingSeams.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#ifndef WM_DWMSENDICONICTHUMBNAIL
#define WM_DWMSENDICONICTHUMBNAIL 0x0323
#endif
#ifndef WM_DWMSENDICONICLIVEPREVIEWBITMAP
#define WM_DWMSENDICONICLIVEPREVIEWBITMAP 0x0326
#endif

namespace {

const DWORD kTabbed = (WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW) & ~WS_SYSMENU;
const DWORD kClassic = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW;

CSize BitmapSize(HBITMAP hBitmap)
{
    BITMAP bm = {};
    ::GetObjectA(hBitmap, sizeof(bm), &bm);
    return CSize(bm.bmWidth, bm.bmHeight);
}

// A view that fills itself with one colour.
class CSolidView : public CView {
public:
    void OnDraw(CDC* pDC) override { pDC->FillSolidRect(0, 0, 4000, 4000, RGB(0x20, 0x40, 0xC0)); }
};

class CModifiableDocument : public CDocument {};

// The taskbar as the tests see it: every call recorded, each answered as
// the case says.
class TaskbarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        seams.Replace(g_dockingSeams.taskbarTabsSupported, [this] { return supported; });
        seams.Replace(g_dockingSeams.taskbarRegisterTab, [this](HWND hTab, HWND hFrame) {
            Record("register", hTab, hFrame);
            return !failRegister;
        });
        seams.Replace(g_dockingSeams.taskbarUnregisterTab, [this](HWND hTab) {
            Record("unregister", hTab);
            return TRUE;
        });
        seams.Replace(g_dockingSeams.taskbarSetTabOrder, [this](HWND hTab, HWND hBefore) {
            Record("order", hTab, hBefore);
            return !failOrder;
        });
        seams.Replace(g_dockingSeams.taskbarSetTabActive, [this](HWND hTab, HWND hFrame) {
            Record("active", hTab, hFrame);
            return TRUE;
        });
        seams.Replace(g_dockingSeams.taskbarSetThumbnailClip, [this](HWND hWnd, RECT* pClip) {
            Record(pClip != nullptr ? "clip" : "noclip", hWnd);
            return TRUE;
        });
        seams.Replace(g_dockingSeams.taskbarSetTabProperties, [this](HWND hTab, DWORD dwFlags) {
            Record("properties " + std::to_string(dwFlags), hTab);
            return TRUE;
        });
        seams.Replace(g_dockingSeams.dwmSetWindowAttribute, [this](HWND hWnd, DWORD dwAttribute, LPCVOID, DWORD) {
            Record("attribute " + std::to_string(dwAttribute), hWnd);
            return TRUE;
        });
        seams.Replace(g_dockingSeams.dwmInvalidateIconicBitmaps, [this](HWND hWnd) {
            Record("invalidate", hWnd);
            return TRUE;
        });
        seams.Replace(g_dockingSeams.dwmSetIconicThumbnail, [this](HWND hWnd, HBITMAP hBitmap, DWORD) {
            Record("thumbnail", hWnd);
            thumbnail = BitmapSize(hBitmap);
            return TRUE;
        });
        seams.Replace(g_dockingSeams.dwmSetIconicLivePreviewBitmap,
                      [this](HWND hWnd, HBITMAP hBitmap, POINT* pptOffset, DWORD) {
                          Record("preview", hWnd);
                          preview = BitmapSize(hBitmap);
                          previewOffset = pptOffset != nullptr ? CPoint(*pptOffset) : CPoint(-1, -1);
                          return TRUE;
                      });
        ASSERT_TRUE(frame.Create(nullptr, "MDI", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480)));
        frame.ShowWindow(SW_SHOWNA);
    }
    void TearDown() override
    {
        if (::IsWindow(frame.GetSafeHwnd()))
            frame.DestroyWindow();
    }
    void Record(const std::string& what, HWND h1, HWND h2 = nullptr)
    {
        calls.push_back(what);
        handles.push_back({h1, h2});
    }
    bool Called(const std::string& what) const
    {
        for (const std::string& call : calls)
            if (call == what)
                return true;
        return false;
    }
    CZUDPMDIChildWnd* Add(const char* title, DWORD style = kTabbed)
    {
        children.push_back(std::make_unique<CZUDPMDIChildWnd>());
        CZUDPMDIChildWnd* pChild = children.back().get();
        if (!pChild->Create(nullptr, title, style, CFrameWnd::rectDefault, &frame))
            return nullptr;
        trovtest::PumpPending();
        return pChild;
    }
    // A view of the given size (the preview window) in the child.
    CSolidView* AddView(CZUDPMDIChildWnd* pChild, CSize size, CDocument* pDoc = nullptr)
    {
        views.push_back(std::make_unique<CSolidView>());
        CSolidView* pView = views.back().get();
        if (!pView->CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(CPoint(0, 0), size), pChild,
                             0xE900))
            return nullptr;
        // The child's layout would fit the view to it; these tests size it.
        pView->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        if (pDoc != nullptr) {
            pDoc->AddView(pView);
            pChild->SetActiveView(pView, FALSE);
        }
        return pView;
    }

    ScopedSeams seams;
    BOOL supported = TRUE;
    BOOL failRegister = FALSE;
    BOOL failOrder = FALSE;
    std::vector<std::string> calls;
    std::vector<std::pair<HWND, HWND>> handles;
    CSize thumbnail;
    CSize preview;
    CPoint previewOffset;
    CZUDPMDIFrameWnd frame;
    std::vector<std::unique_ptr<CZUDPMDIChildWnd>> children;
    std::vector<std::unique_ptr<CSolidView>> views;
};

// A tabbed child gets a taskbar button: the proxy registered with the
// frame, ordered, marked iconic and given its properties.  A classic child,
// a system without taskbar buttons, or any refused step leaves the child
// without one (never half made).
TEST_F(TaskbarTest, ATabbedChildGetsAButtonOrNoneAtAll)
{
    struct Case {
        const char* name;
        DWORD style;
        BOOL supported, failRegister, failOrder;
        bool button;
    } cases[] = {
        {"tabbed", kTabbed, TRUE, FALSE, FALSE, true},
        {"classic", kClassic, TRUE, FALSE, FALSE, false},
        {"no taskbar buttons", kTabbed, FALSE, FALSE, FALSE, false},
        {"registration refused", kTabbed, TRUE, TRUE, FALSE, false},
        {"tab order refused", kTabbed, TRUE, FALSE, TRUE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        supported = c.supported;
        failRegister = c.failRegister;
        failOrder = c.failOrder;
        calls.clear();
        handles.clear();
        CZUDPMDIChildWnd* pChild = Add(c.name, c.style);
        ASSERT_NE(nullptr, pChild);
        EXPECT_EQ(c.button, pChild->HasTaskbarTab() != FALSE);
        EXPECT_EQ(c.button ? 1 : 0, frame.CountTaskbarTabChildren());
        if (c.button) {
            const HWND hProxy = pChild->GetTaskbarProxy().GetSafeHwnd();
            ASSERT_GE(calls.size(), 5u);
            EXPECT_EQ("register", calls[0]);
            EXPECT_EQ(hProxy, handles[0].first);
            EXPECT_EQ(frame.m_hWnd, handles[0].second);
            EXPECT_EQ("order", calls[1]);
            EXPECT_EQ(nullptr, handles[1].second) << "the only button goes last";
            EXPECT_TRUE(Called("attribute 10"));
            EXPECT_TRUE(Called("attribute 7"));
            EXPECT_TRUE(Called("properties 10"));
            CString text;
            pChild->GetTaskbarProxy().GetWindowText(text);
            EXPECT_EQ(CString(c.name), text);
            EXPECT_EQ(0u, pChild->GetTaskbarProxy().GetStyle() & WS_VISIBLE);
        } else if (c.failRegister || c.failOrder) {
            EXPECT_FALSE(::IsWindow(pChild->GetTaskbarProxy().GetSafeHwnd()));
        }
        calls.clear();
        pChild->DestroyWindow();
        EXPECT_EQ(c.button, Called("unregister"));
        EXPECT_FALSE(pChild->HasTaskbarTab());
    }
}

// A tabbed child turning classic loses its button; turning tabbed again
// gets one.
TEST_F(TaskbarTest, TheButtonFollowsTheChildsStyle)
{
    CZUDPMDIChildWnd* pChild = Add("Doc");
    ASSERT_NE(nullptr, pChild);
    ASSERT_TRUE(pChild->HasTaskbarTab());
    pChild->ModifyStyle(0, WS_SYSMENU);
    EXPECT_FALSE(pChild->HasTaskbarTab());
    pChild->ModifyStyle(WS_SYSMENU, 0);
    EXPECT_TRUE(pChild->HasTaskbarTab());
}

// The thumbnail keeps the preview window's aspect within the size asked
// for; a request below 5 by 5 counts as 5 by 5, and a very wide window
// still gives a bitmap at least one pixel high.
TEST_F(TaskbarTest, ThumbnailsKeepTheAspectWithinTheAskedSize)
{
    struct Case {
        CSize window, asked, expected;
    } cases[] = {
        {{400, 400}, {200, 100}, {100, 100}},
        {{400, 200}, {100, 100}, {100, 50}},
        {{400, 400}, {1, 1}, {5, 5}},
        {{3, 2}, {100, 100}, {100, 100}},
        {{600, 2}, {20, 20}, {20, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.cx << "x" << c.window.cy << " asked " << c.asked.cx << "x"
                                        << c.asked.cy);
        CZUDPMDIChildWnd* pChild = Add("Doc");
        ASSERT_NE(nullptr, pChild);
        ASSERT_TRUE(pChild->HasTaskbarTab());
        ASSERT_NE(nullptr, AddView(pChild, c.window));
        thumbnail = CSize();
        pChild->GetTaskbarProxy().SendMessage(WM_DWMSENDICONICTHUMBNAIL, 0, MAKELPARAM(c.asked.cy, c.asked.cx));
        EXPECT_EQ(c.expected, thumbnail);
        pChild->DestroyWindow();
    }
}

// The preview shows what the view draws, opaque; the live preview is the
// view's size at its place in the frame.
TEST_F(TaskbarTest, PreviewsAreDrawnFromTheView)
{
    CZUDPMDIChildWnd* pChild = Add("Doc");
    ASSERT_NE(nullptr, pChild);
    CSolidView* pView = AddView(pChild, CSize(120, 80));
    ASSERT_NE(nullptr, pView);
    HBITMAP hBitmap = pChild->RenderPreviewBitmap(60, 60);
    ASSERT_NE(nullptr, hBitmap);
    EXPECT_EQ(CSize(60, 40), BitmapSize(hBitmap));
    DIBSECTION dib = {};
    ASSERT_EQ(int(sizeof(dib)), ::GetObjectA(hBitmap, sizeof(dib), &dib));
    const DWORD* pPixels = static_cast<const DWORD*>(dib.dsBm.bmBits);
    const DWORD pixel = pPixels[20 * 60 + 30];
    EXPECT_EQ(0xFF2040C0u, pixel) << std::hex << pixel;
    ::DeleteObject(hBitmap);

    pChild->GetTaskbarProxy().SendMessage(WM_DWMSENDICONICLIVEPREVIEWBITMAP);
    EXPECT_EQ(CSize(120, 80), preview);
    CPoint ptView(0, 0);
    pView->ClientToScreen(&ptView);
    frame.ScreenToClient(&ptView);
    EXPECT_EQ(ptView, previewOffset);

    // Without any window inside, there is nothing to show.
    pView->DestroyWindow();
    EXPECT_EQ(nullptr, pChild->RenderPreviewBitmap(60, 60));
}

// Closing from the taskbar activates a document with unsaved changes first
// (its save prompt then shows over it); an unchanged one closes where it
// is.  Either way the child closes.
TEST_F(TaskbarTest, CloseFromTheTaskbarActivatesAChangedDocumentFirst)
{
    for (BOOL bModified : {TRUE, FALSE}) {
        SCOPED_TRACE(bModified);
        CModifiableDocument doc;
        CZUDPMDIChildWnd* pDoc = Add("Changed");
        ASSERT_NE(nullptr, pDoc);
        ASSERT_NE(nullptr, AddView(pDoc, CSize(50, 50), &doc));
        doc.SetModifiedFlag(bModified);
        CZUDPMDIChildWnd* pOther = Add("Other");
        ASSERT_NE(nullptr, pOther);
        ASSERT_EQ(pOther->m_hWnd, frame.MDIGetActiveHwnd());
        const HWND hDoc = pDoc->m_hWnd;
        pDoc->GetTaskbarProxy().SendMessage(WM_CLOSE);
        EXPECT_EQ(bModified ? hDoc : pOther->m_hWnd, frame.MDIGetActiveHwnd());
        EXPECT_TRUE(::IsWindow(hDoc)) << "the close is posted";
        EXPECT_TRUE(trovtest::PumpUntil([&] { return !::IsWindow(hDoc); }));
        pOther->DestroyWindow();
    }
}

// System commands from the button go to the frame; every one but minimize
// activates the child first.
TEST_F(TaskbarTest, SystemCommandsFromTheButtonActivateExceptMinimize)
{
    struct Case {
        UINT command;
        bool activates;
    } cases[] = {{SC_RESTORE, true}, {SC_MINIMIZE, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        CZUDPMDIChildWnd* pFirst = Add("First");
        CZUDPMDIChildWnd* pSecond = Add("Second");
        ASSERT_TRUE(pFirst && pSecond);
        ASSERT_EQ(pSecond->m_hWnd, frame.MDIGetActiveHwnd());
        pFirst->GetTaskbarProxy().SendMessage(WM_SYSCOMMAND, c.command);
        EXPECT_EQ(c.activates ? pFirst->m_hWnd : pSecond->m_hWnd, frame.MDIGetActiveHwnd());
        if (frame.IsIconic())
            frame.ShowWindow(SW_RESTORE);
        pFirst->DestroyWindow();
        pSecond->DestroyWindow();
    }
}

// The class icon of a child is read with the pointer-sized class entry.
TEST_F(TaskbarTest, TabIconFallsBackToTheClassIcon)
{
    HICON hIcon = ::LoadIconA(nullptr, IDI_INFORMATION);
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = ::DefMDIChildProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "TrovTestIconChild";
    wc.hIconSm = hIcon;
    ::RegisterClassExA(&wc);
    children.push_back(std::make_unique<CZUDPMDIChildWnd>());
    CZUDPMDIChildWnd* pChild = children.back().get();
    ASSERT_TRUE(pChild->Create("TrovTestIconChild", "Icon", kClassic, CFrameWnd::rectDefault, &frame));
    EXPECT_EQ(hIcon, pChild->GetTabIcon());
    HICON hOwn = ::LoadIconA(nullptr, IDI_WARNING);
    pChild->SendMessage(WM_SETICON, ICON_SMALL, LPARAM(hOwn));
    EXPECT_EQ(hOwn, pChild->GetTabIcon());
    pChild->DestroyWindow();
}

// The frame answers only a large icon, so a child without an icon of its
// own gets a small one made for its taskbar button.  The icon is made once
// for the child (every synchronisation of the tabs hands the same one to
// the button) and destroyed when the child goes.
WNDPROC g_savedFrameProc = nullptr;
HICON g_bigFrameIcon = nullptr;
LRESULT CALLBACK OnlyBigIconProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETICON)
        return wParam == ICON_BIG ? LRESULT(g_bigFrameIcon) : 0;
    return ::CallWindowProcA(g_savedFrameProc, hWnd, message, wParam, lParam);
}

TEST_F(TaskbarTest, AnIconMadeForATaskbarButtonIsMadeOnceAndDestroyedWithTheChild)
{
    frame.EnableMDITabs(TRUE);
    CZUDPMDIChildWnd* pChild = Add("Doc");
    ASSERT_NE(nullptr, pChild);
    ASSERT_TRUE(pChild->HasTaskbarTab());
    ASSERT_EQ(nullptr, pChild->GetTabIcon()) << "the child class has no icon";
    g_bigFrameIcon = ::LoadIconA(nullptr, IDI_INFORMATION);
    g_savedFrameProc =
        (WNDPROC)::SetWindowLongPtrA(frame.m_hWnd, GWLP_WNDPROC, LONG_PTR(&OnlyBigIconProc));
    std::vector<HICON> given;
    for (int i = 0; i < 3; ++i) {
        frame.GetClientArea().UpdateMDITabs(FALSE);
        given.push_back(HICON(pChild->GetTaskbarProxy().SendMessage(WM_GETICON, ICON_SMALL, 0)));
    }
    ::SetWindowLongPtrA(frame.m_hWnd, GWLP_WNDPROC, LONG_PTR(g_savedFrameProc));
    ASSERT_NE(nullptr, given[0]);
    EXPECT_NE(g_bigFrameIcon, given[0]) << "a small icon was made";
    EXPECT_EQ(given[0], given[1]) << "another icon made at the second synchronisation";
    EXPECT_EQ(given[0], given[2]) << "another icon made at the third synchronisation";
    ICONINFO info = {};
    ASSERT_TRUE(::GetIconInfo(given[0], &info));
    for (HBITMAP hBitmap : {info.hbmColor, info.hbmMask})
        if (hBitmap != nullptr)
            ::DeleteObject(hBitmap);
    pChild->MDIDestroy();
    EXPECT_FALSE(::GetIconInfo(given[0], &info)) << "the made icon outlived its child";
}

// Children opened and closed in rounds, each with a taskbar button whose
// small icon is made for it: the process's GDI and USER objects end where
// they began (an icon is one USER object and two GDI bitmaps).
TEST_F(TaskbarTest, TaskbarIconsMadeForChildrenLeaveNoGdiOrUserObjectsBehind)
{
    frame.EnableMDITabs(TRUE);
    g_bigFrameIcon = ::LoadIconA(nullptr, IDI_INFORMATION);
    g_savedFrameProc =
        (WNDPROC)::SetWindowLongPtrA(frame.m_hWnd, GWLP_WNDPROC, LONG_PTR(&OnlyBigIconProc));
    auto round = [this](bool expectMade) {
        std::vector<CZUDPMDIChildWnd*> opened;
        for (const char* title : {"One", "Two", "Three", "Four"}) {
            CZUDPMDIChildWnd* pChild = Add(title);
            ASSERT_NE(nullptr, pChild);
            ASSERT_TRUE(pChild->HasTaskbarTab());
            opened.push_back(pChild);
        }
        frame.GetClientArea().UpdateMDITabs(FALSE);
        if (expectMade) {
            for (CZUDPMDIChildWnd* pChild : opened)
                ASSERT_NE(nullptr, HICON(pChild->GetTaskbarProxy().SendMessage(WM_GETICON, ICON_SMALL, 0)));
        }
        for (CZUDPMDIChildWnd* pChild : opened)
            pChild->MDIDestroy();
        trovtest::PumpPending();
        children.clear();
    };
    round(true);   // what is made once per process is made now
    const int gdiBefore = trovtest::CountLiveGdiObjects();
    const DWORD userBefore = ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS);
    for (int i = 0; i < 10; ++i)
        round(false);
    const int gdiAfter = trovtest::CountLiveGdiObjects();
    const DWORD userAfter = ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS);
    ::SetWindowLongPtrA(frame.m_hWnd, GWLP_WNDPROC, LONG_PTR(g_savedFrameProc));
    ASSERT_GT(gdiBefore, 0) << "the GDI handle table was not found";
    EXPECT_LE(std::abs(gdiAfter - gdiBefore), 2) << gdiBefore << " -> " << gdiAfter;
    // Wine counts no USER objects (0 before and after); Windows does.
    EXPECT_LE(std::abs(int(userAfter) - int(userBefore)), 2) << userBefore << " -> " << userAfter;
}

} // namespace
