#include "ui/ribbon/ZUDPRibbonQuickAccess.h"

#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"
#include "ui/ribbon/ZUDPRibbonPanelMenu.h"

#include <vector>

IMPLEMENT_DYNCREATE(CZUDPRibbonQuickAccessToolBar, CZUDPRibbonElementGroup)

// ---------------------------------------------------------------------------
// The toolbar

CZUDPRibbonQuickAccessToolBar::~CZUDPRibbonQuickAccessToolBar()
{
    // The group deletes the items; the customize button is one of them.
    m_pCustomizeButton = nullptr;
}

CZUDPRibbonBar* CZUDPRibbonQuickAccessToolBar::GetRibbonBar() const
{
    return DYNAMIC_DOWNCAST(CZUDPRibbonBar, m_pParentWnd);
}

CString CZUDPRibbonQuickAccessToolBar::KeysForIndex(int nIndex)
{
    CString strKeys;
    if (nIndex < 0 || nIndex >= kMaxNumberedItems)
        return strKeys;
    if (nIndex < 9)
        strKeys.Format("%d", nIndex + 1);
    else if (nIndex < 18)
        strKeys.Format("0%d", 18 - nIndex);
    else
        strKeys.Format("0%c", 'a' + (nIndex - 18));
    return strKeys;
}

void CZUDPRibbonQuickAccessToolBar::NumberQuickAccessKeyTips()
{
    const int nCopies = GetCopyCount();
    for (int i = 0; i < nCopies; ++i)
        m_arElements[i]->SetKeys(KeysForIndex(i), "");
}

CZUDPBaseRibbonElement* CZUDPRibbonQuickAccessToolBar::AddQuickAccessCopy(CZUDPBaseRibbonElement* pElement)
{
    if (pElement == nullptr || pElement == m_pCustomizeButton || pElement == this)
        return nullptr;
    CRuntimeClass* pClass = pElement->GetRuntimeClass();
    CObject* pObject = pClass != nullptr ? pClass->CreateObject() : nullptr;
    CZUDPBaseRibbonElement* pCopy = DYNAMIC_DOWNCAST(CZUDPBaseRibbonElement, pObject);
    if (pCopy == nullptr) {
        delete pObject;
        return nullptr;
    }
    // Tips on the bar paint the toolbar's items: they go before the row
    // changes.
    EndKeyTipsOfTheRow();

    pCopy->CopyFrom(*pElement);
    pCopy->SetSourceElement(pElement->GetSourceElement() != nullptr ? pElement->GetSourceElement() : pElement);
    pCopy->SetQuickAccessMode(TRUE);
    pCopy->SetParentCategory(pElement->GetParentCategory());
    pCopy->SetParentGroup(this);
    pCopy->SetParentWnd(m_pParentWnd);

    const INT_PTR nAt = m_pCustomizeButton != nullptr ? m_arElements.GetSize() - 1 : m_arElements.GetSize();
    m_arElements.InsertAt(nAt, pCopy);
    NumberQuickAccessKeyTips();
    if (CZUDPRibbonBar* pBar = GetRibbonBar())
        pBar->RequestLayout();
    return pCopy;
}

void CZUDPRibbonQuickAccessToolBar::EndKeyTipsOfTheRow()
{
    // The top level's key tips label the row's items: a change of the row
    // ends them, and the keyboard the bar held for them goes back to the
    // frame (left with the bar, the next Alt only handed it back and showed
    // no key tips).  A level inside a category or a popup labels nothing of
    // the row and stays.
    CZUDPRibbonBar* pBar = GetRibbonBar();
    if (pBar != nullptr && pBar->GetKeyTipLevel() == 0)
        pBar->LeaveKeyTipMode(TRUE);
}

void CZUDPRibbonQuickAccessToolBar::ForgetItem(CZUDPBaseRibbonElement* pItem)
{
    CZUDPRibbonBar* pBar = GetRibbonBar();
    if (pBar == nullptr)
        return;
    EndKeyTipsOfTheRow();
    CZUDPRibbonElementArray inner;
    pItem->CollectAll(inner);
    inner.Add(pItem);
    for (INT_PTR i = 0; i < inner.GetSize(); ++i)
        pBar->ForgetElement(inner[i]);
}

BOOL CZUDPRibbonQuickAccessToolBar::RemoveQuickAccessCopy(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetCopyCount())
        return FALSE;
    CZUDPBaseRibbonElement* pItem = m_arElements[nIndex];
    ForgetItem(pItem);
    m_arElements.RemoveAt(nIndex);
    delete pItem;  // closes a popup dropped from it
    NumberQuickAccessKeyTips();
    if (CZUDPRibbonBar* pBar = GetRibbonBar())
        pBar->RequestLayout();
    return TRUE;
}

int CZUDPRibbonQuickAccessToolBar::RemoveCopiesOf(CZUDPBaseRibbonElement* pSource)
{
    if (pSource == nullptr)
        return 0;
    CZUDPRibbonElementArray inner;
    pSource->CollectAll(inner);
    return RemoveCopiesWhere([&](CZUDPBaseRibbonElement* pCopySource) {
        if (pCopySource == pSource)
            return true;
        for (INT_PTR i = 0; i < inner.GetSize(); ++i) {
            if (inner[i] == pCopySource)
                return true;
        }
        return false;
    });
}

void CZUDPRibbonQuickAccessToolBar::SetCustomizeButton(CZUDPBaseRibbonElement* pButton)
{
    if (pButton == m_pCustomizeButton)
        return;
    if (m_pCustomizeButton != nullptr) {
        CZUDPBaseRibbonElement* pOld = m_pCustomizeButton;
        ForgetItem(pOld);
        m_arElements.RemoveAt(m_arElements.GetSize() - 1);
        m_pCustomizeButton = nullptr;
        delete pOld;
    }
    if (pButton != nullptr) {
        AddElement(pButton);
        pButton->SetParentWnd(m_pParentWnd);
        m_pCustomizeButton = pButton;
    }
    NumberQuickAccessKeyTips();
    if (CZUDPRibbonBar* pBar = GetRibbonBar())
        pBar->RequestLayout();
}

// ---------------------------------------------------------------------------
// Sources that go

namespace {

BOOL IsCopyElement(const CZUDPBaseRibbonElement* pElement)
{
    return pElement->GetSourceElement() != nullptr || pElement->IsQuickAccessMode() ||
           pElement->GetParentMenuBar() != nullptr;
}

BOOL CALLBACK CollectThreadPopup(HWND hWnd, LPARAM lParam)
{
    auto* pPopups = reinterpret_cast<std::vector<HWND>*>(lParam);
    if (DYNAMIC_DOWNCAST(CZUDPPopupMenu, CWnd::FromHandlePermanent(hWnd)) != nullptr)
        pPopups->push_back(hWnd);
    return TRUE;
}

// Whether a ribbon popup shows or was opened from something that goes:
// one of the sources, a copy of one, or anything of the category.
template <class Match>
int ClosePopupsWhere(Match match)
{
    std::vector<HWND> popups;
    ::EnumThreadWindows(::GetCurrentThreadId(), &CollectThreadPopup, reinterpret_cast<LPARAM>(&popups));
    int nClosed = 0;
    for (HWND hWnd : popups) {
        // Closing one popup may have closed others of the chain.
        // A popup on its way out (being destroyed, hence hidden) deletes
        // its own copies: it is not closed a second time.
        auto* pPopup = DYNAMIC_DOWNCAST(CZUDPPopupMenu, CWnd::FromHandlePermanent(hWnd));
        if (pPopup == nullptr || !::IsWindow(hWnd) || !::IsWindowVisible(hWnd))
            continue;
        CZUDPBaseRibbonElement* pOpener = pPopup->GetRibbonElement();
        auto* pBar = DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenuBar, pPopup->GetMenuBar());
        CZUDPRibbonElementArray shown;
        if (pBar != nullptr) {
            if (pBar->m_pCategory != nullptr)
                pBar->m_pCategory->CollectAll(shown);
            else if (pBar->m_pPanel != nullptr)
                pBar->m_pPanel->CollectAll(shown);
        }
        // Asked first with no element: whether the popup copies what goes;
        // then the element that opened it; then what it shows.
        BOOL bShows = match(nullptr, pBar, false) || (pOpener != nullptr && match(pOpener, pBar, true));
        for (INT_PTR i = 0; !bShows && i < shown.GetSize(); ++i)
            bShows = match(shown[i], pBar, false);
        if (!bShows)
            continue;
        // An opener that goes loses the popup's link first: nothing the
        // popup does while it closes reaches it.  One that stays (only a
        // copy the popup shows goes: the program replaced its items) keeps
        // the link, so that the popup's close tells it its drop-down closed;
        // else it stayed dropped down for good, and neither its key tip nor
        // a click opened it again.
        if (pOpener != nullptr && match(pOpener, pBar, true))
            pPopup->AttachRibbonElement(nullptr);
        if (pPopup->IsSendingCommand()) {
            // Its own command is on the stack: it must not be freed under
            // it.  Hidden it paints nothing; the close comes next.
            pPopup->ShowWindow(SW_HIDE);
            pPopup->PostMessage(WM_CLOSE);
        } else {
            pPopup->DismissMenu(FALSE);
        }
        ++nClosed;
    }
    return nClosed;
}

BOOL InArray(const CZUDPRibbonElementArray& elements, const CZUDPBaseRibbonElement* pElement)
{
    for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
        if (elements[i] == pElement)
            return TRUE;
    }
    return FALSE;
}

// Copies inside a remaining quick-access item (a button's sub-item copies)
// whose source goes lose the link: they run their own command from then on.
void DetachInnerCopies(CZUDPRibbonQuickAccessToolBar& toolbar, const CZUDPRibbonElementArray& sources)
{
    for (int i = 0; i < toolbar.GetCopyCount(); ++i) {
        CZUDPBaseRibbonElement* pCopy = toolbar.GetElement(i);
        CZUDPRibbonElementArray inner;
        pCopy->CollectAll(inner);
        for (INT_PTR j = 0; j < inner.GetSize(); ++j) {
            if (inner[j] != pCopy && InArray(sources, inner[j]->m_pSourceElement))
                inner[j]->m_pSourceElement = nullptr;
        }
    }
}

}  // namespace

int CloseRibbonPopupsShowing(const CZUDPRibbonElementArray& sources, const CZUDPRibbonPanel* pPanel)
{
    return ClosePopupsWhere([&](CZUDPBaseRibbonElement* pShown, CZUDPRibbonPanelMenuBar* pBar, bool bOpener) {
        if (pPanel != nullptr && pBar != nullptr && (pBar->m_pPanel == pPanel || pBar->m_pSourcePanel == pPanel))
            return true;
        if (pShown == nullptr)
            return false;
        // The element that opened the popup, or the source of a copy it
        // shows.  (What a popup shows is its own: never what goes.)
        return bOpener ? InArray(sources, pShown) != FALSE : InArray(sources, pShown->GetSourceElement()) != FALSE;
    });
}

void RibbonSourceElementGoing(CZUDPBaseRibbonElement* pElement)
{
    if (pElement == nullptr || IsCopyElement(pElement))
        return;
    CZUDPRibbonElementArray sources;
    pElement->CollectAll(sources);
    if (!InArray(sources, pElement))
        sources.Add(pElement);
    CloseRibbonPopupsShowing(sources, nullptr);
    // Quick-access copies are made of elements of the bar's categories and
    // of its own rows; an element of neither has none (its parent window,
    // if any, may already be gone).
    CZUDPRibbonBar* pBar = nullptr;
    if (CZUDPRibbonCategory* pCategory = pElement->GetParentCategory())
        pBar = pCategory->GetParentRibbonBar();
    else if (pElement->GetParentGroup() != nullptr && IsLiveWindow(pElement->m_pParentWnd))
        pBar = DYNAMIC_DOWNCAST(CZUDPRibbonBar, pElement->m_pParentWnd);
    if (pBar == nullptr)
        return;
    pBar->GetQuickAccessToolbar().RemoveCopiesWhere(
        [&](CZUDPBaseRibbonElement* pSource) { return InArray(sources, pSource) != FALSE; });
    DetachInnerCopies(pBar->GetQuickAccessToolbar(), sources);
}

void RibbonSourcePanelGoing(CZUDPRibbonPanel* pPanel)
{
    if (pPanel == nullptr || pPanel->GetParentMenuBar() != nullptr ||
        (pPanel->GetParentCategory() != nullptr && pPanel->GetParentCategory()->GetParentMenuBar() != nullptr))
        return;
    CZUDPRibbonElementArray sources;
    pPanel->CollectAll(sources);
    for (CZUDPBaseRibbonElement* pButton : {static_cast<CZUDPBaseRibbonElement*>(&pPanel->GetDefaultButton()),
                                            static_cast<CZUDPBaseRibbonElement*>(&pPanel->GetLaunchButton())}) {
        if (!InArray(sources, pButton))
            sources.Add(pButton);
    }
    CloseRibbonPopupsShowing(sources, pPanel);
    CZUDPRibbonCategory* pCategory = pPanel->GetParentCategory();
    CZUDPRibbonBar* pBar = pCategory != nullptr ? pCategory->GetParentRibbonBar() : nullptr;
    if (pBar == nullptr)
        return;
    pBar->GetQuickAccessToolbar().RemoveCopiesWhere(
        [&](CZUDPBaseRibbonElement* pSource) { return InArray(sources, pSource) != FALSE; });
    DetachInnerCopies(pBar->GetQuickAccessToolbar(), sources);
}

void RibbonSourceCategoryGoing(CZUDPRibbonCategory* pCategory)
{
    if (pCategory == nullptr || pCategory->GetParentMenuBar() != nullptr)
        return;
    CZUDPRibbonElementArray sources;
    pCategory->CollectAll(sources);
    sources.Add(&pCategory->GetTab());
    // A copy anywhere that still names the category (its images, its
    // ribbon) goes with it, whatever its source.
    ClosePopupsWhere([&](CZUDPBaseRibbonElement* pShown, CZUDPRibbonPanelMenuBar* pBar, bool bOpener) {
        if (pBar != nullptr && pBar->m_pPanel != nullptr && pBar->m_pPanel->GetParentCategory() == pCategory)
            return true;
        if (pShown == nullptr)
            return false;
        if (bOpener)
            return InArray(sources, pShown) != FALSE;
        return pShown->GetParentCategory() == pCategory || InArray(sources, pShown->GetSourceElement()) != FALSE;
    });
    CZUDPRibbonBar* pBar = pCategory->GetParentRibbonBar();
    if (pBar == nullptr)
        return;
    CZUDPRibbonQuickAccessToolBar& toolbar = pBar->GetQuickAccessToolbar();
    for (int i = toolbar.GetCopyCount() - 1; i >= 0; --i) {
        CZUDPBaseRibbonElement* pCopy = toolbar.GetElement(i);
        if (pCopy->GetParentCategory() == pCategory || InArray(sources, pCopy->GetSourceElement()))
            toolbar.RemoveQuickAccessCopy(i);
    }
    DetachInnerCopies(toolbar, sources);
}
