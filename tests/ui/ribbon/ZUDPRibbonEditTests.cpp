// The ribbon edit: its sizes, the box window it keeps over its box, the
// text shared by edits of one command, focus and keys, the spin and clear
// buttons, the search prompt and what it tells accessibility.  Keys and
// characters are posted to the box window and pumped through the thread's
// pre-translation, as the program's message loop does.
#include "framework/ScopedValue.h"
#include "framework/win/DC.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/ui/ribbon/RibbonButtonTestSupport.h"
#include "tests/ui/ribbon/RibbonTestFixture.h"
#include "ui/commandbars/ZUDPWnd.h"
#include "ui/foundation/ZUDPToolBarImages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/ribbon/ZUDPRibbonCmdUI.h"
#include "ui/ribbon/ZUDPRibbonEdit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using ribbontest::FillStrip;
using ribbontest::Surface;

namespace {

// Shared by all the edits these tests build, so edits on one ribbon count as edits of one command,
// and Commands() can pick their messages out by this id.
constexpr UINT kEditId = 4100;

// Asks the window itself and not the element, so a test can compare both sides of the text. A
// failed call gives an empty string, since the buffer starts zeroed; a text over 255 characters
// comes back cut.
CString WindowText(HWND hWnd)
{
    char text[256] = {};
    ::GetWindowTextA(hWnd, text, sizeof(text));
    return CString(text);
}

// Edits from NewEdit() are placed in the fixture's ribbon window and owned here. An edit that a
// test hands to the ribbon or to a popup must not come from NewEdit(), or it would have two
// owners.
class RibbonEditTest : public ribbontest::RibbonTest {
protected:
    void TearDown() override
    {
        // The edits go before the base class takes the windows down, because their boxes are child
        // windows. The emptied pointers stay in the vector and do no harm.
        for (auto& p : m_owned)
            p.reset();
        RibbonTest::TearDown();
    }

    // An edit of the test's own (deleted before the windows go).
    CZUDPRibbonEdit* NewEdit(int nWidth = 100, LPCTSTR lpszLabel = nullptr)
    {
        // The returned pointer stays valid when more edits are added: the vector may move its
        // unique_ptrs, but not the edits they point to.
        m_owned.push_back(std::make_unique<CZUDPRibbonEdit>(kEditId, nWidth, lpszLabel));
        return m_owned.back().get();
    }
    // Lays the edit out in the window at the rectangle.
    static void Place(CZUDPRibbonEdit& edit, CWnd& wnd, const CRect& rect)
    {
        // The parent and the rectangle must be set first: OnAfterChangeRect makes, moves or hides
        // the child windows from them.
        edit.SetParentWnd(&wnd);
        edit.SetRect(rect);
        CClientDC dc(&wnd);
        edit.OnAfterChangeRect(&dc);
    }
    // The edit's commands that reached the frame (the box's own
    // notifications travel up as WM_COMMAND from its window: not counted).
    int Commands()
    {
        // Commands are posted, so the queue has to be emptied before counting. The count runs from
        // the last time m_frame.received was cleared, so a second commit in one test gives 2.
        // Notifications of a control carry its window handle in lParam, which the test for 0
        // filters out.
        Pump();
        int n = 0;
        for (const ribbontest::Received& r : m_frame.received)
            n += (r.message == WM_COMMAND && r.wParam == kEditId && r.lParam == 0) ? 1 : 0;
        return n;
    }
    // Posts one WM_CHAR for each character and pumps them all at the end. The cast through BYTE
    // keeps characters above 127 from being sign-extended into a huge wParam.
    static void Type(HWND hWnd, const char* text)
    {
        for (const char* p = text; *p != 0; ++p)
            ::PostMessageA(hWnd, WM_CHAR, (WPARAM)(BYTE)*p, 1);
        Pump();
    }
    // Only the key-down is posted, with a repeat count of 1. Modifier keys can't be given here; a
    // test that needs them replaces the key-state seam.
    static void Press(HWND hWnd, UINT nKey)
    {
        ::PostMessageA(hWnd, WM_KEYDOWN, nKey, 1);
        Pump();
    }
    // Null before the first placement and again after the box is destroyed, so tests assert the
    // handle before they send anything to it.
    static HWND Box(const CZUDPRibbonEdit& edit)
    {
        return edit.GetEditCtrl() != nullptr ? edit.GetEditCtrl()->m_hWnd : nullptr;
    }

    std::vector<std::unique_ptr<CZUDPRibbonEdit>> m_owned;
};

// ---------------------------------------------------------------------------
// Sizes

TEST_F(RibbonEditTest, BoxWidthIsScaledByTheDpiFactorOnlyAboveOne)
{
    // The 33-pixel case pins the rounding: 33 * 1.5 = 49.5 must give 50, where cutting off would
    // give 49.
    struct Case {
        double scale;
        BOOL scaling;
        int width;
        int expected;
    } cases[] = {
        {1.0, TRUE, 100, 100},
        {1.25, TRUE, 100, 125},
        {1.5, TRUE, 33, 50},
        {1.25, FALSE, 100, 100},   // scaling switched off
        {0.75, TRUE, 100, 100},    // below one: never shrunk
    };
    // The loop overwrites two settings shared by the whole process, so the guards stand outside it
    // and span all the cases.
    ScopedValue<double> dpiScale(g_uiEnvironment.m_dpiScale);
    ScopedValue<BOOL> dpiScaling(g_uiEnvironment.m_dpiScaling);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        g_uiEnvironment.m_dpiScale = c.scale;
        g_uiEnvironment.m_dpiScaling = c.scaling;
        CZUDPRibbonEdit edit(kEditId, c.width);
        CClientDC dc(&m_ribbon);
        EXPECT_EQ(c.expected, edit.GetBoxWidth());
        EXPECT_EQ(c.expected, edit.GetIntermediateSize(&dc).cx);  // no label, no image
    }
}

TEST_F(RibbonEditTest, LabelAddsItsWidthWithMarginsAndCompactLeavesItOut)
{
    CZUDPRibbonEdit edit(kEditId, 80, "Zoom");
    CClientDC dc(&m_ribbon);
    // The expected label width is measured with whatever font is selected in the DC, so it has to
    // be the regular font for the sums below to hold.
    CFont* pOld = dc.SelectObject(&g_uiEnvironment.m_fontRegular);
    const int nText = dc.GetTextExtent("Zoom").cx;
    TEXTMETRIC tm = {};
    dc.GetTextMetrics(&tm);
    // An odd font height is rounded up to the next even one: 13 becomes 14, 16 stays 16.
    const int nEvenHeight = tm.tmHeight + tm.tmHeight % 2;

    const CSize sizeFull = edit.GetIntermediateSize(&dc);
    // The label brings its own margin on both sides, while the box keeps its 80. With a text of 30
    // and a margin of 3 the width is 80 + 30 + 6 = 116.
    EXPECT_EQ(80 + nText + 2 * edit.GetMargin().cx, sizeFull.cx);
    EXPECT_EQ(nText + 2 * edit.GetMargin().cx, edit.GetLabelWidth());
    // Only a lower bound is checked here; the test with a parent category checks the exact height.
    EXPECT_GE(sizeFull.cy, nEvenHeight + 2 * edit.GetMargin().cy);

    EXPECT_EQ(80, edit.GetCompactSize(&dc).cx);
    // GetLabelWidth() tells the result of the last size calculation, so the full-size label width
    // had to be read before GetCompactSize() set it to 0.
    EXPECT_EQ(0, edit.GetLabelWidth());

    // A copy on the quick-access toolbar or in a floaty row has no label.
    edit.SetQuickAccessMode();
    EXPECT_EQ(80, edit.GetIntermediateSize(&dc).cx);
    // Quick-access mode is switched off again so that the label missing below is due to floaty
    // mode alone.
    edit.SetQuickAccessMode(FALSE);
    edit.SetFloatyMode();
    // With TRUE the width applies to floaty mode: the size reported next is 50 and no longer the
    // 80 from the constructor.
    edit.SetWidth(50, TRUE);
    EXPECT_EQ(50, edit.GetIntermediateSize(&dc).cx);
    dc.SelectObject(pOld);
}

TEST_F(RibbonEditTest, MarginFollowsTheCategorySmallImagesAndOwnerValuesAreBounded)
{
    CZUDPRibbonEdit edit(kEditId, 100);
    // The margin is derived from the category's small image height, so the edit needs its category
    // before it is measured.
    edit.SetParentCategory(&m_category);
    CClientDC dc(&m_ribbon);
    CFont* pOld = dc.SelectObject(&g_uiEnvironment.m_fontRegular);
    TEXTMETRIC tm = {};
    dc.GetTextMetrics(&tm);
    const int nFont = tm.tmHeight + tm.tmHeight % 2;
    const int nImage = m_category.GetImageSize(FALSE).cy;
    const CSize size = edit.GetIntermediateSize(&dc);
    // The vertical margin makes room for the small image plus 6 pixels, but is at least 2. Image
    // 16 and font 14 give (16 - 14 + 6) / 2 = 4 and a height of 14 + 8 = 22; with font 20 the sum
    // gives 1, so 2 is used and the height is 24.
    EXPECT_EQ(std::max(2, (nImage - nFont + 6) / 2), edit.GetMargin().cy);
    EXPECT_EQ(nFont + 2 * edit.GetMargin().cy, size.cy);
    dc.SelectObject(pOld);

    struct Case {
        // Negative widths are stored as 0 and oversized ones as kMaxBoxWidth; anything between is
        // kept as given.
        int width;
        int kept;
    } widths[] = {{-5, 0}, {0, 0}, {300, 300}, {1 << 30, CZUDPRibbonEdit::kMaxBoxWidth}};
    for (const Case& c : widths) {
        edit.SetWidth(c.width);
        EXPECT_EQ(c.kept, edit.GetWidth()) << c.width;
    }
    // Bounds given in the wrong order are swapped, so m_nMin never ends up above m_nMax here.
    edit.EnableSpinButtons(10, -10);
    EXPECT_EQ(-10, edit.m_nMin);
    EXPECT_EQ(10, edit.m_nMax);
    // 7 is no valid alignment, and the edit is left with 0, the value of ES_LEFT.
    edit.SetTextAlign(7);
    EXPECT_EQ(0, edit.GetTextAlign());
}

// ---------------------------------------------------------------------------
// The box window

TEST_F(RibbonEditTest, FirstPlacementMakesAPlainTextBoxOverTheBoxAndAnEmptyRectangleHidesIt)
{
    CZUDPRibbonEdit* pEdit = NewEdit(100, "Find");
    // Set while there is no box yet: the element holds the text and has to hand it over when the
    // window is made.
    pEdit->SetEditText("start");
    Place(*pEdit, m_ribbon, CRect(10, 10, 210, 34));

    const HWND hBox = Box(*pEdit);
    ASSERT_NE(nullptr, hBox);
    char className[64] = {};
    ::GetClassNameA(hBox, className, sizeof(className));
    EXPECT_STREQ("RichEdit20A", className);
    EXPECT_EQ(m_ribbon.m_hWnd, ::GetParent(hBox));
    EXPECT_EQ((int)kEditId, ::GetDlgCtrlID(hBox));
    // In plain-text mode the whole content has a single format, so pasted formatting can't get
    // into the box.
    EXPECT_NE(0u, (UINT)::SendMessageA(hBox, EM_GETTEXTMODE, 0, 0) & TM_PLAINTEXT);
    // A rich edit sends EN_CHANGE only when its event mask asks for it, unlike the standard edit
    // control.
    EXPECT_NE(0u, (DWORD)::SendMessageA(hBox, EM_GETEVENTMASK, 0, 0) & ENM_CHANGE);
    EXPECT_STREQ("start", WindowText(hBox));
    EXPECT_TRUE(::IsWindowVisible(hBox));

    // The box is the right 100 pixels, less the margins.
    EXPECT_EQ(CRect(110, 10, 210, 34), pEdit->m_rectEdit);
    CRect rectWindow;
    ::GetWindowRect(hBox, rectWindow);
    // GetWindowRect answers in screen coordinates, while the element's rectangles are in those of
    // the ribbon's client area.
    m_ribbon.ScreenToClient(rectWindow);
    CRect expected = pEdit->m_rectEdit;
    // With margins of 3 and 4, for example, the box window would cover (113, 14) to (207, 30) of
    // the (110, 10) to (210, 34) area.
    expected.DeflateRect(pEdit->GetMargin().cx, pEdit->GetMargin().cy);
    EXPECT_EQ(expected, rectWindow);
    EXPECT_EQ(1, pEdit->GetLocationInGroup());
    EXPECT_EQ(pEdit->GetRect(), pEdit->GetCommandRect());

    // Moved with the element; hidden without a rectangle.
    Place(*pEdit, m_ribbon, CRect(10, 40, 210, 64));
    ::GetWindowRect(hBox, rectWindow);
    m_ribbon.ScreenToClient(rectWindow);
    EXPECT_EQ(40 + pEdit->GetMargin().cy, rectWindow.top);
    Place(*pEdit, m_ribbon, CRect());
    EXPECT_FALSE(::IsWindowVisible(hBox));
    // An empty rectangle only hides the box. The element keeps the same window, so nothing has to
    // be made again for a later placement.
    EXPECT_EQ(hBox, Box(*pEdit));
}

// An element greyed before its windows are made gets them greyed: the
// update that greyed it does not come again while its state stays.
TEST_F(RibbonEditTest, WindowsMadeForAGreyedElementAreGreyed)
{
    CZUDPRibbonEdit* pEdit = NewEdit(120);
    // Spin buttons and search mode are both switched on before the placement, so that one call
    // makes all three windows.
    pEdit->EnableSpinButtons(0, 50);
    pEdit->EnableSearchMode(TRUE, "Search");
    CZUDPRibbonCmdUI update;
    update.m_pOther = &m_ribbon;
    update.m_pUpdated = pEdit;
    // At this point no window exists that could be greyed, so the state is kept in the element
    // alone until Place() makes the windows.
    update.Enable(FALSE);
    ASSERT_TRUE(pEdit->IsDisabled());
    Place(*pEdit, m_ribbon, CRect(10, 10, 130, 32));
    ASSERT_NE(nullptr, Box(*pEdit));
    ASSERT_NE(nullptr, pEdit->GetSpinCtrl());
    ASSERT_NE(nullptr, pEdit->GetClearButton());
    EXPECT_FALSE(::IsWindowEnabled(Box(*pEdit)));
    EXPECT_FALSE(::IsWindowEnabled(pEdit->GetSpinCtrl()->m_hWnd));
    EXPECT_FALSE(::IsWindowEnabled(pEdit->GetClearButton()->m_hWnd));

    // Now the windows exist, and the same update has to reach the box, the spin control and the
    // clear button directly.
    update.Enable(TRUE);
    EXPECT_TRUE(::IsWindowEnabled(Box(*pEdit)));
    EXPECT_TRUE(::IsWindowEnabled(pEdit->GetSpinCtrl()->m_hWnd));
    EXPECT_TRUE(::IsWindowEnabled(pEdit->GetClearButton()->m_hWnd));
}

TEST_F(RibbonEditTest, TextTravelsBothWaysBetweenElementAndBox)
{
    CZUDPRibbonEdit* pEdit = NewEdit();
    Place(*pEdit, m_ribbon, CRect(10, 10, 110, 34));
    const HWND hBox = Box(*pEdit);
    ASSERT_NE(nullptr, hBox);

    pEdit->SetEditText("12 pt");
    EXPECT_STREQ("12 pt", WindowText(hBox));
    // Typing is stored at once (no command yet).
    ::SetFocus(hBox);
    ::SendMessageA(hBox, EM_SETSEL, 0, -1);
    // The whole text was selected just before, so the first character typed replaces "12 pt" and
    // the result is "abc" alone.
    Type(hBox, "abc");
    EXPECT_STREQ("abc", pEdit->GetEditText());
    EXPECT_TRUE(pEdit->IsEditing());
    EXPECT_TRUE(pEdit->IsHighlighted());
}

TEST_F(RibbonEditTest, EnterShowsTheTextInEverySameCommandEditAndCommitsOnce)
{
    // These two are handed to the ribbon's own element collections and so stay out of m_owned. One
    // sits among the tab elements and one on the quick-access toolbar, the two places the shared
    // text has to reach.
    auto* pRibbonEdit = new CZUDPRibbonEdit(kEditId, 100);
    auto* pQuickEdit = new CZUDPRibbonEdit(kEditId, 60);
    pQuickEdit->SetQuickAccessMode();
    m_ribbon.GetTabElements().AddElement(pRibbonEdit);
    m_ribbon.GetQuickAccessToolbar().AddElement(pQuickEdit);
    Place(*pRibbonEdit, m_ribbon, CRect(10, 60, 110, 84));
    Place(*pQuickEdit, m_ribbon, CRect(10, 2, 70, 24));
    const HWND hBox = Box(*pRibbonEdit);
    ASSERT_NE(nullptr, hBox);
    ASSERT_NE(nullptr, Box(*pQuickEdit));

    ::SetFocus(hBox);
    Type(hBox, "42");
    EXPECT_STREQ("", pQuickEdit->GetEditText());  // typing alone is not shared
    Press(hBox, VK_RETURN);

    EXPECT_STREQ("42", pRibbonEdit->GetEditText());
    EXPECT_STREQ("42", pQuickEdit->GetEditText());
    EXPECT_STREQ("42", WindowText(Box(*pQuickEdit)));
    EXPECT_NE(hBox, ::GetFocus());
    EXPECT_FALSE(pRibbonEdit->IsEditing());
    // Enter commits and also gives up the focus, and losing the focus commits by itself. The two
    // together must still send a single command.
    EXPECT_EQ(1, Commands());
}

TEST_F(RibbonEditTest, EscapeRestoresTheTextOfFocusEntryAndTheFocusLossCommitsIt)
{
    CZUDPRibbonEdit* pEdit = NewEdit();
    pEdit->SetEditText("10");
    Place(*pEdit, m_ribbon, CRect(10, 10, 110, 34));
    const HWND hBox = Box(*pEdit);
    ASSERT_NE(nullptr, hBox);

    ::SetFocus(hBox);
    ::SendMessageA(hBox, EM_SETSEL, 0, -1);
    Type(hBox, "99");
    EXPECT_STREQ("99", pEdit->GetEditText());
    Press(hBox, VK_ESCAPE);

    EXPECT_STREQ("10", WindowText(hBox));
    EXPECT_STREQ("10", pEdit->GetEditText());
    EXPECT_NE(hBox, ::GetFocus());
    // Escape sends a command although the text is back at "10": it restores the text first, and
    // the focus loss that follows commits what is then in the box.
    EXPECT_EQ(1, Commands());

    // A plain focus loss commits as well.
    ::SetFocus(hBox);
    m_frame.SetFocus();
    // The count goes on from the 1 above. No character was typed this time, so the commit does not
    // depend on a changed text.
    EXPECT_EQ(2, Commands());
}

// A focused window loses the focus while it is being destroyed, and a focus loss normally commits.
// Each way of taking the box away must keep that last loss from sending a command.
TEST_F(RibbonEditTest, DestroyingAFocusedEditCommitsNothing)
{
    struct Case {
        const char* name;
        // Takes the owning pointer by reference so that a case can delete the element as well; the
        // checks after it therefore test for null first.
        std::function<void(std::unique_ptr<CZUDPRibbonEdit>&)> destroy;
    } cases[] = {
        {"DestroyCtrl", [](std::unique_ptr<CZUDPRibbonEdit>& p) { p->DestroyCtrl(); }},
        {"element deleted", [](std::unique_ptr<CZUDPRibbonEdit>& p) { p.reset(); }},
        {"copied over", [](std::unique_ptr<CZUDPRibbonEdit>& p) {
             // The source was never placed and has no windows. After the copy the target must have
             // dropped its own box and not have kept the old one.
             CZUDPRibbonEdit other(kEditId, 50);
             p->CopyFrom(other);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Commands() counts everything received so far, so each case starts with an empty list.
        m_frame.received.clear();
        auto pEdit = std::make_unique<CZUDPRibbonEdit>(kEditId, 100);
        Place(*pEdit, m_ribbon, CRect(10, 10, 110, 34));
        const HWND hBox = Box(*pEdit);
        ASSERT_NE(nullptr, hBox);
        ::SetFocus(hBox);
        Type(hBox, "x");
        ASSERT_EQ(hBox, ::GetFocus());
        c.destroy(pEdit);
        // The handle was taken before the destruction, because the element that knew it may be
        // gone by now.
        EXPECT_FALSE(::IsWindow(hBox));
        EXPECT_EQ(0, Commands());
        if (pEdit != nullptr) {
            EXPECT_EQ(nullptr, pEdit->GetEditCtrl());
            EXPECT_FALSE(pEdit->IsEditing());
        }
    }
}

// A popup whose panel holds a ribbon edit and deletes it when its window
// goes, as a panel popup deletes its copies.
class CEditPopup : public ribbontest::CPanelPopup {
public:
    CZUDPRibbonEdit* m_pEdit = nullptr;
    // Points to a flag in the test, which can still be read once the popup is gone.
    BOOL* m_pDestroyed = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // A parent gets WM_DESTROY while its child windows still exist, so the edit is deleted
        // here with its box and the panel bar still standing.
        if (message == WM_DESTROY) {
            delete m_pEdit;
            m_pEdit = nullptr;
            if (m_pDestroyed != nullptr)
                *m_pDestroyed = TRUE;
        }
        return CPanelPopup::WindowProc(message, wParam, lParam);
    }
};

TEST_F(RibbonEditTest, EnterInAPopupCommitsOnceAndClosesThePopupLast)
{
    auto* pPopup = new CEditPopup;
    pPopup->m_panelBar.m_pRibbonBar = &m_ribbon;
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, 9001, "Item");
    m_menus.push_back(hMenu);
    ASSERT_TRUE(pPopup->CreatePopup(&m_frame, 200, 200, hMenu, FALSE, TRUE));
    m_opened.push_back(pPopup->m_hWnd);
    // A fixed size, so that the panel is large enough for the edit's rectangle whatever the single
    // menu item would have needed.
    pPopup->SetWindowPos(nullptr, 200, 200, 220, 120, SWP_NOZORDER | SWP_NOACTIVATE);
    BOOL bDestroyed = FALSE;
    pPopup->m_pDestroyed = &bDestroyed;
    const HWND hPopup = pPopup->m_hWnd;

    pPopup->m_pEdit = new CZUDPRibbonEdit(kEditId, 100);
    CZUDPRibbonEdit* pEdit = pPopup->m_pEdit;
    // In a popup the parent comes from the menu bar and not from SetParentWnd(): the box becomes a
    // child of the panel bar, as checked below.
    pEdit->SetParentMenuBar(&pPopup->m_panelBar);
    pEdit->SetRect(CRect(4, 4, 104, 28));
    {
        // The block releases the DC before the Enter below takes the popup and its windows away.
        CClientDC dc(&pPopup->m_panelBar);
        pEdit->OnAfterChangeRect(&dc);
    }
    const HWND hBox = Box(*pEdit);
    ASSERT_NE(nullptr, hBox);
    ASSERT_EQ(pPopup->m_panelBar.m_hWnd, ::GetParent(hBox));

    ::SetFocus(hBox);
    Type(hBox, "7");
    Press(hBox, VK_RETURN);   // the popup goes while the messages are pumped

    // The popup's end deletes the edit whose Enter is being handled, so closing has to be the last
    // step. Done earlier, the commit would run on a deleted element.
    EXPECT_TRUE(bDestroyed);
    EXPECT_FALSE(::IsWindow(hPopup));
    EXPECT_FALSE(::IsWindow(hBox));
    EXPECT_EQ(1, Commands());
}

TEST_F(RibbonEditTest, TabIsSwallowedUnlessTheRibbonGaveTheFocus)
{
    CZUDPRibbonEdit* pEdit = NewEdit();
    Place(*pEdit, m_ribbon, CRect(10, 10, 110, 34));
    CZUDPRibbonEditCtrl* pBox = pEdit->GetEditCtrl();
    ASSERT_NE(nullptr, pBox);
    // The message goes straight to the box's pre-translation, whose answer tells the two cases
    // apart: TRUE means the Tab ends there, FALSE that it travels on.
    MSG msg = {pBox->m_hWnd, WM_KEYDOWN, VK_TAB, 1, 0, {0, 0}};
    EXPECT_TRUE(pBox->PreTranslateMessage(&msg));
    pEdit->m_bIsFocused = TRUE;   // reached by the ribbon's keyboard navigation
    EXPECT_FALSE(pBox->PreTranslateMessage(&msg));
    // Cleared again so that the last FALSE can only come from the disabled state.
    pEdit->m_bIsFocused = FALSE;
    // Nothing of it for a disabled element.
    pEdit->m_bIsDisabled = TRUE;
    EXPECT_FALSE(pBox->PreTranslateMessage(&msg));
}

TEST_F(RibbonEditTest, ClickOutsideGivesUpOnlyAFocusTheRibbonDidNotGive)
{
    CZUDPRibbonEdit* pEdit = NewEdit();
    Place(*pEdit, m_ribbon, CRect(10, 10, 110, 34));
    const HWND hBox = Box(*pEdit);
    ASSERT_NE(nullptr, hBox);

    // The point lies outside, but without the focus in the box there is nothing to give up, so the
    // click is not reported as handled.
    EXPECT_FALSE(pEdit->OnClickOutside(CPoint(300, 20)));   // not editing
    ::SetFocus(hBox);
    EXPECT_FALSE(pEdit->OnClickOutside(CPoint(50, 20)));    // inside
    EXPECT_EQ(hBox, ::GetFocus());
    // x = 300 is past the right edge at 110. The focus goes to the ribbon, which is told by
    // m_bFocusFromEdit where it came from, and the loss commits once.
    EXPECT_TRUE(pEdit->OnClickOutside(CPoint(300, 20)));
    EXPECT_EQ(m_ribbon.m_hWnd, ::GetFocus());
    EXPECT_TRUE(m_ribbon.m_bFocusFromEdit);
    EXPECT_FALSE(pEdit->IsEditing());
    EXPECT_EQ(1, Commands());
}

// An edit with a drop-down that counts its openings.
class CDropDownEdit : public CZUDPRibbonEdit {
public:
    CDropDownEdit() : CZUDPRibbonEdit(kEditId, 100) { SetDropDown(); }
    // Only counts and opens nothing, so the focus stays in the box between the steps of the test.
    void OnDropDown() override { ++m_dropped; }
    int m_dropped = 0;
};

TEST_F(RibbonEditTest, KeyTipFocusesTheBoxAndTheMenuTipOrDownOpensTheDropDown)
{
    CDropDownEdit edit;
    edit.SetEditText("Arial");
    Place(edit, m_ribbon, CRect(10, 10, 110, 34));
    const HWND hBox = Box(edit);
    ASSERT_NE(nullptr, hBox);

    EXPECT_TRUE(edit.OnKeyTip(FALSE));
    EXPECT_EQ(hBox, ::GetFocus());
    // Start values that can't pass by accident: if the message left them untouched, the start
    // would be 1 and the end 0.
    DWORD dwStart = 1, dwEnd = 0;
    ::SendMessageA(hBox, EM_GETSEL, (WPARAM)&dwStart, (LPARAM)&dwEnd);
    EXPECT_EQ(0u, dwStart);
    // "Arial" has 5 characters, but a rich edit can count its closing paragraph mark in a full
    // selection and then answers 6.
    EXPECT_GE(dwEnd, 5u);
    EXPECT_EQ(0, edit.m_dropped);

    EXPECT_TRUE(edit.OnKeyTip(TRUE));
    EXPECT_EQ(1, edit.m_dropped);
    Press(hBox, VK_DOWN);
    EXPECT_EQ(2, edit.m_dropped);

    edit.m_bIsDisabled = TRUE;
    EXPECT_FALSE(edit.OnKeyTip(FALSE));
    m_frame.SetFocus();
    // The edit lives on the stack, out of reach of TearDown, so its box is taken down here while
    // the object is whole and the ribbon window stands.
    edit.DestroyCtrl();
}

// ---------------------------------------------------------------------------
// Spin and clear buttons

TEST_F(RibbonEditTest, SpinMoveStoresTheBuddyTextAndPostsTheCommand)
{
    CZUDPRibbonEdit* pEdit = NewEdit();
    pEdit->EnableSpinButtons(0, 50);
    pEdit->SetEditText("5");
    Place(*pEdit, m_ribbon, CRect(10, 10, 110, 34));
    CZUDPRibbonSpinButtonCtrl* pSpin = pEdit->GetSpinCtrl();
    ASSERT_NE(nullptr, pSpin);
    EXPECT_TRUE(pSpin->IsRibbonSpin());
    EXPECT_EQ(Box(*pEdit), (HWND)::SendMessageA(pSpin->m_hWnd, UDM_GETBUDDY, 0, 0));
    int nLow = 0, nHigh = 0;
    ::SendMessageA(pSpin->m_hWnd, UDM_GETRANGE32, (WPARAM)&nLow, (LPARAM)&nHigh);
    EXPECT_EQ(0, nLow);
    EXPECT_EQ(50, nHigh);

    ::SetWindowTextA(Box(*pEdit), "6");
    // Describes a step from 5 to 6, sent by hand to the parent window as the up-down control would
    // send it. The box already shows "6" at this point.
    NMUPDOWN change = {};
    change.hdr.hwndFrom = pSpin->m_hWnd;
    change.hdr.idFrom = kEditId;
    change.hdr.code = UDN_DELTAPOS;
    change.iPos = 5;
    change.iDelta = 1;
    // An answer of 0 to UDN_DELTAPOS lets the control go on with the change; anything else would
    // stop it.
    EXPECT_EQ(0, m_ribbon.SendMessage(WM_NOTIFY, kEditId, (LPARAM)&change));
    EXPECT_STREQ("6", pEdit->GetEditText());
    EXPECT_EQ(1, Commands());
}

TEST_F(RibbonEditTest, SearchBoxShowsTheClearButtonWithTextAndClearingKeepsTheFocus)
{
    CZUDPRibbonEdit* pEdit = NewEdit(120);
    pEdit->EnableSearchMode(TRUE, "Search");
    const CRect rect(10, 10, 130, 32);
    Place(*pEdit, m_ribbon, rect);
    const HWND hBox = Box(*pEdit);
    CZUDPClearButton* pClear = pEdit->GetClearButton();
    ASSERT_NE(nullptr, hBox);
    ASSERT_NE(nullptr, pClear);
    EXPECT_FALSE(::IsWindowVisible(pClear->m_hWnd));

    // The clear button: a square of the element's height - 2 inside its
    // top right corner; the box gives up a square at its right.
    CRect rectClear;
    ::GetWindowRect(pClear->m_hWnd, rectClear);
    m_ribbon.ScreenToClient(rectClear);
    // The height is 22, so the square has sides of 20: from (109, 11) to (129, 31), one pixel
    // inside the top, right and bottom edges.
    EXPECT_EQ(CRect(rect.right - 1 - 20, rect.top + 1, rect.right - 1, rect.top + 21), rectClear);
    CRect rectBox;
    ::GetWindowRect(hBox, rectBox);
    m_ribbon.ScreenToClient(rectBox);
    // The box ends a full element height before the usual margin: 130 - 22 = 108, less the margin.
    EXPECT_EQ(rect.right - pEdit->GetMargin().cx - rect.Height(), rectBox.right);

    ::SetFocus(hBox);
    Type(hBox, "a");
    EXPECT_TRUE(::IsWindowVisible(pClear->m_hWnd));

    // BM_CLICK acts like a mouse press and release on the button, which can draw the focus away
    // from the box; it has to be back there after the pump.
    pClear->SendMessage(BM_CLICK);
    Pump();
    EXPECT_STREQ("", pEdit->GetEditText());
    EXPECT_STREQ("", WindowText(hBox));
    EXPECT_EQ(hBox, ::GetFocus());
    EXPECT_FALSE(::IsWindowVisible(pClear->m_hWnd));
}

TEST_F(RibbonEditTest, EmptySearchBoxDrawsThePromptAndTheSearchImage)
{
    CZUDPRibbonEdit* pEdit = NewEdit(120);
    pEdit->EnableSearchMode(TRUE, "Search");
    FillStrip(pEdit->GetSearchImage(), 16, 1);
    const CRect rect(0, 0, 120, 24);
    Place(*pEdit, m_ribbon, rect);
    const HWND hBox = Box(*pEdit);
    ASSERT_NE(nullptr, hBox);
    const COLORREF clrImage = RGB(10, 200, 60);
    // The last 24 of the 120 pixels: (96, 0) to (120, 24).
    const CRect rectSquare(rect.right - rect.Height(), rect.top, rect.right, rect.bottom);

    // The element: the image at the right end of the empty box only.
    {
        Surface surface(120, 24);
        pEdit->OnDraw(&surface.Dc());
        // One pixel of the image colour anywhere in the square is enough, so the check does not
        // depend on where exactly the image is centred.
        EXPECT_TRUE(surface.Has(rectSquare, clrImage));
    }
    // The box: its background colour and the prompt in the grey text colour.
    CRect rectClient;
    ::GetClientRect(hBox, rectClient);
    {
        // Started from an odd colour, so that the corner pixel shows whether the box painted its
        // own background.
        Surface surface(rectClient.Width(), rectClient.Height(), RGB(1, 2, 3));
        ::SendMessageA(hBox, WM_PRINTCLIENT, (WPARAM)surface.Dc().GetSafeHdc(), PRF_CLIENT);
        EXPECT_EQ(pEdit->GetEditBackColor(), surface.Pixel(0, 0));
        EXPECT_TRUE(surface.Has(rectClient, g_uiEnvironment.m_colorGrayText));
    }

    pEdit->SetEditText("text");
    {
        Surface surface(120, 24);
        pEdit->OnDraw(&surface.Dc());
        EXPECT_FALSE(surface.Has(rectSquare, clrImage));
    }
    {
        Surface surface(rectClient.Width(), rectClient.Height(), RGB(1, 2, 3));
        ::SendMessageA(hBox, WM_PRINTCLIENT, (WPARAM)surface.Dc().GetSafeHdc(), PRF_CLIENT);
        // The text itself is not drawn in the grey colour, so no grey pixel may be left once the
        // prompt is gone.
        EXPECT_FALSE(surface.Has(rectClient, g_uiEnvironment.m_colorGrayText));
    }
}

// ---------------------------------------------------------------------------
// Accessibility

TEST_F(RibbonEditTest, AccessibilityTellsTheTextAsEditableTextOrAPushButtonOverTheMenuArea)
{
    CZUDPRibbonEdit* pEdit = NewEdit();
    pEdit->SetEditText("Arial");
    Place(*pEdit, m_ribbon, CRect(10, 10, 110, 34));

    CZUDPAccessibleInfo info;
    ASSERT_TRUE(pEdit->FillAccessibilityData(&m_ribbon, info));
    EXPECT_EQ(ROLE_SYSTEM_TEXT, info.m_nRole);   // 42
    EXPECT_STREQ("Arial", info.m_strValue);
    EXPECT_EQ(0, info.m_nState & STATE_SYSTEM_FOCUSED);

    ::SetFocus(Box(*pEdit));
    // The same object is filled again, so it is emptied first; otherwise values of the earlier
    // answer could satisfy the checks.
    info.Clear();
    ASSERT_TRUE(pEdit->FillAccessibilityData(&m_ribbon, info));
    EXPECT_NE(0, info.m_nState & STATE_SYSTEM_FOCUSED);
    m_frame.SetFocus();

    // Both flags are set by hand in place of a mouse over the menu area. The element then answers
    // as the button that opens the menu and not as the text.
    pEdit->m_bIsHighlighted = TRUE;
    pEdit->m_bIsMenuHighlighted = TRUE;
    info.Clear();
    ASSERT_TRUE(pEdit->FillAccessibilityData(&m_ribbon, info));
    EXPECT_EQ(ROLE_SYSTEM_PUSHBUTTON, info.m_nRole);   // 43
    EXPECT_EQ(0, info.m_nState);
}

// ---------------------------------------------------------------------------
// Clipboard keys (the Wine test programs run one at a time, so the clipboard
// is the test's own)

TEST_F(RibbonEditTest, ShiftInsertPastesAndCtrlInsertCopies)
{
    CZUDPRibbonEdit* pEdit = NewEdit();
    // Search mode adds the clear button, which shows at the end that pasted text is noticed like
    // typed text.
    pEdit->EnableSearchMode(TRUE, "Search");
    Place(*pEdit, m_ribbon, CRect(10, 10, 130, 32));
    const HWND hBox = Box(*pEdit);
    ASSERT_NE(nullptr, hBox);
    ::SetFocus(hBox);

    int nHeld = 0;
    // Posted keys do not change the real key state, so the seam reports the key in nHeld as down;
    // the high bit 0x8000 is how Windows marks that. nHeld is captured by reference and must
    // outlive the seam, so it is declared first.
    ScopedSeam<SHORT(int)> keys(g_frameworkSeams.keyState,
                                [&nHeld](int nKey) { return (SHORT)(nKey == nHeld ? 0x8000 : 0); });

    ::SetWindowTextA(hBox, "copied");
    ::SendMessageA(hBox, EM_SETSEL, 0, -1);
    nHeld = VK_CONTROL;
    Press(hBox, VK_INSERT);
    // The clipboard has to be closed again before the paste below, as only one window can have it
    // open at a time.
    ASSERT_TRUE(::OpenClipboard(nullptr));
    // The handle goes on belonging to the clipboard: it may be locked and read here, but not
    // freed.
    HANDLE hData = ::GetClipboardData(CF_TEXT);
    ASSERT_NE(nullptr, hData);
    EXPECT_STREQ("copied", static_cast<const char*>(::GlobalLock(hData)));
    ::GlobalUnlock(hData);
    ::CloseClipboard();
    EXPECT_STREQ("copied", WindowText(hBox));   // a copy leaves the text

    ::SetWindowTextA(hBox, "");
    nHeld = VK_SHIFT;
    Press(hBox, VK_INSERT);
    EXPECT_STREQ("copied", WindowText(hBox));
    // The paste has to reach the element too, not just the window.
    EXPECT_STREQ("copied", pEdit->GetEditText());
    EXPECT_TRUE(::IsWindowVisible(pEdit->GetClearButton()->m_hWnd));
}

} // namespace
