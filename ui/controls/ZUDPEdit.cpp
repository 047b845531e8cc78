/*
 * Gives an edit control a browse button by cutting a strip off the right of its client area and
 * doing the painting, hit-testing and mouse tracking there itself. The mode setters choose what
 * the button does and lay it out again; the size calculation reserves the strip, and m_rectBtn
 * keeps its place in client coordinates for the mouse handlers. A completed press goes to
 * OnBrowse, which opens a calculator popup, a file dialog or a folder picker according to m_Mode.
 * A newly chosen path is written into the edit and posted to the owner as a change. On glass the
 * edit repaints its whole client area after changes.
 */
#include "ui/controls/ZUDPEdit.h"

#include "framework/win/DC.h"
#include "framework/win/WindowHelpers.h"
#include "res/ui/controls.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/controls/ZUDPControlsSeams.h"
#include "ui/foundation/ZUDPDrawOnGlass.h"
#include "ui/foundation/ZUDPMemDC.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPPngImage.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

#include <algorithm>
#include <cstdio>
#include <string>

IMPLEMENT_DYNCREATE(CZUDPEdit, CEdit)

BEGIN_MESSAGE_MAP(CZUDPEdit, CEdit)
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_NCHITTEST()
    ON_WM_NCMOUSEMOVE()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_NCLBUTTONDBLCLK()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CANCELMODE()
    ON_WM_PAINT()
    ON_CONTROL_REFLECT_EX(EN_CHANGE, &CZUDPEdit::OnChange)
    ON_REGISTERED_MESSAGE(ZUDM_ONSETCONTROLVMMODE, &CZUDPEdit::OnSetControlVMMode)
    ON_REGISTERED_MESSAGE(ZUDM_ONSETCONTROLAERO, &CZUDPEdit::OnSetControlAero)
END_MESSAGE_MAP()

namespace {

// The hit code of the browse button.  The default processing of the
// non-client messages does nothing with it (a caption code would let a
// press drag the edit around its dialog); the edit handles the press.
constexpr LRESULT kBrowseButtonHitCode = HTBORDER;

// Characters that no file name can hold.
constexpr char kInvalidNameChars[] = "*?<>|";

// Images of the standard strip.
constexpr int kImageFolder = 0;
constexpr int kImageFile = 1;
constexpr int kImageCalculator = 2;
constexpr int kStandardImageSize = 16;

// Shared by all edits of the process. While it is null, the calculator button only takes the
// focus.
CZUDPEdit::CalculatorPopupFactory g_calculatorPopupFactory = nullptr;

std::wstring WideFromAnsi(const CString& text)
{
    // MultiByteToWideChar fails for a source length of 0, so empty text is answered before the
    // call.
    if (text.IsEmpty())
        return std::wstring();
    // The length is passed explicitly, so the count leaves out the terminating null: three
    // single-byte characters give n = 3 and a string of exactly that size.
    int n = ::MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), nullptr, 0);
    if (n <= 0)
        return std::wstring();
    std::wstring wide((size_t)n, L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), &wide[0], n);
    return wide;
}

} // namespace

// The 10 is the list's allocation block size, not a limit on the number of commands.
CZUDPEdit::CZUDPEdit() : m_lstCalcAdditionalCommands(10) {}

// WM_CLOSE is sent, not posted, so it is handled while this object's members still exist. The
// popup's factory was given this edit and perhaps the address of its command list.
CZUDPEdit::~CZUDPEdit()
{
    // A popup still open goes with the edit it writes into.
    if (IsLiveWindow(m_pCalcPopup))
        m_pCalcPopup->SendMessage(WM_CLOSE);
    m_pCalcPopup = nullptr;
}

// Only the press and hover state starts anew. Mode, label and images stay, so a window made again
// shows the same button.
void CZUDPEdit::PreSubclassWindow()
{
    CEdit::PreSubclassWindow();
    // An edit made again on the same object (its dialog shown again) starts
    // anew: its last window may have ended under the pointer or during a
    // press, and the new one would paint the button hot or pressed, and
    // take no notice of the pointer, until the pointer crossed it.
    m_bIsButtonPressed = FALSE;
    m_bIsButtonHighlighted = FALSE;
    m_bIsButtonCaptured = FALSE;
}

// Returns the factory used until now, so that a caller can put it back later.
CZUDPEdit::CalculatorPopupFactory CZUDPEdit::SetCalculatorPopupFactory(CalculatorPopupFactory pfnFactory)
{
    CalculatorPopupFactory pfnPrevious = g_calculatorPopupFactory;
    g_calculatorPopupFactory = pfnFactory;
    return pfnPrevious;
}

// ---------------------------------------------------------------------------
// Modes

void CZUDPEdit::ClearImages()
{
    // The zero size matters to LayoutBrowseButton, which then falls back to its minimum width.
    // Clear or load images before laying out.
    m_ImageBrowse.DeleteImageList();
    m_sizeImage = CSize(0, 0);
    m_bDefaultImage = TRUE;
}

// The images must go because DrawBrowseButton prefers an image to the label. A null label is kept
// as empty text, which draws nothing over the button's background.
void CZUDPEdit::EnableBrowseButton(BOOL bEnable, LPCTSTR szLabel)
{
    m_Mode = bEnable ? BrowseMode_Custom : BrowseMode_None;
    m_strLabel = szLabel != nullptr ? szLabel : "";
    ClearImages();
    LayoutBrowseButton();
}

// Replaces the commands of an earlier call. The strings are copied, so the caller's list need not
// outlive this call.
void CZUDPEdit::SetCalculatorMode(const CStringList* plstExtraCommands)
{
    m_Mode = BrowseMode_Calculator;
    m_lstCalcAdditionalCommands.RemoveAll();
    if (plstExtraCommands != nullptr) {
        for (POSITION pos = plstExtraCommands->GetHeadPosition(); pos != nullptr;)
            m_lstCalcAdditionalCommands.AddTail(plstExtraCommands->GetNext(pos));
    }
    LoadStandardImages();
    LayoutBrowseButton();
}

// Null arguments are stored as empty strings; BrowseForFile turns them back into null for the
// dialog.
void CZUDPEdit::SetFileMode(LPCTSTR lpszDefExt, LPCTSTR lpszFilter)
{
    m_Mode = BrowseMode_File;
    m_strDefFileExt = lpszDefExt != nullptr ? lpszDefExt : "";
    m_strFileFilter = lpszFilter != nullptr ? lpszFilter : "";
    LoadStandardImages();
    LayoutBrowseButton();
}

void CZUDPEdit::SetFolderMode()
{
    m_Mode = BrowseMode_Folder;
    LoadStandardImages();
    LayoutBrowseButton();
}

// The library's strip of browse images (folder, file, calculator; 16 x 16
// with magenta as the transparent colour), in high colour when the display
// and the global data allow it.
void CZUDPEdit::LoadStandardImages()
{
    // Clearing first means that a failed load leaves no image instead of the one of the former
    // mode, and the button falls back to its label, if it has one.
    ClearImages();
    const BOOL bHighColor = g_uiEnvironment.m_highColorImages && g_uiEnvironment.m_bitsPerPixel >= 16
                            && !g_uiEnvironment.IsContrastColorScheme();
    CZUDPLocalResource localResource;
    // LR_CREATEDIBSECTION keeps the colour depth of the resource instead of converting it to the
    // display's, so bmBitsPixel below describes the strip itself.
    HBITMAP hBitmap = (HBITMAP)::LoadImageA(AfxGetResourceHandle(),
                                            MAKEINTRESOURCEA(bHighColor ? IDB_ZUDP_BROWSE_HICOLOR : IDB_ZUDP_BROWSE),
                                            IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    if (hBitmap == nullptr)
        return;
    BITMAP bm = {};
    ::GetObjectA(hBitmap, sizeof(bm), &bm);
    // Stays in force for depths not listed in the switch, such as 1 or 4 bits per pixel.
    UINT nColorFlag = ILC_COLOR4;
    switch (bm.bmBitsPixel) {
    case 8:
        nColorFlag = ILC_COLOR8;
        break;
    case 16:
        nColorFlag = ILC_COLOR16;
        break;
    case 24:
        nColorFlag = ILC_COLOR24;
        break;
    case 32:
        nColorFlag = ILC_COLOR32;
        break;
    default:
        break;
    }
    // The list starts empty and ImageList_AddMasked cuts the strip into pieces 16 pixels wide:
    // three pieces get the indices 0 to 2 that the kImage constants name. The list holds copies,
    // so the bitmap can be deleted afterwards.
    if (m_ImageBrowse.Create(kStandardImageSize, kStandardImageSize, nColorFlag | ILC_MASK, 0, 0)) {
        ::ImageList_AddMasked(m_ImageBrowse.m_hImageList, hBitmap, RGB(255, 0, 255));
        m_sizeImage = CSize(kStandardImageSize, kStandardImageSize);
        m_bDefaultImage = TRUE;
    }
    ::DeleteObject(hBitmap);
}

void CZUDPEdit::LayoutBrowseButton()
{
    // A 16-pixel image gives 16 + 8 = 24; without an image 0 + 8 is below the minimum, which gives
    // 20. The width is stored even without a window, for the size calculation when one is created.
    m_nBrowseButtonWidth = std::max<int>(20, m_sizeImage.cx + 8);
    if (m_hWnd == nullptr)
        return;
    // The size does not change, so SWP_FRAMECHANGED is needed to make Windows send WM_NCCALCSIZE.
    // The new width must be set before this call, and the client rectangle read after it.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    if (m_Mode != BrowseMode_None) {
        // Where the non-client painting puts it: right of the client area,
        // as high as it.
        CRect rectClient;
        GetClientRect(&rectClient);
        // Set here so that hit-testing works before the first paint. A client area 100 wide and 20
        // high with a width of 24 gives (100, 0, 124, 20), which lies outside the client area.
        m_rectBtn.SetRect(rectClient.right, rectClient.top, rectClient.right + m_nBrowseButtonWidth, rectClient.bottom);
    } else {
        m_rectBtn.SetRectEmpty();
    }
}

// ---------------------------------------------------------------------------
// Non-client area: the border and the browse button

void CZUDPEdit::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    // The default processing takes off the borders and scroll bars first; the button strip then
    // comes off what is left. A right edge at 122 with a width of 24 becomes 98.
    Default();
    if (m_Mode == BrowseMode_None || lpncsp == nullptr)
        return;
    // Without valid rectangles the parameter is a plain RECT: the same
    // first member.
    RECT& rectClient = bCalcValidRects ? lpncsp->rgrc[0] : *reinterpret_cast<RECT*>(lpncsp);
    rectClient.right -= m_nBrowseButtonWidth;
    // An edit narrower than its button gets an empty client area, not one with its right edge left
    // of its left edge.
    if (rectClient.right < rectClient.left)
        rectClient.right = rectClient.left;
}

void CZUDPEdit::OnNcPaint()
{
    const DWORD dwStyle = GetStyle();
    // Scroll bars are part of the non-client area and are drawn by the default processing, so an
    // edit that has them keeps the default frame whatever its look.
    if ((dwStyle & (WS_VSCROLL | WS_HSCROLL)) != 0 || (!m_bVisualManagerStyle && !m_bOnGlass)) {
        Default();
    } else {
        CZUDPDrawOnGlass onGlass(m_bOnGlass);
        CZUDPVisualManager::GetActiveManager()->DrawWindowBorder(this);
        if (dwStyle & WS_BORDER)
            CZUDPVisualManager::GetActiveManager()->DrawWindowBorder(this);
    }
    if (m_Mode == BrowseMode_None)
        return;

    // The button: from the client area's right edge, the button width
    // wide and as high as the client area, in window coordinates.
    CRect rectClient;
    GetClientRect(&rectClient);
    ClientToScreen(&rectClient);
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    CRect rectButton(rectClient.right, rectClient.top, rectClient.right + m_nBrowseButtonWidth, rectClient.bottom);
    // A window DC has its origin at the window's top left corner. With the window at screen x =
    // 300 and the client area ending at 400, the button starts at 100.
    rectButton.OffsetRect(-rectWindow.left, -rectWindow.top);

    CWindowDC dc(this);
    {
        ScopedSaveDC saved(dc.GetSafeHdc());
        // Keeps the visual manager, the image and a long label from painting over the border or
        // the text.
        dc.IntersectClipRect(&rectButton);
        DrawBrowseButton(&dc, rectButton, m_bIsButtonPressed, m_bIsButtonHighlighted);
    }

    rectButton.OffsetRect(rectWindow.left, rectWindow.top);
    m_rectBtn = rectButton;
    // Mouse moves and presses are compared with this rectangle in client coordinates, so it is
    // converted back from screen coordinates and renewed with each painting of the button.
    ScreenToClient(&m_rectBtn);
}

void CZUDPEdit::DrawBrowseButton(CDC* pDC, CRect rect, BOOL bIsButtonPressed, BOOL bIsButtonHot)
{
    // Pressed takes precedence over hot: 1 is pressed, 2 is hot and 0 is neither.
    const int state = bIsButtonPressed ? 1 : (bIsButtonHot ? 2 : 0);
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    // A zero answer from the manager ends the drawing: neither image nor label is added to what it
    // has drawn.
    if (!pManager->DrawEditBrowseButton(pDC, rect, this, state))
        return;
    const COLORREF clrText = g_uiEnvironment.m_colorButtonText;

    if (m_ImageBrowse.GetSafeHandle() != nullptr) {
        // Only the standard strip is indexed by mode; another image list shows its first image.
        int iImage = 0;
        if (m_bDefaultImage)
            iImage = m_Mode == BrowseMode_Calculator ? kImageCalculator
                     : m_Mode == BrowseMode_File     ? kImageFile
                                                     : kImageFolder;
        // Centres the image: a 24 x 20 button with a 16 x 16 image leaves 4 pixels at the left and
        // 2 at the top.
        CPoint pt(rect.left + (rect.Width() - m_sizeImage.cx) / 2, rect.top + (rect.Height() - m_sizeImage.cy) / 2);
        if (bIsButtonPressed && pManager->ShiftsPressedBrowseImage())
            pt.Offset(1, 1);
        ::ImageList_Draw(m_ImageBrowse.m_hImageList, iImage, pDC->GetSafeHdc(), pt.x, pt.y, ILD_NORMAL);
    } else if (!m_strLabel.IsEmpty()) {
        const COLORREF clrOldText = pDC->SetTextColor(clrText);
        const int nOldMode = pDC->SetBkMode(TRANSPARENT);
        HGDIOBJ hOldFont = pDC->SelectObject(::GetStockObject(DEFAULT_GUI_FONT));
        CRect rectText = rect;
        rectText.DeflateRect(1, 2);
        // In a button 20 high the deflated text rectangle runs from 2 to 18; the shift makes it 0
        // to 16, so the label sits two pixels above the centre.
        rectText.OffsetRect(0, -2);
        if (bIsButtonPressed)
            rectText.OffsetRect(1, 1);
        pDC->DrawText(m_strLabel, &rectText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        // The old font, mode and colour go back because the DC belongs to the caller. The stock
        // font is not deleted.
        pDC->SelectObject(hOldFont);
        pDC->SetBkMode(nOldMode);
        pDC->SetTextColor(clrOldText);
    }
}

// Windows repaints the frame only if RDW_INVALIDATE goes with RDW_FRAME. Nothing is painted at
// once, so the state flags need only be right by the next paint.
void CZUDPEdit::RedrawFrame()
{
    if (m_hWnd != nullptr)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

BOOL CZUDPEdit::IsPointOnButton(CPoint ptClient) const
{
    return m_Mode != BrowseMode_None && m_rectBtn.PtInRect(ptClient);
}

// The point comes in screen coordinates, while m_rectBtn is in client coordinates.
LRESULT CZUDPEdit::OnNcHitTest(CPoint point)
{
    if (m_Mode != BrowseMode_None) {
        CPoint ptClient = point;
        ScreenToClient(&ptClient);
        if (m_rectBtn.PtInRect(ptClient))
            return kBrowseButtonHitCode;
    }
    return Default();
}

void CZUDPEdit::OnNcMouseMove(UINT nHitTest, CPoint point)
{
    // m_bIsButtonCaptured means that a press is under way. Hovering also holds the mouse capture
    // but leaves this flag FALSE.
    if (!m_bIsButtonCaptured) {
        CPoint ptClient = point;
        ScreenToClient(&ptClient);
        if (IsPointOnButton(ptClient)) {
            // With the capture held, further moves arrive as WM_MOUSEMOVE even outside the window.
            // That is how OnMouseMove learns that the pointer has left the button and ends the
            // highlight.
            SetCapture();
            m_bIsButtonHighlighted = TRUE;
            RedrawFrame();
        }
    }
    Default();
}

// Reached from OnLButtonDown when hovering already holds the capture, and from OnNcLButtonDown
// when it does not. The press ends in OnLButtonUp or OnCancelMode.
void CZUDPEdit::StartButtonPress()
{
    SetFocus();
    m_bIsButtonPressed = TRUE;
    m_bIsButtonCaptured = TRUE;
    SetCapture();
    RedrawFrame();
}

// A press on the button before any move over it arrives here (no capture
// held yet), with the button's hit code.
void CZUDPEdit::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    CPoint ptClient = point;
    ScreenToClient(&ptClient);
    if (nHitTest == (UINT)kBrowseButtonHitCode && IsPointOnButton(ptClient)) {
        StartButtonPress();
        return;
    }
    Default();
}

// The second press of a quick pair neither starts a button press nor reaches the default
// processing when it arrives as a non-client message.
void CZUDPEdit::OnNcLButtonDblClk(UINT, CPoint) {}

void CZUDPEdit::OnLButtonDown(UINT nFlags, CPoint point)
{
    // During the hover capture a press on the button comes here with client coordinates to the
    // right of the client area.
    if (IsPointOnButton(point)) {
        StartButtonPress();
        return;
    }
    Default();
}

void CZUDPEdit::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bIsButtonCaptured) {
        // Sliding off the button shows it released and sliding back shows it pressed again; the
        // press itself goes on until the mouse button is let go.
        const BOOL bPressed = m_rectBtn.PtInRect(point);
        if (bPressed != m_bIsButtonPressed) {
            m_bIsButtonPressed = bPressed;
            RedrawFrame();
        }
        return;
    }
    // The first move off a hovered button gives the capture back, without which clicks meant for
    // other windows would keep coming to this edit.
    if (m_bIsButtonHighlighted && !m_rectBtn.PtInRect(point)) {
        m_bIsButtonHighlighted = FALSE;
        ReleaseCapture();
        RedrawFrame();
    }
    Default();
}

void CZUDPEdit::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!m_bIsButtonCaptured) {
        Default();
        return;
    }
    ReleaseCapture();
    m_bIsButtonPressed = FALSE;
    m_bIsButtonCaptured = FALSE;
    m_bIsButtonHighlighted = FALSE;
    RedrawFrame();
    // Letting go outside the button cancels the press. OnBrowse comes last, after the capture and
    // flags are cleared, because it may run a modal dialog during which the edit can be destroyed;
    // no member is used after it.
    if (m_rectBtn.PtInRect(point))
        OnBrowse();
}

// Drops a press without browsing. With m_bIsButtonCaptured cleared, a later WM_LBUTTONUP goes to
// the default processing.
void CZUDPEdit::OnCancelMode()
{
    Default();
    if (IsWindowEnabled() && ::GetCapture() == m_hWnd)
        ReleaseCapture();
    m_bIsButtonPressed = FALSE;
    m_bIsButtonCaptured = FALSE;
    m_bIsButtonHighlighted = FALSE;
    RedrawFrame();
}

// ---------------------------------------------------------------------------
// Painting on glass

void CZUDPEdit::OnPaint()
{
    if (!m_bOnGlass) {
        Default();
        return;
    }
    // CPaintDC validates the update region, without which WM_PAINT would keep coming. The memory
    // DC is declared after it and so is destroyed first, while the paint DC still exists.
    CPaintDC dcPaint(this);
    CZUDPMemDC memDC(dcPaint, this, 255);
    SendMessage(WM_PRINTCLIENT, (WPARAM)memDC.GetDC().GetSafeHdc(), (LPARAM)PRF_CLIENT);
}

BOOL CZUDPEdit::OnChange()
{
    // An edit control draws typed text straight to the screen, past OnPaint, so on glass the whole
    // client area is painted again at once.
    if (m_bOnGlass) {
        InvalidateRect(nullptr, FALSE);
        UpdateWindow();
    }
    return FALSE;   // the parent hears of the change too
}

LRESULT CZUDPEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_bOnGlass)
        return CEdit::WindowProc(message, wParam, lParam);

    const BOOL bInput = (message >= WM_MOUSEFIRST && message <= 0x20E) || (message >= WM_KEYFIRST && message <= 0x109);
    if (bInput) {
        POINT ptCaretBefore = {};
        ::GetCaretPos(&ptCaretBefore);
        LRESULT lResult = CEdit::WindowProc(message, wParam, lParam);
        // Handling the input may have ended the window, for instance during a modal browse dialog;
        // there is then nothing left to repaint.
        if (m_hWnd == nullptr)
            return lResult;
        POINT ptCaretAfter = {};
        ::GetCaretPos(&ptCaretAfter);
        // EM_GETSEL packs the start into the low word and the end into the high word, so a caret
        // at 3 gives 0x00030003 and repaints. Only with both at 0 does the caret comparison
        // decide, as when Home moves the caret from 3 to 0.
        if (SendMessage(EM_GETSEL) != 0 || ptCaretAfter.x != ptCaretBefore.x || ptCaretAfter.y != ptCaretBefore.y) {
            InvalidateRect(nullptr, FALSE);
            UpdateWindow();
        }
        return lResult;
    }
    LRESULT lResult = CEdit::WindowProc(message, wParam, lParam);
    // A selection set by the program changes the highlight without any input message, so it needs
    // its own repaint.
    if (message == EM_SETSEL && m_hWnd != nullptr) {
        InvalidateRect(nullptr, FALSE);
        UpdateWindow();
    }
    return lResult;
}

// ---------------------------------------------------------------------------
// Keys

BOOL CZUDPEdit::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->hwnd == m_hWnd) {
        // Returning TRUE drops the character before it is dispatched to the edit. Only typed
        // characters pass through this filter.
        if (m_Mode == BrowseMode_Calculator && pMsg->message == WM_CHAR && !IsCalculatorChar((UINT)pMsg->wParam))
            return TRUE;
        // Alt+Down and Alt+Right open what a click on the button would open.
        if (m_Mode != BrowseMode_None && pMsg->message == WM_SYSKEYDOWN
            && (pMsg->wParam == VK_DOWN || pMsg->wParam == VK_RIGHT)) {
            OnBrowse();
            return TRUE;
        }
    }
    return CEdit::PreTranslateMessage(pMsg);
}

BOOL CZUDPEdit::IsCalculatorChar(UINT nChar)
{
    if (nChar >= '0' && nChar <= '9')
        return TRUE;
    CString strText;
    GetWindowText(strText);
    // One decimal separator in all, of either kind: with "12,5" in the edit both a point and a
    // comma are refused.
    if (nChar == '.' || nChar == ',')
        return strText.Find('.') < 0 && strText.Find(',') < 0;
    if (nChar == '-') {
        int nStart = 0, nEnd = 0;
        GetSel(nStart, nEnd);
        // A minus is accepted once and only at the very start: "5" with the caret at 0 can become
        // "-5", but with the caret at 1 the key is refused.
        return strText.Find('-') < 0 && nStart == 0;
    }
    // Backspace and the other control characters edit the text.
    const BOOL bPrintable = nChar >= 0x20 && nChar != 0x7F;
    return !bPrintable;
}

// ---------------------------------------------------------------------------
// The browse action

void CZUDPEdit::OnBrowse()
{
    switch (m_Mode) {
    case BrowseMode_Calculator:
        OpenCalculator();
        break;
    case BrowseMode_File:
        BrowseForFile();
        break;
    case BrowseMode_Folder:
        BrowseForFolder();
        break;
    // The custom mode ends here too: the button itself only moves the focus to the edit.
    default:
        SetFocus();
        break;
    }
}

void CZUDPEdit::OpenCalculator()
{
    // A second browse closes the open calculator instead of opening another.
    if (m_pCalcPopup != nullptr) {
        CZUDPPopupMenu* pPopup = m_pCalcPopup;
        // Forgotten before WM_CLOSE is sent, so code that runs back into this edit during the
        // close finds no open popup.
        m_pCalcPopup = nullptr;
        if (IsLiveWindow(pPopup))
            pPopup->SendMessage(WM_CLOSE);
        return;
    }
    if (g_calculatorPopupFactory == nullptr) {
        SetFocus();
        return;
    }

    CString strText;
    GetWindowText(strText);
    // In the "C" locale sscanf takes only a point as the decimal sign, so "2,5" has to become
    // "2.5" to read as 2.5.
    strText.Replace(",", ".");
    // A text that does not read as a number starts the calculator at 0.
    double dblValue = 0.0;
    // sscanf reads a leading number and ignores what follows: "12 km" gives 12, while "abc" gives
    // 0.
    if (strText.IsEmpty() || std::sscanf(strText, "%lf", &dblValue) != 1)
        dblValue = 0.0;

    CZUDPPopupMenu* pPopup = g_calculatorPopupFactory(
        dblValue, 0, this, m_lstCalcAdditionalCommands.IsEmpty() ? nullptr : &m_lstCalcAdditionalCommands);
    if (pPopup == nullptr) {
        SetFocus();
        return;
    }
    // Stored before CreatePopup, so the edit already knows its popup while the window is being
    // made.
    m_pCalcPopup = pPopup;
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    if (pPopup->CreatePopup(this, rectWindow.left, rectWindow.bottom, nullptr, TRUE, FALSE)) {
        if (CZUDPPopupMenuBar* pCalculator = pPopup->GetMenuBar()) {
            if (pCalculator->GetSafeHwnd() != nullptr)
                pCalculator->SetFocus();
        }
        pPopup->RefreshShadow();
    } else {
        // A popup whose window could not be made deletes itself (or was
        // never a window): only the pointer is forgotten.
        m_pCalcPopup = nullptr;
        SetFocus();
    }
}

// Without clearing the pointer, the next browse would be taken as a request to close a popup that
// has already gone.
void CZUDPEdit::OnCalculatorClosed()
{
    m_pCalcPopup = nullptr;
    if (m_hWnd != nullptr)
        SetFocus();
}

// Does nothing, so the extra commands of SetCalculatorMode have no effect of their own in this
// class.
void CZUDPEdit::OnCalculatorCommand(CZUDPCalculator*, UINT) {}

void CZUDPEdit::BrowseForFile()
{
    CString strText;
    GetWindowText(strText);
    if (strText.FindOneOf(kInvalidNameChars) >= 0) {
        // Without a balloon the warning is a modal message box, while which
        // the edit may go.
        const HWND hWnd = m_hWnd;
        // ShowInvalidNameTip returns FALSE after either kind of warning, so text with one of these
        // characters does not reach the file dialog.
        if (!ShowInvalidNameTip(strText)) {
            if (IsLiveWindowOf(hWnd, this))
                SetFocus();
            return;
        }
    }

    CString strFolder, strFile;
    const DWORD dwAttributes = strText.IsEmpty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesA(strText);
    // An existing folder opens as it is, with no file name proposed. Other text is split at its
    // last backslash: "C:\docs\a.txt" gives "C:\docs" and "a.txt".
    if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        strFolder = strText;
    } else {
        const int iLastSlash = strText.ReverseFind('\\');
        if (iLastSlash > 0) {
            strFolder = strText.Left(iLastSlash);
            strFile = strText.Mid(iLastSlash + 1);
        } else {
            // Text without a backslash, or with its only one at the very start, is proposed whole
            // as the file name, and the dialog gets no folder.
            strFile = strText;
        }
    }

    CString strPath;
    // The dialog is modal: the window that holds the edit may close while
    // it is open (a document the program closed), and the edit with it;
    // only the handle saved now is asked after.
    const HWND hWnd = m_hWnd;
    const BOOL bChosen =
        g_controlsSeams.openFileDialog(GetParent(), m_strDefFileExt.IsEmpty() ? nullptr : (LPCTSTR)m_strDefFileExt,
                                       strFile, m_strFileFilter.IsEmpty() ? nullptr : (LPCTSTR)m_strFileFilter,
                                       strFolder.IsEmpty() ? nullptr : (LPCTSTR)strFolder, strPath);
    if (!IsLiveWindowOf(hWnd, this))
        return;
    // Choosing the path already shown leaves the modified flag alone and sends the owner nothing.
    if (bChosen && strPath != strText) {
        SetWindowText(strPath);
        // Setting the text of an edit control clears its modified flag, so the flag is set
        // afterwards.
        SetModify(TRUE);
        NotifyTextChanged();
    }
    if (CWnd* pParent = GetParent())
        pParent->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
    SetFocus();
}

void CZUDPEdit::BrowseForFolder()
{
    CString strText;
    GetWindowText(strText);
    CString strFolder;
    // The picker is modal: the edit may go meanwhile, as with the file
    // dialog.
    const HWND hWnd = m_hWnd;
    // The text goes to the picker as it stands, without the character check made for files.
    const BOOL bChosen = g_controlsSeams.pickFolder(this, strText, strFolder);
    if (!IsLiveWindowOf(hWnd, this))
        return;
    if (bChosen && strFolder != strText) {
        SetWindowText(strFolder);
        SetModify(TRUE);
        NotifyTextChanged();
    }
    SetFocus();
}

// The messages are posted, so the owner handles them only after the browse method has finished and
// the focus is back in the edit.
void CZUDPEdit::NotifyTextChanged()
{
    if (m_hWnd == nullptr)
        return;
    CWnd* pOwner = GetOwner();
    HWND hWndOwner = pOwner != nullptr ? pOwner->GetSafeHwnd() : ::GetParent(m_hWnd);
    if (hWndOwner == nullptr)
        return;
    // Same layout as an edit's own notifications: control ID in the low word, code in the high
    // word and the edit's handle in lParam.
    const WORD wID = (WORD)GetDlgCtrlID();
    ::PostMessageA(hWndOwner, WM_COMMAND, MAKEWPARAM(wID, EN_CHANGE), (LPARAM)m_hWnd);
    ::PostMessageA(hWndOwner, WM_COMMAND, MAKEWPARAM(wID, EN_UPDATE), (LPARAM)m_hWnd);
}

BOOL CZUDPEdit::ShowInvalidNameTip(const CString& strText)
{
    CString strMessage;
    {
        CZUDPLocalResource localResource;
        // The fixed English text stands in when the string resource cannot be loaded.
        if (!strMessage.LoadString(IDS_ZUDP_INVALID_FILENAME))
            strMessage = "Incorrect filename.";
    }
    const std::wstring title = WideFromAnsi(strMessage);
    const std::wstring text = WideFromAnsi(strText);
    // If no balloon can be shown, the same warning comes as a message box, with the rejected name
    // on the first line and the message below it.
    if (!ShowBalloonTip(title.c_str(), text.c_str(), TTI_ERROR)) {
        CString strBox;
        strBox.Format("%s\r\n%s", (LPCTSTR)strText, (LPCTSTR)strMessage);
        MessageBox(strBox, nullptr, MB_ICONEXCLAMATION);
    }
    return FALSE;
}
