/*
 * Keeps the user's external tools in one owning list whose order the user can change, and moves
 * that list to and from the registry. Adding and running a tool both go through the lookup by
 * command id, so an id must stay unique within the list. The list holds bare pointers: whatever
 * takes a tool out for good must also delete it, and deleting a tool strips its buttons from the
 * toolbars too. Loading builds a second list first and touches the live one only once the whole
 * value has been read.
 */
#include "ui/foundation/ZUDPUserToolsManager.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/foundation/ZUDPTextConstants.h"

#include <memory>
#include <set>

#include "ui/commandbars/ZUDPUserTool.h"
#include "ui/foundation/ZUDPRegistry.h"
#include "framework/Archive.h"
#include "framework/File.h"

CZUDPUserToolsManager* g_userToolsManager = nullptr;

// A null class falls back to CZUDPUserTool, so m_pToolRTC can be used without a test later on.
CZUDPUserToolsManager::CZUDPUserToolsManager(UINT uiCmdToolsFirst, UINT uiCmdToolsLast, CRuntimeClass* pToolRTC)
    : m_uiCmdToolsFirst(uiCmdToolsFirst), m_uiCmdToolsLast(uiCmdToolsLast),
      m_pToolRTC(pToolRTC != nullptr ? pToolRTC : RUNTIME_CLASS(CZUDPUserTool))
{
    // A manager made later takes the pointer over; the destructor therefore clears it only while
    // it still names the object being destroyed.
    g_userToolsManager = this;
}

CZUDPUserToolsManager::~CZUDPUserToolsManager()
{
    if (g_userToolsManager == this)
        g_userToolsManager = nullptr;
    DeleteAllTools(m_lstUserTools);
}

void CZUDPUserToolsManager::DeleteAllTools(CObList& list)
{
    // CObList does not delete what its elements point to, so each tool is deleted as it leaves the
    // list.
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

CZUDPUserTool* CZUDPUserToolsManager::AddTool()
{
    // An inverted range is tested by itself because GetMaxTools works in signed arithmetic: first
    // 5 and last 4 give 0, and wider inversions go negative.
    if (m_uiCmdToolsFirst > m_uiCmdToolsLast || m_lstUserTools.GetCount() >= GetMaxTools())
        return nullptr;
    UINT uiCmdId = m_uiCmdToolsFirst;
    // Searches from the bottom so that ids of deleted tools are used again: with range 100 to 104
    // and 100 and 102 taken, the new tool gets 101.
    for (; uiCmdId <= m_uiCmdToolsLast; ++uiCmdId)
        if (FindToolByCommand(uiCmdId) == nullptr)
            break;
    if (uiCmdId > m_uiCmdToolsLast)
        return nullptr;
    CObject* pObject = m_pToolRTC->CreateObject();
    auto* pTool = dynamic_cast<CZUDPUserTool*>(pObject);
    // Reached when the class makes nothing or makes something that is not a tool. The stray object
    // has no owner yet, so it is deleted here; deleting null is harmless.
    if (pTool == nullptr) {
        delete pObject;
        return nullptr;
    }
    pTool->m_uiCmdId = uiCmdId;
    m_lstUserTools.AddTail(pTool);
    return pTool;
}

CZUDPUserTool* CZUDPUserToolsManager::FindToolByCommand(UINT uiCmdId) const
{
    // An id outside the range can belong to no tool, so foreign commands are answered without
    // walking the list.
    if (!InRange(uiCmdId))
        return nullptr;
    for (POSITION pos = m_lstUserTools.GetHeadPosition(); pos != nullptr;) {
        auto* pTool = static_cast<CZUDPUserTool*>(m_lstUserTools.GetNext(pos));
        if (pTool->m_uiCmdId == uiCmdId)
            return pTool;
    }
    return nullptr;
}

BOOL CZUDPUserToolsManager::RunTool(UINT uiCmdId)
{
    CZUDPUserTool* pTool = FindToolByCommand(uiCmdId);
    return pTool != nullptr && pTool->Invoke();
}

BOOL CZUDPUserToolsManager::ShiftToolUp(CZUDPUserTool* pTool)
{
    POSITION pos = m_lstUserTools.Find(pTool);
    if (pos == nullptr || pos == m_lstUserTools.GetHeadPosition())
        return FALSE;
    // The neighbour's position is taken before RemoveAt, which makes pos invalid. In A B C, moving
    // C up finds B, removes C and inserts it before B: A C B.
    POSITION posPrev = pos;
    m_lstUserTools.GetPrev(posPrev);
    m_lstUserTools.RemoveAt(pos);
    m_lstUserTools.InsertBefore(posPrev, pTool);
    return TRUE;
}

BOOL CZUDPUserToolsManager::ShiftToolDown(CZUDPUserTool* pTool)
{
    POSITION pos = m_lstUserTools.Find(pTool);
    if (pos == nullptr || pos == m_lstUserTools.GetTailPosition())
        return FALSE;
    // Mirrors ShiftToolUp: the following node is found while pos is still valid, then the tool
    // goes in after it.
    POSITION posNext = pos;
    m_lstUserTools.GetNext(posNext);
    m_lstUserTools.RemoveAt(pos);
    m_lstUserTools.InsertAfter(posNext, pTool);
    return TRUE;
}

BOOL CZUDPUserToolsManager::DeleteTool(CZUDPUserTool* pTool)
{
    POSITION pos = m_lstUserTools.Find(pTool);
    if (pos == nullptr)
        return FALSE;
    m_lstUserTools.RemoveAt(pos);
    // The id is copied out because the toolbar search below needs it after the tool is deleted.
    const UINT uiCmd = pTool->m_uiCmdId;
    delete pTool;
    // No toolbar may keep a button that runs a tool that is gone.
    for (POSITION posBar = g_toolbarList.GetHeadPosition(); posBar != nullptr;) {
        CZUDPToolBar* pBar = DYNAMIC_DOWNCAST(CZUDPToolBar, g_toolbarList.GetNext(posBar));
        if (pBar == nullptr)
            continue;
        BOOL bRemoved = FALSE;
        // Each removal shifts the later buttons, so the search starts afresh every time. A refused
        // removal must end the loop, or the same index would be found for ever.
        for (int iIndex = pBar->FindCommandIndex(uiCmd); iIndex >= 0; iIndex = pBar->FindCommandIndex(uiCmd)) {
            if (!pBar->RemoveButton(iIndex))
                break;
            bRemoved = TRUE;
        }
        if (bRemoved)
            pBar->UpdateLayout();
    }
    return TRUE;
}

BOOL CZUDPUserToolsManager::LoadState(LPCTSTR lpszProfileName)
{
    const CString path = BuildRegistrySectionPath(kUserToolsSection, lpszProfileName);
    CZUDPRegistryHolder holder;
    CZUDPRegistry& reg = holder.Create(FALSE, TRUE);
    if (path.IsEmpty() || !reg.Open(path))
        return FALSE;
    LPBYTE pData = nullptr;
    UINT nBytes = 0;
    if (!reg.ReadBinary(kUserToolsEntry, &pData, &nBytes))
        return FALSE;
    // From here the buffer is freed on every way out, including the early return after an
    // exception.
    std::unique_ptr<BYTE[]> owner(pData);

    // The value is read whole before anything changes: from a damaged
    // value no tool comes in and none of the tools there are goes.
    CObList loaded;
    try {
        CMemFile file(pData, nBytes);
        CArchive ar(&file, CArchive::load);
        const DWORD_PTR nCount = ar.ReadCount();
        ar.CheckCount(nCount, MinArchivedSize<CObject*>());
        for (DWORD_PTR i = 0; i < nCount; ++i) {
            CObject* pObject = ar.ReadObject(m_pToolRTC);
            // A back reference to a tool read already would be owned twice.
            if (pObject != nullptr && loaded.Find(pObject) != nullptr)
                AfxThrowArchiveException(CArchiveException::badIndex);
            // Null entries in the archive are skipped, so the list never holds a null tool.
            if (pObject != nullptr)
                loaded.AddTail(pObject);
        }
    } catch (CException* e) {
        e->Delete();
        while (!loaded.IsEmpty())
            delete loaded.RemoveHead();
        return FALSE;
    }

    // Tools outside the range, or repeating a command, are dropped.
    std::set<UINT> ids;
    // The value is sound from here on, so the old tools can go. A stored list of no tools also
    // gets this far and leaves the manager empty.
    while (!m_lstUserTools.IsEmpty())
        delete m_lstUserTools.RemoveHead();
    while (!loaded.IsEmpty()) {
        auto* pTool = static_cast<CZUDPUserTool*>(loaded.RemoveHead());
        // insert answers false in second for an id already seen. With range 100 to 110, stored ids
        // 101, 101, 300 keep only the first 101.
        if (!InRange(pTool->m_uiCmdId) || !ids.insert(pTool->m_uiCmdId).second)
            delete pTool;
        else
            m_lstUserTools.AddTail(pTool);
    }
    return TRUE;
}

BOOL CZUDPUserToolsManager::SaveState(LPCTSTR lpszProfileName)
{
    const CString path = BuildRegistrySectionPath(kUserToolsSection, lpszProfileName);
    if (path.IsEmpty())
        return FALSE;
    CZUDPRegistryHolder holder;
    CZUDPRegistry& reg = holder.Create(FALSE, FALSE);
    // The list is written only when the key could be created; either failure answers FALSE.
    return reg.CreateKey(path) && reg.Write(kUserToolsEntry, m_lstUserTools);
}
