#pragma once
// What the customization tests that run in the program's own loop share:
// the user's clicks on the sheet's controls (tabs, list items, a drop-down
// list's item), the texts the controls and the menu bar show, and a
// button of a bar dragged in customization mode along a path, carried by
// the system's drag loop (the framework's seam).
#include "framework/Seam.h"
#include "framework/win/Controls.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/PropertySheet.h"
#include "tests/common/DragLoopWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/UserHandWin.h"
#include "ui/commandbars/ZUDPMenuBar.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/ZUDPToolbarDropSource.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace trovtest {

using StepTable = std::vector<CScriptedApp::NamedStep>;

// Where the user's mouse goes: a window and a point of its client area,
// found when the step runs (the window may not exist before).
using ClientPlace = std::function<CPoint(HWND&)>;

// A click of the user's mouse (posted, or the system's own:
// tests/common/UserHandWin.h): the mouse comes to the place first (a
// library button the mouse rested on holds the capture until it sees the
// mouse leave), then presses and lets go there.  A place whose window is
// not there (null) is not clicked; with the app given, that is a finding.
// With bButtonShownDown the system shows the button down from the press to
// the release, as it does for a click it takes from the mouse: a bar in
// customization mode asks at the press, and then waits for the mouse to
// leave the button or for the release, which it takes from the queue as
// the system's drag does (the bar never sees it).
inline void AddUserClick(StepTable& table, const char* what, ClientPlace where, CScriptedApp* pApp = nullptr,
                         bool bButtonShownDown = false)
{
    auto pHeld = std::make_shared<std::unique_ptr<HeldKey>>();
    const std::string words = what;
    table.push_back({what, [where, pApp, words] {
                         HWND hWnd = nullptr;
                         const CPoint point = where(hWnd);
                         if (hWnd == nullptr) {
                             if (pApp != nullptr)
                                 pApp->Check(false, words + ": the place of the click is not there");
                             return;
                         }
                         HandMoveTo(hWnd, point);
                     }});
    table.push_back({what, [where, pHeld, bButtonShownDown] {
                         HWND hWnd = nullptr;
                         const CPoint point = where(hWnd);
                         if (hWnd == nullptr)
                             return;
                         // (The system's own press holds the button.)
                         if (bButtonShownDown && !SystemInputOn())
                             *pHeld = std::make_unique<HeldKey>(BYTE(VK_LBUTTON));
                         HandClickAt(hWnd, point);
                     }});
    if (bButtonShownDown)
        table.push_back({what, [pHeld] { pHeld->reset(); }});
}

// A click on a button of a bar in customization mode (a menu title, an
// item of an open menu): the press that may begin a drag.
inline void AddClickOnBarButton(StepTable& table, const char* what, ClientPlace where, CScriptedApp* pApp = nullptr)
{
    AddUserClick(table, what, std::move(where), pApp, true);
}

inline ClientPlace MiddleOf(const CWnd& wnd)
{
    return [&wnd](HWND& hWnd) {
        hWnd = wnd.GetSafeHwnd();
        CRect rect;
        ::GetClientRect(hWnd, &rect);
        return rect.CenterPoint();
    };
}

inline ClientPlace MiddleOfDialogItem(const CWnd& dialog, int nID)
{
    return [&dialog, nID](HWND& hWnd) {
        hWnd = ::GetDlgItem(dialog.GetSafeHwnd(), nID);
        CRect rect;
        ::GetClientRect(hWnd, &rect);
        return rect.CenterPoint();
    };
}

// The tab of a sheet's page.
inline ClientPlace TabOfPage(CPropertySheet& sheet, CPropertyPage* pPage)
{
    return [&sheet, pPage](HWND& hWnd) {
        hWnd = HWND(::SendMessageA(sheet.GetSafeHwnd(), PSM_GETTABCONTROL, 0, 0));
        RECT rect = {};
        ::SendMessageA(hWnd, TCM_GETITEMRECT, WPARAM(sheet.GetPageIndex(pPage)), LPARAM(&rect));
        return CRect(rect).CenterPoint();
    };
}

// A list box's item, scrolled into view as the user scrolls to it.
inline ClientPlace ItemOfList(CListBox& list, std::function<int()> item)
{
    return [&list, item](HWND& hWnd) {
        hWnd = list.GetSafeHwnd();
        const int i = item();
        CRect rect;
        if (i >= 0) {
            list.SetTopIndex(i);
            list.GetItemRect(i, rect);
        }
        return rect.CenterPoint();
    };
}

// An item of a drop-down list box: the user clicks the box, which drops
// its list, then the item in the list.  The box is found when the step
// runs (null: not there).
inline void AddComboChoice(StepTable& table, const char* what, std::function<CComboBox*()> combo, std::string item,
                           CScriptedApp* pApp = nullptr)
{
    AddUserClick(
        table, what,
        [combo](HWND& hWnd) {
            CComboBox* pCombo = combo();
            hWnd = pCombo != nullptr ? pCombo->GetSafeHwnd() : nullptr;
            CRect rect;
            if (hWnd != nullptr)
                ::GetClientRect(hWnd, &rect);
            return rect.CenterPoint();
        },
        pApp);
    AddUserClick(
        table, what,
        [combo, item](HWND& hWnd) {
            CComboBox* pCombo = combo();
            COMBOBOXINFO info = {sizeof(info)};
            hWnd = pCombo != nullptr && pCombo->GetComboBoxInfo(&info) ? info.hwndList : nullptr;
            RECT rect = {};
            const int i = pCombo != nullptr ? pCombo->FindStringExact(-1, item.c_str()) : -1;
            if (i < 0)
                hWnd = nullptr;
            else
                ::SendMessageA(hWnd, LB_GETITEMRECT, WPARAM(i), LPARAM(&rect));
            return CRect(rect).CenterPoint();
        },
        pApp);
}
inline void AddComboChoice(StepTable& table, const char* what, CComboBox& combo, std::string item)
{
    AddComboChoice(table, what, [&combo] { return &combo; }, std::move(item));
}

inline std::string ComboText(CComboBox& combo)
{
    CString text;
    if (combo.GetCurSel() >= 0)
        combo.GetLBText(combo.GetCurSel(), text);
    return std::string(text);
}

inline std::vector<std::string> ListBoxTexts(const CListBox& list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString text;
        list.GetText(i, text);
        texts.push_back(std::string(text));
    }
    return texts;
}

// "{a, b, c}".
inline std::string Joined(const std::vector<std::string>& texts)
{
    std::string all;
    for (const std::string& text : texts)
        all += (all.empty() ? "" : ", ") + text;
    return "{" + all + "}";
}

// A menu bar's titles (or a popup menu's items, a toolbar's buttons'
// texts) as the bar shows them.
inline std::vector<std::string> TitlesOf(const CZUDPToolBar& bar)
{
    std::vector<std::string> titles;
    for (int i = 0; i < bar.GetCount(); ++i)
        titles.push_back(std::string(bar.GetButtonAt(i)->text));
    return titles;
}

// Inside the system's drag loop: a button's drag began, and a window that
// is none of the program's holds the mouse (the loop's own; a tick of the
// script runs there only, for the framework's wait for the drag to begin
// takes only the mouse and keys).
inline bool InTheSystemsDragLoop()
{
    const HWND hCapture = ::GetCapture();
    return g_toolbarDropSource.m_bDragBegan && hCapture != nullptr && CWnd::FromHandlePermanent(hCapture) == nullptr;
}

// A button dragged in customization mode (a bar's, or a command of the
// Commands page's list): the user presses it, moves the mouse off it (the
// drag begins) and the drag loop carries it along the path, the button
// held down at each point but the last, where it is let go over whatever
// drop target lies there.  Each point is found as the drag comes to it,
// after what the steps before did was handled: a menu opened by passing
// its title lies somewhere only then.  A point that cannot be found
// presses Escape there, and says why.
//
// With posted input the drag loop is the framework's seam, held for the
// object's life, which carries the drag along the path.  With the
// system's input (a CSystemInputScope alive as the object is made) it is
// the system's own drag loop: the press and the move off the button are
// the system's, and each point is a step of its own that moves the
// system's mouse there inside the loop, the last one letting go.
class ButtonDrag {
public:
    // The window and the rectangle of its client area that the user
    // presses, found as the drag starts; false when there is none: with
    // words why (a finding), or without (nothing to drag: the step does
    // nothing).
    using Grip = std::function<bool(HWND& hWnd, CRect& rectPressed, std::string& whyNot)>;
    // The screen point the mouse goes to next; false (and why) when there
    // is none.
    using Waypoint = std::function<bool(CPoint& ptScreen, std::string& whyNot)>;

    // The steps: the mouse onto the button; the press and the move off it
    // (with Ctrl held for a copy); with the system's input, a step for each
    // point of the path; then the release and whether the drag began.  The
    // mouse comes to the button in a step of its own, as a user's does
    // before the press: a tip that showed where the mouse rested before
    // (the drop of a drag before, whose steps since a loaded machine runs
    // slower than the tip's delay) may lie over the button, and it goes as
    // the mouse comes over it, so that the press reaches the button rather
    // than the tip.
    void Add(StepTable& table, CScriptedApp& app, std::string what, Grip grip, std::vector<Waypoint> path,
             bool bCopy = false)
    {
        table.push_back({"the mouse onto the button to drag", [this, &app, what, grip] {
                             // The seam is the last drag's made: another
                             // alive would carry this drag along its path.
                             app.Check(LiveDrags() == 1, what + ": " + std::to_string(LiveDrags()) +
                                                             " drags hold the drag loop; one drag carries every "
                                                             "drag of a run");
                             m_app = &app;
                             m_what = what;
                             m_path.clear();
                             m_bGripped = false;
                             HWND hWnd = nullptr;
                             CRect rectPressed;
                             std::string whyNot;
                             if (!grip(hWnd, rectPressed, whyNot)) {
                                 app.Check(whyNot.empty(), what + ": nothing to press: " + whyNot);
                                 return;
                             }
                             m_bGripped = true;
                             HandMoveTo(hWnd, rectPressed.CenterPoint());
                         }});
        table.push_back({"a button pressed and dragged", [this, &app, what, grip, path, bCopy] {
                             if (!m_bGripped)
                                 return;
                             HWND hWnd = nullptr;
                             CRect rectPressed;
                             std::string whyNot;
                             if (!grip(hWnd, rectPressed, whyNot)) {
                                 app.Check(false, what + ": the button went as the mouse came onto it: " + whyNot);
                                 return;
                             }
                             m_path = path;
                             m_bCopy = bCopy;
                             g_toolbarDropSource.m_bDragBegan = FALSE;
                             const CPoint ptOff = rectPressed.CenterPoint() + CPoint(0, rectPressed.Height());
                             if (CSystemInputScope* pSystem = CSystemInputScope::Current(); pSystem != nullptr && m_bSystem) {
                                 if (bCopy)
                                     pSystem->Keyboard().Press(VK_CONTROL);
                                 HandPress(hWnd, rectPressed.CenterPoint());
                                 pSystem->Mouse().MoveTo(ScreenPointOf(hWnd, ptOff));
                                 // The press begins the drag in the program's
                                 // loop, after the step; the path's steps run
                                 // inside the system's drag loop.
                                 app.NextWhen(what + ": the drag begun", [] {
                                     return InputTakenIn() && g_toolbarDropSource.m_bDragBegan && ::GetCapture() != nullptr;
                                 });
                                 return;
                             }
                             m_pHeld = std::make_unique<HeldKey>(BYTE(VK_LBUTTON));
                             if (bCopy)
                                 m_pCtrl = std::make_unique<HeldKey>(BYTE(VK_CONTROL));
                             PostPress(hWnd, rectPressed.CenterPoint());
                             PostMouse(WM_MOUSEMOVE, MK_LBUTTON | (bCopy ? MK_CONTROL : 0), hWnd, ptOff);
                         }});
        if (m_bSystem)
            for (size_t i = 0; i < path.size(); ++i)
                table.push_back({"the drag carried to its next point", [this, &app, i] { SystemDragTo(app, i); }});
        table.push_back({"the button let go", [this, &app, what] {
                             m_pHeld.reset();
                             m_pCtrl.reset();
                             if (m_path.empty())
                                 return;
                             app.Check(g_toolbarDropSource.m_bDragBegan != FALSE, what + ": the drag did not begin");
                             m_path.clear();
                         }});
    }

    ButtonDrag() : m_bSystem(SystemInputOn())
    {
        ++LiveDrags();
        if (!m_bSystem)
            m_pLoop = std::make_unique<ScopedSeam<HRESULT(IDataObject*, IDropSource*, DWORD, DWORD*)>>(
                g_frameworkSeams.dragLoop,
                [this](IDataObject* pData, IDropSource* pSource, DWORD ok, DWORD* pEffect) {
                    return SeamDragLoop(pData, pSource, ok, pEffect);
                });
    }
    ~ButtonDrag() { --LiveDrags(); }
    ButtonDrag(const ButtonDrag&) = delete;
    ButtonDrag& operator=(const ButtonDrag&) = delete;

private:
    static int& LiveDrags()
    {
        static int nLive = 0;
        return nLive;
    }

    // The system's mouse carried to point i of the path inside the
    // system's drag loop (the last point lets go there); a point that
    // cannot be found presses Escape.  The next step comes once the input
    // was taken in (the loop tells the target under the pointer as it
    // takes a move in), or, after the last point, once the loop ended.
    void SystemDragTo(CScriptedApp& app, size_t i)
    {
        CSystemInputScope* pSystem = CSystemInputScope::Current();
        if (m_path.empty() || i >= m_path.size() || pSystem == nullptr)
            return;
        auto loopEnded = [] { return InputTakenIn() && ::GetCapture() == nullptr; };
        CPoint pt;
        std::string whyNot;
        if (!m_path[i](pt, whyNot)) {
            app.Check(false, m_what + ": point " + std::to_string(i + 1) + " of the drag: " + whyNot);
            pSystem->Keyboard().Tap(VK_ESCAPE);
            if (m_bCopy)
                pSystem->Keyboard().Release(VK_CONTROL);
            m_path.resize(i);
            app.NextWhen(m_what + ": the drag loop ended by Escape", loopEnded);
            return;
        }
        pSystem->Mouse().MoveTo(pt);
        if (i + 1 < m_path.size()) {
            app.NextWhen(m_what + ": the move to point " + std::to_string(i + 1) + " taken in",
                         [] { return InputTakenIn(); });
            return;
        }
        pSystem->Mouse().Release(VK_LBUTTON);
        if (m_bCopy)
            pSystem->Keyboard().Release(VK_CONTROL);
        app.NextWhen(m_what + ": the drag loop ended by the release", loopEnded);
    }

    HRESULT SeamDragLoop(IDataObject* pData, IDropSource* pSource, DWORD ok, DWORD* pEffect)
    {
        const DWORD dwHeld = MK_LBUTTON | (m_bCopy ? MK_CONTROL : 0);
        const DWORD dwLast = m_bCopy ? MK_CONTROL : 0;
        std::vector<DragStep> steps;
        for (size_t i = 0; i < m_path.size(); ++i) {
            DragStep step{nullptr, POINT{0, 0}, i + 1 < m_path.size() ? dwHeld : dwLast};
            Waypoint waypoint = m_path[i];
            step.arrive = [this, waypoint, i](DragStep& at) {
                PumpPending();
                CPoint pt;
                std::string whyNot;
                if (!waypoint(pt, whyNot)) {
                    if (m_app != nullptr)
                        m_app->Check(false, m_what + ": point " + std::to_string(i + 1) + " of the drag: " + whyNot);
                    at.escape = TRUE;
                    at.keyState = MK_LBUTTON;
                    return;
                }
                at.screenPoint = pt;
                ::SetCursorPos(pt.x, pt.y);
            };
            steps.push_back(std::move(step));
        }
        return RunDragSteps(pData, pSource, ok, pEffect, steps, nullptr, &DropTargetUnder);
    }

    const bool m_bSystem;  // the system's input and drag loop
    CScriptedApp* m_app = nullptr;
    std::string m_what;
    std::vector<Waypoint> m_path;
    bool m_bGripped = false;  // the mouse came onto a button to press
    bool m_bCopy = false;
    std::unique_ptr<HeldKey> m_pHeld;
    std::unique_ptr<HeldKey> m_pCtrl;
    std::unique_ptr<ScopedSeam<HRESULT(IDataObject*, IDropSource*, DWORD, DWORD*)>> m_pLoop;
};

// The grip on the button of a bar: the bar and the button's index, found
// as the drag starts (null or -1: nothing to drag, and why).
inline ButtonDrag::Grip GripOnBarButton(std::function<CZUDPToolBar*(int& iButton, std::string& whyNot)> find)
{
    return [find](HWND& hWnd, CRect& rectPressed, std::string& whyNot) {
        int iButton = -1;
        CZUDPToolBar* pBar = find(iButton, whyNot);
        const CZUDPToolbarButton* pButton = pBar != nullptr ? pBar->GetButtonAt(iButton) : nullptr;
        if (pButton == nullptr)
            return false;
        hWnd = pBar->GetSafeHwnd();
        rectPressed = pButton->rect;
        return true;
    };
}

// A point of a window's client area on the screen, as a point of a drag.
inline ButtonDrag::Waypoint ClientPointOf(const CWnd& wnd, CPoint ptClient)
{
    return [&wnd, ptClient](CPoint& pt, std::string&) {
        pt = ptClient;
        wnd.ClientToScreen(&pt);
        return true;
    };
}

} // namespace trovtest
