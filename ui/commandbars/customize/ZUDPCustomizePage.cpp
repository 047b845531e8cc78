/*
 * Shows the command catalogue by category and lets a command be dragged out of it. Choosing a
 * category refills the command list with pointers to the catalogue's buttons as item data, and the
 * list draws and drags those same objects; neither class here deletes them. Choosing a command, or
 * clearing the choice, goes through OnChangeSelButton, which sets the description and the selected
 * button together. The all-commands category is recognised by its name, so SetAllCategory has to
 * be called before the page fills its lists. A press on a command runs the whole OLE drag inside
 * the mouse handler.
 */
#include "ui/commandbars/customize/ZUDPCustomizePage.h"

#include "framework/win/CmdTarget.h"
#include "framework/win/DC.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/Ole.h"
#include "framework/win/WindowHelpers.h"
#include "res/ui/commandbars.h"
#include "res/ui/customize.h"
#include "ui/commandbars/ZUDPCommandManager.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/ZUDPToolbarDropSource.h"
#include "ui/commandbars/customize/ZUDPToolbarCustomize.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

#include <mbstring.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

// ---------------------------------------------------------------------------
// The command list

void CButtonsTextList::PreSubclassWindow()
{
    CListBox::PreSubclassWindow();
    // A row holds the menu image with 3 pixels on each side, and grows to the text height when
    // that is larger: a 16 by 16 image gives 22 by 22, and a text height of 25 makes it 22 by 25.
    m_sizeButton = CZUDPToolBar::GetMenuItemImageSize() + CSize(6, 6);
    if (g_uiEnvironment.m_textHeight > m_sizeButton.cy)
        m_sizeButton.cy = g_uiEnvironment.m_textHeight;
}

void CButtonsTextList::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    // The height is only ever raised, so a taller row asked for by the caller stays.
    if (lpMIS != nullptr && lpMIS->itemHeight < UINT(m_sizeButton.cy))
        lpMIS->itemHeight = UINT(m_sizeButton.cy);
}

void CButtonsTextList::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    // An owner-drawn list box with no items still asks for drawing, with itemID -1, to show its
    // focus; there is no button to draw then.
    if (lpDIS == nullptr || int(lpDIS->itemID) < 0 || int(lpDIS->itemID) >= GetCount())
        return;
    CZUDPToolbarButton* pButton = reinterpret_cast<CZUDPToolbarButton*>(lpDIS->itemData);
    if (pButton == nullptr)
        return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CRect rect = lpDIS->rcItem;

    // The list shows the text it was given (a menu path, say) in place of
    // the button's own.
    const CString strSaved = pButton->text;
    // The row's text is written into the catalogue's own button, so it has to be put back before
    // returning; otherwise the button would keep a menu path as its text, and the duplicate counts
    // by text would go wrong.
    GetText(int(lpDIS->itemID), pButton->text);
    CZUDPVisualManager::GetActiveManager()->FillCustomizeSelection(pDC, rect, FALSE);
    // A selected row is drawn as selected only while the list has the focus.
    const BOOL bSelected = (lpDIS->itemState & ODS_SELECTED) && (lpDIS->itemState & ODS_FOCUS);
    pButton->DrawInCommandList(pDC, rect, bSelected);
    pButton->text = strSaved;
}

void CButtonsTextList::OnLButtonDown(UINT nFlags, LPARAM lParam)
{
    // The base class handles the press first, so the selection already stands on the pressed row
    // when it is read below. The call names CListBox directly because going through this class's
    // WindowProc would come back here.
    CListBox::WindowProc(WM_LBUTTONDOWN, nFlags, lParam);
    const int iSel = GetCurSel();
    if (iSel < 0)
        return;
    CRect rectItem;
    GetItemRect(iSel, rectItem);
    const CPoint point(short(LOWORD(lParam)), short(HIWORD(lParam)));
    // A press in the empty space below the last row can leave an earlier row selected; the
    // rectangle test keeps that row from being dragged.
    if (!rectItem.PtInRect(point))
        return;
    CZUDPToolbarButton* pButton = reinterpret_cast<CZUDPToolbarButton*>(GetItemData(iSel));
    if (pButton == nullptr)
        return;
    // DoDragDrop runs its own loop and takes the real button release, so the list box gets one now
    // to end its mouse tracking.
    SendMessage(WM_LBUTTONUP, 0, lParam);

    COleDataSource source;
    // The mark is set just for the export, so the button carries it while it writes its data and
    // is an ordinary catalogue button again afterwards, even when the export fails.
    pButton->fromCommandList = TRUE;
    const BOOL bExported = pButton->ExportDragData(source);
    pButton->fromCommandList = FALSE;
    if (!bExported)
        return;
    if (HCURSOR hCursor = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_ZUDP_DRAG_DELETE)))
        ::SetCursor(hCursor);
    source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, &rectItem, &g_toolbarDropSource);
}

LRESULT CButtonsTextList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // The background gets the same fill as the rows in DrawItem, so the space below the last row
    // matches them; TRUE stops the default erase from painting over it.
    case WM_ERASEBKGND: {
        CDC* pDC = CDC::FromHandle(HDC(wParam));
        CRect rectClient;
        GetClientRect(rectClient);
        CZUDPVisualManager::GetActiveManager()->FillCustomizeSelection(pDC, rectClient, FALSE);
        return TRUE;
    }
    case WM_LBUTTONDOWN:
        OnLButtonDown(UINT(wParam), lParam);
        return 0;
    default:
        return CListBox::WindowProc(message, wParam, lParam);
    }
}

// ---------------------------------------------------------------------------
// The page

IMPLEMENT_DYNAMIC(CZUDPCustomizePage, CPropertyPage)

BEGIN_MESSAGE_MAP(CZUDPCustomizePage, CPropertyPage)
    ON_LBN_SELCHANGE(IDC_ZUDP_CUSTOMIZE_CATEGORIES, &CZUDPCustomizePage::OnSelchangeCategory)
    ON_LBN_SELCHANGE(IDC_ZUDP_CUSTOMIZE_COMMANDS, &CZUDPCustomizePage::OnSelchangeCommands)
END_MESSAGE_MAP()

CZUDPCustomizePage::CZUDPCustomizePage() : CPropertyPage(IDD_ZUDP_CUSTOMIZE_COMMANDS) {}

void CZUDPCustomizePage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ZUDP_CUSTOMIZE_CATEGORIES, m_wndCategory);
    DDX_Control(pDX, IDC_ZUDP_CUSTOMIZE_COMMANDS, m_wndTools);
    DDX_Text(pDX, IDC_ZUDP_CUSTOMIZE_DESCRIPTION, m_strButtonDescription);
}

BOOL CZUDPCustomizePage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (CZUDPToolbarCustomize* pSheet = DYNAMIC_DOWNCAST(CZUDPToolbarCustomize, GetParent())) {
        pSheet->FillCategoriesListBox(m_wndCategory, TRUE);
        // SetCurSel sends no selection notification, so the handler is called by hand to fill the
        // command list for the first category.
        m_wndCategory.SetCurSel(0);
        OnSelchangeCategory();
    }
    return TRUE;
}

void CZUDPCustomizePage::OnSelchangeCategory()
{
    UpdateData();
    const int iCategory = m_wndCategory.GetCurSel();
    if (iCategory < 0)
        return;
    CWaitCursor wait;
    // Held until the list is filled, and let go before it is repainted.
    std::optional<ScopedRedrawOff> redrawOff(std::in_place, &m_wndTools);
    m_wndTools.ResetContent();

    CString strCategory;
    m_wndCategory.GetText(iCategory, strCategory);
    const BOOL bAllCommands = strCategory == m_strAllCategory;
    // The rows have just been removed, so the selection and its description are cleared with them.
    OnChangeSelButton(nullptr);

    CZUDPToolbarCustomize* pSheet = DYNAMIC_DOWNCAST(CZUDPToolbarCustomize, GetParent());
    CObList* pCategory = static_cast<CObList*>(m_wndCategory.GetItemDataPtr(iCategory));
    // GetItemDataPtr reports failure as LB_ERR cast to a pointer, so null alone does not rule out
    // a bad value. A category without a list just leaves the command list empty.
    if (pCategory != nullptr && pCategory != reinterpret_cast<CObList*>(LB_ERR)) {
        std::vector<std::pair<CString, CZUDPToolbarButton*>> items;
        items.reserve(size_t(pCategory->GetCount()));
        for (POSITION pos = pCategory->GetHeadPosition(); pos != nullptr;) {
            CZUDPToolbarButton* pButton = static_cast<CZUDPToolbarButton*>(pCategory->GetNext(pos));
            // Worked out again on each fill: the flag is set when the command manager has no image
            // for the command, and stays clear for the id -1.
            pButton->usesUserImage = pButton->commandId != (UINT)-1 &&
                                     GetCommandManager()->LookupCommandImage(pButton->commandId) < 0;
            // The button's own text is the default; its menu path replaces it in the all-commands
            // category, or where the text occurs more than once. With two "Options" commands in
            // one category, both rows show their paths.
            const CString* pText = &pButton->text;
            if (!pButton->menuPath.IsEmpty() &&
                (bAllCommands || (pSheet != nullptr && pSheet->GetCountInCategory(*pText, *pCategory) > 1)))
                pText = &pButton->menuPath;
            items.emplace_back(*pText, pButton);
        }
        // All Commands is sorted: each item goes before the first one whose
        // text compares greater, so equal texts keep the catalogue's order.
        // Sorted here, not by searching the list box item by item: the
        // category holds every command of the program.
        if (bAllCommands) {
            // The comparison is by character code and so case-sensitive: "Zoom" comes before
            // "about".
            std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
                return _mbscmp(reinterpret_cast<const unsigned char*>((LPCTSTR)a.first),
                               reinterpret_cast<const unsigned char*>((LPCTSTR)b.first)) < 0;
            });
        }
        for (const auto& item : items) {
            // The button is attached at the index AddString returns, so text and button stay
            // together wherever the list box puts the row.
            const int iItem = m_wndTools.AddString(item.first);
            m_wndTools.SetItemDataPtr(iItem, item.second);
        }
    }
    redrawOff.reset();
    m_wndTools.Invalidate();
}

void CZUDPCustomizePage::OnSelchangeCommands()
{
    const int iSel = m_wndTools.GetCurSel();
    OnChangeSelButton(iSel < 0 ? nullptr : reinterpret_cast<CZUDPToolbarButton*>(m_wndTools.GetItemData(iSel)));
}

void CZUDPCustomizePage::OnChangeSelButton(CZUDPToolbarButton* pButton)
{
    m_strButtonDescription.Empty();
    if (pButton != nullptr) {
        // A command's description is the frame's message string for its id; it stays empty when
        // there is no sheet or live frame to ask. A button with id 0 has no command to look up and
        // shows its own text.
        if (pButton->commandId != 0) {
            CZUDPToolbarCustomize* pSheet = DYNAMIC_DOWNCAST(CZUDPToolbarCustomize, GetParent());
            CFrameWnd* pFrame = pSheet != nullptr ? pSheet->GetParentFrame() : nullptr;
            if (pFrame != nullptr && pFrame->GetSafeHwnd() != nullptr)
                pFrame->GetMessageString(pButton->commandId, m_strButtonDescription);
        } else {
            m_strButtonDescription = pButton->text;
        }
    }
    m_pSelButton = pButton;
    UpdateData(FALSE);
}
