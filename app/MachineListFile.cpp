#include "app/MachineListFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/AppPlatform.h"
#include "app/MachineMap.h"
#include "app/SafeFile.h"
#include "support/GXml.h"
#include "support/Utilities.h"

namespace {

// The list's document as the writer makes it, with the final line break.
// It stays in the store's pieces: a plant's list is megabytes, and joining
// them into one copy (and that into another) costs more than writing them.
// Each saved machine's key and fingerprint, made on the way, go to written.
void ListText(const CMachineMap& map, CGTextStore& out, CSavedFingerprints* written)
{
    // The machines go straight to the writer, without a document of them.
    bool any = false;
    {
        CGXmlWriter writer(&out, false);
        for (const CMachineMap::CPair* p = map.PGetFirstAssoc(); p; p = map.PGetNextAssoc(p)) {
            if (!p->value->m_inList)
                continue;
            if (!any)
                writer.BeginElement("MACHINES");
            any = true;
            writer.BeginElement("MACHINE");
            uint64_t fingerprint = p->value->WriteXml(writer, p->key);
            writer.EndElement();
            if (written)
                written->emplace_back(p->key.GetValue(), fingerprint);
        }
        if (any)
            writer.EndAll();
    }
    if (!any) {
        CGTextStore store;
        CGXml document(&store, "MACHINES", nullptr);
        CGXmlWriter writer(&out, false);
        document.Write(writer);
        writer.EndAll();
    }
    out.Append("\n");
}

bool WritePiece(const char* bytes, size_t length, void* file)
{
    return fwrite(bytes, 1, length, static_cast<FILE*>(file)) == length;
}

bool WriteText(FILE* file, const void* context)
{
    return static_cast<const CGTextStore*>(context)->WritePieces(WritePiece, file);
}

bool WriteListText(const char* path, const CMachineMap& map, CString* error, CSavedFingerprints* written = nullptr)
{
    CGTextStore text;
    ListText(map, text, written);
    CString reason;
    if (!WriteFileSafely(path, WriteText, &text, &reason)) {
        if (error)
            error->Format("The machine list could not be saved: %s.", (const char*)reason);
        return false;
    }
    return true;
}

// What the file would hold for the map, as one number: the fingerprints
// of its saved machines (each with its key) added up, so that the map's
// order, which reading a file changes, does not count.
uint64_t ListFingerprint(const CMachineMap& map)
{
    uint64_t sum = 0, count = 0;
    for (const CMachineMap::CPair* p = map.PGetFirstAssoc(); p; p = map.PGetNextAssoc(p)) {
        if (!p->value->m_inList)
            continue;
        sum += p->value->XmlFingerprint(p->key);
        ++count;
    }
    return sum ^ (count * 0x9E3779B97F4A7C15ull);
}

// One machine of a file another copy wrote, as the merge reads it: its key,
// its element (the file's last under that key, which reading the file into
// a map keeps) and where the key first came (which gives its place in the
// map's order).
struct FileMachine {
    CIpAddress key;
    const CGXmlNode* element = nullptr;
    size_t first = 0;
};

// The file's machines in the order a map read from the file would walk
// them, without a machine made for each: for a plant's list, making and
// deleting them cost the merge more than the rest of its reading.
std::vector<FileMachine> ReadFileMachines(const CGXmlNode* root)
{
    std::vector<FileMachine> machines;
    std::unordered_map<uint32_t, size_t> byKey;
    for (const CGXmlNode* e = root ? root->GetFirstChild() : nullptr; e; e = e->GetNext()) {
        CIpAddress key;
        if (!CMachineMap::IsMachineElement(e) || !CMachineMap::ReadElementKey(e, &key))
            continue;
        auto found = byKey.emplace(key.GetValue(), machines.size());
        if (!found.second) {
            machines[found.first->second].element = e;
            continue;
        }
        FileMachine machine;
        machine.key = key;
        machine.element = e;
        machine.first = machines.size();
        machines.push_back(machine);
    }
    // Buckets in ascending order, the most recently stored first in each.
    std::sort(machines.begin(), machines.end(), [](const FileMachine& a, const FileMachine& b) {
        int bucketA = CMachineMap::BucketOf(a.key), bucketB = CMachineMap::BucketOf(b.key);
        return bucketA != bucketB ? bucketA < bucketB : a.first > b.first;
    });
    return machines;
}

// Reads a file's machine into a machine kept for the purpose, which then
// holds what a new machine read from the element would: what reading
// leaves alone when the element lacks it is reset first.  Its strings keep
// their memory from one machine to the next.
void ReadInto(CMachine& machine, const FileMachine& from)
{
    CMachineXmlChildren children(from.element);
    if (!children.node[children.kIf1])
        for (int value : {kIf1Dhcp, kIf1Ip, kIf1Netmask, kIf1Gateway})
            machine.m_ifValues[value].Empty();
    if (!children.node[children.kIf2])
        for (int value : {kIf2Dhcp, kIf2Ip, kIf2Netmask})
            machine.m_ifValues[value].Empty();
    // A version that does not read as one leaves the numbers after the
    // first as they were.
    machine.m_fwMinor = machine.m_fwRelease = -1;
    machine.ReadXml(children);
    machine.m_address = from.key;
}

} // namespace

CString CMachineListMerge::Describe(const char* path) const
{
    CString text;
    if (!setAsidePath.IsEmpty()) {
        text.Format("The machine list %s was changed by another program and cannot be read (%s). It was kept as %s, "
                    "and this list was saved in its place.",
                    path, (const char*)unreadable, (const char*)setAsidePath);
        return text;
    }
    text.Format("The machine list %s was changed by another program since this one read it. Its version was merged:",
                path);
    const char* separator = " ";
    if (!added.empty()) {
        text.AppendFormat("%s%d machine(s) added", separator, (int)added.size());
        separator = ", ";
    }
    if (!updated.empty()) {
        text.AppendFormat("%s%d machine(s) updated", separator, (int)updated.size());
        separator = ", ";
    }
    if (!removed.empty()) {
        text.AppendFormat("%s%d machine(s) removed", separator, (int)removed.size());
        separator = ", ";
    }
    if (kept > 0)
        text.AppendFormat("%s%d machine(s) that it no longer holds kept", separator, kept);
    text += ".";
    return text;
}

bool CMachineListFile::WriteFile(const char* path, const CMachineMap& map, CString* error)
{
    return WriteListText(path, map, error);
}

void CMachineListFile::Remember(const CMachineMap* map)
{
    CSavedFingerprints saved;
    if (map) {
        saved.reserve((size_t)map->GetCount());
        for (const CMachineMap::CPair* p = map->PGetFirstAssoc(); p; p = map->PGetNextAssoc(p))
            if (p->value->m_inList)
                saved.emplace_back(p->key.GetValue(), p->value->XmlFingerprint(p->key));
    }
    Remember(saved);
}

void CMachineListFile::Remember(const CSavedFingerprints& saved)
{
    m_known = true;
    m_base.clear();
    m_base.reserve(saved.size());
    uint64_t sum = 0, count = 0;
    for (const auto& machine : saved) {
        m_base[machine.first] = machine.second;
        sum += machine.second;
        ++count;
    }
    // As ListFingerprint adds them up.
    m_fingerprint = sum ^ (count * 0x9E3779B97F4A7C15ull);
    m_stamp = AppGetFileStamp(m_path);
}

bool CMachineListFile::MergeChangedFile(CMachineMap& map, CMachineListMerge& merge, CString* error)
{
    CGXml document;
    char text[512] = "";
    int result = document.LoadFile(m_path, text, sizeof text, "MACHINES");
    if (result == kXmlCantOpen) {
        if (error)
            error->Format("The machine list could not be saved: %s was changed by another program and cannot be "
                          "opened now.",
                          (const char*)m_path);
        return false;
    }
    if (result != kXmlOk && result != kXmlNoElement) {
        // What cannot be read is not overwritten: it is kept for the user.
        CString aside;
        if (!KeepFileAside(m_path, &aside)) {
            if (error)
                error->Format("The machine list could not be saved: %s was changed by another program, cannot be "
                              "read (%s) and could not be set aside.",
                              (const char*)m_path, text);
            return false;
        }
        merge.setAsidePath = aside;
        merge.unreadable = text;
        return true;
    }
    std::vector<FileMachine> inFile;
    if (result == kXmlOk)
        inFile = ReadFileMachines(document.GetRoot());
    std::unordered_set<uint32_t> keysInFile;
    keysInFile.reserve(inFile.size());
    CMachine theirs(CIpAddress(), 1, CMachine::kNoGuid);
    std::vector<const FileMachine*> moving;
    for (const FileMachine& machine : inFile) {
        keysInFile.insert(machine.key.GetValue());
        CMachine* ours = map.Find(machine.key);
        auto base = m_base.find(machine.key.GetValue());
        if (!ours || !ours->m_inList) {
            // A machine this list removed stays removed unless the other
            // program changed it since (as a machine the other removed and
            // this list changed is kept): the outcome does not hang on which
            // copy saves first, and no change is lost.  Any other is the
            // other program's and joins the list.
            bool read = base != m_base.end();
            if (read) {
                ReadInto(theirs, machine);
                if (theirs.XmlFingerprint(machine.key) == base->second)
                    continue;
            }
            if (!ours) {
                moving.push_back(&machine);
                continue;
            }
            if (!read)
                ReadInto(theirs, machine);
            ours->TakeSavedFields(theirs);
            ours->m_inList = 1;
            merge.added.push_back(ours);
            continue;
        }
        // Both hold it: the other version wins only where the other program
        // changed the machine and this list left it as it was.  Most of a
        // plant's machines neither changed: this list's version is looked
        // at only for those the other program changed.
        if (base == m_base.end())
            continue;
        ReadInto(theirs, machine);
        if (theirs.XmlFingerprint(machine.key) == base->second || ours->XmlFingerprint(machine.key) != base->second)
            continue;
        ours->TakeSavedFields(theirs);
        merge.updated.push_back(ours);
    }
    // Machines new to this list are made as reading the file makes them.
    for (const FileMachine* move : moving) {
        CMachine* machine = new CMachine(move->key, 1, CMachine::kNoGuid);
        machine->ReadXml(move->element);
        map.SetMachine(move->key, machine);
        merge.added.push_back(machine);
    }
    // A saved machine that the file held when this list last read or wrote
    // it and holds no longer was removed by the other program.  Left as it
    // was here, it goes here too; changed here since, it is kept.
    std::vector<CMachine*> leaving;
    for (const CMachineMap::CPair* p = map.PGetFirstAssoc(); p; p = map.PGetNextAssoc(p)) {
        if (!p->value->m_inList || keysInFile.count(p->key.GetValue()))
            continue;
        auto base = m_base.find(p->key.GetValue());
        if (base == m_base.end())
            continue; // added here since: this list's own
        if (p->value->XmlFingerprint(p->key) == base->second)
            leaving.push_back(p->value);
        else
            ++merge.kept;
    }
    for (CMachine* machine : leaving) {
        map.Detach(machine);
        merge.removed.push_back(machine);
    }
    if (!merge.added.empty() || !merge.updated.empty() || !merge.removed.empty())
        map.IdentityChanged();
    return true;
}

int CMachineListFile::ReadFile(const char* path, CMachineMap& map, CString* error, int* skipped)
{
    if (skipped)
        *skipped = 0;
    CGXml document(CGXml::kNoIncludeExpansion);
    char text[512] = "";
    int result = document.LoadFile(path, text, sizeof text, "MACHINES");
    if (error)
        *error = text;
    if (result != kXmlOk)
        return result;
    // A machine that a later one of the same address replaced was not taken
    // either: both count as skipped.
    int replaced = 0;
    int notRead = map.LoadFromXml(document.GetRoot(), &replaced);
    if (skipped)
        *skipped = notRead + replaced;
    return result;
}

bool CMachineListFile::SetAside(CString* message, const char* what)
{
    if (KeepFileAside(m_path, &m_asidePath))
        return true;
    m_blocked = true;
    if (message)
        message->Format("The machine list %s %s. It could not be set aside and will not be overwritten; "
                        "changes to the saved list are not stored until it is repaired or removed.",
                        (const char*)m_path, what);
    return false;
}

CMachineListFile::LoadResult CMachineListFile::Load(CMachineMap& map, CString* message)
{
    m_asidePath.Empty();
    m_known = false;
    m_base.clear();
    // Another copy saving meanwhile would leave this copy with the stamp of
    // a version it has not read.
    AppFileLock lock(m_path, kLockTimeoutMs);
    if (!AppFileExists(m_path)) {
        Remember(nullptr);
        return kMissing;
    }
    CGXml document;
    char error[512] = "";
    int result = document.LoadFile(m_path, error, sizeof error, "MACHINES");
    if (result == kXmlNoElement) {
        Remember(nullptr);
        return kLoaded; // nothing but blanks: nothing to lose
    }
    if (result == kXmlCantOpen) {
        // The file is there but cannot be read now (held open by another
        // program, no permission): starting empty and saving later would
        // replace it with a list that lacks its machines.
        m_blocked = true;
        if (message)
            message->Format("The machine list %s cannot be opened. It is left as it is, and changes to the "
                            "saved list are not stored until the program is started again.",
                            (const char*)m_path);
        return kBlocked;
    }
    if (result != kXmlOk) {
        CString what;
        what.Format("cannot be read (%s)", error);
        if (!SetAside(message, what))
            return kBlocked;
        Remember(nullptr);
        if (message)
            message->Format("The machine list %s cannot be read (%s). It was kept as %s and the saved list "
                            "starts empty.",
                            (const char*)m_path, error, (const char*)m_asidePath);
        return kDamaged;
    }
    // Every machine of the file must arrive in the list: the start-up
    // rewrite would otherwise make the loss permanent.
    int replaced = 0;
    int skipped = map.LoadFromXml(document.GetRoot(), &replaced);
    if (skipped == 0 && replaced == 0) {
        // The file holds these machines: it is not rewritten until they
        // change.
        Remember(&map);
        return kLoaded;
    }
    CString why;
    if (skipped > 0)
        why.Format("%d without an address", skipped);
    if (replaced > 0)
        why.AppendFormat("%s%d with the address of a later machine, which was kept", skipped > 0 ? "; " : "",
                         replaced);
    CString what;
    what.Format("holds %d machine(s) that could not be taken (%s)", skipped + replaced, (const char*)why);
    if (!SetAside(message, what))
        return kBlocked;
    CString error2;
    bool saved = WriteFile(m_path, map, &error2);
    Remember(saved ? &map : nullptr);
    if (message) {
        message->Format("The machine list %s %s. They were left out of the list; the original was kept as %s.",
                        (const char*)m_path, (const char*)what, (const char*)m_asidePath);
        if (!saved)
            *message += CString(" ") + error2;
    }
    return kPartial;
}

bool CMachineListFile::Save(CMachineMap& map, CString* error, CMachineListMerge* merge)
{
    if (m_blocked) {
        if (error)
            error->Format("The machine list %s is damaged and was not overwritten.", (const char*)m_path);
        return false;
    }
    // Another copy of the program saving the same file waits meanwhile, so
    // that its version never falls between this one's look and write.
    AppFileLock lock(m_path, kLockTimeoutMs);
    if (lock.Busy()) {
        if (error)
            error->Format("The machine list could not be saved: another copy of the program kept %s busy.",
                          (const char*)m_path);
        return false;
    }
    CMachineListMerge own;
    CMachineListMerge& merged = merge ? *merge : own;
    // Machines the other program removed are the caller's to delete, unless
    // it asked for no report of the merge.
    struct DeleteRemoved {
        CMachineListMerge& merge;
        ~DeleteRemoved()
        {
            for (CMachine* machine : merge.removed)
                delete machine;
            merge.removed.clear();
        }
    } deleteOwn{own};
    if (m_known) {
        AppFileStamp now = AppGetFileStamp(m_path);
        if (now.Exists() && now == m_stamp) {
            if (ListFingerprint(map) == m_fingerprint)
                return true; // the file holds these machines already
        } else if (now.Exists()) {
            if (!MergeChangedFile(map, merged, error))
                return false;
        }
        // A file removed behind the list's back is simply written again.
    }
    // What is written is remembered from the writing itself, not from
    // another walk over a plant's machines.
    CSavedFingerprints written;
    written.reserve((size_t)map.GetCount());
    if (!WriteListText(m_path, map, error, &written))
        return false;
    ++m_writes;
    Remember(written);
    return true;
}
