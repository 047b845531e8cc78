#pragma once
// Answers the library popup menus tracked for a window (the context-menu
// manager's track, a modal loop of its own) from inside their loop, as a
// person's mouse answers them: once a tracked menu shows and the loop has
// gone idle, its items are noted as the menu holds them (command, text, disabled, checked), then
// the item of the chosen command is clicked (two moves, a press and a
// release posted to the menu's bar), or Escape is pressed when there is no
// such item or it is disabled.  A menu still open a while later gets
// Escape, and any tracked menu still open at the tests' bound is ended (the
// system's one too, which the chooser does not answer: MenuBoundWin.h) and
// fails the test, so that a test never hangs in the loop.  The chooser works while it lives;
// it answers every tracked menu that shows meanwhile and keeps what the
// first showed.
#include "framework/String.h"
#include "framework/win/WindowHelpers.h"
#include "tests/common/ui/MenuBoundWin.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace trovtest {

class CTrackedMenuChooser {
public:
    struct Item {
        UINT id;
        CString text;
        bool disabled;
        bool checked;
    };

    explicit CTrackedMenuChooser(UINT nChoice = 0) : m_nChoice(nChoice)
    {
        m_pOuter = Current();
        Current() = this;
        m_timer = ::SetTimer(nullptr, 0, 10, &CTrackedMenuChooser::OnTick);
    }
    ~CTrackedMenuChooser()
    {
        ::KillTimer(nullptr, m_timer);
        Current() = m_pOuter;
        EXPECT_FALSE(m_bound.Reached()) << "a tracked menu stayed open until the test's bound ended it";
    }
    CTrackedMenuChooser(const CTrackedMenuChooser&) = delete;
    CTrackedMenuChooser& operator=(const CTrackedMenuChooser&) = delete;

    // How many tracked menus showed, and the first one's items.
    int Shown() const { return m_nShown; }
    const std::vector<Item>& Items() const { return m_items; }
    // An item's state as MF_GRAYED and MF_CHECKED; -1 when not shown.
    UINT State(UINT nID) const
    {
        for (const Item& item : m_items)
            if (item.id == nID)
                return (item.disabled ? UINT(MF_GRAYED) : 0u) | (item.checked ? UINT(MF_CHECKED) : 0u);
        return UINT(-1);
    }
    // Runs inside the loop once a menu shows, before it is answered (it
    // may choose the command, or the item by its index, to click there).
    std::function<void(CZUDPPopupMenu&)> whileOpen;
    // When set, clicks the chosen item in place of the posted moves and
    // click (the system's own mouse, say): the menu's items' bar and the
    // item's middle there.
    std::function<void(HWND hItems, CPoint client)> click;
    void Choose(UINT nID) { m_nChoice = nID; }
    void ChooseItemAt(int iItem) { m_iChoiceIndex = iItem; }

private:
    static CTrackedMenuChooser*& Current()
    {
        static CTrackedMenuChooser* pCurrent = nullptr;
        return pCurrent;
    }
    static void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD)
    {
        if (CTrackedMenuChooser* pChooser = Current())
            pChooser->Tick();
    }

    // The outermost tracked popup open now, or null.
    static CZUDPPopupMenu* TrackedMenu()
    {
        CZUDPPopupMenu* pActive = g_activePopupMenu;
        if (!IsLiveWindow(pActive) || !pActive->IsWindowVisible())
            return nullptr;
        CZUDPPopupMenu* pTop = pActive->FindOutermostMenu();
        return pTop->GetTrackedChoice() != nullptr ? pTop : nullptr;
    }

    void Tick()
    {
        CZUDPPopupMenu* pMenu = TrackedMenu();
        if (pMenu == nullptr || !pMenu->IsAnimationDone())
            return;
        // A menu is answered at the tick after the one that found it open:
        // the loop has gone idle meanwhile, and its items follow the
        // handlers.
        if (pMenu->m_hWnd != m_hWndSeen) {
            m_hWndSeen = pMenu->m_hWnd;
            return;
        }
        if (pMenu->m_hWnd != m_hWndAnswered) {
            m_hWndAnswered = pMenu->m_hWnd;
            m_dwAnswered = ::GetTickCount();
            m_bEscapeSent = false;
            Answer(*pMenu);
            return;
        }
        // Still open: the click chose nothing.
        if (!m_bEscapeSent && ::GetTickCount() - m_dwAnswered > 500) {
            m_bEscapeSent = true;
            ::PostMessageA(pMenu->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 1);
        }
    }

    void Answer(CZUDPPopupMenu& menu)
    {
        const HWND hWndMenu = menu.m_hWnd;
        CZUDPPopupMenuBar* pBar = menu.GetMenuBar();
        if (++m_nShown == 1) {
            for (int i = 0; i < pBar->GetCount(); ++i) {
                const CZUDPToolbarButton* pItem = pBar->GetButtonAt(i);
                if (!pItem->IsSeparator())
                    m_items.push_back({pItem->commandId, pItem->text, (pItem->style & TBBS_DISABLED) != 0,
                                       (pItem->style & TBBS_CHECKED) != 0});
            }
        }
        if (whileOpen)
            whileOpen(menu);
        if (!::IsWindow(hWndMenu))
            return;
        const int i = m_iChoiceIndex >= 0 ? m_iChoiceIndex : m_nChoice != 0 ? pBar->FindCommandIndex(m_nChoice) : -1;
        const CZUDPToolbarButton* pItem = pBar->GetButtonAt(i);
        if (pItem == nullptr || (pItem->style & TBBS_DISABLED) != 0) {
            ::PostMessageA(hWndMenu, WM_KEYDOWN, VK_ESCAPE, 1);
            return;
        }
        const CPoint pt = pItem->Rect().CenterPoint();
        if (click) {
            click(pBar->m_hWnd, pt);
            return;
        }
        ::PostMessageA(pBar->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x - 2, pt.y));
        ::PostMessageA(pBar->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
        ::PostMessageA(pBar->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        ::PostMessageA(pBar->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    }

    UINT m_nChoice;
    int m_iChoiceIndex = -1;
    UINT_PTR m_timer = 0;
    CTrackedMenuChooser* m_pOuter = nullptr;
    int m_nShown = 0;
    std::vector<Item> m_items;
    HWND m_hWndSeen = nullptr;
    HWND m_hWndAnswered = nullptr;
    DWORD m_dwAnswered = 0;
    bool m_bEscapeSent = false;
    CMenuBound m_bound;
};

} // namespace trovtest
