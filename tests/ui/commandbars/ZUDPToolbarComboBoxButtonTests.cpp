// The toolbar's combo-box button: its item model with and without a
// window, copies of one command kept in step, the flat look's drawing, its
// archive, and the flat edit's keys and prompt.
#include "framework/Archive.h"
#include "framework/File.h"
#include "tests/common/DrawingTest.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/ui/RecordingVisualManager.h"
#include "tests/ui/commandbars/ToolBarTestSupport.h"
#include "ui/commandbars/ZUDPComboEdit.h"
#include "ui/commandbars/ZUDPCommandBarsSeams.h"
#include "ui/commandbars/ZUDPHelpComboBoxButton.h"
#include "ui/commandbars/ZUDPToolbarComboBoxButton.h"
#include "ui/commandbars/ZUDPToolbarEditBoxButton.h"
#include "ui/commandbars/ZUDPToolbarFontCombo.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPWorkspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace toolbartest;

const UINT kComboCommand = 0x7100;

std::vector<BYTE> StoreComboArchive(CObject& object)
{
    return StoreToBytes([&](CArchive& ar) { object.Serialize(ar); });
}

BOOL LoadComboArchive(std::vector<BYTE> bytes, CObject& object)
{
    return LoadFromBytes(std::move(bytes), [&](CArchive& ar) { object.Serialize(ar); });
}

// A sorted add of a text the combo window already holds: the window holds
// it once (as the given test tells its texts), and its item is selected
// with the caller's data.
template <class IsTheText>
void ExpectHeldOnceAndSelected(CComboBox& window, IsTheText isTheText, const char* held, DWORD_PTR data)
{
    int nHeld = 0;
    for (int i = 0; i < window.GetCount(); i++) {
        CString text;
        window.GetLBText(i, text);
        nHeld += isTheText(text) ? 1 : 0;
    }
    EXPECT_EQ(1, nHeld) << "the window holds the text once";
    const int selected = window.GetCurSel();
    CString text;
    if (selected >= 0)
        window.GetLBText(selected, text);
    EXPECT_STREQ(held, text) << "the item the window held is selected";
    EXPECT_EQ(data, window.GetItemData(selected));
}

// Two toolbars in one host, each able to take combo buttons.
class ComboButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        ASSERT_TRUE(m_host.Make(CRect(0, 0, 600, 200)));
        ASSERT_TRUE(MakeToolbar(m_bar, m_host, CSize(500, 40)));
        ASSERT_TRUE(MakeToolbar(m_second, m_host, CSize(500, 40)));
        m_second.SetWindowPos(nullptr, 0, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    void TearDown() override
    {
        m_bar.DestroyWindow();
        m_second.DestroyWindow();
        m_host.DestroyWindow();
    }
    // A combo of the command on the bar, with the items given.
    CZUDPToolbarComboBoxButton* AddCombo(CZUDPToolBar& bar, DWORD dwStyle, std::initializer_list<const char*> items)
    {
        auto* pButton = new CZUDPToolbarComboBoxButton(kComboCommand, -1, dwStyle, 120);
        for (const char* item : items)
            pButton->AddItem(item, 0);
        bar.InsertButton(pButton);
        bar.PositionButtons();
        return pButton;
    }
    size_t PostedCommands(WORD code)
    {
        trovtest::PumpUntil([] { return false; }, 50);
        size_t n = 0;
        for (const auto& m : m_host.Of(WM_COMMAND))
            n += LOWORD(m.wParam) == kComboCommand && HIWORD(m.wParam) == code;
        return n;
    }

    ToolbarStateGuard m_guard;
    CHostWnd m_host;
    CZUDPToolBar m_bar;
    CZUDPToolBar m_second;
};

TEST(ComboButtonModelTest, ItemsWithoutAWindow)
{
    CZUDPToolbarComboBoxButton combo(kComboCommand, -1, CBS_DROPDOWNLIST, 0);
    EXPECT_EQ(150, combo.GetWidth());
    EXPECT_EQ(DWORD(CBS_DROPDOWNLIST | WS_CHILD | WS_VISIBLE | WS_VSCROLL), combo.comboStyle);
    EXPECT_EQ(0, combo.AddItem("Red", 11));
    EXPECT_EQ("Red", combo.GetText()) << "the first item becomes the edit text";
    EXPECT_EQ(1, combo.AddItem("Green", 12));
    // An item equal ignoring case is not added again; the answer is count - 1.
    EXPECT_EQ(1, combo.AddItem("red", 99));
    EXPECT_EQ(2, combo.GetCount());
    EXPECT_EQ(0, combo.FindItem("RED"));
    EXPECT_EQ(DWORD_PTR(11), combo.GetItemData(0));
    EXPECT_EQ(nullptr, combo.GetItemText(-1)) << "nothing selected yet";

    EXPECT_FALSE(combo.SelectItem(5)) << "past the items";
    EXPECT_EQ(-1, combo.GetSelIndex());
    EXPECT_TRUE(combo.SelectItem(1));
    EXPECT_STREQ("Green", combo.GetItemText(-1));
    EXPECT_EQ(DWORD_PTR(12), combo.GetItemData(-1));
    EXPECT_TRUE(combo.SelectItem(-7));
    EXPECT_EQ(-1, combo.GetSelIndex()) << "every negative index means none";
}

TEST(ComboButtonModelTest, SortedItemsGoInOrder)
{
    CZUDPToolbarComboBoxButton combo(kComboCommand, -1, CBS_DROPDOWNLIST, 0);
    struct Case {
        const char* text;
        int answer;
    } cases[] = {{"m", 0}, {"c", 0}, {"x", 2}, {"f", 1}, {"C", 3}, {"c", 3}};
    // "C" sorts before "c" byte-wise but is the same item ignoring case.
    for (const Case& c : cases)
        EXPECT_EQ(c.answer, combo.AddSortedItem(c.text, 0)) << c.text;
    const char* order[] = {"c", "f", "m", "x"};
    ASSERT_EQ(4, combo.GetCount());
    for (int i = 0; i < 4; i++)
        EXPECT_STREQ(order[i], combo.GetItemText(i));
}

// Sorted adding keeps lookup aids beside the lists; every other change of
// the lists must leave it answering as if it walked them.
TEST(ComboButtonModelTest, SortedAddingAgreesWithTheListAfterOtherChanges)
{
    CZUDPToolbarComboBoxButton combo(kComboCommand, -1, CBS_DROPDOWNLIST, 0);
    auto texts = [&combo] {
        std::vector<std::string> result;
        for (int i = 0; i < combo.GetCount(); i++)
            result.push_back(combo.GetItemText(i));
        return result;
    };

    // A long fill in scrambled order ends sorted, each text with its data.
    std::vector<std::string> expected;
    for (int i = 0; i < 300; i++) {
        char text[16];
        std::snprintf(text, sizeof text, "k%03d", (i * 97) % 300);
        combo.AddSortedItem(text, DWORD_PTR((i * 97) % 300 + 1000));
        expected.push_back(text);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, texts());
    for (int i = 0; i < combo.GetCount(); i++)
        EXPECT_EQ(DWORD_PTR(1000 + i), combo.GetItemData(i)) << i;
    EXPECT_EQ(combo.GetCount() - 1, combo.AddSortedItem("K150")) << "a duplicate ignoring case";
    EXPECT_EQ(300, combo.GetCount());

    // Items appended out of order: the next sorted item goes before the
    // first item after it, counted from the head.
    combo.RemoveAllItems();
    combo.AddSortedItem("b");
    combo.AddSortedItem("d");
    combo.AddItem("a");
    EXPECT_EQ(1, combo.AddSortedItem("c")) << "before \"d\", the first item after it";
    EXPECT_EQ((std::vector<std::string>{"b", "c", "d", "a"}), texts());
    EXPECT_EQ(3, combo.AddSortedItem("A")) << "the appended item counts as a duplicate";

    // Items taken from another button replace what the button had.
    CZUDPToolbarComboBoxButton other(kComboCommand, -1, CBS_DROPDOWNLIST, 0);
    other.AddSortedItem("q");
    other.AddSortedItem("s");
    combo.CopyFrom(other);
    EXPECT_EQ(1, combo.AddSortedItem("r"));
    EXPECT_EQ(0, combo.AddSortedItem("B")) << "\"b\" went with the old items";
    EXPECT_EQ((std::vector<std::string>{"B", "q", "r", "s"}), texts());
}

TEST_F(ComboButtonTest, TheWindowTakesTheModelAndAnswersForIt)
{
    auto* pCombo = AddCombo(m_bar, CBS_DROPDOWNLIST, {"Red", "Green", "Blue"});
    ASSERT_NE(nullptr, pCombo->comboWnd);
    EXPECT_EQ(3, pCombo->comboWnd->GetCount());
    EXPECT_EQ(2, pCombo->AddItem("red", 7)) << "count - 1";
    EXPECT_EQ(0, pCombo->comboWnd->GetCurSel()) << "the window selects the matching item";
    EXPECT_EQ(DWORD_PTR(7), pCombo->GetItemData(0)) << "the window answers for the data";

    EXPECT_FALSE(pCombo->SelectItem(5));
    EXPECT_EQ(0, pCombo->comboWnd->GetCurSel());
    EXPECT_TRUE(pCombo->SelectItem(2));
    EXPECT_EQ("Blue", pCombo->GetText());
    pCombo->SelectItem(-7);
    EXPECT_EQ(-1, pCombo->GetSelIndex());
    EXPECT_TRUE(pCombo->GetText().IsEmpty());
}

// Sorted adding into a button with a window: the window takes each new
// item at the model's index and selects it; a duplicate selects the item
// the window has; a window given items behind the button's back is searched
// before it gets a text again.
TEST_F(ComboButtonTest, SortedAddingKeepsTheWindowInStepWithTheModel)
{
    auto* pCombo = AddCombo(m_bar, CBS_DROPDOWNLIST, {});
    ASSERT_NE(nullptr, pCombo->comboWnd);
    CComboBox& window = *pCombo->comboWnd;
    auto windowText = [&window](int i) {
        CString text;
        window.GetLBText(i, text);
        return std::string(text);
    };

    // k000 .. k059 in scrambled order, every third one with data 0.
    auto dataOf = [](int value) { return DWORD_PTR((value * 13) % 60 % 3 == 0 ? 0 : 500 + value); };
    for (int i = 0; i < 60; i++) {
        const int value = (i * 37) % 60;
        char text[16];
        std::snprintf(text, sizeof text, "k%03d", value);
        const int index = pCombo->AddSortedItem(text, dataOf(value));
        ASSERT_EQ(pCombo->GetCount(), window.GetCount()) << text;
        EXPECT_EQ(index, window.GetCurSel()) << text;
        EXPECT_EQ(text, windowText(index));
    }
    for (int i = 0; i < 60; i++) {
        EXPECT_EQ(pCombo->GetItemText(i), windowText(i)) << i;
        EXPECT_EQ(dataOf(i), window.GetItemData(i)) << i;
    }

    EXPECT_EQ(59, pCombo->AddSortedItem("K010", 7)) << "a duplicate ignoring case answers count - 1";
    EXPECT_EQ(60, window.GetCount());
    EXPECT_EQ(10, window.GetCurSel());
    EXPECT_EQ(DWORD_PTR(7), window.GetItemData(10));

    // An item the window was given directly is found there, not added twice.
    window.AddString("zz");
    pCombo->AddSortedItem("ZZ", 9);
    EXPECT_EQ(61, pCombo->GetCount());
    EXPECT_EQ(61, window.GetCount());
    EXPECT_EQ(60, window.GetCurSel());
    EXPECT_EQ(DWORD_PTR(9), window.GetItemData(60));
}

// A window whose items changed behind the button, with their count kept,
// may hold a text the model lacks: a sorted add of that text finds it in
// the window and selects it there instead of adding it a second time.
TEST_F(ComboButtonTest, SortedAddingFindsATextTheWindowGotBehindTheButtonWithItsCountKept)
{
    struct Case {
        const char* name;
        // Leaves the button's window of "a", "c", "e", "g" holding the text
        // `held`, which the model lacks, with as many items as the model.
        void (*change)(CZUDPToolbarComboBoxButton& button);
        const char* held;
        const char* added;   // the same text in another case
    } cases[] = {
        {"an item replaced through the combo window",
         [](CZUDPToolbarComboBoxButton& button) {
             button.comboWnd->DeleteString(0);
             button.comboWnd->InsertString(0, "D");
         },
         "D", "d"},
        {"an item replaced through the combo's list window",
         [](CZUDPToolbarComboBoxButton& button) {
             COMBOBOXINFO info = {};
             ASSERT_TRUE(button.comboWnd->GetComboBoxInfo(&info));
             ::SendMessageA(info.hwndList, LB_DELETESTRING, 3, 0);
             ::SendMessageA(info.hwndList, LB_INSERTSTRING, 3, (LPARAM) "D");
         },
         "D", "d"},
        {"the window emptied and filled again",
         [](CZUDPToolbarComboBoxButton& button) {
             button.comboWnd->ResetContent();
             for (const char* text : {"b", "D", "f", "h"})
                 button.comboWnd->AddString(text);
         },
         "D", "d"},
        {"the model replaced by another button's, the window kept",
         [](CZUDPToolbarComboBoxButton& button) {
             CZUDPToolbarComboBoxButton other(kComboCommand, -1, CBS_DROPDOWNLIST, 0);
             for (const char* text : {"a", "c", "e", "x"})
                 other.AddSortedItem(text);
             button.CopyFrom(other);
         },
         "g", "G"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        while (m_bar.GetCount() > 0)
            m_bar.RemoveButton(0);
        auto* pCombo = AddCombo(m_bar, CBS_DROPDOWNLIST, {});
        ASSERT_NE(nullptr, pCombo->comboWnd);
        for (const char* text : {"a", "c", "e", "g"})
            pCombo->AddSortedItem(text);
        c.change(*pCombo);
        CComboBox& window = *pCombo->comboWnd;
        ASSERT_EQ(pCombo->GetCount(), window.GetCount());
        ASSERT_EQ(-1, pCombo->FindItem(c.held));
        ASSERT_NE(CB_ERR, window.FindStringExact(-1, c.held));

        pCombo->AddSortedItem(c.added, 42);
        ExpectHeldOnceAndSelected(
            window, [&](const CString& text) { return text.CompareNoCase(c.held) == 0; }, c.held, 42);
    }
}

// The combo window's search takes some texts as equal that the model's
// lookup, folding only ASCII case, tells apart.  A window holding the
// model's texts, untouched behind the button, may then hold a text new to
// the model: a sorted add of it finds the window's item and selects it
// instead of adding a second one.
TEST_F(ComboButtonTest, SortedAddingFindsATextOnlyTheWindowTakesForOneItHolds)
{
    struct Case {
        const char* name;
        const char* items[3];   // the model's and the window's
        const char* held;
        const char* added;
    } cases[] = {
        {"a capital with an accent held, its small letter added", {"a", "c", "\xC9" "cole"}, "\xC9" "cole",
         "\xE9" "cole"},
        {"a sharp s held, the text spelt with ss added", {"a", "c", "Stra\xDF" "e"}, "Stra\xDF" "e", "strasse"},
        {"a plain text held, the text spelt with a ligature added", {"a", "c", "AEON"}, "AEON", "\xE6" "on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        while (m_bar.GetCount() > 0)
            m_bar.RemoveButton(0);
        auto* pCombo = AddCombo(m_bar, CBS_DROPDOWNLIST, {});
        ASSERT_NE(nullptr, pCombo->comboWnd);
        for (const char* text : c.items)
            pCombo->AddSortedItem(text);
        CComboBox& window = *pCombo->comboWnd;
        const int count = window.GetCount();
        ASSERT_EQ(pCombo->GetCount(), count);
        ASSERT_EQ(-1, pCombo->FindItem(c.added)) << "new to the model";
        ASSERT_NE(CB_ERR, window.FindStringExact(-1, c.added)) << "found by the window";

        pCombo->AddSortedItem(c.added, 42);
        EXPECT_EQ(count, window.GetCount());
        ExpectHeldOnceAndSelected(
            window, [&](const CString& text) { return text == c.held || text == c.added; }, c.held, 42);
    }
}

// An owner-drawn window without strings keeps what it is given for an
// item's text as the item's data: a sorted item gets the caller's data
// there too, also when that is 0.
TEST_F(ComboButtonTest, SortedItemsOfAnOwnerDrawnWindowWithoutStringsHoldTheCallersData)
{
    auto* pCombo = AddCombo(m_bar, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, {});
    ASSERT_NE(nullptr, pCombo->comboWnd);
    CComboBox& window = *pCombo->comboWnd;
    const int first = pCombo->AddSortedItem("k", 0);
    const int second = pCombo->AddSortedItem("b", 7);
    ASSERT_EQ(2, window.GetCount());
    EXPECT_EQ(0, first);
    EXPECT_EQ(0, second) << "before k";
    EXPECT_EQ(DWORD_PTR(7), window.GetItemData(0));
    EXPECT_EQ(DWORD_PTR(0), window.GetItemData(1));
}

// In customization the right edge of a combo or an edit box drags to a new
// width; the button's window follows on the next layout.
TEST_F(ComboButtonTest, CustomizationDragsTheWidthOfComboAndEditButtons)
{
    auto* pCombo = AddCombo(m_bar, CBS_DROPDOWN, {"Red", "Green"});
    auto* pEdit = new CZUDPToolbarEditBoxButton(kComboCommand + 1, -1, ES_AUTOHSCROLL, 100);
    m_bar.InsertButton(pEdit);
    for (int i = 0; i < m_bar.GetCount(); i++)
        m_bar.GetButtonAt(i)->locked = FALSE;
    m_bar.PositionButtons();
    ASSERT_NE(nullptr, pCombo->comboWnd);
    ASSERT_NE(nullptr, pEdit->GetEditBox());
    CZUDPToolBar::SetCustomizeMode(TRUE);
    struct Case {
        CZUDPToolbarButton* button;
        int change;
    } cases[] = {{pCombo, 40}, {pCombo, -50}, {pEdit, 30}};
    for (const Case& c : cases) {
        const CRect rectBefore = c.button->rect;
        const CPoint ptPress(rectBefore.right - 2, rectBefore.CenterPoint().y);
        const CPoint ptRelease(rectBefore.right + c.change, ptPress.y);
        m_bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, PointParam(ptPress));
        EXPECT_TRUE(m_bar.IsResizingButton());
        m_bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, PointParam(ptRelease));
        m_bar.SendMessage(WM_LBUTTONUP, 0, PointParam(ptRelease));
        EXPECT_EQ(rectBefore.Width() + c.change, c.button->rect.Width()) << c.change;
        m_bar.PositionButtons();
        EXPECT_EQ(rectBefore.Width() + c.change, c.button->rect.Width()) << "kept by the layout";
        CRect rectWindow;
        ::GetWindowRect(c.button->GetControlHwnd(), &rectWindow);
        m_bar.ScreenToClient(&rectWindow);
        EXPECT_LE(rectWindow.right, c.button->rect.right) << "the window stays inside the button";
        EXPECT_GE(rectWindow.right, c.button->rect.right - 8) << "and reaches its new right edge";
    }
    CZUDPToolBar::SetCustomizeMode(FALSE);
}

TEST_F(ComboButtonTest, ASelectionInOneCopySelectsItInAllWithOneCommand)
{
    auto* pFirst = AddCombo(m_bar, CBS_DROPDOWNLIST, {"Red", "Green", "Blue"});
    auto* pSecond = AddCombo(m_second, CBS_DROPDOWNLIST, {"Red", "Green", "Blue"});
    ASSERT_NE(nullptr, pFirst->comboWnd);
    ASSERT_NE(nullptr, pSecond->comboWnd);
    // The user picks "Blue" in the first copy: its list reports CBN_SELENDOK
    // to the bar.
    pFirst->comboWnd->SetCurSel(2);
    m_bar.SendMessage(WM_COMMAND, MAKEWPARAM(kComboCommand, CBN_SELENDOK), (LPARAM)pFirst->comboWnd->GetSafeHwnd());
    EXPECT_EQ(2, pSecond->comboWnd->GetCurSel());
    EXPECT_EQ("Blue", pSecond->GetText());
    EXPECT_EQ(2, pSecond->GetSelIndex());
    EXPECT_EQ(1u, PostedCommands(CBN_SELENDOK)) << "the copies report no selection of their own";
}

TEST_F(ComboButtonTest, TypedTextReachesEveryCopy)
{
    auto* pFirst = AddCombo(m_bar, CBS_DROPDOWN, {"alpha"});
    auto* pSecond = AddCombo(m_second, CBS_DROPDOWN, {"alpha"});
    ASSERT_TRUE(CZUDPToolbarComboBoxButton::IsFlatLook());
    ASSERT_NE(nullptr, pFirst->editWnd);
    ASSERT_NE(nullptr, pSecond->editWnd);
    pFirst->editWnd->SetWindowText("typed");   // EN_CHANGE, as typing makes it
    EXPECT_EQ("typed", pFirst->GetText());
    EXPECT_EQ("typed", pSecond->GetText());
    CString strShown;
    pSecond->editWnd->GetWindowText(strShown);
    EXPECT_EQ("typed", strShown);
    pSecond->comboWnd->GetWindowText(strShown);
    EXPECT_EQ("typed", strShown);
}

TEST_F(ComboButtonTest, AVerticalBarHidesTheWindows)
{
    auto* pCombo = AddCombo(m_bar, CBS_DROPDOWN, {"alpha"});
    ASSERT_NE(nullptr, pCombo->editWnd);
    CClientDC dc(&m_bar);
    pCombo->CalcSize(&dc, CSize(23, 22), TRUE);
    EXPECT_TRUE(pCombo->editWnd->GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(pCombo->comboWnd->GetStyle() & WS_VISIBLE) << "the flat look never shows the combo";
    const CSize size = pCombo->CalcSize(&dc, CSize(23, 22), FALSE);
    EXPECT_FALSE(pCombo->IsControlVisible());
    EXPECT_LT(size.cx, 120) << "measured as an image button";
}

TEST_F(ComboButtonTest, ArchiveStoresWhatTheWindowHolds)
{
    auto* pCombo = AddCombo(m_bar, CBS_DROPDOWNLIST, {"one", "two"});
    pCombo->contextMenuId = 0x4321;
    // Added to the window directly, not through the button.
    const int iDirect = pCombo->comboWnd->AddString("three");
    pCombo->comboWnd->SetItemData(iDirect, 0x1234);
    pCombo->SelectItem(1);
    // A copy takes only the model's items.
    CZUDPToolbarComboBoxButton copy;
    copy.CopyFrom(*pCombo);
    EXPECT_EQ(2, copy.GetCount());

    CZUDPToolbarComboBoxButton loaded;
    ASSERT_TRUE(LoadComboArchive(StoreComboArchive(*pCombo), loaded));
    ASSERT_EQ(3, loaded.GetCount());
    EXPECT_STREQ("three", loaded.GetItemText(2));
    EXPECT_EQ(DWORD_PTR(0x1234), loaded.GetItemData(2));
    EXPECT_EQ(1, loaded.GetSelIndex());
    EXPECT_EQ(UINT(0x4321), loaded.contextMenuId);
    EXPECT_EQ(120, loaded.GetWidth());
}

TEST(ComboButtonArchiveTest, TheContextMenuIdIsAlwaysWrittenAndReadByVersion)
{
    CZUDPToolbarComboBoxButton combo(kComboCommand, -1, CBS_DROPDOWN, 90);
    combo.contextMenuId = 77;
    combo.AddItem("x", 0xFFFFFFFF);
    const std::vector<BYTE> bytes = StoreComboArchive(combo);

    // No workspace, or one that has loaded nothing: the current format.
    {
        CZUDPToolbarComboBoxButton loaded;
        ASSERT_TRUE(LoadComboArchive(bytes, loaded));
        EXPECT_EQ(UINT(77), loaded.contextMenuId);
        EXPECT_EQ(DWORD_PTR(0xFFFFFFFF), loaded.GetItemData(0)) << "32 bits of data per item";
    }
    CStoredVersionWorkspace workspace;
    {
        CZUDPToolbarComboBoxButton loaded;
        ASSERT_TRUE(LoadComboArchive(bytes, loaded));
        EXPECT_EQ(UINT(77), loaded.contextMenuId);
    }
    // State an older library stored carries no id: the loader reads none.
    // The id sits after the drop-down height, before the one-item list
    // (count, "x") and its data.
    // Such state lacks the button's visible flag too (before the width).
    std::vector<BYTE> older = bytes;
    const size_t nIdAt = bytes.size() - 4 /* data */ - 2 /* "x" */ - 2 /* count */ - 4 /* id */;
    const size_t nVisibleAt = nIdAt - 4 /* height */ - 2 /* "x" */ - 4 /* selection */ - 4 /* style */ -
                              4 /* width */ - 4 /* visible */;
    older.erase(older.begin() + std::ptrdiff_t(nIdAt), older.begin() + std::ptrdiff_t(nIdAt) + 4);
    older.erase(older.begin() + std::ptrdiff_t(nVisibleAt), older.begin() + std::ptrdiff_t(nVisibleAt) + 4);
    workspace.SetStoredVersion(6, 40);  // 0x60400
    CZUDPToolbarComboBoxButton loaded;
    ASSERT_TRUE(LoadComboArchive(older, loaded));
    EXPECT_EQ(UINT(0), loaded.contextMenuId);
    ASSERT_EQ(1, loaded.GetCount());
    EXPECT_STREQ("x", loaded.GetItemText(0));
}

// Stored window styles go into window creation: a load keeps the
// control's own bits, the scroll bars and the tab stop, drops every other
// high bit and makes the control a visible child; an owner-draw bit stays
// only with the font combo, which draws its items itself.
TEST_F(ComboButtonTest, StoredControlStylesLoadAsChildrenOfTheBar)
{
    ScopedSeam<void(BYTE, std::vector<CZUDPFontDesc>&)> screenFonts(
        g_commandBarsSeams.installedFonts, [](BYTE, std::vector<CZUDPFontDesc>& fonts) {
            fonts.emplace_back("Arial", "Western", ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, TRUETYPE_FONTTYPE);
        });
    ScopedSeam<void(BYTE, std::vector<CZUDPFontDesc>&)> printerFonts(g_commandBarsSeams.printerFonts,
                                                                     [](BYTE, std::vector<CZUDPFontDesc>&) {});
    const DWORD kForeign = WS_POPUP | WS_CAPTION | WS_DISABLED | WS_MAXIMIZE;
    CZUDPToolbarComboBoxButton combo(kComboCommand, -1, CBS_DROPDOWNLIST, 90);
    combo.comboStyle = kForeign | WS_TABSTOP | CBS_OWNERDRAWFIXED | CBS_DROPDOWNLIST;
    CZUDPToolbarEditBoxButton edit(kComboCommand + 1, -1, ES_AUTOHSCROLL, 80);
    edit.editStyle = kForeign | WS_HSCROLL | ES_PASSWORD | ES_AUTOHSCROLL;
    CZUDPToolbarFontCombo font(kComboCommand + 2, -1);
    font.comboStyle = kForeign | WS_VSCROLL | CBS_OWNERDRAWVARIABLE | CBS_DROPDOWN;

    auto* pCombo = new CZUDPToolbarComboBoxButton;
    ASSERT_TRUE(LoadComboArchive(StoreComboArchive(combo), *pCombo));
    EXPECT_EQ(DWORD(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST), pCombo->comboStyle);
    auto* pEdit = new CZUDPToolbarEditBoxButton;
    ASSERT_TRUE(LoadComboArchive(StoreComboArchive(edit), *pEdit));
    EXPECT_EQ(DWORD(WS_CHILD | WS_VISIBLE | WS_HSCROLL | ES_PASSWORD | ES_AUTOHSCROLL), pEdit->editStyle);
    auto* pFont = new CZUDPToolbarFontCombo;
    ASSERT_TRUE(LoadComboArchive(StoreComboArchive(font), *pFont));
    EXPECT_EQ(DWORD(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_OWNERDRAWVARIABLE | CBS_DROPDOWN), pFont->comboStyle);

    m_bar.InsertButton(pCombo);
    m_bar.InsertButton(pEdit);
    m_bar.InsertButton(pFont);
    m_bar.PositionButtons();
    for (CWnd* pWnd : {static_cast<CWnd*>(pCombo->comboWnd), static_cast<CWnd*>(pEdit->editWnd),
                       static_cast<CWnd*>(pFont->comboWnd)}) {
        ASSERT_NE(nullptr, pWnd);
        const DWORD dwStyle = pWnd->GetStyle();
        EXPECT_EQ(DWORD(WS_CHILD), dwStyle & (WS_CHILD | WS_POPUP));
        EXPECT_EQ(0u, dwStyle & (WS_CAPTION | WS_DISABLED | WS_MAXIMIZE));
        EXPECT_EQ(m_bar.m_hWnd, ::GetParent(pWnd->m_hWnd));
    }
    EXPECT_EQ(0u, pCombo->comboWnd->GetStyle() & DWORD(CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))
        << "a plain combo box";
}

TEST(ComboButtonArchiveTest, ABadStoredSelectionSelectsNothing)
{
    CZUDPToolbarComboBoxButton combo(kComboCommand, -1, CBS_DROPDOWNLIST, 90);
    combo.AddItem("a", 0);
    combo.selIndex = 40;
    CZUDPToolbarComboBoxButton loaded;
    ASSERT_TRUE(LoadComboArchive(StoreComboArchive(combo), loaded));
    EXPECT_EQ(-1, loaded.GetSelIndex());
    EXPECT_EQ(nullptr, loaded.GetItemText(-1));
}

TEST(ComboButtonArchiveTest, ATruncatedArchiveThrowsAndLoadsNoItems)
{
    CZUDPToolbarComboBoxButton combo(kComboCommand, -1, CBS_DROPDOWNLIST, 90);
    for (const char* item : {"a", "b", "c"})
        combo.AddItem(item, 0);
    std::vector<BYTE> bytes = StoreComboArchive(combo);
    bytes.resize(bytes.size() - 6);
    CZUDPToolbarComboBoxButton loaded;
    EXPECT_FALSE(LoadComboArchive(bytes, loaded));
}

TEST_F(ComboButtonTest, FlatLookDrawsItsPartsThroughTheManager)
{
    auto* pCombo = AddCombo(m_bar, CBS_DROPDOWNLIST, {"Red"});
    pCombo->SelectItem(0);
    uitest::RecordingManagerScope manager;
    trovtest::DibCanvas canvas(500, 40);
    CDC* pDC = CDC::FromHandle(canvas.Dc());

    struct Case {
        const char* what;
        BOOL highlight, hotEdit, disabled;
        int expectHighlighted, expectDisabled;
    } cases[] = {
        {"normal", FALSE, FALSE, FALSE, FALSE, FALSE},
        {"hot button", TRUE, FALSE, FALSE, TRUE, FALSE},
        {"hot edit", FALSE, TRUE, FALSE, TRUE, FALSE},
        {"disabled", FALSE, FALSE, TRUE, FALSE, TRUE},
    };
    for (const Case& c : cases) {
        manager->Clear();
        pCombo->hotEdit = c.hotEdit;
        pCombo->style = c.disabled ? TBBS_DISABLED : 0;
        pCombo->DrawButton(pDC, pCombo->Rect(), nullptr, TRUE, FALSE, c.highlight);
        for (const char* op : {"DrawComboBorder", "FillComboEditArea", "DrawComboDropButton"}) {
            const auto calls = manager->Of(op);
            ASSERT_EQ(1u, calls.size()) << c.what << " " << op;
            EXPECT_EQ(c.expectDisabled, calls[0].flags.at(0)) << c.what << " " << op;
            EXPECT_EQ(FALSE, calls[0].flags.at(1)) << c.what << " " << op;
            EXPECT_EQ(c.expectHighlighted, calls[0].flags.at(2)) << c.what << " " << op;
            EXPECT_EQ(pCombo, calls[0].element);
        }
        EXPECT_EQ(pCombo->GetComboRect(), manager->Of("DrawComboBorder")[0].rect);
        CRect rectEdit = pCombo->GetComboRect();
        rectEdit.DeflateRect(2, 2);
        EXPECT_EQ(rectEdit, manager->Of("FillComboEditArea")[0].rect);
        EXPECT_EQ(pCombo->GetDropButtonRect(), manager->Of("DrawComboDropButton")[0].rect);
    }
    pCombo->style = 0;
    pCombo->hotEdit = FALSE;
}

// A combo whose window records what it is asked to draw.
class CRecordingCombo : public CComboBox {
public:
    std::vector<DRAWITEMSTRUCT> drawn;
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override { drawn.push_back(*lpDIS); }
    void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override { lpMIS->itemHeight = 16; }
};

class COwnerDrawnComboButton : public CZUDPToolbarComboBoxButton {
public:
    COwnerDrawnComboButton() : CZUDPToolbarComboBoxButton(kComboCommand, -1, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 120) {}
    CComboBox* CreateCombo(CWnd* pWndParent, const CRect& rect) override
    {
        auto* pCombo = new CRecordingCombo;
        if (!pCombo->Create(comboStyle, rect, pWndParent, commandId)) {
            delete pCombo;
            return nullptr;
        }
        return pCombo;
    }
};

TEST_F(ComboButtonTest, AnOwnerDrawnComboDrawsItsTextItself)
{
    auto* pCombo = new COwnerDrawnComboButton;
    pCombo->AddItem("Bold", 0x55);
    m_bar.InsertButton(pCombo);
    m_bar.PositionButtons();
    ASSERT_TRUE(pCombo->SelectItem(0));
    auto* pWindow = static_cast<CRecordingCombo*>(pCombo->comboWnd);
    pWindow->drawn.clear();
    trovtest::DibCanvas canvas(500, 40);
    pCombo->DrawButton(CDC::FromHandle(canvas.Dc()), pCombo->Rect(), nullptr, TRUE, FALSE, FALSE);
    ASSERT_EQ(1u, pWindow->drawn.size());
    const DRAWITEMSTRUCT& dis = pWindow->drawn[0];
    EXPECT_EQ(UINT(ODT_COMBOBOX), dis.CtlType);
    EXPECT_EQ(kComboCommand, dis.CtlID);
    EXPECT_EQ(0u, dis.itemID);
    EXPECT_EQ(UINT(ODS_COMBOBOXEDIT), dis.itemState);
    EXPECT_EQ(ULONG_PTR(0x55), dis.itemData);
    EXPECT_EQ(canvas.Dc(), dis.hDC);
}

TEST_F(ComboButtonTest, FlatEditKeys)
{
    auto* pCombo = AddCombo(m_bar, CBS_DROPDOWN, {"one", "two"});
    ASSERT_NE(nullptr, pCombo->editWnd);
    auto* pEdit = static_cast<CZUDPComboEdit*>(pCombo->editWnd);
    auto key = [&](UINT nKey) {
        MSG msg = {pEdit->GetSafeHwnd(), WM_KEYDOWN, nKey, 0, 0, {0, 0}};
        return pEdit->PreTranslateMessage(&msg);
    };

    // Enter with the list closed: the typed text becomes the button's, then
    // the command goes to the owner with code 0.
    pEdit->SetWindowText("typed here");
    m_host.received.clear();
    EXPECT_TRUE(key(VK_RETURN));
    EXPECT_EQ("typed here", pCombo->GetText());
    EXPECT_EQ(1u, PostedCommands(0));

    // Down opens the list; a second Down is the list's own business.
    EXPECT_TRUE(key(VK_DOWN));
    EXPECT_TRUE(pCombo->comboWnd->GetDroppedState());
    EXPECT_TRUE(key(VK_DOWN));
    EXPECT_TRUE(pCombo->comboWnd->GetDroppedState());
    // Escape closes it.
    EXPECT_TRUE(key(VK_ESCAPE));
    EXPECT_FALSE(pCombo->comboWnd->GetDroppedState());
    // Other keys are the edit's.
    EXPECT_FALSE(key('A'));
}

// The same keys as a typist gives them, through the program's loop: a
// click into the edit, "Gr" typed and Enter report the typed text as the
// button's command; Down opens the list, Down moves in it and Enter takes
// "Blue", which the owner hears as the button's choice.
TEST_F(ComboButtonTest, TypedTextAndTheListsKeysReachTheFlatEditThroughTheLoop)
{
    auto* pCombo = AddCombo(m_bar, CBS_DROPDOWN, {"Red", "Green", "Blue"});
    ASSERT_NE(nullptr, pCombo->editWnd);
    m_host.ShowWindow(SW_SHOWNA);
    const HWND hEdit = pCombo->editWnd->GetSafeHwnd();
    auto commands = [this](WORD code) {
        size_t n = 0;
        for (const auto& m : m_host.Of(WM_COMMAND))
            n += LOWORD(m.wParam) == kComboCommand && HIWORD(m.wParam) == code;
        return n;
    };
    auto dropped = [pCombo] { return pCombo->comboWnd->GetDroppedState() != FALSE; };
    auto key = [hEdit](UINT nKey) {
        trovtest::PostKeyDown(hEdit, nKey);
        trovtest::PostKeyUp(hEdit, nKey);
    };
    trovtest::CScriptedApp app;
    const std::vector<trovtest::CScriptedApp::Step> steps = {
        [&] {
            CRect rect;
            ::GetClientRect(hEdit, &rect);
            trovtest::PostPress(hEdit, rect.CenterPoint());
            trovtest::PostRelease(hEdit, rect.CenterPoint());
        },
        [&] {
            app.Check(::GetFocus() == hEdit, "the click did not put the focus in the edit");
            m_host.received.clear();
            trovtest::PostTyping(hEdit, "Gr");
            key(VK_RETURN);
        },
        [&] {
            app.Check(pCombo->GetText() == "Gr", "the button's text is \"" + std::string((LPCTSTR)pCombo->GetText()) + "\"");
            app.Check(commands(0) == 1, "Enter reported " + std::to_string(commands(0)) + " commands of the button, not 1");
            key(VK_DOWN);
            app.NextWhen("the list", dropped);
        },
        [&] {
            key(VK_DOWN);
            key(VK_RETURN);
            app.NextWhen("the list's end", [&dropped] { return !dropped(); });
        },
        [] {},  // the owner's posted command comes in meanwhile
        [&] {
            app.Check(pCombo->GetSelIndex() == 2 && pCombo->GetText() == "Blue",
                      "Down, Down and Enter chose \"" + std::string((LPCTSTR)pCombo->GetText()) + "\", not Blue");
            app.Check(commands(CBN_SELENDOK) == 1, "the owner heard " + std::to_string(commands(CBN_SELENDOK)) +
                                                       " choices, not 1");
        },
    };
    const std::vector<std::string> failures = app.RunScript(&m_host, steps);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
}

TEST_F(ComboButtonTest, AHelpComboShowsItsPromptInGreyWhenEmptyAndUnfocused)
{
    auto* pHelp = new CZUDPHelpComboBoxButton(kComboCommand, 160, "Type a question");
    EXPECT_FALSE(pHelp->IsCustomizable());
    m_bar.InsertButton(pHelp);
    m_bar.PositionButtons();
    ASSERT_NE(nullptr, pHelp->editWnd);
    auto* pEdit = static_cast<CZUDPComboEdit*>(pHelp->editWnd);
    m_host.SetFocus();
    ASSERT_TRUE(pEdit->IsPromptShown());

    CRect rectClient;
    pEdit->GetClientRect(&rectClient);
    trovtest::DibCanvas canvas(rectClient.Width(), rectClient.Height());
    pEdit->SendMessage(WM_PRINTCLIENT, (WPARAM)canvas.Dc(), PRF_CLIENT);
    EXPECT_EQ(g_uiEnvironment.m_colorWindow, canvas.Pixel(0, 0)) << "the edit's background";
    EXPECT_GT(canvas.CountColor(canvas.Rect(), g_uiEnvironment.m_colorGrayText), 0) << "grey prompt text";

    // Text typed into it hides the prompt.
    pEdit->SetWindowText("why");
    EXPECT_FALSE(pEdit->IsPromptShown());
    canvas.Fill(RGB(0, 255, 0));
    pEdit->SendMessage(WM_PRINTCLIENT, (WPARAM)canvas.Dc(), PRF_CLIENT);
    EXPECT_EQ(0, canvas.CountColor(canvas.Rect(), g_uiEnvironment.m_colorGrayText));
}

} // namespace
