#pragma once
// What a person sees of a ribbon while using it, for the tests that play
// the ribbon with the system's mouse and keys: the ribbon popups shown (a
// collapsed panel's, the application menu, a minimized ribbon's category),
// the element that shows a source element at a place (itself, a copy on
// the quick-access toolbar or in a popup), the screen points a mouse goes
// to, an element's open drop-down and the items it shows.  Everything is
// found anew from the windows at each call.
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"
#include "ui/ribbon/ZUDPRibbonPanelMenu.h"
#include "ui/ribbon/ZUDPRibbonQuickAccess.h"

#include <string>
#include <utility>
#include <vector>

namespace trovtest {

// The ribbon popups of the thread that show ribbon content (a collapsed
// panel's, the application menu, a minimized ribbon's category, a
// button's sub-items), each found by its window.
inline std::vector<CZUDPRibbonPanelMenu*> ShownRibbonPopups()
{
    std::vector<CZUDPRibbonPanelMenu*> popups;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam) {
            auto* pPopup = DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenu, CWnd::FromHandlePermanent(hWnd));
            if (pPopup != nullptr && ::IsWindowVisible(hWnd))
                reinterpret_cast<std::vector<CZUDPRibbonPanelMenu*>*>(lParam)->push_back(pPopup);
            return TRUE;
        },
        LPARAM(&popups));
    return popups;
}

// The elements a ribbon popup shows: its category's or its panel's.
inline void CollectPopupElements(CZUDPRibbonPanelMenu* pPopup, CZUDPRibbonElementArray& elements)
{
    CZUDPRibbonPanelMenuBar& bar = pPopup->GetPanelMenuBar();
    if (bar.m_pCategory != nullptr)
        bar.m_pCategory->CollectAll(elements);
    else if (bar.m_pPanel != nullptr)
        bar.m_pPanel->CollectAll(elements);
}

// The element of a shown ribbon popup that shows pSource (a copy of it,
// or the source itself where a popup shows the category's own elements);
// null while no popup shows it.
inline CZUDPBaseRibbonElement* ShownInPopup(CZUDPBaseRibbonElement* pSource)
{
    for (CZUDPRibbonPanelMenu* pPopup : ShownRibbonPopups()) {
        CZUDPRibbonElementArray elements;
        CollectPopupElements(pPopup, elements);
        for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
            CZUDPBaseRibbonElement* pElement = elements[i];
            if (pElement != nullptr && !pElement->GetRect().IsRectEmpty() &&
                (pElement->GetSourceElement() == pSource ||
                 (pElement == pSource && pElement->GetParentWnd() == &pPopup->GetPanelMenuBar())))
                return pElement;
        }
    }
    return nullptr;
}

// The copy of pSource on the ribbon's quick-access toolbar, laid out;
// null when it has none.
inline CZUDPBaseRibbonElement* ShownOnQuickAccess(CZUDPRibbonBar& ribbon, CZUDPBaseRibbonElement* pSource)
{
    CZUDPRibbonQuickAccessToolBar& toolbar = ribbon.GetQuickAccessToolbar();
    for (int i = 0; i < toolbar.GetCount(); ++i) {
        CZUDPBaseRibbonElement* pElement = toolbar.GetElement(i);
        if (pElement != nullptr && pElement != pSource && pElement->GetSourceElement() == pSource &&
            !pElement->GetRect().IsRectEmpty())
            return pElement;
    }
    return nullptr;
}

// A point of the element on the screen: its middle, or the middle of its
// menu part when it has one and the menu part is asked for; (-1, -1)
// without the element.
inline CPoint ScreenPointOf(CZUDPBaseRibbonElement* pElement, bool bMenuPart)
{
    if (pElement == nullptr || !IsLiveWindow(pElement->GetParentWnd()) || pElement->GetRect().IsRectEmpty())
        return CPoint(-1, -1);
    CRect rect = bMenuPart && !pElement->m_rectMenu.IsRectEmpty() ? pElement->m_rectMenu : pElement->GetRect();
    pElement->GetParentWnd()->ClientToScreen(&rect);
    return rect.CenterPoint();
}

// The middle of a button's command part (a split button's part that runs
// its command) on the screen; (-1, -1) when the element is no button or
// has no command part.
inline CPoint CommandPartPointOf(CZUDPBaseRibbonElement* pElement)
{
    auto* pButton = DYNAMIC_DOWNCAST(CZUDPRibbonButton, pElement);
    if (pButton == nullptr || pButton->GetCommandRect().IsRectEmpty())
        return CPoint(-1, -1);
    CRect rect = pButton->GetCommandRect();
    pButton->GetParentWnd()->ClientToScreen(&rect);
    return rect.CenterPoint();
}

// The drop-down the element shows open (a menu, or its sub-items), null
// when none.
inline CZUDPPopupMenu* OpenDropDown(CZUDPBaseRibbonElement* pElement)
{
    CZUDPPopupMenu* pPopup = pElement != nullptr ? pElement->GetDroppedDownMenu() : nullptr;
    return IsLiveWindow(pPopup) && pPopup->IsWindowVisible() ? pPopup : nullptr;
}

// The items of an open drop-down: the rows of a menu, or the elements a
// ribbon popup shows (a button's sub-items, a gallery's items, the
// application menu's); each with its text and its place on the screen.
inline std::vector<std::pair<std::string, CRect>> DropDownItems(CZUDPPopupMenu* pPopup)
{
    std::vector<std::pair<std::string, CRect>> items;
    if (pPopup == nullptr)
        return items;
    if (auto* pPanelMenu = DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenu, pPopup)) {
        // A popup of a panel (a button's sub-items), or of a category (the
        // application menu): the elements of its panels.
        CZUDPRibbonPanelMenuBar& bar = pPanelMenu->GetPanelMenuBar();
        std::vector<CZUDPRibbonPanel*> panels;
        if (bar.m_pPanel != nullptr)
            panels.push_back(bar.m_pPanel);
        else if (bar.m_pCategory != nullptr)
            for (int i = 0; i < bar.m_pCategory->GetPanelCount(); ++i)
                panels.push_back(bar.m_pCategory->GetPanel(i));
        for (CZUDPRibbonPanel* pPanel : panels)
            for (int i = 0; i < pPanel->GetElementCount(); ++i) {
                CRect rect = pPanel->GetElement(i)->GetRect();
                bar.ClientToScreen(&rect);
                items.emplace_back(pPanel->GetElement(i)->GetText().GetString(), rect);
            }
        return items;
    }
    CZUDPPopupMenuBar* pBar = pPopup->GetMenuBar();
    for (int i = 0; pBar != nullptr && i < pBar->GetCount(); ++i) {
        CRect rect = pBar->GetButtonAt(i)->Rect();
        pBar->ClientToScreen(&rect);
        items.emplace_back(pBar->GetButtonAt(i)->text.GetString(), rect);
    }
    return items;
}

// The texts of the drop-down's items, "" when none is open.
inline std::string DropDownItemTexts(CZUDPPopupMenu* pPopup)
{
    std::string texts;
    for (const auto& item : DropDownItems(pPopup))
        texts += (texts.empty() ? "" : ", ") + item.first;
    return texts;
}

// The screen middle of the open drop-down's item; (-1, -1) without it.
inline CPoint DropDownItemPoint(CZUDPPopupMenu* pPopup, int nItem)
{
    const std::vector<std::pair<std::string, CRect>> items = DropDownItems(pPopup);
    return nItem >= 0 && nItem < int(items.size()) ? items[size_t(nItem)].second.CenterPoint() : CPoint(-1, -1);
}

} // namespace trovtest
