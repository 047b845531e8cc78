// The ribbon edit: sizes, placement of its child windows, drawing, focus
// and keys, the text shared by edits with one command, and the three child
// windows (box, spin, clear button).
#include "ui/ribbon/ZUDPRibbonEdit.h"

#include "framework/ScopedValue.h"
#include "framework/win/DC.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"
#include "res/ui/ribbon.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPWnd.h"
#include "ui/docking/ZUDPEscapeEndsTracking.h"
#include "ui/foundation/ZUDPDrawManager.h"
#include "ui/foundation/ZUDPDrawOnGlass.h"
#include "ui/foundation/ZUDPFoundationSeams.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPToolBarImages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"

#include <algorithm>

// Draws an edit element in a ribbon and keeps real child windows over its box part: a rich-edit
// box and, where asked for, a spin and a clear button. OnAfterChangeRect makes the windows once
// the element has a rectangle, and PlaceWindows lays them out. Typed text flows from the box into
// m_strEdit at each change; Enter or the loss of the focus commits it and runs the command, while
// m_bNotifyCommand keeps one entry from being committed twice. SetEditText spreads a text to the
// other edits with the same command. The child windows point back to the element, so they must be
// told to forget it before they are destroyed.
IMPLEMENT_DYNCREATE(CZUDPRibbonEdit, CZUDPRibbonButton)
IMPLEMENT_DYNAMIC(CZUDPRibbonEditCtrl, CRichEditCtrl)
IMPLEMENT_DYNAMIC(CZUDPRibbonSpinButtonCtrl, CZUDPSpinButtonCtrl)
IMPLEMENT_DYNAMIC(CZUDPClearButton, CZUDPButton)

namespace {

// Label and box texts: one line, centred vertically, '&' shown as is.
constexpr UINT kEditTextFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
// The prompt of an empty search box.
constexpr UINT kPromptFormat = DT_SINGLELINE | DT_VCENTER;
// The box window: alignment bits added to these.
constexpr DWORD kEditWindowStyle = WS_CHILD | WS_TABSTOP | ES_WANTRETURN | ES_AUTOHSCROLL;
// UDS_SETBUDDYINT makes the control write its position into the box as a number, UDS_ARROWKEYS
// lets the arrow keys typed in the box step it, and UDS_ALIGNRIGHT puts it at the box's right
// edge.
constexpr DWORD kSpinStyle = WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS;
// A drop-down edit's button in a customization list.
constexpr int kListDropButtonWidth = 15;
// An odd width leaves a middle pixel for the stem: with 7 there are 3 pixels on each side.
constexpr int kListIBeamWidth = 7;

// riched20.dll stays loaded for the process once an edit window was made.
HMODULE g_richEditModule = nullptr;

// The rich-edit window class exists only after its library is loaded, so CreateEdit calls this
// before it makes a box. A failed load leaves the handle null, and the next box tries again.
BOOL LoadRichEditModule()
{
    if (g_richEditModule == nullptr)
        g_richEditModule = g_foundationSeams.loadModule("riched20.dll");
    return g_richEditModule != nullptr;
}

BOOL IsVisibleWindow(const CWnd* pWnd) { return IsLiveWindow(pWnd) && pWnd->IsWindowVisible(); }

// Destroys and deletes one owned child window after it forgot the element.
template <class TWnd>
void DestroyOwnedWindow(TWnd*& pWnd)
{
    // A null pointer is skipped, so the callers may destroy windows that were not made or have
    // gone already.
    if (pWnd == nullptr)
        return;
    TWnd* pGoing = pWnd;
    // The member is cleared before the window goes, so messages handled during DestroyWindow find
    // no window through the element instead of a half-destroyed one.
    pWnd = nullptr;
    pGoing->ForgetOwner();
    // The window may have gone with its parent while its object is still here; then just the
    // object is left to delete.
    if (IsLiveWindow(pGoing))
        pGoing->DestroyWindow();
    delete pGoing;
}

// The text alignment as text-format bits (DT_CENTER 1, DT_RIGHT 2).
UINT AlignFormat(int nAlign) { return (nAlign == 1 || nAlign == 2) ? (UINT)nAlign : 0; }

} // namespace

// ---------------------------------------------------------------------------
// Construction and destruction

CZUDPRibbonEdit::CZUDPRibbonEdit() : m_pImagesSearch(new CZUDPToolBarImages)
{
    m_bHasEditBox = TRUE;
    m_szMargin = CSize(2, 3);
}

CZUDPRibbonEdit::CZUDPRibbonEdit(UINT nID, int nWidth, LPCTSTR lpszLabel, int nImage)
    : CZUDPRibbonButton(nID, lpszLabel, nImage, -1), m_pImagesSearch(new CZUDPToolBarImages)
{
    m_bHasEditBox = TRUE;
    m_szMargin = CSize(2, 3);
    SetWidth(nWidth);
}

CZUDPRibbonEdit::~CZUDPRibbonEdit()
{
    // The class is named because a destructor does not reach the overrides of derived classes; the
    // windows have to go while the members they point to still exist.
    CZUDPRibbonEdit::DestroyCtrl();
    delete m_pImagesSearch;
    m_pImagesSearch = nullptr;
}

// Leaves all three pointers null, the state from which OnAfterChangeRect makes new windows. It may
// be called at any time and more than once.
void CZUDPRibbonEdit::DestroyCtrl()
{
    // Each window forgets the element first: a box that has the focus gets
    // its WM_KILLFOCUS while it is destroyed and must not commit from an
    // element that is going.
    DestroyOwnedWindow(m_pWndEdit);
    DestroyOwnedWindow(m_pWndSpin);
    DestroyOwnedWindow(m_pBtnClear);
    m_bIsEditFocused = FALSE;
}

// ---------------------------------------------------------------------------
// Plain settings

void CZUDPRibbonEdit::SetWidth(int nWidth, BOOL bInFloaty)
{
    // A negative width becomes 0 and one that is too large becomes kMaxBoxWidth. The value is kept
    // unscaled, as GetBoxWidth applies the DPI scale, and windows already placed keep their size
    // until the next layout.
    const int nBounded = std::clamp(nWidth, 0, (int)kMaxBoxWidth);
    if (bInFloaty)
        m_nWidthFloaty = nBounded;
    else
        m_nWidth = nBounded;
}

// The width in pixels, rounded to the nearest: 50 at a scale of 1.25 gives 62.5 and so 63. Scales
// of 1 or less leave the width as it was set. Layout, drawing and hit areas all take the width
// from here so that they agree.
int CZUDPRibbonEdit::GetBoxWidth() const
{
    const int nWidth = m_bFloatyMode ? m_nWidthFloaty : m_nWidth;
    const double scale = g_uiEnvironment.GetDpiScale();
    return scale > 1.0 ? int(nWidth * scale + 0.5) : nWidth;
}

// The limits may come in either order: 10 and 1 give the range 1 to 10. A spin window is made
// along with the box, so this has to be called before the box exists; later calls change just the
// range of a spin already there.
void CZUDPRibbonEdit::EnableSpinButtons(int nMin, int nMax)
{
    m_bHasSpinButtons = TRUE;
    m_nMin = std::min(nMin, nMax);
    m_nMax = std::max(nMin, nMax);
    if (m_pWndSpin != nullptr)
        m_pWndSpin->SetRange32(m_nMin, m_nMax);
}

void CZUDPRibbonEdit::SetTextAlign(int nAlign) { m_nAlign = (nAlign == 1 || nAlign == 2) ? nAlign : 0; }

// The search window parts depend on this flag when CreateEdit runs, so it is set before the box is
// made. A null prompt is stored as an empty one.
void CZUDPRibbonEdit::EnableSearchMode(BOOL bEnable, LPCTSTR lpszPrompt)
{
    m_bSearchMode = bEnable;
    m_strSearchPrompt = lpszPrompt != nullptr ? lpszPrompt : "";
}

COLORREF CZUDPRibbonEdit::GetEditBackColor() const
{
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    if (pManager == nullptr)
        return g_uiEnvironment.m_colorWindow;
    // The box counts as hot for any of four reasons, among them the mouse over its own window,
    // since the ribbon window gets no mouse moves there. A disabled edit is never drawn hot.
    const BOOL bHot = IsHighlighted() || IsDroppedDown() || IsFocused() ||
                      (m_pWndEdit != nullptr && m_pWndEdit->IsHot());
    return pManager->GetRibbonControlBackColor(bHot && !IsDisabled(), IsDisabled());
}

// True just for an edit in the quick-access row when that row lies in a caption drawn by the
// desktop composition. There GDI drawing leaves the alpha channel at zero, so the box, the spin
// and the clear button need special painting.
BOOL CZUDPRibbonEdit::IsOnGlassCaption() const
{
    if (!m_bQuickAccessMode)
        return FALSE;
    const CZUDPRibbonBar* pBar = DYNAMIC_DOWNCAST(CZUDPRibbonBar, GetParentWnd());
    return pBar != nullptr && pBar->IsQuickAccessInCaption() && pBar->m_bCompositionInCaption;
}

// ---------------------------------------------------------------------------
// Text shared by the edits of one command

void CZUDPRibbonEdit::SetEditText(CString strText)
{
    if (strText != m_strEdit) {
        m_strEdit = strText;
        if (IsLiveWindow(m_pWndEdit))
            m_pWndEdit->SetWindowText(strText);
        Redraw();
    }
    // Set while another edit is handing over its text. Without it two edits with one command would
    // call each other without end, because the text is passed on even when it has not changed.
    if (m_bTextSyncGuard)
        return;
    // Every edit with the command shows the text, also when this one held
    // it already (the box stores typed text before Enter commits it).
    CZUDPRibbonBar* pBar = GetOwningRibbonBar();
    if (pBar == nullptr || !HasValidCommand())
        return;
    CZUDPRibbonElementArray elements;
    pBar->CollectByID(m_nID, elements, TRUE);
    for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
        auto* pOther = DYNAMIC_DOWNCAST(CZUDPRibbonEdit, elements[i]);
        if (pOther == nullptr || pOther == this)
            continue;
        // The guard is raised on the receiver for this one call, so it takes the text and shows it
        // but does not start a round of its own.
        ScopedValue<BOOL> guard(pOther->m_bTextSyncGuard, TRUE);
        pOther->SetEditText(strText);
    }
}

// A copy, such as one in a popup or the quick-access row, hands its text to the element it came
// from. The guard stops the source from passing it on to the rest, and an element that is its own
// source is left alone.
void CZUDPRibbonEdit::GiveCommittedTextToSource()
{
    auto* pSource = DYNAMIC_DOWNCAST(CZUDPRibbonEdit, GetSourceElement());
    if (pSource == nullptr || pSource == this)
        return;
    ScopedValue<BOOL> guard(pSource->m_bTextSyncGuard, TRUE);
    pSource->SetEditText(m_strEdit);
}

// ---------------------------------------------------------------------------
// Sizes

CSize CZUDPRibbonEdit::CalcSize(CDC* pDC, BOOL bWithLabel)
{
    const int nBox = GetBoxWidth();
    int nFontHeight = 0;
    if (pDC != nullptr) {
        TEXTMETRIC tm = {};
        pDC->GetTextMetrics(&tm);
        nFontHeight = tm.tmHeight;
    }
    nFontHeight += nFontHeight % 2;   // even: the box centres its text
    if (m_pParentCategory != nullptr) {
        const int nImageHeight = m_pParentCategory->GetImageSize(FALSE).cy;
        // With an even image height this makes the element 6 pixels taller than the small image
        // whatever the font: image 16 and font 14 give a margin of 4 and a height of 22. A font
        // too tall for that keeps a margin of 2, so font 24 gives 28.
        m_szMargin.cy = std::max(2, (nImageHeight - nFontHeight + 6) / 2);
    }
    int cy = nFontHeight + 2 * m_szMargin.cy;
    int nLabel = 0;
    // Quick-access and floaty edits are just the box; DrawLabelAndImage makes the same test, and
    // the two must stay alike.
    if (!m_bQuickAccessMode && !m_bFloatyMode) {
        const CSize sizeImage = GetImageSize(kSmallImage);
        if (sizeImage != CSize(0, 0)) {
            nLabel += sizeImage.cx + 2 * m_szMargin.cx;
            cy = std::max<int>(cy, sizeImage.cy);
        }
        if (bWithLabel && pDC != nullptr && !m_strText.IsEmpty()) {
            const CSize sizeText = pDC->GetTextExtent(m_strText);
            if (sizeText.cx > 0) {
                nLabel += sizeText.cx + 2 * m_szMargin.cx;
                cy = std::max<int>(cy, sizeText.cy);
            }
        }
    }
    m_nLabelImageWidth = nLabel;
    return CSize(nBox + nLabel, cy);
}

// The two sizes differ in the label text alone; the image counts in both.
CSize CZUDPRibbonEdit::GetIntermediateSize(CDC* pDC) { return CalcSize(pDC, TRUE); }

CSize CZUDPRibbonEdit::GetCompactSize(CDC* pDC) { return CalcSize(pDC, FALSE); }

// ---------------------------------------------------------------------------
// The child windows

CRect CZUDPRibbonEdit::CalcBoxRect() const
{
    CRect rect = m_rect;
    rect.left = std::max<int>(m_rect.left, m_rect.right - GetBoxWidth());
    return rect;
}

// Makes the box and the windows that go with it, with empty rectangles that PlaceWindows fills
// later. It returns null if the parent is not live, the library does not load or the box cannot be
// made. A spin or clear button that fails is done without, and the box is still returned.
CZUDPRibbonEditCtrl* CZUDPRibbonEdit::CreateEdit(CWnd* pWndParent, DWORD dwEditStyle)
{
    if (!IsLiveWindow(pWndParent) || !LoadRichEditModule())
        return nullptr;
    auto* pEdit = new CZUDPRibbonEditCtrl(*this);
    if (!pEdit->Create(dwEditStyle, CRect(0, 0, 0, 0), pWndParent, m_nID)) {
        // The object outlived a failed Create and is deleted here; it forgets the element first,
        // as in DestroyOwnedWindow.
        pEdit->ForgetOwner();
        delete pEdit;
        return nullptr;
    }
    if (m_bHasSpinButtons && m_pWndSpin == nullptr) {
        m_pWndSpin = new CZUDPRibbonSpinButtonCtrl(*this);
        if (!m_pWndSpin->Create(kSpinStyle, CRect(0, 0, 0, 0), pWndParent, m_nID)) {
            m_pWndSpin->ForgetOwner();
            delete m_pWndSpin;
            m_pWndSpin = nullptr;
        } else {
            // The buddy comes first so that the range applies to a spin already tied to its box.
            m_pWndSpin->SetBuddy(pEdit);
            m_pWndSpin->SetRange32(m_nMin, m_nMax);
        }
    }
    if (m_bSearchMode && m_pBtnClear == nullptr) {
        m_pBtnClear = new CZUDPClearButton(*this);
        // Made without WS_VISIBLE, because an empty box has nothing to clear; UpdateClearButton
        // shows it when there is text.
        if (!m_pBtnClear->Create("", WS_CHILD, CRect(0, 0, 0, 0), pWndParent, 0)) {
            m_pBtnClear->ForgetOwner();
            delete m_pBtnClear;
            m_pBtnClear = nullptr;
        } else if (IsOnGlassCaption()) {
            m_pBtnClear->SendMessage(ZUDM_ONSETCONTROLAERO, TRUE);
        }
    }
    return pEdit;
}

// The one place where the child windows are made, on the first layout that gives the element room.
// An element without room hides its windows but keeps them, so the text and the window state
// survive a collapsed panel.
void CZUDPRibbonEdit::OnAfterChangeRect(CDC* pDC)
{
    CZUDPRibbonButton::OnAfterChangeRect(pDC);

    if (m_rect.IsRectEmpty()) {
        for (CWnd* pWnd : {static_cast<CWnd*>(m_pWndEdit), static_cast<CWnd*>(m_pWndSpin),
                           static_cast<CWnd*>(m_pBtnClear)}) {
            if (IsLiveWindow(pWnd))
                pWnd->ShowWindow(SW_HIDE);
        }
        m_rectEdit.SetRectEmpty();
        return;
    }
    m_nLocationInGroup = 1;
    m_rectCommand = m_rect;
    m_rectEdit = CalcBoxRect();

    // The windows went with the window they lay in (a ribbon bar made again
    // on the same object): their objects go too, and new windows are made.
    if (m_pWndEdit != nullptr && !IsLiveWindow(m_pWndEdit))
        DestroyCtrl();
    if (m_pWndEdit == nullptr) {
        // The alignment values 0, 1 and 2 equal ES_LEFT, ES_CENTER and ES_RIGHT, so they can be
        // added to the style as they are.
        const DWORD dwStyle = (DWORD)m_nAlign | kEditWindowStyle;
        m_pWndEdit = CreateEdit(GetParentWnd(), dwStyle);
        if (m_pWndEdit == nullptr)
            return;
        // A rich edit accepts a change of its text mode only while it is empty, so this must come
        // before the text is set. Plain text keeps pasted formatting out of the box.
        m_pWndEdit->SetTextMode(TM_PLAINTEXT);
        // A rich edit sends no EN_CHANGE until its event mask asks for it; without this bit
        // OnChange would not hear of typing.
        m_pWndEdit->SetEventMask(m_pWndEdit->GetEventMask() | ENM_CHANGE);
        if (CZUDPRibbonBar* pBar = GetOwningRibbonBar(); IsLiveWindow(pBar))
            m_pWndEdit->SendMessage(WM_SETFONT, (WPARAM)pBar->SendMessage(WM_GETFONT), TRUE);
        m_pWndEdit->SetWindowText(m_strEdit);
        // The windows are made enabled; an element greyed before them only
        // hears of it again when its state changes.
        if (IsDisabled())
            OnEnable(FALSE);
    }
    // Layouts that change nothing stop here and so do not move the windows. The visibility test
    // matters for a window hidden earlier: it has to be placed and shown again even at its old
    // rectangle.
    if (m_rectCommand == m_rectCommandLast && m_pWndEdit->IsWindowVisible())
        return;
    m_rectCommandLast = m_rectCommand;
    PlaceWindows();
}

// Lays out the windows inside the box part, in the parent's client coordinates. With a box from
// 100 to 200, a height of 22 and margins of 2 and 3, the edit window covers 102 to 198 across and
// 3 to 19 down.
void CZUDPRibbonEdit::PlaceWindows()
{
    if (!IsLiveWindow(m_pWndEdit))
        return;
    CRect rectBox = CalcBoxRect();
    m_rectEdit = rectBox;
    if (m_bHasSpinButtons) {
        rectBox.DeflateRect(m_szMargin.cx, m_szMargin.cy, 2, m_szMargin.cy);
    } else {
        rectBox.DeflateRect(m_szMargin.cx, m_szMargin.cy);
    }
    // Keeps a square as high as the element free at the right, for the clear button or the search
    // image. In the example above the edit window then ends at 176 and the clear button covers 179
    // to 199.
    if (m_bSearchMode)
        rectBox.right -= m_rect.Height();
    // A box narrower than its margins would come out with a negative width; it is given the width
    // 0 instead.
    if (rectBox.right < rectBox.left)
        rectBox.right = rectBox.left;

    // Moved first and shown after, so the window does not appear at its old place; neither call
    // takes the focus.
    m_pWndEdit->SetWindowPos(nullptr, rectBox.left, rectBox.top, rectBox.Width(), rectBox.Height(),
                             SWP_NOZORDER | SWP_NOACTIVATE);
    m_pWndEdit->ShowWindow(SW_SHOWNOACTIVATE);

    if (IsLiveWindow(m_pWndSpin)) {
        m_pWndSpin->m_bQuickAccessMode = m_bQuickAccessMode;
        // Setting the buddy again makes the spin line up with the box's new rectangle and take its
        // own width from the box. It therefore has no placement of its own and must come after the
        // box is moved.
        m_pWndSpin->SetBuddy(m_pWndEdit);
        m_pWndSpin->ShowWindow(SW_SHOWNOACTIVATE);
    }
    if (IsLiveWindow(m_pBtnClear)) {
        const int nSide = std::max(0, m_rect.Height() - 2);
        const CRect rectClear(m_rect.right - 1 - nSide, m_rect.top + 1, m_rect.right - 1, m_rect.top + 1 + nSide);
        m_pBtnClear->SetWindowPos(nullptr, rectClear.left, rectClear.top, rectClear.Width(), rectClear.Height(),
                                  SWP_NOZORDER | SWP_NOACTIVATE);
        UpdateClearButton();
    }
}

// The clear button and the search image share one square: the button is shown when there is text,
// and OnDraw paints the image when there is none. This has to run after each change of the text or
// of the box's visibility.
void CZUDPRibbonEdit::UpdateClearButton()
{
    if (!IsLiveWindow(m_pBtnClear))
        return;
    const BOOL bShow = !m_strEdit.IsEmpty() && IsVisibleWindow(m_pWndEdit);
    m_pBtnClear->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void CZUDPRibbonEdit::OnShow(BOOL bShow)
{
    for (CWnd* pWnd : {static_cast<CWnd*>(m_pWndEdit), static_cast<CWnd*>(m_pWndSpin)}) {
        if (IsLiveWindow(pWnd))
            pWnd->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    }
    // Showing the element does not by itself show the clear button; it also needs a text to clear.
    if (IsLiveWindow(m_pBtnClear))
        m_pBtnClear->ShowWindow(bShow && !m_strEdit.IsEmpty() ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void CZUDPRibbonEdit::OnEnable(BOOL bEnable)
{
    // A window disabled with the focus would leave the keyboard with no
    // window, and the focus's loss would commit the text: the editing ends
    // first.
    if (!bEnable && IsLiveWindow(m_pWndEdit) && ::GetFocus() == m_pWndEdit->m_hWnd)
        m_pWndEdit->CancelEditing();
    for (CWnd* pWnd : {static_cast<CWnd*>(m_pWndEdit), static_cast<CWnd*>(m_pWndSpin),
                       static_cast<CWnd*>(m_pBtnClear)}) {
        if (IsLiveWindow(pWnd))
            pWnd->EnableWindow(bEnable);
    }
}

// The element's own surface and the child windows are painted separately. Code in the box window
// that needs just the frame redrawn calls the CZUDPRibbonButton version instead, which leaves the
// windows out.
void CZUDPRibbonEdit::Redraw()
{
    CZUDPRibbonButton::Redraw();
    for (CWnd* pWnd : {static_cast<CWnd*>(m_pWndEdit), static_cast<CWnd*>(m_pWndSpin),
                       static_cast<CWnd*>(m_pBtnClear)}) {
        if (IsVisibleWindow(pWnd))
            pWnd->RedrawWindow();
    }
}

// The remembered rectangle is emptied so that OnAfterChangeRect does not take the layout for an
// unchanged one and skips no placement. A hidden box waits for its next layout.
void CZUDPRibbonEdit::RefreshAfterLayoutChange(BOOL bFlag)
{
    (void)bFlag;
    m_rectCommand.SetRectEmpty();
    m_rectMenu.SetRectEmpty();
    m_rectCommandLast.SetRectEmpty();
    if (IsVisibleWindow(m_pWndEdit))
        OnAfterChangeRect(nullptr);
}

// Copies the settings and the text but not the windows, which belong to one element each. A source
// that is not an edit gives just what the base class takes from it.
void CZUDPRibbonEdit::CopyFrom(const CZUDPBaseRibbonElement& src)
{
    CZUDPRibbonButton::CopyFrom(src);
    const auto* pOther = DYNAMIC_DOWNCAST(CZUDPRibbonEdit, const_cast<CZUDPBaseRibbonElement*>(&src));
    if (pOther == nullptr)
        return;
    m_strEdit = pOther->m_strEdit;
    // The old windows were made for the former alignment, spin and search settings, so they go;
    // the next layout makes new ones from the copied values.
    DestroyCtrl();
    m_nWidth = pOther->m_nWidth;
    m_nWidthFloaty = pOther->m_nWidthFloaty;
    m_bHasSpinButtons = pOther->m_bHasSpinButtons;
    m_nMin = pOther->m_nMin;
    m_nMax = pOther->m_nMax;
    m_bHasDropDown = pOther->m_bHasDropDown;
    m_nAlign = pOther->m_nAlign;
    m_nLabelImageWidth = pOther->m_nLabelImageWidth;
    m_bSearchMode = pOther->m_bSearchMode;
    m_strSearchPrompt = pOther->m_strSearchPrompt;
    m_rectCommandLast.SetRectEmpty();
    if (pOther->m_pImagesSearch != nullptr && pOther->m_pImagesSearch->GetCount() > 0)
        pOther->m_pImagesSearch->DuplicateInto(*m_pImagesSearch);
    else
        m_pImagesSearch->RemoveAllImages();
}

// ---------------------------------------------------------------------------
// Drawing

void CZUDPRibbonEdit::DrawLabelAndImage(CDC* pDC)
{
    if (pDC == nullptr || m_bQuickAccessMode || m_bFloatyMode)
        return;
    int x = m_rect.left;
    const CSize sizeImage = GetImageSize(kSmallImage);
    if (sizeImage != CSize(0, 0)) {
        const int y = m_rect.top + (m_rect.Height() - sizeImage.cy) / 2;
        const CRect rectImage(m_rect.left + m_szMargin.cx, y, m_rect.left + m_szMargin.cx + sizeImage.cx,
                              y + sizeImage.cy);
        DrawImage(pDC, kSmallImage, rectImage);
        x = rectImage.right;
    }
    if (m_bImageOnly || m_strText.IsEmpty() || pDC->GetTextExtent(m_strText).cx <= 0)
        return;
    CRect rectText = m_rect;
    rectText.left = x + m_szMargin.cx;
    rectText.right = m_rect.right - GetBoxWidth();
    // Just a disabled label gets a colour of its own here; the value -1 stands for no colour
    // chosen.
    COLORREF clrText = (COLORREF)-1;
    if (IsDisabled()) {
        CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
        clrText = pManager != nullptr ? pManager->GetDisabledTextColor() : g_uiEnvironment.m_colorGrayText;
    }
    DoDrawText(pDC, m_strText, rectText, kEditTextFormat | AlignFormat(m_nAlign), clrText);
}

// Paints the label on the full rectangle, then narrows the element to its box for a while so that
// the visual manager, which reads the rectangles and flags from the element, draws background and
// border round the box alone.
void CZUDPRibbonEdit::OnDraw(CDC* pDC)
{
    if (pDC == nullptr || m_rect.IsRectEmpty())
        return;
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    DrawLabelAndImage(pDC);

    // A box being edited looks highlighted even when the mouse is elsewhere, and a disabled one
    // does not under any circumstances.
    BOOL bHighlighted = m_bIsHighlighted;
    if (m_bIsEditFocused)
        bHighlighted = TRUE;
    if (IsDisabled())
        bHighlighted = FALSE;
    ScopedValue<BOOL> highlighted(m_bIsHighlighted, bHighlighted);
    ScopedValue<BOOL> editing(m_bIsEditFocused, IsDisabled() ? FALSE : m_bIsEditFocused);
    // The order counts: the box is computed from the full rectangle, and the command rectangle is
    // then set to the narrowed one. The scoped values put everything back at the end of the
    // method.
    ScopedValue<CRect> rect(m_rect, CalcBoxRect());
    ScopedValue<CRect> command(m_rectCommand, m_rect);
    m_rectEdit = m_rect;

    if (pManager != nullptr)
        pManager->FillRibbonButton(pDC, this);
    // With a window the text is the window's to paint; this draws it for an element that has none.
    if (m_pWndEdit == nullptr) {
        CRect rectText = m_rect;
        rectText.DeflateRect(m_szMargin.cx, m_szMargin.cy);
        DoDrawText(pDC, m_strEdit, rectText, kEditTextFormat | AlignFormat(m_nAlign));
    }
    if (m_bSearchMode && m_strEdit.IsEmpty() && m_pImagesSearch->GetCount() > 0) {
        const CRect rectImage(m_rect.right - m_rect.Height(), m_rect.top, m_rect.right, m_rect.bottom);
        m_pImagesSearch->DrawAligned(pDC, rectImage, 0, 1, 1);
    }
    if (pManager != nullptr)
        pManager->DrawRibbonButtonBorder(pDC, this);
}

void CZUDPRibbonEdit::DrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL bIsHighlighted,
                                 BOOL bIsSelected)
{
    (void)bIsSelected;
    if (pDC == nullptr)
        return;
    // The row shows the edit as enabled whatever its state in the ribbon is; the real state
    // returns when the method ends.
    ScopedValue<BOOL> enabled(m_bIsDisabled, FALSE);
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();

    const CSize sizeImage = GetImageSize(kSmallImage);
    if (sizeImage != CSize(0, 0)) {
        CRect rectImage = rect;
        rectImage.right = rect.left + nTextOffset;
        const int x = rectImage.left + (rectImage.Width() - sizeImage.cx) / 2;
        const int y = rect.top + (rect.Height() - sizeImage.cy) / 2;
        DrawImage(pDC, kSmallImage, CRect(x, y, x + sizeImage.cx, y + sizeImage.cy));
    }

    CRect rectBox(std::max<int>(rect.left, rect.right - 2 * rect.Height()), rect.top, rect.right, rect.bottom);
    rectBox.DeflateRect(1, 1);
    if (pManager != nullptr) {
        // The visual manager paints what the element's members say, so the members describe the
        // small box during the two calls and the element keeps its true layout.
        ScopedValue<CRect> saveRect(m_rect, rectBox);
        ScopedValue<CRect> saveEdit(m_rectEdit, rectBox);
        ScopedValue<BOOL> highlighted(m_bIsHighlighted, FALSE);
        ScopedValue<BOOL> editing(m_bIsEditFocused, FALSE);
        pManager->FillRibbonButton(pDC, this);
        pManager->DrawRibbonButtonBorder(pDC, this);
    }

    CRect rectText = rect;
    rectText.left += nTextOffset;
    // The name ends where the small box begins: with a text offset of 24 in the row above it gets
    // 27 to 158.
    rectText.right = rectBox.left;
    rectText.DeflateRect(3, 0);
    pDC->DrawText(strText, rectText, kEditTextFormat);

    // A drop-down edit is marked by its button and the others by the I-beam, so the two are not
    // drawn together.
    if (m_bHasDropDown) {
        if (pManager != nullptr) {
            const CRect rectDrop(rectBox.right - kListDropButtonWidth, rectBox.top, rectBox.right, rectBox.bottom);
            pManager->DrawComboDropButton(pDC, rectDrop, FALSE, FALSE, bIsHighlighted, nullptr);
        }
        return;
    }
    // A small I-beam at the start of the box.
    const int x = rectBox.left + 3;
    const int xMiddle = x + kListIBeamWidth / 2;
    const int yTop = rectBox.top + 3;
    const int yBottom = std::max<int>(yTop, rectBox.bottom - 4);
    const HGDIOBJ hOld = ::SelectObject(pDC->GetSafeHdc(), ::GetStockObject(BLACK_PEN));
    pDC->MoveTo(x, yTop);
    // LineTo leaves out its end point, so the bar covers exactly 7 pixels: from x = 164 it runs to
    // 170, with the stem at 167.
    pDC->LineTo(x + kListIBeamWidth, yTop);
    pDC->MoveTo(xMiddle, yTop);
    pDC->LineTo(xMiddle, yBottom);
    pDC->MoveTo(x, yBottom);
    pDC->LineTo(x + kListIBeamWidth, yBottom);
    ::SelectObject(pDC->GetSafeHdc(), hOld);
}

// ---------------------------------------------------------------------------
// Focus, keys, key tips, mouse

void CZUDPRibbonEdit::OnSetFocus(BOOL bOn)
{
    if (!IsVisibleWindow(m_pWndEdit))
        return;
    if (bOn) {
        m_pWndEdit->SetFocus();
        m_pWndEdit->SetSel(0, -1);
    } else {
        // The parent tells where the box lies: directly in the ribbon bar, or in the menu bar of a
        // popup.
        CWnd* pParent = m_pWndEdit->GetParent();
        // The flag is set before the call because the focus messages are handled inside SetFocus,
        // not after it.
        if (auto* pBar = DYNAMIC_DOWNCAST(CZUDPRibbonBar, pParent)) {
            // The box's WM_KILLFOCUS does the rest.
            pBar->m_bFocusFromEdit = TRUE;
            pBar->SetFocus();
        } else {
            if (auto* pMenuBar = DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenuBar, pParent)) {
                CWnd* pPopup = pMenuBar->GetParent();
                if (IsLiveWindow(pPopup))
                    pPopup->SetFocus();
            }
            // The focus change may have run the command, and that may have destroyed the box, so
            // the pointer is checked again before it is used.
            if (m_pWndEdit == nullptr)
                return;
            m_bIsEditFocused = FALSE;
            m_pWndEdit->SetSel(0, 0);
            CZUDPRibbonButton::Redraw();
        }
    }
    if (IsLiveWindow(m_pWndEdit))
        m_pWndEdit->RedrawWindow();
}

// Ends the editing when the mouse is pressed outside the element, and returns TRUE just when it
// did so. An edit that holds the ribbon's own focus is left to the ribbon.
BOOL CZUDPRibbonEdit::OnClickOutside(CPoint point)
{
    if (m_rect.PtInRect(point) || !m_bIsEditFocused || m_bIsFocused)
        return FALSE;
    OnSetFocus(FALSE);
    return TRUE;
}

// Returns TRUE when the key tip was carried out here. A menu key tip, or an edit without a visible
// box, opens the drop-down; otherwise the box gets the focus, ready for typing over its text.
BOOL CZUDPRibbonEdit::OnKeyTip(BOOL bIsMenu)
{
    if (IsDisabled())
        return FALSE;
    if (m_rect.IsRectEmpty()) {
        // Hidden in a collapsed panel, an edit is opened to be typed into
        // (its copy in the panel's popup takes the focus), not run with the
        // text it has.
        CZUDPRibbonPanel* pPanel = GetParentPanel();
        if (pPanel != nullptr && pPanel->IsCollapsed() && !HasMenu()) {
            PassKeyTipToPanelPopup(pPanel, bIsMenu);
            return FALSE;
        }
        return CZUDPRibbonButton::OnKeyTip(bIsMenu);
    }
    // The tips are taken down before the focus moves, while the ribbon is still the one showing
    // them.
    if (CZUDPRibbonBar* pBar = GetOwningRibbonBar())
        pBar->HideKeyTips();
    if (!bIsMenu && IsVisibleWindow(m_pWndEdit)) {
        m_pWndEdit->SetFocus();
        if (!m_strEdit.IsEmpty())
            m_pWndEdit->SetSel(0, -1);
    } else {
        OnDropDown();
    }
    return TRUE;
}

// Goes straight to the base element and past the button's own handling of a press, so pressing the
// label does not act as pressing a button.
void CZUDPRibbonEdit::OnLButtonDown(CPoint point) { CZUDPBaseRibbonElement::OnLButtonDown(point); }

// Passes the ribbon's highlight on to the box window, which covers the box and paints its
// background itself; GetEditBackColor reads it back through IsHot.
void CZUDPRibbonEdit::OnHighlight(BOOL bOn)
{
    if (!IsVisibleWindow(m_pWndEdit))
        return;
    m_pWndEdit->SetHot(bOn);
    m_pWndEdit->RedrawWindow();
}

// Starts from the button's data and corrects what differs for an edit: the value is the text, and
// the role depends on whether the mouse is on the menu part.
BOOL CZUDPRibbonEdit::FillAccessibilityData(CWnd* pWnd, CZUDPAccessibleInfo& info)
{
    if (!CZUDPRibbonButton::FillAccessibilityData(pWnd, info))
        return FALSE;
    info.m_strValue = m_strEdit;
    if (IsMenuAreaHighlighted()) {
        info.m_nRole = ROLE_SYSTEM_PUSHBUTTON;
        info.m_nState = 0;
    } else {
        info.m_nRole = ROLE_SYSTEM_TEXT;
    }
    // Added last, since the menu branch above sets the state to 0 and would wipe the focus out.
    if (IsFocused() || m_bIsEditFocused)
        info.m_nState |= STATE_SYSTEM_FOCUSED;
    return TRUE;
}

// ===========================================================================
// The box window

BEGIN_MESSAGE_MAP(CZUDPRibbonEditCtrl, CRichEditCtrl)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_PAINT()
    ON_WM_PRINTCLIENT()
    ON_WM_CONTEXTMENU()
    ON_WM_MOUSELEAVE()
    ON_CONTROL_REFLECT_EX(EN_CHANGE, &CZUDPRibbonEditCtrl::OnChange)
END_MESSAGE_MAP()

void CZUDPRibbonEditCtrl::OnSetFocus(CWnd*)
{
    // The control handles the message first, so its caret is set up before the element is redrawn.
    Default();
    CZUDPRibbonEdit* pOwner = m_pOwner;
    if (pOwner == nullptr)
        return;
    pOwner->m_bIsEditFocused = TRUE;
    // From here on losing the focus commits the text. Enter and CancelEditing clear the flag when
    // the loss that follows must not do so.
    pOwner->m_bNotifyCommand = TRUE;
    pOwner->CZUDPRibbonButton::Redraw();
    // The text at the start of the editing is kept as what RestoreTextAndLeave brings back.
    GetWindowText(m_strOldText);
}

// Puts back the text from the start of the editing and gives the focus to the top-level window.
// SetEditText is called as well as SetWindowText so that the other edits with the command return
// to that text too.
void CZUDPRibbonEditCtrl::RestoreTextAndLeave()
{
    const CString strOld = m_strOldText;
    SetWindowText(strOld);
    if (m_pOwner != nullptr)
        m_pOwner->SetEditText(strOld);
    CWnd* pTop = GetTopLevelParent();
    if (IsLiveWindow(pTop))
        pTop->SetFocus();
}

void CZUDPRibbonEditCtrl::CancelEditing()
{
    // Cleared first, because the focus moves inside the next call and OnKillFocus would otherwise
    // run the command.
    if (m_pOwner != nullptr)
        m_pOwner->m_bNotifyCommand = FALSE;
    RestoreTextAndLeave();
}

// Ends the editing: the frame loses its highlight, the selection is dropped, and the text is
// committed if m_bNotifyCommand is still set.
void CZUDPRibbonEditCtrl::OnKillFocus(CWnd*)
{
    Default();
    CZUDPRibbonEdit* pOwner = m_pOwner;
    if (pOwner == nullptr)
        return;
    pOwner->m_bIsEditFocused = FALSE;
    pOwner->CZUDPRibbonButton::Redraw();
    SetSel(0, 0);
    RedrawWindow();
    // Stored directly: the other edits of the command are not updated on
    // this path, but for the element a copy was made from, whose command
    // the commit runs.
    GetWindowText(pOwner->m_strEdit);
    if (pOwner->m_bNotifyCommand && !pOwner->IsDisabled()) {
        // The source gets the text before the command runs, since a handler may ask it for the
        // value.
        pOwner->GiveCommittedTextToSource();
        // Must stay the last step: the command can do anything, even destroy this window and the
        // element, and nothing of them is used after it.
        pOwner->NotifyCommand(TRUE);
    }
}

// Stores the text straight in the member. SetEditText would write it back into the box and pass
// each keystroke to the other edits. The result decides whether the parent also gets the
// notification: FALSE lets it through.
BOOL CZUDPRibbonEditCtrl::OnChange()
{
    CZUDPRibbonEdit* pOwner = m_pOwner;
    if (pOwner == nullptr)
        return FALSE;
    GetWindowText(pOwner->m_strEdit);
    if (pOwner->m_bSearchMode && IsWindowVisible())
        pOwner->UpdateClearButton();
    return pOwner->OnEditChange();
}

// An empty search box is painted here with its prompt; in the other cases the control paints
// itself and just its background colour is kept up to date.
void CZUDPRibbonEditCtrl::OnPaint()
{
    CZUDPRibbonEdit* pOwner = m_pOwner;
    if (pOwner == nullptr) {
        Default();
        return;
    }
    const COLORREF clrBack = pOwner->GetEditBackColor();
    if (pOwner->m_bSearchMode && GetWindowTextLength() == 0) {
        // The paint DC validates the window, so Default is not called on this branch; it would
        // begin a second painting of the same area.
        CPaintDC dc(this);
        CRect rectClient;
        GetClientRect(rectClient);
        DrawPrompt(&dc, rectClient, clrBack);
    } else {
        // The control paints itself on the colour of the state; a colour it
        // has already is not sent again (the message invalidates).
        if (clrBack != m_clrBack) {
            m_clrBack = clrBack;
            SetBackgroundColor(FALSE, clrBack);
        }
        Default();
    }
    // On a composed caption the pixels GDI has drawn carry an alpha of 0 and would show as glass,
    // so the whole box is made opaque once the painting is done.
    if (pOwner->IsOnGlassCaption()) {
        CClientDC dc(this);
        CRect rectClient;
        GetClientRect(rectClient);
        CZUDPDrawManager(dc).FillAlphaChannel(rectClient, 255);
    }
}

// Printing into a given DC needs the prompt as well, as the control knows nothing of it;
// everything else is left to the control.
void CZUDPRibbonEditCtrl::OnPrintClient(CDC* pDC, UINT)
{
    if (m_pOwner == nullptr || !m_pOwner->m_bSearchMode || GetWindowTextLength() != 0 || pDC == nullptr) {
        Default();
        return;
    }
    CRect rectClient;
    GetClientRect(rectClient);
    DrawPrompt(pDC, rectClient, m_pOwner->GetEditBackColor());
}

void CZUDPRibbonEditCtrl::DrawPrompt(CDC* pDC, const CRect& rectClient, COLORREF clrBack)
{
    // The background is filled even when there is no prompt, because the control does not paint on
    // this path.
    pDC->FillSolidRect(rectClient, clrBack);
    if (m_pOwner == nullptr || m_pOwner->m_strSearchPrompt.IsEmpty())
        return;
    CRect rectText = rectClient;
    rectText.DeflateRect(m_pOwner->GetMargin().cx + 1, 0);
    CFont* pOldFont = pDC->SelectObject(&g_uiEnvironment.m_fontRegular);
    const COLORREF clrOld = pDC->SetTextColor(g_uiEnvironment.m_colorGrayText);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    // Unlike the box text, the prompt lets '&' underline the letter after it.
    pDC->DrawText(m_pOwner->m_strSearchPrompt, rectText, kPromptFormat);
    // The DC may belong to the caller of OnPrintClient, so its mode, colour and font are put back.
    pDC->SetBkMode(nOldMode);
    pDC->SetTextColor(clrOld);
    pDC->SelectObject(pOldFont);
}

void CZUDPRibbonEditCtrl::OnContextMenu(CWnd*, CPoint point)
{
    if (g_activePopupMenu != nullptr || m_pOwner == nullptr)
        return;
    CZUDPRibbonBar* pBar = m_pOwner->GetOwningRibbonBar();
    if (!IsLiveWindow(pBar))
        return;
    // The key and mouse filtering is off while the menu is up.
    const HWND hWnd = m_hWnd;
    m_bIsContextMenu = TRUE;
    pBar->ShowElementContextMenu(this, point, m_pOwner);
    // The chosen command may have destroyed this window. The handle was kept in a local, so the
    // test needs no member of an object that may be gone.
    if (IsLiveWindowOf(hWnd, this))
        m_bIsContextMenu = FALSE;
}

// The ribbon window sees no leave message of its own when the mouse goes out over the box, so it
// is told here and can drop its highlight.
void CZUDPRibbonEditCtrl::OnMouseLeave()
{
    if (m_pOwner != nullptr) {
        CWnd* pWnd = m_pOwner->GetParentWnd();
        if (IsLiveWindow(pWnd))
            pWnd->SendMessage(WM_MOUSELEAVE);
    }
    if (m_bIsHighlighted) {
        m_bIsHighlighted = FALSE;
        RedrawWindow();
    }
    // TrackMouseEvent reports a leave just once; clearing the flag lets the next mouse move ask
    // for it again.
    m_bTracked = FALSE;
}

// Gives the box that has the keyboard focus, or null when no window or another kind of window has
// it. The permanent map is used so that no temporary object is made for a foreign handle.
CZUDPRibbonEditCtrl* CZUDPRibbonEditCtrl::FromFocus()
{
    return DYNAMIC_DOWNCAST(CZUDPRibbonEditCtrl, CWnd::FromHandlePermanent(::GetFocus()));
}

// Ends the editing for a mouse press in another window. It does nothing for a press in the box,
// while the context menu is up, or when the ribbon itself gave the focus.
void CZUDPRibbonEditCtrl::OnPressElsewhere(HWND hWndPressed)
{
    CZUDPRibbonEdit* pOwner = m_pOwner;
    if (m_bIsContextMenu || pOwner == nullptr || m_hWnd == nullptr || hWndPressed == m_hWnd)
        return;
    const HWND hWndElement = ::GetParent(m_hWnd);
    // A press in the parent window or one of its children is left to that window.
    if (hWndElement != nullptr && (hWndPressed == hWndElement || ::IsChild(hWndElement, hWndPressed)))
        return;
    if (pOwner->IsEditing() && !pOwner->IsFocused())
        pOwner->OnSetFocus(FALSE);
}

BOOL CZUDPRibbonEditCtrl::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_ERASEBKGND)
        return TRUE;
    CZUDPRibbonEdit* pOwner = m_pOwner;
    if (m_bIsContextMenu || pOwner == nullptr)
        return CRichEditCtrl::PreTranslateMessage(pMsg);

    switch (pMsg->message) {
    case WM_MOUSEMOVE:
        if (pMsg->hwnd != m_hWnd || pOwner->IsDisabled())
            break;
        // The button went down elsewhere and is being dragged across the box; the move is
        // swallowed so that the control does not take part in it.
        if ((pMsg->wParam & MK_LBUTTON) != 0 && ::GetFocus() != m_hWnd)
            return TRUE;
        if (!m_bTracked) {
            TRACKMOUSEEVENT track = {};
            track.cbSize = sizeof(track);
            track.dwFlags = TME_LEAVE;
            track.hwndTrack = m_hWnd;
            // The result is kept, so a request that failed is made again at the next move.
            m_bTracked = ::TrackMouseEvent(&track);
            if (!m_bIsHighlighted) {
                m_bIsHighlighted = TRUE;
                RedrawWindow();
                // The ribbon highlights the element under the cursor.
                CWnd* pWnd = pOwner->GetParentWnd();
                if (IsLiveWindow(pWnd)) {
                    // The message is for the parent, so the position is taken from the screen and
                    // turned into the parent's client coordinates.
                    CPoint pt = CursorPos();
                    pWnd->ScreenToClient(&pt);
                    pWnd->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
                }
            }
        }
        break;
    case WM_KEYDOWN: {
        // Escape typed while another window drags with the mouse is that
        // drag's: it goes on to the frame, and the box keeps its text.  So
        // do the keys typed while a menu is open that the box neither holds
        // nor dropped down itself (a context menu): they are the menu's.
        CZUDPPopupMenu* pOpen = g_activePopupMenu;
        // Keys typed while the edit's own drop-down is open still go through ProcessKeyDown, which
        // passes the arrows and paging keys on to the menu.
        const BOOL bOwnMenu = IsLiveWindow(pOpen) && pOpen->GetRibbonElement() == pOwner;
        if ((pMsg->wParam == VK_ESCAPE && IsEscapeForTheMouseHoldersDrag()) || (IsKeyForAnOpenMenu(this) && !bOwnMenu))
            break;
        // A FALSE from ProcessKeyDown lets the key go on to the control, but the base class's
        // translation is not asked.
        if (pMsg->hwnd == m_hWnd && !pOwner->IsDisabled())
            return ProcessKeyDown(pMsg);
        break;
    }
    default:
        break;
    }
    return CRichEditCtrl::PreTranslateMessage(pMsg);
}

// Runs the clipboard keys on the box itself and returns TRUE for them, so that they are not
// carried out a second time. Copying is tested first and changes no text, so Ctrl+Shift+Insert
// copies and does not paste.
BOOL CZUDPRibbonEditCtrl::ProcessClipboardKey(UINT nChar)
{
    const BOOL bCtrl = IsKeyDown(VK_CONTROL);
    const BOOL bShift = IsKeyDown(VK_SHIFT);
    BOOL bChanged = FALSE;
    if (bCtrl && (nChar == 'C' || nChar == VK_INSERT)) {
        Copy();
        return TRUE;
    }
    if ((bCtrl && nChar == 'V') || (bShift && nChar == VK_INSERT)) {
        Paste();
        bChanged = TRUE;
    } else if ((bCtrl && nChar == 'X') || (bShift && nChar == VK_DELETE)) {
        Cut();
        bChanged = TRUE;
    }
    if (!bChanged)
        return FALSE;
    // A search box takes in the new text at once, which also brings its clear button up to date.
    if (m_pOwner != nullptr && m_pOwner->m_bSearchMode)
        OnChange();
    return TRUE;
}

// TRUE means the key is used up. The edit's OnProcessKey has the first say, then come the
// clipboard keys, then the keys that leave the box or work its drop-down.
BOOL CZUDPRibbonEditCtrl::ProcessKeyDown(MSG* pMsg)
{
    const UINT nChar = (UINT)pMsg->wParam;
    CZUDPRibbonEdit* pOwner = m_pOwner;
    if (pOwner->OnProcessKey(nChar))
        return TRUE;
    if (ProcessClipboardKey(nChar))
        return TRUE;

    switch (nChar) {
    case VK_TAB:
        // The ribbon moves its focus with Tab only when it gave the focus.
        return !pOwner->IsFocused();

    case VK_RETURN: {
        // With the drop-down open Enter is not a commit of the typed text, so the key goes on.
        if (pOwner->IsDroppedDown())
            return FALSE;
        CString strText;
        GetWindowText(strText);
        // The commit happens here once: the focus loss that follows must
        // not commit again.
        pOwner->m_bNotifyCommand = FALSE;
        pOwner->SetEditText(strText);
        pOwner->NotifyCommand(TRUE);
        if (CZUDPPopupMenu* pHost = pOwner->GetHostingPopup()) {
            // The popup deletes this element and window when it goes: it is
            // closed by a posted message, and nothing is touched after.
            pHost->PostMessage(WM_CLOSE);
            return TRUE;
        }
        // The focus leaves the box after the commit; OnKillFocus finds the flag cleared and does
        // not run the command again.
        CWnd* pTop = GetTopLevelParent();
        if (IsLiveWindow(pTop))
            pTop->SetFocus();
        return TRUE;
    }

    case VK_ESCAPE: {
        // The first Escape just closes the drop-down and the editing goes on; the next one
        // restores the text.
        if (pOwner->IsDroppedDown()) {
            if (g_activePopupMenu != nullptr)
                g_activePopupMenu->SendMessage(WM_CLOSE);
            return TRUE;
        }
        RestoreTextAndLeave();
        return TRUE;
    }

    case VK_DOWN:
        // Down opens a closed drop-down. If it is open already, the key falls through and moves in
        // the menu like the other three.
        if (pOwner->HasDropDown() && !pOwner->IsDroppedDown()) {
            pOwner->OnDropDown();
            return TRUE;
        }
        [[fallthrough]];
    case VK_UP:
    case VK_PRIOR:
    case VK_NEXT:
        if (pOwner->IsDroppedDown() && g_activePopupMenu != nullptr) {
            g_activePopupMenu->SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
            return TRUE;
        }
        // Without an open menu the key stays with the box, where it can step a spin button.
        return FALSE;

    default:
        return FALSE;
    }
}

// ===========================================================================
// The spin button

BEGIN_MESSAGE_MAP(CZUDPRibbonSpinButtonCtrl, CZUDPSpinButtonCtrl)
    ON_NOTIFY_REFLECT(UDN_DELTAPOS, &CZUDPRibbonSpinButtonCtrl::OnDeltaPos)
END_MESSAGE_MAP()

void CZUDPRibbonSpinButtonCtrl::DrawButtons(CDC* pDC)
{
    if (m_pOwner != nullptr && m_pOwner->IsOnGlassCaption()) {
        CZUDPDrawOnGlass onGlass(TRUE);
        CZUDPSpinButtonCtrl::DrawButtons(pDC);
        return;
    }
    CZUDPSpinButtonCtrl::DrawButtons(pDC);
}

void CZUDPRibbonSpinButtonCtrl::OnDeltaPos(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    CZUDPRibbonEdit* pOwner = m_pOwner;
    // While CreateEdit ties the spin to its box, the element's box pointer is still null; a
    // notification from that time has no text to read.
    if (pOwner == nullptr || pOwner->m_pWndEdit == nullptr)
        return;
    CString strText;
    pOwner->m_pWndEdit->GetWindowText(strText);
    pOwner->SetEditText(strText);
    pOwner->NotifyCommand(TRUE);
}

// ===========================================================================
// The clear button

BEGIN_MESSAGE_MAP(CZUDPClearButton, CZUDPButton)
    ON_CONTROL_REFLECT(BN_CLICKED, &CZUDPClearButton::OnClicked)
END_MESSAGE_MAP()

CZUDPClearButton::CZUDPClearButton(CZUDPRibbonEdit& edit) : m_pOwner(&edit)
{
    m_bDrawFocus = FALSE;
    // The PNG image is taken just when high-colour images are on, the screen has 16 bits per pixel
    // or more and no contrast scheme is in use; failing one of these, the plain image is used.
    const BOOL bHighColor = g_uiEnvironment.m_highColorImages && g_uiEnvironment.m_bitsPerPixel >= 16 &&
                            !g_uiEnvironment.IsContrastColorScheme();
    SetImagesFromResources(bHighColor ? IDB_ZUDP_RIBBON_CLEAR_PNG : IDB_ZUDP_RIBBON_CLEAR);
    UseHandCursor();
}

// While the box has the focus the button is drawn as pressed and hot, so both look like one active
// field. The flags are changed for the drawing alone, and the button's real state comes back
// afterwards.
void CZUDPClearButton::FillBackground(CDC* pDC, const CRect& rect)
{
    const BOOL bFocused = m_pOwner != nullptr && m_pOwner->m_pWndEdit != nullptr &&
                          ::GetFocus() == m_pOwner->m_pWndEdit->m_hWnd;
    ScopedValue<BOOL> down(m_bDown, m_bDown || bFocused);
    ScopedValue<BOOL> hot(m_bHot, m_bHot || bFocused);
    if (CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager())
        pManager->DrawClearButton(pDC, this, rect);
}

// Draws nothing, because the button lies inside the border that OnDraw puts round the whole box.
void CZUDPClearButton::DrawBorder(CDC*, CRect&, UINT) {}

void CZUDPClearButton::OnClicked()
{
    CZUDPRibbonEdit* pOwner = m_pOwner;
    if (pOwner == nullptr || pOwner->m_pWndEdit == nullptr)
        return;
    // The focus comes first: OnSetFocus then keeps the text as it was, so Escape can bring back
    // what is cleared in the next line.
    pOwner->m_pWndEdit->SetFocus();
    pOwner->SetEditText(CString());
}
