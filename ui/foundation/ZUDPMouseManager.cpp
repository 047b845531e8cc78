/*
 * Keeps the command a double click runs for each view id and moves these assignments to and from
 * the registry. Names and icons stay in memory; the id-to-command map alone goes through
 * SerializeCommands, which Serialize and LoadState share. SaveState hands over the whole object,
 * so LoadState can read the value back only while Serialize adds nothing else to the archive.
 */
#include "ui/foundation/ZUDPMouseManager.h"
#include "ui/foundation/ZUDPTextConstants.h"

#include "ui/foundation/ZUDPRegistry.h"

#include <memory>

IMPLEMENT_SERIAL(CZUDPMouseManager, CObject, 1)

CZUDPMouseManager* g_mouseManager = nullptr;

CZUDPMouseManager::CZUDPMouseManager()
{
    g_mouseManager = this;
}

CZUDPMouseManager::~CZUDPMouseManager()
{
    // A later object takes over the global on construction, so destroying an earlier one must not
    // unpublish it.
    if (g_mouseManager == this)
        g_mouseManager = nullptr;
}

BOOL CZUDPMouseManager::AddView(int iViewId, LPCTSTR lpszViewName, UINT uiIconId)
{
    if (lpszViewName == nullptr || *lpszViewName == '\0')
        return FALSE;
    // A name added again moves to the new id. Icons are keyed by id, so an icon of 0 leaves one
    // registered earlier for that id in place.
    m_viewsByName.SetAt(lpszViewName, iViewId);
    if (uiIconId != 0)
        m_viewIcons.SetAt(iViewId, uiIconId);
    return TRUE;
}

UINT CZUDPMouseManager::LookupViewIcon(int iViewId) const
{
    UINT uiIcon = 0;
    return m_viewIcons.Lookup(iViewId, uiIcon) ? uiIcon : 0;
}

int CZUDPMouseManager::FindViewId(LPCTSTR lpszViewName) const
{
    int iViewId = -1;
    return (lpszViewName != nullptr && m_viewsByName.Lookup(lpszViewName, iViewId)) ? iViewId : -1;
}

void CZUDPMouseManager::ListViewNames(CStringList& listOfNames) const
{
    listOfNames.RemoveAll();
    // Names come out in the map's hash order, not in the order of registration.
    for (POSITION pos = m_viewsByName.GetStartPosition(); pos != nullptr;) {
        CString name;
        int iViewId = 0;
        m_viewsByName.GetNextAssoc(pos, name, iViewId);
        listOfNames.AddTail(name);
    }
}

UINT CZUDPMouseManager::LookupDblClickCommand(int iViewId) const
{
    UINT uiCmd = 0;
    return m_viewsToCommands.Lookup(iViewId, uiCmd) ? uiCmd : 0;
}

void CZUDPMouseManager::AssignDblClickCommand(int iViewId, UINT uiCmd)
{
    // Lookup answers 0 for an unassigned view, so a stored 0 would mean the same yet still be
    // counted and saved.
    if (uiCmd == 0)
        m_viewsToCommands.RemoveKey(iViewId);
    else
        m_viewsToCommands.SetAt(iViewId, uiCmd);
}

// Loading clears the map before it reads, so an exception part way leaves it empty or half filled.
// A caller that must keep its old assignments passes a temporary map.
void CZUDPMouseManager::SerializeCommands(CArchive& ar, CommandMap& commands)
{
    if (ar.IsStoring()) {
        ar << int(commands.GetCount());
        for (POSITION pos = commands.GetStartPosition(); pos != nullptr;) {
            int iViewId = 0;
            UINT uiCmd = 0;
            commands.GetNextAssoc(pos, iViewId, uiCmd);
            ar << iViewId << uiCmd;
        }
        return;
    }
    commands.RemoveAll();
    int nCount = 0;
    ar >> nCount;
    // No stored count is negative: such a value is damage, not an empty
    // list that would wipe the assignments.
    if (nCount < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    if (nCount == 0)
        return;
    // Eight bytes per pair: a count the value cannot hold is damage.
    ar.CheckCount(ULONGLONG(nCount), 8);
    for (int i = 0; i < nCount; ++i) {
        int iViewId = 0;
        UINT uiCmd = 0;
        ar >> iViewId >> uiCmd;
        // A repeated view id overwrites the earlier pair, so the map may end with fewer entries
        // than nCount.
        commands.SetAt(iViewId, uiCmd);
    }
}

void CZUDPMouseManager::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    SerializeCommands(ar, m_viewsToCommands);
}

BOOL CZUDPMouseManager::LoadState(LPCTSTR lpszProfileName)
{
    CString path = BuildRegistrySectionPath(kMouseSection, lpszProfileName);
    CZUDPRegistryHolder holder;
    CZUDPRegistry& reg = holder.Create(FALSE, TRUE);
    if (path.IsEmpty() || !reg.Open(path))
        return FALSE;
    LPBYTE pData = nullptr;
    UINT nBytes = 0;
    if (!reg.ReadBinary(kMouseEntry, &pData, &nBytes))
        return FALSE;
    // Frees the block on every way out, and outlives the memory file that reads from it.
    std::unique_ptr<BYTE[]> owner(pData);
    // Read into a temporary: damaged data keeps the current assignments.
    CommandMap loaded;
    try {
        CMemFile file(pData, nBytes);
        CArchive ar(&file, CArchive::load, 4096);
        SerializeCommands(ar, loaded);
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    // Reached only after the whole value was read, so the live map changes completely or not at
    // all.
    m_viewsToCommands.RemoveAll();
    for (POSITION pos = loaded.GetStartPosition(); pos != nullptr;) {
        int iViewId = 0;
        UINT uiCmd = 0;
        loaded.GetNextAssoc(pos, iViewId, uiCmd);
        m_viewsToCommands.SetAt(iViewId, uiCmd);
    }
    return TRUE;
}

BOOL CZUDPMouseManager::SaveState(LPCTSTR lpszProfileName)
{
    CString path = BuildRegistrySectionPath(kMouseSection, lpszProfileName);
    if (path.IsEmpty())
        return FALSE;
    CZUDPRegistryHolder holder;
    CZUDPRegistry& reg = holder.Create(FALSE, FALSE);
    return reg.CreateKey(path) && reg.Write(kMouseEntry, static_cast<CObject&>(*this));
}
