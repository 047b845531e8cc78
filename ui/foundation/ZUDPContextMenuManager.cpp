#include "ui/foundation/ZUDPContextMenuManager.h"

#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPTrackedPopupMenu.h"
#include "ui/foundation/ZUDPMenuHash.h"
#include "ui/foundation/ZUDPRegistry.h"

#include <memory>

IMPLEMENT_DYNCREATE(CZUDPContextMenuManager, CObject)

CZUDPContextMenuManager* g_contextMenuManager = nullptr;

namespace {

const char kContextMenuSection[] = "ZUDContextMenuManager";
// A menu's buttons take a few kilobytes; anything far beyond is no snapshot.
const UINT kMaxSnapshotBytes = 1u << 20;

CString MenuValueName(UINT uiMenuResId)
{
    CString name;
    name.Format("Menu-%u", uiMenuResId);
    return name;
}

} // namespace

CZUDPContextMenuManager::CZUDPContextMenuManager()
{
    g_contextMenuManager = this;
}

CZUDPContextMenuManager::~CZUDPContextMenuManager()
{
    if (g_contextMenuManager == this)
        g_contextMenuManager = nullptr;
    while (!m_ownedMenus.IsEmpty())
        ::DestroyMenu(m_ownedMenus.RemoveHead());
}

BOOL CZUDPContextMenuManager::AddMenu(LPCTSTR lpszName, UINT uiMenuResId)
{
    HMENU hMenu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(uiMenuResId));
    if (hMenu == nullptr)
        return FALSE;
    if (!AddMenu(lpszName, uiMenuResId, hMenu)) {
        ::DestroyMenu(hMenu);
        return FALSE;
    }
    return TRUE;
}

BOOL CZUDPContextMenuManager::AddMenu(LPCTSTR lpszName, UINT uiMenuResId, HMENU hMenu)
{
    if (lpszName == nullptr || *lpszName == '\0' || hMenu == nullptr)
        return FALSE;
    HMENU hPopup = ::GetSubMenu(hMenu, 0);
    if (hPopup == nullptr)
        return FALSE;
    m_ownedMenus.AddTail(hMenu);
    // One resource id is one menu, whose edits are stored under the id: a
    // name registered for an id already registered names that menu (a menu
    // of its own would keep edits the save never sees).
    HMENU hRegistered = nullptr;
    if (m_menusById.Lookup(uiMenuResId, hRegistered))
        hPopup = hRegistered;
    m_menusById.SetAt(uiMenuResId, hPopup);
    m_menusByName.SetAt(lpszName, hPopup);
    return TRUE;
}

HMENU CZUDPContextMenuManager::FindMenuByName(LPCTSTR lpszName, UINT* puiOrigResID) const
{
    if (puiOrigResID != nullptr)
        *puiOrigResID = 0;
    HMENU hMenu = nullptr;
    if (lpszName == nullptr || !m_menusByName.Lookup(lpszName, hMenu))
        return nullptr;
    if (puiOrigResID != nullptr) {
        for (POSITION pos = m_menusById.GetStartPosition(); pos != nullptr;) {
            UINT uiId = 0;
            HMENU hById = nullptr;
            m_menusById.GetNextAssoc(pos, uiId, hById);
            if (hById == hMenu) {
                *puiOrigResID = uiId;
                break;
            }
        }
    }
    return hMenu;
}

void CZUDPContextMenuManager::ListMenuNames(CStringList& listOfNames) const
{
    listOfNames.RemoveAll();
    for (POSITION pos = m_menusByName.GetStartPosition(); pos != nullptr;) {
        CString name;
        HMENU hMenu = nullptr;
        m_menusByName.GetNextAssoc(pos, name, hMenu);
        listOfNames.AddTail(name);
    }
}

UINT CZUDPContextMenuManager::TrackMenuForCommand(HMENU hmenuPopup, int x, int y, CWnd* pWndOwner, BOOL bRightAlign)
{
    return TrackLibraryPopupMenu(hmenuPopup, x, y, pWndOwner, bRightAlign);
}

BOOL CZUDPContextMenuManager::ShowPopupMenu(HMENU hmenuPopup, int x, int y, CWnd* pWndOwner, BOOL bOwnMessage,
                                            BOOL bRightButton, BOOL bAutoDestroy)
{
    // The library's popup takes either button's clicks.
    (void)bRightButton;
    if (hmenuPopup == nullptr || !::IsMenu(hmenuPopup) || pWndOwner == nullptr || pWndOwner->GetSafeHwnd() == nullptr)
        return FALSE;
    // A popup menu of the library: it shows the user's edits of the menu,
    // follows the handlers of the window its commands go to while it is
    // open (the owner, or the owner's frame's when the owner is a bar) and
    // stays open while the owner's loop runs on.  A popup that cannot be
    // made deletes itself; a menu given away goes with it all the same.
    auto* pPopup = new CZUDPPopupMenu;
    pPopup->m_bOwnsMenu = bAutoDestroy;
    if (pPopup->CreatePopup(pWndOwner, x, y, hmenuPopup, FALSE, bOwnMessage))
        return TRUE;
    if (bAutoDestroy && ::IsMenu(hmenuPopup))
        ::DestroyMenu(hmenuPopup);
    return FALSE;
}

BOOL CZUDPContextMenuManager::ShowPopupMenu(UINT uiMenuResId, int x, int y, CWnd* pWndOwner, BOOL bOwnMessage,
                                            BOOL bRightButton)
{
    HMENU hMenu = nullptr;
    if (!m_menusById.Lookup(uiMenuResId, hMenu))
        return FALSE;
    return ShowPopupMenu(hMenu, x, y, pWndOwner, bOwnMessage, bRightButton, FALSE);
}

BOOL CZUDPContextMenuManager::LoadState(LPCTSTR lpszProfileName)
{
    const CString path = BuildRegistrySectionPath(kContextMenuSection, lpszProfileName);
    if (path.IsEmpty())
        return FALSE;
    CZUDPRegistryHolder holder;
    CZUDPRegistry& reg = holder.Create(FALSE, TRUE);
    if (!reg.Open(path))
        return FALSE;
    // A stored menu that does not load whole as a menu's bar is damaged:
    // the menu keeps what it has and the answer is FALSE.
    BOOL bAllSound = TRUE;
    for (POSITION pos = m_menusById.GetStartPosition(); pos != nullptr;) {
        UINT uiId = 0;
        HMENU hMenu = nullptr;
        m_menusById.GetNextAssoc(pos, uiId, hMenu);
        const CString strValue = MenuValueName(uiId);
        LPBYTE pData = nullptr;
        UINT nBytes = 0;
        if (!reg.ReadBinary(strValue, &pData, &nBytes)) {
            if (reg.ValueExists(strValue))
                bAllSound = FALSE;
            continue;
        }
        std::unique_ptr<BYTE[]> owner(pData);
        CZUDPPopupMenuBar scratch;
        if (nBytes == 0 || nBytes > kMaxSnapshotBytes || !g_menuHash.IsLoadableSnapshot(pData, nBytes, scratch) ||
            !g_menuHash.SetSnapshot(hMenu, pData, nBytes))
            bAllSound = FALSE;
    }
    return bAllSound;
}

BOOL CZUDPContextMenuManager::SaveState(LPCTSTR lpszProfileName)
{
    const CString path = BuildRegistrySectionPath(kContextMenuSection, lpszProfileName);
    if (path.IsEmpty())
        return FALSE;
    CZUDPRegistryHolder holder;
    CZUDPRegistry& reg = holder.Create(FALSE, FALSE);
    if (!reg.CreateKey(path))
        return FALSE;
    BOOL bResult = TRUE;
    for (POSITION pos = m_menusById.GetStartPosition(); pos != nullptr;) {
        UINT uiId = 0;
        HMENU hMenu = nullptr;
        m_menusById.GetNextAssoc(pos, uiId, hMenu);
        CByteArray bytes;
        if (!g_menuHash.GetSnapshot(hMenu, bytes))
            continue;
        if (!reg.Write(MenuValueName(uiId), bytes.GetData(), UINT(bytes.GetSize())))
            bResult = FALSE;
    }
    return bResult;
}
