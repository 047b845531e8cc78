// What a library pane tells accessibility clients: the object WM_GETOBJECT
// hands out while the accessibility switch is on, and its answers for the
// pane itself, for its child elements (numbered from 1) and for arguments
// that name neither.
#include "framework/ScopedValue.h"
#include "framework/win/Dialog.h"
#include "ui/commandbars/ZUDPWnd.h"
#include "ui/controls/ZUDPDialog.h"
#include "ui/controls/ZUDPPropertyPage.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A pane with three child elements: each has a name, element 2 also a
// value, a description and the rest; element 2 lies at screen (50, 60).
class CThreeButtonWnd : public CZUDPWnd {
public:
    // Loads one element into the shared m_accessibleInfo, so the record holds whichever element
    // was asked for last. FALSE refuses an id outside 1 to 3; the rows for child 9 expect
    // E_INVALIDARG for it. Only element 2 writes the five optional texts, and nothing here clears
    // them for 1 and 3.
    BOOL UpdateAccessibilityData(long nChildId) override
    {
        if (nChildId < 1 || nChildId > 3)
            return FALSE;
        m_accessibleInfo.m_strName.Format("Button %ld", nChildId);
        m_accessibleInfo.m_nRole = ROLE_SYSTEM_PUSHBUTTON;
        m_accessibleInfo.m_nState = nChildId == 3 ? STATE_SYSTEM_UNAVAILABLE : 0;
        // The edges follow from the id: element 3 gets left 30, top 20, right 38 and bottom 30,
        // which LocationOfSelfAndChild reads back as position (30, 20) and size 8 by 10.
        m_accessibleInfo.m_rectLocation = CRect(10 * int(nChildId), 20, 10 * int(nChildId) + 8, 30);
        if (nChildId == 2) {
            m_accessibleInfo.m_strValue = "on";
            m_accessibleInfo.m_strDescription = "second button";
            m_accessibleInfo.m_strHelp = "presses it";
            m_accessibleInfo.m_strKeyboardShortcut = "Alt+2";
            m_accessibleInfo.m_strDefaultAction = "Press";
        }
        return TRUE;
    }
    // PtInRect counts the left and top edges but not the right and bottom ones, so x runs from 40
    // to 59 and y from 50 to 69. Elsewhere the answer is 0, the value of CHILDID_SELF. This area
    // is separate from m_rectLocation: moving one does not move the other.
    long AccessibleChildFromPoint(CPoint pt) override { return CRect(40, 50, 60, 70).PtInRect(pt) ? 2 : 0; }
    long GetAccessibleChildCount() const override { return 3; }
};

// Gives each test a fresh pane in a parent window, with one accessible object already taken from
// it. Googletest calls TearDown even when an ASSERT in SetUp failed, so the cleanup has to cope
// with a half-built fixture.
class AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Accessible objects travel through COM.
        m_bOle = SUCCEEDED(::OleInitialize(nullptr));
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
        ASSERT_TRUE(m_pane.CreateEx(0, AfxRegisterWndClass(0), "Standard", WS_CHILD | WS_VISIBLE,
                                    CRect(10, 10, 210, 40), &m_parent, 7));
        // By now m_accessibility has switched accessibility on, because members are constructed
        // before SetUp runs. With the switch off the message would answer 0 and the assertion
        // below would fail.
        m_pAcc = ObjectOf(m_pane);
        ASSERT_NE(nullptr, m_pAcc);
    }
    void TearDown() override
    {
        // The reference goes before OleUninitialize, since an interface pointer must not be used
        // once COM is shut down on the thread. It is null if SetUp stopped early.
        if (m_pAcc != nullptr)
            m_pAcc->Release();
        // After a test that destroyed the pane itself, CWnd::DestroyWindow finds no handle and
        // returns FALSE.
        m_pane.DestroyWindow();
        m_parent.DestroyWindow();
        // S_FALSE, the answer when the thread was already initialized, counts as success too and
        // needs its own OleUninitialize; only a failed call must not be balanced.
        if (m_bOle)
            ::OleUninitialize();
    }

    // Takes the route a client takes: WM_GETOBJECT yields a marshalled result, and
    // ObjectFromLresult turns it into an interface pointer. The caller owns the reference and has
    // to release it.
    static IAccessible* ObjectOf(CWnd& wnd)
    {
        const LRESULT lResult = wnd.SendMessage(WM_GETOBJECT, 0, (LPARAM)OBJID_CLIENT);
        // Zero means the window offers no object and a negative value is an error code; only a
        // positive result can be exchanged.
        if (lResult <= 0)
            return nullptr;
        IAccessible* pAcc = nullptr;
        ::ObjectFromLresult(lResult, __uuidof(IAccessible), 0, (void**)&pAcc);
        return pAcc;
    }
    static VARIANT Long(long value)
    {
        VARIANT v;
        ::VariantInit(&v);
        v.vt = VT_I4;
        v.lVal = value;
        return v;
    }
    static VARIANT Short(short value)
    {
        VARIANT v;
        ::VariantInit(&v);
        v.vt = VT_I2;
        v.iVal = value;
        return v;
    }
    static VARIANT Empty()
    {
        VARIANT v;
        ::VariantInit(&v);
        return v;
    }
    // Takes ownership of the string and frees it. A null BSTR comes back as empty text, so a
    // caller that must tell null from empty has to test the pointer first. Each character is
    // narrowed to char, which suits the ASCII texts used here.
    static std::string Text(BSTR bstr)
    {
        std::string text;
        for (UINT i = 0; bstr != nullptr && i < ::SysStringLen(bstr); ++i)
            text += char(bstr[i]);
        ::SysFreeString(bstr);
        return text;
    }

    bool m_bOle = false;
    ScopedValue<BOOL> m_accessibility{g_uiEnvironment.m_accessibility, TRUE};
    CWnd m_parent;
    CThreeButtonWnd m_pane;
    IAccessible* m_pAcc = nullptr;
};

// Which child a VARIANT names, as the table rows below use it.
enum Target { kSelf, kChild2, kChild9, kNegative, kOtherZero, kOtherNonZero };

VARIANT Arg(Target target)
{
    VARIANT v;
    ::VariantInit(&v);
    switch (target) {
    case kSelf:
        v.vt = VT_I4, v.lVal = CHILDID_SELF;
        break;
    case kChild2:
        v.vt = VT_I4, v.lVal = 2;
        break;
    case kChild9:
        v.vt = VT_I4, v.lVal = 9;
        break;
    case kNegative:
        v.vt = VT_I4, v.lVal = -4;
        break;
    case kOtherZero:
        break;   // VT_EMPTY
    case kOtherNonZero:
        v.vt = VT_I2, v.iVal = 5;
        break;
    }
    return v;
}

const char* Name(Target target)
{
    // Indexed by the enumerator, so the order has to match Target: kChild9 is 2 and picks "child
    // 9". A new Target needs its text at the same position, or the failure messages name the wrong
    // case.
    static const char* names[] = {"self", "child 2", "child 9", "negative", "other type, zero", "other type, value"};
    return names[target];
}

} // namespace

// The text answers, one table per method: the result and the text.
TEST_F(AccessibilityTest, TextAnswersForSelfChildrenAndOtherArguments)
{
    using Getter = HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT, BSTR*);
    // The getters do not agree on odd arguments, and the rows pin each answer. The id -4 gives
    // S_OK with empty text for the name but S_FALSE for help and shortcut; a VT_I2 of 5 gives S_OK
    // for the name, S_FALSE for the description and E_INVALIDARG for help, shortcut and default
    // action.
    struct Row {
        const char* method;
        Getter get;
        Target target;
        HRESULT hr;
        const char* text;
    } rows[] = {
        {"name", &IAccessible::get_accName, kSelf, S_OK, "Standard"},
        {"name", &IAccessible::get_accName, kChild2, S_OK, "Button 2"},
        {"name", &IAccessible::get_accName, kChild9, E_INVALIDARG, ""},
        {"name", &IAccessible::get_accName, kNegative, S_OK, ""},
        {"name", &IAccessible::get_accName, kOtherNonZero, S_OK, ""},
        {"value", &IAccessible::get_accValue, kSelf, S_FALSE, ""},
        {"value", &IAccessible::get_accValue, kChild2, S_OK, "on"},
        {"value", &IAccessible::get_accValue, kOtherZero, S_FALSE, ""},
        {"description", &IAccessible::get_accDescription, kSelf, S_OK, "Standard"},
        {"description", &IAccessible::get_accDescription, kChild2, S_OK, "second button"},
        {"description", &IAccessible::get_accDescription, kOtherNonZero, S_FALSE, ""},
        {"help", &IAccessible::get_accHelp, kSelf, S_OK, "ControlPane"},
        {"help", &IAccessible::get_accHelp, kChild2, S_OK, "presses it"},
        {"help", &IAccessible::get_accHelp, kOtherNonZero, E_INVALIDARG, ""},
        {"help", &IAccessible::get_accHelp, kNegative, S_FALSE, ""},
        {"shortcut", &IAccessible::get_accKeyboardShortcut, kSelf, S_OK, ""},
        {"shortcut", &IAccessible::get_accKeyboardShortcut, kChild2, S_OK, "Alt+2"},
        {"shortcut", &IAccessible::get_accKeyboardShortcut, kNegative, S_FALSE, ""},
        {"shortcut", &IAccessible::get_accKeyboardShortcut, kOtherNonZero, E_INVALIDARG, ""},
        {"default action", &IAccessible::get_accDefaultAction, kSelf, S_FALSE, ""},
        {"default action", &IAccessible::get_accDefaultAction, kChild2, S_OK, "Press"},
        {"default action", &IAccessible::get_accDefaultAction, kOtherNonZero, E_INVALIDARG, ""},
    };
    for (const Row& row : rows) {
        BSTR text = nullptr;
        EXPECT_EQ(row.hr, (m_pAcc->*row.get)(Arg(row.target), &text)) << row.method << ", " << Name(row.target);
        EXPECT_EQ(row.text, Text(text)) << row.method << ", " << Name(row.target);
    }

    // A child without the text answers S_FALSE with nothing.
    for (Getter get : {&IAccessible::get_accValue, &IAccessible::get_accDescription, &IAccessible::get_accHelp,
                       &IAccessible::get_accKeyboardShortcut, &IAccessible::get_accDefaultAction}) {
        BSTR text = nullptr;
        // Element 1 is asked after rows that loaded element 2, so a text of element 2 left in the
        // pane's record would turn up here.
        EXPECT_EQ(S_FALSE, (m_pAcc->*get)(Long(1), &text));
        // Tests the pointer itself, because Text would make null and an empty string look alike.
        EXPECT_EQ(nullptr, text);
    }
    // Every text getter refuses a null output.
    for (Getter get : {&IAccessible::get_accName, &IAccessible::get_accValue, &IAccessible::get_accDescription,
                       &IAccessible::get_accHelp, &IAccessible::get_accKeyboardShortcut,
                       &IAccessible::get_accDefaultAction})
        EXPECT_EQ(E_INVALIDARG, (m_pAcc->*get)(Long(0), nullptr));
}

TEST_F(AccessibilityTest, RoleAndStateAnswers)
{
    // Role and state carry separate results because they part on odd arguments: for -4 and for
    // VT_EMPTY the role is still answered as a push button, while the state gives E_INVALIDARG.
    struct Row {
        Target target;
        HRESULT hrRole;
        long role;
        HRESULT hrState;
        long state;
    } rows[] = {
        {kSelf, S_OK, ROLE_SYSTEM_TOOLBAR, S_OK, STATE_SYSTEM_DEFAULT},
        {kChild2, S_OK, ROLE_SYSTEM_PUSHBUTTON, S_OK, 0},
        {kChild9, E_INVALIDARG, 0, E_INVALIDARG, 0},
        {kNegative, S_OK, ROLE_SYSTEM_PUSHBUTTON, E_INVALIDARG, 0},
        {kOtherZero, S_OK, ROLE_SYSTEM_PUSHBUTTON, E_INVALIDARG, 0},
        {kOtherNonZero, E_INVALIDARG, 0, E_INVALIDARG, 0},
    };
    for (const Row& row : rows) {
        VARIANT result;
        ::VariantInit(&result);
        EXPECT_EQ(row.hrRole, m_pAcc->get_accRole(Arg(row.target), &result)) << Name(row.target);
        if (row.hrRole == S_OK) {
            EXPECT_EQ(VT_I4, result.vt) << Name(row.target);
            EXPECT_EQ(row.role, result.lVal) << Name(row.target);
        }
        ::VariantInit(&result);
        EXPECT_EQ(row.hrState, m_pAcc->get_accState(Arg(row.target), &result)) << Name(row.target);
        if (row.hrState == S_OK) {
            EXPECT_EQ(row.state, result.lVal) << Name(row.target);
        }
    }
    VARIANT result;
    ::VariantInit(&result);
    EXPECT_EQ(S_OK, m_pAcc->get_accState(Long(3), &result));
    EXPECT_EQ(STATE_SYSTEM_UNAVAILABLE, result.lVal);
    EXPECT_EQ(E_INVALIDARG, m_pAcc->get_accRole(Long(0), nullptr));
    EXPECT_EQ(E_INVALIDARG, m_pAcc->get_accState(Long(0), nullptr));
}

// Child ids are element indexes + 1: a hit test over an element answers its
// id (any screen point, negative coordinates included), over empty space
// the pane itself; the id then names the element in every other call.
TEST_F(AccessibilityTest, HitTestAnswersChildIdsThatNameTheElement)
{
    VARIANT hit;
    ::VariantInit(&hit);
    ASSERT_EQ(S_OK, m_pAcc->accHitTest(50, 60, &hit));
    EXPECT_EQ(VT_I4, hit.vt);
    EXPECT_EQ(2, hit.lVal);
    // m_nHit in the pane's record follows the latest hit test: set here by a hit, cleared below by
    // points over empty space.
    EXPECT_TRUE(m_pane.GetAccessibleInfo().m_nHit);
    BSTR name = nullptr;
    ASSERT_EQ(S_OK, m_pAcc->get_accName(hit, &name));
    EXPECT_EQ("Button 2", Text(name));

    // All three points lie outside the pane's window as well, yet the call answers S_OK and the
    // pane itself rather than an empty VARIANT.
    for (CPoint pt : {CPoint(0, 0), CPoint(-50, -60), CPoint(5000, 5)}) {
        ::VariantInit(&hit);
        ASSERT_EQ(S_OK, m_pAcc->accHitTest(pt.x, pt.y, &hit));
        EXPECT_EQ(VT_I4, hit.vt);
        EXPECT_EQ(CHILDID_SELF, hit.lVal) << pt.x << "," << pt.y;
        EXPECT_FALSE(m_pane.GetAccessibleInfo().m_nHit);
    }
    EXPECT_EQ(E_INVALIDARG, m_pAcc->accHitTest(50, 60, nullptr));
}

TEST_F(AccessibilityTest, LocationOfSelfAndChild)
{
    long x = -1, y = -1, cx = -1, cy = -1;
    ASSERT_EQ(S_OK, m_pAcc->accLocation(&x, &y, &cx, &cy, Long(0)));
    // Asked from the window itself instead of written as numbers, so the check holds wherever the
    // system places the pane. The pane answers for itself in screen coordinates, as left, top,
    // width and height.
    const CRect rectWindow = [&] {
        CRect r;
        m_pane.GetWindowRect(&r);
        return r;
    }();
    EXPECT_EQ(rectWindow.left, x);
    EXPECT_EQ(rectWindow.top, y);
    EXPECT_EQ(rectWindow.Width(), cx);
    EXPECT_EQ(rectWindow.Height(), cy);

    ASSERT_EQ(S_OK, m_pAcc->accLocation(&x, &y, &cx, &cy, Long(3)));
    EXPECT_EQ(30, x);
    EXPECT_EQ(20, y);
    EXPECT_EQ(8, cx);
    EXPECT_EQ(10, cy);

    // Other arguments leave the outputs alone; a null output is refused.
    x = y = cx = cy = 77;
    // S_OK here does not mean the outputs were filled: 77 was put in beforehand to show that they
    // keep their old contents. The first and the last output stand for the four.
    for (VARIANT v : {Long(-1), Short(2), Empty()}) {
        EXPECT_EQ(S_OK, m_pAcc->accLocation(&x, &y, &cx, &cy, v));
        EXPECT_EQ(77, x);
        EXPECT_EQ(77, cy);
    }
    EXPECT_EQ(E_INVALIDARG, m_pAcc->accLocation(nullptr, &y, &cx, &cy, Long(0)));
    EXPECT_EQ(E_INVALIDARG, m_pAcc->accLocation(&x, &y, &cx, nullptr, Long(0)));
}

TEST_F(AccessibilityTest, ParentChildrenFocusAndTheRest)
{
    IDispatch* pParent = nullptr;
    EXPECT_EQ(S_OK, m_pAcc->get_accParent(&pParent));
    ASSERT_NE(nullptr, pParent);
    pParent->Release();
    EXPECT_EQ(E_INVALIDARG, m_pAcc->get_accParent(nullptr));

    // The pane serves three simple elements: it counts them, and has no
    // object for any of them (a client asks the pane by id instead of
    // meeting the pane's own object three times).
    long count = -1;
    EXPECT_EQ(S_OK, m_pAcc->get_accChildCount(&count));
    EXPECT_EQ(3, count);
    EXPECT_EQ(E_INVALIDARG, m_pAcc->get_accChildCount(nullptr));

    IDispatch* pChild = nullptr;
    EXPECT_EQ(E_INVALIDARG, m_pAcc->get_accChild(Long(0), &pChild));
    EXPECT_EQ(nullptr, pChild);
    for (long n : {1L, 2L, 3L}) {
        // A non-null filler, never dereferenced, so the check after the call proves that the pane
        // wrote null itself.
        pChild = reinterpret_cast<IDispatch*>(1);
        EXPECT_EQ(S_FALSE, m_pAcc->get_accChild(Long(n), &pChild)) << n;
        EXPECT_EQ(nullptr, pChild);
    }
    EXPECT_EQ(S_FALSE, m_pAcc->get_accChild(Short(2), &pChild)) << "another type is answered as a child";
    EXPECT_EQ(nullptr, pChild);
    for (long n : {4L, -1L}) {
        EXPECT_EQ(E_INVALIDARG, m_pAcc->get_accChild(Long(n), &pChild)) << "not a served child: " << n;
        EXPECT_EQ(nullptr, pChild);
    }
    EXPECT_EQ(E_INVALIDARG, m_pAcc->get_accChild(Long(2), nullptr));

    VARIANT v;
    ::VariantInit(&v);
    EXPECT_EQ(DISP_E_MEMBERNOTFOUND, m_pAcc->get_accFocus(&v));
    EXPECT_EQ(DISP_E_MEMBERNOTFOUND, m_pAcc->get_accSelection(&v));
    EXPECT_EQ(E_INVALIDARG, m_pAcc->get_accFocus(nullptr));
    EXPECT_EQ(E_INVALIDARG, m_pAcc->get_accSelection(nullptr));

    BSTR file = nullptr;
    long topic = 0;
    EXPECT_EQ(S_FALSE, m_pAcc->get_accHelpTopic(&file, Long(0), &topic));
    EXPECT_EQ(S_FALSE, m_pAcc->accNavigate(NAVDIR_NEXT, Long(0), &v));
    EXPECT_EQ(S_FALSE, m_pAcc->accDoDefaultAction(Long(2)));
    BSTR text = ::SysAllocString(L"x");
    EXPECT_EQ(S_FALSE, m_pAcc->put_accName(Long(2), text));
    EXPECT_EQ(S_FALSE, m_pAcc->put_accValue(Long(2), text));
    ::SysFreeString(text);
}

// A pane without a parent cannot name one.
TEST_F(AccessibilityTest, AWindowWithoutParentHasNoAccessibleParent)
{
    CZUDPWnd top;
    ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), "top", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    IAccessible* pAcc = ObjectOf(top);
    ASSERT_NE(nullptr, pAcc);
    IDispatch* pParent = reinterpret_cast<IDispatch*>(1);
    EXPECT_EQ(E_INVALIDARG, pAcc->get_accParent(&pParent));
    pAcc->Release();
    top.DestroyWindow();
}

// The object answers only while its window lives; with the switch off, or
// for a pane that supports no accessibility, there is no object.
TEST_F(AccessibilityTest, NoObjectWithTheSwitchOffAndNoAnswersAfterTheWindowWent)
{
    g_uiEnvironment.m_accessibility = FALSE;
    EXPECT_EQ(0, m_pane.SendMessage(WM_GETOBJECT, 0, (LPARAM)OBJID_CLIENT));
    // On again before the next case, so that the 0 from the silent pane can only come from
    // SupportsAccessibility.
    g_uiEnvironment.m_accessibility = TRUE;

    class CSilentWnd : public CZUDPWnd {
    public:
        BOOL SupportsAccessibility() const override { return FALSE; }
    } silent;
    ASSERT_TRUE(silent.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 10, 10), &m_parent, 8));
    EXPECT_EQ(0, silent.SendMessage(WM_GETOBJECT, 0, (LPARAM)OBJID_CLIENT));
    silent.DestroyWindow();

    m_pane.DestroyWindow();
    BSTR name = nullptr;
    // m_pAcc still holds its reference although the window is gone: the object can be called and
    // reports that it is cut off from its window.
    EXPECT_EQ(CO_E_OBJNOTCONNECTED, m_pAcc->get_accName(Long(0), &name));
    EXPECT_EQ(nullptr, name);
}

// The look messages set the two drawing switches; the visual-manager style
// can also be taken over from a library dialog or property page.
TEST(ZUDPWndTest, LookMessagesAndInheritedStyle)
{
    CZUDPWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    EXPECT_EQ(0, wnd.SendMessage(ZUDM_ONSETCONTROLVMMODE, TRUE));
    EXPECT_TRUE(wnd.IsVisualManagerStyle());
    wnd.SendMessage(ZUDM_ONSETCONTROLVMMODE, 0);
    EXPECT_FALSE(wnd.IsVisualManagerStyle());
    EXPECT_EQ(0, wnd.SendMessage(ZUDM_ONSETCONTROLAERO, TRUE));
    EXPECT_TRUE(wnd.IsOnGlass());

    CZUDPDialog dialog;
    dialog.SetVisualManagerLook(TRUE);
    // At this point the dialog has its look set but no window; the FALSE left by the message above
    // must survive.
    wnd.InheritVisualManagerStyle(&dialog);
    EXPECT_FALSE(wnd.IsVisualManagerStyle()) << "a dialog without a window changes nothing";

    CDialog plainDialog;
    ASSERT_TRUE(plainDialog.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    wnd.InheritVisualManagerStyle(&plainDialog);
    wnd.InheritVisualManagerStyle(nullptr);
    EXPECT_FALSE(wnd.IsVisualManagerStyle()) << "neither a library dialog nor a page";

    ASSERT_TRUE(dialog.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    wnd.InheritVisualManagerStyle(&dialog);
    // The expected value is read from the dialog, which now has a window, so the check asks for
    // agreement and not for a fixed setting.
    EXPECT_EQ(dialog.IsVisualManagerStyle(), wnd.IsVisualManagerStyle());
    dialog.DestroyWindow();
    plainDialog.DestroyWindow();
    wnd.DestroyWindow();
}
