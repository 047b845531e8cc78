// The OLE frames as shells, driven by messages: the active in-place frame
// across activations, and the container's frame object that the in-place
// frame replaces once with the library's own.
#include "framework/ScopedValue.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "ui/docking/ZUDPFrameWnd.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An in-place frame whose server document counts the border
// renegotiations it is asked for.
class CTestInPlaceFrame : public CZUDPOleIPFrameWnd {
public:
    BOOL RenegotiateBorderSpace(CFrameWnd* pContainerFrame, LPCRECT lpRectBorder, BOOL bForce) override
    {
        (void)lpRectBorder;
        lastContainer = pContainerFrame;
        forced = bForce;
        ++renegotiations;
        const MSG* pMsg = CWnd::GetCurrentMessage();
        if (pMsg != nullptr && pMsg->message == WM_SIZING)
            ++renegotiationsWhileSizing;
        return TRUE;
    }
    int renegotiations = 0;
    int renegotiationsWhileSizing = 0;  // asked for as a proposed size came
    CFrameWnd* lastContainer = nullptr;
    BOOL forced = FALSE;
};

// In-place frames are children of the container's window.
BOOL MakeOleFrame(CFrameWnd& frame, const char* title, CWnd* pParent = nullptr)
{
    return frame.Create(nullptr, title, pParent != nullptr ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_CAPTION,
                        CRect(10, 10, 210, 110), pParent);
}

void ActivateFrame(CWnd& frame, BOOL bActive) { frame.SendMessage(WM_ACTIVATE, bActive ? WA_ACTIVE : WA_INACTIVE); }

} // namespace

class OleFramesTest : public ::testing::Test {
protected:
    void SetUp() override { trovtest::InitFrameworkForTests(); }
    ScopedValue<CFrameWnd*> m_inPlace{g_activeInPlaceFrame};
};

// Two in-place frames activated one after the other: deactivated in the
// same order none stays active; in reverse order the first is active again
// until it goes too.
TEST_F(OleFramesTest, ActiveInPlaceFrameAcrossTwoActivations)
{
    CFrameWnd container;
    ASSERT_TRUE(MakeOleFrame(container, "container"));
    for (bool reverse : {false, true}) {
        CZUDPOleIPFrameWnd a;
        CZUDPOleDocIPFrameWnd b;
        ASSERT_TRUE(MakeOleFrame(a, "a", &container));
        ASSERT_TRUE(MakeOleFrame(b, "b", &container));
        ActivateFrame(a, TRUE);
        EXPECT_EQ(&a, g_activeInPlaceFrame);
        ActivateFrame(b, TRUE);
        EXPECT_EQ(&b, g_activeInPlaceFrame);
        EXPECT_EQ(a.m_hWnd, b.m_hwndPrevInPlaceFrame);
        if (!reverse) {
            ActivateFrame(a, FALSE);
            EXPECT_EQ(&b, g_activeInPlaceFrame) << "same order";
            ActivateFrame(b, FALSE);
            EXPECT_EQ(nullptr, g_activeInPlaceFrame) << "same order";
        } else {
            ActivateFrame(b, FALSE);
            EXPECT_EQ(&a, g_activeInPlaceFrame) << "reverse order";
            a.DestroyWindow();
            EXPECT_EQ(nullptr, g_activeInPlaceFrame) << "reverse order";
        }
        if (a.m_hWnd != nullptr)
            a.DestroyWindow();
        b.DestroyWindow();
    }
    container.DestroyWindow();
}

// The container's frame object becomes a library container frame once; a
// second call keeps it.  Its dock layout renegotiates the container's
// borders through the in-place frame.
TEST_F(OleFramesTest, ControlBarsMakeOneContainerFrame)
{
    CTestInPlaceFrame inPlace;
    ASSERT_TRUE(MakeOleFrame(inPlace, "server"));
    auto* pContainerObject = new CFrameWnd;
    ASSERT_TRUE(MakeOleFrame(*pContainerObject, "container"));
    const HWND hContainer = pContainerObject->m_hWnd;
    inPlace.m_pMainFrame = pContainerObject;

    ASSERT_TRUE(inPlace.OnCreateControlBars(inPlace.m_pMainFrame, nullptr));
    CFrameWnd* pLibrary = inPlace.m_pMainFrame;
    ASSERT_NE(nullptr, pLibrary);
    EXPECT_TRUE(pLibrary->IsKindOf(RUNTIME_CLASS(CZUDPOleCntrFrameWnd)));
    EXPECT_EQ(hContainer, pLibrary->m_hWnd);
    EXPECT_EQ(pLibrary, CWnd::FromHandlePermanent(hContainer));
    EXPECT_EQ(pLibrary, DockManagerOfFrame(pLibrary)->GetFrame());

    ASSERT_TRUE(inPlace.OnCreateControlBars(inPlace.m_pMainFrame, nullptr));
    EXPECT_EQ(pLibrary, inPlace.m_pMainFrame) << "kept";

    auto* pContainer = static_cast<CZUDPOleCntrFrameWnd*>(pLibrary);
    const int before = inPlace.renegotiations;
    pContainer->RecalcLayout(TRUE);
    EXPECT_EQ(before + 1, inPlace.renegotiations);
    EXPECT_EQ(pContainer, inPlace.lastContainer);
    EXPECT_TRUE(inPlace.forced);

    pContainer->DestroyWindow();
    delete pContainer;
    inPlace.DestroyWindow();
}

// The user drags the container frame's right border: each proposed size that differs renegotiates the container's
// borders as it comes, before the frame has that size.
TEST_F(OleFramesTest, SizingTheContainerRenegotiatesItsBordersAsTheSizeChanges)
{
    CTestInPlaceFrame inPlace;
    auto* pContainerObject = new CFrameWnd;
    ASSERT_TRUE(pContainerObject->Create(nullptr, "container", WS_OVERLAPPEDWINDOW, CRect(40, 40, 440, 340)));
    pContainerObject->ShowWindow(SW_SHOW);
    ASSERT_TRUE(MakeOleFrame(inPlace, "server", pContainerObject));
    inPlace.m_pMainFrame = pContainerObject;
    ASSERT_TRUE(inPlace.OnCreateControlBars(pContainerObject, nullptr));
    auto* pContainer = DYNAMIC_DOWNCAST(CZUDPOleCntrFrameWnd, inPlace.m_pMainFrame);
    ASSERT_NE(nullptr, pContainer);
    CRect before;
    pContainer->GetWindowRect(&before);

    trovtest::PostBorderDrag(pContainer->m_hWnd, HTRIGHT, CPoint(before.right - 2, before.CenterPoint().y),
                             CSize(10, 0), 3);
    trovtest::PumpPending();
    CRect after;
    pContainer->GetWindowRect(&after);
    EXPECT_GT(after.Width(), before.Width()) << "the drag sized the frame";
    EXPECT_GE(inPlace.renegotiationsWhileSizing, 2) << "renegotiated while the size was proposed";

    inPlace.DestroyWindow();
    pContainer->DestroyWindow();
    delete pContainer;
}

// A frame's "Toolbar" command: a button for it shows the bar's visibility
// after the loop's idle pass (enabled, checked), and a click on it hides
// the bar.  The server's in-place frame and the single-document frame.
TEST_F(OleFramesTest, TheBarCommandsOfAFrameShowAndToggleItsBars)
{
    for (bool bInPlace : {true, false}) {
        SCOPED_TRACE(bInPlace ? "in-place frame" : "single-document frame");
        CFrameWnd container;
        CZUDPOleIPFrameWnd inPlace;
        CZUDPFrameWnd sdi;
        CFrameWnd* pFrame = bInPlace ? static_cast<CFrameWnd*>(&inPlace) : &sdi;
        CFrameWnd* pMain = bInPlace ? &container : &sdi;
        ASSERT_TRUE(pMain->Create(nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(40, 40, 640, 440)));
        pMain->ShowWindow(SW_SHOW);
        if (bInPlace) {
            ASSERT_TRUE(inPlace.Create(nullptr, "server", WS_CHILD | WS_VISIBLE, CRect(10, 10, 500, 300), &container));
        }
        CZUDPFrameDockSite* pSite = bInPlace ? static_cast<CZUDPFrameDockSite*>(&inPlace) : &sdi;
        CZUDPToolBar toggled, commands;
        ASSERT_TRUE(toggled.CreateBar(pFrame, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR));
        ASSERT_TRUE(commands.CreateBar(pFrame, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR + 1));
        toggled.InsertButton(new CZUDPToolbarButton(0x8411, -1, "Some", FALSE, TRUE));
        commands.InsertButton(new CZUDPToolbarButton(AFX_IDW_TOOLBAR, -1, "Toolbar", FALSE, TRUE));
        pSite->RegisterBar(&toggled);
        pSite->RegisterBar(&commands);
        pFrame->RecalcLayout();
        trovtest::PumpPending();

        trovtest::CScriptedApp app("BarCommands");
        const std::vector<std::string> failures = app.RunScript(
            pMain,
            {[&] {
                 const UINT nStyle = commands.GetButtonStyleAt(0);
                 app.Check(!(nStyle & TBBS_DISABLED) && (nStyle & TBBS_CHECKED),
                           "the button of the shown bar is enabled and checked after an idle pass (style 0x" +
                               std::to_string(nStyle) + ")");
                 CRect rect;
                 commands.GetItemRect(0, &rect);
                 trovtest::PostPress(commands.m_hWnd, rect.CenterPoint());
                 trovtest::PostRelease(commands.m_hWnd, rect.CenterPoint());
             },
             [&] { app.Check(!toggled.IsWindowVisible(), "the click hid the bar"); }});
        EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);

        toggled.DestroyWindow();
        commands.DestroyWindow();
        if (bInPlace)
            inPlace.DestroyWindow();
        pMain->DestroyWindow();
    }
}
