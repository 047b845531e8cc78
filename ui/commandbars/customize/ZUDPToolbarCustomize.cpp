/*
 * Builds the modeless customization sheet and the catalogue of commands its pages offer. The
 * constructor creates the pages and, when asked, walks the application's menus, copying each
 * command into a named category and into "All Commands". Create then opens the window and puts the
 * frame into customize mode, disabling most of its children. Closing destroys the window, and
 * PostNcDestroy leaves customize mode and deletes the object. Category lists only refer to
 * buttons, which the sheet owns separately, so pages may use them only while the sheet lives.
 */
#include "ui/commandbars/customize/ZUDPToolbarCustomize.h"

#include "framework/win/CmdTarget.h"
#include "framework/win/DocTemplate.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/Menu.h"
#include "framework/win/ReBar.h"
#include "framework/win/WinApp.h"
#include "res/ui/customize.h"
#include "ui/commandbars/ZUDPBaseControlBar.h"
#include "ui/commandbars/ZUDPMenuBar.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/commandbars/ZUDPUserTool.h"
#include "ui/commandbars/customize/ZUDPCustomizePage.h"
#include "ui/commandbars/customize/ZUDPCustomizePages.h"
#include "ui/commandbars/customize/ZUDPImageEditDlg.h"
#include "ui/commandbars/customize/ZUDPOptionsPage.h"
#include "ui/commandbars/customize/ZUDPToolbarsPage.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPFrameImpl.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/docking/ZUDPReBar.h"
#include "ui/foundation/ZUDPContextMenuManager.h"
#include "ui/foundation/ZUDPKeyboardManager.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPMouseManager.h"
#include "ui/foundation/ZUDPTearOffBarManager.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPUserToolsManager.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/foundation/ZUDPWorkspace.h"

#include <cstring>
#include <new>
#include <vector>

// Set while WM_CREATE is handled and cleared in PostNcDestroy, so it is null before the sheet's
// window exists and after it is gone.
CZUDPToolbarCustomize* g_customizeSheet = nullptr;

// Each control's help id is its id + 0x41000.
#define ZUDP_HELP_PAIR(id) id, (id) + 0x41000
// Pairs of control id and help id, ended by a pair of zeros as the help call expects. For example
// 16601 is paired with 16601 + 266240 = 282841. The WM_HELP branch of WindowProc computes the same
// sum without the table.
const DWORD g_customizeHelpIds[] = {
    ZUDP_HELP_PAIR(16601), ZUDP_HELP_PAIR(16602), ZUDP_HELP_PAIR(16603), ZUDP_HELP_PAIR(16611),
    ZUDP_HELP_PAIR(16612), ZUDP_HELP_PAIR(16613), ZUDP_HELP_PAIR(16614), ZUDP_HELP_PAIR(16615),
    ZUDP_HELP_PAIR(16616), ZUDP_HELP_PAIR(16617), ZUDP_HELP_PAIR(16621), ZUDP_HELP_PAIR(16622),
    ZUDP_HELP_PAIR(16623), ZUDP_HELP_PAIR(16624), ZUDP_HELP_PAIR(16625), ZUDP_HELP_PAIR(16626),
    ZUDP_HELP_PAIR(16631), ZUDP_HELP_PAIR(16632), ZUDP_HELP_PAIR(16633), ZUDP_HELP_PAIR(16634),
    ZUDP_HELP_PAIR(16601), ZUDP_HELP_PAIR(16641), ZUDP_HELP_PAIR(16642), ZUDP_HELP_PAIR(16643),
    ZUDP_HELP_PAIR(16644), ZUDP_HELP_PAIR(16645), ZUDP_HELP_PAIR(16646), ZUDP_HELP_PAIR(16647),
    ZUDP_HELP_PAIR(16651), ZUDP_HELP_PAIR(16652), ZUDP_HELP_PAIR(16653), ZUDP_HELP_PAIR(16654),
    ZUDP_HELP_PAIR(16655), ZUDP_HELP_PAIR(16656), ZUDP_HELP_PAIR(16657), 0, 0};
#undef ZUDP_HELP_PAIR

IMPLEMENT_DYNAMIC(CZUDPToolbarCustomize, CPropertySheet)

namespace {

// The window-arrangement commands (cascade, tile, arrange...): a menu that
// holds one is the Windows menu.
constexpr UINT kFirstWindowCommand = 0xE130;
// Together with the first id this covers 0xE130 to 0xE13F inclusive.
constexpr UINT kWindowCommandCount = 16;

void RemoveAmpersands(CString& str) { str.Remove('&'); }

// Drops the shortcut part of a menu text: "Save\tCtrl+S" becomes "Save".
void CutAtTab(CString& str)
{
    const int iTab = str.Find('\t');
    if (iTab >= 0)
        str.Truncate(iTab);
}

// "File" + "Save As" -> "FileSaveAs": every character after a space upper
// case, spaces gone, cut before the first tab.
void MakeMenuPath(CString& result, LPCTSTR lpszPath, LPCTSTR lpszText)
{
    // Written straight into the result, whose room is kept from path to
    // path.
    const int nPath = int(std::strlen(lpszPath));
    // The two lengths together are always room enough, because characters are dropped or replaced
    // one for one but never added.
    const int nText = int(std::strlen(lpszText));
    char* pszOut = result.GetBuffer(nPath + nText);
    int nOut = 0;
    // The flag carries over from the path to the text, but the boundary itself does not count as a
    // space: "File" + "save as" gives "FilesaveAs", while "File " + "save" gives "FileSave".
    BOOL bAfterSpace = FALSE;
    for (LPCTSTR psz : {lpszPath, lpszText}) {
        for (; *psz != '\0'; ++psz) {
            char ch = *psz;
            // A tab ends the whole result, even when it stands in the path and the text has not
            // been reached.
            if (ch == '\t') {
                result.ReleaseBuffer(nOut);
                return;
            }
            if (ch == ' ') {
                bAfterSpace = TRUE;
                continue;
            }
            // Only the letters a to z are raised; other characters are copied unchanged, whatever
            // the locale.
            if (bAfterSpace && ch >= 'a' && ch <= 'z')
                ch = char(ch - 'a' + 'A');
            bAfterSpace = FALSE;
            pszOut[nOut++] = ch;
        }
    }
    result.ReleaseBuffer(nOut);
}

BOOL IsFrameKindWithMiniFrames(CWnd* pFrame)
{
    return pFrame->IsKindOf(RUNTIME_CLASS(CZUDPMDIFrameWnd)) || pFrame->IsKindOf(RUNTIME_CLASS(CZUDPFrameWnd)) ||
           pFrame->IsKindOf(RUNTIME_CLASS(CZUDPOleIPFrameWnd));
}

// Child windows customization leaves alone: the bars themselves.
BOOL KeepsEnabledInCustomization(CWnd* pChild)
{
    return pChild->IsKindOf(RUNTIME_CLASS(CDockBar)) || pChild->IsKindOf(RUNTIME_CLASS(CZUDPDockBar)) ||
           pChild->IsKindOf(RUNTIME_CLASS(CZUDPReBar)) || pChild->IsKindOf(RUNTIME_CLASS(CZUDPToolBar));
}

} // namespace

// The order inside matters: pages exist before they are added, and the "All Commands" name is
// loaded before any button is catalogued. Pages that are created but not added remain held by
// their members, and the destructor deletes them too.
CZUDPToolbarCustomize::CZUDPToolbarCustomize(CFrameWnd* pWndParentFrame, BOOL bAutoSetFromMenus, UINT uiFlags,
                                             CList<CRuntimeClass*, CRuntimeClass*>* plistCustomPages)
    : CPropertySheet("", pWndParentFrame, 0), m_pParentFrame(pWndParentFrame),
      m_bAutoSetFromMenus(bAutoSetFromMenus), m_uiFlags(uiFlags),
      m_bMenuAmpersand((uiFlags & ZUDP_CUSTOMIZE_MENU_AMPERS) != 0)
{
    if (plistCustomPages != nullptr) {
        // The list holds classes, not pages; a class that cannot create an object yields null and
        // is skipped.
        for (POSITION pos = plistCustomPages->GetHeadPosition(); pos != nullptr;) {
            CRuntimeClass* pClass = plistCustomPages->GetNext(pos);
            CObject* pObject = pClass != nullptr ? pClass->CreateObject() : nullptr;
            // Only pages can be added; anything else is dropped.
            if (pObject != nullptr && !pObject->IsKindOf(RUNTIME_CLASS(CPropertyPage))) {
                delete pObject;
                pObject = nullptr;
            }
            if (pObject != nullptr)
                m_listCustomPages.AddTail(pObject);
        }
    }
    // The base visual manager offers the Look 2000 option, and no manager
    // of the library withdraws it, so bit 0x004 stays as given.
    m_uiFlags &= ~0x040u;

    m_pCustomizePage = new CZUDPCustomizePage;
    m_pToolbarsPage = new CZUDPToolbarsPage(m_pParentFrame);
    // These makers may return null, so each page is tested before it is used or added.
    m_pKeyboardPage = g_customizePageMakers.keyboardPage(m_pParentFrame, m_bAutoSetFromMenus);
    m_pMenuPage = g_customizePageMakers.menuPage(m_pParentFrame, m_bAutoSetFromMenus);
    m_pMousePage = g_customizePageMakers.mousePage();

    AddPage(m_pCustomizePage);
    AddPage(m_pToolbarsPage);

    // The page is created unless the flag forbids it, but added only if there is a tools manager.
    // A non-null m_pToolsPage therefore does not mean the sheet shows it, which is why OnCommand
    // also asks for its page index.
    if ((m_uiFlags & ZUDP_CUSTOMIZE_NOTOOLS) == 0) {
        m_pToolsPage = g_customizePageMakers.toolsPage();
        if (m_pToolsPage != nullptr && g_userToolsManager != nullptr)
            AddPage(m_pToolsPage);
    }
    // A keyboard page needs both a keyboard manager and a frame with an accelerator table of its
    // own to edit.
    if (m_pKeyboardPage != nullptr && g_keyboardManager != nullptr && CZUDPKeyboardManager::HasFrameTable(m_pParentFrame))
        AddPage(m_pKeyboardPage);
    // Decides two things: whether the Menu page is worth adding without a context menu manager,
    // and whether the Options page shows its menu group.
    const BOOL bHasMenuBar = FrameHasMenuBar(m_pParentFrame);
    if (m_pMenuPage != nullptr && (g_contextMenuManager != nullptr || bHasMenuBar))
        AddPage(m_pMenuPage);
    if (m_pMousePage != nullptr && g_mouseManager != nullptr)
        AddPage(m_pMousePage);
    for (POSITION pos = m_listCustomPages.GetHeadPosition(); pos != nullptr;)
        AddPage(static_cast<CPropertyPage*>(m_listCustomPages.GetNext(pos)));

    m_pOptionsPage = new CZUDPOptionsPage(bHasMenuBar);
    AddPage(m_pOptionsPage);

    CString strTitle;
    strTitle.LoadString(IDS_ZUDP_CUSTOMIZE);
    // Must be loaded before the first AddButton call, because AddCatalogueButton recognises the
    // "All Commands" category by comparing names with this string.
    m_strAllCommands.LoadString(IDS_ZUDP_ALL_COMMANDS);
    m_pCustomizePage->SetAllCategory(m_strAllCommands);
    if (m_pKeyboardPage != nullptr)
        g_customizePageMakers.keyboardAllCategory(m_pKeyboardPage, m_strAllCommands);
    SetTitle(strTitle);

    if (m_bAutoSetFromMenus)
        SetupFromMenus();

    // Added after the menus, so its category follows theirs. The button is made with command 0,
    // which HasRealCommand does not count, so this category is left out of boxes filled without
    // empty categories.
    CString strNewMenu;
    strNewMenu.LoadString(IDS_ZUDP_NEW_MENU);
    CZUDPToolbarMenuButton newMenu(0, nullptr, -1, strNewMenu);
    AddButton(strNewMenu, newMenu);
}

CZUDPToolbarCustomize::~CZUDPToolbarCustomize()
{
    // The lists share their buttons (a button of a named category is listed
    // in "All Commands" too); the buttons are owned apart from the lists.
    for (POSITION pos = m_ButtonsByCategory.GetStartPosition(); pos != nullptr;) {
        CString strName;
        void* pValue = nullptr;
        m_ButtonsByCategory.GetNextAssoc(pos, strName, pValue);
        // Deleting a list frees its nodes only; the buttons it points to are destroyed once each
        // below, however many lists hold them.
        delete static_cast<CObList*>(pValue);
    }
    m_ButtonsByCategory.RemoveAll();
    for (CZUDPToolbarButton* pButton : m_ownedButtons)
        delete pButton;
    m_ownedButtons.clear();
    // The blocks are raw storage, so destructors are called by hand and only for slots that were
    // constructed. Earlier blocks are full, and the last one holds m_nPlainButtonsUsed buttons:
    // with two blocks and 5 used, that is one whole block plus 5.
    for (size_t iBlock = 0; iBlock < m_plainButtonBlocks.size(); ++iBlock) {
        const int nUsed = iBlock + 1 < m_plainButtonBlocks.size() ? kPlainButtonsPerBlock : m_nPlainButtonsUsed;
        for (int i = 0; i < nUsed; ++i)
            reinterpret_cast<CZUDPToolbarButton*>(&m_plainButtonBlocks[iBlock][i])->~CZUDPToolbarButton();
    }
    m_plainButtonBlocks.clear();
    // The sheet owns its pages whether or not they were added; deleting a null pointer is harmless
    // for those never made.
    delete m_pCustomizePage;
    delete m_pToolbarsPage;
    delete m_pKeyboardPage;
    delete m_pMenuPage;
    delete m_pMousePage;
    delete m_pOptionsPage;
    delete m_pToolsPage;
    while (!m_listCustomPages.IsEmpty())
        delete m_listCustomPages.RemoveHead();
    // Clears the global only when it names this sheet, so destroying one that was never opened
    // does not unregister another.
    if (g_customizeSheet == this)
        g_customizeSheet = nullptr;
}

// In-place OLE frames do not qualify here, although IsFrameKindWithMiniFrames accepts them.
BOOL CZUDPToolbarCustomize::FrameHasMenuBar(CFrameWnd* pFrame)
{
    if (pFrame == nullptr)
        return FALSE;
    if (!pFrame->IsKindOf(RUNTIME_CLASS(CZUDPMDIFrameWnd)) && !pFrame->IsKindOf(RUNTIME_CLASS(CZUDPFrameWnd)))
        return FALSE;
    CZUDPFrameImpl* pImpl = FrameImplOf(pFrame);
    return pImpl != nullptr && pImpl->GetMenuBar() != nullptr;
}

// Returns null for a null name or an unknown category. The list stays the sheet's property, and
// pages must not delete it or its buttons.
CObList* CZUDPToolbarCustomize::GetCategoryButtons(LPCTSTR lpszCategory) const
{
    void* pValue = nullptr;
    if (lpszCategory == nullptr || !m_ButtonsByCategory.Lookup(lpszCategory, pValue))
        return nullptr;
    return static_cast<CObList*>(pValue);
}

// Uses the button's own text and path. The menu walk calls AddCatalogueButton directly instead,
// with strings it keeps apart from the button.
void CZUDPToolbarCustomize::AddButton(LPCTSTR lpszCategory, const CZUDPToolbarButton& button, int iInsertBefore)
{
    AddCatalogueButton(lpszCategory, button, button.text, button.menuPath, iInsertBefore);
}

// Settles the display text first and only then files the button. The text comes from the tool's
// label for a user tool, otherwise from the caller, and failing that from the command's string
// resource. A button still without text is not listed.
void CZUDPToolbarCustomize::AddCatalogueButton(LPCTSTR lpszCategory, const CZUDPToolbarButton& button,
                                               LPCTSTR lpszText, LPCTSTR lpszMenuPath, int iInsertBefore)
{
    // Blocked commands and buttons that do not allow customization are left out of every category.
    if (lpszCategory == nullptr || !button.IsCustomizable() || g_blockedCommands.Find(button.commandId) != nullptr)
        return;
    const BOOL bAllCommands = m_strAllCommands.Compare(lpszCategory) == 0;

    // Processed in a string kept for the purpose: its room serves every
    // command of a catalogue.
    CString& strText = m_strCatalogueText;
    strText = lpszText;
    strText.Trim();

    BOOL bUserTool = FALSE;
    // A command inside the user tools' id range with no tool behind it is an unused slot and is
    // skipped. For a real tool the label replaces whatever text the caller gave.
    if (g_userToolsManager != nullptr && button.commandId >= g_userToolsManager->GetToolsFirstCmdId() &&
        button.commandId <= g_userToolsManager->GetToolsLastCmdId()) {
        CZUDPUserTool* pTool = g_userToolsManager->FindToolByCommand(button.commandId);
        if (pTool == nullptr)
            return;
        strText = pTool->m_strLabel;
        bUserTool = TRUE;
    }

    if (!strText.IsEmpty()) {
        if (!m_bMenuAmpersand)
            RemoveAmpersands(strText);
        CutAtTab(strText);
    } else {
        CString strResource;
        // Command strings have the form "prompt\nname", and the name is what gets listed: "Save
        // the document\nSave" yields "Save". Popups and command 0 have no such string, and a
        // string without a line break leaves the text empty.
        if (button.commandId != 0 && button.commandId != (UINT)-1 && strResource.LoadString(button.commandId)) {
            const int iNewLine = strResource.Find('\n');
            if (iNewLine >= 0)
                strText = strResource.Mid(iNewLine + 1);
        }
        if (strText.IsEmpty() && bAllCommands)
            return;
    }
    if (strText.IsEmpty())
        return;

    // A command listed in the category already is not listed again, nor
    // added to All Commands a second time.  The copy a named category gets
    // is the one All Commands lists: both would be made from the same
    // button with the same processed text.
    const CatalogueEntry entry{button, lpszText, lpszMenuPath, bUserTool};
    // Filled by the first insertion and handed to the second, so both lists point to one button.
    // If the named category already has the command, the second call is not made.
    CZUDPToolbarButton* pCopy = nullptr;
    if (InsertCatalogueCopy(lpszCategory, bAllCommands, entry, iInsertBefore, pCopy) && !bAllCommands)
        InsertCatalogueCopy(m_strAllCommands, TRUE, entry, -1, pCopy);
}

// Open addressing with linear probing. The mask works as a remainder because the table size is a
// power of two. An empty slot is recognised by its null button, not by its command, so command 0
// is a usable key.
CZUDPToolbarButton* CZUDPToolbarCustomize::CommandIndex::Find(UINT uiCmd) const
{
    if (slots.empty())
        return nullptr;
    const size_t mask = slots.size() - 1;
    for (size_t i = Hash(uiCmd) & mask;; i = (i + 1) & mask) {
        if (slots[i].second == nullptr)
            return nullptr;
        if (slots[i].first == uiCmd)
            return slots[i].second;
    }
}

void CZUDPToolbarCustomize::CommandIndex::Insert(UINT uiCmd, CZUDPToolbarButton* pButton)
{
    // At most half full, so that a search always meets an empty slot.
    if ((used + 1) * 2 > slots.size()) {
        std::vector<std::pair<UINT, CZUDPToolbarButton*>> old;
        old.swap(slots);
        // The first insertion makes 64 slots. With 32 in use the next one needs (32 + 1) * 2 = 66,
        // more than 64, so the table doubles to 128. Entries are inserted anew because their
        // places depend on the mask; the larger table cannot grow again during that.
        slots.assign(old.empty() ? 64 : old.size() * 2, {0u, nullptr});
        used = 0;
        for (const auto& slot : old)
            if (slot.second != nullptr)
                Insert(slot.first, slot.second);
    }
    const size_t mask = slots.size() - 1;
    size_t i = Hash(uiCmd) & mask;
    while (slots[i].second != nullptr && slots[i].first != uiCmd)
        i = (i + 1) & mask;
    // Only a new command raises the count; inserting a known one replaces its button in the same
    // slot.
    if (slots[i].second == nullptr)
        ++used;
    slots[i] = {uiCmd, pButton};
}

// Returns TRUE only when the button was added to this category. A null pCopy asks for a new copy
// and receives it; a non-null one is filed as it is. The text comes from m_strCatalogueText, which
// AddCatalogueButton must have prepared.
BOOL CZUDPToolbarCustomize::InsertCatalogueCopy(LPCTSTR lpszCategory, BOOL bAllCommands, const CatalogueEntry& entry,
                                                int iInsertBefore, CZUDPToolbarButton*& pCopy)
{
    const CZUDPToolbarButton& button = entry.button;
    const BOOL bPopupButton = button.commandId == (UINT)-1;
    CObList* pCategory = GetCategoryButtons(lpszCategory);
    if (pCategory != nullptr) {
        // The index answers the duplicate test without walking the list, which matters with
        // thousands of commands. It has to be kept in step with the list on every insertion.
        const CategoryIndex& index = m_categoryIndex[pCategory];
        CZUDPToolbarButton* pListed = nullptr;
        // All popups share command -1, so they are told apart by text instead. The key is the text
        // as passed in, not the trimmed and cut one that is displayed.
        if (bPopupButton) {
            auto it = index.popupsByText.find(std::string(entry.lpszText));
            if (it != index.popupsByText.end())
                pListed = it->second;
        } else {
            pListed = index.byCommand.Find(button.commandId);
        }
        // A duplicate is refused, but it may still supply a text to a listed button that has none.
        if (pListed != nullptr) {
            if (pListed->text.IsEmpty())
                pListed->text = entry.lpszText;
            return FALSE;
        }
    } else {
        pCategory = new CObList;
        m_ButtonsByCategory.SetAt(lpszCategory, pCategory);
        // "All Commands" is kept out of the names list because the category fillers append it
        // themselves at the end.
        if (!bAllCommands)
            m_ButtonsByName.AddTail(lpszCategory);
    }

    CZUDPToolbarButton* pNew = pCopy;
    if (pNew == nullptr) {
        pNew = NewCatalogueButton(button.GetRuntimeClass());
        if (pNew == nullptr)
            return FALSE;
        // CopyFrom must come first: it takes over the source's text and path, which are then
        // replaced with the processed ones.
        pNew->CopyFrom(button);
        // A button with items of its own (a combo box) takes them from its
        // copies on the live toolbars; the catalogue's text and path stay.
        pNew->SyncWithOtherCopies();
        pNew->text = m_strCatalogueText;
        pNew->menuPath = entry.lpszMenuPath;
        if (entry.bUserTool)
            pNew->imageIndex = 0;
        pCopy = pNew;
    }

    // The index is fetched again because a category created above has had none until now; the
    // lookup makes an empty one.
    CategoryIndex& index = m_categoryIndex[pCategory];
    if (bPopupButton)
        index.popupsByText.emplace(std::string(entry.lpszText), pNew);
    else
        index.byCommand.Insert(button.commandId, pNew);

    // A position past the end finds nothing and the button is appended. In a list of five, 2 makes
    // it the third entry; in a list of two, it goes last.
    POSITION posBefore = iInsertBefore >= 0 ? pCategory->FindIndex(iInsertBefore) : nullptr;
    if (posBefore != nullptr)
        pCategory->InsertBefore(posBefore, pNew);
    else
        pCategory->AddTail(pNew);
    return TRUE;
}

// Every button returned belongs to the sheet, through a block or through m_ownedButtons, and
// callers must not delete it. Null means the class could not create an object or created something
// other than a toolbar button.
CZUDPToolbarButton* CZUDPToolbarCustomize::NewCatalogueButton(CRuntimeClass* pClass)
{
    // Plain command buttons (nearly the whole catalogue: every menu command)
    // come from blocks, a few hundred per allocation; a catalogue of
    // thousands of commands would otherwise cost thousands of allocations.
    // A button is constructed in its block only when it is needed.
    if (pClass == RUNTIME_CLASS(CZUDPToolbarButton)) {
        // A new block is started when there is none or the last is full. Existing blocks never
        // move, so pointers held by the category lists stay valid.
        if (m_plainButtonBlocks.empty() || m_nPlainButtonsUsed == kPlainButtonsPerBlock) {
            m_plainButtonBlocks.emplace_back(new PlainButtonSlot[kPlainButtonsPerBlock]);
            m_nPlainButtonsUsed = 0;
        }
        CZUDPToolbarButton* pButton = new (&m_plainButtonBlocks.back()[m_nPlainButtonsUsed]) CZUDPToolbarButton;
        // Counted only after construction has succeeded, since the destructor destroys exactly the
        // counted slots.
        ++m_nPlainButtonsUsed;
        return pButton;
    }
    CObject* pObject = pClass != nullptr ? pClass->CreateObject() : nullptr;
    if (pObject == nullptr || !pObject->IsKindOf(RUNTIME_CLASS(CZUDPToolbarButton))) {
        delete pObject;
        return nullptr;
    }
    // Classes derived from the plain button may be larger than a slot, so they are allocated
    // singly and recorded here for the destructor.
    m_ownedButtons.push_back(static_cast<CZUDPToolbarButton*>(pObject));
    return m_ownedButtons.back();
}

// Walks one menu and calls itself for each sub-menu. A top-level popup's name becomes the
// category, and deeper levels keep it while the path grows. Without automatic setup neither is
// passed down, so those commands go to "All Commands" alone. The popups themselves are catalogued
// only when bPopup is set.
void CZUDPToolbarCustomize::AddMenuCommands(const CMenu* pMenu, BOOL bPopup, LPCTSTR lpszCategory,
                                            LPCTSTR lpszMenuPath)
{
    if (pMenu == nullptr || pMenu->GetSafeHmenu() == nullptr)
        return;
    const HMENU hMenu = pMenu->GetSafeHmenu();
    BOOL bWindowsMenu = FALSE;
    const int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; ++i) {
        // Id, sub-menu and text in one call: an item with a sub-menu is a
        // popup (command -1) whatever its id says.
        char szText[512] = "";
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = szText;
        info.cch = UINT(sizeof(szText));
        if (!::GetMenuItemInfoA(hMenu, UINT(i), TRUE, &info))
            continue;
        const HMENU hSub = info.hSubMenu;
        const UINT uiCmd = hSub != nullptr ? (UINT)-1 : info.wID;
        // Separators have id 0 and name no command.
        if (uiCmd == 0)
            continue;
        if (!m_bMenuAmpersand) {
            // Strips in place: the write position never passes the read position, so one buffer is
            // enough.
            char* pszOut = szText;
            for (const char* psz = szText; *psz != '\0'; ++psz)
                if (*psz != '&')
                    *pszOut++ = *psz;
            *pszOut = '\0';
        }

        if (uiCmd == (UINT)-1) {
            const CString strText(szText);
            CString strCategory = strText;
            RemoveAmpersands(strCategory);
            // Inside a category the sub-menu's own name is not used as one: commands under File,
            // Send To are listed under File.
            if (lpszCategory != nullptr)
                strCategory = lpszCategory;
            UINT uiTearOffId = 0;
            if (g_tearOffManager != nullptr)
                uiTearOffId = CZUDPTearOffBarManager::ExtractIdFromMenuText(strCategory);
            CMenu* pSub = CMenu::FromHandle(hSub);
            if (m_bAutoSetFromMenus) {
                if (bPopup) {
                    CZUDPToolbarMenuButton menuButton((UINT)-1, hSub, -1, strText);
                    menuButton.SetTearOffId(uiTearOffId);
                    AddButton(strCategory, menuButton, -1);
                }
                // Levels are joined without a separator, and MakeMenuPath tidies the result.
                // "File" and "Send To" give "FileSend To", and with the item "Mail Recipient" the
                // final path is "FileSendToMailRecipient".
                const CString strPath = CString(lpszMenuPath != nullptr ? lpszMenuPath : "") + strText;
                AddMenuCommands(pSub, bPopup, strCategory, strPath);
            } else {
                AddMenuCommands(pSub, bPopup, nullptr, nullptr);
            }
            continue;
        }

        // Noted only for the level being walked, since each recursive call has its own flag, and
        // only when bPopup is set.
        if (bPopup && uiCmd >= kFirstWindowCommand && uiCmd < kFirstWindowCommand + kWindowCommandCount)
            bWindowsMenu = TRUE;
        // The placeholder item stands for the user's tools, so it is replaced by one button per
        // tool and not listed itself.
        if (lpszCategory != nullptr && g_userToolsManager != nullptr && g_userToolsManager->IsToolsPlaceholder(uiCmd)) {
            AddUserTools(lpszCategory);
            continue;
        }
        // The text and the path go to the catalogue's copy only: the
        // button made here carries the command and its image.
        const CZUDPToolbarButton button(uiCmd, -1, nullptr);
        // An item without text of its own is named by its command's string;
        // a path of the menu's name alone would name no command.
        LPCTSTR lpszItemPath = "";
        if (lpszMenuPath != nullptr && szText[0] != '\0') {
            MakeMenuPath(m_strCatalogueMenuPath, lpszMenuPath, szText);
            lpszItemPath = m_strCatalogueMenuPath;
        }
        // Items directly on the walked menu have no category and are filed under "All Commands"
        // only.
        AddCatalogueButton(lpszCategory != nullptr ? lpszCategory : (LPCTSTR)m_strAllCommands, button, szText,
                           lpszItemPath, -1);
    }
    // A Windows menu lists the MDI frame's windows dialog too, when the
    // frame offers one.
    if (bWindowsMenu && lpszCategory != nullptr) {
        if (CZUDPMDIFrameWnd* pMDIFrame = DYNAMIC_DOWNCAST(CZUDPMDIFrameWnd, m_pParentFrame)) {
            const UINT uiDialogCmd = pMDIFrame->GetWindowsDialogCommand();
            const CString& strLabel = pMDIFrame->GetWindowsDialogLabel();
            if (uiDialogCmd != 0 && !strLabel.IsEmpty())
                AddButton(lpszCategory, CZUDPToolbarButton(uiDialogCmd, -1, strLabel), -1);
        }
    }
}

// Catalogues the document types' shared menus before the frame's own. A command repeated within a
// category keeps its first button, so the templates' version wins. FALSE means that no frame menu
// was found; the templates' commands have been added by then all the same.
BOOL CZUDPToolbarCustomize::SetupFromMenus()
{
    if (CWinApp* pApp = AfxGetApp()) {
        for (POSITION pos = pApp->GetFirstDocTemplatePosition(); pos != nullptr;) {
            CDocTemplate* pTemplate = pApp->GetNextDocTemplate(pos);
            if (pTemplate == nullptr || !pTemplate->IsKindOf(RUNTIME_CLASS(CMultiDocTemplate)))
                continue;
            if (pTemplate->m_hMenuShared != nullptr)
                AddMenuCommands(CMenu::FromHandle(pTemplate->m_hMenuShared), FALSE);
        }
    }
    if (m_pParentFrame == nullptr)
        return FALSE;
    // The frame's stored default menu comes first; the menu bar's default menu serves when the
    // frame holds none.
    HMENU hMenu = m_pParentFrame->m_hMenuDefault;
    if (hMenu == nullptr) {
        CZUDPFrameImpl* pImpl = FrameImplOf(m_pParentFrame);
        if (pImpl != nullptr && pImpl->GetMenuBar() != nullptr)
            hMenu = pImpl->GetMenuBar()->GetDefaultMenu();
    }
    if (hMenu == nullptr)
        return FALSE;
    AddMenuCommands(CMenu::FromHandle(hMenu), FALSE);
    return TRUE;
}

// AddCatalogueButton looks the tool up again by its command id and takes the label from there, so
// the id must be the tool's real one.
BOOL CZUDPToolbarCustomize::AddUserTools(LPCTSTR lpszCategory)
{
    if (g_userToolsManager == nullptr || lpszCategory == nullptr)
        return FALSE;
    const CObList& tools = g_userToolsManager->GetUserTools();
    for (POSITION pos = tools.GetHeadPosition(); pos != nullptr;) {
        CZUDPUserTool* pTool = static_cast<CZUDPUserTool*>(tools.GetNext(pos));
        CZUDPToolbarButton button(pTool->m_uiCmdId, 0, pTool->m_strLabel);
        AddButton(lpszCategory, button, -1);
    }
    return TRUE;
}

namespace {

// Command 0 and the popups' -1 do not count, so a category of popups alone is treated as empty.
BOOL HasRealCommand(const CObList& list)
{
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        const UINT uiCmd = static_cast<CZUDPToolbarButton*>(list.GetNext(pos))->commandId;
        if (uiCmd != 0 && uiCmd != (UINT)-1)
            return TRUE;
    }
    return FALSE;
}

} // namespace

// Each item's data is the category's button list, lent by the sheet and not to be deleted by the
// box's user. Unless bAddEmpty is set, categories without a real command are skipped. "All
// Commands" is always added, even when nothing has been catalogued, and then its data is null.
void CZUDPToolbarCustomize::FillCategoriesListBox(CListBox& wndCategory, BOOL bAddEmpty) const
{
    for (POSITION pos = m_ButtonsByName.GetHeadPosition(); pos != nullptr;) {
        const CString& strName = m_ButtonsByName.GetNext(pos);
        CObList* pList = GetCategoryButtons(strName);
        if (pList == nullptr || (!bAddEmpty && !HasRealCommand(*pList)))
            continue;
        // The box may sort its items, so the data is attached at the index AddString returns.
        const int iItem = wndCategory.AddString(strName);
        wndCategory.SetItemDataPtr(iItem, pList);
    }
    const int iItem = wndCategory.AddString(m_strAllCommands);
    wndCategory.SetItemDataPtr(iItem, GetCategoryButtons(m_strAllCommands));
}

// The combo box counterpart of FillCategoriesListBox, with the same rules for skipped categories
// and item data.
void CZUDPToolbarCustomize::FillCategoriesComboBox(CComboBox& wndCategory, BOOL bAddEmpty) const
{
    for (POSITION pos = m_ButtonsByName.GetHeadPosition(); pos != nullptr;) {
        const CString& strName = m_ButtonsByName.GetNext(pos);
        CObList* pList = GetCategoryButtons(strName);
        if (pList == nullptr || (!bAddEmpty && !HasRealCommand(*pList)))
            continue;
        const int iItem = wndCategory.AddString(strName);
        wndCategory.SetItemDataPtr(iItem, pList);
    }
    const int iItem = wndCategory.AddString(m_strAllCommands);
    wndCategory.SetItemDataPtr(iItem, GetCategoryButtons(m_strAllCommands));
}

void CZUDPToolbarCustomize::FillAllCommandsList(CListBox& wndListOfCommands) const
{
    wndListOfCommands.ResetContent();
    CObList* pAll = GetCategoryButtons(m_strAllCommands);
    if (pAll == nullptr)
        return;
    for (POSITION pos = pAll->GetHeadPosition(); pos != nullptr;) {
        CZUDPToolbarButton* pButton = static_cast<CZUDPToolbarButton*>(pAll->GetNext(pos));
        // The menu path is preferred because it tells apart commands with the same text in
        // different menus; buttons without one show their text.
        const int iItem = wndListOfCommands.AddString(pButton->menuPath.IsEmpty() ? pButton->text : pButton->menuPath);
        wndListOfCommands.SetItemData(iItem, pButton->commandId);
    }
}

// Returns the text of the first button with this command, or null. The pointer leads into that
// button's string, so it must not be kept beyond the sheet's life or a change of the text.
LPCTSTR CZUDPToolbarCustomize::GetCommandName(UINT uiCmd) const
{
    CObList* pAll = GetCategoryButtons(m_strAllCommands);
    if (pAll == nullptr)
        return nullptr;
    for (POSITION pos = pAll->GetHeadPosition(); pos != nullptr;) {
        CZUDPToolbarButton* pButton = static_cast<CZUDPToolbarButton*>(pAll->GetNext(pos));
        if (pButton->commandId == uiCmd)
            return pButton->text;
    }
    return nullptr;
}

// Compares whole texts exactly, so a difference in case or an ampersand makes another name.
int CZUDPToolbarCustomize::GetCountInCategory(LPCTSTR lpszItemName, const CObList& lstCommands) const
{
    if (lpszItemName == nullptr)
        return 0;
    int nCount = 0;
    for (POSITION pos = lstCommands.GetHeadPosition(); pos != nullptr;) {
        if (static_cast<CZUDPToolbarButton*>(lstCommands.GetNext(pos))->text == lpszItemName)
            ++nCount;
    }
    return nCount;
}

// Switches both the frame and the toolbars. Entering disables the frame's children except the
// bars, leaving enables them, and in both cases the frame is told by message once the toolbars are
// in the new mode.
void CZUDPToolbarCustomize::SetFrameCustMode(BOOL bCustMode)
{
    // Without a frame window there is nothing to enable or notify, but the toolbars must still
    // change mode. This also lets the mode end when the frame's window has already gone.
    if (m_pParentFrame == nullptr || m_pParentFrame->GetSafeHwnd() == nullptr) {
        CZUDPToolBar::SetCustomizeMode(bCustMode);
        return;
    }
    CWaitCursor wait;
    // The handles are collected before any window is touched, because enabling runs window code
    // that could reorder or destroy siblings during the walk. That is also why each handle is
    // checked again before use.
    std::vector<HWND> children;
    for (HWND hChild = ::GetWindow(m_pParentFrame->m_hWnd, GW_CHILD); hChild != nullptr;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        children.push_back(hChild);
    for (HWND hChild : children) {
        if (!::IsWindow(hChild))
            continue;
        // Only windows with a permanent object can be recognised as bars; a child without one is
        // disabled like the rest.
        CWnd* pChild = CWnd::FromHandlePermanent(hChild);
        if (pChild != nullptr && KeepsEnabledInCustomization(pChild))
            continue;
        ::EnableWindow(hChild, !bCustMode);
    }

    if (IsFrameKindWithMiniFrames(m_pParentFrame)) {
        if (CZUDPDockManager* pDockManager = DockManagerOfFrame(m_pParentFrame)) {
            const CObList& miniFrames = pDockManager->GetMiniFrames();
            for (POSITION pos = miniFrames.GetHeadPosition(); pos != nullptr;) {
                CZUDPMiniFrameWnd* pMiniFrame = static_cast<CZUDPMiniFrameWnd*>(miniFrames.GetNext(pos));
                if (pMiniFrame == nullptr || pMiniFrame->GetSafeHwnd() == nullptr)
                    continue;
                // A floating toolbar stays usable so that it can be edited; mini frames hosting
                // other bars, or none, are switched like the frame's children.
                CWnd* pBar = pMiniFrame->GetHostedBar();
                if (pBar != nullptr && pBar->IsKindOf(RUNTIME_CLASS(CZUDPBaseToolBar)))
                    continue;
                pMiniFrame->EnableWindow(!bCustMode);
            }
        }
    }

    // Holds back repainting while the bars are rearranged. The system allows one locked window at
    // a time, so the lock can fail, and it is released only if it was obtained here.
    const BOOL bLocked = m_pParentFrame->LockWindowUpdate();
    CZUDPToolBar::SetCustomizeMode(bCustMode);
    m_pParentFrame->SendMessage(ZUDTOOLBAR_CUSTOMIZE, WPARAM(bCustMode), 0);
    if (bLocked)
        m_pParentFrame->UnlockWindowUpdate();

    if (!bCustMode) {
        // The focus message is posted, not sent, so it is handled after the present call has
        // finished. The frame itself receives it when there is no active child frame with a
        // window.
        CFrameWnd* pActive = m_pParentFrame->GetActiveFrame();
        if (pActive == nullptr || pActive->GetSafeHwnd() == nullptr)
            pActive = m_pParentFrame;
        pActive->PostMessage(WM_SETFOCUS);
    }
}

void CZUDPToolbarCustomize::ShowToolBar(CZUDPToolBar* pToolBar, BOOL bShow)
{
    if (m_pToolbarsPage != nullptr)
        m_pToolbarsPage->ShowToolBar(pToolBar, bShow);
}

// Customize mode begins only once the window exists; if creation fails the frame is left as it
// was. The sheet is mirrored when its frame uses a right-to-left layout.
BOOL CZUDPToolbarCustomize::Create()
{
    DWORD dwExStyle = 0;
    if (m_pParentFrame != nullptr && m_pParentFrame->GetSafeHwnd() != nullptr &&
        (m_pParentFrame->GetExStyle() & WS_EX_LAYOUTRTL))
        dwExStyle |= WS_EX_LAYOUTRTL;
    // The system's sheet enables its Help button, as each page becomes
    // active, only for a page that says it has help: every page says so
    // while the sheet has its Help button, or the button goes dead at the
    // first change of page.
    if (!(m_uiFlags & ZUDP_CUSTOMIZE_NOHELP)) {
        for (int i = 0; i < GetPageCount(); ++i)
            GetPage(i)->m_psp.dwFlags |= PSP_HASHELP;
    }
    if (!CPropertySheet::Create(m_pParentFrame, (DWORD)-1, dwExStyle))
        return FALSE;
    SetFrameCustMode(TRUE);
    return TRUE;
}

// TRUE only when the dialog ends with OK; otherwise the caller should treat the image as not
// edited.
BOOL CZUDPToolbarCustomize::OnEditToolbarMenuImage(CWnd* pWndParent, CBitmap& bitmap, int nBitsPerPixel)
{
    CZUDPImageEditDlg dlg(&bitmap, pWndParent, nBitsPerPixel);
    return dlg.DoModal() == IDOK;
}

BOOL CZUDPToolbarCustomize::OnInitDialog()
{
    const BOOL bResult = CPropertySheet::OnInitDialog();

    // Pages apply at once: the sheet has nothing to confirm or apply, and
    // its Cancel button is its Close button.
    for (UINT uiId : {UINT(IDOK), UINT(ID_APPLY_NOW)}) {
        if (CWnd* pButton = GetDlgItem(int(uiId))) {
            pButton->ShowWindow(SW_HIDE);
            pButton->EnableWindow(FALSE);
        }
    }
    CWnd* pClose = GetDlgItem(IDCANCEL);
    CRect rectClose;
    if (pClose != nullptr) {
        pClose->ShowWindow(SW_SHOW);
        pClose->EnableWindow(TRUE);
        // The default style moves from OK to Close, and DM_SETDEFID tells the dialog as well, so
        // that Enter presses the visible button and not the hidden one.
        if (CWnd* pOK = GetDlgItem(IDOK))
            pOK->ModifyStyle(BS_DEFPUSHBUTTON, 0);
        pClose->ModifyStyle(0, BS_DEFPUSHBUTTON);
        SendMessage(DM_SETDEFID, IDCANCEL);
        CString strClose;
        strClose.LoadString(IDS_ZUDP_CLOSE);
        pClose->SetWindowText(strClose);

        // Measured before the sheet grows, and converted to client coordinates because the buttons
        // are placed relative to the client area.
        pClose->GetWindowRect(rectClose);
        ScreenToClient(rectClose);
        CRect rectSheet;
        GetWindowRect(rectSheet);
        // Makes room for the button row: a button 23 pixels high adds 23 + 16 = 39 pixels. The
        // client area is read afterwards; if it is 400 wide and the button 75, Close is placed at
        // x = 400 - 75 - 8 = 317.
        SetWindowPos(nullptr, 0, 0, rectSheet.Width(), rectSheet.Height() + rectClose.Height() + 16,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CRect rectClient;
        GetClientRect(rectClient);
        pClose->SetWindowPos(nullptr, rectClient.Width() - rectClose.Width() - 8, rectClose.top + 4, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    if (CWnd* pHelp = GetDlgItem(IDHELP)) {
        if (m_uiFlags & ZUDP_CUSTOMIZE_NOHELP) {
            pHelp->ShowWindow(SW_HIDE);
            pHelp->EnableWindow(FALSE);
        } else {
            // The existing button's window is taken over, not replaced, so it keeps its id and its
            // clicks still reach OnCommand as IDHELP.
            m_btnHelp.SubclassWindow(pHelp->GetSafeHwnd());
            m_btnHelp.ShowWindow(SW_SHOW);
            m_btnHelp.EnableWindow(TRUE);
            // The high colour picture is used only with at least 16 bits per pixel, no contrast
            // scheme and the environment's consent; otherwise the plain one is loaded.
            const BOOL bHighColor = g_uiEnvironment.m_bitsPerPixel >= 16 &&
                                    !g_uiEnvironment.IsContrastColorScheme() && g_uiEnvironment.m_highColorImages;
            m_btnHelp.SetImagesFromResources(bHighColor ? IDB_ZUDP_HELP_HICOLOR : IDB_ZUDP_HELP);
            // The text goes before SizeToContent so that the button is sized for the image alone.
            m_btnHelp.SetWindowText("");
            m_btnHelp.SizeToContent();
            m_btnHelp.SetWindowPos(nullptr, 8, rectClose.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    return bResult;
}

BOOL CZUDPToolbarCustomize::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case IDCANCEL:
        // Closing is refused while the user tools are not valid, and the Tools page is brought
        // forward so they can be corrected. This applies only if that page is in the sheet, since
        // otherwise the user could not reach it.
        if (g_userToolsManager != nullptr && m_pToolsPage != nullptr && GetPageIndex(m_pToolsPage) >= 0 &&
            !CheckToolsValidity(g_userToolsManager->GetUserTools())) {
            if (GetActivePage() != m_pToolsPage)
                SetActivePage(m_pToolsPage);
            return TRUE;
        }
        // Ends in PostNcDestroy, which deletes this object, so no member may be touched after the
        // call.
        DestroyWindow();
        return TRUE;
    case IDHELP:
        OnHelpRequest();
        return TRUE;
    default:
        return CPropertySheet::OnCommand(wParam, lParam);
    }
}

// The frame supplies the help: it receives the active page's index and the sheet itself. Nothing
// happens when the frame has no window.
void CZUDPToolbarCustomize::OnHelpRequest()
{
    if (m_pParentFrame != nullptr && m_pParentFrame->GetSafeHwnd() != nullptr)
        m_pParentFrame->SendMessage(ZUDTOOLBAR_CUSTOMIZEHELP, WPARAM(GetActiveIndex()), LPARAM(this));
}

namespace {

// The control a right click landed on.  A control's request for its
// context menu reaches the sheet through its parents, each handing it on
// as its own: the page comes with it, and the control is the window under
// the point inside it, as the system finds it (a group box lying over its
// controls lets the point through).  From the keyboard (no point) the
// window given is it.
HWND CustomizeHelpTarget(HWND hWnd, LPARAM lParam)
{
    if (hWnd == nullptr || !::IsWindow(hWnd) || lParam == LPARAM(-1))
        return hWnd;
    // The halves are taken as signed, because screens left of or above the main one have negative
    // coordinates: 0xFFF6 means -10, not 65526.
    const POINT ptScreen = {short(LOWORD(lParam)), short(HIWORD(lParam))};
    const HWND hUnder = ::WindowFromPoint(ptScreen);
    return hUnder != nullptr && ::IsChild(hWnd, hUnder) ? hUnder : hWnd;
}

} // namespace

LRESULT CZUDPToolbarCustomize::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        // The base class goes first, and a result of -1 means creation failed, so the global is
        // not set to a sheet that will have no window.
        const LRESULT lResult = CPropertySheet::WindowProc(message, wParam, lParam);
        if (lResult == -1)
            return lResult;
        g_customizeSheet = this;
        if (m_uiFlags & ZUDP_CUSTOMIZE_CONTEXT_HELP)
            ModifyStyleEx(0, WS_EX_CONTEXTHELP);
        return lResult;
    }
    case WM_HELP: {
        const HELPINFO* pHelpInfo = reinterpret_cast<const HELPINFO*>(lParam);
        // With context help on, help for a control opens as a popup for that control; requests of
        // other kinds, or without the flag, go to the frame.
        if ((m_uiFlags & ZUDP_CUSTOMIZE_CONTEXT_HELP) && pHelpInfo != nullptr &&
            pHelpInfo->iContextType == HELPINFO_WINDOW) {
            CWinApp* pApp = AfxGetApp();
            if (pApp != nullptr)
                pApp->WinHelp(DWORD_PTR(pHelpInfo->iCtrlId) + 0x41000, HELP_CONTEXTPOPUP);
        } else {
            OnHelpRequest();
        }
        return TRUE;
    }
    case WM_CONTEXTMENU:
        // Without the context help flag the message takes the ordinary route to the base class.
        if (m_uiFlags & ZUDP_CUSTOMIZE_CONTEXT_HELP) {
            if (CZUDPWorkspace* pWorkspace = GetWorkspaceInstance())
                pWorkspace->OnWinHelp(CWnd::FromHandle(CustomizeHelpTarget(HWND(wParam), lParam)),
                                      DWORD_PTR(g_customizeHelpIds));
            return 0;
        }
        break;
    default:
        break;
    }
    return CPropertySheet::WindowProc(message, wParam, lParam);
}

// Runs as the window's last step. The global is cleared first, so code reached while customize
// mode ends no longer finds this sheet. The object deletes itself last, so it must have been made
// with new and its creator must not delete it after the window closes.
void CZUDPToolbarCustomize::PostNcDestroy()
{
    g_customizeSheet = nullptr;
    SetFrameCustMode(FALSE);
    CPropertySheet::PostNcDestroy();
    delete this;
}
