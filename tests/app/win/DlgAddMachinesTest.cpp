// The add-machines dialog: single addresses and ranges added without
// repeats, selected entries removed, bad fields refused with a message.
#include "app/win/DlgAddMachines.h"
#include "framework/win/Dialog.h"
#include "res/resource.h"
#include "tests/app/win/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace trovtest;

namespace {

using Entries = std::vector<std::string>;

// IPM_SETADDRESS takes the address packed with its first number in the top byte, so 0xC0A8010A
// fills the four fields with 192, 168, 1 and 10. The helper serves both the single address and the
// start of the range.
void SetAddressIn(CDialog& d, int id, DWORD value) { d.SendDlgItemMessage(id, IPM_SETADDRESS, 0, (LPARAM)value); }

// Walks the list from head to tail, so the result is in the order the addresses were added. That
// differs from ListBoxEntries, which gives the text order of the rows shown.
Entries ListOf(const CListIpAddresses& addresses)
{
    Entries entries;
    for (POSITION position = addresses.GetHeadPosition(); position != nullptr;)
        entries.push_back((const char*)CIpAddressText(addresses.GetNext(position)));
    return entries;
}

TEST(DlgAddMachinesTest, ShowsTheCallersListAndInitialAddress)
{
    CDlgAddMachines dialog;
    dialog.m_addresses.AddUnique(CIpAddress(0x0A000002));
    dialog.m_addresses.AddUnique(CIpAddress(0x0A00000A));
    dialog.m_initialAddress = 0xC0A8010A;
    INT_PTR result = RunDialog(dialog, {[](CDialog& d) {
        CString title;
        d.GetWindowText(title);
        EXPECT_STREQ("Add Machines", title);
        DWORD value = 0;
        // IPM_GETADDRESS returns how many fields are filled in; 4 means that none was left blank.
        EXPECT_EQ(4, (int)d.SendDlgItemMessage(IDC_SINGLE_ADDRESS, IPM_GETADDRESS, 0, (LPARAM)&value));
        EXPECT_EQ(0xC0A8010Au, value);
        EXPECT_EQ(4, (int)d.SendDlgItemMessage(IDC_RANGE_START, IPM_GETADDRESS, 0, (LPARAM)&value));
        EXPECT_EQ(0xC0A8010Au, value);
        // The limit holds for typing only. Text set with SetDlgItemText gets past it, which the
        // refusal cases below rely on.
        EXPECT_EQ(64u, (UINT)d.SendDlgItemMessage(IDC_RANGE_END, EM_GETLIMITTEXT));
        // Text order: 10.0.0.10 before 10.0.0.2.
        EXPECT_EQ(Entries({"10.0.0.10", "10.0.0.2"}), ListBoxEntries(d, IDC_ADDRESS_LIST));
        ExpectTemplateLayout(d, {{IDC_SINGLE_ADDRESS, 18, 19, 100, 15, true},
                                 {IDC_ADD_SINGLE, 124, 19, 38, 14, true},
                                 {IDC_RANGE_START, 18, 58, 100, 14, true},
                                 {IDC_RANGE_END, 94, 76, 24, 14, true},
                                 {IDC_ADD_RANGE, 124, 68, 38, 14, true},
                                 {IDC_REMOVE_SELECTED, 177, 104, 132, 14, true},
                                 {IDOK, 43, 104, 50, 14, true},
                                 {IDCANCEL, 97, 104, 50, 14, true}});
        Click(d, IDOK);
    }});
    EXPECT_EQ(IDOK, result);
    // OK hands the list back in the caller's own order; sorting the rows for display must not
    // reorder m_addresses.
    EXPECT_EQ(Entries({"10.0.0.2", "10.0.0.10"}), ListOf(dialog.m_addresses));
}

TEST(DlgAddMachinesTest, RangesAndSingleAddressesAreAddedWithoutRepeats)
{
    CMessageBoxRecorder boxes;
    CDlgAddMachines dialog;
    dialog.m_addresses.AddUnique(CIpAddress(0xC0A8010B));   // 192.168.1.11
    INT_PTR result = RunDialog(dialog, {[](CDialog& d) {
        SetAddressIn(d, IDC_RANGE_START, 0xC0A8010A);
        d.SetDlgItemText(IDC_RANGE_END, "12");
        Click(d, IDC_ADD_RANGE);
        EXPECT_EQ(Entries({"192.168.1.10", "192.168.1.11", "192.168.1.12"}), ListBoxEntries(d, IDC_ADDRESS_LIST));
        SetAddressIn(d, IDC_SINGLE_ADDRESS, 0xC0A8010C);   // present already
        Click(d, IDC_ADD_SINGLE);
        SetAddressIn(d, IDC_SINGLE_ADDRESS, 0x0A000001);
        d.SendDlgItemMessage(IDC_ADDRESS_LIST, LB_SETSEL, TRUE, 2);
        Click(d, IDC_ADD_SINGLE);
        Click(d, IDC_ADD_SINGLE);
        // As after a refill: text order, nothing selected.
        EXPECT_EQ(Entries({"10.0.0.1", "192.168.1.10", "192.168.1.11", "192.168.1.12"}),
                  ListBoxEntries(d, IDC_ADDRESS_LIST));
        EXPECT_EQ(0, (int)d.SendDlgItemMessage(IDC_ADDRESS_LIST, LB_GETSELCOUNT));
        Click(d, IDOK);
    }});
    EXPECT_EQ(IDOK, result);
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(Entries({"192.168.1.11", "192.168.1.10", "192.168.1.12", "10.0.0.1"}), ListOf(dialog.m_addresses));
}

TEST(DlgAddMachinesTest, ARangeEndThatIsNotAboveTheStartOrNotAnOctetIsRefused)
{
    struct Case {
        const char* end;
        const char* message;
    };
    // "10" equals the start and "3" lies below it, so both get the message about order. 4294967306
    // is 2^32 + 10: cut to 32 bits it would read as 10 and get that message too, so the case
    // expects the one about 0 to 255.
    const Case cases[] = {
        {"10", "must be above the last number of its first address (10)"},
        {"3", "must be above the last number of its first address (10)"},
        {"256", "from 0 to 255, not at \"256\""},
        {"999", "from 0 to 255, not at \"999\""},
        {"4294967306", "from 0 to 255"},
        {"", "Enter the last number of the range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        // A new recorder and a new dialog for each case keep the count of one message from
        // including those of earlier cases.
        CMessageBoxRecorder boxes;
        CDlgAddMachines dialog;
        INT_PTR result = RunDialog(dialog, {[&](CDialog& d) {
            SetAddressIn(d, IDC_RANGE_START, 0xC0A8010A);
            // The edit takes digits only; the text is set as a paste would.
            d.SetDlgItemText(IDC_RANGE_END, c.end);
            Click(d, IDC_ADD_RANGE);
            EXPECT_EQ(0, (int)d.SendDlgItemMessage(IDC_ADDRESS_LIST, LB_GETCOUNT));
            Click(d, IDOK);
        }});
        EXPECT_EQ(IDOK, result);
        EXPECT_TRUE(dialog.m_addresses.IsEmpty());
        // Fatal on a mismatch, because the next line reads texts()[0].
        ASSERT_EQ(1u, boxes.texts().size());
        EXPECT_NE(std::string::npos, boxes.texts()[0].find(c.message)) << boxes.texts()[0];
    }
}

TEST(DlgAddMachinesTest, ARangeUpTo255StopsThere)
{
    CDlgAddMachines dialog;
    INT_PTR result = RunDialog(dialog, {[](CDialog& d) {
        SetAddressIn(d, IDC_RANGE_START, 0x0A0000FC);
        d.SetDlgItemText(IDC_RANGE_END, "255");
        Click(d, IDC_ADD_RANGE);
        Click(d, IDOK);
    }});
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(Entries({"10.0.0.252", "10.0.0.253", "10.0.0.254", "10.0.0.255"}), ListOf(dialog.m_addresses));
}

TEST(DlgAddMachinesTest, IncompleteAddressesAreRefusedWithAMessage)
{
    CMessageBoxRecorder boxes;
    CDlgAddMachines dialog;
    INT_PTR result = RunDialog(dialog, {[](CDialog& d) {
        // Nothing typed at all, then one field only.
        Click(d, IDC_ADD_SINGLE);
        ::SetWindowTextA(::GetWindow(::GetDlgItem(d, IDC_SINGLE_ADDRESS), GW_CHILD), "10");
        // Only one child edit of the address control has a number now, so the address is still
        // incomplete and gets the same message as the empty one.
        Click(d, IDC_ADD_SINGLE);
        // 20 is a valid end, so the refusal that follows can only be about the range's first
        // address, which was left blank.
        d.SetDlgItemText(IDC_RANGE_END, "20");
        Click(d, IDC_ADD_RANGE);
        Click(d, IDOK);
    }});
    EXPECT_EQ(IDOK, result);
    EXPECT_TRUE(dialog.m_addresses.IsEmpty());
    // One message for each of the three clicks, in the order of the clicks; the count must hold
    // before the texts are indexed.
    ASSERT_EQ(3u, boxes.texts().size());
    EXPECT_NE(std::string::npos, boxes.texts()[0].find("Fill in all four numbers of the address"));
    EXPECT_NE(std::string::npos, boxes.texts()[1].find("Fill in all four numbers of the address"));
    EXPECT_NE(std::string::npos, boxes.texts()[2].find("range's first address"));
}

TEST(DlgAddMachinesTest, RemovingSelectedEntriesRemovesThemAll)
{
    CDlgAddMachines dialog;
    const DWORD addresses[] = {0x0A000002, 0x0A00000A, 0x0A000003, 0x0A000001};
    for (DWORD a : addresses)
        dialog.m_addresses.AddUnique(CIpAddress(a));
    INT_PTR result = RunDialog(dialog, {[](CDialog& d) {
        // Shown: 10.0.0.1, 10.0.0.10, 10.0.0.2, 10.0.0.3; select the middle two.
        d.SendDlgItemMessage(IDC_ADDRESS_LIST, LB_SETSEL, TRUE, 1);
        d.SendDlgItemMessage(IDC_ADDRESS_LIST, LB_SETSEL, TRUE, 2);
        Click(d, IDC_REMOVE_SELECTED);
        EXPECT_EQ(Entries({"10.0.0.1", "10.0.0.3"}), ListBoxEntries(d, IDC_ADDRESS_LIST));
        // Nothing selected: nothing happens.
        Click(d, IDC_REMOVE_SELECTED);
        EXPECT_EQ(2, (int)d.SendDlgItemMessage(IDC_ADDRESS_LIST, LB_GETCOUNT));
        Click(d, IDOK);
    }});
    EXPECT_EQ(IDOK, result);
    // The entries left keep their stored order, .3 before .1, although the list box shows them the
    // other way round.
    EXPECT_EQ(Entries({"10.0.0.3", "10.0.0.1"}), ListOf(dialog.m_addresses));
}

TEST(DlgAddMachinesTest, RemovingAFewOrManyEntriesLeavesTheOthersInTextOrder)
{
    // A few entries leave the list box one by one, many by a refill: the
    // same list box either way.
    for (int removing : {3, 70}) {
        SCOPED_TRACE(removing);
        CDlgAddMachines dialog;
        Entries kept;
        for (int last = 100; last < 200; ++last) {
            dialog.m_addresses.AddUnique(CIpAddress(0x0A000100u | (uint32_t)last));
            if (last >= 100 + removing)
                kept.push_back("10.0.1." + std::to_string(last));
        }
        INT_PTR result = RunDialog(dialog, {[&](CDialog& d) {
            // Both ends of the range are included, so rows 0 to removing - 1 are exactly the
            // entries that were left out of kept.
            d.SendDlgItemMessage(IDC_ADDRESS_LIST, LB_SELITEMRANGEEX, 0, (LPARAM)(removing - 1));
            Click(d, IDC_REMOVE_SELECTED);
            EXPECT_EQ(kept, ListBoxEntries(d, IDC_ADDRESS_LIST));
            EXPECT_EQ(0, (int)d.SendDlgItemMessage(IDC_ADDRESS_LIST, LB_GETSELCOUNT));
            Click(d, IDOK);
        }});
        EXPECT_EQ(IDOK, result);
        EXPECT_EQ(kept, ListOf(dialog.m_addresses));
    }
}

// What a user sees of the list box and what a shift-click or shift-arrow
// extends from.
struct ListBoxPlace {
    Entries entries;
    // The caret is the row with the keyboard focus, the anchor the fixed end of a shift selection,
    // and top the first visible row. The selection is held as a count, not as row numbers.
    int selected, caret, anchor, top;
    bool operator==(const ListBoxPlace& o) const
    {
        return entries == o.entries && selected == o.selected && caret == o.caret && anchor == o.anchor &&
               top == o.top;
    }
};

// Used in the failure messages; it prints the number of entries instead of up to 101 addresses.
std::ostream& operator<<(std::ostream& out, const ListBoxPlace& p)
{
    return out << p.entries.size() << " entries, " << p.selected << " selected, caret " << p.caret << ", anchor "
               << p.anchor << ", top " << p.top;
}

// Asks the live list box, so it has to run in a dialog step before the click that closes the
// dialog. The values stand in the order of the struct's fields.
ListBoxPlace PlaceOf(CDialog& d)
{
    auto ask = [&](UINT message) { return (int)d.SendDlgItemMessage(IDC_ADDRESS_LIST, message); };
    return {ListBoxEntries(d, IDC_ADDRESS_LIST), ask(LB_GETSELCOUNT), ask(LB_GETCARETINDEX), ask(LB_GETANCHORINDEX),
            ask(LB_GETTOPINDEX)};
}

// A user who scrolled down, clicked and shift-clicked entries.
void ScrollAndSelect(CDialog& d)
{
    d.SendDlgItemMessage(IDC_ADDRESS_LIST, LB_SETTOPINDEX, 40);
    d.SendDlgItemMessage(IDC_ADDRESS_LIST, LB_SETANCHORINDEX, 45);
    // Rows 45 to 47 are three entries, which is why the removal case expects 100 - 3 = 97.
    d.SendDlgItemMessage(IDC_ADDRESS_LIST, LB_SELITEMRANGEEX, 45, 47);
    d.SendDlgItemMessage(IDC_ADDRESS_LIST, LB_SETCARETINDEX, 47, FALSE);
}

TEST(DlgAddMachinesTest, OneAddedOrAFewRemovedLeaveTheListBoxAsARefillDoes)
{
    // A range over addresses already there changes no entry but fills the
    // list box again: what the shortcuts for one added and a few removed
    // entries must leave too.
    struct Case {
        const char* what;
        std::function<void(CDialog&)> act;
        int entries; // after the act
    };
    // The refill has to stay first: its result is the reference that the later cases are compared
    // with.
    const Case cases[] = {
        {"range over present entries (a refill)",
         [](CDialog& d) {
             SetAddressIn(d, IDC_RANGE_START, 0x0A000164);
             d.SetDlgItemText(IDC_RANGE_END, "101");
             Click(d, IDC_ADD_RANGE);
         },
         100},
        {"one address added",
         [](CDialog& d) {
             SetAddressIn(d, IDC_SINGLE_ADDRESS, 0x0A0001C8);
             Click(d, IDC_ADD_SINGLE);
         },
         101},
        {"the selected entries removed", [](CDialog& d) { Click(d, IDC_REMOVE_SELECTED); }, 97},
    };
    ListBoxPlace refilled{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDlgAddMachines dialog;
        for (int last = 100; last < 200; ++last)
            dialog.m_addresses.AddUnique(CIpAddress(0x0A000100u | (uint32_t)last));
        // Lives outside the step because the list box can no longer be asked once RunDialog has
        // returned.
        ListBoxPlace place{};
        INT_PTR result = RunDialog(dialog, {[&](CDialog& d) {
            ScrollAndSelect(d);
            // Setting the caret may scroll the list box. Unless it still starts at row 40, a later
            // top of 0 would not show that the act put it back.
            ASSERT_EQ(40, (int)d.SendDlgItemMessage(IDC_ADDRESS_LIST, LB_GETTOPINDEX));
            c.act(d);
            place = PlaceOf(d);
            Click(d, IDOK);
        }});
        EXPECT_EQ(IDOK, result);
        EXPECT_EQ((size_t)c.entries, place.entries.size());
        EXPECT_TRUE(std::is_sorted(place.entries.begin(), place.entries.end()));
        // The first case only sets the reference. A refill must leave nothing selected and the top
        // row showing; the later cases must match its four numbers, but not its entries, which
        // differ by design.
        if (&c == &cases[0]) {
            refilled = place;
            EXPECT_EQ(0, refilled.selected);
            EXPECT_EQ(0, refilled.top);
            continue;
        }
        EXPECT_EQ(refilled.selected, place.selected) << place;
        EXPECT_EQ(refilled.caret, place.caret) << place;
        EXPECT_EQ(refilled.anchor, place.anchor) << place;
        EXPECT_EQ(refilled.top, place.top) << place;
    }
}

} // namespace
