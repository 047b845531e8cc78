/*
 * Keeps which image each command has, which menu commands show none and which menu commands use a
 * user image, and moves the two menu lists to and from the registry. Image assignments go straight
 * into two maps, or into a waiting list while a hold is open; committing replays that list and
 * dropping discards it. CZUDPCommandImageHold ties such a hold to a scope. The menu user images
 * stay sorted by command, since lookups use binary search, so code that adds to them must keep
 * that order. Loading works on local copies and touches the members only after both values have
 * been read.
 */
#include "ui/commandbars/ZUDPCommandManager.h"

#include "framework/Archive.h"
#include "framework/File.h"
#include "ui/foundation/ZUDPRegistry.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// These names locate the saved data in the registry; changing one would leave values saved earlier
// unfound.
const char kCommandManagerSection[] = "ZUDToolBars";
const char kCommandManagerKey[] = "ZUDCommandManager";
const char kCommandsWithoutImages[] = "CommandsWithoutImages";
const char kMenuUserImages[] = "MenuUserImages";

using ImagePairs = std::vector<std::pair<UINT, int>>;

// Needs the pairs sorted by command. lower_bound stops at the first command not below uiCmd, so a
// missing command may land on a larger neighbour; the equality test turns that into end().
ImagePairs::iterator FindPair(ImagePairs& pairs, UINT uiCmd)
{
    auto it = std::lower_bound(pairs.begin(), pairs.end(), uiCmd,
                               [](const std::pair<UINT, int>& entry, UINT value) { return entry.first < value; });
    return it != pairs.end() && it->first == uiCmd ? it : pairs.end();
}

// Keeps the first of each command, in order.
void RemoveLaterRepeats(std::vector<UINT>& commands)
{
    // A list in rising order (as the menus usually number their commands)
    // has no repeats; only other lists pay for the sort.
    if (std::adjacent_find(commands.begin(), commands.end(), std::greater_equal<UINT>()) == commands.end())
        return;
    std::vector<std::pair<UINT, size_t>> sorted(commands.size());
    for (size_t i = 0; i < commands.size(); ++i)
        sorted[i] = {commands[i], i};
    // Pairs order by command and then by position, so the earliest of equal commands comes first
    // and the rest are marked. For {30, 10, 30, 20} the sorted pairs are (10,1), (20,3), (30,0),
    // (30,2); position 2 is marked and {30, 10, 20} remains.
    std::sort(sorted.begin(), sorted.end());
    std::vector<bool> repeat(commands.size(), false);
    bool bAny = false;
    for (size_t i = 1; i < sorted.size(); ++i) {
        if (sorted[i].first == sorted[i - 1].first) {
            repeat[sorted[i].second] = true;
            bAny = true;
        }
    }
    if (!bAny)
        return;
    // Compacts in place: nKept never passes i, so no entry is overwritten before it has been read.
    size_t nKept = 0;
    for (size_t i = 0; i < commands.size(); ++i) {
        if (!repeat[i])
            commands[nKept++] = commands[i];
    }
    commands.resize(nKept);
}

// A registry value holding what an archive wrote: the bytes of the memory
// file the body stored into.
template <typename Store>
BOOL WriteArchivedValue(CZUDPRegistry& reg, LPCTSTR lpszValueName, UINT nSizeHint, Store store)
{
    try {
        CMemFile file(nSizeHint);
        {
            // The archive buffers what it is given, so it is closed before the file's length is
            // taken; otherwise the last bytes could be missing from the value.
            CArchive ar(&file, CArchive::store);
            store(ar);
            ar.Close();
        }
        const UINT nBytes = UINT(file.GetLength());
        // Detach gives up the file's buffer, which is malloc memory and so goes back through
        // std::free once the registry has its bytes.
        std::unique_ptr<BYTE, decltype(&std::free)> pData(file.Detach(), &std::free);
        return reg.Write(lpszValueName, pData.get(), nBytes);
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
}

// Loads a registry value through an archive; FALSE when it is missing or
// the body found it damaged (the archive's exceptions).
template <typename Load>
BOOL ReadArchivedValue(CZUDPRegistry& reg, LPCTSTR lpszValueName, Load load)
{
    LPBYTE pData = nullptr;
    UINT nBytes = 0;
    if (!reg.ReadBinary(lpszValueName, &pData, &nBytes))
        return FALSE;
    // The file reads directly from this array, so the owner is declared before it and is destroyed
    // after both the archive and the file.
    std::unique_ptr<BYTE[]> owner(pData);
    try {
        CMemFile file(pData, nBytes);
        CArchive ar(&file, CArchive::load);
        // The body may throw with its target half filled, so callers load into locals and use them
        // only on TRUE.
        load(ar);
        return TRUE;
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
}

CString CommandManagerKey(LPCTSTR lpszProfileName)
{
    const CString strPath = BuildRegistrySectionPath(kCommandManagerSection, lpszProfileName);
    if (strPath.IsEmpty())
        return CString();
    return strPath + kCommandManagerKey;
}

} // namespace

CZUDPCommandManager* GetCommandManager() { return &g_commandManager; }

int FindCommandImage(UINT uiCmd, BOOL bUserImage) { return g_commandManager.LookupCommandImage(uiCmd, bUserImage); }

int CZUDPCommandManager::LookupCommandImage(UINT uiCmd, BOOL bUserImage) const
{
    // Searched from the newest back, so a lookup during a hold sees the latest assignment: with
    // images 3 and then 7 held for a command, it returns 7. Held entries also come before the
    // maps.
    for (auto it = m_heldImages.rbegin(); it != m_heldImages.rend(); ++it)
        if (it->uiCmd == uiCmd && it->bUserImage == bUserImage)
            return it->iImage;
    int iImage = -1;
    if (!(bUserImage ? m_mapUserCommandImages : m_mapCommandImages).Lookup(uiCmd, iImage))
        return -1;
    return iImage;
}

// A command keeps the kind of image it got first. If it is in m_mapCommandImages, assigning a user
// image does nothing, and the reverse holds too; a second assignment of the same kind replaces the
// index. Ids 0 and (UINT)-1 are ignored.
void CZUDPCommandManager::AssignCommandImage(UINT uiCmd, int iImage, BOOL bUserImage)
{
    if (uiCmd == 0 || uiCmd == (UINT)-1)
        return;
    // During a hold the request is recorded as it stands; the test against the other map waits
    // until the commit.
    if (m_nHoldDepth > 0) {
        m_heldImages.push_back({uiCmd, iImage, bUserImage});
        return;
    }
    int iOther = -1;
    if (bUserImage) {
        if (!m_mapCommandImages.Lookup(uiCmd, iOther))
            m_mapUserCommandImages.SetAt(uiCmd, iImage);
    } else {
        if (!m_mapUserCommandImages.Lookup(uiCmd, iOther))
            m_mapCommandImages.SetAt(uiCmd, iImage);
    }
}

void CZUDPCommandManager::ClearUserCommandImage(UINT uiCmd) { m_mapUserCommandImages.RemoveKey(uiCmd); }

void CZUDPCommandManager::HoldAssignedImages() { ++m_nHoldDepth; }

void CZUDPCommandManager::CommitHeldImages()
{
    if (m_nHoldDepth <= 0)
        return;
    // Only the commit that brings the depth to 0 applies anything; an inner one just lowers the
    // count.
    if (--m_nHoldDepth > 0)
        return;
    std::vector<HeldImage> held;
    // The depth is 0 by now, so AssignCommandImage writes to the maps instead of holding again.
    // Replaying in order lets a later assignment of the same kind win.
    held.swap(m_heldImages);
    for (const HeldImage& image : held)
        AssignCommandImage(image.uiCmd, image.iImage, image.bUserImage);
}

void CZUDPCommandManager::DropHeldImages()
{
    if (m_nHoldDepth <= 0)
        return;
    // A drop inside another hold discards nothing: at depth 2 it lowers the count to 1, and the
    // entries wait for the outer hold's outcome.
    if (--m_nHoldDepth == 0)
        m_heldImages.clear();
}

CZUDPCommandImageHold::CZUDPCommandImageHold()
{
    // Only the first of nested objects opens a hold, so an inner Commit applies nothing. If the
    // outer one then ends without Commit, assignments made in the inner scope are dropped as well.
    m_bOutermost = !g_commandManager.IsHoldingImages();
    if (m_bOutermost)
        g_commandManager.HoldAssignedImages();
}

CZUDPCommandImageHold::~CZUDPCommandImageHold()
{
    // Leaving the scope without Commit, by an early return or an exception, undoes the assignments
    // by never applying them.
    if (m_bOutermost && !m_bDone)
        g_commandManager.DropHeldImages();
}

void CZUDPCommandImageHold::Commit()
{
    if (m_bOutermost && !m_bDone)
        g_commandManager.CommitHeldImages();
    // Makes a second Commit do nothing and keeps the destructor from dropping a hold that is no
    // longer this object's.
    m_bDone = TRUE;
}

// Leaves the command in at most one of the two lists. Its old user image goes in every case;
// hiding then adds it to the commands without images, and showing removes it from there. A
// negative iUserImage shows the item without a user image.
void CZUDPCommandManager::SetMenuItemImage(UINT uiCmd, BOOL bShowImage, int iUserImage)
{
    const auto itCommand = std::find(m_commandsWithoutImages.begin(), m_commandsWithoutImages.end(), uiCmd);
    const auto itImage = FindPair(m_menuUserImages, uiCmd);
    if (itImage != m_menuUserImages.end())
        m_menuUserImages.erase(itImage);
    if (!bShowImage) {
        if (itCommand == m_commandsWithoutImages.end())
            m_commandsWithoutImages.push_back(uiCmd);
        return;
    }
    if (itCommand != m_commandsWithoutImages.end())
        m_commandsWithoutImages.erase(itCommand);
    if (iUserImage >= 0) {
        const std::pair<UINT, int> entry(uiCmd, iUserImage);
        // Inserting at upper_bound keeps the order FindPair relies on, and the erase above means
        // no entry of this command is left to repeat.
        m_menuUserImages.insert(std::upper_bound(m_menuUserImages.begin(), m_menuUserImages.end(), entry), entry);
    }
}

BOOL CZUDPCommandManager::IsMenuItemWithoutImage(UINT uiCmd) const
{
    return std::find(m_commandsWithoutImages.begin(), m_commandsWithoutImages.end(), uiCmd) !=
           m_commandsWithoutImages.end();
}

int CZUDPCommandManager::GetMenuUserImage(UINT uiCmd) const
{
    // FindPair takes a non-const list; the cast is only for reading.
    auto& pairs = const_cast<ImagePairs&>(m_menuUserImages);
    const auto it = FindPair(pairs, uiCmd);
    return it != pairs.end() ? it->second : -1;
}

void CZUDPCommandManager::ResetAllImages()
{
    // Images waiting in a hold are not cleared here, so a later commit still applies them.
    m_mapCommandImages.RemoveAll();
    m_mapUserCommandImages.RemoveAll();
    m_commandsWithoutImages.clear();
    m_menuUserImages.clear();
}

BOOL CZUDPCommandManager::LoadFromRegistry(LPCTSTR lpszProfileName)
{
    const CString strKey = CommandManagerKey(lpszProfileName);
    if (strKey.IsEmpty())
        return FALSE;
    CZUDPRegistryHolder holder;
    CZUDPRegistry& reg = holder.Create(FALSE, TRUE);
    if (!reg.Open(strKey))
        return FALSE;
    // Both values are read whole, each count checked against the bytes
    // left before anything is made of it, before anything changes: a
    // damaged value loses nothing.
    std::vector<UINT> commands;
    ImagePairs images;
    const BOOL bRead = ReadArchivedValue(reg, kCommandsWithoutImages,
                                         [&](CArchive& ar) {
                                             const DWORD_PTR nCount = ar.ReadCount();
                                             // The count is tested against the bytes left before
                                             // the resize, so a damaged count throws instead of
                                             // asking for a huge allocation.
                                             ar.CheckCount(nCount, sizeof(UINT));
                                             commands.resize(size_t(nCount));
                                             for (UINT& uiCmd : commands)
                                                 ar >> uiCmd;
                                         }) &&
                       ReadArchivedValue(reg, kMenuUserImages, [&](CArchive& ar) {
                           const DWORD_PTR nCount = ar.ReadCount();
                           ar.CheckCount(nCount, sizeof(UINT) + sizeof(int));
                           images.resize(size_t(nCount));
                           for (auto& entry : images)
                               ar >> entry.first >> entry.second;
                       });
    if (!bRead)
        return FALSE;
    RemoveLaterRepeats(commands);
    // This list is replaced outright, whereas the user images below are merged with those already
    // held.
    m_commandsWithoutImages.swap(commands);
    // Added as a map takes them: a later entry of a command replaces an
    // earlier one, and the ones already held.
    const auto byCommand = [](const std::pair<UINT, int>& a, const std::pair<UINT, int>& b) {
        return a.first < b.first;
    };
    // The sort is stable, so entries of one command keep their stored order and the last of each
    // run is the latest.
    if (!std::is_sorted(images.begin(), images.end(), byCommand))
        std::stable_sort(images.begin(), images.end(), byCommand);
    ImagePairs merged;
    merged.reserve(m_menuUserImages.size() + images.size());
    auto itOld = m_menuUserImages.begin();
    for (size_t i = 0; i < images.size(); ++i) {
        // Skips all but the last entry of a run. Held {10:1, 20:2} merged with loaded {20:5, 20:6,
        // 30:7} skips 20:5, copies 10:1, passes over the held 20:2 and adds 20:6 and 30:7, giving
        // {10:1, 20:6, 30:7}.
        if (i + 1 < images.size() && images[i + 1].first == images[i].first)
            continue;
        while (itOld != m_menuUserImages.end() && itOld->first < images[i].first)
            merged.push_back(*itOld++);
        if (itOld != m_menuUserImages.end() && itOld->first == images[i].first)
            ++itOld;
        merged.push_back(images[i]);
    }
    merged.insert(merged.end(), itOld, m_menuUserImages.end());
    m_menuUserImages.swap(merged);
    return TRUE;
}

BOOL CZUDPCommandManager::SaveToRegistry(LPCTSTR lpszProfileName)
{
    const CString strKey = CommandManagerKey(lpszProfileName);
    if (strKey.IsEmpty())
        return FALSE;
    CZUDPRegistryHolder holder;
    CZUDPRegistry& reg = holder.Create(FALSE, FALSE);
    if (!reg.CreateKey(strKey))
        return FALSE;
    // The size hint allows 6 bytes for the longest form of the count and 4 per command, so three
    // commands give 18. If this value fails, the second is not attempted.
    const BOOL bCommands = WriteArchivedValue(reg, kCommandsWithoutImages, UINT(6 + 4 * m_commandsWithoutImages.size()),
                                              [&](CArchive& ar) {
                                                  ar.WriteCount(m_commandsWithoutImages.size());
                                                  for (UINT uiCmd : m_commandsWithoutImages)
                                                      ar << uiCmd;
                                              });
    if (!bCommands)
        return FALSE;
    // Each entry takes 8 bytes, command then image, in the order LoadFromRegistry reads them. A
    // failure here leaves the first value already written.
    return WriteArchivedValue(reg, kMenuUserImages, UINT(6 + 8 * m_menuUserImages.size()), [&](CArchive& ar) {
        ar.WriteCount(m_menuUserImages.size());
        for (const auto& entry : m_menuUserImages)
            ar << entry.first << entry.second;
    });
}
