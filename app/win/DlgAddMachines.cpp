#include "app/win/DlgAddMachines.h"

#include "framework/win/Dialog.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "app/AddressCheck.h"
#include "app/win/AppDialogs.h"
#include "res/resource.h"

namespace {

// Entries removed from the list box one by one each shift those below
// them: beyond this many the list box is filled again instead (a whole long
// list selected would otherwise cost the square of its length).
constexpr int kEntriesRemovedAlone = 64;

} // namespace

BEGIN_MESSAGE_MAP(CDlgAddMachines, CDialog)
    ON_BN_CLICKED(IDC_ADD_SINGLE, &CDlgAddMachines::OnAddSingle)
    ON_BN_CLICKED(IDC_ADD_RANGE, &CDlgAddMachines::OnAddRange)
    ON_BN_CLICKED(IDC_REMOVE_SELECTED, &CDlgAddMachines::OnRemoveSelected)
END_MESSAGE_MAP()

CDlgAddMachines::CDlgAddMachines(CWnd* parent) : CDialog(IDD_ADD_MACHINES, parent) {}

CDlgAddMachines::~CDlgAddMachines() = default;

void CDlgAddMachines::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SINGLE_ADDRESS, m_singleAddress);
    DDX_Control(pDX, IDC_RANGE_START, m_rangeStart);
    DDX_Control(pDX, IDC_RANGE_END, m_rangeEnd);
    DDX_Control(pDX, IDC_ADDRESS_LIST, m_addressList);
    DDX_Control(pDX, IDC_REMOVE_SELECTED, m_removeButton);
}

BOOL CDlgAddMachines::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_initialAddress != 0) {
        m_singleAddress.SetAddress(m_initialAddress);
        m_rangeStart.SetAddress(m_initialAddress);
    }
    m_rangeEnd.LimitText(64);
    RefillList();
    return TRUE;
}

void CDlgAddMachines::RefillList()
{
    // A list of a whole plant's machines: a list box shown on the screen
    // that redraws and lays out its scroll bar after every entry takes
    // minutes for 20,000 of them, and entries that each go into the middle
    // of a sorted list box shift all those below.  The texts go in already
    // in order (the list box still places each by its own comparison) with
    // drawing suspended, and the list box is drawn once.
    std::vector<CString> texts;
    texts.reserve((size_t)m_addresses.GetCount());
    for (POSITION position = m_addresses.GetHeadPosition(); position != nullptr;)
        texts.push_back(CString(CIpAddressText(m_addresses.GetNext(position))));
    std::sort(texts.begin(), texts.end(),
              [](const CString& a, const CString& b) { return std::strcmp(a, b) < 0; });
    BOOL shown = m_addressList.IsWindowVisible();
    if (shown)
        m_addressList.SetRedraw(FALSE);
    m_addressList.ResetContent();
    m_addressList.InitStorage((int)texts.size(), (UINT)texts.size() * 16);
    for (const CString& text : texts)
        m_addressList.AddString(text);
    if (shown) {
        m_addressList.SetRedraw(TRUE);
        m_addressList.Invalidate();
    }
}

void CDlgAddMachines::ShowAdded(const CIpAddress& address)
{
    // What a refill would show, without going through the whole list: the
    // list box puts the one new text in its place.
    m_addressList.AddString(CIpAddressText(address));
    EndAsRefilled();
}

void CDlgAddMachines::EndAsRefilled()
{
    // An emptied and refilled list box: nothing selected, the caret on its
    // first entry, no anchor for a shift-click or shift-arrow to extend
    // from (the next one starts at the caret), the first entry at the top.
    m_addressList.SetSel(-1, FALSE);
    m_addressList.SendMessage(LB_SETCARETINDEX, 0, FALSE);
    m_addressList.SendMessage(LB_SETANCHORINDEX, (WPARAM)-1);
    m_addressList.SetTopIndex(0);
}

void CDlgAddMachines::OnAddSingle()
{
    DWORD value = 0;
    if (m_singleAddress.GetAddress(value) != 4) {
        AppMessageBox("Fill in all four numbers of the address before adding it.", MB_OK | MB_ICONEXCLAMATION);
        m_singleAddress.SetFocus();
        return;
    }
    CIpAddress address((uint32_t)value);
    if (m_addresses.AddUnique(address))
        ShowAdded(address);
}

void CDlgAddMachines::OnAddRange()
{
    DWORD start = 0;
    if (m_rangeStart.GetAddress(start) != 4) {
        AppMessageBox("Fill in all four numbers of the range's first address before adding the range.",
                      MB_OK | MB_ICONEXCLAMATION);
        m_rangeStart.SetFocus();
        return;
    }
    CString endText;
    m_rangeEnd.GetWindowText(endText);
    int end = 0;
    int first = (int)(start & 0xFF);
    CString message;
    if (!ParseTypedOctet(endText, &end)) {
        if (endText.Trim().IsEmpty())
            message = "Enter the last number of the range (up to 255).";
        else
            message.Format("The range can only end at a last number from 0 to 255, not at \"%s\".",
                           (LPCTSTR)endText);
    } else if (end <= first) {
        message.Format("The range's end (%d) must be above the last number of its first address (%d).", end,
                       first);
    }
    if (!message.IsEmpty()) {
        AppMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        m_rangeEnd.SetFocus();
        m_rangeEnd.SetSel(0, -1);
        return;
    }
    uint32_t network = (uint32_t)start & 0xFFFFFF00u;
    for (int last = first; last <= end; ++last)
        m_addresses.AddUnique(CIpAddress(network | (uint32_t)last));
    RefillList();
}

void CDlgAddMachines::OnRemoveSelected()
{
    int count = m_addressList.GetSelCount();
    if (count <= 0)
        return;
    std::vector<int> selected((size_t)count);
    count = m_addressList.GetSelItems(count, selected.data());
    if (count <= 0)
        return;
    std::sort(selected.begin(), selected.begin() + count);
    // One walk over the list for all the selected entries (a search of the
    // list for each grows with the square of a long list all selected):
    // each selected entry takes the first entry of its address still there.
    std::unordered_map<uint32_t, int> leaving;
    for (int i = 0; i < count; ++i) {
        CString text;
        m_addressList.GetText(selected[(size_t)i], text);
        uint32_t value = 0;
        if (ParseTypedAddress(text, &value))
            ++leaving[value];
    }
    int removed = 0;
    for (POSITION position = m_addresses.GetHeadPosition(); position != nullptr && !leaving.empty();) {
        POSITION at = position;
        auto found = leaving.find(m_addresses.GetNext(position).GetValue());
        if (found == leaving.end())
            continue;
        m_addresses.RemoveAt(at);
        ++removed;
        if (--found->second == 0)
            leaving.erase(found);
    }
    // A few entries, each of which took its address from the list, leave
    // the list box as a refill would have it.
    if (removed != count || count > kEntriesRemovedAlone) {
        RefillList();
        return;
    }
    BOOL shown = m_addressList.IsWindowVisible();
    if (shown)
        m_addressList.SetRedraw(FALSE);
    for (int i = count - 1; i >= 0; --i)
        m_addressList.DeleteString((UINT)selected[(size_t)i]);
    EndAsRefilled();
    if (shown) {
        m_addressList.SetRedraw(TRUE);
        m_addressList.Invalidate();
    }
}
