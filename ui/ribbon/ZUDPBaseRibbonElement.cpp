/*
 * Gives a ribbon element its default behaviour: texts, size modes, parent lookups, command
 * sending, popup tracking, drawing and accessibility data. Most actions start from the owning bar,
 * found through the parent window, category or menu bar; the bar's parent frame then gets the
 * command or notification as a message. A quick-access or popup copy points to a source element,
 * and a command climbs to that source before it is sent. An opened popup is held as a pointer with
 * its window handle, and it points back to the element, so both sides must be unlinked before
 * either goes away.
 */
#include "ui/ribbon/ZUDPBaseRibbonElement.h"

#include "framework/win/Controls.h"
#include "framework/win/DC.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPFrameLookup.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPWnd.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/foundation/ZUDPDrawOnGlass.h"
#include "ui/foundation/ZUDPKeyboardManager.h"
#include "ui/foundation/ZUDPMenuGlyphs.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPToolTipCtrl.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonCmdUI.h"
#include "ui/ribbon/ZUDPRibbonKeyTip.h"
#include "ui/ribbon/ZUDPRibbonQuickAccess.h"

// The base takes part in run-time type checks but cannot be created by class name; the progress
// bar can be.
IMPLEMENT_DYNAMIC(CZUDPBaseRibbonElement, CObject)
IMPLEMENT_DYNCREATE(CZUDPRibbonProgressBar, CZUDPBaseRibbonElement)

namespace {

// The element's redraw: erase and paint at once.
constexpr UINT kElementRedraw = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;

// Both 0 and 0xFFFFFFFF count as having no command; such elements send nothing and stay out of
// command lists and name searches.
BOOL IsNoCommand(UINT nID) { return nID == 0 || nID == (UINT)-1; }

// A blocked command keeps its element object, but GetSize gives it no room and AddToListBox
// refuses it.
BOOL IsBlockedCommand(UINT nID) { return g_blockedCommands.Find(nID) != nullptr; }

// The frame that hears the notifications of a ribbon bar: the bar's parent.
CWnd* NotificationTarget(const CZUDPRibbonBar* pBar)
{
    // A null answer means nobody can be told. NotifyCommand then returns FALSE, and OpenMenu and
    // NotifyHighlight return 0.
    if (!IsLiveWindow(pBar))
        return nullptr;
    CWnd* pParent = pBar->GetParent();
    return IsLiveWindow(pParent) ? pParent : nullptr;
}

}  // namespace

CZUDPBaseRibbonElement::CZUDPBaseRibbonElement() = default;

CZUDPBaseRibbonElement::~CZUDPBaseRibbonElement()
{
    // Copies of the element (quick access, open popups) go before it does.
    RibbonSourceElementGoing(this);
    // The popup forgets the element first, so that nothing it does while
    // it closes reaches this object; then it is closed.
    if (CZUDPPopupMenu* pPopup = GetDroppedDownMenu()) {
        // The popup may have been attached to another element since, and that link must be left
        // alone.
        if (pPopup->GetRibbonElement() == this)
            pPopup->AttachRibbonElement(nullptr);
        // A popup in the middle of sending a command is not closed under its own call; having lost
        // its link, it can outlive this element.
        if (!pPopup->IsSendingCommand())
            pPopup->DismissMenu(FALSE);
    }
    m_pPopupMenu = nullptr;
    m_hPopupMenu = nullptr;
    // A key-tip box still labelling the element must not paint it.
    CZUDPRibbonKeyTip::ForgetElement(this);
}

// ---- texts ----

CString CZUDPBaseRibbonElement::StripMnemonics(const CString& strText)
{
    // A doubled '&' becomes one literal '&' and a single one is dropped, so "&Save && E&xit" gives
    // "Save & Exit". The result must not be stripped again, since its literal '&' would then
    // vanish.
    CString strResult;
    const int n = strText.GetLength();
    for (int i = 0; i < n; ++i) {
        const char ch = strText[i];
        if (ch == '&') {
            // Skipping the second '&' of a pair keeps the loop from reading it as a new mnemonic
            // mark. A lone '&' at the end of the text has no follower and is dropped.
            if (i + 1 < n && strText[i + 1] == '&') {
                strResult += '&';
                ++i;
            }
            continue;
        }
        strResult += ch;
    }
    return strResult;
}

TCHAR CZUDPBaseRibbonElement::MnemonicOf(const CString& strText)
{
    // The first '&' alone decides: "&File" gives 'F', while "A && B", a text with no '&' and a
    // text ending in its first '&' give 0.
    const int nAmp = strText.Find('&');
    if (nAmp < 0 || nAmp + 1 >= strText.GetLength())
        return 0;
    const char ch = strText[nAmp + 1];
    return ch == '&' ? 0 : ch;
}

void CZUDPBaseRibbonElement::SetID(UINT nID) { m_nID = nID; }

void CZUDPBaseRibbonElement::SetText(LPCTSTR lpszText)
{
    // The text may carry its key tip after a line feed: "Paste\nV" sets the text to "Paste" and
    // the keys to "V". Without a line feed the keys set earlier stay as they are. Null counts as
    // empty.
    m_strText = lpszText != nullptr ? lpszText : "";
    const int nFeed = m_strText.Find('\n');
    if (nFeed >= 0) {
        m_strKeys = m_strText.Mid(nFeed + 1);
        m_strText = m_strText.Left(nFeed);
    }
    m_strText.Trim();
}

void CZUDPBaseRibbonElement::SetKeys(LPCTSTR lpszKeys, LPCTSTR lpszMenuKeys)
{
    // Both values are replaced, including keys that SetText took from its text. Call this after
    // such a SetText if these keys are to stand.
    m_strKeys = lpszKeys != nullptr ? lpszKeys : "";
    m_strMenuKeys = lpszMenuKeys != nullptr ? lpszMenuKeys : "";
}

void CZUDPBaseRibbonElement::SetTextAlwaysOnRight(BOOL bSet) { m_bTextAlwaysOnRight = bSet; }

CString CZUDPBaseRibbonElement::GetToolTipText() const
{
    // An element whose own menu is open gives no tooltip.
    if (IsDroppedDown())
        return CString();
    CString strTip = m_strToolTip;
    // A quick-access copy falls back to its label when it has no tooltip.
    if (m_bQuickAccessMode && strTip.IsEmpty())
        strTip = StripMnemonics(m_strText);
    if (!m_bShortcutInToolTip)
        return strTip;

    // The shortcut lookup needs a frame; without one the plain tip is still returned.
    CFrameWnd* pFrame = GetEnclosingFrame(GetParentWnd());
    if (pFrame == nullptr)
        return strTip;
    // An active in-place frame takes precedence over the top-level frame, so the shortcut shown
    // comes from the frame that is in charge at the moment.
    pFrame = g_activeInPlaceFrame != nullptr ? g_activeInPlaceFrame : GetTopLevelFrameOrInPlace(pFrame);
    if (pFrame == nullptr)
        return strTip;
    CString strKey;
    // The main frame is asked first and its active child frame next, only if the first knows no
    // key. With the tip "Save" and the key "Ctrl+S" the result is "Save (Ctrl+S)".
    BOOL bFound = CZUDPKeyboardManager::GetCommandKeyText(m_nID, strKey, pFrame, FALSE);
    if (!bFound) {
        CFrameWnd* pActive = pFrame->GetActiveFrame();
        if (pActive != nullptr)
            bFound = CZUDPKeyboardManager::GetCommandKeyText(m_nID, strKey, pActive, TRUE);
    }
    if (bFound && !strKey.IsEmpty())
        strTip += " (" + strKey + ")";
    return strTip;
}

CString CZUDPBaseRibbonElement::GetDescription() const { return m_strDescription; }

void CZUDPBaseRibbonElement::SetToolTipText(LPCTSTR lpszText)
{
    m_strToolTip = lpszText != nullptr ? lpszText : "";
    // Text set here may still contain mnemonics, so AddToListBox must strip it; the cleared flag
    // tells it so.
    m_bToolTipFromStringTable = FALSE;
}

void CZUDPBaseRibbonElement::SetDescription(LPCTSTR lpszText)
{
    m_strDescription = lpszText != nullptr ? lpszText : "";
}

void CZUDPBaseRibbonElement::UpdateTooltipInfo()
{
    // Loads the string whose ID is the command ID. "Saves the file\nSave" gives the description
    // "Saves the file" and the tooltip "Save". If loading fails, the present texts stay; if it
    // succeeds, both are replaced, even those set by hand.
    if (!m_bToolTipFromResources || IsNoCommand(m_nID))
        return;
    CString strResource;
    if (!strResource.LoadString(m_nID))
        return;
    m_strToolTip.Empty();
    m_strDescription.Empty();
    if (strResource.IsEmpty())
        return;
    const int nFeed = strResource.Find('\n');
    // A string without a line feed is all description, and the tooltip stays empty.
    if (nFeed < 0) {
        m_strDescription = strResource;
        return;
    }
    m_strDescription = strResource.Left(nFeed);
    m_strToolTip = StripMnemonics(strResource.Mid(nFeed + 1));
    m_bToolTipFromStringTable = TRUE;
}

// ---- modes and sizes ----

void CZUDPBaseRibbonElement::SetCompactMode(BOOL bSet) { m_bImageOnly = bSet; }

void CZUDPBaseRibbonElement::SetIntermediateMode(BOOL bSet) { m_bIntermediateMode = bSet; }

// Moves one step along regular, intermediate and image-only. Shrinking stops where the kind lacks
// the next mode: a regular element without an intermediate mode does not jump to image-only.
// Growing starts from image-only and lands on intermediate, or on regular if the kind has no
// intermediate mode.
void CZUDPBaseRibbonElement::ReduceSize(BOOL bReduce)
{
    if (bReduce) {
        if (m_bImageOnly)
            return;
        if (m_bIntermediateMode) {
            if (HasCompactMode()) {
                // The two mode flags are swapped together, because GetSize looks at the
                // intermediate flag first and would go on reporting the intermediate size.
                m_bIntermediateMode = FALSE;
                m_bImageOnly = TRUE;
            }
        } else if (HasIntermediateMode()) {
            m_bIntermediateMode = TRUE;
        }
        return;
    }
    if (m_bImageOnly) {
        m_bImageOnly = FALSE;
        m_bIntermediateMode = HasIntermediateMode();
    }
}

BOOL CZUDPBaseRibbonElement::CanReduceSize() const
{
    // Follows the same steps as ReduceSize(TRUE), so a TRUE here means that call would change the
    // mode. Change the two together.
    if (IsAlwaysLarge() || m_bImageOnly)
        return FALSE;
    return m_bIntermediateMode ? HasCompactMode() : HasIntermediateMode();
}

CSize CZUDPBaseRibbonElement::GetSize(CDC* pDC)
{
    // A zero size takes a blocked command out of the layout. Redraw and CollectVisible in turn
    // skip elements with an empty rectangle.
    if (IsBlockedCommand(m_nID))
        return CSize(0, 0);
    if (m_bIntermediateMode)
        return GetIntermediateSize(pDC);
    if (m_bImageOnly)
        return GetCompactSize(pDC);
    return GetRegularSize(pDC);
}

// The smaller sizes default to the regular one, so a kind gains no room from a smaller mode until
// it overrides these.
CSize CZUDPBaseRibbonElement::GetCompactSize(CDC* pDC) { return GetRegularSize(pDC); }

CSize CZUDPBaseRibbonElement::GetIntermediateSize(CDC* pDC) { return GetRegularSize(pDC); }

void CZUDPBaseRibbonElement::SetInitialMode(BOOL bPreferSmall)
{
    m_bImageOnly = FALSE;
    m_bIntermediateMode = FALSE;
    // Inside a group, or when small is preferred, the element starts in its smallest mode,
    // image-only before intermediate. Elsewhere it starts regular, unless it has no large mode and
    // does have an intermediate one.
    if (m_pParentGroup != nullptr || bPreferSmall) {
        if (HasCompactMode())
            m_bImageOnly = TRUE;
        else if (HasIntermediateMode())
            m_bIntermediateMode = TRUE;
        return;
    }
    if (!HasLargeMode() && HasIntermediateMode())
        m_bIntermediateMode = TRUE;
}

CSize CZUDPBaseRibbonElement::GetImageSize(int) const { return CSize(0, 0); }

void CZUDPBaseRibbonElement::DrawImage(CDC*, int, const CRect&) {}

void CZUDPBaseRibbonElement::OnAfterChangeRect(CDC*)
{
    // The string table is read when the element is placed, and again at later placements as long
    // as the tooltip is empty. A tooltip already set is kept.
    if (m_strToolTip.IsEmpty())
        UpdateTooltipInfo();
}

void CZUDPBaseRibbonElement::OnShow(BOOL) {}

CZUDPBaseRibbonElement* CZUDPBaseRibbonElement::HitTest(CPoint) { return this; }

BOOL CZUDPBaseRibbonElement::StretchVertically(CDC*, int nHeight)
{
    // Only an element at its regular size is stretched. The top edge stays and the bottom moves:
    // top 10 and height 66 give bottom 76.
    if (!CanBeStretched() || m_bImageOnly || m_bIntermediateMode)
        return FALSE;
    m_rect.bottom = m_rect.top + nHeight;
    return TRUE;
}

BOOL CZUDPBaseRibbonElement::DrawMenuImage(CDC* pDC, const CRect& rect)
{
    DrawImage(pDC, kSmallImage, rect);
    return TRUE;
}

int CZUDPBaseRibbonElement::GetMenuArrowWidth() const { return GetMenuGlyphSize().cx; }

BOOL CZUDPBaseRibbonElement::WantsAutoRepeat(int&) { return FALSE; }

void CZUDPBaseRibbonElement::OnCalcTextSize(CDC*) {}

// ---- parents ----

CZUDPRibbonPanel* CZUDPBaseRibbonElement::GetParentPanel() const
{
    // The menu bar is asked before the category, because an element inside a popup may also carry
    // the category copied from its source. A menu bar showing a whole category must search for the
    // panel; otherwise it holds its panel directly.
    if (m_pParentMenuBar != nullptr) {
        if (m_pParentMenuBar->m_pCategory != nullptr)
            return m_pParentMenuBar->m_pCategory->FindPanelWithElement(this);
        return m_pParentMenuBar->m_pPanel;
    }
    if (m_pParentCategory != nullptr)
        return m_pParentCategory->FindPanelWithElement(this);
    return nullptr;
}

CWnd* CZUDPBaseRibbonElement::GetParentWnd() const
{
    // An explicitly set window wins, then the menu bar, then the category's ribbon bar. The
    // coordinates of m_rect are used against this window.
    if (m_pParentWnd != nullptr)
        return m_pParentWnd;
    if (m_pParentMenuBar != nullptr)
        return m_pParentMenuBar;
    if (m_pParentCategory != nullptr)
        return m_pParentCategory->GetParentRibbonBar();
    return nullptr;
}

void CZUDPBaseRibbonElement::SetParentWnd(CWnd* pWnd) { m_pParentWnd = pWnd; }

void CZUDPBaseRibbonElement::SetParentCategory(CZUDPRibbonCategory* pCategory) { m_pParentCategory = pCategory; }

void CZUDPBaseRibbonElement::SetParentMenuBar(CZUDPRibbonPanelMenuBar* pMenuBar) { m_pParentMenuBar = pMenuBar; }

void CZUDPBaseRibbonElement::SetSourceElement(CZUDPBaseRibbonElement* pSource)
{
    // Follows the chain to its end, so a copy of a copy points straight to the original. An
    // element that is its own source ends the walk, which would otherwise never finish.
    while (pSource != nullptr && pSource->m_pSourceElement != nullptr && pSource->m_pSourceElement != pSource)
        pSource = pSource->m_pSourceElement;
    m_pSourceElement = pSource;
}

CZUDPRibbonBar* CZUDPBaseRibbonElement::GetOwningRibbonBar() const
{
    // A set parent window settles the answer: if it is not a ribbon bar the result is null, and
    // the category and menu bar are not tried. The category also comes before the menu bar here,
    // unlike in GetParentWnd.
    if (m_pParentWnd != nullptr)
        return DYNAMIC_DOWNCAST(CZUDPRibbonBar, m_pParentWnd);
    if (m_pParentCategory != nullptr)
        return m_pParentCategory->GetParentRibbonBar();
    if (m_pParentMenuBar != nullptr)
        return m_pParentMenuBar->GetRibbonBar();
    return nullptr;
}

BOOL CZUDPBaseRibbonElement::IsInMenuMode() const
{
    return m_pParentMenuBar != nullptr && m_pParentMenuBar->IsMenuMode();
}

// ---- commands ----

BOOL CZUDPBaseRibbonElement::IsCommandAvailable() const
{
    return !IsNoCommand(m_nID) && !IsReservedCommand(m_nID);
}

BOOL CZUDPBaseRibbonElement::NotifyCommand(BOOL bPost)
{
    // Quick-access copies on the way up lose their look of being used.
    CZUDPBaseRibbonElement* pTop = this;
    // Climbs from a copy to its source; the last element reached supplies the ID, the bar and the
    // user data. The check for an element that is its own source ends the loop.
    for (CZUDPBaseRibbonElement* p = this; p != nullptr; p = p->m_pSourceElement) {
        if (p->m_bQuickAccessMode && (p->m_bIsHighlighted || p->m_bIsPressed || p->m_bIsFocused)) {
            p->m_bIsHighlighted = p->m_bIsPressed = p->m_bIsFocused = FALSE;
            p->Redraw();
        }
        pTop = p;
        if (p->m_pSourceElement == p)
            break;
    }

    const UINT nID = pTop->GetID();
    CZUDPRibbonBar* pBar = pTop->GetOwningRibbonBar();
    CWnd* pFrame = NotificationTarget(pBar);
    // FALSE means that nothing was sent, though copies passed on the way have already lost their
    // highlighted look.
    if (IsNoCommand(nID) || pFrame == nullptr)
        return FALSE;
    pTop->m_bIsFocused = pTop->m_bIsPressed = pTop->m_bIsHighlighted = FALSE;
    pTop->Redraw();

    if (nID == kFirstMDIChildCommand) {
        // The MDI window-list entry: its user data is the child window.  The
        // child may have closed since the list was made and its handle may
        // name another window by now: only a child of this frame's MDI
        // client is restored and activated.
        const HWND hChild = (HWND)pTop->m_dwData;
        CMDIFrameWnd* pMDIFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, pBar->GetTopLevelParent());
        if (::IsWindow(hChild) && pMDIFrame != nullptr && ::IsWindow(pMDIFrame->m_hWndMDIClient) &&
            ::GetParent(hChild) == pMDIFrame->m_hWndMDIClient) {
            WINDOWPLACEMENT placement = {};
            placement.length = sizeof(placement);
            // Activation alone would leave a minimized child minimized, so it is restored first.
            if (::GetWindowPlacement(hChild, &placement) && placement.showCmd == SW_SHOWMINIMIZED)
                ::ShowWindow(hChild, SW_RESTORE);
            ::SendMessage(pMDIFrame->m_hWndMDIClient, WM_MDIACTIVATE, (WPARAM)hChild, 0);
            return TRUE;
        }
    }
    // An MDI entry whose child fails the checks above arrives here too and goes out as an ordinary
    // command. A sent command runs to its end before this returns, so no member is touched after
    // it.
    if (bPost)
        pFrame->PostMessage(WM_COMMAND, nID, 0);
    else
        pFrame->SendMessage(WM_COMMAND, nID, 0);
    return TRUE;
}

void CZUDPBaseRibbonElement::FillCmdUI(CZUDPRibbonCmdUI* pCmdUI, CCmdTarget* pTarget, BOOL bDisableIfNoHandler)
{
    if (pCmdUI == nullptr || pTarget == nullptr)
        return;
    // IDs from 0xF000 to 0xF1EF and from 0xFF00 up are left out of command updating, as is 0.
    if (m_nID == 0 || (m_nID >= 0xF000 && m_nID < 0xF1F0) || m_nID >= 0xFF00)
        return;
    // The element is recorded for the length of the update only; clearing it afterwards keeps the
    // update object from holding a pointer to an element that may be deleted.
    pCmdUI->m_pUpdated = this;
    pCmdUI->m_nID = m_nID;
    pCmdUI->DoUpdate(pTarget, bDisableIfNoHandler);
    pCmdUI->m_pUpdated = nullptr;
}

void CZUDPBaseRibbonElement::AddCommandToList(CList<UINT, UINT>& commands)
{
    if (!IsNoCommand(m_nID) && commands.Find(m_nID) == nullptr)
        commands.AddTail(m_nID);
}

// ---- popups ----

CZUDPPopupMenu* CZUDPBaseRibbonElement::GetDroppedDownMenu() const
{
    // The stored pointer may outlive the popup, so the handle recorded with it is checked before
    // the pointer is handed out. Go through this method rather than use the member.
    if (m_pPopupMenu == nullptr || !IsLiveWindowOf(m_hPopupMenu, m_pPopupMenu))
        return nullptr;
    return m_pPopupMenu;
}

CZUDPPopupMenu* CZUDPBaseRibbonElement::GetHostingPopup() const
{
    // This is the popup that contains the element, as opposed to GetDroppedDownMenu, which returns
    // the one the element has opened.
    if (!IsLiveWindow(m_pParentMenuBar))
        return nullptr;
    return DYNAMIC_DOWNCAST(CZUDPPopupMenu, m_pParentMenuBar->GetParent());
}

LRESULT CZUDPBaseRibbonElement::OpenMenu()
{
    CWnd* pFrame = NotificationTarget(GetOwningRibbonBar());
    // The frame is told once per opening. The flag is set before the message goes out, so a nested
    // call from the handler sends nothing; SetDroppedDownMenu and ClosePopupMenu clear it for the
    // next opening.
    if (pFrame == nullptr || m_bMenuNotified)
        return 0;
    m_bMenuNotified = TRUE;
    return pFrame->SendMessage(ZUDM_ON_BEFORE_SHOW_RIBBON_ITEM_MENU, 0, (LPARAM)this);
}

void CZUDPBaseRibbonElement::SetDroppedDownMenu(CZUDPPopupMenu* pPopup)
{
    // A popup recorded before and still there forgets the element.
    CZUDPPopupMenu* pOld = GetDroppedDownMenu();
    if (pOld != nullptr && pOld != pPopup && pOld->GetRibbonElement() == this)
        pOld->AttachRibbonElement(nullptr);

    // Pointer and handle are stored as a pair, and null means the popup has closed. Closing also
    // reports index -1 to the frame as the highlighted item.
    m_pPopupMenu = pPopup;
    m_hPopupMenu = pPopup != nullptr ? pPopup->GetSafeHwnd() : nullptr;
    if (pPopup != nullptr)
        pPopup->AttachRibbonElement(this);
    else
        NotifyHighlight(-1);

    const BOOL bWasDroppedDown = m_bIsDroppedDown;
    m_bIsDroppedDown = pPopup != nullptr;
    // Pressed and highlighted are cleared before the redraw, so the element is painted once in its
    // final state.
    if (pPopup == nullptr) {
        m_bIsPressed = FALSE;
        m_bIsHighlighted = FALSE;
    }
    if (bWasDroppedDown != m_bIsDroppedDown)
        Redraw();
    // When a nested popup closes, the popup hosting this element becomes the active one again.
    if (pPopup == nullptr) {
        if (CZUDPPopupMenu* pHost = GetHostingPopup())
            g_activePopupMenu = pHost;
    }
    m_bMenuNotified = FALSE;
}

void CZUDPBaseRibbonElement::ClosePopupMenu()
{
    if (CZUDPPopupMenu* pPopup = GetDroppedDownMenu()) {
        // A popup that is sending a command is left open with its records intact, so the element
        // can still find it later.
        if (pPopup->IsSendingCommand())
            return;
        pPopup->DismissMenu(FALSE);
    }
    m_pPopupMenu = nullptr;
    m_hPopupMenu = nullptr;
    m_bMenuNotified = FALSE;
}

void CZUDPBaseRibbonElement::CloseHostingPopup()
{
    // State and picture are settled before the close message, because closing the host can destroy
    // this element. Nothing may touch members after it.
    m_bIsDroppedDown = FALSE;
    Redraw();
    if (CZUDPPopupMenu* pHost = GetHostingPopup())
        pHost->SendMessage(WM_CLOSE);
}

void CZUDPBaseRibbonElement::OnLButtonDown(CPoint)
{
    CZUDPBaseRibbonElement* pDropped = nullptr;
    // A click first closes menus left open by neighbours in the panel. Inside a popup it stops
    // there; on the bar it goes on to the bar itself and the category.
    if (CZUDPRibbonPanel* pPanel = GetParentPanel()) {
        pDropped = pPanel->GetDroppedDown();
        if (pDropped != nullptr)
            pDropped->ClosePopupMenu();
    }
    if (m_pParentMenuBar != nullptr)
        return;
    if (CZUDPRibbonBar* pBar = DYNAMIC_DOWNCAST(CZUDPRibbonBar, m_pParentWnd)) {
        pDropped = pBar->GetDroppedDownElement();
        if (pDropped != nullptr)
            pDropped->ClosePopupMenu();
    }
    if (m_pParentCategory != nullptr) {
        pDropped = m_pParentCategory->GetDroppedDownElement();
        if (pDropped != nullptr)
            pDropped->ClosePopupMenu();
    }
}

void CZUDPBaseRibbonElement::OnLButtonUp(CPoint) {}

void CZUDPBaseRibbonElement::OnMouseMove(CPoint) {}

void CZUDPBaseRibbonElement::OnLButtonDblClk(CPoint) {}

void CZUDPBaseRibbonElement::OnHighlight(BOOL) {}

void CZUDPBaseRibbonElement::OnSetFocus(BOOL) {}

LRESULT CZUDPBaseRibbonElement::NotifyHighlight(int nIndex)
{
    CWnd* pFrame = NotificationTarget(GetOwningRibbonBar());
    if (pFrame == nullptr)
        return 0;
    // The index is widened with its sign, so -1 is still -1 when the receiver casts the parameter
    // back to int.
    return pFrame->SendMessage(ZUDM_ON_HIGHLIGHT_RIBBON_LIST_ITEM, (WPARAM)(INT_PTR)nIndex, (LPARAM)this);
}

void CZUDPBaseRibbonElement::OnPopupItemHighlighted(CZUDPRibbonPanelMenuBar*, CZUDPBaseRibbonElement*) {}

// ---- copying ----

void CZUDPBaseRibbonElement::CopyFrom(const CZUDPBaseRibbonElement& src)
{
    // Copies identity, texts and fixed traits. The rectangle, parent window, menu bar, source
    // link, popup and pressed or highlighted state are left alone, so whoever places the copy must
    // set these.
    m_nID = src.m_nID;
    m_dwData = src.m_dwData;
    m_bTextAlwaysOnRight = src.m_bTextAlwaysOnRight;
    m_strText = src.m_strText;
    m_strKeys = src.m_strKeys;
    m_strMenuKeys = src.m_strMenuKeys;
    m_pParentCategory = src.m_pParentCategory;
    m_pParentGroup = src.m_pParentGroup;
    m_strToolTip = src.m_strToolTip;
    m_bToolTipFromStringTable = src.m_bToolTipFromStringTable;
    m_strDescription = src.m_strDescription;
    m_bQuickAccessMode = src.m_bQuickAccessMode;
    m_bReservedFlag = src.m_bReservedFlag;
    m_bMenuItemLayout = src.m_bMenuItemLayout;
    m_bIsRadio = src.m_bIsRadio;
    m_bAlwaysLarge = src.m_bAlwaysLarge;
    m_bGalleryFlag = src.m_bGalleryFlag;
    m_bToolTipFromResources = src.m_bToolTipFromResources;
    m_bShortcutInToolTip = src.m_bShortcutInToolTip;
}

// ---- lists and searches ----

int CZUDPBaseRibbonElement::AddToListBox(CListBox* pListBox, BOOL)
{
    if (pListBox == nullptr || !IsLiveWindow(pListBox))
        return -1;
    // -1 means the element was not added. Besides blocked commands and elements without one, IDs
    // from 0xE110 to 0xE11F are refused.
    if (IsNoCommand(m_nID) || (m_nID >= 0xE110 && m_nID <= 0xE11F) || IsBlockedCommand(m_nID))
        return -1;
    const int nCount = pListBox->GetCount();
    for (int i = 0; i < nCount; ++i) {
        // Item data holds element pointers. An entry with the same ID blocks this one unless the
        // listed element has a menu, so a menu button and a plain button for one command can both
        // appear.
        auto* pListed = reinterpret_cast<CZUDPBaseRibbonElement*>(pListBox->GetItemData(i));
        if (pListed != nullptr && pListed != reinterpret_cast<CZUDPBaseRibbonElement*>(LB_ERR) &&
            pListed->GetID() == m_nID && !pListed->HasMenu())
            return -1;
    }
    UpdateTooltipInfo();
    // The entry shows no mnemonics; the string table's tooltip has lost
    // them already (a second pass would eat its literal '&').
    const CString strEntry = m_strToolTip.IsEmpty()           ? StripMnemonics(m_strText)
                             : m_bToolTipFromStringTable ? m_strToolTip
                                                         : StripMnemonics(m_strToolTip);
    const int nIndex = pListBox->AddString(strEntry);
    // The list box gets a plain pointer and no ownership, so the element must stay alive as long
    // as its entry is used.
    if (nIndex >= 0)
        pListBox->SetItemData(nIndex, (DWORD_PTR)this);
    return nIndex;
}

void CZUDPBaseRibbonElement::DrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL, BOOL)
{
    if (pDC == nullptr)
        return;
    const BOOL bWasDisabled = m_bIsDisabled;
    // A list entry is drawn as enabled even if its command is disabled now. The flag is put back
    // at the end, so a return added in between would leave the element enabled.
    m_bIsDisabled = FALSE;
    if (m_bImagePlaceholder) {
        CRect rectImage = rect;
        rectImage.right = rectImage.left + nTextOffset;
        CZUDPVisualManager::GetActiveManager()->DrawDefaultImagePlaceholder(pDC, rectImage, FALSE);
    }
    // With a left edge of 0 and an offset of 20, the image place spans 0 to 20 and the text starts
    // at 23 after the 3-pixel margin.
    CRect rectText = rect;
    rectText.left += nTextOffset;
    rectText.DeflateRect(3, 3);
    pDC->DrawText(strText, rectText, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
    m_bIsDisabled = bWasDisabled;
}

CZUDPBaseRibbonElement* CZUDPBaseRibbonElement::FindByElement(CZUDPBaseRibbonElement* pElement)
{
    return pElement == this ? this : nullptr;
}

CZUDPBaseRibbonElement* CZUDPBaseRibbonElement::FindByID(UINT nID) { return m_nID == nID ? this : nullptr; }

CZUDPBaseRibbonElement* CZUDPBaseRibbonElement::FindByData(DWORD_PTR dwData)
{
    return m_dwData == dwData ? this : nullptr;
}

CZUDPBaseRibbonElement* CZUDPBaseRibbonElement::FindBySourceElement(CZUDPBaseRibbonElement* pSource)
{
    // SetSourceElement stores the end of the chain, so search with the original element; a search
    // with an intermediate copy would not match.
    return m_pSourceElement == pSource ? this : nullptr;
}

void CZUDPBaseRibbonElement::CollectByID(UINT nID, CZUDPRibbonElementArray& elements)
{
    if (m_nID == nID)
        elements.Add(this);
}

void CZUDPBaseRibbonElement::CollectVisible(CZUDPRibbonElementArray& elements)
{
    if (!m_rect.IsRectEmpty())
        elements.Add(this);
}

void CZUDPBaseRibbonElement::CollectByName(LPCTSTR lpszName, CZUDPRibbonElementArray& elements)
{
    if (IsNoCommand(m_nID))
        return;
    // The name matches anywhere in the text, ignoring case; an empty name matches nothing. The
    // early return after a text match keeps the element from being added twice when its tooltip
    // matches too.
    CString strName = lpszName != nullptr ? lpszName : "";
    if (strName.IsEmpty())
        return;
    strName.MakeUpperMultiByte();
    CString strText = m_strText;
    strText.MakeUpperMultiByte();
    if (strText.Find(strName) >= 0) {
        elements.Add(this);
        return;
    }
    CString strTip = m_strToolTip;
    strTip.MakeUpperMultiByte();
    if (strTip.Find(strName) >= 0)
        elements.Add(this);
}

void CZUDPBaseRibbonElement::CollectAll(CZUDPRibbonElementArray& elements) { elements.Add(this); }

CZUDPBaseRibbonElement* CZUDPBaseRibbonElement::GetPressedElement() { return m_bIsPressed ? this : nullptr; }

CZUDPBaseRibbonElement* CZUDPBaseRibbonElement::GetDroppedDownElement()
{
    return m_bIsDroppedDown ? this : nullptr;
}

CZUDPBaseRibbonElement* CZUDPBaseRibbonElement::GetHighlightedElement()
{
    return m_bIsHighlighted ? this : nullptr;
}

CZUDPBaseRibbonElement* CZUDPBaseRibbonElement::GetFocusedElement() { return m_bIsFocused ? this : nullptr; }

CZUDPBaseRibbonElement* CZUDPBaseRibbonElement::GetFirstTabStop()
{
    // A lone element is both the first and the last tab stop; without a rectangle it is skipped,
    // as focus would have nothing to show.
    return IsTabStop() && !m_rect.IsRectEmpty() ? this : nullptr;
}

CZUDPBaseRibbonElement* CZUDPBaseRibbonElement::GetLastTabStop()
{
    return IsTabStop() && !m_rect.IsRectEmpty() ? this : nullptr;
}

void CZUDPBaseRibbonElement::RefreshAfterLayoutChange(BOOL) {}

void CZUDPBaseRibbonElement::OnAddedToParentMenu(CZUDPRibbonButton*) {}

BOOL CZUDPBaseRibbonElement::AddToQuickAccessToolbar(CZUDPRibbonQuickAccessToolBar* pToolBar)
{
    if (pToolBar != nullptr)
        pToolBar->AddQuickAccessCopy(this);
    return TRUE;
}

// ---- drawing ----

void CZUDPBaseRibbonElement::Redraw()
{
    // An empty rectangle means the element is not laid out, so there is nothing to repaint.
    if (m_rect.IsRectEmpty())
        return;
    // The menu bar comes before a set parent window here, the reverse of GetParentWnd. The
    // painting is finished when the call returns.
    CWnd* pWnd = m_pParentMenuBar != nullptr ? static_cast<CWnd*>(m_pParentMenuBar) : GetParentWnd();
    if (IsLiveWindow(pWnd))
        pWnd->RedrawWindow(m_rect, nullptr, kElementRedraw);
}

BOOL CZUDPBaseRibbonElement::IsOutOfView() const
{
    CZUDPRibbonPanel* pPanel = GetParentPanel();
    CWnd* pWnd = GetParentWnd();
    if (pPanel == nullptr || !IsLiveWindow(pWnd))
        return FALSE;
    CRect rectClient;
    pWnd->GetClientRect(rectClient);
    // Only the vertical position counts, and a part cut off is enough: in a client area from 0 to
    // 100, an element from 90 to 110 is out of view.
    return m_rect.top < rectClient.top || m_rect.bottom > rectClient.bottom;
}

int CZUDPBaseRibbonElement::DoDrawText(CDC* pDC, const CString& strText, CRect rect, UINT uiFormat,
                                       COLORREF clrText)
{
    // The rectangle is passed by value, so a measuring format gives the caller the height alone
    // and not the computed rectangle.
    if (pDC == nullptr)
        return 0;
    if (g_drawingOnGlass) {
        COLORREF clr = clrText;
        // Before Windows 7, text on the glass of a maximized owner is drawn white whatever colour
        // was asked for.
        if (m_pParentWnd != nullptr && !g_uiEnvironment.m_isWindows7OrLater) {
            CWnd* pOwner = m_pParentWnd->GetParent();
            if (IsLiveWindow(pOwner) && pOwner->IsZoomed())
                clr = RGB(255, 255, 255);
        }
        CZUDPVisualManager::GetActiveManager()->DrawTextOnGlass(pDC, strText, rect, uiFormat, 10, clr);
        return pDC->GetTextExtent(strText).cy;
    }
    // A colour of -1 means keep the one in the device context. The same value in clrOld means
    // there is nothing to put back, which also covers a failed colour change.
    const COLORREF clrOld = clrText != (COLORREF)-1 ? pDC->SetTextColor(clrText) : (COLORREF)-1;
    const CString strDrawn = m_bPlainText ? StripMnemonics(strText) : strText;
    const int nHeight = pDC->DrawText(strDrawn, rect, uiFormat);
    if (clrOld != (COLORREF)-1)
        pDC->SetTextColor(clrOld);
    return nHeight;
}

// ---- key tips ----

BOOL CZUDPBaseRibbonElement::OnKeyTip(BOOL bIsMenu)
{
    if (IsDisabled())
        return FALSE;
    if (!m_rect.IsRectEmpty()) {
        // Posted: the command runs after the bar has left key-tip mode, not
        // inside the bar's handling of the key.
        NotifyCommand(TRUE);
        return TRUE;
    }
    // Hidden in a collapsed panel.
    CZUDPRibbonPanel* pPanel = GetParentPanel();
    // An element hidden for any reason other than a collapsed panel does not answer its key tip.
    if (pPanel == nullptr || !pPanel->IsCollapsed())
        return FALSE;
    CZUDPRibbonBar* pBar = GetOwningRibbonBar();
    // A menu needs a visible owner, so the panel's popup is opened and the copy in it takes the
    // key tip.
    if (HasMenu()) {
        PassKeyTipToPanelPopup(pPanel, bIsMenu);
        return FALSE;
    }
    NotifyCommand(TRUE);
    if (CZUDPPopupMenu* pHost = GetHostingPopup()) {
        // The popup takes this element with it: what comes after is read
        // first.
        CWnd* pTop = IsLiveWindow(pBar) ? pBar->GetTopLevelParent() : nullptr;
        const HWND hTop = pTop != nullptr ? pTop->GetSafeHwnd() : nullptr;
        pHost->DestroyWindow();
        // Destroying the popup can move the focus, so it is given back to the top-level window.
        // The saved handle is checked again, as that window may be gone by now.
        if (IsLiveWindow(hTop))
            ::SetFocus(hTop);
    }
    return TRUE;
}

BOOL CZUDPBaseRibbonElement::PassKeyTipToPanelPopup(CZUDPRibbonPanel* pPanel, BOOL bIsMenu)
{
    CZUDPRibbonBar* pBar = GetOwningRibbonBar();
    // The boxes are hidden before the panel opens, and must be brought back if no popup appears,
    // or the user would be left in key-tip mode with nothing to see.
    if (pBar != nullptr)
        pBar->HideKeyTips();
    CZUDPPopupMenu* pPopup = pPanel->ShowPopup();
    if (pPopup == nullptr) {
        // Nothing opened: the level's boxes come back.
        if (IsLiveWindow(pBar))
            pBar->ShowHiddenKeyTips();
        return FALSE;
    }
    auto* pMenuBar = DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenuBar, pPopup->GetMenuBar());
    // The popup shows copies of the panel's elements. The copy handles the key with its own
    // rectangle and parent, and so can drop its menu inside the popup.
    CZUDPBaseRibbonElement* pCopy = pMenuBar != nullptr ? pMenuBar->FindCopyOf(this) : nullptr;
    if (pCopy != nullptr)
        pCopy->OnKeyTip(bIsMenu);
    return TRUE;
}

BOOL CZUDPBaseRibbonElement::OnMenuKey(UINT) { return FALSE; }

// ---- hooks answered by kinds with more to do ----

BOOL CZUDPBaseRibbonElement::HandlePanelRequest(WPARAM, LPARAM, LPARAM, LPARAM) { return FALSE; }

BOOL CZUDPBaseRibbonElement::UpdateColor(COLORREF) { return FALSE; }

void CZUDPBaseRibbonElement::OnEnable(BOOL) {}

void CZUDPBaseRibbonElement::OnCheck(BOOL) {}

BOOL CZUDPBaseRibbonElement::OnProcessKey(UINT) { return FALSE; }

// ---- accessibility ----

BOOL CZUDPBaseRibbonElement::FillAccessibilityData(CWnd* pWnd, CZUDPAccessibleInfo& info)
{
    // An element without text is named by its tooltip.
    CString strName = m_strText.IsEmpty() ? m_strToolTip : m_strText;
    strName.Remove('&');
    strName.Trim();
    info.m_strName = strName;
    const BOOL bMenuMode = IsInMenuMode();
    info.m_nRole = bMenuMode ? ROLE_SYSTEM_MENUITEM : ROLE_SYSTEM_PUSHBUTTON;
    info.m_strDescription = m_strDescription;
    info.m_nHit = 1;
    info.m_strDefaultAction = bMenuMode ? "Execute" : "Press";
    int nState = STATE_SYSTEM_FOCUSABLE;
    if (IsChecked())
        nState |= STATE_SYSTEM_CHECKED;
    if (IsDisabled())
        nState |= STATE_SYSTEM_UNAVAILABLE;
    // In a menu the highlighted item is reported as focused, since highlighting is how the user
    // moves through it; elsewhere the pressed state is used.
    if (IsPressed() || (bMenuMode && IsHighlighted()))
        nState |= STATE_SYSTEM_FOCUSED;
    info.m_nState = nState;
    // The location is given in screen coordinates; without a live window it stays in the
    // coordinates of the parent.
    CRect rectScreen = m_rect;
    if (IsLiveWindow(pWnd))
        pWnd->ClientToScreen(rectScreen);
    info.m_rectLocation = rectScreen;

    CString strKeys = m_strKeys;
    // In a popup, keys shorter than two characters give way to the label's mnemonic if there is
    // one. With keys "A", text "&Paste" and category keys "H", the shortcut reads "Alt, H, P".
    if (m_pParentMenuBar != nullptr && !m_bQuickAccessMode && strKeys.GetLength() < 2) {
        const TCHAR ch = MnemonicOf(m_strText);
        if (ch != 0)
            strKeys = CString(ch);
    }
    info.m_strKeyboardShortcut.Empty();
    if (!strKeys.IsEmpty()) {
        CString strShortcut = "Alt, ";
        if (m_pParentCategory != nullptr)
            strShortcut += m_pParentCategory->GetKeys() + ", ";
        info.m_strKeyboardShortcut = strShortcut + strKeys;
    }
    return TRUE;
}
