#pragma once
// Named context menus: menus registered under a name and their resource
// id, shown at a screen point for an owner window.  At most one exists; it
// publishes itself in g_contextMenuManager.
#include "framework/Map.h"
#include "framework/win/Wnd.h"
#include "framework/List.h"
#include "framework/String.h"
#include "framework/Object.h"

class CZUDPContextMenuManager : public CObject {
    DECLARE_DYNCREATE(CZUDPContextMenuManager)
public:
    CZUDPContextMenuManager();
    ~CZUDPContextMenuManager() override;

    // Registers the popup (the first submenu) of the menu resource under
    // the name; FALSE when the resource has no popup or the name is empty.
    // A resource id registered already keeps its menu: the name is one
    // more name of it.
    BOOL AddMenu(LPCTSTR lpszName, UINT uiMenuResId);
    // The same with a menu the manager then owns.
    BOOL AddMenu(LPCTSTR lpszName, UINT uiMenuResId, HMENU hMenu);

    // The menu registered under the name (null when none), and the
    // resource id registered for the same menu (0 when none).
    HMENU FindMenuByName(LPCTSTR lpszName, UINT* puiOrigResID = nullptr) const;
    void ListMenuNames(CStringList& listOfNames) const;

    // Opens the menu at the screen point as a library popup menu and
    // returns while it is open: the chosen command goes to the owner as
    // WM_COMMAND (with bOwnMessage the owner is also the popup's message
    // target, which routes its commands); an item the owner's command
    // routing does not take reads disabled after an idle pass while the
    // frame the owner lives in enables menu items automatically (a click
    // on it would run nothing).  The popup destroys the menu when it
    // closes with bAutoDestroy, and otherwise builds its items
    // from it once, so the caller may destroy it at once.  The popup takes
    // either mouse button, whatever bRightButton says.  FALSE without a
    // menu or owner window, or when the popup could not open.
    virtual BOOL ShowPopupMenu(HMENU hmenuPopup, int x, int y, CWnd* pWndOwner, BOOL bOwnMessage = FALSE,
                               BOOL bRightButton = TRUE, BOOL bAutoDestroy = FALSE);
    virtual BOOL ShowPopupMenu(UINT uiMenuResId, int x, int y, CWnd* pWndOwner, BOOL bOwnMessage = FALSE,
                               BOOL bRightButton = FALSE);
    // Tracks the menu modally for the owner as a library popup menu and
    // answers the chosen command without sending it (0: none, the menu was
    // dismissed, or the owner's window went meanwhile): the caller decides
    // what runs, so the items follow the owner's update handlers and none
    // is greyed for want of a handler.  The menu's windows are gone when it
    // returns (ZUDPTrackedPopupMenu.h).
    virtual UINT TrackMenuForCommand(HMENU hmenuPopup, int x, int y, CWnd* pWndOwner, BOOL bRightAlign = FALSE);
    // The user's edits of the registered menus, kept between runs: each
    // menu's snapshot in the menu hash (its bar's archived buttons) as the
    // value "Menu-<resource id>" (REG_BINARY) in the key
    // "<base>" = BuildRegistrySectionPath("ZUDContextMenuManager", profile).
    // Saving writes the menus that have a snapshot and leaves the others'
    // values alone; TRUE when every one was written.  Loading gives each
    // registered menu its stored snapshot (values of other ids are
    // ignored); FALSE without the key, and FALSE when a registered menu's
    // value is damaged (empty, beyond 1 MiB, or not a bar that loads
    // whole): that menu keeps the snapshot it has.
    virtual BOOL LoadState(LPCTSTR lpszProfileName = nullptr);
    virtual BOOL SaveState(LPCTSTR lpszProfileName = nullptr);

    // The ribbon's floating mini toolbar is on screen together with a
    // context menu (set by whoever shows them; the mini toolbar clears it
    // when it goes while still in that state).
    BOOL IsFloatyWithMenu() const { return m_bFloatyWithMenu; }
    void SetFloatyWithMenu(BOOL bSet) { m_bFloatyWithMenu = bSet; }

private:
    CMap<UINT, UINT, HMENU, HMENU> m_menusById;
    CMap<CString, LPCTSTR, HMENU, HMENU> m_menusByName;
    CList<HMENU, HMENU> m_ownedMenus;
    BOOL m_bFloatyWithMenu = FALSE;
};

// The process-wide context-menu manager, null while none exists.
extern CZUDPContextMenuManager* g_contextMenuManager;
