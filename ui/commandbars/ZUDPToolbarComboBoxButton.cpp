#include "ui/commandbars/ZUDPToolbarComboBoxButton.h"

#include "framework/Archive.h"
#include "framework/PerThread.h"
#include "framework/win/Controls.h"
#include "framework/win/DC.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/WindowHelpers.h"
#include "framework/win/WindowProcedure.h"
#include "ui/commandbars/ZUDPComboEdit.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/commandbars/ZUDPWnd.h"
#include "ui/controls/ZUDPComboBox.h"
#include "ui/foundation/ZUDPMenuGlyphs.h"
#include "ui/foundation/ZUDPMenuHash.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/foundation/ZUDPWorkspace.h"

#include <algorithm>
#include <mbstring.h>
#include <unordered_map>

IMPLEMENT_SERIAL(CZUDPToolbarComboBoxButton, CZUDPToolbarButton, 1)

// One option: the flat look is also what makes the combo keys (Tab,
// Escape, Up, Down) the flat edit's business.
BOOL& g_flatComboButtons = g_toolbarComboKeysFlag;
BOOL g_centerComboButtons = FALSE;

namespace {

// The first library version whose combo archive carries the context-menu
// id.
const int kComboContextMenuVersion = 0x6040F;

const DWORD kComboWindowStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL;

// Whether a combo archive being read carries the context-menu id.  Every
// archive this library writes does; only state stored by an older library
// lacks it, and that is known while the workspace loads it.  A process
// that has loaded no state reads the current format.
BOOL ComboArchiveHasContextMenu()
{
    if (g_menuHash.IsSerializing())
        return TRUE;
    CZUDPWorkspace* pWorkspace = GetWorkspaceInstance();
    const int nVersion = pWorkspace != nullptr ? pWorkspace->GetStoredStateVersion() : -1;
    return nVersion < 0 || nVersion > kComboContextMenuVersion;
}

int ComboKind(DWORD dwStyle) { return int(dwStyle & 3); }

// Whether a text is made only of printable ASCII characters (0x20 to
// 0x7E).  Two such texts are equal to the combo window's case-insensitive
// search (CB_FINDSTRINGEXACT, the system's linguistic comparison) exactly
// when they are equal to the model's _mbsicmp: each of these characters
// weighs on its own there, none is ignored (a hyphen or an apostrophe,
// which the comparison passes over at first, still tells texts apart),
// none expands to or joins with another, and only a letter's two cases
// weigh the same.  Outside that range the two comparisons part: the window
// takes "\xC9cole" for "\xE9cole" and "stra\xDFe" for "strasse", which
// _mbsicmp, folding only ASCII case, tells apart.  Control characters are
// left out too: the system's weights for them are nothing to count on.
// No byte of such a text leads a double-byte character, so _mbsicmp reads
// it byte by byte in every code page.
bool IsPrintableAsciiText(const char* psz)
{
    for (; *psz != '\0'; psz++) {
        if (static_cast<unsigned char>(*psz) < 0x20 || static_cast<unsigned char>(*psz) > 0x7E)
            return false;
    }
    return true;
}

// A combo button's mark of a change of its combo window's items, set by a
// procedure in front of the window that holds the items.  A window's
// procedure runs on the thread that made the window, where the button also
// starts and stops the watch.
struct ComboItemWatch {
    BOOL* changed;   // null once the button has let go of the window
    WNDPROC previous;
    bool unicode;
};

// The thread's watches; made with the first and freed with the last (or
// with the thread, when it ends with a watch left).
CPerThread<std::unordered_map<HWND, ComboItemWatch>> s_comboItemWatches;

ComboItemWatch* FindComboItemWatch(HWND hWnd)
{
    auto* pWatches = s_comboItemWatches.Find();
    if (pWatches == nullptr)
        return nullptr;
    const auto found = pWatches->find(hWnd);
    return found != pWatches->end() ? &found->second : nullptr;
}

void AddComboItemWatch(HWND hWnd, const ComboItemWatch& watch) { s_comboItemWatches.Get()[hWnd] = watch; }

void RemoveComboItemWatch(HWND hWnd)
{
    auto* pWatches = s_comboItemWatches.Find();
    if (pWatches == nullptr)
        return;
    pWatches->erase(hWnd);
    if (pWatches->empty())
        s_comboItemWatches.Release();
}

BOOL ChangesListItems(UINT nMsg)
{
    switch (nMsg) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
    case CB_DELETESTRING:
    case CB_RESETCONTENT:
    case CB_DIR:
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case LB_RESETCONTENT:
    case LB_DIR:
    case LB_ADDFILE:
    case LB_SETCOUNT:
        return TRUE;
    default:
        return FALSE;
    }
}

// In front of a watched window's procedure.  A change is marked before
// the window makes it, and also when it fails: a mark too many only costs
// the button a search.
LRESULT CALLBACK CountComboItemChanges(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    const ComboItemWatch* pFound = FindComboItemWatch(hWnd);
    if (pFound == nullptr)
        return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    // A copy: the message may start or stop other watches.
    const ComboItemWatch watch = *pFound;
    if (watch.changed != nullptr && ChangesListItems(nMsg))
        *watch.changed = TRUE;
    if (nMsg == WM_NCDESTROY) {
        // The window's last message: it goes on without the watch.
        if (GetWndProc(hWnd) == &CountComboItemChanges)
            SetWndProc(hWnd, watch.previous, watch.unicode);
        RemoveComboItemWatch(hWnd);
    }
    return CallWndProc(watch.previous, watch.unicode, hWnd, nMsg, wParam, lParam);
}

} // namespace

BOOL CZUDPToolbarComboBoxButton::IsFlatLook() { return g_flatComboButtons; }

CZUDPToolbarComboBoxButton::CZUDPToolbarComboBoxButton() { Initialize(); }

CZUDPToolbarComboBoxButton::CZUDPToolbarComboBoxButton(UINT uiID, int iImage, DWORD dwStyle, int nWidth)
    : CZUDPToolbarButton(uiID, iImage)
{
    comboStyle = dwStyle | kComboWindowStyle;
    width = nWidth == 0 ? 150 : nWidth;
    Initialize();
}

void CZUDPToolbarComboBoxButton::Initialize()
{
    selIndex = -1;
    comboWnd = nullptr;
    editWnd = nullptr;
    horizontal = TRUE;
    comboRect.SetRectEmpty();
    dropButtonRect.SetRectEmpty();
    dropDownHeight = 150;
    hotEdit = FALSE;
    contextMenuId = 0;
}

CZUDPToolbarComboBoxButton::~CZUDPToolbarComboBoxButton()
{
    DestroyWindows();
    ReleaseItemData();
}

void CZUDPToolbarComboBoxButton::DestroyWindows()
{
    StopWatchingComboWindow();
    if (comboWnd != nullptr) {
        comboWnd->DestroyWindow();
        delete comboWnd;
        comboWnd = nullptr;
    }
    if (editWnd != nullptr) {
        editWnd->DestroyWindow();
        delete editWnd;
        editWnd = nullptr;
    }
}

// ---------------------------------------------------------------------------
// The item model

int CZUDPToolbarComboBoxButton::FindItem(LPCTSTR lpszText) const
{
    if (lpszText == nullptr)
        AfxThrowInvalidArgException();
    int iIndex = 0;
    for (POSITION pos = itemTexts.GetHeadPosition(); pos != nullptr; iIndex++) {
        const CString& strItem = itemTexts.GetNext(pos);
        if (_mbsicmp(reinterpret_cast<const unsigned char*>((LPCSTR)strItem),
                     reinterpret_cast<const unsigned char*>(lpszText)) == 0)
            return iIndex;
    }
    return -1;
}

LPCTSTR CZUDPToolbarComboBoxButton::GetItemText(int iIndex) const
{
    if (iIndex == -1)
        iIndex = IsLiveWindow(comboWnd) ? comboWnd->GetCurSel() : selIndex;
    if (iIndex < 0 || iIndex >= GetCount())
        return nullptr;
    POSITION pos = itemTexts.FindIndex(iIndex);
    return pos != nullptr ? (LPCTSTR)itemTexts.GetAt(pos) : nullptr;
}

DWORD_PTR CZUDPToolbarComboBoxButton::GetItemData(int iIndex) const
{
    if (iIndex == -1)
        iIndex = IsLiveWindow(comboWnd) ? comboWnd->GetCurSel() : selIndex;
    if (iIndex < 0)
        return 0;
    if (IsLiveWindow(comboWnd)) {
        if (iIndex >= comboWnd->GetCount())
            return 0;
        return comboWnd->GetItemData(iIndex);
    }
    POSITION pos = itemData.FindIndex(iIndex);
    return pos != nullptr ? itemData.GetAt(pos) : 0;
}

void CZUDPToolbarComboBoxButton::SetText(LPCTSTR lpszText)
{
    editText = lpszText != nullptr ? lpszText : "";
    if (IsLiveWindow(comboWnd))
        comboWnd->SetWindowText(editText);
    if (IsLiveWindow(editWnd))
        editWnd->SetWindowText(editText);
}

int CZUDPToolbarComboBoxButton::AddItem(LPCTSTR lpszItem, DWORD_PTR dwData)
{
    if (lpszItem == nullptr)
        return -1;
    if (editText.IsEmpty()) {
        editText = lpszItem;
        if (IsLiveWindow(editWnd))
            editWnd->SetWindowText(editText);
    }
    const BOOL bHeldModel = WindowHeldModelSinceNote();
    if (FindItem(lpszItem) < 0) {
        DropSortedLookup();
        itemTexts.AddTail(lpszItem);
        itemData.AddTail(dwData);
    }
    if (IsLiveWindow(comboWnd)) {
        int iIndex = comboWnd->FindStringExact(-1, lpszItem);
        if (iIndex == CB_ERR)
            iIndex = comboWnd->AddString(lpszItem);
        comboWnd->SetCurSel(iIndex);
        comboWnd->SetItemData(iIndex, dwData);
        comboWnd->SetEditSel(-1, 0);
        // A text new to a window that held the model's texts was new to the
        // model too; the window may compare case otherwise than the model,
        // which the counts then tell.
        if (bHeldModel && comboWnd->GetCount() == GetCount())
            NoteWindowHoldsModel();
    }
    return GetCount() - 1;
}

int CZUDPToolbarComboBoxButton::AddSortedItem(LPCTSTR lpszItem, DWORD_PTR dwData)
{
    if (lpszItem == nullptr)
        return -1;
    if (editText.IsEmpty()) {
        editText = lpszItem;
        if (IsLiveWindow(editWnd))
            editWnd->SetWindowText(editText);
    }
    if (!SortedLookupMatches())
        BuildSortedLookup();
    const auto text = [this](POSITION pos) {
        return reinterpret_cast<const unsigned char*>((LPCSTR)itemTexts.GetAt(pos));
    };
    const unsigned char* pszItem = reinterpret_cast<const unsigned char*>(lpszItem);
    const auto folded = std::lower_bound(lookupFolded.begin(), lookupFolded.end(), pszItem,
                                         [&](POSITION pos, const unsigned char* psz) {
                                             return _mbsicmp(text(pos), psz) < 0;
                                         });
    int iInserted = -1;
    const BOOL bNew = folded == lookupFolded.end() || _mbsicmp(text(*folded), pszItem) != 0;
    if (bNew) {
        const CString strItem(lpszItem);
        // Before the first item that sorts after the new one.  In a list
        // kept in order that is a binary search; a list with unsorted items
        // (AddItem appends) is walked from its head.
        size_t nIndex = lookupTexts.size();
        if (lookupInOrder) {
            nIndex = size_t(std::partition_point(lookupTexts.begin(), lookupTexts.end(),
                                                 [&](POSITION pos) {
                                                     return CompareItems(strItem, itemTexts.GetAt(pos)) >= 0;
                                                 }) -
                            lookupTexts.begin());
        } else {
            for (size_t i = 0; i < lookupTexts.size(); i++) {
                if (CompareItems(strItem, itemTexts.GetAt(lookupTexts[i])) < 0) {
                    nIndex = i;
                    break;
                }
            }
        }
        POSITION posText = nullptr;
        POSITION posData = nullptr;
        if (nIndex < lookupTexts.size()) {
            posText = itemTexts.InsertBefore(lookupTexts[nIndex], strItem);
            posData = itemData.InsertBefore(lookupData[nIndex], dwData);
            iInserted = int(nIndex);
        } else {
            posText = itemTexts.AddTail(strItem);
            posData = itemData.AddTail(dwData);
        }
        lookupTexts.insert(lookupTexts.begin() + ptrdiff_t(nIndex), posText);
        lookupData.insert(lookupData.begin() + ptrdiff_t(nIndex), posData);
        lookupFolded.insert(folded, posText);
        lookupPrintableAscii = lookupPrintableAscii && IsPrintableAsciiText(lpszItem);
    }
    if (IsLiveWindow(comboWnd)) {
        // A window that has held the model's texts since the button last
        // knew it did, and holds as many items as the model had, does not
        // hold a text new to the model as long as the window's search and
        // the model's comparison agree, which they do when the text and
        // every text of the model are printable ASCII: the text then goes
        // in at the model's index without a search.  A window changed since
        // (its items replaced, added or deleted by anyone but this button,
        // even with their count kept), a window the button could not watch,
        // a model replaced without the window, and a model or a text with
        // any other character are searched.
        const BOOL bHeldModel =
            WindowHeldModelSinceNote() && comboWnd->GetCount() == GetCount() - (bNew ? 1 : 0);
        int iIndex = CB_ERR;
        if (!bNew || !bHeldModel || !lookupPrintableAscii)
            iIndex = comboWnd->FindStringExact(-1, lpszItem);
        BOOL bFresh = FALSE;
        if (iIndex == CB_ERR) {
            iIndex = iInserted >= 0 ? comboWnd->InsertString(iInserted, lpszItem) : comboWnd->AddString(lpszItem);
            bFresh = TRUE;
        }
        comboWnd->SetCurSel(iIndex);
        // A fresh item's data is 0 already, except in an owner-drawn window
        // without strings, which keeps what it was given for the text as
        // the item's data; a drop-down list has no edit field to select in.
        const DWORD dwWindowStyle = comboWnd->GetStyle();
        const BOOL bTextIsData = (dwWindowStyle & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0 &&
                                 (dwWindowStyle & CBS_HASSTRINGS) == 0;
        if (!bFresh || dwData != 0 || bTextIsData)
            comboWnd->SetItemData(iIndex, dwData);
        if (ComboKind(dwWindowStyle) != CBS_DROPDOWNLIST)
            comboWnd->SetEditSel(-1, 0);
        if (bHeldModel)
            NoteWindowHoldsModel();
    }
    return iInserted >= 0 ? iInserted : GetCount() - 1;
}

void CZUDPToolbarComboBoxButton::DropSortedLookup()
{
    lookupValid = FALSE;
    lookupPrintableAscii = FALSE;
    lookupTexts.clear();
    lookupData.clear();
    lookupFolded.clear();
}

BOOL CZUDPToolbarComboBoxButton::SortedLookupMatches() const
{
    // A derived button may change the lists without dropping the lookup:
    // the ends and the length must still agree.
    if (!lookupValid || lookupTexts.size() != size_t(itemTexts.GetCount()) ||
        lookupData.size() != size_t(itemData.GetCount()))
        return FALSE;
    if (lookupTexts.empty())
        return TRUE;
    return lookupTexts.front() == itemTexts.GetHeadPosition() && lookupTexts.back() == itemTexts.GetTailPosition() &&
           lookupData.front() == itemData.GetHeadPosition() && lookupData.back() == itemData.GetTailPosition();
}

void CZUDPToolbarComboBoxButton::BuildSortedLookup()
{
    DropSortedLookup();
    // Keep the two lists the same length, as the model requires.
    while (itemData.GetCount() < itemTexts.GetCount())
        itemData.AddTail(DWORD_PTR(0));
    while (itemData.GetCount() > itemTexts.GetCount())
        itemData.RemoveTail();
    lookupTexts.reserve(size_t(itemTexts.GetCount()));
    lookupData.reserve(size_t(itemData.GetCount()));
    for (POSITION pos = itemTexts.GetHeadPosition(); pos != nullptr; itemTexts.GetNext(pos))
        lookupTexts.push_back(pos);
    for (POSITION pos = itemData.GetHeadPosition(); pos != nullptr; itemData.GetNext(pos))
        lookupData.push_back(pos);
    lookupInOrder = TRUE;
    for (size_t i = 1; i < lookupTexts.size() && lookupInOrder; i++)
        lookupInOrder = CompareItems(itemTexts.GetAt(lookupTexts[i - 1]), itemTexts.GetAt(lookupTexts[i])) <= 0;
    lookupPrintableAscii = TRUE;
    for (size_t i = 0; i < lookupTexts.size() && lookupPrintableAscii; i++)
        lookupPrintableAscii = IsPrintableAsciiText(itemTexts.GetAt(lookupTexts[i]));
    lookupFolded = lookupTexts;
    std::stable_sort(lookupFolded.begin(), lookupFolded.end(), [this](POSITION pos1, POSITION pos2) {
        return _mbsicmp(reinterpret_cast<const unsigned char*>((LPCSTR)itemTexts.GetAt(pos1)),
                        reinterpret_cast<const unsigned char*>((LPCSTR)itemTexts.GetAt(pos2))) < 0;
    });
    lookupValid = TRUE;
}

int CZUDPToolbarComboBoxButton::CompareItems(const CString& strItem1, const CString& strItem2) const
{
    return _mbscmp(reinterpret_cast<const unsigned char*>((LPCSTR)strItem1),
                   reinterpret_cast<const unsigned char*>((LPCSTR)strItem2));
}

void CZUDPToolbarComboBoxButton::RemoveAllItems()
{
    DropSortedLookup();
    itemTexts.RemoveAll();
    ReleaseItemData();
    itemData.RemoveAll();
    selIndex = -1;
    editText.Empty();
    if (IsLiveWindow(comboWnd))
        comboWnd->ResetContent();
    NoteWindowHoldsModel();
    if (IsLiveWindow(editWnd))
        editWnd->SetWindowText("");
}

BOOL CZUDPToolbarComboBoxButton::SelectItem(int iIndex, BOOL bNotify)
{
    if (iIndex >= GetCount())
        return FALSE;
    selIndex = std::max(iIndex, -1);
    if (!IsLiveWindow(comboWnd))
        return TRUE;
    if (selIndex >= 0)
        comboWnd->GetLBText(selIndex, editText);
    else
        editText.Empty();
    if (IsLiveWindow(editWnd)) {
        CString strShown;
        editWnd->GetWindowText(strShown);
        if (strShown != editText)
            editWnd->SetWindowText(editText);
    }
    if (selIndex == comboWnd->GetCurSel())
        return TRUE;
    if (comboWnd->SetCurSel(selIndex) == CB_ERR)
        return FALSE;
    if (bNotify)
        NotifyControlEvent(CBN_SELENDOK);
    return TRUE;
}

BOOL CZUDPToolbarComboBoxButton::SelectItem(LPCTSTR lpszText)
{
    if (lpszText == nullptr)
        return FALSE;
    const int iIndex = FindItem(lpszText);
    return iIndex >= 0 && SelectItem(iIndex);
}

void CZUDPToolbarComboBoxButton::SetHotEdit(BOOL bHot)
{
    if (hotEdit == bHot)
        return;
    hotEdit = bHot;
    InvalidateComboRect(TRUE);
}

void CZUDPToolbarComboBoxButton::InvalidateComboRect(BOOL bUpdateNow)
{
    if (!IsLiveWindow(comboWnd))
        return;
    CWnd* pParent = comboWnd->GetParent();
    if (pParent == nullptr)
        return;
    pParent->InvalidateRect(&comboRect, TRUE);
    if (bUpdateNow)
        pParent->UpdateWindow();
}

template <typename Fn> void CZUDPToolbarComboBoxButton::ForOtherCopies(Fn fn)
{
    ForEachOtherCopy([&](CZUDPToolbarButton& other) {
        if (auto* pCombo = DYNAMIC_DOWNCAST(CZUDPToolbarComboBoxButton, &other))
            fn(*pCombo);
    });
}

// ---------------------------------------------------------------------------
// Windows

BOOL CZUDPToolbarComboBoxButton::IsControlDisabled() const
{
    return g_customizeMode ? !IsCustomizable() : (style & TBBS_DISABLED) != 0;
}

CComboBox* CZUDPToolbarComboBoxButton::CreateCombo(CWnd* pWndParent, const CRect& rect)
{
    CZUDPComboBox* pCombo = new CZUDPComboBox;
    if (!pCombo->Create(comboStyle, rect, pWndParent, commandId)) {
        delete pCombo;
        return nullptr;
    }
    return pCombo;
}

CEdit* CZUDPToolbarComboBoxButton::CreateEdit(CWnd* pWndParent, const CRect& rect, DWORD dwEditStyle)
{
    CZUDPComboEdit* pEdit = new CZUDPComboEdit(*this);
    if (!pEdit->Create(dwEditStyle, rect, pWndParent, commandId)) {
        delete pEdit;
        return nullptr;
    }
    return pEdit;
}

void CZUDPToolbarComboBoxButton::OnParentChanged(CWnd* pWndParent)
{
    CZUDPToolbarButton::OnParentChanged(pWndParent);
    if (comboWnd != nullptr) {
        if (IsLiveWindow(comboWnd) && pWndParent != nullptr &&
            ::GetParent(comboWnd->GetSafeHwnd()) == pWndParent->GetSafeHwnd())
            return;
        DestroyWindows();
    }
    if (pWndParent == nullptr || pWndParent->GetSafeHwnd() == nullptr)
        return;

    const BOOL bDisabled = IsControlDisabled();
    CRect rectCombo = rect;
    rectCombo.left += 2;
    rectCombo.right -= 2;
    rectCombo.bottom = rectCombo.top + dropDownHeight;
    comboWnd = CreateCombo(pWndParent, rectCombo);
    if (comboWnd == nullptr)
        return;
    WatchComboWindow();
    comboWnd->EnableWindow(!bDisabled);
    comboWnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);

    HFONT hFont = (HFONT)g_uiEnvironment.m_fontRegular.GetSafeHandle();
    if (IsFlatLook() && ComboKind(comboStyle) == CBS_DROPDOWN) {
        DWORD dwEditStyle = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_WANTRETURN;
        if (comboStyle & WS_TABSTOP)
            dwEditStyle |= WS_TABSTOP;
        editWnd = CreateEdit(pWndParent, rectCombo, dwEditStyle);
        if (editWnd != nullptr) {
            editWnd->SendMessage(WM_SETFONT, (WPARAM)hFont, TRUE);
            if (CWnd* pBar = comboWnd->GetParent())
                editWnd->SetOwner(pBar->GetOwner());
            editWnd->EnableWindow(!bDisabled);
            editWnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
    }

    AdjustRect();
    comboWnd->SendMessage(WM_SETFONT, (WPARAM)hFont, TRUE);

    if (comboWnd->GetCount() > 0) {
        // A derived combo filled its window itself: the window is the model.
        ReadModelFromWindow();
        selIndex = comboWnd->GetCurSel();
    } else {
        comboWnd->ResetContent();
        POSITION posData = itemData.GetHeadPosition();
        for (POSITION pos = itemTexts.GetHeadPosition(); pos != nullptr;) {
            const int iIndex = comboWnd->AddString(itemTexts.GetNext(pos));
            const DWORD_PTR dwData = posData != nullptr ? itemData.GetNext(posData) : 0;
            if (iIndex >= 0)
                comboWnd->SetItemData(iIndex, dwData);
        }
        if (selIndex != -1)
            comboWnd->SetCurSel(selIndex);
        // An item the window refused leaves it with fewer than the model.
        NoteWindowHoldsModel();
    }
    if (selIndex != -1 && selIndex < comboWnd->GetCount()) {
        comboWnd->GetLBText(selIndex, editText);
        comboWnd->SetWindowText(editText);
        if (editWnd != nullptr)
            editWnd->SetWindowText(editText);
    }
}

void CZUDPToolbarComboBoxButton::WatchComboWindow()
{
    StopWatchingComboWindow();
    if (!IsLiveWindow(comboWnd))
        return;
    // The items live in the combo's list window, and every change of them
    // reaches it as a message: what the combo is sent it passes on to the
    // list, and the list may be sent to directly.  A combo without a list
    // window is watched itself.
    HWND hWnd = comboWnd->GetSafeHwnd();
    COMBOBOXINFO info = {};
    if (comboWnd->GetComboBoxInfo(&info) && IsLiveWindow(info.hwndList))
        hWnd = info.hwndList;
    if (FindComboItemWatch(hWnd) != nullptr)
        return;
    const bool bUnicode = ::IsWindowUnicode(hWnd) != FALSE;
    const WNDPROC previous = SetWndProc(hWnd, &CountComboItemChanges, bUnicode);
    if (previous == nullptr)
        return;
    AddComboItemWatch(hWnd, ComboItemWatch{&windowItemsChanged, previous, bUnicode});
    watchedWindow = hWnd;
    watchedCombo = comboWnd->GetSafeHwnd();
}

void CZUDPToolbarComboBoxButton::StopWatchingComboWindow()
{
    ComboItemWatch* pWatch = watchedWindow != nullptr ? FindComboItemWatch(watchedWindow) : nullptr;
    // A destroyed window ended its watch itself, and its handle may since
    // name another button's window.
    if (pWatch != nullptr && pWatch->changed == &windowItemsChanged) {
        if (GetWndProc(watchedWindow) == &CountComboItemChanges) {
            SetWndProc(watchedWindow, pWatch->previous, pWatch->unicode);
            RemoveComboItemWatch(watchedWindow);
        } else {
            // A procedure put in front of the watch later still calls it;
            // the watch marks for no one until the window goes.
            pWatch->changed = nullptr;
        }
    }
    watchedWindow = nullptr;
    watchedCombo = nullptr;
    ForgetWindowHoldsModel();
}

BOOL CZUDPToolbarComboBoxButton::WindowHeldModelSinceNote() const
{
    // Without a watch nothing tells a change of the items, nor of a combo
    // window other than the one watched.
    return watchedWindow != nullptr && IsLiveWindow(comboWnd) && comboWnd->GetSafeHwnd() == watchedCombo &&
           !windowItemsChanged;
}

void CZUDPToolbarComboBoxButton::ReadModelFromWindow()
{
    if (!IsLiveWindow(comboWnd))
        return;
    DropSortedLookup();
    itemTexts.RemoveAll();
    ReleaseItemData();
    itemData.RemoveAll();
    const int nCount = comboWnd->GetCount();
    for (int i = 0; i < nCount; i++) {
        CString strItem;
        comboWnd->GetLBText(i, strItem);
        itemTexts.AddTail(strItem);
        itemData.AddTail(comboWnd->GetItemData(i));
    }
    NoteWindowHoldsModel();
}

void CZUDPToolbarComboBoxButton::AdjustRect()
{
    if (!IsLiveWindow(comboWnd) || rect.IsRectEmpty() || !horizontal) {
        comboRect.SetRectEmpty();
        dropButtonRect.SetRectEmpty();
        return;
    }
    if (g_centerComboButtons && !HasTextLabel()) {
        CZUDPToolBar* pBar = nullptr;
        for (CWnd* pWnd = comboWnd->GetParent(); pWnd != nullptr && pBar == nullptr; pWnd = pWnd->GetParent())
            pBar = DYNAMIC_DOWNCAST(CZUDPToolBar, pWnd);
        if (pBar != nullptr) {
            const int dy = std::max(0, int(rect.top - rect.bottom + pBar->GetRowHeight()) / 2);
            dropButtonRect.OffsetRect(0, dy);
            comboRect.OffsetRect(0, dy);
            rect.OffsetRect(0, dy);
        }
    }
    comboWnd->SetWindowPos(nullptr, rect.left + 1, rect.top, rect.Width() - 2, dropDownHeight,
                           SWP_NOZORDER | SWP_NOACTIVATE);
    comboWnd->SetEditSel(-1, 0);

    CRect rectWindow;
    comboWnd->GetWindowRect(&rectWindow);
    comboWnd->ScreenToClient(&rectWindow);
    comboWnd->MapWindowPoints(comboWnd->GetParent(), &rectWindow);
    comboRect = rectWindow;

    if (!IsFlatLook()) {
        dropButtonRect.SetRectEmpty();
        return;
    }
    dropButtonRect = comboRect;
    dropButtonRect.left = dropButtonRect.right - 2 * GetMenuGlyphSize().cx;
    dropButtonRect.DeflateRect(2, 2);
    rect.left = comboRect.left - 1;
    rect.right = comboRect.right + 1;
    if (!HasTextLabel()) {
        rect.top = comboRect.top;
        rect.bottom = comboRect.bottom;
    }
    if (IsLiveWindow(editWnd))
        editWnd->SetWindowPos(nullptr, rect.left + 4, rect.top + 3, rect.Width() - dropButtonRect.Width() - 8,
                              comboRect.Height() - 6, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CZUDPToolbarComboBoxButton::RepositionControl()
{
    if (comboWnd != nullptr)
        AdjustRect();
}

void CZUDPToolbarComboBoxButton::SetWidth(int nWidth)
{
    width = nWidth;
    rect.right = rect.left + nWidth;
    if (comboWnd != nullptr)
        AdjustRect();
}

HWND CZUDPToolbarComboBoxButton::GetControlHwnd() const { return comboWnd != nullptr ? comboWnd->GetSafeHwnd() : nullptr; }

void CZUDPToolbarComboBoxButton::ShowControl(BOOL bShow)
{
    if (IsLiveWindow(comboWnd)) {
        if (bShow && horizontal) {
            RepositionControl();
            comboWnd->ShowWindow(IsFlatLook() ? SW_HIDE : SW_SHOWNOACTIVATE);
        } else {
            comboWnd->ShowWindow(SW_HIDE);
        }
    }
    if (IsLiveWindow(editWnd))
        editWnd->ShowWindow(bShow && horizontal ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void CZUDPToolbarComboBoxButton::SetStyle(UINT nStyle)
{
    style = nStyle;
    const BOOL bDisabled = IsControlDisabled();
    for (CWnd* pWnd : {static_cast<CWnd*>(comboWnd), static_cast<CWnd*>(editWnd)}) {
        if (IsLiveWindow(pWnd)) {
            pWnd->EnableWindow(!bDisabled);
            pWnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
    }
}

void CZUDPToolbarComboBoxButton::EnableControl(BOOL bEnable)
{
    if (IsLiveWindow(comboWnd))
        comboWnd->EnableWindow(bEnable);
    if (IsLiveWindow(editWnd))
        editWnd->EnableWindow(bEnable);
}

BOOL CZUDPToolbarComboBoxButton::IsControlVisible() const
{
    for (const CWnd* pWnd : {static_cast<const CWnd*>(comboWnd), static_cast<const CWnd*>(editWnd)})
        if (IsLiveWindow(pWnd) && (pWnd->GetStyle() & WS_VISIBLE))
            return TRUE;
    return FALSE;
}

BOOL CZUDPToolbarComboBoxButton::OwnsWindow(HWND hWnd) const
{
    if (hWnd == nullptr)
        return FALSE;
    for (const CWnd* pWnd : {static_cast<const CWnd*>(comboWnd), static_cast<const CWnd*>(editWnd)}) {
        if (!IsLiveWindow(pWnd))
            continue;
        if (hWnd == pWnd->GetSafeHwnd() || ::IsChild(pWnd->GetSafeHwnd(), hWnd))
            return TRUE;
    }
    return FALSE;
}

BOOL CZUDPToolbarComboBoxButton::HasFocus() const
{
    if (!IsLiveWindow(comboWnd))
        return FALSE;
    return comboWnd->GetDroppedState() || OwnsWindow(::GetFocus());
}

void CZUDPToolbarComboBoxButton::UpdateFont()
{
    HFONT hFont = (HFONT)g_uiEnvironment.m_fontRegular.GetSafeHandle();
    if (IsLiveWindow(editWnd))
        editWnd->SendMessage(WM_SETFONT, (WPARAM)hFont, TRUE);
    if (IsLiveWindow(comboWnd))
        comboWnd->SendMessage(WM_SETFONT, (WPARAM)hFont, TRUE);
}

LRESULT CZUDPToolbarComboBoxButton::SetOnGlass(BOOL bOnGlass)
{
    const LRESULT lResult = CZUDPToolbarButton::SetOnGlass(bOnGlass);
    if (IsLiveWindow(editWnd) && editWnd->IsKindOf(RUNTIME_CLASS(CZUDPEdit)))
        editWnd->SendMessage(ZUDM_ONSETCONTROLAERO, (WPARAM)bOnGlass);
    return lResult;
}

// ---------------------------------------------------------------------------
// Size and drawing

SIZE CZUDPToolbarComboBoxButton::CalcSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz)
{
    horizontal = bHorz;
    textBelowWidth = textBelowHeight = 0;
    const BOOL bFlat = IsFlatLook();
    auto hide = [](CWnd* pWnd) {
        if (IsLiveWindow(pWnd) && (pWnd->GetStyle() & WS_VISIBLE))
            pWnd->ShowWindow(SW_HIDE);
    };
    if (!visible) {
        if (bFlat)
            hide(editWnd);
        hide(comboWnd);
        return CSize(0, 0);
    }
    if (bFlat)
        hide(comboWnd);
    if (!bHorz) {
        hide(comboWnd);
        hide(editWnd);
        return CZUDPToolbarButton::CalcSize(pDC, sizeDefault, bHorz);
    }
    if (!bFlat && IsLiveWindow(comboWnd) && !overflowHidden)
        comboWnd->ShowWindow(SW_SHOWNOACTIVATE);
    if (HasTextLabel() && pDC != nullptr) {
        CRect rectText(0, 0, width, sizeDefault.cy);
        pDC->DrawText(text, &rectText, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
        textBelowWidth = rectText.Width();
        textBelowHeight = rectText.Height();
    }
    int nHeight = sizeDefault.cy;
    if (IsLiveWindow(comboWnd)) {
        CRect rectWindow;
        comboWnd->GetWindowRect(&rectWindow);
        nHeight = rectWindow.Height();
    }
    if (!overflowHidden && IsLiveWindow(editWnd) && IsLiveWindow(comboWnd) &&
        (comboWnd->GetStyle() & WS_VISIBLE) == 0)
        editWnd->ShowWindow(SW_SHOWNOACTIVATE);
    return CSize(width, nHeight + textBelowHeight);
}

void CZUDPToolbarComboBoxButton::DrawButton(CDC* pDC, const CRect& rectButton, CZUDPToolBarImages* pImages,
                                            BOOL bHorz, BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder,
                                            BOOL bGrayDisabledButtons)
{
    if (!IsLiveWindow(comboWnd) || !bHorz) {
        CZUDPToolbarButton::DrawButton(pDC, rectButton, pImages, bHorz, bCustomizeMode, bHighlight, bDrawBorder,
                                       bGrayDisabledButtons);
        return;
    }
    const BOOL bDisabled = bCustomizeMode ? !IsCustomizable() : (style & TBBS_DISABLED) != 0;
    if (bDisabled)
        pDC->SetTextColor(g_uiEnvironment.m_colorGrayText);
    else if (bHighlight)
        pDC->SetTextColor(CZUDPToolBar::GetDefaultTextColor());
    else
        pDC->SetTextColor(g_uiEnvironment.m_colorBarText);

    BOOL bHighlightShown = bHighlight;
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    if (IsFlatLook()) {
        bHighlightShown = hotEdit ? TRUE : bHighlight;
        const BOOL bDropped = comboWnd->GetDroppedState();
        pManager->DrawComboBorder(pDC, comboRect, bDisabled, bDropped, bHighlightShown, this);

        CRect rectEdit = comboRect;
        rectEdit.DeflateRect(2, 2);
        const COLORREF clrSaved = pDC->GetTextColor();
        pManager->FillComboEditArea(pDC, rectEdit, bDisabled, bDropped, bHighlightShown, this);

        CRect rectDrop = dropButtonRect;
        if (g_uiEnvironment.m_whiteOnBlack)
            rectDrop.DeflateRect(1, 1);
        if (rectDrop.left > rectEdit.left + 1)
            pManager->DrawComboDropButton(pDC, rectDrop, bDisabled, bDropped, bHighlightShown, this);
        pDC->SetTextColor(clrSaved);

        if (!editText.IsEmpty() && editWnd == nullptr) {
            CRect rectText = rectEdit;
            rectText.right = dropButtonRect.left;
            rectText.DeflateRect(2, 2);
            if (comboStyle & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
                const int iSel = comboWnd->GetCurSel();
                DRAWITEMSTRUCT dis = {};
                dis.CtlType = ODT_COMBOBOX;
                dis.CtlID = commandId;
                dis.itemID = (UINT)iSel;
                dis.itemAction = ODA_DRAWENTIRE;
                dis.itemState = ODS_COMBOBOXEDIT | (bDisabled ? ODS_DISABLED : 0);
                dis.hwndItem = comboWnd->GetSafeHwnd();
                dis.hDC = pDC->GetSafeHdc();
                dis.rcItem = rectText;
                dis.itemData = iSel >= 0 ? comboWnd->GetItemData(iSel) : 0;
                comboWnd->DrawItem(&dis);
            } else {
                DrawButtonText(pDC, editText, rectText, DT_SINGLELINE | DT_VCENTER,
                               g_uiEnvironment.m_colorWindowText, 0);
            }
        }
        pDC->SetTextColor(clrSaved);
    }

    if (HasTextLabel())
        DrawToolbarControlLabel(pDC, this, rectButton, comboRect.bottom, bHighlightShown);
}

int CZUDPToolbarComboBoxButton::DrawInCommandList(CDC* pDC, const CRect& rectRow, BOOL bSelected)
{
    const int nUsed = CZUDPToolbarButton::DrawInCommandList(pDC, rectRow, bSelected);
    const CRect rectSketch = DrawControlSketch(pDC, rectRow, nUsed, 20, 1);
    CRect rectDrop = rectSketch;
    rectDrop.left = rectDrop.right - rectDrop.Height() + 2;
    rectDrop.DeflateRect(1, 1);
    CZUDPVisualManager::GetActiveManager()->DrawComboDropButton(pDC, rectDrop, FALSE, FALSE, FALSE, this);
    return rectRow.Width();
}

HBRUSH CZUDPToolbarComboBoxButton::GetCtlColorBrush(CDC* pDC, UINT nCtlColor)
{
    (void)nCtlColor;
    return GetEditBoxBrush(pDC);
}

// ---------------------------------------------------------------------------
// Input and notifications

BOOL CZUDPToolbarComboBoxButton::OnClick(CWnd* pWnd, BOOL bDelay)
{
    (void)bDelay;
    if (!IsLiveWindow(comboWnd) || !horizontal)
        return FALSE;
    if (!IsFlatLook())
        return TRUE;
    if (IsLiveWindow(editWnd))
        editWnd->SetFocus();
    else
        comboWnd->SetFocus();
    comboWnd->ShowDropDown(TRUE);
    if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr)
        pWnd->InvalidateRect(&rect);
    return TRUE;
}

BOOL CZUDPToolbarComboBoxButton::NotifyControlEvent(int nEvent)
{
    if (!IsLiveWindow(comboWnd))
        return FALSE;
    if (IsFlatLook()) {
        // Enter in the flat edit: the command passes to the owner.
        if (nEvent == 0)
            return TRUE;
        InvalidateComboRect(TRUE);
    }
    switch (nEvent) {
    case CBN_SELCHANGE:
        if (IsLiveWindow(editWnd)) {
            const int iSel = comboWnd->GetCurSel();
            CString strItem;
            if (iSel >= 0)
                comboWnd->GetLBText(iSel, strItem);
            editWnd->SetWindowText(strItem);
        }
        return TRUE;
    case CBN_SETFOCUS:
        if (IsLiveWindow(editWnd))
            editWnd->SetFocus();
        return TRUE;
    case CBN_KILLFOCUS:
    case CBN_EDITUPDATE:
        return TRUE;
    case CBN_EDITCHANGE: {
        comboWnd->GetWindowText(editText);
        if (IsLiveWindow(editWnd)) {
            CString strTyped;
            editWnd->GetWindowText(strTyped);
            const int iStart = comboWnd->GetCurSel();
            int iFound = comboWnd->FindStringExact(iStart, strTyped);
            if (iFound == CB_ERR)
                iFound = comboWnd->FindString(iStart, strTyped);
            if (iFound != CB_ERR)
                comboWnd->SetCurSel(iFound);
            comboWnd->SetWindowText(strTyped);
            editText = strTyped;
        }
        const CString strText = editText;
        ForOtherCopies([&strText](CZUDPToolbarComboBoxButton& other) {
            if (IsLiveWindow(other.comboWnd))
                other.comboWnd->SetWindowText(strText);
            other.editText = strText;
            if (IsLiveWindow(other.editWnd)) {
                CString strShown;
                other.editWnd->GetWindowText(strShown);
                if (strShown != strText)
                    other.editWnd->SetWindowText(strText);
            }
        });
        return TRUE;
    }
    case CBN_SELENDOK: {
        selIndex = comboWnd->GetCurSel();
        if (selIndex < 0)
            return FALSE;
        comboWnd->GetLBText(selIndex, editText);
        if (IsLiveWindow(editWnd))
            editWnd->SetWindowText(editText);
        const int iSel = selIndex;
        ForOtherCopies([iSel](CZUDPToolbarComboBoxButton& other) {
            other.SelectItem(iSel, FALSE);
            other.InvalidateComboRect(TRUE);
        });
        if (IsLiveWindow(editWnd))
            editWnd->SetFocus();
        return TRUE;
    }
    default:
        return FALSE;
    }
}

void CZUDPToolbarComboBoxButton::SyncWithOtherCopies() { CopyFromFirstCopy(); }

BOOL CZUDPToolbarComboBoxButton::UpdateToolTip(CWnd* pWndParent, int iButtonIndex, CToolTipCtrl& wndToolTip,
                                               CString& strTipText)
{
    if (!horizontal || !g_showTooltips)
        return FALSE;
    CString strTip;
    if (!GetCustomToolTipText(strTip))
        strTip = strTipText;
    if (IsFlatLook()) {
        if (ComboKind(comboStyle) == CBS_DROPDOWN && IsLiveWindow(editWnd))
            wndToolTip.AddTool(editWnd, strTip, nullptr, 0);
        else if (pWndParent != nullptr)
            wndToolTip.AddTool(pWndParent, strTip, &rect, UINT_PTR(iButtonIndex) + 1);
    } else if (IsLiveWindow(comboWnd)) {
        wndToolTip.AddTool(comboWnd, strTip, nullptr, 0);
    }
    return TRUE;
}

BOOL CZUDPToolbarComboBoxButton::FillAccessibilityData(CWnd* pWndBar, CZUDPAccessibleInfo& data)
{
    if (!CZUDPToolbarButton::FillAccessibilityData(pWndBar, data))
        return FALSE;
    data.m_nRole = ComboKind(comboStyle) == CBS_DROPDOWNLIST ? ROLE_SYSTEM_DROPLIST : ROLE_SYSTEM_COMBOBOX;
    data.m_nState = STATE_SYSTEM_FOCUSABLE;
    if (HasFocus())
        data.m_nState |= STATE_SYSTEM_FOCUSED;
    data.m_strDefaultAction = "Open";
    data.m_strValue = editText;
    return TRUE;
}

BOOL CZUDPToolbarComboBoxButton::TakeTextFromCommandString(CZUDPToolbarMenuButton* pMenuItem)
{
    if (pMenuItem == nullptr)
        return TRUE;
    CString strCommand;
    if (commandId != 0 && strCommand.LoadString(commandId)) {
        const int nBreak = strCommand.Find('\n');
        if (nBreak >= 0)
            pMenuItem->text = strCommand.Mid(nBreak + 1);
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// Copies and archive

void CZUDPToolbarComboBoxButton::CopyFrom(const CZUDPToolbarButton& src)
{
    CZUDPToolbarButton::CopyFrom(src);
    const auto* pSrc = DYNAMIC_DOWNCAST(CZUDPToolbarComboBoxButton, const_cast<CZUDPToolbarButton*>(&src));
    if (pSrc == nullptr || pSrc == this)
        return;
    // The model is the source's now; a window of this button keeps what it
    // held.
    DropSortedLookup();
    ForgetWindowHoldsModel();
    itemTexts.RemoveAll();
    itemTexts.AddTail(&pSrc->itemTexts);
    ReleaseItemData();
    itemData.RemoveAll();
    for (POSITION pos = pSrc->itemData.GetHeadPosition(); pos != nullptr;)
        itemData.AddTail(pSrc->itemData.GetNext(pos));
    CopyItemData();
    comboStyle = pSrc->comboStyle;
    width = pSrc->width;
    selIndex = pSrc->selIndex;
    dropDownHeight = pSrc->dropDownHeight;
    contextMenuId = pSrc->contextMenuId;
}

void CZUDPToolbarComboBoxButton::Serialize(CArchive& ar)
{
    CZUDPToolbarButton::Serialize(ar);
    if (ar.IsStoring()) {
        // What the user added to the window is part of the state.
        if (IsLiveWindow(comboWnd))
            ReadModelFromWindow();
        ar << width << comboStyle << selIndex << editText << dropDownHeight;
        // Always the current format, whatever state was loaded before.
        ar << contextMenuId;
        itemTexts.Serialize(ar);
        for (POSITION pos = itemData.GetHeadPosition(); pos != nullptr;)
            ar << (DWORD)itemData.GetNext(pos);
        return;
    }
    int nWidth = 0, nDropDownHeight = 0;
    DWORD dwStyle = 0;
    ar >> nWidth >> dwStyle >> selIndex >> editText >> nDropDownHeight;
    // Both size the button and its list: a damaged extent (negative, or so
    // large the button's rectangle overflows) fails the load.
    if (nWidth < 0 || nWidth > kMaxStoredExtent || nDropDownHeight < 0 || nDropDownHeight > kMaxStoredExtent)
        AfxThrowArchiveException(CArchiveException::badSchema);
    // The style goes into the window's creation: a plain child combo box,
    // which draws its own items.
    comboStyle = StoredControlStyle(dwStyle, CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE);
    width = nWidth;
    dropDownHeight = nDropDownHeight;
    rect.right = rect.left + width;
    if (ComboArchiveHasContextMenu())
        ar >> contextMenuId;
    DropSortedLookup();
    ForgetWindowHoldsModel();
    itemTexts.Serialize(ar);
    ReleaseItemData();
    itemData.RemoveAll();
    for (INT_PTR i = 0; i < itemTexts.GetCount(); i++) {
        DWORD dwData = 0;
        ar >> dwData;
        itemData.AddTail(dwData);
    }
    CopyItemData();
    // A stored selection past the items selects nothing.
    if (!SelectItem(selIndex))
        selIndex = -1;
}
