/*
 * Reads and writes typed values in the Windows registry, starting from the current user's or the
 * machine's root key. Open and CreateKey move a registry object from its current key to a sub-key,
 * and the Read and Write overloads then work on that key. Objects and collections mostly pass
 * through a memory archive into one binary value, while numbers, rectangles and word arrays are
 * packed by hand, low byte first. While a CZUDPRegistryPass is active on the thread, keys opened
 * from a root are kept and shared between registry objects, and the pass closes them. Each place
 * that closes a current key therefore first asks whether a pass holds it.
 */
#include "ui/foundation/ZUDPRegistry.h"
#include "framework/PerThread.h"
#include "framework/win/WinApp.h"

#include <memory>
#include <vector>

IMPLEMENT_DYNCREATE(CZUDPRegistry, CObject)

namespace {

// A sub-key path without its one trailing backslash.
CString KeyPath(LPCTSTR lpszPath)
{
    // "Software\App\" and "Software\App" give the same path; null and a lone backslash give an
    // empty one.
    CString path(lpszPath != nullptr ? lpszPath : "");
    if (!path.IsEmpty() && path[path.GetLength() - 1] == '\\')
        path.Truncate(path.GetLength() - 1);
    return path;
}

// Null counts as predefined so that a closed object never passes it to RegCloseKey. Where a real
// root is needed, null has to be tested as well.
bool IsPredefinedKey(HKEY hKey)
{
    return hKey == HKEY_CURRENT_USER || hKey == HKEY_LOCAL_MACHINE || hKey == nullptr;
}

// Binary values are read through the wide query: for a buffer too small
// the narrow one fetches the whole value once more to convert it, so a
// large value would cross to the registry three times instead of twice.
// The bytes are the same through both, except for strings, which the
// narrow query answers as before.
class CBinaryValueQuery {
public:
    // The name pointer is kept, not copied, so the text must outlive the query object. A null name
    // stands for the key's default value.
    CBinaryValueQuery(HKEY hKey, LPCTSTR lpszName) : m_hKey(hKey), m_lpszName(lpszName)
    {
        if (lpszName == nullptr)
            return;
        // The length -1 makes the count include the ending NUL, so a converted name is never an
        // empty vector. Empty therefore marks a failed conversion, and the call operator then uses
        // the narrow query.
        const int nChars = ::MultiByteToWideChar(CP_ACP, 0, lpszName, -1, nullptr, 0);
        if (nChars <= 0)
            return;
        m_wideName.resize(size_t(nChars));
        ::MultiByteToWideChar(CP_ACP, 0, lpszName, -1, m_wideName.data(), nChars);
    }

    LONG operator()(BYTE* pData, DWORD* pnBytes) const
    {
        if (m_lpszName != nullptr && m_wideName.empty())
            return ::RegQueryValueExA(m_hKey, m_lpszName, nullptr, nullptr, pData, pnBytes);
        // The wide query overwrites the count with its own size, so the caller's capacity is kept
        // for a second query. A stored "abc" takes 8 bytes as wide text but 4 as narrow text, and
        // callers expect the narrow size and bytes.
        const DWORD nBuffer = *pnBytes;
        DWORD type = REG_NONE;
        const LONG lResult = ::RegQueryValueExW(m_hKey, m_lpszName != nullptr ? m_wideName.data() : nullptr, nullptr,
                                                &type, pData, pnBytes);
        // The type is reported even when the buffer is too small, so strings are recognised in
        // both cases. Other types and real errors are answered by the wide query alone.
        if ((lResult != ERROR_SUCCESS && lResult != ERROR_MORE_DATA) ||
            (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_MULTI_SZ))
            return lResult;
        *pnBytes = nBuffer;
        return ::RegQueryValueExA(m_hKey, m_lpszName, nullptr, nullptr, pData, pnBytes);
    }

private:
    HKEY m_hKey;
    LPCTSTR m_lpszName;
    std::vector<WCHAR> m_wideName;
};

const int kArchiveBufferSize = 4096;
const UINT kArchiveGrowBytes = 1024;

} // namespace

// Declared ahead because the key handling below needs it before the pass functions are defined.
bool IsPassKey(HKEY hKey);

// Starts on a predefined root, which needs neither opening nor closing. A read-only object returns
// FALSE from its writing and deleting methods before they reach the registry.
CZUDPRegistry::CZUDPRegistry(BOOL bAdmin, BOOL bReadOnly)
    : m_hKey(bAdmin ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER), m_bAdmin(bAdmin), m_bReadOnly(bReadOnly)
{
}

CZUDPRegistry::~CZUDPRegistry()
{
    Close();
}

void CZUDPRegistry::Serialize(CArchive&) {}

// Takes over hKey and closes the previous key unless it is a root or belongs to a pass. Call it
// after the new key has opened, so that a failed open keeps the old one current.
void CZUDPRegistry::ReplaceCurrentKey(HKEY hKey)
{
    if (!IsPredefinedKey(m_hKey) && !IsPassKey(m_hKey))
        ::RegCloseKey(m_hKey);
    m_hKey = hKey;
}

LONG CZUDPRegistry::OpenSubKey(const CString& path, BOOL bCreate, REGSAM access, HKEY* phKey)
{
    // The set-value right decides whether a kept handle can serve this request; KEY_ALL_ACCESS
    // includes it.
    const BOOL bWritable = (access & KEY_SET_VALUE) != 0;
    // A pass identifies its keys by root and full path. From a sub-key the path is relative and
    // would not name one key, so such opens bypass the pass.
    CZUDPRegistryPass* pPass = IsPredefinedKey(m_hKey) && m_hKey != nullptr ? CZUDPRegistryPass::GetActive() : nullptr;
    if (pPass != nullptr) {
        if (HKEY hKept = pPass->Find(m_hKey, path, bWritable)) {
            *phKey = hKept;
            return ERROR_SUCCESS;
        }
    }
    LONG lResult = bCreate ? ::RegCreateKeyExA(m_hKey, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                                               phKey, nullptr)
                           : ::RegOpenKeyExA(m_hKey, path, 0, access, phKey);
    // From here the pass owns the handle. Failed opens are not remembered, so a missing key is
    // asked for again next time.
    if (lResult == ERROR_SUCCESS && pPass != nullptr)
        pPass->Keep(m_hKey, path, bWritable, *phKey);
    return lResult;
}

// ---- one load or save pass ---------------------------------------------------

namespace {

// The outermost pass of this thread, while one is under way.
CPerThread<CZUDPRegistryPass*> s_activePass;

// A thread that has no slot yet counts as having no pass.
CZUDPRegistryPass* ActivePass()
{
    CZUDPRegistryPass* const* active = s_activePass.Find();
    return active != nullptr ? *active : nullptr;
}

// Key names ignore case in the registry, so "Software\App\" and "software\app" must meet in one
// entry.
CString PassPath(const CString& path)
{
    CString folded = KeyPath(path);
    folded.MakeLower();
    return folded;
}

} // namespace

// True also for keys the pass has retired, since it still closes those itself.
bool IsPassKey(HKEY hKey)
{
    CZUDPRegistryPass* pPass = CZUDPRegistryPass::GetActive();
    return pPass != nullptr && pPass->IsKept(hKey);
}

// A pass begun inside another registers nothing and leaves all keys to the outer one, so keys stay
// open until the outermost pass ends.
CZUDPRegistryPass::CZUDPRegistryPass() : m_pOuter(ActivePass())
{
    if (m_pOuter == nullptr)
        s_activePass.Get() = this;
}

CZUDPRegistryPass::~CZUDPRegistryPass()
{
    // An inner pass has nothing to close. A registry object must let go of a kept key before the
    // outermost pass ends: afterwards the handle is no longer recognised as shared, and Close
    // would close it a second time.
    if (ActivePass() != this)
        return;
    for (const Entry& entry : m_entries)
        ::RegCloseKey(entry.hKey);
    for (HKEY hKey : m_retired)
        ::RegCloseKey(hKey);
    *s_activePass.Find() = nullptr;
}

CZUDPRegistryPass* CZUDPRegistryPass::GetActive() { return ActivePass(); }

// A writable handle also serves a request to read, but a read-only one does not serve a request to
// write.
HKEY CZUDPRegistryPass::Find(HKEY hRoot, const CString& path, BOOL bWritable) const
{
    const CString folded = PassPath(path);
    for (const Entry& entry : m_entries)
        if (entry.hRoot == hRoot && (entry.bWritable || !bWritable) && entry.path == folded)
            return entry.hKey;
    return nullptr;
}

// Takes ownership of the handle. One path can have two entries, a read-only one and a later
// writable one, because Find refuses the first for writing.
void CZUDPRegistryPass::Keep(HKEY hRoot, const CString& path, BOOL bWritable, HKEY hKey)
{
    m_entries.push_back(Entry{hRoot, PassPath(path), bWritable, hKey});
}

void CZUDPRegistryPass::Forget(HKEY hRoot, const CString& path)
{
    const CString folded = PassPath(path);
    // The added backslash limits the match to real sub-keys: forgetting "a\b" also drops "a\b\c"
    // but not "a\bc".
    const CString below = folded + "\\";
    for (size_t i = 0; i < m_entries.size();) {
        const Entry& entry = m_entries[i];
        if (entry.hRoot == hRoot && (entry.path == folded || entry.path.Left(below.GetLength()) == below)) {
            // Closed with the pass: a registry object may still hold it.
            m_retired.push_back(entry.hKey);
            // Erasing moves the next entry to index i, so i stays. The handle is copied to the
            // retired list first because entry refers to the element being erased.
            m_entries.erase(m_entries.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
}

BOOL CZUDPRegistryPass::IsKept(HKEY hKey) const
{
    for (const Entry& entry : m_entries)
        if (entry.hKey == hKey)
            return TRUE;
    for (HKEY hRetired : m_retired)
        if (hRetired == hKey)
            return TRUE;
    return FALSE;
}

// Appends to names without clearing it. The result is FALSE for a key without values as well as
// for a failed query; m_lastResult tells them apart.
BOOL CZUDPRegistry::ReadValueNames(CStringArray& names)
{
    // Names can be longer than any fixed buffer: size it from the key.
    DWORD nMaxName = 0;
    m_lastResult = ::RegQueryInfoKeyA(m_hKey, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                      &nMaxName, nullptr, nullptr, nullptr);
    if (m_lastResult != ERROR_SUCCESS)
        return FALSE;
    // The reported length leaves out the ending NUL, which the extra room covers.
    std::vector<char> name(size_t(nMaxName) + 2);
    BOOL bAny = FALSE;
    for (DWORD i = 0;; ++i) {
        // The call replaces the capacity with the name's length, so it is set anew each round.
        DWORD nName = DWORD(name.size());
        LONG lResult = ::RegEnumValueA(m_hKey, i, name.data(), &nName, nullptr, nullptr, nullptr, nullptr);
        if (lResult == ERROR_MORE_DATA) {
            // The key changed under us: grow and ask again.
            name.resize(name.size() * 2);
            // Cancels the loop's increment so that the same index is asked again. At index 0 the
            // unsigned value wraps and comes back to 0.
            --i;
            continue;
        }
        if (lResult != ERROR_SUCCESS) {
            m_lastResult = lResult;
            break;
        }
        names.Add(CString(name.data(), int(nName)));
        bAny = TRUE;
    }
    return bAny;
}

// Works as ReadValueNames does, on the keys directly below the current one. A key without sub-keys
// gives FALSE with m_lastResult at ERROR_NO_MORE_ITEMS; names added before a failure stay in the
// array.
BOOL CZUDPRegistry::ReadSubKeyNames(CStringArray& names)
{
    DWORD nMaxName = 0;
    m_lastResult = ::RegQueryInfoKeyA(m_hKey, nullptr, nullptr, nullptr, nullptr, &nMaxName, nullptr, nullptr,
                                      nullptr, nullptr, nullptr, nullptr);
    if (m_lastResult != ERROR_SUCCESS)
        return FALSE;
    std::vector<char> name(size_t(nMaxName) + 2);
    BOOL bAny = FALSE;
    for (DWORD i = 0;; ++i) {
        DWORD nName = DWORD(name.size());
        LONG lResult = ::RegEnumKeyExA(m_hKey, i, name.data(), &nName, nullptr, nullptr, nullptr, nullptr);
        if (lResult == ERROR_MORE_DATA) {
            name.resize(name.size() * 2);
            --i;
            continue;
        }
        if (lResult != ERROR_SUCCESS) {
            m_lastResult = lResult;
            // Running out of names ends a good enumeration; anything else is
            // a failure even when some names came before it.
            if (lResult != ERROR_NO_MORE_ITEMS)
                return FALSE;
            break;
        }
        names.Add(CString(name.data(), int(nName)));
        bAny = TRUE;
    }
    return bAny;
}

BOOL CZUDPRegistry::KeyExists(LPCTSTR lpszPath)
{
    HKEY hKey = nullptr;
    // Opened directly and not through OpenSubKey, so the handle belongs to this method and can be
    // closed here even during a pass. The current key does not change.
    m_lastResult = ::RegOpenKeyExA(m_hKey, KeyPath(lpszPath), 0, OpenAccess(), &hKey);
    if (m_lastResult != ERROR_SUCCESS)
        return FALSE;
    ::RegCloseKey(hKey);
    return TRUE;
}

BOOL CZUDPRegistry::ValueExists(LPCTSTR lpszValueName)
{
    // Asks for neither type nor data, so the size of the value does not matter. m_lastResult is
    // left alone.
    return ::RegQueryValueExA(m_hKey, lpszValueName, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

BOOL CZUDPRegistry::CreateKey(LPCTSTR lpszPath)
{
    if (m_bReadOnly)
        return FALSE;
    HKEY hKey = nullptr;
    // Opens the key when it exists and creates it otherwise, with any missing keys on the way. The
    // path is relative to the current key, so a second call goes down from the first one's key.
    m_lastResult = OpenSubKey(KeyPath(lpszPath), TRUE, KEY_ALL_ACCESS, &hKey);
    m_lastValueType = 0;
    if (m_lastResult != ERROR_SUCCESS)
        return FALSE;
    ReplaceCurrentKey(hKey);
    return TRUE;
}

BOOL CZUDPRegistry::Open(LPCTSTR lpszPath)
{
    // The path is recorded even if the open fails, whereas the current key changes only on
    // success.
    m_strPath = lpszPath != nullptr ? lpszPath : "";
    HKEY hKey = nullptr;
    m_lastResult = OpenSubKey(KeyPath(lpszPath), FALSE, OpenAccess(), &hKey);
    m_lastValueType = 0;
    if (m_lastResult != ERROR_SUCCESS)
        return FALSE;
    ReplaceCurrentKey(hKey);
    return TRUE;
}

void CZUDPRegistry::Close()
{
    if (m_hKey != nullptr) {
        if (!IsPredefinedKey(m_hKey) && !IsPassKey(m_hKey))
            ::RegCloseKey(m_hKey);
        // The handle becomes null and not the root again, so a later Open on this object has no
        // key to start from. A second Close does nothing.
        m_hKey = nullptr;
    }
}

BOOL CZUDPRegistry::DeleteValue(LPCTSTR lpszValueName)
{
    if (m_bReadOnly)
        return FALSE;
    m_lastResult = ::RegDeleteValueA(m_hKey, lpszValueName);
    return m_lastResult == ERROR_SUCCESS;
}

BOOL CZUDPRegistry::DeleteKey(LPCTSTR lpszPath, BOOL bAdmin)
{
    if (m_bReadOnly)
        return FALSE;
    CString path = KeyPath(lpszPath);
    // An empty path names the root itself: deleting "everything below" it
    // would wipe the user's whole registry hive.
    CString trimmed = path;
    trimmed.Trim('\\');
    if (trimmed.IsEmpty())
        return FALSE;
    // The path counts from the root chosen by bAdmin, not from the current key.
    HKEY hRoot = bAdmin ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    // Handles kept open by a pass would outlive the keys they name.
    if (CZUDPRegistryPass* pPass = CZUDPRegistryPass::GetActive())
        pPass->Forget(hRoot, path);
    HKEY hKey = nullptr;
    if (::RegOpenKeyExA(hRoot, path, 0, KEY_ALL_ACCESS, &hKey) != ERROR_SUCCESS)
        return FALSE;
    DWORD nSubKeys = 0, nMaxName = 0;
    if (::RegQueryInfoKeyA(hKey, nullptr, nullptr, nullptr, &nSubKeys, &nMaxName, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr) != ERROR_SUCCESS) {
        ::RegCloseKey(hKey);
        return FALSE;
    }
    // The registry refuses to delete a key that has sub-keys, so those go first, by recursion: A
    // with B and C below it goes in the order B, C, A. Index 0 is asked each round because every
    // deletion moves up the rest, and the count is read afresh. A failure stops the work, and what
    // was deleted up to then stays deleted.
    while (nSubKeys != 0) {
        std::vector<char> name(size_t(nMaxName) + 2);
        DWORD nName = DWORD(name.size());
        if (::RegEnumKeyExA(hKey, 0, name.data(), &nName, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS ||
            !DeleteKey(path + "\\" + CString(name.data(), int(nName)), bAdmin)) {
            ::RegCloseKey(hKey);
            return FALSE;
        }
        if (::RegQueryInfoKeyA(hKey, nullptr, nullptr, nullptr, &nSubKeys, &nMaxName, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
            ::RegCloseKey(hKey);
            return FALSE;
        }
    }
    ::RegCloseKey(hKey);
    // The key's own handle is closed by now, and its values go with it.
    m_lastResult = ::RegDeleteKeyA(hRoot, path);
    return m_lastResult == ERROR_SUCCESS;
}

// ---- writing ----------------------------------------------------------------

BOOL CZUDPRegistry::WriteArchived(LPCTSTR lpszValueName, CObject* pObject, bool bByPointer)
{
    if (m_bReadOnly)
        return FALSE;
    try {
        CMemFile file(kArchiveGrowBytes);
        {
            CArchive ar(&file, CArchive::store, kArchiveBufferSize);
            // The pointer form also stores the object's class, from which ReadObject can create it
            // again. The other form stores the contents alone, so the reader must supply an object
            // of the same kind. A value must be read back in the form it was written.
            if (bByPointer)
                ar << static_cast<const CObject*>(pObject);
            else
                pObject->Serialize(ar);
            // Flushes the archive's buffer into the file, which has to happen before the length is
            // taken and the block detached.
            ar.Close();
        }
        UINT nBytes = UINT(file.GetLength());
        // Detach passes the block to this method. It comes from the C heap, hence free and not
        // delete.
        BYTE* pData = file.Detach();
        BOOL bResult = Write(lpszValueName, pData, nBytes);
        free(pData);
        return bResult;
    } catch (CException* e) {
        // Serializing failed before the registry was reached, so the old value is intact.
        e->Delete();
        return FALSE;
    }
}

// The one overload that stores the class with the object; the object and collection overloads
// below store contents alone.
BOOL CZUDPRegistry::Write(LPCTSTR lpszValueName, CObject* pObject) { return WriteArchived(lpszValueName, pObject, true); }
BOOL CZUDPRegistry::Write(LPCTSTR lpszValueName, CObject& obj) { return WriteArchived(lpszValueName, &obj, false); }
BOOL CZUDPRegistry::Write(LPCTSTR lpszValueName, CObList& list) { return WriteArchived(lpszValueName, &list, false); }
BOOL CZUDPRegistry::Write(LPCTSTR lpszValueName, CDWordArray& dwords) { return WriteArchived(lpszValueName, &dwords, false); }
BOOL CZUDPRegistry::Write(LPCTSTR lpszValueName, CStringArray& strings) { return WriteArchived(lpszValueName, &strings, false); }
BOOL CZUDPRegistry::Write(LPCTSTR lpszValueName, CByteArray& bytes) { return WriteArchived(lpszValueName, &bytes, false); }
BOOL CZUDPRegistry::Write(LPCTSTR lpszValueName, CStringList& strings) { return WriteArchived(lpszValueName, &strings, false); }

// The archived values and the packed points, rectangles and word arrays end here. The type and
// size are recorded even when the call fails, so check the result first.
BOOL CZUDPRegistry::Write(LPCTSTR lpszValueName, const BYTE* pData, UINT nBytes)
{
    if (m_bReadOnly)
        return FALSE;
    m_lastResult = ::RegSetValueExA(m_hKey, lpszValueName, 0, REG_BINARY, pData, nBytes);
    m_lastValueType = REG_BINARY;
    m_lastDataSize = nBytes;
    return m_lastResult == ERROR_SUCCESS;
}

BOOL CZUDPRegistry::Write(LPCTSTR lpszValueName, const CPoint& pt)
{
    if (m_bReadOnly)
        return FALSE;
    // Stored as an archived array of five numbers, of which the reader uses the first two.
    // Negative coordinates survive the cast both ways: -5 is stored as 0xFFFFFFFB.
    CDWordArray dwords;
    dwords.Add(DWORD(pt.x));
    dwords.Add(DWORD(pt.y));
    dwords.Add(0);
    dwords.Add(0);
    dwords.Add(0);
    return Write(lpszValueName, dwords);
}

BOOL CZUDPRegistry::Write(LPCTSTR lpszValueName, const CRect& rect)
{
    if (m_bReadOnly)
        return FALSE;
    // Sixteen bytes in the order left, top, right, bottom, with no count in front.
    BYTE bytes[16];
    const LONG values[4] = {rect.left, rect.top, rect.right, rect.bottom};
    for (int i = 0; i < 4; ++i)
        for (int b = 0; b < 4; ++b)
            bytes[i * 4 + b] = BYTE(DWORD(values[i]) >> (8 * b));
    return Write(lpszValueName, bytes, sizeof bytes);
}

BOOL CZUDPRegistry::Write(LPCTSTR lpszValueName, const CWordArray& words)
{
    if (m_bReadOnly)
        return FALSE;
    const INT_PTR nCount = words.GetSize();
    // A 4-byte count, then two bytes a word: the words 1 and 0x0203 become 02 00 00 00 01 00 03
    // 02. This is not the archive's layout, so the matching Read unpacks it by hand too.
    std::vector<BYTE> bytes(4 + size_t(nCount) * 2);
    for (int b = 0; b < 4; ++b)
        bytes[size_t(b)] = BYTE(DWORD(nCount) >> (8 * b));
    for (INT_PTR i = 0; i < nCount; ++i) {
        bytes[4 + size_t(i) * 2] = BYTE(words[i]);
        bytes[5 + size_t(i) * 2] = BYTE(words[i] >> 8);
    }
    return Write(lpszValueName, bytes.data(), UINT(bytes.size()));
}

BOOL CZUDPRegistry::Write(LPCTSTR lpszValueName, LPCTSTR lpszValue)
{
    if (m_bReadOnly)
        return FALSE;
    // Null is stored as empty text. The size includes the ending NUL, as REG_SZ expects: "abc"
    // takes 4 bytes.
    const char* psz = lpszValue != nullptr ? lpszValue : "";
    m_lastResult = ::RegSetValueExA(m_hKey, lpszValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(psz),
                                    DWORD(strlen(psz) + 1));
    m_lastValueType = REG_SZ;
    m_lastDataSize = DWORD(strlen(psz) + 1);
    return m_lastResult == ERROR_SUCCESS;
}

BOOL CZUDPRegistry::Write(LPCTSTR lpszValueName, ULONGLONG nValue)
{
    if (m_bReadOnly)
        return FALSE;
    // Kept as eight binary bytes. This overload and the DWORD one leave the last result, type and
    // size as they were.
    BYTE bytes[8];
    for (int b = 0; b < 8; ++b)
        bytes[b] = BYTE(nValue >> (8 * b));
    return ::RegSetValueExA(m_hKey, lpszValueName, 0, REG_BINARY, bytes, sizeof bytes) == ERROR_SUCCESS;
}

BOOL CZUDPRegistry::Write(LPCTSTR lpszValueName, DWORD dwValue)
{
    if (m_bReadOnly)
        return FALSE;
    return ::RegSetValueExA(m_hKey, lpszValueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue),
                            sizeof dwValue) == ERROR_SUCCESS;
}

BOOL CZUDPRegistry::Write(LPCTSTR lpszValueName, int nValue)
{
    if (m_bReadOnly)
        return FALSE;
    // Stored as REG_DWORD, so it can be read back through either the int or the DWORD overload.
    m_lastResult = ::RegSetValueExA(m_hKey, lpszValueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&nValue),
                                    sizeof nValue);
    m_lastValueType = REG_DWORD;
    m_lastDataSize = sizeof nValue;
    return m_lastResult == ERROR_SUCCESS;
}

// ---- reading ----------------------------------------------------------------

BOOL CZUDPRegistry::ReadBinary(LPCTSTR lpszValueName, LPBYTE* ppData, UINT* pnBytes)
{
    *ppData = nullptr;
    *pnBytes = 0;
    // Recorded without looking at the stored type. The outputs start out cleared, so TRUE with a
    // null pointer means an empty value, and callers must allow for it. Otherwise the caller owns
    // the block and frees it with delete[].
    m_lastValueType = REG_BINARY;
    // Most state values are small: one query into a local buffer saves the
    // separate size query (each is a round trip to the registry).
    const CBinaryValueQuery query(m_hKey, lpszValueName);
    BYTE local[2048];
    DWORD nLocal = sizeof local;
    m_lastResult = query(local, &nLocal);
    if (m_lastResult == ERROR_SUCCESS) {
        m_lastDataSize = nLocal;
        if (nLocal == 0)
            return TRUE;
        // Running out of memory is reported as FALSE and not thrown.
        BYTE* pData = new (std::nothrow) BYTE[nLocal];
        if (pData == nullptr)
            return FALSE;
        memcpy(pData, local, nLocal);
        *ppData = pData;
        *pnBytes = nLocal;
        return TRUE;
    }
    if (m_lastResult != ERROR_MORE_DATA)
        return FALSE;
    // A larger value: the failed query left its size in nLocal, so one
    // more query reads it.
    DWORD nSize = nLocal;
    // Another program can change the value between two queries, so the number of tries is bounded.
    // A value of 5000 bytes fails the local query and is read by the first try; if it grows to
    // 6000 in between, the second try uses that size.
    for (int attempt = 0; attempt < 4; ++attempt) {
        m_lastDataSize = nSize;
        if (nSize == 0)
            return TRUE;
        std::unique_ptr<BYTE[]> data(new (std::nothrow) BYTE[nSize]);
        if (!data)
            return FALSE;
        DWORD nRead = nSize;
        m_lastResult = query(data.get(), &nRead);
        if (m_lastResult == ERROR_MORE_DATA) {
            // The value grew since the size was taken: try its new size.
            nSize = nRead > nSize ? nRead : 0;
            // The failed query gave no larger size to go on, so the size is asked for without a
            // buffer.
            if (nSize == 0) {
                m_lastResult = query(nullptr, &nSize);
                if (m_lastResult != ERROR_SUCCESS)
                    return FALSE;
            }
            continue;
        }
        if (m_lastResult != ERROR_SUCCESS)
            return FALSE;
        // The value may have shrunk since it was measured, so the count is what was read, not what
        // was allocated.
        m_lastDataSize = nRead;
        if (nRead == 0)
            return TRUE;
        *ppData = data.release();
        *pnBytes = nRead;
        return TRUE;
    }
    return FALSE;
}

BOOL CZUDPRegistry::ReadArchived(LPCTSTR lpszValueName, void (*pfnLoad)(CArchive&, void*), void* pContext)
{
    LPBYTE pData = nullptr;
    UINT nBytes = 0;
    if (!ReadBinary(lpszValueName, &pData, &nBytes))
        return FALSE;
    // Declared before the file and the archive, so the block outlives both; the file merely reads
    // from it.
    std::unique_ptr<BYTE[]> owner(pData);
    try {
        CMemFile file(pData, nBytes);
        CArchive ar(&file, CArchive::load, kArchiveBufferSize);
        // pfnLoad is a plain function pointer, so the callers' lambdas capture nothing and get
        // their target through pContext. An archive exception raised in it ends as FALSE.
        pfnLoad(ar, pContext);
        return TRUE;
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
}

BOOL CZUDPRegistry::Read(LPCTSTR lpszValueName, CObject*& pObject, const CRuntimeClass* pExpectedClass)
{
    struct Context {
        CObject* pRead;
        // ReadObject refuses an object that is not of this class or derived from it; CObject lets
        // any class through.
        const CRuntimeClass* pClass;
    } context{nullptr, pExpectedClass != nullptr ? pExpectedClass : RUNTIME_CLASS(CObject)};
    BOOL bResult = ReadArchived(lpszValueName, [](CArchive& ar, void* p) {
        auto* c = static_cast<Context*>(p);
        c->pRead = ar.ReadObject(c->pClass);
    }, &context);
    // On failure the caller's pointer is untouched. On success its former object is not deleted
    // here, and the new one is the caller's.
    if (bResult)
        pObject = context.pRead;
    return bResult;
}

BOOL CZUDPRegistry::Read(LPCTSTR lpszValueName, CObject& obj)
{
    // Loads straight into the object, so a value damaged halfway can leave it partly changed.
    return ReadArchived(lpszValueName, [](CArchive& ar, void* p) { static_cast<CObject*>(p)->Serialize(ar); }, &obj);
}

BOOL CZUDPRegistry::Read(LPCTSTR lpszValueName, CObList& list, const CRuntimeClass* pExpectedClass)
{
    // Same layout as the list's own Serialize (count, then the objects),
    // read into a temporary so that a damaged value keeps what is there.
    struct Context {
        CObList read;
        const CRuntimeClass* pClass;
    } context;
    context.pClass = pExpectedClass != nullptr ? pExpectedClass : RUNTIME_CLASS(CObject);
    BOOL bResult = ReadArchived(lpszValueName, [](CArchive& ar, void* p) {
        auto* c = static_cast<Context*>(p);
        DWORD_PTR nCount = ar.ReadCount();
        // The count comes from stored data, so it is checked against the smallest size a pointer
        // can take in the archive before the loop runs.
        ar.CheckCount(nCount, MinArchivedSize<CObject*>());
        for (DWORD_PTR i = 0; i < nCount; ++i) {
            CObject* pOb = ar.ReadObject(c->pClass);
            // A repeated reference would be deleted twice.
            if (pOb != nullptr && c->read.Find(pOb) != nullptr)
                AfxThrowArchiveException(CArchiveException::badIndex);
            // Each object joins the list as soon as it is read, so after an exception the clean-up
            // below finds those already created.
            c->read.AddTail(pOb);
        }
    }, &context);
    if (!bResult) {
        while (!context.read.IsEmpty())
            delete context.read.RemoveHead();
        return FALSE;
    }
    // The list owns its objects. The old ones are deleted once the whole value has been read, and
    // the new pointers then move over without being copied.
    while (!list.IsEmpty())
        delete list.RemoveHead();
    while (!context.read.IsEmpty())
        list.AddTail(context.read.RemoveHead());
    return TRUE;
}

BOOL CZUDPRegistry::Read(LPCTSTR lpszValueName, CRect& rect)
{
    LPBYTE pData = nullptr;
    UINT nBytes = 0;
    if (!ReadBinary(lpszValueName, &pData, &nBytes))
        return FALSE;
    std::unique_ptr<BYTE[]> owner(pData);
    // Longer values are accepted and the extra bytes ignored; a shorter one leaves rect unchanged.
    if (nBytes < 16)
        return FALSE;
    LONG values[4];
    for (int i = 0; i < 4; ++i) {
        DWORD v = 0;
        for (int b = 0; b < 4; ++b)
            v |= DWORD(pData[i * 4 + b]) << (8 * b);
        values[i] = LONG(v);
    }
    rect.SetRect(values[0], values[1], values[2], values[3]);
    return TRUE;
}

BOOL CZUDPRegistry::Read(LPCTSTR lpszValueName, CPoint& pt)
{
    DWORD dwType = 0;
    // ReadBinary does not look at the type, so anything but a binary value is turned away here
    // before it is taken for an archive.
    m_lastResult = ::RegQueryValueExA(m_hKey, lpszValueName, nullptr, &dwType, nullptr, nullptr);
    if (m_lastResult != ERROR_SUCCESS || dwType != REG_BINARY)
        return FALSE;
    CDWordArray dwords;
    if (!Read(lpszValueName, dwords) || dwords.GetSize() < 2)
        return FALSE;
    pt.x = LONG(dwords[0]);
    pt.y = LONG(dwords[1]);
    return TRUE;
}

BOOL CZUDPRegistry::Read(LPCTSTR lpszValueName, CByteArray& bytes)
{
    // Cleared first, so a missing value leaves an empty array and not the old contents.
    bytes.RemoveAll();
    // The cast selects the CObject overload, which calls Serialize; without it this method would
    // call itself.
    return Read(lpszValueName, static_cast<CObject&>(bytes));
}

BOOL CZUDPRegistry::Read(LPCTSTR lpszValueName, CWordArray& words)
{
    LPBYTE pData = nullptr;
    UINT nBytes = 0;
    if (!ReadBinary(lpszValueName, &pData, &nBytes))
        return FALSE;
    std::unique_ptr<BYTE[]> owner(pData);
    if (nBytes < 4)
        return FALSE;
    // The product is taken in 64 bits because a count of 0x80000000 doubled would wrap to 0 in 32
    // bits and pass the test. On failure the array keeps its contents.
    DWORD nCount = DWORD(pData[0]) | DWORD(pData[1]) << 8 | DWORD(pData[2]) << 16 | DWORD(pData[3]) << 24;
    // The stored count is checked against the bytes there before sizing.
    if (ULONGLONG(nCount) * 2 > ULONGLONG(nBytes - 4))
        return FALSE;
    words.SetSize(INT_PTR(nCount));
    for (DWORD i = 0; i < nCount; ++i)
        words[INT_PTR(i)] = WORD(pData[4 + i * 2] | pData[5 + i * 2] << 8);
    return TRUE;
}

BOOL CZUDPRegistry::Read(LPCTSTR lpszValueName, CDWordArray& dwords)
{
    dwords.RemoveAll();
    return Read(lpszValueName, static_cast<CObject&>(dwords));
}

BOOL CZUDPRegistry::Read(LPCTSTR lpszValueName, CStringArray& strings)
{
    strings.RemoveAll();
    return Read(lpszValueName, static_cast<CObject&>(strings));
}

BOOL CZUDPRegistry::Read(LPCTSTR lpszValueName, CStringList& strings)
{
    strings.RemoveAll();
    return Read(lpszValueName, static_cast<CObject&>(strings));
}

BOOL CZUDPRegistry::Read(LPCTSTR lpszValueName, CString& strValue)
{
    // The size and the text are fetched by separate calls, so the text can grow in between; then
    // the size is asked again, up to four times. Any failure leaves strValue empty.
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD nSize = 0;
        m_lastResult = ::RegQueryValueExA(m_hKey, lpszValueName, nullptr, &m_lastValueType, nullptr, &nSize);
        if (m_lastResult != ERROR_SUCCESS) {
            strValue.Empty();
            return FALSE;
        }
        if (nSize == 0) {
            strValue.Empty();
            return TRUE;
        }
        std::vector<char> buffer(size_t(nSize) + 1, '\0');
        DWORD nRead = nSize;
        m_lastResult = ::RegQueryValueExA(m_hKey, lpszValueName, nullptr, &m_lastValueType,
                                          reinterpret_cast<BYTE*>(buffer.data()), &nRead);
        if (m_lastResult == ERROR_MORE_DATA)
            continue;
        if (m_lastResult != ERROR_SUCCESS) {
            strValue.Empty();
            return FALSE;
        }
        // Stored text need not end in NUL: the buffer's last byte is ours.
        buffer[std::min<size_t>(nRead, nSize)] = '\0';
        m_lastDataSize = nRead;
        // Copies up to the first NUL, so of a value holding several strings the first is taken.
        // The stored type is not checked, only recorded in m_lastValueType.
        strValue = buffer.data();
        return TRUE;
    }
    strValue.Empty();
    return FALSE;
}

BOOL CZUDPRegistry::Read(LPCTSTR lpszValueName, ULONGLONG& nValue)
{
    BYTE bytes[8];
    DWORD nSize = sizeof bytes;
    m_lastResult = ::RegQueryValueExA(m_hKey, lpszValueName, nullptr, &m_lastValueType, bytes, &nSize);
    m_lastDataSize = nSize;
    // Exactly eight bytes are accepted, of whatever type. A longer value already fails in the
    // query, and nValue keeps its old content in both cases.
    if (m_lastResult != ERROR_SUCCESS || nSize != sizeof bytes)
        return FALSE;
    ULONGLONG v = 0;
    // Each byte is widened before the shift, since shifts of up to 56 bits do not fit an int.
    for (int b = 0; b < 8; ++b)
        v |= ULONGLONG(bytes[b]) << (8 * b);
    nValue = v;
    return TRUE;
}

BOOL CZUDPRegistry::Read(LPCTSTR lpszValueName, DWORD& dwValue)
{
    BYTE bytes[4];
    DWORD nSize = sizeof bytes;
    m_lastResult = ::RegQueryValueExA(m_hKey, lpszValueName, nullptr, &m_lastValueType, bytes, &nSize);
    m_lastDataSize = nSize;
    // A shorter value would leave the upper bytes as they were.
    if (m_lastResult != ERROR_SUCCESS || nSize != sizeof bytes)
        return FALSE;
    dwValue = DWORD(bytes[0]) | DWORD(bytes[1]) << 8 | DWORD(bytes[2]) << 16 | DWORD(bytes[3]) << 24;
    return TRUE;
}

BOOL CZUDPRegistry::Read(LPCTSTR lpszValueName, int& nValue)
{
    DWORD dwValue = 0;
    // Read through a local, so a failure leaves nValue alone. The bits are kept: 0xFFFFFFFF comes
    // back as -1.
    if (!Read(lpszValueName, dwValue))
        return FALSE;
    nValue = int(dwValue);
    return TRUE;
}

// ---- holder and path --------------------------------------------------------

CZUDPRegistry& CZUDPRegistryHolder::Create(BOOL bAdmin, BOOL bReadOnly)
{
    // The first call decides the root and the read-only mode; later calls return the same object
    // and ignore their arguments.
    if (m_pRegistry == nullptr)
        m_pRegistry = new CZUDPRegistry(bAdmin, bReadOnly);
    return *m_pRegistry;
}

CString BuildRegistrySectionPath(LPCTSTR lpszSectionName, LPCTSTR lpszProfileName)
{
    // A given profile name is the whole path, returned as it stands and without the section.
    if (lpszProfileName != nullptr && *lpszProfileName != '\0')
        return CString(lpszProfileName);
    CWinApp* pApp = AfxGetApp();
    // Without an application or its names there is no path, and the empty result has to be told
    // apart from a real one by the caller.
    if (pApp == nullptr || pApp->m_pszRegistryKey == nullptr || pApp->m_pszProfileName == nullptr)
        return CString();
    CString path;
    // With key "Key", profile "App" and section "Main" the result is SOFTWARE\Key\App\Main\, and
    // with an empty key it is App\Main\. KeyPath drops the last backslash when the path is opened.
    if (*pApp->m_pszRegistryKey != '\0') {
        path = "SOFTWARE\\";
        path += pApp->m_pszRegistryKey;
        path += "\\";
    }
    path += pApp->m_pszProfileName;
    path += "\\";
    path += lpszSectionName != nullptr ? lpszSectionName : "";
    path += "\\";
    return path;
}
