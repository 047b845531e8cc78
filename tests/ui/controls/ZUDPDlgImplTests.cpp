// The dialog implementation: restyling a dialog's children into the
// library's controls, control colours, glass margins, popup-menu
// cooperation, and the owner-drawn caption with a manager that wants it.
#include "ui/controls/ZUDPDialog.h"
#include "ui/controls/ZUDPDlgImpl.h"
#include "ui/controls/ZUDPPropertyPage.h"
#include "ui/controls/ZUDPPropertySheet.h"
#include "ui/controls/ZUDPButton.h"
#include "ui/controls/ZUDPComboBox.h"
#include "ui/controls/ZUDPEdit.h"
#include "ui/controls/ZUDPGroup.h"
#include "ui/controls/ZUDPSpinButtonCtrl.h"

#include "framework/ScopedValue.h"
#include "framework/win/Controls.h"
#include "framework/win/DC.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/Monitor.h"
#include "ui/commandbars/ZUDPCalculator.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/docking/ZUDPCaptionButton.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

#include "tests/common/FrontProcedureWin.h"
#include "tests/common/DialogTemplateWin.h"
#include "tests/common/DrawingTest.h"
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/HandlerFailuresWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/ui/ApplicationFrame.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <map>
#include <memory>
#include <thread>
#include <vector>

using trovtest::DialogTemplate;
using trovtest::InitFrameworkForTests;

namespace {

enum : WORD {
    kPush = 1001, kCheck, kRadio, kGroup, kEdit, kStatic, kSpin, kCombo, kExcluded, kList, kMember, kIconStatic
};

// What each child received of the look and glass messages (counted by a
// raw subclass, so wrapped and unwrapped children alike are seen).
struct Received {
    int look = 0;
    WPARAM lastLook = 0;
    int aero = 0;
    WPARAM lastAero = 0;
};
std::map<HWND, Received> g_received;
std::map<HWND, WNDPROC> g_original;

LRESULT CALLBACK CountingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == ZUDM_ONSETCONTROLVMMODE) {
        ++g_received[hWnd].look;
        g_received[hWnd].lastLook = wParam;
    } else if (message == ZUDM_ONSETCONTROLAERO) {
        ++g_received[hWnd].aero;
        g_received[hWnd].lastAero = wParam;
    }
    return ::CallWindowProcA(g_original[hWnd], hWnd, message, wParam, lParam);
}

// A modeless dialog with one child of each kind the restyling knows, one
// it does not know (a list box), one excluded id and one member attached
// before the look is applied.
class CFixtureDialog : public CZUDPDialog {
public:
    explicit CFixtureDialog(const CList<UINT, UINT>* pExcluded = nullptr, DWORD dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU)
        : m_template(dwStyle, 200, 140, "Fixture")
    {
        m_template.AddControl("Button", "Push", BS_PUSHBUTTON, 5, 5, 40, 14, kPush);
        m_template.AddControl("Button", "Check", BS_AUTOCHECKBOX, 5, 22, 40, 10, kCheck);
        m_template.AddControl("Button", "Radio", BS_AUTORADIOBUTTON, 5, 34, 40, 10, kRadio);
        m_template.AddControl("Button", "Group", BS_GROUPBOX, 50, 5, 60, 40, kGroup);
        m_template.AddControl("Edit", "", ES_AUTOHSCROLL | WS_BORDER, 5, 50, 50, 12, kEdit);
        m_template.AddControl("Static", "Label", SS_LEFT, 60, 50, 40, 10, kStatic);
        m_template.AddControl("msctls_updown32", "", 0, 110, 50, 10, 14, kSpin);
        m_template.AddControl("ComboBox", "", CBS_DROPDOWNLIST, 5, 70, 60, 50, kCombo);
        m_template.AddControl("Button", "Left alone", BS_PUSHBUTTON, 70, 70, 40, 14, kExcluded);
        m_template.AddControl("ListBox", "", LBS_NOTIFY, 5, 90, 50, 30, kList);
        m_template.AddControl("Edit", "", WS_BORDER, 60, 90, 50, 12, kMember);
        m_template.AddControl("Static", "", SS_ICON, 120, 90, 20, 20, kIconStatic);
        SetVisualManagerLook(TRUE, FALSE, pExcluded);
    }
    BOOL Make() { return CreateIndirect(m_template.Get()); }

    CEdit m_member;

protected:
    BOOL OnInitDialog() override
    {
        for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
            g_original[h] = (WNDPROC)::SetWindowLongPtrA(h, GWLP_WNDPROC, (LONG_PTR)&CountingProc);
        m_member.SubclassDlgItem(kMember, this);
        return CZUDPDialog::OnInitDialog();
    }

private:
    DialogTemplate m_template;
};

// The look a wrapped control of this branch keeps (the wrappers answer the
// message themselves, so the counting subclass below them does not see it);
// -1 for a control that is not one of them.
int WrapperLook(HWND hWnd)
{
    CWnd* pObject = CWnd::FromHandlePermanent(hWnd);
    if (auto* p = DYNAMIC_DOWNCAST(CZUDPButton, pObject))
        return p->IsVisualManagerStyle();
    if (auto* p = DYNAMIC_DOWNCAST(CZUDPGroup, pObject))
        return p->IsVisualManagerStyle();
    if (auto* p = DYNAMIC_DOWNCAST(CZUDPEdit, pObject))
        return p->IsVisualManagerStyle();
    if (auto* p = DYNAMIC_DOWNCAST(CZUDPSpinButtonCtrl, pObject))
        return p->IsVisualManagerStyle();
    return -1;
}

class DlgImplTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitFrameworkForTests();
        g_received.clear();
        g_original.clear();
    }
    HWND Child(CWnd& dlg, WORD id) { return ::GetDlgItem(dlg.m_hWnd, id); }
    const Received& Got(CWnd& dlg, WORD id) { return g_received[Child(dlg, id)]; }
};

TEST_F(DlgImplTest, ChildrenAreWrappedByWindowClassAndToldTheLook)
{
    CList<UINT, UINT> excluded;
    excluded.AddTail(kExcluded);
    CFixtureDialog dlg(&excluded);   // given before the window exists
    ASSERT_TRUE(dlg.Make());

    struct Case {
        WORD id;
        const char* windowClass;
        const char* wrapper;   // null: not wrapped by class
    };
    const Case cases[] = {
        {kPush, "Button", "CZUDPButton"},        {kCheck, "Button", "CZUDPButton"},
        {kRadio, "Button", "CZUDPButton"},       {kGroup, "Button", "CZUDPGroup"},
        {kEdit, "Edit", "CZUDPEdit"},            {kStatic, "Static", "CZUDPStatic"},
        {kSpin, "msctls_updown32", "CZUDPSpinButtonCtrl"}, {kCombo, "ComboBox", "CZUDPComboBox"},
        {kList, "ListBox", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        HWND hChild = Child(dlg, c.id);
        ASSERT_NE(nullptr, hChild);
        const DWORD style = (DWORD)::GetWindowLongPtrA(hChild, GWL_STYLE);
        const char* wrapper = CZUDPDlgImpl::WrapperClassFor(c.windowClass, style);
        if (c.wrapper == nullptr) {
            EXPECT_EQ(nullptr, wrapper);
        } else {
            ASSERT_NE(nullptr, wrapper);
            EXPECT_STREQ(c.wrapper, wrapper);
        }
        // A wrapper class that is part of the program wraps the child; one
        // that is not (yet) leaves it as it is.
        CRuntimeClass* pClass = wrapper != nullptr ? CRuntimeClass::FromName(wrapper) : nullptr;
        CWnd* pObject = CWnd::FromHandlePermanent(hChild);
        if (pClass != nullptr) {
            ASSERT_NE(nullptr, pObject);
            EXPECT_TRUE(pObject->IsKindOf(pClass));
        } else {
            EXPECT_EQ(nullptr, pObject);
        }
        // Every child is told the look: a wrapper keeps it, others see it.
        const int look = WrapperLook(hChild);
        if (look >= 0) {
            EXPECT_EQ(1, look);
        } else if (pObject == nullptr) {
            EXPECT_EQ(1, g_received[hChild].look);
            EXPECT_EQ(1u, g_received[hChild].lastLook);
        }
    }

    // The excluded id keeps its window class alone and is told nothing.
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(Child(dlg, kExcluded)));
    EXPECT_EQ(0, Got(dlg, kExcluded).look);
    // A member attached before the look keeps its own object.
    EXPECT_EQ(&dlg.m_member, CWnd::FromHandlePermanent(Child(dlg, kMember)));
    EXPECT_EQ(1, Got(dlg, kMember).look);

    // A second switch wraps nothing more but tells every child again.
    const INT_PTR wrapped = dlg.GetImpl().m_arSubclassedCtrls.GetSize();
    EXPECT_GT(wrapped, 0);
    dlg.SetVisualManagerLook(TRUE, FALSE, &excluded);
    EXPECT_EQ(wrapped, dlg.GetImpl().m_arSubclassedCtrls.GetSize());
    EXPECT_EQ(2, Got(dlg, kList).look);
    // Switching off leaves the wrappers and tells the children 0.
    dlg.SetVisualManagerLook(FALSE, FALSE, &excluded);
    EXPECT_EQ(wrapped, dlg.GetImpl().m_arSubclassedCtrls.GetSize());
    EXPECT_EQ(0, WrapperLook(Child(dlg, kEdit)));
    EXPECT_EQ(0u, Got(dlg, kList).lastLook);
    EXPECT_EQ(0, Got(dlg, kExcluded).look);
    dlg.DestroyWindow();
    EXPECT_EQ(0, dlg.GetImpl().m_arSubclassedCtrls.GetSize());
}

TEST_F(DlgImplTest, StaticsAndButtonsLieTransparentlyOnTheDialogBackground)
{
    CFixtureDialog dlg;
    ASSERT_TRUE(dlg.Make());
    CZUDPDlgImpl& impl = dlg.GetImpl();
    HBRUSH nullBrush = (HBRUSH)::GetStockObject(NULL_BRUSH);
    HBRUSH dialogBrush = (HBRUSH)CZUDPVisualManager::GetActiveManager()->GetDialogBackgroundBrush(&dlg).GetSafeHandle();

    struct Case {
        WORD id;
        UINT type;
        BOOL look;
        HBRUSH brush;
        bool barText;   // the text colour becomes the bar text colour
    };
    const Case cases[] = {
        {kStatic, CTLCOLOR_STATIC, TRUE, nullBrush, true},
        {kIconStatic, CTLCOLOR_STATIC, TRUE, dialogBrush, true},   // both low style bits: opaque
        {kCheck, CTLCOLOR_STATIC, TRUE, dialogBrush, true},
        {kGroup, CTLCOLOR_STATIC, TRUE, dialogBrush, true},
        {kPush, CTLCOLOR_STATIC, TRUE, nullBrush, false},
        {kCheck, CTLCOLOR_STATIC, FALSE, nullBrush, false},
        {kEdit, CTLCOLOR_STATIC, TRUE, nullptr, false},
        {kStatic, CTLCOLOR_EDIT, TRUE, nullptr, false},
    };
    trovtest::DibCanvas canvas(4, 4);
    CDC* pDC = CDC::FromHandle(canvas.Dc());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        impl.m_bVisualManagerStyle = c.look;
        const COLORREF marker = RGB(1, 2, 3);
        pDC->SetTextColor(marker);
        pDC->SetBkMode(OPAQUE);
        EXPECT_EQ(c.brush, impl.OnCtlColor(pDC, CWnd::FromHandle(Child(dlg, c.id)), c.type));
        EXPECT_EQ(c.barText ? g_uiEnvironment.m_colorBarText : marker, pDC->GetTextColor());
    }
    dlg.DestroyWindow();
}

// Composition reported on through the optional services.
HRESULT WINAPI CompositionOn(BOOL* enabled)
{
    *enabled = TRUE;
    return S_OK;
}
HRESULT WINAPI ExtendOk(HWND, const MARGINS*) { return S_OK; }

class GlassTest : public DlgImplTest {
protected:
    void SetUp() override
    {
        DlgImplTest::SetUp();
    }
    void Composition(bool on)
    {
        g_uiEnvironment.m_dwmIsCompositionEnabled = on ? CompositionOn : nullptr;
        g_uiEnvironment.m_compositionOff = !on;
    }

private:
    ScopedValue<decltype(g_uiEnvironment.m_dwmIsCompositionEnabled)> m_composition{
        g_uiEnvironment.m_dwmIsCompositionEnabled};
    ScopedValue<decltype(g_uiEnvironment.m_dwmExtendFrameIntoClientArea)> m_extend{
        g_uiEnvironment.m_dwmExtendFrameIntoClientArea, ExtendOk};
    ScopedValue<BOOL> m_compositionOff{g_uiEnvironment.m_compositionOff};
};

TEST_F(GlassTest, ChildrenInTheGlassStripLieOnGlassOnlyWithComposition)
{
    for (bool composition : {true, false}) {
        SCOPED_TRACE(composition);
        Composition(composition);
        g_received.clear();
        CList<UINT, UINT> excluded;   // keeps the button's own class
        excluded.AddTail(kExcluded);
        CFixtureDialog dlg(&excluded);
        ASSERT_TRUE(dlg.Make());
        // A strip along the bottom that holds the list box and not the
        // button above it (both keep their window class).
        CRect client;
        dlg.GetClientRect(&client);
        CRect rectList;
        ::GetWindowRect(Child(dlg, kList), &rectList);
        dlg.ScreenToClient(&rectList);
        const int bottom = client.bottom - rectList.top + 1;

        EXPECT_TRUE(dlg.GetImpl().SetGlassMargins(0, 0, 0, bottom));
        EXPECT_EQ(1, Got(dlg, kList).aero);
        EXPECT_EQ(composition ? 1u : 0u, Got(dlg, kList).lastAero);
        EXPECT_EQ(1, Got(dlg, kExcluded).aero);
        EXPECT_EQ(0u, Got(dlg, kExcluded).lastAero);

        // Glass shows through black, painted only with composition.
        trovtest::DibCanvas canvas(client.Width(), client.Height());
        dlg.GetImpl().FillGlassMargins(CDC::FromHandle(canvas.Dc()));
        EXPECT_EQ(composition ? RGB(0, 0, 0) : RGB(255, 255, 255), canvas.Pixel(client.Width() / 2, client.bottom - 1));
        EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(client.Width() / 2, client.bottom - bottom - 2));
        dlg.DestroyWindow();
    }
}

// ---------------------------------------------------------------------------
// Popup menus

// A popup window that counts what the dialog sends it: its shadow is the
// right and bottom 6 pixels.
class CFakePopup : public CZUDPPopupMenu {
public:
    BOOL Make(const CRect& rectScreen)
    {
        m_iShadowSize = 6;
        return CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), "popup", WS_POPUP | WS_VISIBLE, rectScreen, nullptr, 0);
    }
    int m_closes = 0;
    int m_escapes = 0;
    int m_keys = 0;
    // The fixture owns the object (it lives on the test's stack).
    void PostNcDestroy() override {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CREATE)
            return 0;   // a plain window of the given rectangle: no items, no layout
        if (message == WM_CLOSE) {
            ++m_closes;
            return 0;   // stays, so the test can go on with it
        }
        if (message == WM_KEYDOWN) {
            ++m_keys;
            if (wParam == VK_ESCAPE)
                ++m_escapes;
            return 0;
        }
        return CZUDPPopupMenu::WindowProc(message, wParam, lParam);
    }
};

class PopupTest : public DlgImplTest {
protected:
    void SetUp() override
    {
        DlgImplTest::SetUp();
        ASSERT_TRUE(m_dlg.Make());
        m_dlg.SetWindowPos(nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
        ASSERT_TRUE(m_popup.Make(CRect(400, 300, 500, 400)));
        m_dlg.SetOpenPopupMenu(&m_popup);
    }
    void TearDown() override
    {
        m_dlg.SetOpenPopupMenu(nullptr);
        if (m_popup.m_hWnd != nullptr)
            m_popup.DestroyWindow();
        if (m_dlg.m_hWnd != nullptr)
            m_dlg.DestroyWindow();
    }
    CFixtureDialog m_dlg;
    CFakePopup m_popup;
};

TEST_F(PopupTest, ClicksCloseThePopupOnItsShadowAndOutsideIt)
{
    CZUDPDlgImpl& impl = m_dlg.GetImpl();
    EXPECT_FALSE(impl.HandlePopupClick(CPoint(450, 350)));   // on the items: the menu's
    EXPECT_EQ(0, m_popup.m_closes);

    // On the shadow: closed, the click is consumed and the dialog has the focus.
    EXPECT_TRUE(impl.HandlePopupClick(CPoint(497, 350)));
    EXPECT_EQ(1, m_popup.m_closes);
    HWND hFocus = ::GetFocus();
    EXPECT_TRUE(hFocus == m_dlg.m_hWnd || ::IsChild(m_dlg.m_hWnd, hFocus));
    EXPECT_TRUE(impl.HandlePopupClick(CPoint(450, 398)));
    EXPECT_EQ(2, m_popup.m_closes);

    // Outside: closed, the click goes on to its window.
    EXPECT_FALSE(impl.HandlePopupClick(CPoint(20, 20)));
    EXPECT_EQ(3, m_popup.m_closes);

    // In toolbar customization nothing is closed.
    g_customizeMode = TRUE;
    EXPECT_FALSE(impl.HandlePopupClick(CPoint(20, 20)));
    g_customizeMode = FALSE;
    EXPECT_EQ(3, m_popup.m_closes);
}

TEST_F(PopupTest, KeysGoToThePopupAndAcceleratorsCloseItInsteadOfRunning)
{
    CZUDPDlgImpl& impl = m_dlg.GetImpl();
    MSG key = {m_dlg.m_hWnd, WM_KEYDOWN, VK_DOWN, 0};
    EXPECT_TRUE(impl.PreTranslateMessage(&key));
    EXPECT_EQ(1, m_popup.m_keys);

    const UINT before = CZUDPToolBar::GetCommandUseCount(4242);
    EXPECT_TRUE(impl.OnCommand(MAKEWPARAM(4242, 1), 0));
    EXPECT_EQ(1, m_popup.m_escapes);
    EXPECT_EQ(before + 1, CZUDPToolBar::GetCommandUseCount(4242));
    // A command of a control (not an accelerator) is not looked at.
    EXPECT_FALSE(impl.OnCommand(MAKEWPARAM(4242, BN_CLICKED), 0));
    EXPECT_EQ(before + 1, CZUDPToolBar::GetCommandUseCount(4242));

    // Any context-menu request closes the popup (its wParam is a window).
    MSG context = {m_dlg.m_hWnd, WM_CONTEXTMENU, (WPARAM)m_dlg.m_hWnd, MAKELPARAM(20, 20)};
    EXPECT_TRUE(impl.PreTranslateMessage(&context));
    MSG alt = {m_dlg.m_hWnd, WM_SYSKEYDOWN, VK_MENU, 0};
    EXPECT_TRUE(impl.PreTranslateMessage(&alt));
    EXPECT_EQ(2, m_popup.m_closes);
}

TEST_F(PopupTest, TheMouseHookComesOnceAndGoesWithTheMenuOrTheDialog)
{
    HHOOK hook = CZUDPDlgImpl::GetPopupHook();
    ASSERT_NE(nullptr, hook);
    m_dlg.SetOpenPopupMenu(&m_popup);   // a second open keeps the one hook
    EXPECT_EQ(hook, CZUDPDlgImpl::GetPopupHook());
    m_dlg.SetOpenPopupMenu(nullptr);
    EXPECT_EQ(nullptr, CZUDPDlgImpl::GetPopupHook());
    EXPECT_EQ(nullptr, g_activePopupMenu);

    // A dialog destroyed while its popup is open takes the hook with it.
    m_dlg.SetOpenPopupMenu(&m_popup);
    ASSERT_NE(nullptr, CZUDPDlgImpl::GetPopupHook());
    m_dlg.DestroyWindow();
    EXPECT_EQ(nullptr, CZUDPDlgImpl::GetPopupHook());
}

TEST_F(PopupTest, APopupDestroyedWithoutTellingTheDialogIsIgnored)
{
    m_popup.DestroyWindow();
    CZUDPDlgImpl& impl = m_dlg.GetImpl();
    EXPECT_FALSE(impl.HandlePopupClick(CPoint(20, 20)));
    MSG key = {m_dlg.m_hWnd, WM_KEYDOWN, VK_DOWN, 0};
    EXPECT_FALSE(impl.PreTranslateMessage(&key));
    EXPECT_FALSE(impl.OnCommand(MAKEWPARAM(4243, 1), 0));
}

// A dialog, the program's main window, with an edit whose browse button
// opens the calculator under it.
class CCalculatorDialog : public CZUDPDialog {
public:
    CCalculatorDialog() : m_template(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 160, 120, "Sum")
    {
        m_template.AddControl("Edit", "12", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 5, 20, 80, 12, kEdit);
        m_template.AddControl("Button", "OK", BS_PUSHBUTTON | WS_TABSTOP, 100, 100, 40, 14, IDOK);
    }
    BOOL Make() { return CreateIndirect(m_template.Get()); }

    CZUDPEdit m_edit;
    int m_oks = 0;

protected:
    void OnOK() override { ++m_oks; }
    BOOL OnInitDialog() override
    {
        CZUDPDialog::OnInitDialog();
        m_edit.SubclassDlgItem(kEdit, this);
        m_edit.SetCalculatorMode();
        return TRUE;
    }

private:
    DialogTemplate m_template;
};

// The calculator of a dialog's edit holds the capture while it is open: a
// key lit under the mouse goes dark as the mouse leaves the calculator
// over the dialog (the dialog's loop lets the move through to it while
// the calculator is the open popup), and lights again when it comes back.
TEST_F(DlgImplTest, TheCalculatorOfADialogsEditHearsTheMouseLeaveIt)
{
    CZUDPEdit::CalculatorPopupFactory previous = CZUDPEdit::SetCalculatorPopupFactory(&CZUDPCalculatorPopup::Make);
    CCalculatorDialog dlg;
    ASSERT_TRUE(dlg.Make());
    trovtest::CScriptedApp app;
    auto calculator = [&dlg]() -> CZUDPCalculator* {
        CZUDPPopupMenu* pPopup = dlg.m_edit.m_pCalcPopup;
        if (pPopup == nullptr || pPopup->GetSafeHwnd() == nullptr || !pPopup->IsWindowVisible())
            return nullptr;
        return DYNAMIC_DOWNCAST(CZUDPCalculator, pPopup->GetMenuBar());
    };
    // The first key of the calculator (not its display) and its middle.
    int key = -1;
    CPoint keyCentre;
    const std::vector<trovtest::CScriptedApp::Step> steps = {
        [&app, &dlg, &calculator] {
            const CPoint button = dlg.m_edit.GetBrowseButtonRect().CenterPoint();
            trovtest::PostPress(dlg.m_edit.m_hWnd, button);
            trovtest::PostRelease(dlg.m_edit.m_hWnd, button);
            app.NextWhen("the calculator", [&calculator] { return calculator() != nullptr; });
        },
        [&app, &calculator, &key, &keyCentre] {
            CZUDPCalculator* pCalculator = calculator();
            for (int i = 0; i < pCalculator->GetCount() && key < 0; ++i) {
                if (DYNAMIC_DOWNCAST(CCalculatorButton, pCalculator->GetButtonAt(i)) != nullptr)
                    key = i;
            }
            app.Check(key >= 0, "the calculator has no key");
            if (key < 0)
                return;
            CRect rect;
            pCalculator->GetItemRect(key, &rect);
            keyCentre = rect.CenterPoint();
            app.Check(::GetCapture() == pCalculator->m_hWnd, "the calculator does not hold the capture");
            trovtest::PostMouseMove(pCalculator->m_hWnd, keyCentre);
        },
        [&app, &dlg, &calculator, &key] {
            app.Check(calculator()->GetHotIndex() == key, "the key under the mouse is not lit");
            trovtest::PostMouseMove(dlg.m_hWnd, CPoint(4, 4));
        },
        [&app, &calculator, &key, &keyCentre] {
            CZUDPCalculator* pCalculator = calculator();
            app.Check(pCalculator != nullptr, "the calculator closed");
            if (pCalculator == nullptr)
                return;
            app.Check(pCalculator->GetHotIndex() == -1, "the key stays lit with the mouse over the dialog");
            trovtest::PostMouseMove(pCalculator->m_hWnd, keyCentre);
        },
        [&app, &calculator, &key] {
            app.Check(calculator() != nullptr && calculator()->GetHotIndex() == key,
                      "the key does not light again under the mouse");
            trovtest::PostKeyPress(calculator()->m_hWnd, VK_ESCAPE);
            app.NextWhen("the calculator's end", [&calculator] { return calculator() == nullptr; });
        },
    };
    const std::vector<std::string> failures = app.RunScript(&dlg, steps);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
    dlg.DestroyWindow();
    CZUDPEdit::SetCalculatorPopupFactory(previous);
}

// Keys and clicks of a person while the calculator of a dialog's edit is open,
// through the dialog's loop: a click on a key and the digits typed reach
// the calculator (the loop makes the digits' characters), Enter puts the result into the edit and closes
// the calculator, and the dialog does not hear Enter.
TEST_F(DlgImplTest, AKeyClickedAndDigitsAndEnterTypedOnADialogsCalculatorFillTheEdit)
{
    CZUDPEdit::CalculatorPopupFactory previous = CZUDPEdit::SetCalculatorPopupFactory(&CZUDPCalculatorPopup::Make);
    CCalculatorDialog dlg;
    ASSERT_TRUE(dlg.Make());
    trovtest::CScriptedApp app;
    auto calculator = [&dlg]() -> CZUDPCalculator* {
        CZUDPPopupMenu* pPopup = dlg.m_edit.m_pCalcPopup;
        if (pPopup == nullptr || pPopup->GetSafeHwnd() == nullptr || !pPopup->IsWindowVisible())
            return nullptr;
        return DYNAMIC_DOWNCAST(CZUDPCalculator, pPopup->GetMenuBar());
    };
    auto typeKey = [](UINT key) {
        const HWND hFocus = ::GetFocus();
        trovtest::PostKeyDown(hFocus, key);
        trovtest::PostKeyUp(hFocus, key);
    };
    const std::vector<trovtest::CScriptedApp::Step> steps = {
        [&] {
            const CPoint button = dlg.m_edit.GetBrowseButtonRect().CenterPoint();
            trovtest::PostPress(dlg.m_edit.m_hWnd, button);
            trovtest::PostRelease(dlg.m_edit.m_hWnd, button);
            app.NextWhen("the calculator", [&calculator] { return calculator() != nullptr; });
        },
        // The key of the digit 1 clicked, then 4 and 7 typed.
        [&] {
            app.Check(::GetFocus() == calculator()->m_hWnd, "the calculator has no focus");
            CZUDPCalculator* pCalculator = calculator();
            for (int i = 0; i < pCalculator->GetCount(); ++i) {
                auto* pKey = DYNAMIC_DOWNCAST(CCalculatorButton, pCalculator->GetButtonAt(i));
                if (pKey != nullptr && pKey->digit == 1) {
                    CRect rect;
                    pCalculator->GetItemRect(i, &rect);
                    trovtest::PostPress(pCalculator->m_hWnd, rect.CenterPoint());
                    trovtest::PostRelease(pCalculator->m_hWnd, rect.CenterPoint());
                }
            }
        },
        [&] {
            app.Check(calculator() != nullptr && calculator()->GetValue() == 1.0, "the click on 1 did not reach the calculator");
            typeKey('4');
            typeKey('7');
        },
        [&] {
            app.Check(calculator() != nullptr && calculator()->GetValue() == 147.0,
                      "the calculator shows " + std::to_string(calculator() != nullptr ? calculator()->GetValue() : -1.0));
            typeKey(VK_RETURN);
            app.NextWhen("the calculator's end", [&calculator] { return calculator() == nullptr; });
        },
        [&] {
            CString text;
            dlg.m_edit.GetWindowText(text);
            app.Check(text == "147", std::string("the edit reads ") + (LPCTSTR)text);
        },
    };
    const std::vector<std::string> failures = app.RunScript(&dlg, steps);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
    EXPECT_EQ(0, dlg.m_oks) << "the dialog heard Enter";
    dlg.DestroyWindow();
    CZUDPEdit::SetCalculatorPopupFactory(previous);
}

// ---------------------------------------------------------------------------
// Activation

// A window that says it floats over its owner (answers WM_FLOATSTATUS).
LRESULT CALLBACK FloatingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_FLOATSTATUS)
        return (wParam & FS_SYNCACTIVE) ? 1 : 0;
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}
HWND MakeFloatingWindow()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = FloatingProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "TrovFloatingTestWindow";
    ::RegisterClassA(&wc);
    return ::CreateWindowExA(WS_EX_TOOLWINDOW, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             wc.hInstance, nullptr);
}

TEST_F(DlgImplTest, OnlyFloatingWindowsOfThisThreadKeepTheCaptionActive)
{
    CFixtureDialog dlg;
    ASSERT_TRUE(dlg.Make());
    CZUDPDlgImpl& impl = dlg.GetImpl();
    impl.OnActivate(WA_ACTIVE, nullptr);
    EXPECT_TRUE(dlg.m_nFlags & WF_STAYACTIVE);

    // A window of this thread that floats keeps it; one that does not answer
    // takes the activation.
    HWND hFloating = MakeFloatingWindow();
    impl.OnActivate(WA_INACTIVE, CWnd::FromHandle(hFloating));
    EXPECT_TRUE(dlg.m_nFlags & WF_STAYACTIVE);
    CFixtureDialog other;
    ASSERT_TRUE(other.Make());
    impl.OnActivate(WA_INACTIVE, &other);
    EXPECT_FALSE(dlg.m_nFlags & WF_STAYACTIVE);

    // The same floating window made by another thread, which would answer,
    // is not asked (a window of a hung thread or process must not hang the
    // dialog).
    HWND hOtherThread = nullptr;
    HANDLE stop = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::thread owner([&] {
        hOtherThread = MakeFloatingWindow();
        while (::MsgWaitForMultipleObjects(1, &stop, FALSE, trovtest::kEventBoundMs, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
            MSG msg;
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                ::DispatchMessageA(&msg);
        }
        ::DestroyWindow(hOtherThread);
    });
    trovtest::PumpUntil([&] { return hOtherThread != nullptr; });
    ASSERT_NE(nullptr, hOtherThread);
    dlg.m_nFlags |= WF_STAYACTIVE;
    impl.OnActivate(WA_INACTIVE, CWnd::FromHandle(hOtherThread));
    EXPECT_FALSE(dlg.m_nFlags & WF_STAYACTIVE);
    ::SetEvent(stop);
    owner.join();
    ::CloseHandle(stop);

    BOOL active = FALSE;
    dlg.m_nFlags |= WF_STAYACTIVE;
    impl.OnNcActivate(active);
    EXPECT_TRUE(active);
    ::DestroyWindow(hFloating);
    other.DestroyWindow();
    dlg.DestroyWindow();
}

TEST_F(DlgImplTest, ABorderlessDialogMaximizesWithinTheWorkAreaLeavingAnAutoHideTaskbarItsEdge)
{
    CFixtureDialog dlg(nullptr, WS_POPUP);
    ASSERT_TRUE(dlg.Make());
    RECT monitor = {};
    RECT work = {};
    CRect rectWindow;
    dlg.GetWindowRect(&rectWindow);
    ASSERT_TRUE(AfxGetMonitorRects(rectWindow.CenterPoint(), &monitor, &work));
    {
        ScopedValue<DWORD> edges(g_uiEnvironment.m_autoHideEdges);
        ScopedValue<BOOL> edgesComputed(g_uiEnvironment.m_autoHideEdgesComputed);
        struct Case {
            DWORD edges;
            int left, top, rightInset, bottomInset;
        };
        const Case cases[] = {{0, 0, 0, 0, 0}, {8, 0, 0, 0, 2}, {1 | 4, 2, 2, 0, 0}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.edges);
            g_uiEnvironment.m_autoHideEdges = c.edges;
            g_uiEnvironment.m_autoHideEdgesComputed = TRUE;
            MINMAXINFO info = {};
            dlg.GetImpl().OnGetMinMaxInfo(&info);
            EXPECT_EQ(work.left - monitor.left + c.left, info.ptMaxPosition.x);
            EXPECT_EQ(work.top - monitor.top + c.top, info.ptMaxPosition.y);
            EXPECT_EQ(work.right - work.left - c.left - c.rightInset, info.ptMaxSize.x);
            EXPECT_EQ(work.bottom - work.top - c.top - c.bottomInset, info.ptMaxSize.y);
        }
    }
    // A dialog with a border keeps the system's maximized size.
    CFixtureDialog bordered;
    ASSERT_TRUE(bordered.Make());
    MINMAXINFO untouched = {};
    bordered.GetImpl().OnGetMinMaxInfo(&untouched);
    EXPECT_EQ(0, untouched.ptMaxSize.x);
    bordered.DestroyWindow();
    dlg.DestroyWindow();
}

// A library dialog whose template cannot be loaded.
class CMissingTemplateDialog : public CZUDPDialog {
public:
    CMissingTemplateDialog() : CZUDPDialog(0x7F31u) { m_bIsLocal = TRUE; }
    bool GuardReleased() const { return m_pLocaRes == nullptr; }
};

TEST_F(DlgImplTest, TheResourceGuardEndsWhenTheTemplateCannotBeLoaded)
{
    CMissingTemplateDialog dlg;
    EXPECT_EQ(-1, dlg.DoModal());
    EXPECT_TRUE(dlg.GuardReleased());
}

// A library dialog whose own initialisation fails after the base's, with
// its children already restyled into the library's controls.
HWND g_hWndFailedDialog = nullptr;
HWND g_hWndFailedButton = nullptr;

class CFailingFixtureDialog : public CFixtureDialog {
protected:
    BOOL OnInitDialog() override
    {
        CFixtureDialog::OnInitDialog();
        g_hWndFailedDialog = m_hWnd;
        g_hWndFailedButton = ::GetDlgItem(m_hWnd, kPush);
        AfxThrowNotSupportedException();
    }
};

// Such a modeless dialog is not made, as one whose creation fails:
// CreateIndirect answers FALSE, and the dialog and its restyled children
// are gone, their objects let go of them.
TEST_F(DlgImplTest, AModelessDialogWhoseInitialisationFailsIsNotMade)
{
    g_hWndFailedDialog = g_hWndFailedButton = nullptr;
    CFailingFixtureDialog dlg;
    {
        trovtest::ExpectHandlerFailures failures;
        EXPECT_FALSE(dlg.Make());
        EXPECT_EQ(1, failures.Count());
    }
    ASSERT_NE(nullptr, g_hWndFailedDialog);
    ASSERT_NE(nullptr, g_hWndFailedButton);
    EXPECT_FALSE(::IsWindow(g_hWndFailedDialog));
    EXPECT_FALSE(::IsWindow(g_hWndFailedButton));
    EXPECT_EQ(nullptr, dlg.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(g_hWndFailedDialog));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(g_hWndFailedButton));
    EXPECT_EQ(nullptr, dlg.m_member.m_hWnd);
}

// ---------------------------------------------------------------------------
// Controls a program attaches itself, before or after the look wraps them

// The ends that reached the controls' own procedures, through a raw
// subclass below every object: a control whose own procedure never hears
// WM_NCDESTROY keeps the data the system made for it.
std::map<HWND, int> g_ownEnds;
std::map<HWND, int> g_ownDestroys;
std::map<HWND, WNDPROC> g_ownProcs;

LRESULT CALLBACK EndCountingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC own = g_ownProcs[hWnd];
    if (message == WM_NCDESTROY)
        ++g_ownEnds[hWnd];
    else if (message == WM_DESTROY)
        ++g_ownDestroys[hWnd];
    return ::CallWindowProcA(own, hWnd, message, wParam, lParam);
}

enum class AttachMoment { BeforeTheLook, RightAfterTheLook, AfterTheDialogShows, OnTheFirstClickOfOk };

// A font the check box is given while the look's wrapper holds it.
HFONT FontGivenWhileWrapped() { return (HFONT)::GetStockObject(ANSI_FIXED_FONT); }

// A dialog in the look, as every dialog of the program is, whose OK button,
// check box and edit the program attaches to objects of its own: before
// the base initialisation (as data exchange does), right after it, later,
// or in the handler of OK's first click, which the look's wrapper of OK is
// still sending.  It counts the OK button's clicks.
class CAttachingDialog : public CZUDPDialog {
public:
    explicit CAttachingDialog(AttachMoment when) : m_when(when), m_template(WS_POPUP | WS_CAPTION | WS_SYSMENU, 160, 80, "Attach")
    {
        m_template.AddControl("Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 5, 5, 40, 14, IDOK);
        m_template.AddControl("Button", "Check", BS_AUTOCHECKBOX | WS_TABSTOP, 5, 25, 60, 10, kCheck);
        m_template.AddControl("Edit", "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 5, 40, 80, 12, kEdit);
        m_template.AddControl("ComboBox", "", CBS_DROPDOWN | WS_TABSTOP, 5, 56, 80, 60, kCombo);
        SetVisualManagerLook(TRUE, FALSE);
    }
    BOOL Make() { return CreateIndirect(m_template.Get()); }
    BOOL AttachControls()
    {
        m_attached = m_ok.SubclassDlgItem(IDOK, this) && m_check.SubclassDlgItem(kCheck, this) &&
                     m_edit.SubclassDlgItem(kEdit, this) && m_combo.SubclassDlgItem(kCombo, this);
        return m_attached;
    }

    CZUDPButton m_ok;
    CZUDPButton m_check;
    CZUDPEdit m_edit;
    CZUDPComboBox m_combo;
    BOOL m_attached = FALSE;
    int m_okClicks = 0;

protected:
    BOOL OnInitDialog() override
    {
        for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
            g_ownProcs[h] = (WNDPROC)::SetWindowLongPtrA(h, GWLP_WNDPROC, (LONG_PTR)&EndCountingProc);
        if (m_when == AttachMoment::BeforeTheLook)
            AttachControls();
        const BOOL result = CZUDPDialog::OnInitDialog();
        // The check box is checked and given a font while the look's wrapper
        // holds it (the window's own check and font stay as they were).
        HWND hCheck = ::GetDlgItem(m_hWnd, kCheck);
        ::SendMessageA(hCheck, BM_SETCHECK, BST_CHECKED, 0);
        ::SendMessageA(hCheck, WM_SETFONT, (WPARAM)FontGivenWhileWrapped(), FALSE);
        if (m_when == AttachMoment::RightAfterTheLook)
            AttachControls();
        return result;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED) {
            if (m_when == AttachMoment::OnTheFirstClickOfOk && !m_attached)
                AttachControls();
            ++m_okClicks;
            return TRUE;   // counted, the dialog stays
        }
        return CZUDPDialog::OnCommand(wParam, lParam);
    }

private:
    AttachMoment m_when;
    DialogTemplate m_template;
};

// Whenever the program attaches them, its objects hold the controls, which
// work (a click, the space key, BM_CLICK, typing), keep their kind, check
// and the look, and free their own data at their end.  An object that
// tries to take a control another object of the program holds is refused
// and changes nothing.
TEST_F(DlgImplTest, ControlsAProgramAttachesWorkBeforeAndAfterTheLookWrapsThem)
{
    const struct {
        AttachMoment when;
        const char* name;
    } moments[] = {
        {AttachMoment::BeforeTheLook, "before the look"},
        {AttachMoment::RightAfterTheLook, "right after the look"},
        {AttachMoment::AfterTheDialogShows, "after the dialog shows"},
        {AttachMoment::OnTheFirstClickOfOk, "in the handler of OK's first click"},
    };
    for (const auto& moment : moments) {
        const AttachMoment when = moment.when;
        SCOPED_TRACE(moment.name);
        g_ownEnds.clear();
        g_ownProcs.clear();
        CAttachingDialog dlg(when);
        ASSERT_TRUE(dlg.Make());
        dlg.ShowWindow(SW_SHOW);
        trovtest::PumpPending();
        if (when == AttachMoment::AfterTheDialogShows)
            dlg.AttachControls();
        int clicks = 0;
        if (when == AttachMoment::OnTheFirstClickOfOk) {
            trovtest::PostClick(Child(dlg, IDOK));
            ASSERT_TRUE(trovtest::PumpUntil([&] { return dlg.m_okClicks == 1; }));
            clicks = 1;
        }
        ASSERT_TRUE(dlg.m_attached);
        const HWND hOk = Child(dlg, IDOK);
        const HWND hCheck = Child(dlg, kCheck);
        const HWND hEdit = Child(dlg, kEdit);
        EXPECT_EQ(&dlg.m_ok, CWnd::FromHandlePermanent(hOk));
        EXPECT_EQ(&dlg.m_check, CWnd::FromHandlePermanent(hCheck));
        EXPECT_EQ(&dlg.m_edit, CWnd::FromHandlePermanent(hEdit));
        EXPECT_EQ(0, dlg.GetImpl().m_arSubclassedCtrls.GetSize()) << "no wrapper of the look stays behind";

        // The check box keeps its kind, its check and its font; every
        // control has the look once the posted news of it came.
        EXPECT_EQ(UINT(BS_AUTOCHECKBOX), dlg.m_check.GetButtonKind());
        EXPECT_EQ(BST_CHECKED, ::SendMessageA(hCheck, BM_GETCHECK, 0, 0));
        EXPECT_EQ((LRESULT)FontGivenWhileWrapped(), ::SendMessageA(hCheck, WM_GETFONT, 0, 0));
        EXPECT_EQ(UINT(BS_DEFPUSHBUTTON), dlg.m_ok.GetButtonKind());
        trovtest::PumpPending();
        EXPECT_TRUE(dlg.m_ok.IsVisualManagerStyle());
        EXPECT_TRUE(dlg.m_check.IsVisualManagerStyle());
        EXPECT_TRUE(dlg.m_edit.IsVisualManagerStyle());
        // The drop-down combo box's edit part went with it.
        const HWND hCombo = Child(dlg, kCombo);
        EXPECT_EQ(&dlg.m_combo, CWnd::FromHandlePermanent(hCombo));
        const HWND hComboEdit = ::GetWindow(hCombo, GW_CHILD);
        ASSERT_NE(nullptr, hComboEdit);
        EXPECT_EQ(hComboEdit, dlg.m_combo.GetEditPart().GetSafeHwnd()) << "the combo box's edit part stayed behind";

        // OK answers a click, the space key with the focus on it, and
        // BM_CLICK; the edit keeps what is typed into it.
        trovtest::PostClick(hOk);
        EXPECT_TRUE(trovtest::PumpUntil([&] { return dlg.m_okClicks == clicks + 1; })) << "a click on OK went unheard";
        ::SetFocus(hOk);
        trovtest::PostKeyPress(hOk, VK_SPACE);
        EXPECT_TRUE(trovtest::PumpUntil([&] { return dlg.m_okClicks == clicks + 2; }))
            << "the space key on OK went unheard";
        ::SendMessageA(hOk, BM_CLICK, 0, 0);
        EXPECT_TRUE(trovtest::PumpUntil([&] { return dlg.m_okClicks == clicks + 3; })) << "BM_CLICK on OK went unheard";
        ::SetFocus(hEdit);
        trovtest::PostTyping(hEdit, "trov");
        trovtest::PumpPending();
        CString text;
        dlg.m_edit.GetWindowText(text);
        EXPECT_STREQ("trov", text);

        // A second object of the program is refused the edit the first holds.
        CZUDPEdit second;
        EXPECT_FALSE(second.SubclassDlgItem(kEdit, &dlg));
        EXPECT_EQ(nullptr, second.m_hWnd);
        EXPECT_EQ(&dlg.m_edit, CWnd::FromHandlePermanent(hEdit));
        trovtest::PostTyping(hEdit, "!");
        trovtest::PumpPending();
        dlg.m_edit.GetWindowText(text);
        EXPECT_STREQ("trov!", text);

        ::SetFocus(hComboEdit);
        trovtest::PostTyping(hComboEdit, "line 2");
        trovtest::PumpPending();
        dlg.m_combo.GetWindowText(text);
        EXPECT_STREQ("line 2", text);

        dlg.DestroyWindow();
        for (HWND h : {hOk, hCheck, hEdit, hCombo})
            EXPECT_EQ(1, g_ownEnds[h]) << "a control's own procedure never heard of its end";
    }
}

// A procedure the program put in front of the look's wrapper would be lost
// if the wrapper let go: the control stays with the wrapper, SubclassWindow
// answers FALSE, and the control goes on working.
LRESULT CALLBACK PassingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::CallWindowProcA(g_original[hWnd], hWnd, message, wParam, lParam);
}

TEST_F(DlgImplTest, AControlWithAProcedureInFrontOfTheLooksWrapperIsNotTakenOver)
{
    g_ownProcs.clear();
    CAttachingDialog dlg(AttachMoment::AfterTheDialogShows);
    ASSERT_TRUE(dlg.Make());
    const HWND hEdit = Child(dlg, kEdit);
    CWnd* pWrapper = CWnd::FromHandlePermanent(hEdit);
    ASSERT_NE(nullptr, pWrapper);
    g_original[hEdit] = (WNDPROC)::SetWindowLongPtrA(hEdit, GWLP_WNDPROC, (LONG_PTR)&PassingProc);
    EXPECT_FALSE(dlg.m_edit.SubclassDlgItem(kEdit, &dlg));
    EXPECT_EQ(nullptr, dlg.m_edit.m_hWnd);
    EXPECT_EQ(pWrapper, CWnd::FromHandlePermanent(hEdit));
    trovtest::PostTyping(hEdit, "trov");
    trovtest::PumpPending();
    char text[16] = "";
    ::GetWindowTextA(hEdit, text, sizeof text);
    EXPECT_STREQ("trov", text);
    ::SetWindowLongPtrA(hEdit, GWLP_WNDPROC, (LONG_PTR)g_original[hEdit]);
    dlg.DestroyWindow();
}

// The look of every live dialog lets go of its controls, and each dialog's
// wrappers end with it, not only the newest dialog's: the program takes
// over the edit of an older dialog while a newer one lives, and the older
// one ends first.
TEST_F(DlgImplTest, AnOlderDialogsControlIsTakenOverAndItsWrappersEndWhileANewerDialogLives)
{
    g_ownEnds.clear();
    g_ownDestroys.clear();
    g_ownProcs.clear();
    CAttachingDialog older(AttachMoment::AfterTheDialogShows);
    ASSERT_TRUE(older.Make());
    CAttachingDialog newer(AttachMoment::AfterTheDialogShows);
    ASSERT_TRUE(newer.Make());
    older.ShowWindow(SW_SHOW);
    newer.ShowWindow(SW_SHOW);
    trovtest::PumpPending();
    const INT_PTR wrapped = newer.GetImpl().m_arSubclassedCtrls.GetSize();
    ASSERT_EQ(wrapped, older.GetImpl().m_arSubclassedCtrls.GetSize());

    const HWND hOlderEdit = Child(older, kEdit);
    ASSERT_TRUE(older.m_edit.SubclassDlgItem(kEdit, &older)) << "the older dialog's look kept its edit";
    EXPECT_EQ(&older.m_edit, CWnd::FromHandlePermanent(hOlderEdit));
    EXPECT_EQ(wrapped - 1, older.GetImpl().m_arSubclassedCtrls.GetSize());
    EXPECT_EQ(wrapped, newer.GetImpl().m_arSubclassedCtrls.GetSize());
    ::SetFocus(hOlderEdit);
    trovtest::PostTyping(hOlderEdit, "trov");
    trovtest::PumpPending();
    CString text;
    older.m_edit.GetWindowText(text);
    EXPECT_STREQ("trov", text);

    std::vector<HWND> olderControls;
    for (HWND h = ::GetWindow(older.m_hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
        olderControls.push_back(h);
    older.DestroyWindow();
    EXPECT_EQ(0, older.GetImpl().m_arSubclassedCtrls.GetSize()) << "the older dialog's wrappers outlived it";
    for (HWND h : olderControls)
        EXPECT_EQ(1, g_ownEnds[h]) << "a control's own procedure never heard of its end";

    // The newer dialog keeps its wrappers, which work on.
    EXPECT_EQ(wrapped, newer.GetImpl().m_arSubclassedCtrls.GetSize());
    const HWND hNewerEdit = Child(newer, kEdit);
    ::SetFocus(hNewerEdit);
    trovtest::PostTyping(hNewerEdit, "line");
    trovtest::PumpPending();
    char newerText[16] = "";
    ::GetWindowTextA(hNewerEdit, newerText, sizeof newerText);
    EXPECT_STREQ("line", newerText);
    newer.DestroyWindow();
    EXPECT_EQ(0, newer.GetImpl().m_arSubclassedCtrls.GetSize());
}

// ---------------------------------------------------------------------------
// The end of a dialog whose controls keep a procedure in front of the look's
// wrappers

const char kPathText[] = "C:\\Apps\\line.lmx";

INT_PTR CALLBACK PlainDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// What the process's heap keeps of that many dialogs of the system's own,
// without the library, each with one text static: Wine keeps a block for
// every text static it ever made, whoever made it, which a count over the
// library's dialogs must not lay at their door.
long SystemResidueOfTextStatics(int nDialogs)
{
    DialogTemplate plain(WS_POPUP | WS_CAPTION, 100, 40, "Plain");
    plain.AddControl("Static", kPathText, SS_LEFT, 5, 5, 80, 10, 100);
    auto oneDialog = [&] {
        ::DestroyWindow(::CreateDialogIndirectParamA(::GetModuleHandleA(nullptr), plain.Get(), nullptr, &PlainDialogProc, 0));
    };
    oneDialog();
    const long before = trovtest::ProcessHeapBlocks();
    for (int i = 0; i < nDialogs; ++i)
        oneDialog();
    return trovtest::ProcessHeapBlocks() - before;
}

// A procedure of the program's in front of a control: it passes every
// message on and lets go at the control's end, put there through the
// common controls' subclass chain or by replacing the window's procedure
// (or none: only the tooltips' procedures are in front).
enum class FrontProcedure { None, WindowSubclass, WindowLongPtr };

bool PutInFront(HWND hWnd, FrontProcedure front)
{
    if (front == FrontProcedure::None)
        return true;
    if (front == FrontProcedure::WindowSubclass)
        return trovtest::PutSubclassInFront(hWnd);
    return trovtest::PutReplacingProcedureInFront(hWnd);
}

enum : WORD { kPath = 1101 };

// A modeless dialog in the look with OK, a check box, an edit, a drop-down
// combo box and a path static: the look's wrappers of OK and the check box
// get the library's tooltips, and the static a tooltip of the dialog's own,
// as the program's password dialog gives its path.  A raw procedure below
// every object counts what reaches the controls' own procedures.  OK ends
// the dialog.
class CEndingDialog : public CZUDPDialog {
public:
    CEndingDialog() : m_template(WS_POPUP | WS_CAPTION | WS_SYSMENU, 160, 110, "End")
    {
        m_template.AddControl("Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 5, 5, 40, 14, IDOK);
        m_template.AddControl("Button", "Check", BS_AUTOCHECKBOX | WS_TABSTOP, 5, 25, 60, 10, kCheck);
        m_template.AddControl("Edit", "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 5, 40, 80, 12, kEdit);
        m_template.AddControl("ComboBox", "", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 5, 56, 80, 60, kCombo);
        m_template.AddControl("Static", kPathText, SS_LEFT, 5, 76, 80, 10, kPath);
        SetVisualManagerLook(TRUE, FALSE);
    }
    BOOL Make() { return CreateIndirect(m_template.Get()); }
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (m_pathTip.GetSafeHwnd() != nullptr)
            m_pathTip.RelayEvent(pMsg);
        return CZUDPDialog::PreTranslateMessage(pMsg);
    }

    CToolTipCtrl m_pathTip;

protected:
    BOOL OnInitDialog() override
    {
        for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
            g_ownProcs[h] = (WNDPROC)::SetWindowLongPtrA(h, GWLP_WNDPROC, (LONG_PTR)&EndCountingProc);
        CZUDPDialog::OnInitDialog();
        for (WORD id : {WORD(IDOK), WORD(kCheck)}) {
            auto* pButton = DYNAMIC_DOWNCAST(CZUDPButton, CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, id)));
            if (pButton != nullptr)
                pButton->SetTipText("A tip");
        }
        if (m_pathTip.Create(this)) {
            m_pathTip.AddTool(GetDlgItem(kPath), kPathText);
            m_pathTip.Activate(TRUE);
        }
        return TRUE;
    }
    void OnOK() override { DestroyWindow(); }

private:
    DialogTemplate m_template;
};

enum class DialogEnd { DestroyWindow, OkClicked, ObjectDeleted };

// Whatever sits in front of the look's wrapper of a control through the
// dialog's end (a program's procedure, the library's tooltip, a tooltip of
// the program's), the control's own procedure hears WM_DESTROY and
// WM_NCDESTROY, and nothing of it stays: not the combo box's drop-down
// list, nor a block of the system's or the program's heap over 20 dialogs.
// The dialog ends by DestroyWindow, from its OK button's click while that
// button's wrapper is still handling it, or by the program deleting the
// dialog's object while its window lives.
TEST_F(DlgImplTest, ControlsWithAProcedureInFrontOfTheLooksWrapperHearTheirEndAndLeaveNothing)
{
    const struct {
        FrontProcedure front;
        DialogEnd end;
        const char* name;
    } cases[] = {
        {FrontProcedure::WindowSubclass, DialogEnd::DestroyWindow, "SetWindowSubclass, DestroyWindow"},
        {FrontProcedure::WindowSubclass, DialogEnd::OkClicked, "SetWindowSubclass, OK clicked"},
        {FrontProcedure::WindowLongPtr, DialogEnd::DestroyWindow, "SetWindowLongPtr, DestroyWindow"},
        {FrontProcedure::None, DialogEnd::DestroyWindow, "the tooltips only, DestroyWindow"},
        {FrontProcedure::WindowSubclass, DialogEnd::ObjectDeleted, "SetWindowSubclass, the object deleted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto oneDialog = [&](bool check) {
            g_ownEnds.clear();
            g_ownDestroys.clear();
            g_ownProcs.clear();
            auto pDialog = std::make_unique<CEndingDialog>();
            CEndingDialog& dlg = *pDialog;
            ASSERT_TRUE(dlg.Make());
            dlg.ShowWindow(SW_SHOW);
            trovtest::PumpPending();
            const WORD ids[] = {IDOK, kCheck, kEdit, kCombo, kPath};
            HWND controls[5] = {};
            for (size_t i = 0; i < 5; ++i)
                controls[i] = Child(dlg, ids[i]);
            for (size_t i = 0; i < 4; ++i)
                ASSERT_TRUE(PutInFront(controls[i], c.front));
            COMBOBOXINFO combo = {sizeof combo};
            ASSERT_TRUE(::GetComboBoxInfo(controls[3], &combo));
            ASSERT_TRUE(::IsWindow(combo.hwndList));
            // The edit works with the procedure in front.
            ::SetFocus(controls[2]);
            trovtest::PostTyping(controls[2], "trov");
            trovtest::PumpPending();
            char text[16] = "";
            ::GetWindowTextA(controls[2], text, sizeof text);
            EXPECT_STREQ("trov", text);

            if (c.end == DialogEnd::OkClicked) {
                trovtest::PostClick(controls[0]);
                EXPECT_TRUE(trovtest::PumpUntil([&] { return dlg.m_hWnd == nullptr; })) << "a click on OK went unheard";
            } else if (c.end == DialogEnd::ObjectDeleted) {
                pDialog.reset();
            } else {
                dlg.DestroyWindow();
            }
            if (!check)
                return;
            for (size_t i = 0; i < 5; ++i) {
                SCOPED_TRACE(ids[i]);
                EXPECT_EQ(1, g_ownDestroys[controls[i]]) << "a control's own procedure never heard WM_DESTROY";
                EXPECT_EQ(1, g_ownEnds[controls[i]]) << "a control's own procedure never heard WM_NCDESTROY";
            }
            EXPECT_FALSE(::IsWindow(combo.hwndList)) << "the combo box's drop-down list stayed";
            if (pDialog != nullptr) {
                EXPECT_EQ(0, dlg.GetImpl().m_arSubclassedCtrls.GetSize());
            }
            EXPECT_FALSE(::IsWindow(controls[0])) << "the dialog's window stayed";
        };
        // The first dialogs also make what the window system and the library
        // keep for good (classes, the tooltips' shared data).
        for (int i = 0; i < 3; ++i)
            oneDialog(i == 0);
        trovtest::PumpPending();
        const long systemResidue = SystemResidueOfTextStatics(20);
        // Temporary objects go at idle time, as the program's loop lets them.
        AfxDeleteTempMaps();
        const long systemBefore = trovtest::ProcessHeapBlocks();
        const long programBefore = trovtest::LiveBlocks().blocks;
        for (int i = 0; i < 20; ++i)
            oneDialog(false);
        trovtest::PumpPending();
        AfxDeleteTempMaps();
        EXPECT_EQ(systemBefore + systemResidue, trovtest::ProcessHeapBlocks()) << "blocks of the system's heap stay over 20 dialogs";
        EXPECT_EQ(programBefore, trovtest::LiveBlocks().blocks) << "blocks of the program's heap stay over 20 dialogs";
    }
}

// A page of one edit, for the sheet below.
class CEndingSheetPage : public CPropertyPage {
public:
    CEndingSheetPage() : m_template(WS_CHILD | WS_CAPTION | DS_CONTROL, 160, 80, "Page")
    {
        m_template.AddControl("Edit", "", WS_BORDER | WS_TABSTOP, 10, 10, 80, 12, 2001);
        m_psp.dwFlags |= PSP_DLGINDIRECT;
        m_psp.pResource = m_template.Get();
    }

private:
    DialogTemplate m_template;
};

// A library page in the look with a check box; a raw procedure below every
// object counts what reaches the check box's own procedure.
class CEndingLookPage : public CZUDPPropertyPage {
public:
    CEndingLookPage() : m_template(WS_CHILD | WS_CAPTION | DS_CONTROL, 160, 80, "Look page")
    {
        m_template.AddControl("Button", "Check", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 10, 60, 10, kCheck);
        m_psp.dwFlags |= PSP_DLGINDIRECT;
        m_psp.pResource = m_template.Get();
        SetVisualManagerLook(TRUE);
    }
    HWND m_hCheck = nullptr;

protected:
    BOOL OnInitDialog() override
    {
        m_hCheck = ::GetDlgItem(m_hWnd, kCheck);
        g_ownProcs[m_hCheck] = (WNDPROC)::SetWindowLongPtrA(m_hCheck, GWLP_WNDPROC, (LONG_PTR)&EndCountingProc);
        return CZUDPPropertyPage::OnInitDialog();
    }

private:
    DialogTemplate m_template;
};

// A library sheet in the look whose pages are its members, as a program
// writes its sheet; a raw procedure below every object counts what reaches
// its buttons' own procedures.
class CEndingSheet : public CZUDPPropertySheet {
public:
    CEndingSheet() : CZUDPPropertySheet("Sheet")
    {
        SetVisualManagerLook(TRUE);
        AddPage(&m_page);
    }
    CEndingLookPage m_page;

protected:
    BOOL OnInitDialog() override
    {
        for (WORD id : {WORD(IDOK), WORD(IDCANCEL)}) {
            const HWND h = ::GetDlgItem(m_hWnd, id);
            g_ownProcs[h] = (WNDPROC)::SetWindowLongPtrA(h, GWLP_WNDPROC, (LONG_PTR)&EndCountingProc);
        }
        return CZUDPPropertySheet::OnInitDialog();
    }
};

// A dialog, a sheet or a page in the look that the program deletes while
// its window lives ends the window first, while the look's wrappers still
// hold the controls: a control with a procedure of the program's in front
// of its wrapper hears its end (the dialog's case is in the test above).
// The sheet's member page goes before the sheet's own part.
TEST_F(DlgImplTest, ASheetDeletedWhileItsWindowLivesEndsItFirstAndItsControlsHearTheirEnd)
{
    g_ownEnds.clear();
    g_ownDestroys.clear();
    g_ownProcs.clear();
    CEndingSheetPage page;
    auto pSheet = std::make_unique<CEndingSheet>();
    pSheet->AddPage(&page);
    ASSERT_TRUE(pSheet->Create());
    const HWND controls[] = {::GetDlgItem(pSheet->m_hWnd, IDOK), ::GetDlgItem(pSheet->m_hWnd, IDCANCEL),
                             pSheet->m_page.m_hCheck};
    for (HWND hControl : controls) {
        ASSERT_NE(nullptr, DYNAMIC_DOWNCAST(CZUDPButton, CWnd::FromHandlePermanent(hControl)))
            << "the look wrapped the control";
        ASSERT_TRUE(PutInFront(hControl, FrontProcedure::WindowSubclass));
    }
    pSheet.reset();
    for (HWND hControl : controls) {
        EXPECT_FALSE(::IsWindow(hControl));
        EXPECT_EQ(1, g_ownDestroys[hControl]) << "a control's own procedure never heard WM_DESTROY";
        EXPECT_EQ(1, g_ownEnds[hControl]) << "a control's own procedure never heard WM_NCDESTROY";
    }
}

// ---------------------------------------------------------------------------
// The owner-drawn caption

// A manager that wants the custom caption, with caption buttons of 18 by
// 14 pixels.
class CCaptionManager : public CZUDPVisualManager {
    DECLARE_DYNCREATE(CCaptionManager)
public:
    BOOL UsesCustomCaption() override { return TRUE; }
    CSize GetNonClientMargin(CWnd*) override { return CSize(18, 14); }
};
IMPLEMENT_DYNCREATE(CCaptionManager, CZUDPVisualManager)

class CaptionTest : public DlgImplTest {
protected:
    void TearDown() override { CZUDPVisualManager::SetDefaultManager(nullptr); }

    // A dialog in the full look; its buttons' centres in screen coordinates.
    static CPoint Centre(CZUDPDialog& dlg, CZUDPFrameCaptionButton* pButton)
    {
        CRect rectWindow;
        dlg.GetWindowRect(&rectWindow);
        return rectWindow.TopLeft() + pButton->GetRect().CenterPoint();
    }
    static bool SysCommandPosted(HWND hWnd, UINT* pCommand)
    {
        MSG msg;
        if (!::PeekMessageA(&msg, hWnd, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE))
            return false;
        *pCommand = (UINT)msg.wParam;
        return true;
    }
};

TEST_F(CaptionTest, ButtonsFollowTheStyleAndAreLaidOutFromTheRight)
{
    CZUDPVisualManager::SetDefaultManager(RUNTIME_CLASS(CCaptionManager));
    CFixtureDialog dlg(nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_CONTEXTHELP);
    dlg.SetVisualManagerLook(TRUE, TRUE);
    ASSERT_TRUE(dlg.Make());
    CZUDPDlgImpl& impl = dlg.GetImpl();
    ASSERT_TRUE(impl.PaintsOwnCaption());
    // The border of a window that had one is removed for the custom frame.
    EXPECT_FALSE(dlg.GetStyle() & WS_BORDER);

    const UINT expected[] = {19, 27, 28};   // close, minimize, help
    ASSERT_EQ(3, impl.GetCaptionButtons().GetCount());
    const CRect caption = impl.CaptionRectInWindow();
    int right = caption.right;
    POSITION pos = impl.GetCaptionButtons().GetHeadPosition();
    for (UINT hit : expected) {
        auto* pButton = static_cast<CZUDPFrameCaptionButton*>(impl.GetCaptionButtons().GetNext(pos));
        EXPECT_EQ(hit, pButton->GetHitCode());
        EXPECT_EQ(right, pButton->GetRect().right);
        EXPECT_EQ(18, pButton->GetRect().Width());
        EXPECT_EQ(std::min(14, caption.Height() - 2), pButton->GetRect().Height());
        right -= 18;
    }
    dlg.DestroyWindow();
}

TEST_F(CaptionTest, AClickBecomesTheSystemCommandOnlyWhenReleasedOverTheButton)
{
    CZUDPVisualManager::SetDefaultManager(RUNTIME_CLASS(CCaptionManager));
    CFixtureDialog dlg(nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    dlg.SetVisualManagerLook(TRUE, TRUE);
    ASSERT_TRUE(dlg.Make());
    CZUDPDlgImpl& impl = dlg.GetImpl();
    CZUDPFrameCaptionButton* pMinimize = impl.FindCaptionButton(27);
    ASSERT_NE(nullptr, pMinimize);
    trovtest::PumpPending();
    UINT command = 0;
    while (SysCommandPosted(dlg.m_hWnd, &command)) {
    }

    // Press, move off, release: nothing.
    const CPoint over = Centre(dlg, pMinimize);
    impl.OnNcMouseMove(27, over);
    EXPECT_EQ(27u, impl.GetHotCaptionButton());
    impl.OnLButtonDown(CPoint());
    EXPECT_TRUE(pMinimize->m_bPushed);
    impl.OnNcMouseMove(HTCAPTION, over + CPoint(-200, 0));
    EXPECT_EQ(0u, impl.GetHotCaptionButton());
    impl.OnLButtonUp(CPoint());
    EXPECT_FALSE(pMinimize->m_bPushed);
    EXPECT_FALSE(SysCommandPosted(dlg.m_hWnd, &command));

    // Press and release over it: the command is posted.
    impl.OnNcMouseMove(27, over);
    impl.OnLButtonDown(CPoint());
    impl.OnLButtonUp(CPoint());
    ASSERT_TRUE(SysCommandPosted(dlg.m_hWnd, &command));
    EXPECT_EQ((UINT)SC_MINIMIZE, command);
    EXPECT_EQ(0u, impl.GetHotCaptionButton());

    // A greyed close is disabled and never becomes hot.
    ::EnableMenuItem(::GetSystemMenu(dlg.m_hWnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    impl.SyncCaptionButtonsWithSystemMenu();
    CZUDPFrameCaptionButton* pClose = impl.FindCaptionButton(19);
    ASSERT_NE(nullptr, pClose);
    EXPECT_FALSE(pClose->m_bEnabled);
    impl.OnNcMouseMove(19, Centre(dlg, pClose));
    EXPECT_EQ(0u, impl.GetHotCaptionButton());
    dlg.DestroyWindow();
}

// A person's mouse on the minimize button of a dialog's own caption,
// through the dialog's loop: the system's hit test finds the button, the
// move over it makes it hot, and a click there minimizes the dialog; a
// press that leaves the button before it is let go does nothing.
TEST_F(CaptionTest, TheMouseOnACaptionButtonMinimizesTheDialogOnlyWhenLetGoOverIt)
{
    CZUDPVisualManager::SetDefaultManager(RUNTIME_CLASS(CCaptionManager));
    const struct {
        const char* name;
        bool leaveBeforeRelease;
        bool minimized;
    } cases[] = {{"let go over the button", false, true}, {"let go off the button", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFixtureDialog dlg(nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE);
        dlg.SetVisualManagerLook(TRUE, TRUE);
        ASSERT_TRUE(dlg.Make());
        dlg.SetWindowPos(nullptr, 200, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        CZUDPFrameCaptionButton* pMinimize = dlg.GetImpl().FindCaptionButton(27);
        ASSERT_NE(nullptr, pMinimize);
        const CPoint over = Centre(dlg, pMinimize);
        const bool leave = c.leaveBeforeRelease;
        trovtest::UserInput mouse(trovtest::UserInput::Delivery::Posted);
        trovtest::CScriptedApp app;
        const std::vector<trovtest::CScriptedApp::Step> steps = {
            [&] {
                app.Check(mouse.HitTest(over) == 27, "the system's hit test finds no minimize button");
                mouse.MoveTo(over, 0);
            },
            [&] {
                app.Check(dlg.GetImpl().GetHotCaptionButton() == 27, "the button under the mouse is not hot");
                mouse.Press(over);
                const CPoint release = leave ? over + CPoint(-150, 40) : over;
                if (leave)
                    mouse.MoveTo(release);
                mouse.Release(release);
            },
            [&] { app.Check(::GetCapture() != dlg.m_hWnd, "the dialog keeps the capture"); },
        };
        const std::vector<std::string> failures = app.RunScript(&dlg, steps);
        EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
        EXPECT_EQ(c.minimized, dlg.IsIconic() != FALSE);
        dlg.DestroyWindow();
    }
}

// A sheet of the program's own in the full look (its own caption) that
// deletes itself as its window ends.
class CSelfDeletingCaptionSheet : public CZUDPPropertySheet {
public:
    CSelfDeletingCaptionSheet() : CZUDPPropertySheet("Caption sheet")
    {
        SetVisualManagerLook(TRUE, TRUE);
        AddPage(&m_page);
    }

protected:
    void PostNcDestroy() override
    {
        CZUDPPropertySheet::PostNcDestroy();
        delete this;
    }

private:
    CEndingSheetPage m_page;
};

// The user right-clicks the sheet's own caption, and its system menu shows
// there; while it shows, the sheet ends (a timer of the program's, its
// owner closed: here the menu's stand-in ends it through its object) and
// its object goes.  The click was the menu's: nothing of the sheet is read
// after it went (its memory faults when it is).
TEST_F(CaptionTest, ASheetEndedWhileItsCaptionsSystemMenuShowsIsNotReadAfter)
{
    CZUDPVisualManager::SetDefaultManager(RUNTIME_CLASS(CCaptionManager));
    CSelfDeletingCaptionSheet* pSheet = nullptr;
    {
        trovtest::FreedBlocksFaultOnThisThread faultAfterDelete;
        pSheet = new CSelfDeletingCaptionSheet;
    }
    ASSERT_TRUE(pSheet->Create(nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE));
    const HWND hSheet = pSheet->m_hWnd;
    ASSERT_TRUE(pSheet->GetImpl().PaintsOwnCaption());
    CRect rectWindow;
    pSheet->GetWindowRect(&rectWindow);
    const CPoint ptCaption(rectWindow.left + rectWindow.Width() / 3, rectWindow.top + pSheet->GetImpl().CaptionHeight() / 2);
    ASSERT_EQ(LRESULT(HTCAPTION), pSheet->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptCaption.x, ptCaption.y)));

    bool bMenuShown = false;
    ScopedSeam<BOOL(HMENU, UINT, int, int, HWND, const RECT*)> menu(
        g_frameworkSeams.trackPopupMenu, [&](HMENU, UINT, int, int, HWND hWndOwner, const RECT*) -> BOOL {
            bMenuShown = hWndOwner == hSheet;
            if (CWnd* pWnd = CWnd::FromHandlePermanent(hSheet))
                pWnd->DestroyWindow();
            return 0;
        });
    ::PostMessageA(hSheet, WM_NCRBUTTONUP, HTCAPTION, MAKELPARAM(ptCaption.x, ptCaption.y));
    trovtest::PumpUntil([&] { return !::IsWindow(hSheet); });
    trovtest::PumpPending();
    EXPECT_TRUE(bMenuShown) << "the caption's system menu showed";
    EXPECT_FALSE(::IsWindow(hSheet));
}

TEST_F(CaptionTest, TheBaseManagerKeepsTheSystemCaption)
{
    CFixtureDialog dlg(nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    dlg.SetVisualManagerLook(TRUE, TRUE);
    ASSERT_TRUE(dlg.Make());
    CZUDPDlgImpl& impl = dlg.GetImpl();
    EXPECT_FALSE(impl.PaintsOwnCaption());
    EXPECT_EQ(0, impl.GetCaptionButtons().GetCount());
    EXPECT_TRUE(dlg.GetStyle() & WS_BORDER);
    CRect rectWindow;
    dlg.GetWindowRect(&rectWindow);
    EXPECT_EQ(0u, impl.OnNcHitTest(rectWindow.TopLeft() + CPoint(20, 10)));
    EXPECT_FALSE(impl.OnNcPaint());
    dlg.DestroyWindow();
}

} // namespace
