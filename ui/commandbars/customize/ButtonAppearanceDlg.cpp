/*
 * Edits a working copy of one button's look. The constructor and OnInitDialog read the button into
 * members, the click handlers change those members and call EnableControls to bring the controls
 * into line, and OnOK checks the result and writes it to the button. The image list reports a new
 * selection by WM_COMMAND, which lands in OnImageListSelection, so selecting from code also sets
 * m_iImage. New and Edit draw into a screen bitmap, run the editor on it, convert the outcome and
 * put it in the user images at once, before OK and regardless of a later Cancel.
 */
#include "ui/commandbars/customize/ButtonAppearanceDlg.h"

#include "framework/Exceptions.h"
#include "framework/win/DC.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/WinApp.h"
#include "res/ui/commandbars.h"
#include "res/ui/foundation.h"
#include "ui/commandbars/ZUDPCommandManager.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/ZUDPUserTool.h"
#include "ui/commandbars/customize/ZUDPImageEditDlg.h"
#include "ui/commandbars/customize/ZUDPToolbarCustomize.h"
#include "ui/foundation/ZUDPToolBarImages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPUserToolsManager.h"

namespace {

// Edit... draws the image on this colour and keys it out meanwhile, so its
// pixels in the edited picture are where the image was transparent.
const COLORREF kEditedImageBackground = RGB(192, 192, 192);

// The editor's picture as the user images take it.  The editor draws
// without alpha, so the picture it gives back carries none, whatever its
// colours (an all-black picture is black, not transparent): user images of
// 32 bits get a 32-bit picture that says so, opaque but for the pixels of
// the key colour (CLR_NONE: none), which come back transparent; others a
// 24-bit one.  Null when it cannot be made.
HBITMAP EditedPictureForUserImages(HBITMAP hEdited, const CZUDPToolBarImages& images, COLORREF clrKey)
{
    // GetObjectA returns the number of bytes it stored, so a size other than that of BITMAP means
    // the handle was null or no bitmap.
    BITMAP edited = {}, strip = {};
    if (::GetObjectA(hEdited, sizeof(edited), &edited) != int(sizeof(edited)) || edited.bmWidth <= 0 ||
        edited.bmHeight <= 0)
        return nullptr;
    // The depth is taken from the user images' own strip, not from the edited bitmap. If the strip
    // cannot be read, the picture is made with 24 bits.
    const bool alpha = ::GetObjectA(images.GetImageBitmap(), sizeof(strip), &strip) == int(sizeof(strip)) &&
                       strip.bmBitsPixel == 32;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = edited.bmWidth;
    info.bmiHeader.biHeight = edited.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = alpha ? 32 : 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HBITMAP hPicture = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (hPicture == nullptr || pBits == nullptr) {
        if (hPicture != nullptr)
            ::DeleteObject(hPicture);
        return nullptr;
    }
    HDC screen = ::GetDC(nullptr);
    // GetDIBits needs a bitmap that is not selected into a device context, which is why both
    // callers select the old bitmap back before they get here. Fewer rows than asked for counts as
    // failure, and the half-filled picture is deleted.
    const int rows = ::GetDIBits(screen, hEdited, 0, UINT(edited.bmHeight), pBits, &info, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    if (rows != edited.bmHeight) {
        ::DeleteObject(hPicture);
        return nullptr;
    }
    if (alpha) {
        // A 32-bit DIB pixel reads as 0x00RRGGBB while a COLORREF is 0x00BBGGRR, so red and blue
        // change places: RGB(255, 0, 0), stored as 0x0000FF, gives the key 0xFF0000. Without a key
        // the value is 0xFFFFFFFF, which no pixel can equal once its top byte is masked off.
        const DWORD key = clrKey == CLR_NONE ? DWORD(-1)
                                             : (DWORD(GetRValue(clrKey)) << 16) | (DWORD(GetGValue(clrKey)) << 8) |
                                                   DWORD(GetBValue(clrKey));
        DWORD* pixels = static_cast<DWORD*>(pBits);
        // Rows of 32-bit pixels have no padding, so the picture can be walked as one run of width
        // times height. The 24-bit picture has padded rows and skips this loop.
        for (size_t i = 0, n = size_t(edited.bmWidth) * size_t(edited.bmHeight); i < n; ++i) {
            // The top byte that GetDIBits leaves behind is not alpha and is dropped. A key pixel
            // becomes 0, fully transparent; black becomes 0xFF000000, opaque.
            const DWORD colour = pixels[i] & 0x00FFFFFFu;
            pixels[i] = colour == key ? 0 : colour | 0xFF000000u;
        }
    }
    // The caller owns the returned bitmap and deletes it.
    return hPicture;
}

} // namespace

BEGIN_MESSAGE_MAP(CButtonAppearanceDlg, CDialog)
    ON_BN_CLICKED(IDC_ZUDP_APPEARANCE_IMAGE_ONLY, &CButtonAppearanceDlg::OnImageOnly)
    ON_BN_CLICKED(IDC_ZUDP_APPEARANCE_TEXT_ONLY, &CButtonAppearanceDlg::OnTextOnly)
    ON_BN_CLICKED(IDC_ZUDP_APPEARANCE_IMAGE_TEXT, &CButtonAppearanceDlg::OnImageAndText)
    ON_BN_CLICKED(IDC_ZUDP_APPEARANCE_DEFAULT_IMAGE, &CButtonAppearanceDlg::OnDefaultImage)
    ON_BN_CLICKED(IDC_ZUDP_APPEARANCE_USER_IMAGE, &CButtonAppearanceDlg::OnUserImage)
    ON_BN_CLICKED(IDC_ZUDP_APPEARANCE_IMAGES, &CButtonAppearanceDlg::OnImageListSelection)
    ON_BN_CLICKED(IDC_ZUDP_APPEARANCE_NEW, &CButtonAppearanceDlg::OnNewImage)
    ON_BN_CLICKED(IDC_ZUDP_APPEARANCE_EDIT, &CButtonAppearanceDlg::OnEditImage)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CButtonAppearanceDlg::CButtonAppearanceDlg(CZUDPToolbarButton* pButton, CZUDPToolBarImages* pUserImages,
                                           CWnd* pParent, int iStartImage, BOOL bMenuMode)
    : CDialog(IDD_ZUDP_BUTTON_APPEARANCE, pParent), m_pButton(pButton), m_buttonWatch(*pButton),
      m_uiCommand(pButton->commandId), m_bLocked(pButton->locked), m_bTextBelowImage(pButton->textBelowImage),
      m_iButtonImage(pButton->usesUserImage ? pButton->userImageIndex : pButton->imageIndex), m_pImages(pUserImages),
      m_iStartImage(iStartImage), m_bMenuMode(bMenuMode)
{
    // pButton must not be null, since the initializers have already read it. The user tools
    // manager may be absent, and then m_pUserTool stays null and the command is treated as an
    // ordinary one.
    if (g_userToolsManager != nullptr)
        m_pUserTool = g_userToolsManager->FindToolByCommand(pButton->commandId);
    // The button counts as having a user image if it uses one now, or if its command offers
    // nothing else: it is no user tool and has no standard image.
    m_bUserButton = pButton->usesUserImage ||
                    (m_pUserTool == nullptr && GetCommandManager()->LookupCommandImage(pButton->commandId) < 0);
    m_iImage = pButton->usesUserImage ? pButton->userImageIndex : pButton->imageIndex;
    m_bImage = pButton->showImage;
    // In menu mode the command manager can overrule the button: an item it lists as having no
    // image opens as text only, even if showImage is set.
    if (bMenuMode && GetCommandManager()->IsMenuItemWithoutImage(pButton->commandId))
        m_bImage = FALSE;
    // Menu items and buttons with text below the image show their text whatever showText says.
    // OnInitDialog disables the image-only choice for the same two cases.
    m_bText = bMenuMode || pButton->textBelowImage ? TRUE : pButton->showText;
}

// The dialog owns the buttons shown in the list; the list control holds pointers to them and does
// not delete them.
CButtonAppearanceDlg::~CButtonAppearanceDlg()
{
    while (!m_Buttons.IsEmpty())
        delete m_Buttons.RemoveHead();
}

// Runs first from CDialog::OnInitDialog, where it attaches the control members that the rest of
// OnInitDialog uses. Only the two strings are exchanged here: the image and text choices live in
// members set by the click handlers.
void CButtonAppearanceDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ZUDP_APPEARANCE_DEFAULT_IMAGE, m_wndDefaultImageArea);
    DDX_Control(pDX, IDC_ZUDP_APPEARANCE_USER_IMAGE, m_wndUserImageArea);
    DDX_Control(pDX, IDC_ZUDP_APPEARANCE_DEFAULT_FRAME, m_wndDefaultImage);
    DDX_Control(pDX, IDC_ZUDP_APPEARANCE_TEXT, m_wndButtonText);
    DDX_Control(pDX, IDC_ZUDP_APPEARANCE_NEW, m_wndAddImage);
    DDX_Control(pDX, IDC_ZUDP_APPEARANCE_IMAGES, m_wndButtonList);
    DDX_Control(pDX, IDC_ZUDP_APPEARANCE_EDIT, m_wndEditImage);
    DDX_Text(pDX, IDC_ZUDP_APPEARANCE_TEXT, m_strButtonText);
    DDX_Text(pDX, IDC_ZUDP_APPEARANCE_DESCRIPTION, m_strButtonDescr);
}

BOOL CButtonAppearanceDlg::HasStandardImage() const
{
    return GetCommandManager()->LookupCommandImage(m_uiCommand) >= 0;
}

BOOL CButtonAppearanceDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The dialog is mirrored when the main window is laid out right to left.
    if (CWnd* pMain = AfxGetMainWnd()) {
        if (pMain->GetSafeHwnd() != nullptr && (pMain->GetExStyle() & WS_EX_LAYOUTRTL))
            ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    }
    if (m_pImages != nullptr) {
        m_wndButtonList.SetImages(m_pImages);
        FillImageList();
        // A match notifies the dialog, and OnImageListSelection stores the same index again. A
        // negative m_iImage or one not in the list sends nothing here, because nothing is selected
        // yet.
        m_wndButtonList.SelectButtonByImage(m_iImage);
    } else {
        m_wndButtonList.EnableWindow(FALSE);
        m_wndUserImageArea.EnableWindow(FALSE);
        // With no user images and no image of its own, the button has nothing to show as a
        // picture, so both choices that include an image are closed.
        if (m_iImage < 0) {
            if (CWnd* pImageOnly = GetDlgItem(IDC_ZUDP_APPEARANCE_IMAGE_ONLY))
                pImageOnly->EnableWindow(FALSE);
            if (CWnd* pImageText = GetDlgItem(IDC_ZUDP_APPEARANCE_IMAGE_TEXT))
                pImageText->EnableWindow(FALSE);
        }
    }
    // A locked button opens on the default image even when it uses a user image, and
    // EnableControls keeps the user-image choice disabled for it.
    if (!m_bUserButton || m_bLocked)
        m_wndDefaultImageArea.SetCheck(1);
    else
        m_wndUserImageArea.SetCheck(1);

    if (m_bImage) {
        CheckDlgButton(m_bText ? IDC_ZUDP_APPEARANCE_IMAGE_TEXT : IDC_ZUDP_APPEARANCE_IMAGE_ONLY, BST_CHECKED);
    } else {
        CheckDlgButton(IDC_ZUDP_APPEARANCE_TEXT_ONLY, BST_CHECKED);
        // A button with neither image nor text would be blank, so having no image forces the text
        // on.
        m_bText = TRUE;
        m_wndButtonList.EnableWindow(FALSE);
    }

    m_strButtonText = m_pButton->text;
    // Menu text carries its shortcut after a tab: "Open\tCtrl+O" is split into "Open" for the edit
    // box and "Ctrl+O" in m_strAccel. OnOK joins them again, so the user cannot edit the shortcut
    // away.
    const int iTab = m_strButtonText.Find('\t');
    if (iTab >= 0) {
        m_strAccel = m_strButtonText.Mid(iTab + 1);
        m_strButtonText = m_strButtonText.Left(iTab);
    }

    if (CFrameWnd* pFrame = GetEnclosingFrame(this))
        pFrame->GetMessageString(m_uiCommand, m_strButtonDescr);
    else if (CFrameWnd* pMainFrame = DYNAMIC_DOWNCAST(CFrameWnd, AfxGetMainWnd()))
        pMainFrame->GetMessageString(m_uiCommand, m_strButtonDescr);

    if (m_bMenuMode || m_bTextBelowImage) {
        if (CWnd* pImageOnly = GetDlgItem(IDC_ZUDP_APPEARANCE_IMAGE_ONLY))
            pImageOnly->EnableWindow(FALSE);
    }

    // The dialog paints the preview itself, so the frame control's rectangle is converted to
    // dialog coordinates.
    m_wndDefaultImage.GetClientRect(&m_rectDefaultImage);
    m_wndDefaultImage.MapWindowPoints(this, &m_rectDefaultImage);
    const CSize sizeStandard = g_sharedToolbarImages.GetImageSize();
    // The preview is at most 16 by 16 and shrinks with smaller standard images: 12 by 12 images
    // give 12 by 12, while 24 by 24 images still give 16 by 16. Only the right and bottom edges
    // move.
    int nMaxWidth = 16, nMaxHeight = 16;
    if (sizeStandard.cx > 0 && sizeStandard.cx < nMaxWidth)
        nMaxWidth = sizeStandard.cx;
    if (sizeStandard.cy > 0 && sizeStandard.cy < nMaxHeight)
        nMaxHeight = sizeStandard.cy;
    if (m_rectDefaultImage.Width() > nMaxWidth)
        m_rectDefaultImage.right = m_rectDefaultImage.left + nMaxWidth;
    if (m_rectDefaultImage.Height() > nMaxHeight)
        m_rectDefaultImage.bottom = m_rectDefaultImage.top + nMaxHeight;

    // Comes after the choices and the preview rectangle are settled, since it reads the first and
    // invalidates the second. UpdateData then puts the strings loaded above into the controls,
    // which were first filled while the strings were empty.
    EnableControls();
    UpdateData(FALSE);
    return TRUE;
}

// Works out each control's state from the members alone, so a handler changes the members first
// and then calls this. It also overrides the enabling done earlier in OnInitDialog.
void CButtonAppearanceDlg::EnableControls()
{
    const BOOL bLocked = m_bLocked;
    const BOOL bHasImages = m_pImages != nullptr;
    // The text can be edited only while it is shown, and not for a user tool in menu mode.
    m_wndButtonText.EnableWindow(m_bText && !(m_bMenuMode && m_pUserTool != nullptr));
    const BOOL bList = m_bImage && bHasImages && m_bUserButton && !bLocked;
    m_wndButtonList.EnableWindow(bList);
    // bList is true only when there are user images, so m_pImages is not dereferenced when null.
    const BOOL bNew = bList && !m_pImages->IsReadOnly();
    m_wndAddImage.EnableWindow(bNew);
    m_wndEditImage.EnableWindow(bNew && m_iImage >= 0);
    m_wndUserImageArea.EnableWindow(m_bImage && bHasImages && !bLocked);
    // A user tool may go back to its default image in any state. Other commands need a standard
    // image, an unlocked button and a choice that shows the image.
    m_wndDefaultImageArea.EnableWindow(m_pUserTool != nullptr || (m_bImage && HasStandardImage() && !bLocked));
    // The preview depends on m_bImage, so it is repainted with each change.
    InvalidateRect(&m_rectDefaultImage);
}

// Rebuilds the list from the user images. The list lets go of the buttons before they are deleted,
// because it tells each one that its parent is gone. If a button was selected, this also notifies
// the dialog and leaves m_iImage at -1, so a caller that wants a selection makes it afterwards.
void CButtonAppearanceDlg::FillImageList()
{
    m_wndButtonList.RemoveButtons();
    while (!m_Buttons.IsEmpty())
        delete m_Buttons.RemoveHead();
    if (m_pImages == nullptr)
        return;
    // Images below m_iStartImage are not offered: with a start of 3 and 5 images, the list shows 3
    // and 4. Each button carries its index in the collection, not its place in the list.
    for (int iImage = m_iStartImage; iImage < m_pImages->GetCount(); ++iImage) {
        CZUDPToolbarButton* pButton = new CZUDPToolbarButton;
        pButton->usesUserImage = TRUE;
        pButton->AssignImage(iImage);
        m_wndButtonList.AddButton(pButton, FALSE);
        m_Buttons.AddTail(pButton);
    }
    // Laid out once: the user's images may be a couple of thousand.
    m_wndButtonList.RecalcLayout();
    m_wndButtonList.Invalidate();
}

// ---------------------------------------------------------------------------
// Choices

void CButtonAppearanceDlg::OnImageOnly()
{
    m_bImage = TRUE;
    m_bText = FALSE;
    EnableControls();
}

void CButtonAppearanceDlg::OnTextOnly()
{
    m_bImage = FALSE;
    m_bText = TRUE;
    EnableControls();
}

void CButtonAppearanceDlg::OnImageAndText()
{
    m_bImage = TRUE;
    m_bText = TRUE;
    EnableControls();
}

void CButtonAppearanceDlg::OnDefaultImage()
{
    // Goes back to the index the button had when the dialog opened. OnOK does not use it for this
    // choice: it looks the default image up again.
    m_iImage = m_iButtonImage;
    m_bUserButton = FALSE;
    m_wndUserImageArea.SetCheck(0);
    EnableControls();
}

void CButtonAppearanceDlg::OnUserImage()
{
    // No user image is chosen until the user picks one in the list, and OnOK refuses an image
    // choice while the index is still -1.
    m_iImage = -1;
    m_bUserButton = TRUE;
    m_wndDefaultImageArea.SetCheck(0);
    EnableControls();
    m_wndButtonList.SelectButton(nullptr);
}

// Reached by a click, a key or a selection made from code. With nothing selected the index becomes
// -1 and Edit is disabled.
void CButtonAppearanceDlg::OnImageListSelection()
{
    CZUDPToolbarButton* pSelected = m_wndButtonList.GetSelectedButton();
    m_iImage = pSelected != nullptr ? pSelected->GetActiveImage() : -1;
    m_wndEditImage.EnableWindow(m_iImage >= 0 && m_pImages != nullptr && !m_pImages->IsReadOnly());
}

// ---------------------------------------------------------------------------
// New and edited images

INT_PTR CButtonAppearanceDlg::RunImageEditor(CBitmap& bitmap, int nBitsPerPixel)
{
    // While the customization sheet is open it edits the image: an
    // application's sheet may bring an editor of its own.
    if (g_customizeSheet != nullptr)
        return g_customizeSheet->OnEditToolbarMenuImage(this, bitmap, nBitsPerPixel) ? IDOK : IDCANCEL;
    // The editor works on the caller's bitmap, and both callers read the result from that same
    // object.
    CZUDPImageEditDlg dialog(&bitmap, this, nBitsPerPixel);
    return dialog.DoModal();
}

BOOL CButtonAppearanceDlg::CreateImageBitmap(CBitmap& bitmap)
{
    if (m_pImages == nullptr)
        return FALSE;
    const CSize size = m_pImages->GetImageSize();
    // The window's context supplies the colour depth. A new memory context holds a monochrome
    // bitmap, and one made compatible with it would be monochrome too.
    CClientDC dc(&m_wndButtonList);
    return bitmap.CreateCompatibleBitmap(&dc, size.cx, size.cy);
}

void CButtonAppearanceDlg::OnNewImage()
{
    if (m_pImages == nullptr)
        return;
    if (!m_pImages->CanAddUserImages()) {
        // Said before the user draws: the file that keeps the images could
        // not be read back with one more.
        const CSize size = m_pImages->GetUserFileImageSize();
        CString strFormat;
        strFormat.LoadString(IDS_ZUDP_USER_IMAGES_FULL);
        CString strMessage;
        strMessage.Format(strFormat, m_pImages->GetMaxUserImages(), int(size.cx), int(size.cy));
        AfxMessageBox(strMessage, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    try {
        CBitmap bitmap;
        if (!CreateImageBitmap(bitmap)) {
            AfxMessageBox(IDS_ZUDP_CANNOT_CREATE_IMAGE);
            return;
        }
        const CSize size = m_pImages->GetImageSize();
        {
            CClientDC dc(&m_wndButtonList);
            CDC memDC;
            memDC.CreateCompatibleDC(&dc);
            // The bitmap is filled with the button face colour and then released from memDC, since
            // a bitmap can be selected into only one context at a time and the editor needs it
            // next.
            CBitmap* pOld = memDC.SelectObject(&bitmap);
            memDC.FillRect(CRect(CPoint(0, 0), size), &g_uiEnvironment.m_brushButtonFace);
            memDC.SelectObject(pOld);
        }
        BITMAP bm = {};
        ::GetObjectA(m_pImages->GetImageBitmap(), sizeof(bm), &bm);
        // bm stays zeroed if the strip's bitmap cannot be read, and then -1 is passed instead of a
        // depth.
        if (RunImageEditor(bitmap, bm.bmBitsPixel != 0 ? bm.bmBitsPixel : -1) != IDOK)
            return;
        // No key colour: the new picture is opaque all over, including any button face left
        // unpainted.
        const HBITMAP hPicture = EditedPictureForUserImages((HBITMAP)bitmap, *m_pImages, CLR_NONE);
        const int iNew = hPicture != nullptr ? m_pImages->AppendBitmap(hPicture) : -1;
        if (hPicture != nullptr)
            ::DeleteObject(hPicture);
        if (iNew < 0) {
            AfxMessageBox(IDS_ZUDP_CANNOT_CREATE_IMAGE);
            return;
        }
        // Refilling the list drops the old selection and sets m_iImage to -1; selecting the new
        // image then sets it to iNew and enables Edit.
        FillImageList();
        m_wndButtonList.SelectButtonByImage(iNew);
    } catch (CException* pException) {
        // Framework exceptions caught by pointer are released through Delete, not the delete
        // operator.
        pException->Delete();
        AfxMessageBox(IDS_ZUDP_INTERNAL_ERROR);
    }
}

void CButtonAppearanceDlg::OnEditImage()
{
    if (m_pImages == nullptr || m_iImage < 0)
        return;
    try {
        CBitmap bitmap;
        if (!CreateImageBitmap(bitmap))
            return;
        const CSize size = m_pImages->GetImageSize();
        {
            CClientDC dc(&m_wndButtonList);
            CDC memDC;
            memDC.CreateCompatibleDC(&dc);
            CBitmap* pOld = memDC.SelectObject(&bitmap);
            memDC.FillSolidRect(0, 0, size.cx, size.cy, kEditedImageBackground);
            // The collection's transparent colour is borrowed for this drawing and put back below,
            // also when BeginDrawing fails, as the collection is shared with other users of it.
            const COLORREF clrOldTransparent = m_pImages->SetTransparentColor(kEditedImageBackground);
            CZUDPImageDrawState ds;
            const BOOL bDrawing = m_pImages->BeginDrawing(ds);
            if (bDrawing) {
                m_pImages->RenderImage(&memDC, 0, 0, m_iImage);
                m_pImages->FinishDrawing(ds);
            }
            m_pImages->SetTransparentColor(clrOldTransparent);
            memDC.SelectObject(pOld);
            // Checked only after the colour and the old bitmap are restored, so the early return
            // leaves nothing changed.
            if (!bDrawing)
                return;
        }
        BITMAP bm = {};
        ::GetObjectA(m_pImages->GetImageBitmap(), sizeof(bm), &bm);
        if (RunImageEditor(bitmap, bm.bmBitsPixel != 0 ? bm.bmBitsPixel : -1) != IDOK)
            return;
        const HBITMAP hPicture = EditedPictureForUserImages((HBITMAP)bitmap, *m_pImages, kEditedImageBackground);
        if (hPicture != nullptr) {
            // The image is replaced in place and keeps its index, so a repaint is enough: the list
            // is not refilled and the selection stays.
            m_pImages->ReplaceImage(m_iImage, hPicture);
            ::DeleteObject(hPicture);
        }
        m_wndButtonList.Invalidate();
    } catch (CException* pException) {
        pException->Delete();
        AfxMessageBox(IDS_ZUDP_INTERNAL_ERROR);
    }
}

// ---------------------------------------------------------------------------
// OK

void CButtonAppearanceDlg::OnOK()
{
    // A button the program removed while the dialog was open takes
    // nothing: the dialog ends as cancelled.
    if (m_buttonWatch.IsDeleted()) {
        EndDialog(IDCANCEL);
        return;
    }
    if (!UpdateData(TRUE))
        return;
    // For the default image the index is looked up afresh. A user tool gets 0, which passes the
    // check below although its command may have no standard image.
    int iImage = m_iImage;
    if (!m_bUserButton)
        iImage = m_pUserTool != nullptr ? 0 : GetCommandManager()->LookupCommandImage(m_uiCommand);
    // Both checks come before the first write to the button, so a refused OK leaves the button as
    // it was and the dialog open.
    if (m_bImage && iImage < 0) {
        AfxMessageBox(IDS_ZUDP_SELECT_IMAGE);
        m_wndButtonList.SetFocus();
        return;
    }
    if (m_bText && m_strButtonText.IsEmpty()) {
        AfxMessageBox(IDS_ZUDP_ENTER_TEXT);
        m_wndButtonText.SetFocus();
        return;
    }
    // A button with text below its image shows the text regardless, so its own showText setting is
    // left alone.
    if (!m_pButton->textBelowImage)
        m_pButton->showText = m_bText;
    if (m_bMenuMode)
        GetCommandManager()->SetMenuItemImage(m_uiCommand, m_bImage, iImage);
    else
        m_pButton->showImage = m_bImage;
    m_pButton->usesUserImage = m_bUserButton;
    m_pButton->AssignImage(iImage);
    m_pButton->text = m_strButtonText;
    // The shortcut split off in OnInitDialog goes back behind a tab, so "Open" becomes
    // "Open\tCtrl+O" again.
    if (!m_strAccel.IsEmpty())
        m_pButton->text += "\t" + m_strAccel;
    CDialog::OnOK();
}

// ---------------------------------------------------------------------------
// The preview

void CButtonAppearanceDlg::OnPaint()
{
    CPaintDC dc(this);
    PaintPreview(&dc);
}

// Draws from one of three sources: a user tool's icon, a locked button drawing itself, or the
// command's standard image. It shows the default image even while a user image is chosen.
void CButtonAppearanceDlg::PaintPreview(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    if (m_pUserTool != nullptr) {
        m_pUserTool->DrawToolIcon(pDC, m_rectDefaultImage);
        return;
    }
    if (m_bLocked) {
        // A locked button draws itself: not once the program removed it.
        if (m_buttonWatch.IsDeleted())
            return;
        // The button is switched to image only for this one drawing, and both flags are restored
        // straight after.
        const BOOL bTextSaved = m_pButton->showText, bImageSaved = m_pButton->showImage;
        m_pButton->showText = FALSE;
        m_pButton->showImage = TRUE;
        m_pButton->DrawButton(pDC, m_rectDefaultImage, nullptr, TRUE, FALSE, FALSE, FALSE, TRUE);
        m_pButton->showText = bTextSaved;
        m_pButton->showImage = bImageSaved;
        return;
    }
    // The preview stays empty for a command without a standard image and for the text-only choice.
    const int iStandard = GetCommandManager()->LookupCommandImage(m_uiCommand);
    if (iStandard < 0 || !m_bImage)
        return;
    CZUDPImageDrawState ds;
    // The images are drawn at the preview's size. FinishDrawing is called only after a successful
    // BeginDrawing.
    if (!g_sharedToolbarImages.BeginDrawing(ds, m_rectDefaultImage.Width(), m_rectDefaultImage.Height()))
        return;
    g_sharedToolbarImages.RenderImage(pDC, m_rectDefaultImage.left, m_rectDefaultImage.top, iStandard);
    g_sharedToolbarImages.FinishDrawing(ds);
}
