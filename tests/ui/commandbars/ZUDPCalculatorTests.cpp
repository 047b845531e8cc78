// The calculator bar and its popup: keys by message (characters, virtual
// keys, Ctrl through the key-state seam), the layout of the grid with
// extra keys, and the popup an edit in calculator mode opens: "=" writes
// the result into the edit and closes it, Escape closes it; clicked with
// the system's mouse, a popup whose program closes the edit's dialog as it
// hears of the result (a suite of its own desktop, OWN_RUN).
#include "framework/Seam.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/Dialog.h"
#include "framework/win/WindowHelpers.h"
#include "tests/common/DialogTemplateWin.h"
#include "tests/common/DrawingTest.h"
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/UserHandWin.h"
#include "tests/common/ui/MenuGlobals.h"
#include "tests/common/ui/RecordingVisualManager.h"
#include "tests/ui/commandbars/ToolBarTestSupport.h"
#include "ui/commandbars/ZUDPCalculator.h"
#include "ui/controls/ZUDPEdit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace toolbartest;

MSG KeyMessage(HWND hWnd, UINT message, WPARAM key) { return MSG{hWnd, message, key, 0, 0, {0, 0}}; }

class CalculatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        ASSERT_TRUE(m_host.Make(CRect(0, 0, 400, 400)));
    }
    void TearDown() override { m_host.DestroyWindow(); }

    std::string Shown(CZUDPCalculator& calc) { return std::string(calc.GetDisplay()->text); }

    ToolbarStateGuard m_guard;
    CHostWnd m_host;
};

TEST_F(CalculatorTest, KeysByCharacterAndVirtualKey)
{
    CZUDPCalculator calc;
    ASSERT_TRUE(calc.CreateControl(&m_host, CRect(10, 10, 250, 260), 500));
    ASSERT_EQ(27, calc.GetCount()) << "display, backspace and 25 keys";
    const HWND hWnd = calc.GetSafeHwnd();
    auto press = [&](UINT message, WPARAM key) {
        MSG msg = KeyMessage(hWnd, message, key);
        return calc.PreTranslateMessage(&msg);
    };
    for (char ch : std::string("12+3"))
        EXPECT_TRUE(press(WM_CHAR, WPARAM(ch))) << ch;
    EXPECT_TRUE(press(WM_KEYDOWN, VK_RETURN));
    EXPECT_EQ("15", Shown(calc));
    EXPECT_TRUE(press(WM_KEYDOWN, VK_F9));
    EXPECT_EQ("-15", Shown(calc));
    EXPECT_TRUE(press(WM_KEYDOWN, VK_DELETE)) << "CE";
    EXPECT_EQ("0", Shown(calc));
    EXPECT_TRUE(press(WM_CHAR, '7'));
    EXPECT_TRUE(press(WM_KEYDOWN, VK_BACK));
    EXPECT_EQ("0", Shown(calc));
    EXPECT_TRUE(press(WM_CHAR, ','));
    EXPECT_TRUE(press(WM_CHAR, '5'));
    EXPECT_EQ("0.5", Shown(calc));
    EXPECT_TRUE(press(WM_CHAR, 'r')) << "1/x";
    EXPECT_EQ("2", Shown(calc));
    EXPECT_FALSE(calc.ProcessKey('q', FALSE)) << "no key of the calculator";
    EXPECT_EQ("2", Shown(calc));
}

TEST_F(CalculatorTest, MemoryKeysNeedCtrlAsTheMessageSawIt)
{
    CZUDPCalculator calc;
    ASSERT_TRUE(calc.CreateControl(&m_host, CRect(10, 10, 250, 260), 500));
    BOOL bCtrl = FALSE;
    ScopedSeam<SHORT(int)> keys(g_frameworkSeams.keyState,
                                [&bCtrl](int nKey) -> SHORT { return nKey == VK_CONTROL && bCtrl ? SHORT(0x8000) : 0; });
    const HWND hWnd = calc.GetSafeHwnd();
    auto press = [&](UINT message, WPARAM key) {
        MSG msg = KeyMessage(hWnd, message, key);
        return calc.PreTranslateMessage(&msg);
    };
    press(WM_CHAR, '9');
    EXPECT_FALSE(calc.ProcessKey('P', TRUE)) << "M+ without Ctrl";
    EXPECT_FALSE(calc.GetDisplay()->memoryShown);
    bCtrl = TRUE;
    EXPECT_TRUE(press(WM_KEYDOWN, 'P'));
    EXPECT_TRUE(calc.GetDisplay()->memoryShown);
    bCtrl = FALSE;
    press(WM_KEYDOWN, VK_ESCAPE);  // C: a control is no popup
    EXPECT_EQ("0", Shown(calc));
    bCtrl = TRUE;
    EXPECT_TRUE(press(WM_KEYDOWN, 'R'));
    EXPECT_EQ("9", Shown(calc));
    EXPECT_TRUE(press(WM_KEYDOWN, 'L'));
    EXPECT_FALSE(calc.GetDisplay()->memoryShown);
}

TEST_F(CalculatorTest, ExtraKeysMakeMoreRowsAndReportTheirCommand)
{
    class CCommandCalculator : public CZUDPCalculator {
    public:
        std::vector<UINT> commands;
        void OnUserCommand(UINT uiCmd) override { commands.push_back(uiCmd); }
    } calc;
    ASSERT_TRUE(calc.CreateControl(&m_host, CRect(10, 10, 250, 300), 500));
    CStringList extra;
    extra.AddTail("&Tax");
    extra.AddTail("Net");
    extra.AddTail("&Gross");
    calc.SetExtraCommands(extra);
    EXPECT_EQ(30, calc.GetCount());
    EXPECT_EQ(6, calc.rows);
    // The extra keys make a sixth grid row, below the fifth.
    EXPECT_GT(calc.GetButtonAt(27)->Rect().top, calc.GetButtonAt(26)->Rect().top);
    // The backspace key sits at the right end of the display row.
    EXPECT_EQ(calc.GetButtonAt(1)->Rect().top, calc.GetDisplayRect().top);
    EXPECT_GT(calc.GetButtonAt(1)->Rect().left, calc.GetDisplayRect().right);

    MSG msg = KeyMessage(calc.GetSafeHwnd(), WM_CHAR, 'G');
    EXPECT_TRUE(calc.PreTranslateMessage(&msg));
    EXPECT_EQ(std::vector<UINT>{102}, calc.commands);
}

TEST_F(CalculatorTest, KeysDrawThroughTheManagerInTheirColours)
{
    CZUDPCalculator calc;
    ASSERT_TRUE(calc.CreateControl(&m_host, CRect(0, 0, 250, 260), 500));
    uitest::RecordingManagerScope manager;
    trovtest::DibCanvas canvas(250, 260);
    CDC* pDC = CDC::FromHandle(canvas.Dc());
    auto* pSeven = calc.GetButtonAt(7);   // "7"
    // "+": straight strokes, so some pixels are in the key's colour exactly
    // whatever the font's smoothing.
    CZUDPToolbarButton* pPlus = nullptr;
    for (int i = 0; i < calc.GetCount() && pPlus == nullptr; i++) {
        if (calc.GetButtonAt(i)->text == "+")
            pPlus = calc.GetButtonAt(i);
    }
    ASSERT_EQ(CString("7"), pSeven->text);
    ASSERT_NE(nullptr, pPlus);
    pSeven->DrawButton(pDC, pSeven->Rect(), nullptr, TRUE, FALSE, TRUE);
    pPlus->DrawButton(pDC, pPlus->Rect(), nullptr);
    const auto keys = manager->Of("DrawCalculatorButton");
    ASSERT_EQ(2u, keys.size());
    EXPECT_EQ(2, keys[0].flags.at(0)) << "highlighted";
    EXPECT_EQ(0, keys[1].flags.at(0));
    EXPECT_GT(canvas.CountColor(pSeven->Rect(), RGB(0, 0, 255)), 0) << "digits in blue";
    EXPECT_GT(canvas.CountColor(pPlus->Rect(), RGB(255, 0, 0)), 0) << "operations in red";
    calc.GetDisplay()->DrawButton(pDC, calc.GetDisplayRect(), nullptr);
    EXPECT_EQ(1, manager->Count("DrawCalculatorDisplay"));
}

// An edit in calculator mode in a host window.
class CalculatorPopupTest : public CalculatorTest {
protected:
    void SetUp() override
    {
        CalculatorTest::SetUp();
        ASSERT_TRUE(m_edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 200, 32), &m_host, 300));
        m_edit.SetCalculatorMode();
    }
    CZUDPCalculator* Open()
    {
        m_edit.OnBrowse();
        auto* pPopup = dynamic_cast<CZUDPCalculatorPopup*>(m_edit.m_pCalcPopup);
        return pPopup != nullptr ? &pPopup->GetCalculator() : nullptr;
    }
    // A popup that must stay is watched for a short settle only.
    bool Closed(DWORD timeoutMs = trovtest::kEventBoundMs)
    {
        return trovtest::PumpUntil([this] { return m_edit.m_pCalcPopup == nullptr; }, timeoutMs);
    }
    CZUDPEdit m_edit;
};

TEST_F(CalculatorPopupTest, EqualsWritesTheResultAndCloses)
{
    m_edit.SetWindowText("4,5");
    CZUDPCalculator* pCalc = Open();
    ASSERT_NE(nullptr, pCalc);
    EXPECT_EQ("4.5", Shown(*pCalc)) << "the edit's number, \",\" read as \".\"";
    const HWND hWnd = pCalc->GetSafeHwnd();
    for (char ch : std::string("*2")) {
        MSG msg = KeyMessage(hWnd, WM_CHAR, WPARAM(ch));
        EXPECT_TRUE(pCalc->PreTranslateMessage(&msg));
    }
    MSG enter = KeyMessage(hWnd, WM_KEYDOWN, VK_RETURN);
    EXPECT_TRUE(pCalc->PreTranslateMessage(&enter));
    CString strText;
    m_edit.GetWindowText(strText);
    EXPECT_EQ("9", strText);
    EXPECT_TRUE(Closed());
}

// The calculator as a user works it, through the program's loop: "12"
// typed into the edit, Alt+Down opens the calculator with it, "+3" and
// Enter typed there write 15 into the edit, close the calculator and give
// the edit the focus back.
TEST_F(CalculatorPopupTest, AltDownTypedKeysAndEnterWorkTheCalculatorThroughTheLoop)
{
    m_host.ShowWindow(SW_SHOWNA);
    const HWND hEdit = m_edit.GetSafeHwnd();
    auto open = [this] { return dynamic_cast<CZUDPCalculatorPopup*>(m_edit.m_pCalcPopup); };
    trovtest::CScriptedApp app;
    const std::vector<trovtest::CScriptedApp::Step> steps = {
        [&] { trovtest::PostClick(hEdit); },
        [&] {
            app.Check(::GetFocus() == hEdit, "the click did not focus the edit");
            trovtest::PostTyping(hEdit, "12");
            trovtest::PostAltKeyPress(hEdit, VK_DOWN);
            app.NextWhen("the calculator", [&open] { return open() != nullptr; });
        },
        [&] {
            CZUDPCalculator& calc = open()->GetCalculator();
            app.Check(Shown(calc) == "12", "the calculator opened with " + Shown(calc) + ", not 12");
            const HWND hFocus = ::GetFocus();
            app.Check(hFocus == calc.GetSafeHwnd(), "the calculator has no focus");
            trovtest::PostTyping(hFocus, "+3");
            trovtest::PostKeyDown(hFocus, VK_RETURN);
            trovtest::PostKeyUp(hFocus, VK_RETURN);
            app.NextWhen("the calculator's end", [&open] { return open() == nullptr; });
        },
        [&] {
            CString strText;
            m_edit.GetWindowText(strText);
            app.Check(strText == "15", "the edit shows \"" + std::string((LPCTSTR)strText) + "\", not 15");
            app.Check(::GetFocus() == hEdit, "the edit did not get the focus back");
        },
    };
    const std::vector<std::string> failures = app.RunScript(&m_host, steps);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
}

TEST_F(CalculatorPopupTest, EscapeClosesWithoutWriting)
{
    m_edit.SetWindowText("12");
    CZUDPCalculator* pCalc = Open();
    ASSERT_NE(nullptr, pCalc);
    MSG digit = KeyMessage(pCalc->GetSafeHwnd(), WM_CHAR, '7');
    pCalc->PreTranslateMessage(&digit);
    MSG escape = KeyMessage(pCalc->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE);
    EXPECT_TRUE(pCalc->PreTranslateMessage(&escape));
    EXPECT_TRUE(Closed());
    CString strText;
    m_edit.GetWindowText(strText);
    EXPECT_EQ("12", strText);
}

TEST_F(CalculatorPopupTest, AnErrorWritesNothingAndKeepsThePopup)
{
    m_edit.SetWindowText("5");
    CZUDPCalculator* pCalc = Open();
    ASSERT_NE(nullptr, pCalc);
    for (char ch : std::string("/0")) {
        MSG msg = KeyMessage(pCalc->GetSafeHwnd(), WM_CHAR, WPARAM(ch));
        pCalc->PreTranslateMessage(&msg);
    }
    MSG enter = KeyMessage(pCalc->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN);
    pCalc->PreTranslateMessage(&enter);
    EXPECT_EQ("Error", Shown(*pCalc));
    EXPECT_FALSE(Closed(300));
    CString strText;
    m_edit.GetWindowText(strText);
    EXPECT_EQ("5", strText);
    MSG escape = KeyMessage(pCalc->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE);
    pCalc->PreTranslateMessage(&escape);
    EXPECT_TRUE(Closed());
}

// A popup's bar is no horizontal toolbar: the keys must still read
// upright, each label centred on its key.
TEST_F(CalculatorPopupTest, KeyLabelsInThePopupAreUprightAndCentred)
{
    m_edit.SetWindowText("12");
    CZUDPCalculator* pCalc = Open();
    ASSERT_NE(nullptr, pCalc);
    CRect rectClient;
    pCalc->GetClientRect(&rectClient);
    trovtest::DibCanvas canvas(rectClient.Width(), rectClient.Height());
    pCalc->SendMessage(WM_PRINTCLIENT, WPARAM(canvas.Dc()), PRF_CLIENT);
    struct Case {
        const char* label;
        COLORREF colour;
    } cases[] = {{"7", RGB(0, 0, 255)}, {"MC", RGB(255, 0, 0)}, {"CE", RGB(255, 0, 0)}};
    for (const Case& c : cases) {
        const CZUDPToolbarButton* pKey = nullptr;
        for (int i = 0; i < pCalc->GetCount() && pKey == nullptr; i++) {
            if (pCalc->GetButtonAt(i)->text == c.label)
                pKey = pCalc->GetButtonAt(i);
        }
        ASSERT_NE(nullptr, pKey) << c.label;
        const CRect rectKey = pKey->Rect();
        CRect bounds(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
        for (int y = rectKey.top; y < rectKey.bottom; y++) {
            for (int x = rectKey.left; x < rectKey.right; x++) {
                if (canvas.Pixel(x, y) == c.colour) {
                    bounds.left = std::min<LONG>(bounds.left, x);
                    bounds.top = std::min<LONG>(bounds.top, y);
                    bounds.right = std::max<LONG>(bounds.right, x + 1);
                    bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
                }
            }
        }
        ASSERT_LT(bounds.left, bounds.right) << c.label << ": no label";
        EXPECT_NEAR(rectKey.CenterPoint().x, bounds.CenterPoint().x, 3) << c.label;
        EXPECT_NEAR(rectKey.CenterPoint().y, bounds.CenterPoint().y, 3) << c.label;
        if (std::string(c.label).size() == 2) {
            EXPECT_GT(bounds.Width(), bounds.Height()) << c.label << ": two letters side by side";
        }
    }
    m_edit.m_pCalcPopup->SendMessage(WM_CLOSE);
    EXPECT_TRUE(Closed());
}

// The program's edit: the calculator's extra key "Tax" runs the program's
// command.
class CProgramsEdit : public CZUDPEdit {
public:
    std::function<void(UINT)> onExtraKey;

    void OnCalculatorCommand(CZUDPCalculator*, UINT uiCmd) override
    {
        if (onExtraKey)
            onExtraKey(uiCmd);
    }
};

// The program's own dialog, without a loop of its own (it closes by
// DestroyWindow and deletes itself), holding an edit in calculator mode.
// Once armed, at the edit's first EN_CHANGE or at the extra key's command,
// the program closes the dialog or ends the edit (its window and the
// object), as a program that acts on the value at once does.
class CClosingDialog : public CDialog {
public:
    enum class Closes { TheDialogOnTheChange, TheEditOnTheChange, TheDialogOnTheExtraKey };
    static constexpr int kEditId = 300;

    CClosingDialog() : m_template(WS_POPUP | WS_CAPTION | WS_VISIBLE, 160, 60, "Amount")
    {
        m_template.AddControl("Edit", "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 10, 10, 100, 14, WORD(kEditId));
    }
    ~CClosingDialog() override { delete m_pEdit; }
    BOOL Make(CWnd* pOwner) { return CreateIndirect(m_template.Get(), pOwner); }

    CZUDPEdit* Edit() const { return m_pEdit; }
    // What the program does next; what it heard, and the edit's text then,
    // are kept.
    void Arm(Closes closes, std::string* pTextHeard, int* pHeard)
    {
        m_closes = closes;
        m_pTextHeard = pTextHeard;
        m_pHeard = pHeard;
    }

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Where a read of the edit's memory after its free faults.
        {
            trovtest::FreedBlocksFaultOnThisThread faultAfterDelete;
            m_pEdit = new CProgramsEdit;
        }
        m_pEdit->SubclassDlgItem(kEditId, this);
        CStringList extraKeys;
        extraKeys.AddTail("Tax");
        m_pEdit->SetCalculatorMode(&extraKeys);
        m_pEdit->onExtraKey = [this](UINT) {
            if (m_pHeard != nullptr && m_closes == Closes::TheDialogOnTheExtraKey)
                Close();
        };
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == kEditId && HIWORD(wParam) == EN_CHANGE && m_pHeard != nullptr &&
            m_closes != Closes::TheDialogOnTheExtraKey) {
            Close();
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }
    void PostNcDestroy() override { delete this; }

private:
    void Close()
    {
        ++*m_pHeard;
        CString text;
        m_pEdit->GetWindowText(text);
        *m_pTextHeard = (LPCTSTR)text;
        m_pHeard = nullptr;
        if (m_closes == Closes::TheEditOnTheChange) {
            m_pEdit->DestroyWindow();
            delete m_pEdit;
            m_pEdit = nullptr;
        } else {
            DestroyWindow();
        }
    }

    trovtest::DialogTemplate m_template;
    CProgramsEdit* m_pEdit = nullptr;
    Closes m_closes = Closes::TheDialogOnTheChange;
    std::string* m_pTextHeard = nullptr;
    int* m_pHeard = nullptr;
};

// The edit's calculator, made where a read of its memory after its free
// faults.
CZUDPPopupMenu* CalculatorWhoseReadsAfterFreeFault(double dblValue, UINT uiCmdID, CZUDPEdit* pOwner,
                                                    const CStringList* pExtraCommands)
{
    trovtest::FreedBlocksFaultOnThisThread faultAfterDelete;
    return CZUDPCalculatorPopup::Make(dblValue, uiCmdID, pOwner, pExtraCommands);
}

} // namespace

// The user opens the calculator of an edit in the program's dialog with a
// click of the system's mouse on the edit's browse button, and clicks
// "+", "3" and "=" there: the edit takes 2 + 3 and tells its parent
// (EN_CHANGE, sent as the edit takes the text), where the program closes
// the dialog, or ends the edit; or clicks the program's extra key, whose
// command closes the dialog.  Each closes the calculator, and nothing of
// it, of the edit or of the dialog is touched afterwards: they were made
// where a read of their memory after its free faults, and nothing of them
// is left.  Each way twice in a run.
TEST(CalculatorPopupMouseLoopTest, TheProgramThatClosesItsDialogAsTheCalculatorTellsItLeavesNothingTouched)
{
    using Closes = CClosingDialog::Closes;
    trovtest::InitFrameworkForTests();
    ToolbarStateGuard state;
    trovtest::MenuGlobalsScope menus;
    const CZUDPEdit::CalculatorPopupFactory pfnFactory =
        CZUDPEdit::SetCalculatorPopupFactory(&CalculatorWhoseReadsAfterFreeFault);
    CHostWnd host;
    ASSERT_TRUE(host.Make(CRect(0, 0, 100, 50)));
    trovtest::CScriptedApp app("Calculator popup closed with its dialog");
    trovtest::CSystemInputScope system;

    const struct {
        const char* what;
        Closes closes;
        std::vector<const char*> keys;  // clicked in the calculator, the last one makes the program close
        const char* textThen;           // the edit's text as the program closes
    } rounds[] = {
        {"the program closes the dialog on the change", Closes::TheDialogOnTheChange, {"+", "3", "="}, "5"},
        {"the program ends the edit on the change", Closes::TheEditOnTheChange, {"+", "3", "="}, "5"},
        {"the program closes the dialog on the extra key", Closes::TheDialogOnTheExtraKey, {"3", "Tax"}, "2"},
    };
    std::deque<std::string> names;  // the rows' words, which stay where they are
    std::vector<trovtest::CScriptedApp::NamedStep> table;
    auto row = [&](const std::string& what, trovtest::CScriptedApp::Step run) {
        names.push_back(what);
        table.push_back({names.back().c_str(), std::move(run)});
    };
    CClosingDialog* pDialog = nullptr;
    HWND hDialog = nullptr;
    HWND hEdit = nullptr;
    std::string textHeard;
    int nHeard = 0;
    auto calculator = [&]() -> CZUDPCalculator* {
        CZUDPEdit* pEdit = static_cast<CZUDPEdit*>(CWnd::FromHandlePermanent(hEdit));
        auto* pPopup = pEdit != nullptr ? dynamic_cast<CZUDPCalculatorPopup*>(pEdit->m_pCalcPopup) : nullptr;
        return pPopup != nullptr && IsLiveWindow(pPopup->GetSafeHwnd()) && pPopup->IsWindowVisible()
                   ? &pPopup->GetCalculator()
                   : nullptr;
    };
    auto clickKey = [&](const char* label) {
        CZUDPCalculator* pCalc = calculator();
        app.Check(pCalc != nullptr, "the calculator is not open");
        const CZUDPToolbarButton* pKey = nullptr;
        for (int i = 0; pCalc != nullptr && i < pCalc->GetCount() && pKey == nullptr; i++)
            if (pCalc->GetButtonAt(i)->text == label)
                pKey = pCalc->GetButtonAt(i);
        app.Check(pKey != nullptr, std::string("the calculator has no key ") + label);
        if (pKey != nullptr)
            trovtest::HandClickAt(pCalc->GetSafeHwnd(), pKey->Rect().CenterPoint());
    };
    for (int nRun = 1; nRun <= 2; ++nRun)
        for (const auto& round : rounds) {
            const std::string prefix = std::string(round.what) + " (run " + std::to_string(nRun) + "): ";
            const Closes closes = round.closes;
            row(prefix + "the program's dialog, 2 in its edit", [&, closes] {
                {
                    trovtest::FreedBlocksFaultOnThisThread faultAfterDelete;
                    pDialog = new CClosingDialog;
                }
                app.Check(pDialog->Make(&host) != FALSE, "the dialog was not made");
                hDialog = pDialog->GetSafeHwnd();
                pDialog->SetWindowPos(nullptr, 120, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
                hEdit = pDialog->Edit()->GetSafeHwnd();
                pDialog->Edit()->SetWindowText("2");
                nHeard = 0;
                textHeard.clear();
                pDialog->Arm(closes, &textHeard, &nHeard);
            });
            row(prefix + "the edit's browse button clicked", [&] {
                trovtest::HandClickAt(hEdit, pDialog->Edit()->GetBrowseButtonRect().CenterPoint());
                app.NextWhen("the calculator", [&] { return calculator() != nullptr; });
            });
            for (size_t i = 0; i + 1 < round.keys.size(); ++i) {
                const char* key = round.keys[i];
                row(prefix + "\"" + key + "\" clicked", [&, key] { clickKey(key); });
            }
            const char* last = round.keys.back();
            row(prefix + "\"" + last + "\" clicked", [&, last] {
                clickKey(last);
                app.NextWhen("the program's answer", [&] { return nHeard > 0; });
            });
            const std::string textThen = round.textThen;
            row(prefix + "the calculator closed, the program goes on", [&, closes, textThen] {
                app.Check(nHeard == 1 && textHeard == textThen, "the program heard " + std::to_string(nHeard) +
                                                                    " times, the edit's text \"" + textHeard + "\"");
                app.Check(!IsLiveWindow(hEdit), "the edit is still there");
                app.Check(IsLiveWindow(hDialog) == (closes == Closes::TheEditOnTheChange),
                          closes == Closes::TheEditOnTheChange ? "the dialog went with the edit"
                                                               : "the dialog is still there");
                app.Check(IsLiveWindow(host.GetSafeHwnd()), "the program's window is gone");
                if (IsLiveWindow(hDialog))
                    ::DestroyWindow(hDialog);
                const long nLeft = trovtest::FreedBlocksFaultOnThisThread::LiveBlocksMadeInside();
                app.Check(nLeft == 0,
                          std::to_string(nLeft) + " blocks of the dialog, the edit and the calculator are left");
            });
        }
    const std::vector<std::string> failures = app.RunTable(&host, table);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
    system.Mouse().ReleaseHeld();
    trovtest::PumpPending();
    CZUDPEdit::SetCalculatorPopupFactory(pfnFactory);
    host.DestroyWindow();
}
