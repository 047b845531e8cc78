// Idle command updating of ribbon elements: which commands take part, and
// that each setter changes, tells and redraws the element only on a real
// change (the paints of the window the update runs for are recorded).
#include "ui/ribbon/ZUDPRibbonCmdUI.h"

#include "tests/common/MessagePumpWin.h"
#include "tests/common/ui/PaintRecorder.h"
#include "ui/ribbon/ZUDPBaseRibbonElement.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// An element that counts what the command UI tells it.
class CCmdUITestElement : public CZUDPBaseRibbonElement {
public:
    CSize GetRegularSize(CDC*) override { return CSize(30, 20); }
    void OnDraw(CDC*) override {}
    void OnEnable(BOOL bEnable) override { enables.push_back(bEnable); }
    void OnCheck(BOOL bCheck) override { checks.push_back(bCheck); }
    std::vector<BOOL> enables, checks;
};

// A window that records the rectangles it is asked to paint.
using CPaintRecorder = trovtest::CPaintRecorder<CWnd>;

// A command target whose update handler the test gives.
class CUpdateTarget : public CCmdTarget {
public:
    UINT handled = 0;
    std::function<void(CCmdUI*)> update;
    std::vector<UINT> asked;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override
    {
        if (nCode == (int)CN_UPDATE_COMMAND_UI)
            asked.push_back(nID);
        // The test on update matters because handled starts as 0: an update for ID 0 would match
        // it, and calling an empty std::function throws.
        if (nID == handled && nCode == (int)CN_UPDATE_COMMAND_UI && update) {
            update(static_cast<CCmdUI*>(pExtra));
            // TRUE reports the command as handled. A command that doesn't match goes on to
            // CCmdTarget, which finds no handler in this class.
            return TRUE;
        }
        return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
};

class RibbonCmdUITest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        // The window is visible because a hidden one gets no paint messages, and it is large
        // enough (200 x 100) to hold the element's rectangle set below.
        ASSERT_TRUE(m_wnd.CreateEx(0, AfxRegisterWndClass(0), "updated", WS_POPUP | WS_VISIBLE, 40, 40, 200, 100,
                                   nullptr, nullptr));
        // The first paint is forced out here and then dropped from the record, so that a test's
        // paint totals start from 0.
        m_wnd.UpdateWindow();
        m_wnd.painted.clear();
        m_element.m_rect = CRect(10, 10, 40, 30);
        // The command UI only borrows these two pointers: the window to redraw and the element to
        // change. Both are members of the fixture, so they stay valid for the whole test.
        m_cmdUI.m_pOther = &m_wnd;
        m_cmdUI.m_pUpdated = &m_element;
    }
    void TearDown() override { m_wnd.DestroyWindow(); }

    CPaintRecorder m_wnd;
    CCmdUITestElement m_element;
    CZUDPRibbonCmdUI m_cmdUI;
};

TEST_F(RibbonCmdUITest, EachSetterActsOnlyOnAChange)
{
    // The steps run on one element and build on each other, so their order matters: "check"
    // expects TRUE for disabled because "disable" came before it, and paints goes from 1 to 2
    // there.
    struct Step {
        const char* what;
        std::function<void(CZUDPRibbonCmdUI&)> call;
        BOOL disabled, checked, radio;
        const char* text;
        int enables, checks, paints;    // totals so far
    } steps[] = {
        {"enable an enabled element", [](CZUDPRibbonCmdUI& u) { u.Enable(TRUE); }, FALSE, FALSE, FALSE, "Old", 0, 0,
         0},
        {"disable", [](CZUDPRibbonCmdUI& u) { u.Enable(FALSE); }, TRUE, FALSE, FALSE, "Old", 1, 0, 1},
        {"disable again", [](CZUDPRibbonCmdUI& u) { u.Enable(FALSE); }, TRUE, FALSE, FALSE, "Old", 1, 0, 1},
        {"check", [](CZUDPRibbonCmdUI& u) { u.SetCheck(1); }, TRUE, TRUE, FALSE, "Old", 1, 1, 2},
        {"indeterminate counts as checked", [](CZUDPRibbonCmdUI& u) { u.SetCheck(2); }, TRUE, TRUE, FALSE, "Old", 1,
         1, 2},
        {"radio on a checked one: flag only", [](CZUDPRibbonCmdUI& u) { u.SetRadio(TRUE); }, TRUE, TRUE, TRUE,
         "Old", 1, 1, 2},
        {"radio off unchecks", [](CZUDPRibbonCmdUI& u) { u.SetRadio(FALSE); }, TRUE, FALSE, FALSE, "Old", 1, 2, 3},
        {"same text", [](CZUDPRibbonCmdUI& u) { u.SetText("Old"); }, TRUE, FALSE, FALSE, "Old", 1, 2, 3},
        {"other case is another text", [](CZUDPRibbonCmdUI& u) { u.SetText("old"); }, TRUE, FALSE, FALSE, "old",
         1, 2, 4},
        {"new text", [](CZUDPRibbonCmdUI& u) { u.SetText("New\nN"); }, TRUE, FALSE, FALSE, "New", 1, 2, 5},
        {"enable", [](CZUDPRibbonCmdUI& u) { u.Enable(); }, FALSE, FALSE, FALSE, "New", 2, 2, 6},
    };
    // The starting text is set on the element itself, not through the command UI, so it adds no
    // paint: the first step still expects 0.
    m_element.SetText("Old");
    for (const Step& s : steps) {
        // No messages are pumped between this call and the checks, so a redraw has to reach the
        // window during the call to be counted.
        s.call(m_cmdUI);
        EXPECT_EQ(s.disabled, m_element.IsDisabled()) << s.what;
        EXPECT_EQ(s.checked, m_element.IsChecked()) << s.what;
        EXPECT_EQ(s.radio, m_element.IsRadio()) << s.what;
        // The text given as "New\nN" is expected back as "New": the line break and what follows it
        // don't become part of the element's text.
        EXPECT_STREQ(s.text, m_element.GetText()) << s.what;
        EXPECT_EQ(s.enables, (int)m_element.enables.size()) << s.what;
        EXPECT_EQ(s.checks, (int)m_element.checks.size()) << s.what;
        EXPECT_EQ(s.paints, (int)m_wnd.painted.size()) << s.what;
        // The first step expects no paint at all, and back() on an empty vector is undefined.
        if (!m_wnd.painted.empty()) {
            EXPECT_EQ(m_element.m_rect, m_wnd.painted.back()) << s.what;
        }
    }
    // The values are checked as well as the number: FALSE came from "disable" and TRUE from the
    // last step. SetCheck(2) left no entry in checks, as the element was checked already.
    EXPECT_EQ((std::vector<BOOL>{FALSE, TRUE}), m_element.enables);
    EXPECT_EQ((std::vector<BOOL>{TRUE, FALSE}), m_element.checks);
}

TEST_F(RibbonCmdUITest, OutsideAnUpdateNothingIsTouched)
{
    m_cmdUI.m_pUpdated = nullptr;
    m_cmdUI.Enable(FALSE);
    m_cmdUI.SetCheck(1);
    m_cmdUI.SetRadio(TRUE);
    m_cmdUI.SetText("X");
    EXPECT_FALSE(m_element.IsDisabled() || m_element.IsChecked() || m_element.IsRadio());
    EXPECT_TRUE(m_wnd.painted.empty());
}

TEST_F(RibbonCmdUITest, FillCmdUIUpdatesOrdinaryCommandsOnly)
{
    // The IDs sit on both sides of each border: 0xF1EF is left out while 0xF1F0 is asked, and
    // 0xFEFF is asked while 0xFF00 is not.
    struct Case {
        UINT id;
        BOOL asked;
    } cases[] = {
        {0, FALSE}, {0xF000, FALSE}, {0xF1EF, FALSE}, {0xF1F0, TRUE}, {0xFEFF, TRUE}, {0xFF00, FALSE}, {5200, TRUE},
    };
    for (const Case& c : cases) {
        CCmdUITestElement element;
        element.SetID(c.id);
        CUpdateTarget target;
        CZUDPRibbonCmdUI cmdUI;
        element.FillCmdUI(&cmdUI, &target, FALSE);
        EXPECT_EQ(c.asked, !target.asked.empty()) << c.id;
        // The pointer has to be null again after the call, which is the state in which the setters
        // do nothing, also for an ID that was not asked.
        EXPECT_EQ(nullptr, cmdUI.m_pUpdated) << c.id;
    }

    // A handler updates the element; without one it is disabled when asked.
    CCmdUITestElement element;
    element.SetID(5210);
    // Starting disabled makes the handler's Enable(TRUE) a real change, so the check that the
    // element is enabled can't pass by default.
    element.m_bIsDisabled = TRUE;
    CUpdateTarget target;
    target.handled = 5210;
    CZUDPBaseRibbonElement* pSeen = nullptr;
    CZUDPRibbonCmdUI cmdUI;
    target.update = [&](CCmdUI* pCmdUI) {
        pSeen = static_cast<CZUDPRibbonCmdUI*>(pCmdUI)->m_pUpdated;
        pCmdUI->Enable(TRUE);
        pCmdUI->SetCheck(1);
    };
    element.FillCmdUI(&cmdUI, &target, TRUE);
    EXPECT_EQ(&element, pSeen);
    EXPECT_TRUE(element.IsChecked());
    EXPECT_FALSE(element.IsDisabled());
    // No ID matches now, so the update goes unanswered, and the TRUE passed to FillCmdUI asks for
    // the element to be disabled in that case.
    target.handled = 0;
    element.FillCmdUI(&cmdUI, &target, TRUE);
    EXPECT_TRUE(element.IsDisabled());
}

}  // namespace
