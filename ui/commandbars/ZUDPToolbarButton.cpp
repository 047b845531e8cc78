/*
 * Gives a toolbar button its image, caption, size, drawing, tooltip, drag data and archive form.
 * Most image changes pass through AssignImage, which keeps the button in step with the command
 * manager and falls back to the caption when no image is left. Drag data and saved state share
 * Serialize, so its field order binds both. CalcSize measures a caption placed below the image and
 * stores the result in the button, and DrawButton reads it later, so measuring has to come before
 * drawing. Anything that depends on look is asked of the active visual manager.
 */
#include "ui/commandbars/ZUDPToolbarButton.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "framework/Archive.h"
#include "framework/File.h"
#include "framework/Exceptions.h"
#include "framework/win/Ole.h"
#include "framework/win/DC.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/WinApp.h"
#include "ui/commandbars/ZUDPCommandBarsSeams.h"
#include "ui/commandbars/ZUDPCommandManager.h"
#include "ui/commandbars/ZUDPFrameLookup.h"
#include "ui/commandbars/ZUDPCustomizeButton.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/commandbars/ZUDPUserTool.h"
#include "ui/commandbars/ZUDPWnd.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/foundation/ZUDPDrawOnGlass.h"
#include "ui/foundation/ZUDPKeyboardManager.h"
#include "ui/foundation/ZUDPMenuHash.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPToolBarImages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPUserToolsManager.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/foundation/ZUDPWorkspace.h"

// The class record that ExportDragData writes carries this schema number. Serialize does not look
// at it; whether the last field is present is decided by LoadedArchiveHasVisibleField instead.
IMPLEMENT_SERIAL(CZUDPToolbarButton, CObject, VERSIONABLE_SCHEMA | 1)

BOOL g_wrapTextBelowImage = TRUE;
// Has to be set before the first call of ButtonClipboardFormat, which caches the format it
// registers. While it is empty, a name is made from the instance handle.
CString g_buttonClipboardFormatName;
// Commands in this list are refused by IsCustomizable, on top of its fixed id ranges.
CList<UINT, UINT> g_nonCustomizableCommands;

namespace {

// The first library version whose button archive carries the visible flag.
const int kVisibleFieldVersion = 0x60410;
// The width (horizontal bars) or height of a separator without its own.
const int kSeparatorSize = 8;

// 0 means not registered yet. It is also what RegisterClipboardFormatA answers on failure, so a
// failed registration is tried again at the next call.
CLIPFORMAT s_buttonClipboardFormat = 0;

// Both 0 and -1 stand for "no command", so neither may be used to look up an image or a command
// string.
BOOL ButtonHasCommand(UINT uiCmd) { return uiCmd != 0 && uiCmd != (UINT)-1; }

// Whether an archive being loaded carries the visible flag.  Every
// archive this library writes does (drag data, the menu hash, saved
// state); only state that a library older than the flag stored lacks it,
// and that is known while the workspace loads it: its version is the
// stored one until the load ends.  In a process that has loaded nothing
// the version is unknown, and the archive is one of this library's.
BOOL LoadedArchiveHasVisibleField()
{
    // Asked before the workspace version, because menu hash data is in the current format even
    // while the workspace still reports an old stored version.
    if (g_menuHash.IsSerializing())
        return TRUE;
    CZUDPWorkspace* pWorkspace = GetWorkspaceInstance();
    if (pWorkspace == nullptr)
        return TRUE;
    // With a stored version of 0x60400 the flag is not read and visible keeps its value; with
    // 0x60410 or -1 it is read. A wrong answer would shift every later read of the archive by the
    // size of the flag.
    const int nVersion = pWorkspace->GetStoredStateVersion();
    return nVersion == -1 || nVersion >= kVisibleFieldVersion;
}

CZUDPUserTool* UserToolOf(const CZUDPToolbarButton& button)
{
    // A button with its own user image gets no tool here, so the chosen image wins over the tool's
    // icon when the button is drawn.
    if (g_userToolsManager == nullptr || button.usesUserImage)
        return nullptr;
    return g_userToolsManager->FindToolByCommand(button.commandId);
}

// The size images of the list are drawn at: the drawing pass's
// destination size when one is set, else the list's image size.
CSize DrawnImageSize(const CZUDPToolBarImages* pImages)
{
    if (pImages == nullptr)
        return CSize(0, 0);
    // The destination size counts only when both sides are positive; a half-set size falls back to
    // the image size.
    const CSize sizeDest = pImages->GetDestinationSize();
    return sizeDest.cx > 0 && sizeDest.cy > 0 ? sizeDest : pImages->GetImageSize();
}

CSize TextExtent(CDC* pDC, const CString& str)
{
    // This call does no prefix processing and measures "&" like any character, so callers pass
    // text that StripMnemonics has already cleaned.
    if (str.IsEmpty())
        return CSize(0, 0);
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(pDC->GetSafeHdc(), str, str.GetLength(), &size);
    return CSize(size);
}

// The caption of a vertical bar: single "&" markers go, doubled ones stay
// (DrawText makes one "&" of them).  The position of the access key in
// the result is answered, -1 when there is none.
CString VerticalCaption(const CString& strText, int& nMnemonic)
{
    // Example: "Fi&le && Go" becomes "File && Go" with nMnemonic 2, the index of the "l" in the
    // result.
    nMnemonic = -1;
    CString str;
    for (int i = 0; i < strText.GetLength(); ++i) {
        const char ch = strText[i];
        if (ch == '&') {
            if (i + 1 < strText.GetLength() && strText[i + 1] == '&') {
                str += "&&";
                // Steps over the second "&" of the pair, which would otherwise be taken for the
                // marker of the next character.
                ++i;
            } else if (i + 1 < strText.GetLength() && nMnemonic < 0) {
                // Taken from the length of the result, not from i, since markers already dropped
                // make the two differ. The first marker wins; later ones and one at the very end
                // are just removed.
                nMnemonic = str.GetLength();
            }
            continue;
        }
        str += ch;
    }
    return str;
}

} // namespace

CZUDPToolbarButton::CZUDPToolbarButton() = default;

CZUDPToolbarButton::CZUDPToolbarButton(UINT uiID, int iImage, LPCTSTR lpszText, BOOL bUserButton, BOOL bLocked)
{
    // The lock, the command and the user image flag have to be set before AssignImage, which reads
    // all three to choose the slot and to decide whether the command manager is involved.
    locked = bLocked;
    commandId = uiID;
    usesUserImage = bUserButton;
    AssignImage(iImage);
    // A null caption becomes an empty one.
    text = lpszText != nullptr ? lpszText : "";
    if (commandId == 0 || locked)
        return;
    // The command manager and the button agree on the image of the slot in
    // use, whatever the recording switch says.
    int& iSlot = usesUserImage ? userImageIndex : imageIndex;
    // The slot is picked after AssignImage, which may have switched usesUserImage on. A slot still
    // at -1 is asked of the manager; any other value is registered there, even with
    // g_registerCommandImages off.
    if (iSlot == -1)
        iSlot = GetCommandManager()->LookupCommandImage(commandId, usesUserImage);
    else
        GetCommandManager()->AssignCommandImage(commandId, iSlot, usesUserImage);
}

CZUDPToolbarButton::~CZUDPToolbarButton()
{
    // Each watch is told that the button is gone by clearing its pointer, and is unlinked so that
    // it holds no links into a dead list. The next watch is read first because unlinking clears
    // it.
    for (DeletionWatch* pWatch = m_pWatches; pWatch != nullptr;) {
        DeletionWatch* pNext = pWatch->m_pNext;
        pWatch->m_pButton = nullptr;
        pWatch->m_pPrev = pWatch->m_pNext = nullptr;
        pWatch = pNext;
    }
}

// ---------------------------------------------------------------------------
// Library-wide

CLIPFORMAT CZUDPToolbarButton::ButtonClipboardFormat()
{
    // Registered once and then reused, so exporting and importing in this process use the same
    // format.
    if (s_buttonClipboardFormat == 0) {
        CString strName = g_buttonClipboardFormatName;
        if (strName.IsEmpty()) {
            // The handle as a whole integer (a 64-bit module handle does not
            // fit a long).
            char szName[64];
            std::snprintf(szName, sizeof(szName), "ZUDToolbarButton%llx",
                          (unsigned long long)(ULONG_PTR)AfxGetInstanceHandle());
            strName = szName;
        }
        s_buttonClipboardFormat = (CLIPFORMAT)::RegisterClipboardFormatA(strName);
    }
    return s_buttonClipboardFormat;
}

// ---------------------------------------------------------------------------
// Archive

void CZUDPToolbarButton::Serialize(CArchive& ar)
{
    // Storing and loading have to name the fields in the same order. Only the image in use is
    // saved; usesUserImage, saved with it, tells the loader which slot it belongs to.
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        // Always the current format: the workspace stamps what it saves
        // with this library's version, whatever it had loaded before.
        ar << commandId << style << GetActiveImage() << text << usesUserImage << fromCommandList << showText
           << showImage << visible;
        return;
    }
    // Read into a local, because the right slot is not known until usesUserImage has been read as
    // well.
    int iImage = -1;
    ar >> commandId >> style >> iImage >> text >> usesUserImage >> fromCommandList >> showText >> showImage;
    // Runs after the show flags are read, as it has to overrule them: a button that ends up
    // without an image gets showImage off and showText on, whatever was stored.
    AssignImage(iImage);
    if (LoadedArchiveHasVisibleField())
        ar >> visible;
}

// ---------------------------------------------------------------------------
// Drag data: the button's class record, then its archive, in one global
// memory block under the button clipboard format.

BOOL CZUDPToolbarButton::ExportDragData(COleDataSource& srcItem)
{
    // TRUE here means "no failure", not "data was offered": a button that can't be dragged leaves
    // srcItem untouched.
    if (!CanBeDragged())
        return TRUE;
    try {
        CMemFile file(4096);
        {
            CArchive ar(&file, CArchive::store, 4096);
            // The class record lets CreateFromOleData build the same derived class. Serialize is
            // virtual, so the fields of that class follow the record.
            ar.WriteClass(GetRuntimeClass());
            Serialize(ar);
            // Flushes the archive's buffer into the file. Without it the length read below could
            // miss the last bytes.
            ar.Close();
        }
        const SIZE_T nBytes = SIZE_T(file.GetLength());
        // Detach hands the buffer over and leaves the file empty, so the length is taken first.
        // CMemFile allocates with malloc, hence the free deleter, which covers each way out of the
        // function.
        std::unique_ptr<BYTE, decltype(&std::free)> pData(file.Detach(), &std::free);
        // OLE and clipboard transfers expect a movable block, which has to be locked before it is
        // written to.
        HGLOBAL hGlobal = ::GlobalAlloc(GMEM_MOVEABLE, nBytes);
        if (hGlobal == nullptr)
            return FALSE;
        void* pTo = g_commandBarsSeams.globalLock(hGlobal);
        if (pTo == nullptr) {
            // A block that could not be filled is never offered.
            ::GlobalFree(hGlobal);
            return FALSE;
        }
        memcpy(pTo, pData.get(), nBytes);
        ::GlobalUnlock(hGlobal);
        // From here the data source owns the block, which is why it is not freed on this path.
        srcItem.CacheGlobalData(ButtonClipboardFormat(), hGlobal);
        return TRUE;
    } catch (CException* e) {
        // Framework exceptions are thrown as pointers and have to be released with Delete. A
        // failed write leaves nothing in srcItem.
        e->Delete();
        return FALSE;
    }
}

// Reverses ExportDragData. The caller owns the button returned; null stands for missing data, a
// wrong class or a failed read.
CZUDPToolbarButton* CZUDPToolbarButton::CreateFromOleData(COleDataObject* pDataObject)
{
    if (pDataObject == nullptr)
        return nullptr;
    // GetGlobalData gives a handle that the receiver has to free, so every path after the null
    // test runs down to GlobalFree.
    HGLOBAL hGlobal = pDataObject->GetGlobalData(ButtonClipboardFormat());
    if (hGlobal == nullptr)
        return nullptr;
    // May be more than was asked for at export, since blocks are rounded up. The extra bytes do no
    // harm: the archive reads just the fields it needs.
    const SIZE_T nBytes = ::GlobalSize(hGlobal);
    BYTE* pBytes = static_cast<BYTE*>(::GlobalLock(hGlobal));
    // Declared outside the try block so that the handler can delete a button whose fields were
    // only partly read.
    CZUDPToolbarButton* pButton = nullptr;
    // The upper limit keeps the size within the UINT that CMemFile takes.
    if (pBytes != nullptr && nBytes > 0 && nBytes <= 0x7FFFFFFF) {
        try {
            // The file only borrows the locked memory. File and archive both end with this block,
            // before the memory is unlocked and freed.
            CMemFile file(pBytes, UINT(nBytes));
            CArchive ar(&file, CArchive::load);
            // Another process may offer data under the same format name:
            // only a button kind is ever created.
            CRuntimeClass* pClass = ar.ReadClass(RUNTIME_CLASS(CZUDPToolbarButton));
            CObject* pObject = pClass != nullptr ? pClass->CreateObject() : nullptr;
            // An object of another class stays in pObject and is deleted below, before any of its
            // data is read.
            pButton = pObject != nullptr && pObject->IsKindOf(RUNTIME_CLASS(CZUDPToolbarButton))
                          ? static_cast<CZUDPToolbarButton*>(pObject)
                          : nullptr;
            if (pButton == nullptr)
                delete pObject;
            else
                pButton->Serialize(ar);
        } catch (CException* e) {
            e->Delete();
            delete pButton;
            pButton = nullptr;
        }
    }
    if (pBytes != nullptr)
        ::GlobalUnlock(hGlobal);
    ::GlobalFree(hGlobal);
    return pButton;
}

// ---------------------------------------------------------------------------
// Copies and images

BOOL CZUDPToolbarButton::CanBeDroppedOn(CZUDPToolBar* pToolbar)
{
    (void)pToolbar;
    return TRUE;
}

void CZUDPToolbarButton::CopyFrom(const CZUDPToolbarButton& src)
{
    // The command, the lock and the user image flag come first because AssignImage depends on
    // them.
    commandId = src.commandId;
    locked = src.locked;
    usesUserImage = src.usesUserImage;
    style = src.style;
    // Copies the image in use, not both slots. The show flags are copied after this call, so the
    // source's values replace any that AssignImage forced.
    AssignImage(src.GetActiveImage());
    text = src.text;
    showText = src.showText;
    showImage = src.showImage;
    wrapAfter = src.wrapAfter;
    visible = src.visible;
    userData = src.userData;
    menuPath = src.menuPath;
    // A copy does not count as an entry of the command list, even when its source is one.
    fromCommandList = FALSE;
}

void CZUDPToolbarButton::AssignImage(int iImage)
{
    // A separator uses imageIndex for its own width, which CalcSize reads, so the number must not
    // be registered as an image or change the show flags.
    if (IsSeparator()) {
        imageIndex = iImage;
        return;
    }
    if (usesUserImage)
        userImageIndex = iImage;
    else
        imageIndex = iImage;
    // A locked button keeps its image to itself: it neither registers one nor takes one from the
    // manager.
    if (!locked && ButtonHasCommand(commandId)) {
        if (iImage != -1) {
            // User images are registered every time; standard images only while the recording
            // switch is on.
            if (g_registerCommandImages || usesUserImage)
                GetCommandManager()->AssignCommandImage(commandId, iImage, usesUserImage);
        } else {
            // An image of -1 means "whatever the command has", so both slots are refilled. If the
            // lookups give -1 and 3, usesUserImage goes on and the button shows user image 3.
            imageIndex = GetCommandManager()->LookupCommandImage(commandId, FALSE);
            userImageIndex = GetCommandManager()->LookupCommandImage(commandId, TRUE);
            // A command without a standard image shows its user image when
            // it has one.  (Inverting the flag instead made a button without
            // any image change it at every load, and so at every save.)
            if (imageIndex == -1 && userImageIndex >= 0)
                usesUserImage = TRUE;
        }
    }
    // Keeps a button from showing nothing at all: without an image it has to show its caption.
    if (GetActiveImage() < 0) {
        showImage = FALSE;
        showText = TRUE;
    }
}

void CZUDPToolbarButton::RestoreDefaultImage()
{
    // The signed comparison leaves out 0, -1 and any other id with the top bit set. Buttons with a
    // user image or a user tool keep what they have.
    if (usesUserImage || (int)commandId < 1 || UserToolOf(*this) != nullptr)
        return;
    int iImage = -1;
    if (g_defaultCommandImages.Lookup(commandId, iImage) && iImage >= 0) {
        AssignImage(iImage);
        return;
    }
    // No default image is known, so the button turns into a text button. An empty caption would
    // leave it blank, hence the tooltip text as a substitute.
    if (showImage) {
        showImage = FALSE;
        showText = TRUE;
        if (text.IsEmpty()) {
            CString strTip;
            if (LoadTooltipText(commandId, strTip))
                text = strTip;
        }
    }
}

// Fills the caption of pMenuItem, not of this button, and only when this button has no text of its
// own. The answer is TRUE whether or not anything was filled in.
BOOL CZUDPToolbarButton::TakeTextFromCommandString(CZUDPToolbarMenuButton* pMenuItem)
{
    if (pMenuItem == nullptr || !text.IsEmpty() || commandId == 0)
        return TRUE;
    CString strCommand;
    if (strCommand.LoadString(commandId)) {
        // Takes everything after the first line break: "Open a file\nOpen" gives "Open". A string
        // without a break leaves the item's caption alone.
        const int nBreak = strCommand.Find('\n');
        if (nBreak >= 0)
            pMenuItem->text = strCommand.Mid(nBreak + 1);
    }
    return TRUE;
}

// Answers the second line of the command string, so "Save the file\nSave" gives "Save". It is
// FALSE when there is no command, no string or no line break.
BOOL CZUDPToolbarButton::LoadTooltipText(UINT uiCmd, CString& strText)
{
    CString strCommand;
    if (!ButtonHasCommand(uiCmd) || !strCommand.LoadString(uiCmd))
        return FALSE;
    // The cut comes before the search, so a line break beyond the first 256 characters counts as
    // missing, and a tip that crosses the limit is shortened.
    if (strCommand.GetLength() > 256)
        strCommand = strCommand.Left(256);
    if (strCommand.Find('\n') < 0)
        return FALSE;
    return AfxExtractSubString(strText, strCommand, 1, '\n');
}

// Gives the text as the user sees it: "Save && &Exit" becomes "Save & Exit". A single "&" at the
// end is dropped.
CString CZUDPToolbarButton::StripMnemonics(const CString& strText)
{
    CString str;
    for (int i = 0; i < strText.GetLength(); ++i) {
        const char ch = strText[i];
        if (ch == '&') {
            if (i + 1 < strText.GetLength() && strText[i + 1] == '&') {
                str += '&';
                ++i;
            }
            continue;
        }
        str += ch;
    }
    return str;
}

BOOL CZUDPToolbarButton::IsCustomizable() const
{
    // Both ends of each range are included: 0xE11F is refused and 0xE120 passes. An id that clears
    // the ranges still has to pass the tools placeholder test and the application's own list.
    const UINT uiCmd = commandId;
    // Command -1 is no command but a popup menu (a menu bar's title, a menu
    // button): the user moves, removes and re-images it like any button.
    // Only real commands above 0xFEFF (framework and MDI window ids) stay out.
    if ((uiCmd >= 0xE110 && uiCmd <= 0xE11F) || (uiCmd >= 0xE210 && uiCmd <= 0xE21F) ||
        (uiCmd >= 0xF000 && uiCmd <= 0xF1EF) || (uiCmd > 0xFEFF && uiCmd != (UINT)-1))
        return FALSE;
    if (g_userToolsManager != nullptr && g_userToolsManager->IsToolsPlaceholder(uiCmd))
        return FALSE;
    return g_nonCustomizableCommands.Find(uiCmd) == nullptr;
}

// ---------------------------------------------------------------------------
// Parent and controls

BOOL CZUDPToolbarButton::OnClick(CWnd* pWnd, BOOL bDelay)
{
    (void)pWnd;
    (void)bDelay;
    return FALSE;
}

BOOL CZUDPToolbarButton::OnClickUp() { return FALSE; }

void CZUDPToolbarButton::OnParentChanged(CWnd* pWndParent)
{
    // Cleared first, so that extra size is left on only when the new parent is a toolbar that uses
    // it. A null parent, or a window of another kind, fails the downcast and leaves it off.
    useExtraSize = FALSE;
    parentWnd = pWndParent;
    if (CZUDPToolBar* pBar = DYNAMIC_DOWNCAST(CZUDPToolBar, pWndParent)) {
        SetOnGlass(pBar->IsOnGlass());
        useExtraSize = pBar->UsesButtonExtraSize();
    }
}

void CZUDPToolbarButton::EnableControl(BOOL bEnable)
{
    if (HWND hWnd = GetControlHwnd())
        ::EnableWindow(hWnd, bEnable);
}

BOOL CZUDPToolbarButton::IsControlVisible() const
{
    // Tests the control's own style bit. Unlike IsWindowVisible, this does not depend on whether
    // the bar around it is visible.
    HWND hWnd = GetControlHwnd();
    return hWnd != nullptr && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

BOOL CZUDPToolbarButton::OwnsWindow(HWND hWnd) const
{
    // The null test on hWnd matters for HasFocus, since GetFocus answers null when no window of
    // this thread has the focus. Children count too, such as the edit field inside a combo box.
    HWND hWndControl = GetControlHwnd();
    return hWndControl != nullptr && hWnd != nullptr && (hWnd == hWndControl || ::IsChild(hWndControl, hWnd));
}

BOOL CZUDPToolbarButton::HasFocus() const { return OwnsWindow(::GetFocus()); }

LRESULT CZUDPToolbarButton::SetOnGlass(BOOL bOnGlass)
{
    // The flag is kept even without a control window; the answer is then 0, else the control's
    // reply to the message.
    onGlass = bOnGlass;
    HWND hWnd = GetControlHwnd();
    return hWnd != nullptr ? ::SendMessageA(hWnd, ZUDM_ONSETCONTROLAERO, (WPARAM)bOnGlass, 0) : 0;
}

// ---------------------------------------------------------------------------
// Groups

BOOL CZUDPToolbarButton::IsFirstInGroup() const
{
    CZUDPToolBar* pBar = DYNAMIC_DOWNCAST(CZUDPToolBar, parentWnd);
    if (pBar == nullptr || pBar->GetOverflowButton() == this)
        return FALSE;
    // Holds whether a group would start at the button reached next. It begins TRUE because the
    // bar's first visible button has nothing before it.
    BOOL bFirst = TRUE;
    for (int i = 0; i < pBar->GetCount(); ++i) {
        const CZUDPToolbarButton* pButton = pBar->GetButtonAt(i);
        if (pButton == this)
            return bFirst;
        // Hidden buttons, separators included, leave the answer as it was. With A, a separator, a
        // hidden B and then C, C is first in its group; without the separator it would not be.
        if (pButton->visible)
            bFirst = pButton->wrapAfter || pButton->IsSeparator() || pButton->GetControlHwnd() != nullptr;
    }
    return FALSE;
}

BOOL CZUDPToolbarButton::IsLastInGroup() const
{
    CZUDPToolBar* pBar = DYNAMIC_DOWNCAST(CZUDPToolBar, parentWnd);
    if (pBar == nullptr || pBar->GetOverflowButton() == this)
        return FALSE;
    // Mirrors IsFirstInGroup by walking back from the end. In A, B, separator, C, both C and B are
    // last in their group, while A is not, because B follows it.
    BOOL bLast = TRUE;
    for (int i = pBar->GetCount() - 1; i >= 0; --i) {
        const CZUDPToolbarButton* pButton = pBar->GetButtonAt(i);
        // The overflow button is passed over, so the last ordinary button still ends its group.
        if (pButton == pBar->GetOverflowButton())
            continue;
        // The button's own wrapAfter ends the group as well, because its row ends there whatever
        // comes next.
        if (pButton == this)
            return bLast || wrapAfter;
        if (pButton->visible)
            bLast = pButton->IsSeparator() || pButton->GetControlHwnd() != nullptr;
    }
    return FALSE;
}

// ---------------------------------------------------------------------------
// Tooltips and accessibility

BOOL CZUDPToolbarButton::FillToolInfo(CWnd* pWndBar, TOOLINFOA* pTI)
{
    CWnd* pFrame = nullptr;
    if (pWndBar != nullptr && pWndBar->GetSafeHwnd() != nullptr) {
        // A bar with a window uses the frame around it; otherwise the thread's main window stands
        // in. Without a tooltip site the answer is FALSE and pTI is not touched.
        pFrame = GetTopLevelFrameOrInPlace(pWndBar);
    } else if (CWinThread* pThread = AfxGetThread()) {
        pFrame = pThread->m_pMainWnd;
    }
    CZUDPFrameDockSite* pSite = ButtonTooltipSiteOf(pFrame);
    return pSite != nullptr && pSite->OnShowButtonTooltip(this, pTI);
}

BOOL CZUDPToolbarButton::FillAccessibilityData(CWnd* pWndBar, CZUDPAccessibleInfo& data)
{
    data.Clear();
    CString strName = text;
    // An image-only button often has no caption, so its name comes from the command's tooltip
    // text. If that fails too, the name stays empty.
    if (strName.IsEmpty() && ButtonHasCommand(commandId))
        LoadTooltipText(commandId, strName);
    data.m_strName = StripMnemonics(strName);
    data.m_strDefaultAction = "Press";
    // Without a bar window there is no frame to ask, and the description and shortcut stay as
    // Clear left them.
    CFrameWnd* pFrame = pWndBar != nullptr && pWndBar->GetSafeHwnd() != nullptr ? GetEnclosingFrame(pWndBar) : nullptr;
    if (pFrame != nullptr) {
        pFrame->GetMessageString(commandId, data.m_strDescription);
        CString strKey;
        // The enclosing frame's keys are tried first, then those of its active frame, which in an
        // MDI application can be a child window with keys of its own.
        if (CZUDPKeyboardManager::GetCommandKeyText(commandId, strKey, pFrame, TRUE) ||
            CZUDPKeyboardManager::GetCommandKeyText(commandId, strKey, pFrame->GetActiveFrame(), FALSE))
            data.m_strKeyboardShortcut = strKey;
    }
    data.m_nHit = 1;
    data.m_nRole = ROLE_SYSTEM_PUSHBUTTON;
    data.m_nState = STATE_SYSTEM_FOCUSABLE;
    if (style & TBBS_CHECKED)
        data.m_nState |= STATE_SYSTEM_CHECKED;
    if (style & TBBS_DISABLED)
        data.m_nState |= STATE_SYSTEM_UNAVAILABLE;
    data.m_nState |= (style & TBBS_PRESSED) ? STATE_SYSTEM_FOCUSED : STATE_SYSTEM_HOTTRACKED;
    data.m_rectLocation = rect;
    // The button's rectangle is in the bar's client coordinates, while accessibility clients
    // expect screen coordinates.
    if (pWndBar != nullptr && pWndBar->GetSafeHwnd() != nullptr)
        pWndBar->ClientToScreen(&data.m_rectLocation);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Size

SIZE CZUDPToolbarButton::CalcSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz)
{
    if (!visible)
        return CSize(0, 0);
    CSize size = sizeDefault;
    if (IsSeparator()) {
        // On a horizontal bar a separator's imageIndex is its width: 12 gives 12, while 0 or -1
        // gives the default 8. A vertical bar uses the default in each case.
        if (bHorz)
            size.cx = imageIndex > 0 ? imageIndex : kSeparatorSize;
        else
            size.cy = kSeparatorSize;
        return size;
    }
    const BOOL bHasImage = HasImage();
    // Without an image the default length along the bar is dropped, so the caption alone, plus any
    // extra size, sets it.
    if (!bHasImage) {
        const CSize sizeExtra = useExtraSize ? CZUDPVisualManager::GetActiveManager()->GetButtonExtraSize() : CSize(0, 0);
        if (bHorz)
            size.cx = sizeExtra.cx;
        else
            size.cy = sizeExtra.cy;
    }
    // Reset before the early return, so that DrawButton does not work with the measures of an
    // earlier caption.
    textBelowWidth = 0;
    textBelowHeight = 0;
    if (text.IsEmpty() || pDC == nullptr)
        return size;
    if (textBelowImage && bHorz) {
        // The caption may wrap within three default widths. With a default of 23 by 22, an image
        // and a caption measuring 40 by 13, textBelowWidth is 46 and the button becomes max(23,
        // 46) + 12 = 58 wide and 22 + 1 + 13 = 36 high.
        CRect rectText(0, 0, 3 * sizeDefault.cx, sizeDefault.cy);
        pDC->DrawText(text, rectText, DT_CALCRECT | DT_CENTER | (g_wrapTextBelowImage ? DT_WORDBREAK : 0));
        textBelowHeight = rectText.Height();
        textBelowWidth = rectText.Width() + 6;
        return CSize(std::max(int(size.cx), textBelowWidth) + 12, size.cy + 1 + textBelowHeight);
    }
    if (showText) {
        // With an image, a default length of 23 and a caption of 40, the result is 23 + 46 = 69.
        // On a vertical bar the same length goes to the height, because the caption runs
        // downwards.
        const int nLength = TextExtent(pDC, StripMnemonics(text)).cx + (bHasImage ? 6 : 9);
        if (bHorz)
            size.cx += nLength;
        else
            size.cy += nLength;
    }
    return size;
}

// ---------------------------------------------------------------------------
// Drawing

void CZUDPToolbarButton::PaintBackground(CDC* pDC, const CRect& rectButton, BOOL bHighlight, BOOL bMenuRow)
{
    if (noBackground || pDC == nullptr)
        return;
    int nState = ZUDP_BUTTON_NORMAL;
    // While the bars are being customized, an unlocked button is painted in its normal state,
    // whatever its style. Quick customizing and locked buttons still show the real state, and a
    // highlight wins over checked or pressed.
    if (!g_customizeMode || g_quickCustomize || locked) {
        if (bHighlight)
            nState = ZUDP_BUTTON_HIGHLIGHTED;
        else if (style & (TBBS_CHECKED | TBBS_PRESSED))
            nState = ZUDP_BUTTON_PUSHED;
    }
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    CZUDPToolbarMenuButton* pMenuButton = DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, this);
    if (bMenuRow && pMenuButton != nullptr)
        pManager->FillMenuButtonInterior(pDC, pMenuButton, rectButton, nState);
    else
        pManager->FillButtonInterior(pDC, this, rectButton, nState);
}

// Paints from back to front: background, image, caption, border. A caption below the image is
// placed with the width that CalcSize stored, so CalcSize must have run for the present text.
void CZUDPToolbarButton::DrawButton(CDC* pDC, const CRect& rectButton, CZUDPToolBarImages* pImages, BOOL bHorz,
                                    BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder, BOOL bGrayDisabledButtons)
{
    if (pDC == nullptr)
        return;
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    PaintBackground(pDC, rectButton, bHighlight, FALSE);

    // 2-3: image size, inner rectangle.
    const CSize sizeImage = DrawnImageSize(pImages);
    const int iw = sizeImage.cx, ih = sizeImage.cy;
    CZUDPUserTool* pTool = UserToolOf(*this);
    CRect rectInner = rectButton;
    const CSize sizeExtra = useExtraSize ? pManager->GetButtonExtraSize() : CSize(0, 0);
    // Half of the extra size goes to each side, so image and caption stay centred in the button.
    rectInner.DeflateRect(sizeExtra.cx / 2, sizeExtra.cy / 2);
    const int x0 = rectInner.left, y0 = rectInner.top;

    // 4-6: caption and image offsets.
    const BOOL bHasImage = HasImage();
    const CSize sizeText = TextExtent(pDC, StripMnemonics(text));
    const int tw = sizeText.cx, th = sizeText.cy;
    const BOOL bTextBelow = textBelowImage && bHorz;
    const BOOL bTextBeside = showText && !text.IsEmpty() && !bTextBelow;
    const int nTextLength = bTextBeside ? tw + (bHasImage ? 0 : 3) : 0;
    int W, H;
    if (bTextBelow) {
        W = rectInner.Width();
        // This height makes yi come out as 3 for any image height, which fixes the image near the
        // top and leaves the rest to the caption.
        H = ih + 6;
    } else {
        // The caption's length is taken off along the bar, so the image is centred in what
        // remains. With an inner size of 69 by 22, a 16 by 16 image and a caption of 40, W is 29
        // and xi is 6, then 3 after the shift below; yi is 3.
        W = rectInner.Width() - (bHorz ? nTextLength : 0);
        H = rectInner.Height() - (bHorz ? 0 : nTextLength);
    }
    int xi = (W - iw) / 2, yi = (H - ih) / 2;
    int xt = 3, yt = 3;
    if (bTextBeside) {
        TEXTMETRICA tm = {};
        ::GetTextMetricsA(pDC->GetSafeHdc(), &tm);
        if (bHorz) {
            yt = (H - tm.tmHeight - 1) / 2;
            xi -= 3;
        } else {
            xt = (W - tm.tmHeight + 1) / 2;
            yi -= 3;
        }
    }

    // 7-9: shadow, pushed offset, faded images.
    const BOOL bPushed = (style & (TBBS_CHECKED | TBBS_PRESSED)) != 0;
    // The shadow is for a plain hot button: any checked, pressed or disabled style, an open
    // drop-down, customizing or a contrast scheme turns it off.
    const BOOL bShadow = bHighlight && !bCustomizeMode && !IsDroppedDown() && pManager->m_shadowHighlightedImage &&
                         !g_uiEnvironment.IsContrastColorScheme() &&
                         (style & (TBBS_CHECKED | TBBS_PRESSED | TBBS_DISABLED)) == 0;
    // Image and caption move together by one pixel, which gives the pressed look. Managers that
    // draw shadows leave this out.
    if (bPushed && !bCustomizeMode && !pManager->m_shadowHighlightedImage && pManager->ShiftsPressedBrowseImage()) {
        ++xi;
        ++yi;
        ++yt;
        xt += bHorz ? 1 : -1;
    }
    const BOOL bFaded = !bHighlight && pManager->m_fadeInactiveImage;

    // 10: the image (or a user tool's icon).
    if (showImage && pTool != nullptr) {
        pTool->DrawToolIcon(pDC, CRect(CPoint(x0 + xi, y0 + yi), CSize(iw, ih)));
    } else if (showImage && GetActiveImage() >= 0 && pImages != nullptr) {
        const BOOL bDisabled = (style & TBBS_DISABLED) != 0;
        // The disabled look is used just for a disabled button that is not pressed and not being
        // customized; in customize mode all images appear in normal form.
        if ((style & TBBS_PRESSED) || !bDisabled || bCustomizeMode) {
            // The normal form: the list's highlight form is the pale mask
            // of a checked look, not what a hot button shows.
            if (bShadow) {
                // The shadow goes first, one pixel down and right, so that the image, drawn one
                // pixel up and left, covers part of it.
                pImages->RenderImage(pDC, x0 + xi + 1, y0 + yi + 1, GetActiveImage(), FALSE, FALSE, FALSE, TRUE);
                pImages->RenderImage(pDC, x0 + xi - 1, y0 + yi - 1, GetActiveImage(), FALSE, FALSE, FALSE, FALSE,
                                     bFaded);
            } else {
                pImages->RenderImage(pDC, x0 + xi, y0 + yi, GetActiveImage(), FALSE, FALSE, FALSE, FALSE, bFaded);
            }
        } else {
            pImages->RenderImage(pDC, x0 + xi, y0 + yi, GetActiveImage(), FALSE, bGrayDisabledButtons, FALSE, FALSE,
                                 bFaded);
        }
    }

    // 12: the caption.
    if ((bTextBelow || bTextBeside) && !text.IsEmpty()) {
        const int nState = bHighlight ? ZUDP_BUTTON_HIGHLIGHTED : bPushed ? ZUDP_BUTTON_PUSHED : ZUDP_BUTTON_NORMAL;
        const COLORREF clrText = pManager->GetToolbarButtonTextColor(this, nState);
        // DrawButtonText's plain path draws in the DC's text colour, so it is set here and passed
        // as an argument as well. It stays set after the call.
        pDC->SetTextColor(clrText);
        const int nLargeGap = g_largeIcons ? 6 : 0;
        const BOOL bCues = g_uiEnvironment.m_keyboardCuesNow || bCustomizeMode;
        CRect rectText = rectInner;
        if (bHorz) {
            UINT uiFormat;
            int nOffset;
            if (bTextBelow) {
                // yt starts at 3, so with an image 16 high the caption begins 22 below the inner
                // top, 3 under the image's lower edge.
                yt += ih + 3;
                // Centres a strip of the stored width. For an inner rectangle from 0 to 58 and a
                // textBelowWidth of 46, left is 6 + 3 = 9 and right is 52.
                rectText.left = (rectInner.right - textBelowWidth + rectInner.left) / 2 + xt;
                rectText.right = (textBelowWidth + rectInner.right + rectInner.left) / 2;
                uiFormat = DT_CENTER | (g_wrapTextBelowImage ? DT_WORDBREAK : 0);
                nOffset = yt;
            } else if (bHasImage) {
                rectText.left = x0 + 3 + xt + iw + nLargeGap;
                uiFormat = DT_SINGLELINE;
                nOffset = yt;
            } else {
                rectText.left = x0 + 4;
                uiFormat = DT_SINGLELINE;
                nOffset = yt;
            }
            rectText.top += nOffset;
            if (bTextBelow && useExtraSize)
                rectText.OffsetRect(0, sizeExtra.cy / 2);
            // Without keyboard cues the caption is drawn without its markers
            // (and so without prefix processing, which would eat an "&").
            if (!bCues)
                DrawButtonText(pDC, StripMnemonics(text), rectText, uiFormat | DT_NOPREFIX, clrText, nState);
            else
                DrawButtonText(pDC, text, rectText, uiFormat, clrText, nState);
        } else {
            // The caption starts below the image, or near the top when there is none.
            const int nOffset = bHasImage ? yt + ih + nLargeGap : yt;
            int nMnemonic = -1;
            const CString strCaption = VerticalCaption(text, nMnemonic);
            // The right edge of the caption's column, passed below as the rectangle's left because
            // rotated text runs down with its upper side to the right. For an inner width of 22
            // and a text height of 13 it is 11 - 6 + 13 = 18, and the other edge is 5.
            const int nLeft = (rectInner.left + rectInner.right) / 2 - th / 2 + th;
            // Centres the caption in the space left over. A caption too long for it starts at once
            // instead of sliding back over the image.
            const int nTop = y0 + nOffset + std::max(0, (int(rectInner.bottom) - tw - (y0 + nOffset)) / 2);
            CRect rectVert(nLeft, nTop, nLeft - th, rectInner.bottom);
            DrawButtonText(pDC, strCaption, rectVert, DT_NOCLIP | DT_SINGLELINE, clrText, nState);
            if (nMnemonic >= 0 && g_uiEnvironment.m_keyboardCuesNow && !bCustomizeMode) {
                // The rotated font has no underline of its own: draw it.
                CRect rectBefore(0, 0, 0, 0), rectWith(0, 0, 0, 0);
                // The widths of the text before the access key and up to and including it give the
                // ends of the line. With widths of 8 and 11, it runs between 11 and 8 below the
                // top of the caption.
                pDC->DrawText(strCaption.Left(nMnemonic), rectBefore, DT_CALCRECT | DT_SINGLELINE);
                pDC->DrawText(strCaption.Left(nMnemonic + 1), rectWith, DT_CALCRECT | DT_SINGLELINE);
                const int x = (rectButton.left + rectButton.right) / 2 - th / 2;
                CPen pen(PS_SOLID, 1, clrText);
                CPen* pOldPen = pDC->SelectObject(&pen);
                pDC->MoveTo(x, rectVert.top + rectWith.Width());
                pDC->LineTo(x, rectVert.top + rectBefore.Width());
                // The old pen has to go back before the local pen is destroyed at the end of this
                // block, since a selected pen can't be deleted.
                pDC->SelectObject(pOldPen);
            }
        }
    }

    // 13: the border.
    if (!bCustomizeMode && HasBorder() && bDrawBorder) {
        // A pushed border takes precedence. The highlight border is left out for disabled, checked
        // and indeterminate buttons, even under the mouse.
        if (bPushed)
            pManager->DrawButtonBorder(pDC, this, rectButton, ZUDP_BUTTON_PUSHED);
        else if (bHighlight && (style & (TBBS_INDETERMINATE | TBBS_DISABLED | TBBS_CHECKED)) == 0)
            pManager->DrawButtonBorder(pDC, this, rectButton, ZUDP_BUTTON_HIGHLIGHTED);
    }
}

void CZUDPToolbarButton::DrawButtonText(CDC* pDC, const CString& strText, CRect rectText, UINT uiDTFlags,
                                        COLORREF clrText, int nState)
{
    // Off glass, colour and background mode are those already set in the DC; clrText is used only
    // on the glass path.
    if (!g_drawingOnGlass) {
        pDC->DrawText(strText, rectText, uiDTFlags);
        return;
    }
    COLORREF clrGlass = RGB(0, 0, 0);
    // On glass the text is black unless the button insists on the caller's colour, or the frame is
    // maximized on a system before Windows 7 and the visual manager wants light glyphs.
    if (UsesCallerTextColor()) {
        clrGlass = clrText;
    } else {
        CFrameWnd* pFrame = parentWnd != nullptr && parentWnd->GetSafeHwnd() != nullptr ? GetEnclosingFrame(parentWnd)
                                                                                         : nullptr;
        if (pFrame != nullptr && pFrame->IsZoomed() && !g_uiEnvironment.m_isWindows7OrLater &&
            CZUDPVisualManager::GetActiveManager()->UseLightGlyphOnButton(this, nState))
            clrGlass = RGB(255, 255, 255);
    }
    CZUDPVisualManager::GetActiveManager()->DrawTextOnGlass(pDC, strText, rectText, uiDTFlags, 10, clrGlass);
}

void CZUDPToolbarButton::ForEachOtherCopy(const std::function<void(CZUDPToolbarButton&)>& fn)
{
    // The buttons are gathered into a list of plain pointers before fn runs, so fn must not delete
    // a button that is still to be visited.
    CObList listButtons;
    CZUDPToolBar::CollectCommandButtons(commandId, listButtons);
    for (POSITION pos = listButtons.GetHeadPosition(); pos != nullptr;) {
        CObject* pObject = listButtons.GetNext(pos);
        if (pObject != this && pObject->IsKindOf(RUNTIME_CLASS(CZUDPToolbarButton)))
            fn(*static_cast<CZUDPToolbarButton*>(pObject));
    }
}

void CZUDPToolbarButton::CopyFromFirstCopy()
{
    CObList listButtons;
    // The count is tested first because GetHead needs a list with at least one entry. If this
    // button is itself the first copy, nothing changes.
    if (CZUDPToolBar::CollectCommandButtons(commandId, listButtons) == 0)
        return;
    CObject* pFirst = listButtons.GetHead();
    if (pFirst != this && pFirst->IsKindOf(RUNTIME_CLASS(CZUDPToolbarButton)))
        CopyFrom(*static_cast<CZUDPToolbarButton*>(pFirst));
}

HBRUSH CZUDPToolbarButton::GetEditBoxBrush(CDC* pDC)
{
    // The window colours are defaults that the visual manager may replace through the references.
    // The brush comes back by reference too, so whoever receives the handle must not delete it.
    COLORREF clrText = g_uiEnvironment.m_colorWindowText;
    COLORREF clrBack = g_uiEnvironment.m_colorWindow;
    CBrush& brush = CZUDPVisualManager::GetActiveManager()->GetEditBoxColors(this, clrText, clrBack);
    pDC->SetTextColor(clrText);
    pDC->SetBkColor(clrBack);
    return (HBRUSH)brush.GetSafeHandle();
}

CRect CZUDPToolbarButton::DrawControlSketch(CDC* pDC, const CRect& rectRow, int nUsed, int nMinWidth, int nInset)
{
    CRect rectSketch = rectRow;
    // Right-aligned, with at least nMinWidth. In a row 200 wide with 120 used and a minimum of 50,
    // the sketch is 70 wide; with 180 used it is 50 and reaches into the used part. The inset is
    // taken off afterwards.
    rectSketch.left = rectRow.right - std::max(nMinWidth, rectRow.Width() - nUsed - 10);
    rectSketch.DeflateRect(nInset, nInset);
    pDC->FillRect(&rectSketch, &g_uiEnvironment.m_brushWindow);
    pDC->Draw3dRect(&rectSketch, g_uiEnvironment.m_colorBarShadow, g_uiEnvironment.m_colorBarShadow);
    return rectSketch;
}

// Draws the button as a row of a command list and answers the width it takes, or 0 without a DC.
int CZUDPToolbarButton::DrawInCommandList(CDC* pDC, const CRect& rectRow, BOOL bSelected)
{
    if (pDC == nullptr)
        return 0;
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    // showText is off while the visual manager is handed this button, and is put back at the end.
    // A return added in between would leave the button without its caption.
    const BOOL bSavedShowText = showText;
    showText = FALSE;

    // The same image index is used in whichever list is chosen, so the menu images may stand in
    // for the toolbar images only when both lists have the same number of entries.
    CZUDPToolBarImages* pImages = &g_sharedToolbarImages;
    if (usesUserImage)
        pImages = g_sharedUserImages;
    else if (g_sharedMenuImages.GetCount() > 0 && g_sharedMenuImages.GetCount() == g_sharedToolbarImages.GetCount())
        pImages = &g_sharedMenuImages;
    const CSize sizeMenuImage = CZUDPToolBar::GetMenuItemImageSize();
    const int nColumn = sizeMenuImage.cx + 6;
    CZUDPUserTool* pTool = UserToolOf(*this);
    const BOOL bHasImage = pTool != nullptr || (HasImage() && pImages != nullptr);

    // 1-2: the image column and the selection.
    CRect rectFill = rectRow;
    // If the manager does not highlight whole rows, the image column gets a button highlight of
    // its own and the selection fill starts to the right of it.
    if (bSelected && bHasImage && !pManager->HighlightsFullMenuRow()) {
        CRect rectColumn(rectRow.left, rectRow.top, rectRow.left + nColumn, rectRow.bottom);
        pManager->FillButtonInterior(pDC, this, rectColumn, ZUDP_BUTTON_HIGHLIGHTED);
        pManager->DrawButtonBorder(pDC, this, rectColumn, ZUDP_BUTTON_HIGHLIGHTED);
        rectFill.left = rectColumn.right;
    }
    const COLORREF clrText = pManager->FillCustomizeSelection(pDC, rectFill, bSelected);

    // 3: the image.
    if (pTool != nullptr) {
        pTool->DrawToolIcon(pDC, CRect(rectRow.left, rectRow.top, rectRow.left + nColumn, rectRow.bottom));
    } else if (bHasImage) {
        CPoint ptImage(rectRow.left + 3, rectRow.top + 3);
        // Unscaled images are smaller than the column on a scaled display, so they are centred in
        // it: an image of 16 in a space of 24 moves by 4. A larger image is not moved.
        if (g_uiEnvironment.GetDpiScale() != 1.0 && g_noImageScaling) {
            const CSize sizeList = pImages->GetImageSize();
            ptImage.x += std::max(0, int(sizeMenuImage.cx - sizeList.cx) / 2);
            ptImage.y += std::max(0, int(sizeMenuImage.cy - sizeList.cy) / 2);
        }
        const BOOL bFaded = !bSelected && pManager->m_fadeInactiveImage;
        const BOOL bShadow = bSelected && pManager->m_shadowHighlightedImage && !g_uiEnvironment.IsContrastColorScheme();
        CZUDPImageDrawState ds;
        // FinishDrawing belongs to a successful BeginDrawing. If that fails, the row is drawn
        // without its image.
        if (pImages->BeginDrawing(ds, 0, 0, bFaded)) {
            if (bShadow) {
                pImages->RenderImage(pDC, ptImage.x + 1, ptImage.y + 1, GetActiveImage(), FALSE, FALSE, FALSE, TRUE);
                pImages->RenderImage(pDC, ptImage.x - 1, ptImage.y - 1, GetActiveImage(), TRUE);
            } else {
                pImages->RenderImage(pDC, ptImage.x, ptImage.y, GetActiveImage(), bSelected, FALSE, FALSE, FALSE,
                                     bFaded);
            }
            pImages->FinishDrawing(ds);
        }
    }

    // 4-5: the caption.
    int nWidth = nColumn;
    if (!text.IsEmpty()) {
        CRect rectText = rectRow;
        rectText.left = rectRow.left + sizeMenuImage.cx + 10;
        // The DC's background mode and text colour are saved here and restored after drawing, so
        // the next row starts from the same state.
        const int nOldMode = pDC->SetBkMode(TRANSPARENT);
        const COLORREF clrOld = pDC->SetTextColor(clrText);
        pDC->DrawText(text, rectText, DT_SINGLELINE | DT_VCENTER);
        pDC->SetTextColor(clrOld);
        pDC->SetBkMode(nOldMode);
        CRect rectCalc(0, 0, 0, 0);
        pDC->DrawText(text, rectCalc, DT_SINGLELINE | DT_CALCRECT);
        // The caption counts only as far as the row has room. In a row 200 wide with menu images
        // 16 wide, a caption of 60 gives 22 + 60 = 82, and one of 300 gives 22 + 174 = 196.
        nWidth += std::min(int(rectCalc.Width()), std::max(0, int(rectRow.right - rectText.left)));
    }
    showText = bSavedShowText;
    return nWidth;
}
