/*
 * Keeps accelerator tables editable: reads them from the registry, swaps them into document
 * templates and frames, writes them back and answers lookups on them. Loading, restoring and
 * replacing all end in ReplaceAcceleratorHandle, which installs the new handle, clears the lookup
 * caches and destroys the old table. A null handle means "no keys" as well as "no table", so the
 * manager remembers which templates and frames it emptied, and HasTemplateTable and HasFrameTable
 * consult that memory. Lookups read through two file-wide caches keyed by handle, so code that
 * replaces a table must clear them.
 */
#include "ui/foundation/ZUDPKeyboardManager.h"
#include "framework/win/WinApp.h"
#include "framework/win/WindowHelpers.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/foundation/ZUDPKeyHelper.h"
#include "ui/foundation/ZUDPRegistry.h"
#include "ui/foundation/ZUDPTextConstants.h"

CZUDPKeyboardManager* g_keyboardManager = nullptr;

namespace {

const char* const kAcceleratorsEntry = "Accelerators";
// Ctrl+S as a virtual key with command 0x8003 is stored as 09 00 53 00 03 80: flags FVIRTKEY |
// FCONTROL, padding, then key and command with the low byte first.
const UINT kEntryBytes = 6;
const BYTE kAccelFlags = FVIRTKEY | FNOINVERT | FSHIFT | FCONTROL | FALT;

// A copy of a table with the handle it came from; refreshed when asked
// for another handle, and dropped whenever the manager replaces a table
// (a destroyed table's handle value may come back for a new one).
struct AccelCache {
    HACCEL hAccel = nullptr;
    std::vector<ACCEL> entries;

    // The returned reference holds its contents only until this cache is asked for another handle
    // or cleared.
    const std::vector<ACCEL>& For(HACCEL hTable)
    {
        if (hTable != hAccel) {
            // With a null buffer the call only counts the entries, which sizes the vector for the
            // real copy.
            const int n = ::CopyAcceleratorTableA(hTable, nullptr, 0);
            entries.assign(size_t(std::max(n, 0)), ACCEL{});
            if (n > 0)
                ::CopyAcceleratorTableA(hTable, entries.data(), n);
            hAccel = hTable;
        }
        return entries;
    }
    void Clear()
    {
        hAccel = nullptr;
        entries.clear();
    }
};

// Two slots let lookups on the default frame alternate with lookups on another frame without each
// one evicting the other's copy.
AccelCache g_defaultFrameCache;
AccelCache g_otherFramesCache;

// Declared after both caches, so it is destroyed before them and clears objects that still exist.
struct CacheRelease {
    ~CacheRelease() { CZUDPKeyboardManager::FreeAcceleratorCaches(); }
} g_cacheRelease;

CFrameWnd* MainFrame()
{
    // Null both without a main window and when the main window is not a frame.
    return DYNAMIC_DOWNCAST(CFrameWnd, AfxGetMainWnd());
}

// The application's multi-document templates, in the application's order.
std::vector<CMultiDocTemplate*> MultiDocTemplates()
{
    std::vector<CMultiDocTemplate*> templates;
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return templates;
    for (POSITION pos = pApp->GetFirstDocTemplatePosition(); pos != nullptr;) {
        CMultiDocTemplate* pTemplate = DYNAMIC_DOWNCAST(CMultiDocTemplate, pApp->GetNextDocTemplate(pos));
        if (pTemplate != nullptr)
            templates.push_back(pTemplate);
    }
    return templates;
}

// One template of every document type that has a table, the first of its
// resource id: templates of one id are one document type, whose table is
// stored once under that id (the keyboard page lists the type once too).
std::vector<CMultiDocTemplate*> DocumentTypesWithTables()
{
    std::vector<CMultiDocTemplate*> types;
    for (CMultiDocTemplate* pTemplate : MultiDocTemplates()) {
        if (!CZUDPKeyboardManager::HasTemplateTable(pTemplate))
            continue;
        // With templates of ids 128, 129 and 128 that all have tables, the third is dropped and
        // two types remain.
        const bool bListed = std::any_of(types.begin(), types.end(), [pTemplate](const CMultiDocTemplate* pType) {
            return pType->GetResourceId() == pTemplate->GetResourceId();
        });
        if (!bListed)
            types.push_back(pTemplate);
    }
    return types;
}

// A copy of a table (null for none); null when it cannot be made.
HACCEL CopyTable(HACCEL hAccel)
{
    // A null result stands for a null source, an empty table or a failed copy, so callers must
    // look at the source to tell them apart.
    const int nCount = hAccel != nullptr ? ::CopyAcceleratorTableA(hAccel, nullptr, 0) : 0;
    if (nCount <= 0)
        return nullptr;
    std::vector<ACCEL> entries(static_cast<size_t>(nCount));
    ::CopyAcceleratorTableA(hAccel, entries.data(), nCount);
    return ::CreateAcceleratorTableA(entries.data(), nCount);
}

CString TableKey(const CString& strRegPath, UINT uiResId)
{
    CString key;
    // Nothing is put between path and name, so the path must bring its own trailing separator. Id
    // 128 gives "...ZUDKeyboard-128".
    key.Format("%sZUDKeyboard-%d", static_cast<LPCSTR>(strRegPath), int(uiResId));
    return key;
}

const std::vector<ACCEL>* FrameTable(CFrameWnd* pWndFrame, BOOL bIsDefaultFrame)
{
    if (pWndFrame == nullptr)
        return nullptr;
    HACCEL hAccel = pWndFrame->GetDefaultAccelerator();
    if (hAccel == nullptr)
        return nullptr;
    // bIsDefaultFrame only picks the cache slot; the table is that of the given frame either way.
    // The pointer goes stale with the next different handle in that slot.
    return &(bIsDefaultFrame ? g_defaultFrameCache : g_otherFramesCache).For(hAccel);
}

// Whether a table is stored for the resource id, readable or not.
BOOL IsTableStored(const CString& strRegPath, UINT uiResId)
{
    // Lets LoadState tell a table that was never stored from one that is there but failed to load.
    CZUDPRegistryHolder holder;
    CZUDPRegistry& reg = holder.Create(FALSE, TRUE);
    return reg.Open(TableKey(strRegPath, uiResId)) && reg.ValueExists(kAcceleratorsEntry);
}

} // namespace

CZUDPKeyboardManager::CZUDPKeyboardManager()
{
    // The most recently built manager takes the global pointer.
    g_keyboardManager = this;
}

CZUDPKeyboardManager::~CZUDPKeyboardManager()
{
    // Only the published manager withdraws itself, so destroying an earlier one leaves a later one
    // in place.
    if (g_keyboardManager == this)
        g_keyboardManager = nullptr;
}

// hAccelTable is written only when the answer is TRUE, and may then be null. A new table belongs
// to the caller.
BOOL CZUDPKeyboardManager::LoadTableFromRegistry(const CString& strRegPath, UINT uiResId, HACCEL& hAccelTable)
{
    CZUDPRegistryHolder holder;
    CZUDPRegistry& reg = holder.Create(FALSE, TRUE);
    if (!reg.Open(TableKey(strRegPath, uiResId)))
        return FALSE;
    LPBYTE pData = nullptr;
    UINT nBytes = 0;
    if (!reg.ReadBinary(kAcceleratorsEntry, &pData, &nBytes))
        return FALSE;
    // Takes the buffer before the size checks, so every return below frees it.
    std::unique_ptr<BYTE[]> owner(pData);
    if (nBytes == 0) {
        // The user removed every key of the table: it stays without keys.
        hAccelTable = nullptr;
        return TRUE;
    }
    // 12 bytes make two entries; 13 are refused whole rather than cut to two.
    if (nBytes % kEntryBytes != 0)
        return FALSE;
    std::vector<ACCEL> entries(nBytes / kEntryBytes);
    for (size_t i = 0; i < entries.size(); ++i) {
        const BYTE* p = pData + i * kEntryBytes;
        entries[i].fVirt = BYTE(p[0] & kAccelFlags);
        // Bytes 53 00 give key 0x0053. Assembling the word by hand keeps the stored order
        // independent of ACCEL's own layout in memory.
        entries[i].key = WORD(p[2] | p[3] << 8);
        entries[i].cmd = WORD(p[4] | p[5] << 8);
        // A shortcut to a command the library never runs leads nowhere.
        if (g_blockedCommands.Find(UINT(entries[i].cmd)) != nullptr)
            entries[i].cmd = 0;
    }
    HACCEL hAccel = ::CreateAcceleratorTableA(entries.data(), int(entries.size()));
    if (hAccel == nullptr)
        return FALSE;
    hAccelTable = hAccel;
    return TRUE;
}

BOOL CZUDPKeyboardManager::SaveTableToRegistry(const CString& strRegPath, UINT uiResId, HACCEL hAccelTable)
{
    // No table is a table without keys, stored as such (an empty value).
    const int nCount = hAccelTable != nullptr ? ::CopyAcceleratorTableA(hAccelTable, nullptr, 0) : 0;
    std::vector<ACCEL> entries(static_cast<size_t>(std::max(nCount, 0)));
    if (!entries.empty())
        ::CopyAcceleratorTableA(hAccelTable, entries.data(), nCount);
    CZUDPRegistryHolder holder;
    CZUDPRegistry& reg = holder.Create(FALSE, FALSE);
    if (!reg.CreateKey(TableKey(strRegPath, uiResId)))
        return FALSE;
    // Zero filling sets the padding byte, which the loop never writes. A table without entries
    // gives zero bytes, which the load reads back as "no keys".
    std::vector<BYTE> bytes(entries.size() * kEntryBytes, 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        BYTE* p = bytes.data() + i * kEntryBytes;
        p[0] = entries[i].fVirt;
        p[2] = BYTE(entries[i].key), p[3] = BYTE(entries[i].key >> 8);
        p[4] = BYTE(entries[i].cmd), p[5] = BYTE(entries[i].cmd >> 8);
    }
    return reg.Write(kAcceleratorsEntry, bytes.data(), UINT(bytes.size()));
}

BOOL CZUDPKeyboardManager::LoadState(LPCTSTR lpszProfileName, CFrameWnd* pDefaultFrame)
{
    const CString path = BuildRegistrySectionPath(kKeyboardSection, lpszProfileName);
    // A table never stored is no failure; one stored but unreadable keeps
    // the table in use and makes the answer FALSE.
    BOOL bAllSound = TRUE;
    // TRUE means there is something to install, even a null handle. On FALSE the flag drops only
    // if a value exists, and the remaining tables are still tried.
    auto load = [&](UINT uiResId, HACCEL& hAccel) {
        if (LoadTableFromRegistry(path, uiResId, hAccel))
            return TRUE;
        if (IsTableStored(path, uiResId))
            bAllSound = FALSE;
        return FALSE;
    };
    // The list is a finished copy, so installing tables inside the loop cannot disturb the walk.
    for (CMultiDocTemplate* pTemplate : DocumentTypesWithTables()) {
        HACCEL hAccel = nullptr;
        if (load(pTemplate->GetResourceId(), hAccel))
            ReplaceAcceleratorHandle(pTemplate, hAccel, nullptr);
    }
    CFrameWnd* pFrame = pDefaultFrame != nullptr ? pDefaultFrame : MainFrame();
    if (HasFrameTable(pFrame)) {
        HACCEL hAccel = nullptr;
        // Id 0 is reserved for the frame's table, whatever accelerator resource the frame was
        // created with.
        if (load(0, hAccel))
            ReplaceAcceleratorHandle(nullptr, hAccel, pFrame);
    }
    return bAllSound;
}

BOOL CZUDPKeyboardManager::SaveState(LPCTSTR lpszProfileName, CFrameWnd* pDefaultFrame)
{
    const CString path = BuildRegistrySectionPath(kKeyboardSection, lpszProfileName);
    for (CMultiDocTemplate* pTemplate : DocumentTypesWithTables())
        SaveTableToRegistry(path, pTemplate->GetResourceId(), pTemplate->m_hAccelTable);
    CFrameWnd* pFrame = pDefaultFrame != nullptr ? pDefaultFrame : MainFrame();
    if (HasFrameTable(pFrame))
        SaveTableToRegistry(path, 0, pFrame->GetDefaultAccelerator());
    return TRUE;
}

void CZUDPKeyboardManager::RestoreOriginalAccelerators()
{
    HINSTANCE hInst = AfxGetResourceHandle();
    for (CMultiDocTemplate* pTemplate : DocumentTypesWithTables()) {
        // A type whose resource has no accelerator table loads null and keeps the table it has.
        HACCEL hAccel = ::LoadAcceleratorsA(hInst, MAKEINTRESOURCEA(pTemplate->GetResourceId()));
        if (hAccel != nullptr && !ReplaceAcceleratorHandle(pTemplate, hAccel, nullptr))
            ::DestroyAcceleratorTable(hAccel);
    }
    CFrameWnd* pFrame = MainFrame();
    if (!HasFrameTable(pFrame))
        return;
    // The frame's own resource id is needed here, not the 0 its table is saved under. A frame
    // without one has nothing to go back to.
    const UINT uiResId = pFrame->GetDefaultAcceleratorId();
    if (uiResId == 0)
        return;
    HACCEL hAccel = ::LoadAcceleratorsA(hInst, MAKEINTRESOURCEA(uiResId));
    if (hAccel != nullptr && !ReplaceAcceleratorHandle(nullptr, hAccel, pFrame))
        ::DestroyAcceleratorTable(hAccel);
}

BOOL CZUDPKeyboardManager::ReplaceAcceleratorTable(CMultiDocTemplate* pTemplate, LPACCEL lpAccel, int nSize,
                                                   CFrameWnd* pDefaultFrame)
{
    if (lpAccel == nullptr || nSize <= 0)
        return FALSE;
    HACCEL hAccel = ::CreateAcceleratorTableA(lpAccel, nSize);
    if (hAccel == nullptr)
        return FALSE;
    // Installing hands the table over; until that succeeds it is still this method's to destroy.
    if (!ReplaceAcceleratorHandle(pTemplate, hAccel, pDefaultFrame)) {
        ::DestroyAcceleratorTable(hAccel);
        return FALSE;
    }
    return TRUE;
}

BOOL CZUDPKeyboardManager::ReplaceAcceleratorHandle(CMultiDocTemplate* pTemplate, HACCEL hAccelNew,
                                                    CFrameWnd* pDefaultFrame)
{
    // The old handle is held until templates, frames and caches have let go of it, and is
    // destroyed last.
    HACCEL hOld = nullptr;
    if (pTemplate != nullptr) {
        hOld = InstallForTemplate(pTemplate, hAccelNew);
        // Templates of one resource id are one document type, edited and
        // stored as one: every other template of the id takes a copy.
        for (CMultiDocTemplate* pOther : MultiDocTemplates()) {
            if (pOther == pTemplate || pOther->GetResourceId() != pTemplate->GetResourceId())
                continue;
            // Each template gets a handle of its own, because a later replacement destroys the
            // handle each one held.
            const HACCEL hCopy = CopyTable(hAccelNew);
            // A null copy is right only when the new table is null as well. If copying failed,
            // this template keeps its old table.
            if (hAccelNew != nullptr && hCopy == nullptr)
                continue;
            const HACCEL hOtherOld = InstallForTemplate(pOther, hCopy);
            // A handle equal to hOld is left alone, since the end of the method destroys it; one
            // equal to the new table is now in use.
            if (hOtherOld != nullptr && hOtherOld != hCopy && hOtherOld != hAccelNew && hOtherOld != hOld)
                ::DestroyAcceleratorTable(hOtherOld);
        }
    } else {
        CFrameWnd* pFrame = pDefaultFrame != nullptr ? pDefaultFrame : MainFrame();
        if (pFrame == nullptr)
            return FALSE;
        hOld = pFrame->m_hAccelTable;
        pFrame->m_hAccelTable = hAccelNew;
        NoteFrameTable(pFrame, hAccelNew);
    }
    FreeAcceleratorCaches();
    // Installing the handle already in use must not destroy it, hence the comparison.
    if (hOld != nullptr && hOld != hAccelNew)
        ::DestroyAcceleratorTable(hOld);
    return TRUE;
}

BOOL CZUDPKeyboardManager::HasFrameTable(CFrameWnd* pFrame)
{
    if (pFrame == nullptr)
        return FALSE;
    // A live table settles it. The list of emptied frames matters only for a null handle and needs
    // a manager; without one the answer is FALSE.
    if (pFrame->GetDefaultAccelerator() != nullptr)
        return TRUE;
    if (g_keyboardManager == nullptr)
        return FALSE;
    const HWND hWnd = pFrame->GetSafeHwnd();
    const auto& emptied = g_keyboardManager->m_emptiedFrames;
    return std::any_of(emptied.begin(), emptied.end(), [pFrame, hWnd](const EmptiedFrame& frame) {
        // Both must match: a new frame at a reused address has another window and does not inherit
        // the record.
        return frame.pFrame == pFrame && frame.hWnd == hWnd;
    });
}

BOOL CZUDPKeyboardManager::HasTemplateTable(CMultiDocTemplate* pTemplate)
{
    if (pTemplate == nullptr)
        return FALSE;
    if (pTemplate->m_hAccelTable != nullptr)
        return TRUE;
    if (g_keyboardManager == nullptr)
        return FALSE;
    const auto& emptied = g_keyboardManager->m_emptiedTemplates;
    return std::find(emptied.begin(), emptied.end(), pTemplate) != emptied.end();
}

void CZUDPKeyboardManager::NoteFrameTable(CFrameWnd* pFrame, HACCEL hAccel)
{
    const HWND hWnd = pFrame->GetSafeHwnd();
    // A frame gone meanwhile is forgotten: another may come at its address.
    m_emptiedFrames.erase(std::remove_if(m_emptiedFrames.begin(), m_emptiedFrames.end(),
                                         [pFrame](const EmptiedFrame& frame) {
                                             // The frame's own record goes as well, so it is
                                             // listed at most once, and not at all once it has
                                             // keys again. Records made without a window cannot be
                                             // tested for life and stay.
                                             return frame.pFrame == pFrame ||
                                                    (frame.hWnd != nullptr && !IsLiveWindow(frame.hWnd));
                                         }),
                          m_emptiedFrames.end());
    if (hAccel == nullptr)
        m_emptiedFrames.push_back({pFrame, hWnd});
}

HACCEL CZUDPKeyboardManager::InstallForTemplate(CMultiDocTemplate* pTemplate, HACCEL hAccelNew)
{
    // Read before the member is overwritten, as the frame loop below compares against it.
    const HACCEL hOld = pTemplate->m_hAccelTable;
    pTemplate->m_hAccelTable = hAccelNew;
    // Removing first keeps the template listed at most once, however often it is emptied.
    m_emptiedTemplates.erase(std::remove(m_emptiedTemplates.begin(), m_emptiedTemplates.end(), pTemplate),
                             m_emptiedTemplates.end());
    if (hAccelNew == nullptr)
        m_emptiedTemplates.push_back(pTemplate);
    // Frames showing the template's documents follow unless they were
    // given a table of their own (none counts as the type's own once the
    // user removed its every key).
    for (POSITION posDoc = pTemplate->GetFirstDocPosition(); posDoc != nullptr;) {
        CDocument* pDoc = pTemplate->GetNextDoc(posDoc);
        for (POSITION posView = pDoc->GetFirstViewPosition(); posView != nullptr;) {
            CFrameWnd* pFrame = pDoc->GetNextView(posView)->GetParentFrame();
            // If the template moves from table A to B, a frame on A moves to B, while a frame on
            // its own table C stays on C. Leaving a frame on A would leave it with a handle the
            // caller then destroys.
            if (pFrame != nullptr && pFrame->m_hAccelTable == hOld)
                pFrame->m_hAccelTable = hAccelNew;
        }
    }
    return hOld;
}

BOOL CZUDPKeyboardManager::GetCommandKeyText(UINT uiCmd, CString& str, CFrameWnd* pWndFrame, BOOL bIsDefaultFrame)
{
    // Cleared first, so a FALSE answer leaves no text from an earlier call.
    str.Empty();
    const std::vector<ACCEL>* pTable = FrameTable(pWndFrame, bIsDefaultFrame);
    if (pTable == nullptr)
        return FALSE;
    for (const ACCEL& entry : *pTable) {
        // Table order decides: a command with both Ctrl+S and F12 shows whichever comes first.
        if (entry.cmd == uiCmd) {
            // The cached table is const and the helper takes a plain pointer, so it works on a
            // local copy that outlives it.
            ACCEL copy = entry;
            CZUDPKeyHelper(&copy).FormatShortcut(str);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CZUDPKeyboardManager::IsKeyAssigned(BYTE fVirt, WORD key, CFrameWnd* pWndFrame, BOOL bIsDefaultFrame)
{
    const std::vector<ACCEL>* pTable = FrameTable(pWndFrame, bIsDefaultFrame);
    if (pTable == nullptr)
        return FALSE;
    // The flags are compared as a whole byte: FVIRTKEY | FCONTROL (9) does not match an entry that
    // also has FNOINVERT (11).
    for (const ACCEL& entry : *pTable)
        if (entry.key == key && entry.fVirt == fVirt)
            return TRUE;
    return FALSE;
}

BOOL CZUDPKeyboardManager::IsPrintableKey(UINT nChar)
{
    // The keys held down at this moment take part in the translation, so the answer can change
    // with the modifiers.
    BYTE state[256] = {};
    if (!::GetKeyboardState(state))
        return FALSE;
    WORD chars[2] = {};
    const UINT nScan = ::MapVirtualKeyA(nChar, MAPVK_VK_TO_VSC);
    // Only a positive count passes. 0 means no translation and a negative value a dead key, which
    // has no character yet.
    return ::ToAsciiEx(nChar, nScan, state, chars, 0, ::GetKeyboardLayout(0)) > 0;
}

UINT CZUDPKeyboardManager::VirtualKeyToUpperChar(UINT nChar)
{
    const bool bAlt = IsKeyDown(VK_MENU) != FALSE;
    // Keypad digits need their own path: VK_NUMPAD1 is 0x61, the code of 'a', and toupper below
    // would make it 'A'. Translating it through the layout gives '1' (0x31).
    if (nChar >= VK_NUMPAD0 && nChar <= VK_NUMPAD9 && !bAlt) {
        BYTE state[256] = {};
        ::GetKeyboardState(state);
        WORD chars[2] = {};
        const UINT nScan = ::MapVirtualKeyA(nChar, MAPVK_VK_TO_VSC);
        if (::ToAsciiEx(nChar, nScan, state, chars, 1, ::GetKeyboardLayout(0)) > 0) {
            char text[2] = {char(chars[0]), '\0'};
            ::CharUpperA(text);
            // Going through BYTE stops sign extension: character 0xE9 stays 0xE9 instead of
            // becoming 0xFFFFFFE9.
            return UINT(BYTE(text[0]));
        }
        return nChar;
    }
    // Codes 'A' to 'Z' are already capitals, and with Alt down the code is returned untouched,
    // keypad digits included.
    if ((nChar >= 'A' && nChar <= 'Z') || bAlt)
        return nChar;
    return UINT(toupper(int(nChar)));
}

// Ends the life of every pointer FrameTable has handed out, so it must not run while a lookup is
// still walking a table.
void CZUDPKeyboardManager::FreeAcceleratorCaches()
{
    g_defaultFrameCache.Clear();
    g_otherFramesCache.Clear();
}
