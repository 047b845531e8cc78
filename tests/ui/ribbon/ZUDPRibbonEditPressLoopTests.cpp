// A value typed into a ribbon edit box of a library frame, then a press
// somewhere else, through the application's loop: a click on a ribbon
// button, a press on a window that takes no focus, on a view and a click
// into a window that takes the focus each end the typing, and the box's
// command runs once with the typed value, before the button's command; a
// click on the box's own label keeps the typing.  The box may be on the
// ribbon, in the popup of its panel collapsed to its button, or in the
// floaty: a press outside the popup or the floaty also closes it.  A
// ribbon whose window is made again shows the box and takes the typing
// again.
#include "framework/win/DocTemplate.h"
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
#include "ui/ribbon/ZUDPRibbonFloaty.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"
#include "ui/ribbon/ZUDPRibbonPanelMenu.h"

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

class CPressedView : public CView {
public:
    void OnDraw(CDC*) override {}
};

// A frame whose ribbon holds a panel of page buttons and a View panel with
// a zoom box and an Apply button (the View panel collapses to its button
// first when the frame is narrow), the zoom box also on the quick-access
// toolbar; below the ribbon a canvas that takes no
// focus when pressed, a notes edit that takes it and a view.
class CEditPressFrame : public CZUDPFrameWnd {
public:
    CZUDPRibbonBar m_wndRibbon;
    CWnd m_wndCanvas;
    CEdit m_wndNotes;
    CPressedView m_wndView;
    CZUDPRibbonPanel* m_pViewPanel = nullptr;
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
        CZUDPRibbonPanel* pPages = pHome->AddPanel("Pages");
        for (const char* text :
             {"First page", "Previous page", "Next page", "Last page", "Page setup", "Page width", "Whole page"})
            pPages->Add(new CZUDPRibbonButton(0, text));
        m_pViewPanel = pHome->AddPanel("View");
        m_pZoom = new CZUDPRibbonEdit(ID_ZOOM, 60, "Zoom");
        m_pZoom->SetWidth(60, TRUE);
        m_pViewPanel->Add(m_pZoom);
        m_pApply = new CZUDPRibbonButton(ID_APPLY, "Apply");
        m_pViewPanel->Add(m_pApply);
        CArray<int, int> order;
        order.Add(1);
        order.Add(-1);
        pHome->SetCollapseOrder(order);
        m_wndRibbon.AddCategory(pHome);
        if (!m_wndRibbon.Create(this))
            return -1;
        m_wndRibbon.SetActiveCategory(pHome);
        m_pZoom->AddToQuickAccessToolbar(&m_wndRibbon.GetQuickAccessToolbar());
        if (!m_wndCanvas.CreateEx(0, AfxRegisterWndClass(0), "canvas", WS_CHILD | WS_VISIBLE,
                                  CRect(10, 300, 150, 360), this, 0x100))
            return -1;
        if (!m_wndNotes.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(160, 300, 300, 330), this, 0x101))
            return -1;
        if (!m_wndView.Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(10, 370, 300, 430), this, 0x102))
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

// Where the zoom box is typed in: on the ribbon, in the popup of the View
// panel collapsed to its button, in a floaty the program shows, or on the
// quick-access toolbar.
enum class BoxHost { kRibbon, kPanelPopup, kFloaty, kQuickAccess };

class RibbonEditPressLoopTest : public ::testing::Test {
protected:
    void SetUp() override { trovtest::InitFrameworkForTests(); }
    void TearDown() override
    {
        if (::IsWindow(m_hHost))
            ::SendMessageA(m_hHost, WM_CLOSE, 0, 0);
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
    void PostClick(HWND hWnd, CPoint ptClient)
    {
        PostMouse(WM_LBUTTONDOWN, MK_LBUTTON, hWnd, ptClient);
        ::PostMessageA(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(ptClient.x, ptClient.y));
    }
    // The frame as wide as the box's place wants it: narrow enough for
    // the View panel to collapse when the box is in its popup.
    void SizeFrameFor(BoxHost host)
    {
        const int nWidth = host == BoxHost::kPanelPopup ? kNarrowWidth : 900;
        m_frame.SetWindowPos(nullptr, 0, 0, nWidth, 480, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Opens the popup or the floaty that holds the box; the ribbon's box
    // needs nothing.
    void OpenHost(BoxHost host)
    {
        CEditPressFrame& f = m_frame;
        m_hHost = nullptr;
        if (host == BoxHost::kPanelPopup) {
            Check(f.m_pViewPanel->IsCollapsed(), "the narrow frame did not collapse the View panel");
            PostClick(f.m_wndRibbon.GetSafeHwnd(), f.m_pViewPanel->GetDefaultButton().m_rect.CenterPoint());
        } else if (host == BoxHost::kFloaty) {
            CZUDPRibbonElementArray elements;
            elements.Add(f.m_pZoom);
            // Shown where the mouse is, as a program shows it.
            CPoint pt(500, 200);
            f.ClientToScreen(&pt);
            m_cursor = pt;
            auto* pFloaty = new CZUDPRibbonFloaty;
            if (pFloaty->Show(&f.m_wndRibbon, elements, &f, pt))
                m_hHost = pFloaty->GetSafeHwnd();
            Check(::IsWindow(m_hHost), "the floaty did not show");
        }
    }
    // The popup or floaty that holds the box, found by its window.
    CZUDPRibbonPanelMenu* Host(BoxHost host)
    {
        if (host == BoxHost::kPanelPopup && m_hHost == nullptr) {
            CZUDPPopupMenu* pPopup = m_frame.m_pViewPanel->GetDefaultButton().GetDroppedDownMenu();
            m_hHost = pPopup != nullptr ? pPopup->GetSafeHwnd() : nullptr;
        }
        return ::IsWindow(m_hHost) ? DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenu, CWnd::FromHandlePermanent(m_hHost))
                                   : nullptr;
    }
    // The zoom element the box belongs to: the ribbon's own, or its copy
    // on the quick-access toolbar, or in the popup or floaty while that is
    // open.
    CZUDPRibbonEdit* Zoom(BoxHost host)
    {
        if (host == BoxHost::kRibbon)
            return m_frame.m_pZoom;
        if (host == BoxHost::kQuickAccess)
            return DYNAMIC_DOWNCAST(CZUDPRibbonEdit, m_frame.m_wndRibbon.GetQuickAccessToolbar().GetElement(0));
        CZUDPRibbonPanelMenu* pHost = Host(host);
        CZUDPBaseRibbonElement* pCopy =
            pHost != nullptr ? pHost->GetPanelMenuBar().FindCopyOf(m_frame.m_pZoom) : nullptr;
        return DYNAMIC_DOWNCAST(CZUDPRibbonEdit, pCopy);
    }
    HWND ZoomBox(BoxHost host)
    {
        CZUDPRibbonEdit* pZoom = Zoom(host);
        CWnd* pBox = pZoom != nullptr ? pZoom->GetEditCtrl() : nullptr;
        return pBox != nullptr ? pBox->GetSafeHwnd() : nullptr;
    }
    bool Typing(BoxHost host)
    {
        CZUDPRibbonEdit* pZoom = Zoom(host);
        return pZoom != nullptr && pZoom->IsEditing();
    }

    static constexpr int kNarrowWidth = 320;
    CEditPressFrame m_frame;
    trovtest::CScriptedApp m_app;
    trovtest::MenuGlobalsScope m_menuGlobals;
    std::string m_what;
    HWND m_hHost = nullptr;   // the popup or floaty that holds the box
    HWND m_hBox = nullptr;    // the box typed in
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
    ASSERT_NE(nullptr, ZoomBox(BoxHost::kRibbon));
    ASSERT_FALSE(f.m_pApply->m_rect.IsRectEmpty());
    const HWND hCanvas = f.m_wndCanvas.GetSafeHwnd();
    const HWND hNotes = f.m_wndNotes.GetSafeHwnd();
    const HWND hView = f.m_wndView.GetSafeHwnd();
    const std::vector<RanCommand> zoomOnce = {{ID_ZOOM, "125"}};

    // The label is the zoom element's own: a press there keeps the typing,
    // and the click runs the element's command as a button's does.  A
    // press outside a popup or a floaty closes it.
    struct PressCase {
        const char* name;
        BoxHost host;                       // where the box is
        HWND hWnd;                          // the window pressed
        CPoint point;                       // in its client coordinates
        bool bEndsTyping;                   // the press ends the typing
        std::vector<RanCommand> ran;        // the commands after the release, in order
        HWND hWndFocus;                     // the focus after the release; null: anywhere but the box
    } cases[] = {
        {"a click on a ribbon button", BoxHost::kRibbon, hRibbon, f.m_pApply->m_rect.CenterPoint(), true,
         {{ID_ZOOM, "125"}, {ID_APPLY, "125"}}, nullptr},
        {"a press on a window that takes no focus", BoxHost::kRibbon, hCanvas, CPoint(20, 20), true, zoomOnce,
         nullptr},
        {"a click into a window that takes the focus", BoxHost::kRibbon, hNotes, CPoint(10, 8), true, zoomOnce,
         hNotes},
        {"a click on the zoom box's label", BoxHost::kRibbon, hRibbon,
         CPoint(f.m_pZoom->m_rect.left + 4, f.m_pZoom->m_rect.CenterPoint().y), false, zoomOnce,
         ZoomBox(BoxHost::kRibbon)},
        {"in a collapsed panel's popup, a press on a view", BoxHost::kPanelPopup, hView, CPoint(20, 20), true,
         zoomOnce, nullptr},
        {"in a collapsed panel's popup, a press on a window that takes no focus", BoxHost::kPanelPopup, hCanvas,
         CPoint(20, 20), true, zoomOnce, nullptr},
        {"in a collapsed panel's popup, a click into a window that takes the focus", BoxHost::kPanelPopup, hNotes,
         CPoint(10, 8), true, zoomOnce, hNotes},
        {"in the floaty, a press on a view", BoxHost::kFloaty, hView, CPoint(20, 20), true, zoomOnce, nullptr},
        {"in the floaty, a click into a window that takes the focus", BoxHost::kFloaty, hNotes, CPoint(10, 8), true,
         zoomOnce, hNotes},
        {"on the quick-access toolbar, a press on a window that takes no focus", BoxHost::kQuickAccess, hCanvas,
         CPoint(20, 20), true, zoomOnce, nullptr},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        f.m_pZoom->SetEditText("");
        RunSteps({
            {"the frame sized for the box", [&] { SizeFrameFor(c.host); }},
            {"the popup or floaty that holds the box opened", [&] { OpenHost(c.host); }},
            {"a click into the zoom box",
             [&] {
                 Check(c.host == BoxHost::kRibbon || c.host == BoxHost::kQuickAccess || Host(c.host) != nullptr,
                       "no popup holds the box");
                 m_hBox = ZoomBox(c.host);
                 Check(m_hBox != nullptr, "the box has no window");
                 CRect rect;
                 ::GetClientRect(m_hBox, &rect);
                 PostClick(m_hBox, rect.CenterPoint());
             }},
            {"125 typed into the box",
             [&] {
                 Check(::GetFocus() == m_hBox && Typing(c.host), "the click gave the box no focus");
                 f.TakeRan();
                 trovtest::PostTyping(m_hBox, "125");
             }},
            {std::string(c.name) + ", pressed",
             [&] { PostMouse(WM_LBUTTONDOWN, MK_LBUTTON, c.hWnd, c.point); }},
            {std::string(c.name) + ", released",
             [&] {
                 Check(Typing(c.host) != c.bEndsTyping,
                       c.bEndsTyping ? "the box is still being typed in after the press" : "the press ended the typing");
                 ::PostMessageA(c.hWnd, WM_LBUTTONUP, 0, MAKELPARAM(c.point.x, c.point.y));
             }},
            {std::string("after ") + c.name,
             [&] {
                 const std::vector<RanCommand> ran = f.TakeRan();
                 Check(ran == c.ran, "the commands that ran:" + ListedRuns(ran) + " (expected:" + ListedRuns(c.ran) + ")");
                 Check(Typing(c.host) != c.bEndsTyping,
                       c.bEndsTyping ? "the box is still being typed in" : "the typing ended");
                 Check(std::string((LPCTSTR)f.m_pZoom->GetEditText()) == "125",
                       "the zoom element holds \"" + std::string((LPCTSTR)f.m_pZoom->GetEditText()) + "\"");
                 const HWND hFocus = ::GetFocus();
                 Check(c.hWndFocus != nullptr ? hFocus == c.hWndFocus : hFocus != m_hBox,
                       "the focus is on the wrong window");
                 if (c.host == BoxHost::kPanelPopup || c.host == BoxHost::kFloaty) {
                     Check(!::IsWindow(m_hHost), "the press left the popup that holds the box open");
                     if (::IsWindow(m_hHost))
                         ::SendMessageA(m_hHost, WM_CLOSE, 0, 0);
                 }
             }},
        });
    }
}

// A program destroys its ribbon bar's window and makes it again on the
// same bar object (its categories, panels and elements kept): each time
// the zoom box shows over its element, a click goes into it, and what the
// user types there and ends with Enter runs the box's command with that
// text.
TEST_F(RibbonEditPressLoopTest, ARibbonMadeAgainShowsTheBoxAndTakesTheTypingEachTime)
{
    ASSERT_TRUE(Make());
    CEditPressFrame& f = m_frame;
    std::vector<LoopStep> steps;
    const char* const typed[] = {"125", "80"};
    for (int making = 0; making < 2; ++making) {
        const std::string when = making == 0 ? "the ribbon as first made: " : "the ribbon made again: ";
        const std::string text = typed[making];
        if (making == 1) {
            steps.push_back({when + "its window destroyed and made again", [&] {
                                 f.m_wndRibbon.DestroyWindow();
                                 Check(f.m_wndRibbon.Create(&f) != FALSE, "the ribbon's window was not made again");
                                 f.m_wndRibbon.RecalcLayout();
                                 f.RecalcLayout();
                             }});
        }
        steps.push_back({when + "a click into the zoom box", [&] {
                             f.m_pZoom->SetEditText("");
                             m_hBox = ZoomBox(BoxHost::kRibbon);
                             Check(m_hBox != nullptr, "the box has no window");
                             Check(::IsWindowVisible(m_hBox) != FALSE, "the box does not show");
                             CRect rect;
                             ::GetClientRect(m_hBox, &rect);
                             PostClick(m_hBox, rect.CenterPoint());
                         }});
        steps.push_back({when + text + " typed into the box and Enter", [&, text] {
                             Check(::GetFocus() == m_hBox && Typing(BoxHost::kRibbon),
                                   "the click gave the box no focus");
                             f.TakeRan();
                             trovtest::PostTyping(m_hBox, text.c_str());
                             trovtest::PostKeyDown(m_hBox, VK_RETURN);
                             trovtest::PostKeyUp(m_hBox, VK_RETURN);
                         }});
        steps.push_back({when + "after Enter", [&, text] {
                             const std::vector<RanCommand> expected = {{ID_ZOOM, text}};
                             const std::vector<RanCommand> ran = f.TakeRan();
                             Check(ran == expected, "the commands that ran:" + ListedRuns(ran) +
                                                        " (expected:" + ListedRuns(expected) + ")");
                             Check(!Typing(BoxHost::kRibbon), "the box is still being typed in");
                         }});
    }
    RunSteps(steps);
}

} // namespace
