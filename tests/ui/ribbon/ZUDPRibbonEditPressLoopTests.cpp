// A value typed into a ribbon edit box of a library frame, then a press
// somewhere else, through the application's loop: a click on a ribbon
// button, a press on a window that takes no focus and a click into a window
// that takes it each end the typing, and the box's command runs once with
// the typed value, before the button's command; a click on the box's own
// label keeps the typing.
#include "framework/win/FrameworkSeams.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/ui/MenuGlobals.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonButton.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonEdit.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr UINT ID_ZOOM = 0x8E01;
constexpr UINT ID_APPLY = 0x8E02;

// A command that ran, with the text the zoom box held then.
struct RanCommand {
    UINT nID;
    std::string zoomText;
    bool operator==(const RanCommand& other) const { return nID == other.nID && zoomText == other.zoomText; }
};

std::string ListedRuns(const std::vector<RanCommand>& ran)
{
    std::string text;
    for (const RanCommand& c : ran)
        text += (c.nID == ID_ZOOM ? " Zoom(\"" : c.nID == ID_APPLY ? " Apply(\"" : " other(\"") + c.zoomText + "\")";
    return text.empty() ? " none" : text;
}

// A frame whose ribbon holds a zoom box and an Apply button; below the
// ribbon a canvas that takes no focus when pressed and a notes edit that
// takes it.
class CEditPressFrame : public CZUDPFrameWnd {
public:
    CZUDPRibbonBar m_wndRibbon;
    CWnd m_wndCanvas;
    CEdit m_wndNotes;
    CZUDPRibbonEdit* m_pZoom = nullptr;
    CZUDPRibbonButton* m_pApply = nullptr;

    std::vector<RanCommand> TakeRan()
    {
        std::vector<RanCommand> taken;
        taken.swap(m_ran);
        return taken;
    }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CZUDPFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        auto* pHome = new CZUDPRibbonCategory(&m_wndRibbon, "Home\nH", 0, 0);
        CZUDPRibbonPanel* pView = pHome->AddPanel("View");
        m_pZoom = new CZUDPRibbonEdit(ID_ZOOM, 60, "Zoom");
        pView->Add(m_pZoom);
        m_pApply = new CZUDPRibbonButton(ID_APPLY, "Apply");
        pView->Add(m_pApply);
        m_wndRibbon.AddCategory(pHome);
        if (!m_wndRibbon.Create(this))
            return -1;
        m_wndRibbon.SetActiveCategory(pHome);
        if (!m_wndCanvas.CreateEx(0, AfxRegisterWndClass(0), "canvas", WS_CHILD | WS_VISIBLE,
                                  CRect(10, 300, 300, 360), this, 0x100))
            return -1;
        if (!m_wndNotes.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(320, 300, 600, 330), this, 0x101))
            return -1;
        m_wndRibbon.RecalcLayout();
        return 0;
    }
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override
    {
        const bool bOurs = nID == ID_ZOOM || nID == ID_APPLY;
        if (bOurs && nCode == int(CN_UPDATE_COMMAND_UI)) {
            static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
            return TRUE;
        }
        if (bOurs && nCode == int(CN_COMMAND)) {
            if (pHandlerInfo == nullptr)
                m_ran.push_back({nID, std::string((LPCTSTR)m_pZoom->GetEditText())});
            return TRUE;
        }
        return CZUDPFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    DECLARE_MESSAGE_MAP()

private:
    std::vector<RanCommand> m_ran;
};

BEGIN_MESSAGE_MAP(CEditPressFrame, CZUDPFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

// One step of a script: what it does (for the failure lines) and the
// action or check.
struct LoopStep {
    std::string what;
    std::function<void()> run;
};

class RibbonEditPressLoopTest : public ::testing::Test {
protected:
    void SetUp() override { trovtest::InitFrameworkForTests(); }
    void TearDown() override
    {
        if (::IsWindow(m_frame.GetSafeHwnd()))
            m_frame.DestroyWindow();
        trovtest::PumpPending();
    }
    bool Make()
    {
        if (!m_frame.Create(nullptr, "Zoom", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(40, 40, 940, 520)))
            return false;
        m_frame.ShowWindow(SW_SHOW);
        m_frame.UpdateWindow();
        ::SetForegroundWindow(m_frame.m_hWnd);
        return true;
    }
    // The steps in the application's loop, each after an idle pass.
    void RunSteps(const std::vector<LoopStep>& steps)
    {
        std::vector<trovtest::CScriptedApp::Step> script;
        for (const LoopStep& step : steps)
            script.push_back([this, &step] {
                m_what = step.what;
                step.run();
            });
        const std::vector<std::string> failures = m_app.RunScript(&m_frame, script);
        EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
    }
    void Check(bool bHolds, const std::string& what) { m_app.Check(bHolds, m_what + ": " + what); }

    // The mouse onto a client point of a window (the ribbon hears that it
    // left when it goes onto another window), then a press or release there.
    void PostMouse(UINT message, WPARAM keys, HWND hWnd, CPoint ptClient)
    {
        if (hWnd != m_frame.m_wndRibbon.GetSafeHwnd())
            ::PostMessageA(m_frame.m_wndRibbon.GetSafeHwnd(), WM_MOUSELEAVE, 0, 0);
        CPoint ptScreen = ptClient;
        ::ClientToScreen(hWnd, &ptScreen);
        m_cursor = ptScreen;
        const LPARAM lParam = MAKELPARAM(ptClient.x, ptClient.y);
        ::PostMessageA(hWnd, WM_MOUSEMOVE, keys, lParam);
        ::PostMessageA(hWnd, message, keys, lParam);
    }
    HWND ZoomBox() const
    {
        CWnd* pBox = m_frame.m_pZoom != nullptr ? m_frame.m_pZoom->GetEditCtrl() : nullptr;
        return pBox != nullptr ? pBox->GetSafeHwnd() : nullptr;
    }

    CEditPressFrame m_frame;
    trovtest::CScriptedApp m_app;
    trovtest::MenuGlobalsScope m_menuGlobals;
    std::string m_what;
    CPoint m_cursor{-1000, -1000};
    ScopedSeam<BOOL(POINT*)> m_cursorSeam{g_frameworkSeams.cursorPos, [this](POINT* p) {
                                              *p = m_cursor;
                                              return TRUE;
                                          }};
};

TEST_F(RibbonEditPressLoopTest, APressElsewhereEndsTheTypingAndCommitsTheValueOnce)
{
    ASSERT_TRUE(Make());
    CEditPressFrame& f = m_frame;
    const HWND hRibbon = f.m_wndRibbon.GetSafeHwnd();
    ASSERT_NE(nullptr, ZoomBox());
    ASSERT_FALSE(f.m_pApply->m_rect.IsRectEmpty());

    // The label is the zoom element's own: a press there keeps the typing,
    // and the click runs the element's command as a button's does.
    struct PressCase {
        const char* name;
        HWND hWnd;                          // the window pressed
        CPoint point;                       // in its client coordinates
        bool bEndsTyping;                   // the press ends the typing
        std::vector<RanCommand> ran;        // the commands after the release, in order
        HWND hWndFocus;                     // the focus after the release; null: anywhere but the box
    } cases[] = {
        {"a click on a ribbon button", hRibbon, f.m_pApply->m_rect.CenterPoint(), true,
         {{ID_ZOOM, "125"}, {ID_APPLY, "125"}}, nullptr},
        {"a press on a window that takes no focus", f.m_wndCanvas.GetSafeHwnd(), CPoint(20, 20), true,
         {{ID_ZOOM, "125"}}, nullptr},
        {"a click into a window that takes the focus", f.m_wndNotes.GetSafeHwnd(), CPoint(10, 8), true,
         {{ID_ZOOM, "125"}}, f.m_wndNotes.GetSafeHwnd()},
        {"a click on the zoom box's label", hRibbon,
         CPoint(f.m_pZoom->m_rect.left + 4, f.m_pZoom->m_rect.CenterPoint().y), false, {{ID_ZOOM, "125"}}, ZoomBox()},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        f.m_pZoom->SetEditText("");
        RunSteps({
            {"a click into the zoom box",
             [&] {
                 CRect rect;
                 ::GetClientRect(ZoomBox(), &rect);
                 PostMouse(WM_LBUTTONDOWN, MK_LBUTTON, ZoomBox(), rect.CenterPoint());
                 ::PostMessageA(ZoomBox(), WM_LBUTTONUP, 0, MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y));
             }},
            {"125 typed into the box",
             [&] {
                 Check(::GetFocus() == ZoomBox() && f.m_pZoom->IsEditing(), "the click gave the box no focus");
                 f.TakeRan();
                 trovtest::PostTyping(ZoomBox(), "125");
             }},
            {std::string(c.name) + ", pressed",
             [&] { PostMouse(WM_LBUTTONDOWN, MK_LBUTTON, c.hWnd, c.point); }},
            {std::string(c.name) + ", released",
             [&] {
                 Check(f.m_pZoom->IsEditing() != c.bEndsTyping,
                       c.bEndsTyping ? "the box is still being typed in after the press" : "the press ended the typing");
                 ::PostMessageA(c.hWnd, WM_LBUTTONUP, 0, MAKELPARAM(c.point.x, c.point.y));
             }},
            {std::string("after ") + c.name,
             [&] {
                 const std::vector<RanCommand> ran = f.TakeRan();
                 Check(ran == c.ran, "the commands that ran:" + ListedRuns(ran) + " (expected:" + ListedRuns(c.ran) + ")");
                 Check(f.m_pZoom->IsEditing() != c.bEndsTyping,
                       c.bEndsTyping ? "the box is still being typed in" : "the typing ended");
                 Check(std::string((LPCTSTR)f.m_pZoom->GetEditText()) == "125",
                       "the box holds \"" + std::string((LPCTSTR)f.m_pZoom->GetEditText()) + "\"");
                 const HWND hFocus = ::GetFocus();
                 Check(c.hWndFocus != nullptr ? hFocus == c.hWndFocus : hFocus != ZoomBox(),
                       "the focus is on the wrong window");
             }},
        });
    }
}

} // namespace
