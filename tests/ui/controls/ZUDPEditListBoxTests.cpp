// The library's edit list: its caption buttons and their keys, the
// editing rules (New, Delete, Move Up and Down, end of an edit), and the
// double click below the items.
#include "ui/controls/ZUDPEditListBox.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/ListCtrl.h"
#include "tests/common/DialogTemplateWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/ui/controls/ControlTestSupport.h"
#include "ui/controls/ZUDPDialog.h"
#include "ui/controls/ZUDPButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An edit list that records what it reports to a derived class.
class CRecordingEditList : public CZUDPEditListBox {
public:
    // Holds one entry per reported change, a word and the item's index, in the order of the calls.
    // The tests compare the whole vector, so an extra, missing or reordered report fails as well
    // as a wrong index.
    std::vector<std::string> events;

    void OnAfterAddItem(int iIndex) override { events.push_back("added " + std::to_string(iIndex)); }
    void OnAfterRenameItem(int iIndex) override { events.push_back("renamed " + std::to_string(iIndex)); }
    void OnAfterMoveItemUp(int iIndex) override { events.push_back("up " + std::to_string(iIndex)); }
    void OnAfterMoveItemDown(int iIndex) override { events.push_back("down " + std::to_string(iIndex)); }
    BOOL OnBeforeRemoveItem(int iIndex) override
    {
        // Recorded before the item goes, so the index is the one it still has. Returning TRUE lets
        // the removal go on.
        events.push_back("remove " + std::to_string(iIndex));
        return TRUE;
    }
};

// Each test gets a fresh edit list on a shown host window. The list starts without buttons and
// items; a test adds the ones it needs.
class ZUDPEditListBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        // A failed ASSERT in SetUp makes googletest skip the test body, so the tests can use the
        // host, the list and its inner list control without checking them again.
        ASSERT_TRUE(m_host.CreateHost());
        m_host.ShowWindow(SW_SHOWNA);
        ASSERT_TRUE(m_list.Create("Folders", WS_CHILD | WS_VISIBLE, CRect(10, 10, 250, 210), &m_host, 20));
        ASSERT_NE(nullptr, m_list.GetList());
        // Key state comes from m_alt and not from the real keyboard: Alt reads as down (high bit
        // set, as GetKeyState reports it) while m_alt is true, and every other key reads as up.
        m_seams.Replace(g_frameworkSeams.keyState, [this](int key) -> SHORT {
            return (key == VK_MENU && m_alt) ? (SHORT)0x8000 : (SHORT)0;
        });
    }
    void TearDown() override
    {
        // The list is a child window of the host, so it is destroyed first, while its parent still
        // exists.
        m_list.DestroyWindow();
        m_host.DestroyWindow();
        AfxDeleteTempMaps();
    }

    void Fill(const std::vector<const char*>& items)
    {
        // The item data is 100 plus the starting position ("one" 100, "two" 101, "three" 102), so
        // a test can tell whether the data travelled with its text.
        for (size_t i = 0; i < items.size(); i++)
            m_list.AddItem(items[i], (DWORD_PTR)(100 + i));
    }
    std::vector<std::string> Items()
    {
        std::vector<std::string> items;
        for (int i = 0; i < m_list.GetCount(); i++)
            items.push_back((LPCTSTR)m_list.GetItemText(i));
        return items;
    }
    // Finds a button by its command, so tests don't depend on the button order. The result is -1
    // when no button has the command, and Click passes that on unchanged; tests that use Click add
    // the standard buttons first.
    int ButtonOf(int command)
    {
        for (int i = 0; i < m_list.GetButtonCount(); i++)
            if (m_list.GetButtonCommand(i) == command)
                return i;
        return -1;
    }
    // Calls the click handler directly with the button's index, without any mouse message. The
    // dialog tests further down click with real posted input.
    void Click(int command) { m_list.OnClickButton(ButtonOf(command)); }

    // Ends the running label edit with a text (or cancels it), as the list
    // does when the edit loses the focus or Esc is pressed.
    void EndEdit(const char* text)
    {
        CEdit* edit = m_list.GetList()->GetEditControl();
        // This ASSERT leaves only EndEdit; the calling test goes on and fails at its own checks
        // too.
        ASSERT_NE(nullptr, edit) << "no label edit runs";
        if (text != nullptr) {
            // Replaces the whole text, then sends Enter straight to the edit's window procedure. A
            // sent message does not pass through a message loop, so no PreTranslateMessage sees
            // this Enter.
            edit->SetWindowText(text);
            edit->SendMessage(WM_KEYDOWN, VK_RETURN);
        } else {
            m_list.GetList()->CancelEditLabel();
        }
        // Lets anything posted while the edit ended be handled before the caller looks at the
        // items and events.
        trovtest::PumpPending();
    }

    // Declared first and so destroyed last, after the list and the host.
    ScopedSeams m_seams;
    // Read at each key state query, so a test presses or releases Alt just by setting it.
    bool m_alt = false;
    controltest::CHostWnd m_host;
    CRecordingEditList m_list;
};

TEST_F(ZUDPEditListBoxTest, StandardButtonsComeWithTheirKeysTooltipsAndCommands)
{
    ASSERT_TRUE(m_list.AddStandardButtons());
    ASSERT_EQ(4, m_list.GetButtonCount());
    struct Case {
        int command;
        WORD key;
        BYTE flags;
        const char* tip;
    } cases[] = {
        {EditListCommand_New, VK_INSERT, 0, "New"},
        {EditListCommand_Delete, VK_DELETE, 0, "Delete"},
        {EditListCommand_MoveUp, VK_UP, FALT, "Move Item Up"},
        {EditListCommand_MoveDown, VK_DOWN, FALT, "Move Item Down"},
    };
    // The table is in button order, so this loop checks the order as well. The ASSERT on the count
    // above keeps the index in range.
    for (int i = 0; i < 4; i++) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.tip);
        EXPECT_EQ(c.command, m_list.GetButtonCommand(i));
        // The key sits in the low word and the modifier flags in the high word: Alt+Up is VK_UP
        // (0x26) with FALT (0x10), giving 0x00100026, while Insert has a high word of 0.
        EXPECT_EQ(MAKELONG(c.key, c.flags), (LONG)m_list.GetButtonKey(i));
        // The tooltip names the key after the command.
        const std::string tip = (LPCTSTR)m_list.GetButtonToolTip(i);
        // Position 0 means the tip starts with the command and an opening bracket, such as "New
        // (". The key's name between the brackets is not compared.
        EXPECT_EQ(0u, tip.find(std::string(c.tip) + " (")) << tip;
        EXPECT_EQ(')', tip.back());
        CZUDPButton* button = m_list.GetButton(i);
        ASSERT_NE(nullptr, button);
        // Control ids follow the button's position, from 2 for the first to 5 for the fourth.
        EXPECT_EQ(2 + i, button->GetDlgCtrlID());
    }
    // Laid out from the right, in the caption.
    CRect client, first, second;
    m_list.GetClientRect(&client);
    m_list.GetButton(0)->GetWindowRect(&first);
    m_list.GetButton(1)->GetWindowRect(&second);
    // GetWindowRect gives screen coordinates; they are turned into the list's client coordinates
    // to be comparable with the client and caption rectangles.
    m_list.ScreenToClient(&first);
    m_list.ScreenToClient(&second);
    // One pixel stays free at the right: in a client area 240 wide the first button ends at 239.
    // The second button ends exactly where the first begins, so there is no gap between them.
    EXPECT_EQ(client.right - 1, first.right);
    EXPECT_EQ(first.left, second.right);
    EXPECT_EQ(m_list.GetCaptionRect().top + 1, first.top);
    CRect inner;
    m_list.GetList()->GetWindowRect(&inner);
    m_list.ScreenToClient(&inner);
    // The inner list begins right where the caption ends, neither overlapping it nor leaving a
    // strip between.
    EXPECT_EQ(m_list.GetCaptionRect().bottom, inner.top);
}

// New puts an item into the list at once and opens its label for editing. The item stays, and is
// reported as added, only when the edit ends with a text; otherwise it is taken out again without
// any event.
TEST_F(ZUDPEditListBoxTest, NewThenAnEmptyEditLeavesTheListAsItWas)
{
    m_list.AddStandardButtons();
    Fill({"one", "two"});
    struct Case {
        const char* name;
        const char* text;   // null: cancelled
        std::vector<std::string> items;
        std::vector<std::string> events;
    } cases[] = {
        {"empty text", "", {"one", "two"}, {}},
        {"cancelled", nullptr, {"one", "two"}, {}},
        {"a text", "three", {"one", "two", "three"}, {"added 2"}},
    };
    // All rounds use the same list, and each expects to start with two items. The case that really
    // adds an item must therefore stay last, or the next round would count four.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_list.events.clear();
        Click(EditListCommand_New);
        // Two items plus the new one, which already counts while its label is being edited.
        ASSERT_EQ(3, m_list.GetCount());
        EXPECT_FALSE(m_list.GetButton(0)->IsWindowEnabled()) << "buttons wait for the edit";
        EndEdit(c.text);
        EXPECT_EQ(c.items, Items());
        EXPECT_EQ(c.events, m_list.events);
        EXPECT_TRUE(m_list.GetButton(0)->IsWindowEnabled());
    }
}

TEST_F(ZUDPEditListBoxTest, RenamingKeepsAnEmptyTextFromRemovingAnOldItem)
{
    Fill({"one", "two"});
    m_list.SelectItem(1);
    ASSERT_TRUE(m_list.EditItem(1));
    EndEdit("");
    // Unlike an item just made by New, an existing item survives an empty text and keeps its old
    // name.
    EXPECT_EQ((std::vector<std::string>{"one", "two"}), Items());
    ASSERT_TRUE(m_list.EditItem(1));
    EndEdit("deux");
    EXPECT_EQ((std::vector<std::string>{"one", "deux"}), Items());
    // The events are not cleared between the two edits, so this also proves that the empty edit
    // reported nothing.
    EXPECT_EQ((std::vector<std::string>{"renamed 1"}), m_list.events);
}

// The cases run on one list and build on each other. The first two change nothing; then "one" goes
// down to give two, one, three, and at last "three" goes up from index 2 to give two, three, one.
// Reordering the table changes the expected items.
TEST_F(ZUDPEditListBoxTest, MovingStopsAtTheEndsAndKeepsTheItemsData)
{
    m_list.AddStandardButtons();
    Fill({"one", "two", "three"});
    struct Case {
        const char* name;
        int selected;
        int command;
        std::vector<std::string> items;
        int selectedAfter;
    } cases[] = {
        {"up from the first", 0, EditListCommand_MoveUp, {"one", "two", "three"}, 0},
        {"down from the last", 2, EditListCommand_MoveDown, {"one", "two", "three"}, 2},
        {"down from the first", 0, EditListCommand_MoveDown, {"two", "one", "three"}, 1},
        {"up from the last", 2, EditListCommand_MoveUp, {"two", "three", "one"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_list.SelectItem(c.selected);
        Click(c.command);
        EXPECT_EQ(c.items, Items());
        // The selection follows the moved item, and stays where it was when the move is stopped at
        // an end.
        EXPECT_EQ(c.selectedAfter, m_list.GetSelItem());
    }
    // Each item kept its data through the moves.
    EXPECT_EQ(101u, m_list.GetItemData(0));
    EXPECT_EQ(102u, m_list.GetItemData(1));
    EXPECT_EQ(100u, m_list.GetItemData(2));
    // The reported index is the item's new place: 0 to 1 gives "down 1", and 2 to 1 gives "up 1".
    // The two moves stopped at the ends report nothing.
    EXPECT_EQ((std::vector<std::string>{"down 1", "up 1"}), m_list.events);
}

TEST_F(ZUDPEditListBoxTest, DeletingTheOnlyItemLeavesNoSelection)
{
    m_list.AddStandardButtons();
    Fill({"one", "two"});
    m_list.SelectItem(0);
    Click(EditListCommand_Delete);
    EXPECT_EQ((std::vector<std::string>{"two"}), Items());
    EXPECT_EQ(0, m_list.GetSelItem()) << "the next item takes the selection";
    Click(EditListCommand_Delete);
    EXPECT_EQ(0, m_list.GetCount());
    EXPECT_EQ(-1, m_list.GetSelItem());
    Click(EditListCommand_Delete);   // nothing selected: nothing happens
    // Both removals name index 0, since "two" moved up to 0 when "one" went. The third click adds
    // no entry, so the hook is not called without a selection.
    EXPECT_EQ((std::vector<std::string>{"remove 0", "remove 0"}), m_list.events);
}

// Alt+Up reaches the list as a system key, which the list does not report
// as LVN_KEYDOWN; the edit list still clicks Move Item Up.  Up alone moves
// the selection as the list does.
TEST_F(ZUDPEditListBoxTest, AltUpClicksMoveItemUpAndUpAloneMovesTheSelection)
{
    m_list.AddStandardButtons();
    Fill({"one", "two", "three"});
    m_list.SelectItem(2);
    m_list.GetList()->SetFocus();

    // Alt has to be down in two places: here for code that asks for the key state, and in bit 29
    // of the message's lParam for code that reads the message.
    m_alt = true;
    MSG altUp = {m_list.GetList()->m_hWnd, WM_SYSKEYDOWN, VK_UP, (LPARAM)(1 | (1 << 29)), 0, {0, 0}};
    // Offers the message to PreTranslateMessage of the inner list and then of its parents up to
    // the host, as a message loop would. SendMessage would skip that step. TRUE means the key was
    // used and would not be dispatched.
    EXPECT_TRUE(CWnd::WalkPreTranslateTree(m_host.m_hWnd, &altUp));
    EXPECT_EQ((std::vector<std::string>{"one", "three", "two"}), Items());
    EXPECT_EQ(1, m_list.GetSelItem());

    m_alt = false;
    m_list.GetList()->SendMessage(WM_KEYDOWN, VK_UP, 1);
    // The items keep their order; only the selection goes from 1 to 0.
    EXPECT_EQ((std::vector<std::string>{"one", "three", "two"}), Items());
    EXPECT_EQ(0, m_list.GetSelItem());

    // Insert reaches the list as a plain key: New.
    m_list.GetList()->SendMessage(WM_KEYDOWN, VK_INSERT, 1);
    // The fourth item is the new one, still being edited. Cancelling the edit below brings the
    // count back to three.
    EXPECT_EQ(4, m_list.GetCount());
    EndEdit(nullptr);
    EXPECT_EQ(3, m_list.GetCount());
}

TEST_F(ZUDPEditListBoxTest, ADoubleClickBelowTheItemsAddsOnlyWithANewButton)
{
    Fill({"one"});
    CRect item, client;
    m_list.GetList()->GetItemRect(0, &item, LVIR_BOUNDS);
    m_list.GetList()->GetClientRect(&client);
    // Halfway between the bottom of the only item and the bottom of the client area: with 20 and
    // 180 this is 100. The ASSERT below stops the test if there is no room under the item, since
    // the clicks would then not be below it.
    const CPoint below(item.CenterPoint().x, (item.bottom + client.bottom) / 2);
    ASSERT_LT(item.bottom, below.y);
    // The order in which Windows delivers a double click: press, release, then WM_LBUTTONDBLCLK in
    // place of the second press, and the last release.
    auto doubleClickBelow = [&] {
        m_list.GetList()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(below.x, below.y));
        m_list.GetList()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(below.x, below.y));
        m_list.GetList()->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(below.x, below.y));
        m_list.GetList()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(below.x, below.y));
    };

    doubleClickBelow();
    EXPECT_EQ(-1, m_list.GetSelItem());
    EXPECT_EQ(1, m_list.GetCount()) << "no New button: nothing is added";
    EXPECT_EQ(nullptr, m_list.GetList()->GetEditControl());

    // The same double click now adds an item, with New and Delete as the only buttons; the move
    // buttons are not needed for it.
    m_list.AddStandardButtons(EditListButton_New | EditListButton_Delete);
    doubleClickBelow();
    EXPECT_EQ(2, m_list.GetCount());
    EndEdit("two");
    EXPECT_EQ((std::vector<std::string>{"one", "two"}), Items());
}

// The edit list's New button and its middle; false when it has none.
bool NewButton(CZUDPEditListBox& list, HWND& hButton, POINT& client)
{
    // Takes the first New button that has a window. The point is in the button's own client
    // coordinates, and both outputs stay untouched when the result is false.
    for (int i = 0; i < list.GetButtonCount(); i++) {
        if (list.GetButtonCommand(i) != EditListCommand_New || list.GetButton(i)->GetSafeHwnd() == nullptr)
            continue;
        hButton = list.GetButton(i)->GetSafeHwnd();
        CRect rect;
        ::GetClientRect(hButton, &rect);
        client = rect.CenterPoint();
        return true;
    }
    return false;
}

// A click on New as two steps of a loop test: the mouse comes onto the
// button in a step of its own (a tip shown where it rested before goes as
// it comes), and the press and the release follow in the next.
trovtest::MouseOntoThenPressSteps ClickNew(CZUDPEditListBox& list)
{
    // The steps keep this pointer, so the list must outlive them. The button is looked up through
    // a callback because it may not exist yet: the last test builds its steps before the dialog
    // has any window.
    CZUDPEditListBox* pList = &list;
    return trovtest::MouseOntoThenPress(
        [pList](HWND& hButton, POINT& client) { return NewButton(*pList, hButton, client); },
        [](HWND hButton, POINT client) { trovtest::PostPressAndRelease(hButton, client); });
}

// A dialog, the program's main window, with an edit list of two items
// ("one", "two", the second selected) and OK as its default button; it
// counts OK and Cancel instead of ending.
class CEditListDialog : public CZUDPDialog {
public:
    CEditListDialog() : m_template(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 200, 150, "Folders")
    {
        m_template.AddControl("Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 100, 130, 40, 14, IDOK);
        m_template.AddControl("Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 150, 130, 40, 14, IDCANCEL);
    }
    BOOL Make() { return CreateIndirect(m_template.Get()); }

    CRecordingEditList m_list;
    // Enter and Esc are OK and Cancel to a dialog's keyboard handling. A count above 0 shows that
    // a key meant for the label edit got through to the dialog.
    int m_oks = 0;
    int m_cancels = 0;

protected:
    BOOL OnInitDialog() override
    {
        CZUDPDialog::OnInitDialog();
        m_list.Create("Folders", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 250, 200), this, 20);
        // This runs at every Make, so a dialog shown again adds its buttons and items again to the
        // same list object. The last test checks that they do not pile up.
        m_list.AddStandardButtons();
        m_list.AddItem("one", 100);
        m_list.AddItem("two", 101);
        m_list.SelectItem(1);
        m_list.GetList()->SetFocus();
        // FALSE tells Windows to keep the focus set here; TRUE would move it to the dialog's
        // default choice, and the tests' keys start from the list.
        return FALSE;
    }
    void OnOK() override { ++m_oks; }
    void OnCancel() override { ++m_cancels; }

private:
    trovtest::DialogTemplate m_template;
};

// What a person types in a dialog's edit list, through the dialog's own
// loop: F2, Insert or a click on New start an edit, Enter ends it with the typed text and
// Esc cancels it, neither of them reaching the dialog's OK or Cancel;
// Alt+Up moves the selected item up.
TEST_F(ZUDPEditListBoxTest, KeysAndTheNewButtonInADialogEditTheListAndLeaveTheDialogOpen)
{
    // Virtual key codes fit in one byte, so this value, like 0 for Alt+Up, cannot be mistaken for
    // a key.
    const UINT kClickNew = 0xFFFF;
    struct Case {
        const char* name;
        UINT start;        // the key that starts the edit; 0: Alt+Up, no edit; kClickNew: a click on New
        const char* text;  // typed into the edit, then Enter; null: Esc
        std::vector<std::string> items;
        std::vector<std::string> events;
    } cases[] = {
        {"F2 and a name", VK_F2, "deux", {"one", "deux"}, {"renamed 1"}},
        {"F2 and Esc", VK_F2, nullptr, {"one", "two"}, {}},
        {"Insert and a name", VK_INSERT, "three", {"one", "two", "three"}, {"added 2"}},
        {"Insert and Esc", VK_INSERT, nullptr, {"one", "two"}, {}},
        {"Alt+Up", 0, nullptr, {"two", "one"}, {"up 0"}},
        {"the New button clicked and a name", kClickNew, "three", {"one", "two", "three"}, {"added 2"}},
    };
    // Each case makes its own dialog with the same two items, so unlike the move table these cases
    // do not depend on their order.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEditListDialog dlg;
        ASSERT_TRUE(dlg.Make());
        CListCtrl* pList = dlg.m_list.GetList();
        ASSERT_NE(nullptr, pList);
        // Asks the list anew at each call, as the edit control lives only while a label is edited.
        // A null result therefore serves as the sign that the edit has ended.
        auto labelEdit = [pList]() -> HWND {
            CEdit* pEdit = pList->GetEditControl();
            return pEdit != nullptr ? pEdit->GetSafeHwnd() : nullptr;
        };
        trovtest::CScriptedApp app;
        std::vector<trovtest::CScriptedApp::Step> steps;
        if (c.start == 0) {
            steps.push_back([this, pList] {
                // The key press is only posted and is handled after this step returns, so m_alt
                // must stay true beyond it; the last step clears it.
                m_alt = true;
                trovtest::PostAltKeyPress(pList->m_hWnd, VK_UP);
            });
        } else {
            const UINT start = c.start;
            const char* text = c.text;
            const trovtest::MouseOntoThenPressSteps clickNew = ClickNew(dlg.m_list);
            // Only the click case has this extra step: the mouse has to arrive on the button
            // before the step that presses it.
            if (start == kClickNew)
                steps.push_back(clickNew.onto);
            // start, labelEdit and clickNew are captured by value because the steps run later, in
            // RunScript, when the locals of this block are gone. app lives in the loop body and
            // can be captured by reference.
            steps.push_back([&app, pList, start, labelEdit, kClickNew, clickNew] {
                app.Check(::GetFocus() == pList->m_hWnd, "the list has no focus");
                if (start == kClickNew) {
                    clickNew.press();
                } else {
                    trovtest::PostKeyDown(pList->m_hWnd, start);
                    trovtest::PostKeyUp(pList->m_hWnd, start);
                }
                // Posted input has not been handled yet when the step returns. The next step waits
                // for the edit to exist, since it needs its window handle.
                app.NextWhen("the label edit", [labelEdit] { return labelEdit() != nullptr; });
            });
            steps.push_back([&app, text, labelEdit] {
                const HWND hEdit = labelEdit();
                app.Check(::GetFocus() == hEdit, "the label edit has no focus");
                if (text != nullptr) {
                    ::SetWindowTextA(hEdit, "");
                    // The edit opens with the item's present label; it is emptied first so that
                    // the typed text alone becomes the name, wherever the caret or selection
                    // stands.
                    trovtest::PostTyping(hEdit, text);
                }
                const UINT end = text != nullptr ? VK_RETURN : VK_ESCAPE;
                trovtest::PostKeyDown(hEdit, end);
                trovtest::PostKeyUp(hEdit, end);
                app.NextWhen("the end of the edit", [labelEdit] { return labelEdit() == nullptr; });
            });
        }
        // m_alt belongs to the fixture and not to the dialog, so it would otherwise stay down for
        // the next case.
        steps.push_back([this] { m_alt = false; });
        const std::vector<std::string> failures = app.RunScript(&dlg, steps);
        EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
        std::vector<std::string> items;
        for (int i = 0; i < dlg.m_list.GetCount(); i++)
            items.push_back((LPCTSTR)dlg.m_list.GetItemText(i));
        EXPECT_EQ(c.items, items);
        // For Alt+Up the second item moves from 1 to 0, hence "up 0". The cancelled edits must
        // leave no event at all.
        EXPECT_EQ(c.events, dlg.m_list.events);
        EXPECT_EQ(0, dlg.m_oks) << "the dialog heard OK";
        EXPECT_EQ(0, dlg.m_cancels) << "the dialog heard Cancel";
        dlg.DestroyWindow();
    }
}


// A program keeps its dialog object, with its edit list, and shows it
// again: each time the list shows its items under its four buttons, and a
// click on New, the typing of a name and Enter, through the dialog's loop,
// add the item.
TEST_F(ZUDPEditListBoxTest, AnEditListMadeAgainShowsItsListAndButtonsAndAddsWhatTheUserTypes)
{
    // One object for all three openings, while its windows are made and destroyed each time. The
    // steps below are also built once, so they must look up windows when they run and never keep a
    // handle.
    CEditListDialog dlg;
    trovtest::CScriptedApp app;
    auto labelEdit = [&dlg]() -> HWND {
        CListCtrl* pList = dlg.m_list.GetList();
        // The list control's window is checked too, because the dialog object also exists while it
        // has no windows.
        CEdit* pEdit = pList != nullptr && pList->GetSafeHwnd() != nullptr ? pList->GetEditControl() : nullptr;
        return pEdit != nullptr ? pEdit->GetSafeHwnd() : nullptr;
    };
    const trovtest::MouseOntoThenPressSteps clickNew = ClickNew(dlg.m_list);
    const std::vector<trovtest::CScriptedApp::NamedStep> table = {
        {"the list and its buttons shown, the mouse onto New",
         [&] {
             CListCtrl* pList = dlg.m_list.GetList();
             const bool bListShown = pList != nullptr && ::IsWindowVisible(pList->GetSafeHwnd());
             app.Check(bListShown, "the list shows no list");
             // From the second opening on, this also shows that "three", added in the opening
             // before, is gone and the two starting items are not doubled.
             app.Check(dlg.m_list.GetCount() == 2, "the list holds " + std::to_string(dlg.m_list.GetCount()) +
                                                       " items, not its 2");
             app.Check(dlg.m_list.GetButtonCount() == 4,
                       "the list has " + std::to_string(dlg.m_list.GetButtonCount()) + " buttons, not its 4");
             for (int i = 0; i < dlg.m_list.GetButtonCount(); i++) {
                 const HWND hButton = dlg.m_list.GetButton(i)->GetSafeHwnd();
                 // IsWindowVisible is true only if the parent windows are visible as well, so this
                 // covers the edit list and the dialog too.
                 app.Check(::IsWindowVisible(hButton), "button " + std::to_string(i) + " is not shown");
             }
             clickNew.onto();
         }},
        {"New clicked",
         [&] {
             clickNew.press();
             CListCtrl* pList = dlg.m_list.GetList();
             // Waits for the edit only when the list is on screen. Without a visible list the
             // script goes on, and the next step reports that no label edit runs.
             if (pList != nullptr && ::IsWindowVisible(pList->GetSafeHwnd()))
                 app.NextWhen("the label edit", [labelEdit] { return labelEdit() != nullptr; });
         }},
        {"a name typed and Enter",
         [&] {
             const HWND hEdit = labelEdit();
             app.Check(hEdit != nullptr, "no label edit runs");
             // Check records a failure but does not leave the step, so this return keeps the
             // typing from being posted to a null window.
             if (hEdit == nullptr)
                 return;
             ::SetWindowTextA(hEdit, "");
             trovtest::PostTyping(hEdit, "three");
             trovtest::PostKeyDown(hEdit, VK_RETURN);
             trovtest::PostKeyUp(hEdit, VK_RETURN);
             app.NextWhen("the end of the edit", [labelEdit] { return labelEdit() == nullptr; });
         }},
        {"the item added",
         [&] {
             std::vector<std::string> items;
             for (int i = 0; i < dlg.m_list.GetCount(); i++)
                 items.push_back((LPCTSTR)dlg.m_list.GetItemText(i));
             app.Check(items == std::vector<std::string>{"one", "two", "three"}, "the list does not hold the name");
         }},
    };
    // The first opening works on a fresh object; the second and third show that it can be made
    // again after DestroyWindow, and more than once.
    for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE(testing::Message() << "opening " << opening);
        ASSERT_TRUE(dlg.Make());
        const std::vector<std::string> failures = app.RunTable(&dlg, table);
        EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
        dlg.DestroyWindow();
    }
}

} // namespace
