// The ribbon element base: texts and keys, tooltips from the string table
// and with accelerators, display modes, commands and the MDI window-list
// entry, customization lists and searches, accessibility records, and the
// record of the popup dropped from an element, both ways, until either
// goes.
#include "tests/ui/ribbon/RibbonTestFixture.h"

#include "framework/win/Controls.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ui/RecordingVisualManager.h"
#include "tests/ui/ribbon/BaseRibbonElementTestResources.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPWnd.h"
#include "ui/foundation/ZUDPDrawOnGlass.h"
#include "ui/foundation/ZUDPKeyboardManager.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using ribbontest::CPanelPopup;
using ribbontest::RibbonTest;

namespace {

// An element whose capabilities the test sets; it counts its redraws.
class CBaseTestElement : public CZUDPBaseRibbonElement {
public:
    // The text goes through SetText, so a line feed in it fills the keys as well: "Text\nT" gives
    // the text "Text" and the keys "T".
    CBaseTestElement(UINT nID = 0, LPCTSTR lpszText = nullptr)
    {
        SetID(nID);
        SetText(lpszText);
    }
    // The three sizes all differ, so the result of GetSize tells which mode it was taken from.
    // None of them uses the device context, which is why the tests may pass null.
    CSize GetRegularSize(CDC*) override { return CSize(40, 60); }
    CSize GetIntermediateSize(CDC*) override { return CSize(40, 20); }
    CSize GetCompactSize(CDC*) override { return CSize(20, 20); }
    void OnDraw(CDC*) override {}
    BOOL HasLargeMode() const override { return m_large; }
    BOOL HasIntermediateMode() const override { return m_intermediate; }
    BOOL HasCompactMode() const override { return m_compact; }
    BOOL HasMenu() const override { return m_menu; }
    void Redraw() override
    {
        // Counted ahead of the base call, so a redraw is counted whether or not the base finds a
        // window to draw in.
        ++m_redraws;
        CZUDPBaseRibbonElement::Redraw();
    }

    // A new element offers all three sizes and has no menu. Tests write these fields directly, and
    // must do so before the call that asks for them.
    BOOL m_large = TRUE, m_intermediate = TRUE, m_compact = TRUE, m_menu = FALSE;
    int m_redraws = 0;
};

std::string Mode(const CZUDPBaseRibbonElement& e)
{
    // Compact is asked first and large is what remains when neither test holds. The result is a
    // std::string so that EXPECT_EQ against a const char* of a table compares the characters and
    // not two pointers.
    return e.IsCompactMode() ? "compact" : e.IsIntermediateMode() ? "intermediate" : "large";
}

// ---- texts and keys ----

TEST(BaseRibbonElementText, TextKeysAndTrimming)
{
    struct Case {
        const char* given;
        const char* text;
        const char* keys;
    } cases[] = {
        {"Paste\nV", "Paste", "V"},
        {"  Cut  ", "Cut", ""},
        {"Find\nF\nD", "Find", "F\nD"},    // a second line feed stays in the keys
        {"  Spaced  \n K ", "Spaced", " K "},   // only the text is trimmed
        {"", "", ""},
        {nullptr, "", ""},
    };
    for (const Case& c : cases) {
        // A new element for each case, so that keys left by one text cannot pass for the result of
        // the next.
        CBaseTestElement element;
        element.SetText(c.given);
        EXPECT_STREQ(c.text, element.GetText()) << (c.given != nullptr ? c.given : "(null)");
        EXPECT_STREQ(c.keys, element.GetKeys()) << (c.given != nullptr ? c.given : "(null)");
    }
}

TEST(BaseRibbonElementText, MnemonicsAndTheirKey)
{
    // StripMnemonics works through the whole text, while MnemonicOf gives up at the first
    // ampersand when it is doubled or last. So the third text is stripped in full to "Save &
    // Close" and still yields 0, not 'C'.
    struct Case {
        const char* text;
        const char* stripped;
        char key;
    } cases[] = {
        {"&Bold", "Bold", 'B'},
        {"R&&D", "R&D", 0},
        {"Save && &Close", "Save & Close", 0},   // the first '&' doubles: no key
        {"Ends with &", "Ends with ", 0},        // nothing after the '&'
        {"Plain", "Plain", 0},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.stripped, CZUDPBaseRibbonElement::StripMnemonics(c.text)) << c.text;
        EXPECT_EQ(c.key, CZUDPBaseRibbonElement::MnemonicOf(c.text)) << c.text;
    }
}

TEST(BaseRibbonElementText, TooltipAndDescriptionFromTheStringTable)
{
    // Each case starts from the same old tip and old description, so the result shows whether a
    // value was replaced or kept. A string that is found replaces both: one with a prompt only
    // empties the tooltip instead of leaving "old tip".
    struct Case {
        const char* what;
        UINT id;
        BOOL fromResources;
        const char* tip;
        const char* description;
    } cases[] = {
        {"prompt and tooltip", IDS_BASE_TEST_COPY, TRUE, "Copy", "Copy the selection"},
        {"a doubled '&' in the tooltip", IDS_BASE_TEST_SAVE_CLOSE, TRUE, "Save & Close", "Save and close the file"},
        {"a prompt only", IDS_BASE_TEST_PROMPT_ONLY, TRUE, "", "Only a prompt"},
        {"no such string: both kept", IDS_BASE_TEST_MISSING, TRUE, "old tip", "old description"},
        {"not from resources: both kept", IDS_BASE_TEST_COPY, FALSE, "old tip", "old description"},
        {"no command: both kept", 0, TRUE, "old tip", "old description"},
        {"command -1: both kept", (UINT)-1, TRUE, "old tip", "old description"},
    };
    for (const Case& c : cases) {
        CBaseTestElement element(c.id, "Text");
        element.SetToolTipText("old tip");
        element.SetDescription("old description");
        element.SetToolTipFromResources(c.fromResources);
        element.UpdateTooltipInfo();
        EXPECT_STREQ(c.tip, element.m_strToolTip) << c.what;
        EXPECT_STREQ(c.description, element.GetDescription()) << c.what;
    }
}

TEST(BaseRibbonElementText, OnlyAnEmptyTooltipIsFilledAfterLayout)
{
    // The tooltip is still empty here, so the first layout loads "Copy" from the string table. The
    // second layout finds "Mine" and has to leave it alone.
    CBaseTestElement element(IDS_BASE_TEST_COPY, "Copy");
    element.OnAfterChangeRect(nullptr);
    EXPECT_STREQ("Copy", element.m_strToolTip);
    element.SetToolTipText("Mine");
    element.OnAfterChangeRect(nullptr);
    EXPECT_STREQ("Mine", element.m_strToolTip);
}

// ---- tooltips with accelerators ----

class BaseRibbonElementTooltipTest : public RibbonTest {
protected:
    void TearDown() override
    {
        if (m_frame.m_hAccelTable != nullptr)
            ::DestroyAcceleratorTable(m_frame.m_hAccelTable);
        // Cleared as soon as the table is destroyed, because the frame lives on into the base
        // teardown and must not keep a dead handle. The caches are freed as well, so that Ctrl+B
        // from this table does not show up in a later test.
        m_frame.m_hAccelTable = nullptr;
        CZUDPKeyboardManager::FreeAcceleratorCaches();
        RibbonTest::TearDown();
    }
};

TEST_F(BaseRibbonElementTooltipTest, QuickAccessCopyShowsItsTextAndTheAccelerator)
{
    CBaseTestElement source(4001, "&Bold");
    // With the string table out of play, the texts expected below can come only from the element
    // itself.
    source.SetToolTipFromResources(FALSE);
    source.SetParentCategory(&m_category);
    CBaseTestElement copy;
    copy.CopyFrom(source);
    copy.SetSourceElement(&source);
    copy.SetQuickAccessMode();
    copy.SetParentWnd(&m_ribbon);
    // CopyFrom brought the source's category along. Clearing it leaves the parent window as the
    // copy's way to the ribbon bar and its frame.
    copy.SetParentCategory(nullptr);

    EXPECT_STREQ("Bold", copy.GetToolTipText());
    EXPECT_STREQ("", source.GetToolTipText());   // not a quick-access copy: no text fallback

    // FVIRTKEY with FCONTROL and 'B' is Ctrl+B. The entry's command equals the ID the copy took
    // from its source, and that match is what ties the key to this tooltip.
    ACCEL entry = {FVIRTKEY | FCONTROL, 'B', 4001};
    // TearDown destroys this table, also when a check fails.
    m_frame.m_hAccelTable = ::CreateAcceleratorTableA(&entry, 1);
    EXPECT_STREQ("Bold (Ctrl+B)", copy.GetToolTipText());
    copy.SetShortcutInToolTip(FALSE);
    EXPECT_STREQ("Bold", copy.GetToolTipText());
    copy.SetShortcutInToolTip(TRUE);
    // A dropped-down element has no tooltip at all.
    copy.m_bIsDroppedDown = TRUE;
    EXPECT_STREQ("", copy.GetToolTipText());
}

// ---- display modes ----

TEST(BaseRibbonElementModes, InitialModeReductionAndItsLimits)
{
    // One bit for each size an element offers, so a single number describes it: L | I | C is 7 and
    // L | C is 5. The number also opens the failure text.
    enum Caps { L = 1, I = 2, C = 4 };
    struct Case {
        int caps;
        BOOL inGroup, preferSmall, alwaysLarge;
        const char* initial;
        const char* reduced;        // after ReduceSize(TRUE) once from the initial mode
        const char* reducedTwice;
        BOOL canReduce;             // from the initial mode
        const char* grown;          // ReduceSize(FALSE) from the twice-reduced mode
    } cases[] = {
        {L | I | C, FALSE, FALSE, FALSE, "large", "intermediate", "compact", TRUE, "intermediate"},
        {L | I | C, TRUE, FALSE, FALSE, "compact", "compact", "compact", FALSE, "intermediate"},
        {L | I | C, FALSE, TRUE, FALSE, "compact", "compact", "compact", FALSE, "intermediate"},
        {L | I, FALSE, FALSE, FALSE, "large", "intermediate", "intermediate", TRUE, "intermediate"},
        {I, FALSE, FALSE, FALSE, "intermediate", "intermediate", "intermediate", FALSE, "intermediate"},
        {I, TRUE, FALSE, FALSE, "intermediate", "intermediate", "intermediate", FALSE, "intermediate"},
        {L | C, FALSE, FALSE, FALSE, "large", "large", "large", FALSE, "large"},
        {L | C, TRUE, FALSE, FALSE, "compact", "compact", "compact", FALSE, "large"},
        {L, FALSE, TRUE, FALSE, "large", "large", "large", FALSE, "large"},
        // Always large: never offered for reduction, though ReduceSize
        // itself only asks the mode tests.
        {L | I | C, FALSE, FALSE, TRUE, "large", "intermediate", "compact", FALSE, "intermediate"},
    };
    for (const Case& c : cases) {
        // Declared before the element, so the group is destroyed after the element that points at
        // it.
        CZUDPRibbonElementGroup group;
        CBaseTestElement element;
        element.m_large = (c.caps & L) != 0;
        element.m_intermediate = (c.caps & I) != 0;
        element.m_compact = (c.caps & C) != 0;
        element.SetAlwaysLarge(c.alwaysLarge);
        if (c.inGroup)
            element.SetParentGroup(&group);
        const std::string what = std::to_string(c.caps) + (c.inGroup ? " group" : "") +
                                 (c.preferSmall ? " small" : "") + (c.alwaysLarge ? " always" : "");
        element.SetInitialMode(c.preferSmall);
        EXPECT_EQ(c.initial, Mode(element)) << what;
        // Asked before the first ReduceSize, because the answer depends on the present mode: with
        // L | I | C a large element can shrink, but one that starts compact cannot.
        EXPECT_EQ(c.canReduce, element.CanReduceSize()) << what;
        element.ReduceSize(TRUE);
        EXPECT_EQ(c.reduced, Mode(element)) << what;
        element.ReduceSize(TRUE);
        EXPECT_EQ(c.reducedTwice, Mode(element)) << what;
        element.ReduceSize(FALSE);
        EXPECT_EQ(c.grown, Mode(element)) << what;
    }
}

TEST(BaseRibbonElementModes, SizeFollowsTheModeAndABlockedCommandTakesNone)
{
    CBaseTestElement element(4100);
    // No mode was set yet, and a new element counts as large.
    EXPECT_EQ(CSize(40, 60), element.GetSize(nullptr));
    element.SetIntermediateMode();
    EXPECT_EQ(CSize(40, 20), element.GetSize(nullptr));
    element.SetIntermediateMode(FALSE);
    element.SetCompactMode();
    EXPECT_EQ(CSize(20, 20), element.GetSize(nullptr));
    g_blockedCommands.AddTail(4100);
    EXPECT_EQ(CSize(0, 0), element.GetSize(nullptr));
    // The list is global, so 4100 would stay blocked for later tests. The checks above are EXPECT
    // and not ASSERT, so this line is reached even when one of them fails.
    g_blockedCommands.RemoveAll();
}

TEST(BaseRibbonElementModes, StretchOnlyInLargeMode)
{
    CBaseTestElement element;
    element.m_rect = CRect(0, 10, 40, 30);
    // The height counts from the element's own top: 10 + 50 puts the bottom at 60. In compact mode
    // the call is refused and the rectangle stays as it was; a stretch to 80 would have moved the
    // bottom to 90.
    EXPECT_TRUE(element.StretchVertically(nullptr, 50));
    EXPECT_EQ(CRect(0, 10, 40, 60), element.m_rect);
    element.SetCompactMode();
    EXPECT_FALSE(element.StretchVertically(nullptr, 80));
    EXPECT_EQ(CRect(0, 10, 40, 60), element.m_rect);
}

// ---- parents ----

TEST_F(RibbonTest, OwningRibbonBarAndMenuModeComeFromTheParents)
{
    CBaseTestElement element;
    EXPECT_EQ(nullptr, element.GetOwningRibbonBar());
    element.SetParentCategory(&m_category);
    EXPECT_EQ(&m_ribbon, element.GetOwningRibbonBar());
    EXPECT_EQ(&m_ribbon, element.GetParentWnd());
    EXPECT_FALSE(element.IsInMenuMode());

    CPanelPopup* pPopup = OpenPanelPopup(TRUE);
    ASSERT_NE(nullptr, pPopup);
    CBaseTestElement inMenu;
    // Only the menu bar is given. The ribbon bar has to be found by way of the popup, and menu
    // mode is read from the bar at each call, as switching it off below shows.
    inMenu.SetParentMenuBar(&pPopup->m_panelBar);
    EXPECT_EQ(&m_ribbon, inMenu.GetOwningRibbonBar());
    EXPECT_EQ(&pPopup->m_panelBar, inMenu.GetParentWnd());
    EXPECT_TRUE(inMenu.IsInMenuMode());
    EXPECT_EQ(pPopup, inMenu.GetHostingPopup());
    pPopup->m_panelBar.SetMenuMode(FALSE);
    EXPECT_FALSE(inMenu.IsInMenuMode());

    // A parent window comes first.
    CZUDPRibbonBar other;
    // This bar was never given a window; the pointer alone is enough to win over the menu bar set
    // earlier.
    inMenu.SetParentWnd(&other);
    EXPECT_EQ(&other, inMenu.GetOwningRibbonBar());
    EXPECT_FALSE(inMenu.IsTopLevel());
}

TEST(BaseRibbonElementCopy, CopyTakesTheContentButNotThePlaceOrTheState)
{
    CZUDPRibbonCategory category;
    CZUDPRibbonElementGroup group;
    CBaseTestElement source(4200, "Text\nT");
    // Wider than 32 bits, so on a 64-bit build a copy that passed through a 32-bit value would be
    // noticed.
    source.SetData((DWORD_PTR)0x123456789ABCull);
    // The second argument holds the keys used in a menu, read back below with GetMenuKeys.
    source.SetKeys("T", "M");
    source.SetParentCategory(&category);
    source.SetParentGroup(&group);
    source.SetToolTipText("tip");
    source.SetDescription("description");
    source.SetMenuItemLayout();
    source.SetAlwaysLarge();
    source.m_bIsRadio = TRUE;
    // The rectangle, the checked and highlighted states and the location in the group are set to
    // values a new element does not have. Otherwise the checks that they are not copied would pass
    // for nothing.
    source.m_rect = CRect(1, 2, 3, 4);
    source.m_bIsChecked = TRUE;
    source.m_bIsHighlighted = TRUE;
    source.SetLocationInGroup(2);

    CBaseTestElement copy;
    copy.CopyFrom(source);
    EXPECT_EQ(4200u, copy.GetID());
    EXPECT_EQ((DWORD_PTR)0x123456789ABCull, copy.GetData());
    EXPECT_STREQ("Text", copy.GetText());
    EXPECT_STREQ("M", copy.GetMenuKeys());
    // The parents count as content and come along, so a copy meant for another place has to be
    // given its own parents afterwards.
    EXPECT_EQ(&category, copy.GetParentCategory());
    EXPECT_EQ(&group, copy.GetParentGroup());
    EXPECT_STREQ("tip", copy.m_strToolTip);
    EXPECT_STREQ("description", copy.GetDescription());
    EXPECT_TRUE(copy.IsMenuItemLayout());
    EXPECT_TRUE(copy.IsAlwaysLarge());
    EXPECT_TRUE(copy.IsRadio());
    EXPECT_TRUE(copy.m_rect.IsRectEmpty());
    EXPECT_FALSE(copy.IsChecked());
    EXPECT_FALSE(copy.IsHighlighted());
    EXPECT_EQ(0, copy.GetLocationInGroup());

    // The source of a copy of a copy is the first element.
    CBaseTestElement second;
    // The copy names the source, so naming the copy as the source of a third element has to lead
    // to the first one. Links stay one step long, and no copy depends on another copy staying
    // alive.
    copy.SetSourceElement(&source);
    second.SetSourceElement(&copy);
    EXPECT_EQ(&source, second.GetSourceElement());
}

// ---- commands ----

TEST_F(RibbonTest, NotifyCommandSendsOrPostsToTheFrame)
{
    CBaseTestElement element(4300, "Run");
    element.SetParentCategory(&m_category);
    // Set beforehand so that their clearing can be seen. NotifyCommand is expected to drop all
    // three when it succeeds.
    element.m_bIsHighlighted = element.m_bIsPressed = element.m_bIsFocused = TRUE;
    // FALSE sends the command, so the frame has recorded it by the time the call returns; TRUE,
    // used below, only puts it in the queue.
    EXPECT_TRUE(element.NotifyCommand(FALSE));
    ASSERT_EQ(1, m_frame.Count(WM_COMMAND));
    EXPECT_EQ(4300u, m_frame.Last(WM_COMMAND)->wParam);
    EXPECT_EQ(0, m_frame.Last(WM_COMMAND)->lParam);
    EXPECT_FALSE(element.IsHighlighted() || element.IsPressed() || element.IsFocused());

    // Posted: nothing arrives before the queue is run.
    EXPECT_TRUE(element.NotifyCommand(TRUE));
    EXPECT_EQ(1, m_frame.Count(WM_COMMAND));
    Pump();
    EXPECT_EQ(2, m_frame.Count(WM_COMMAND));
}

TEST_F(RibbonTest, NotifyCommandNeedsACommandAndABarInAFrame)
{
    // Each case lacks one thing the call needs: a real command, or a way to the ribbon bar. A
    // refusal must leave no trace, so the highlight set before the call has to survive it.
    struct Case {
        const char* what;
        UINT id;
        BOOL inCategory;
    } cases[] = {
        {"command 0", 0, TRUE},
        {"command -1", (UINT)-1, TRUE},
        {"no ribbon bar", 4301, FALSE},
    };
    for (const Case& c : cases) {
        CBaseTestElement element(c.id, "Run");
        if (c.inCategory)
            element.SetParentCategory(&m_category);
        element.m_bIsHighlighted = TRUE;
        EXPECT_FALSE(element.NotifyCommand(FALSE)) << c.what;
        EXPECT_TRUE(element.IsHighlighted()) << c.what;
    }
    // A bar without a window has no frame either.
    CZUDPRibbonBar windowless;
    CBaseTestElement element(4302, "Run");
    element.SetParentWnd(&windowless);
    EXPECT_FALSE(element.NotifyCommand(FALSE));
    // The queue is run before counting, so a command that was posted by mistake would be found
    // too.
    Pump();
    EXPECT_EQ(0, m_frame.Count(WM_COMMAND));
}

TEST_F(RibbonTest, QuickAccessCopiesOnTheWayLoseTheirStatesAndTheSourceRuns)
{
    CBaseTestElement source(4310, "Run");
    source.SetParentCategory(&m_category);
    // The source has only the focus and the copy only the highlight and the press, so the checks
    // below show that both elements on the way are cleared.
    source.m_bIsFocused = TRUE;
    CBaseTestElement copy;
    copy.CopyFrom(source);
    copy.SetSourceElement(&source);
    copy.SetQuickAccessMode();
    copy.SetParentWnd(&m_ribbon);
    copy.m_rect = CRect(0, 0, 20, 20);
    copy.m_bIsHighlighted = copy.m_bIsPressed = TRUE;

    EXPECT_TRUE(copy.NotifyCommand(FALSE));
    EXPECT_FALSE(copy.IsHighlighted() || copy.IsPressed() || copy.IsFocused());
    EXPECT_FALSE(source.IsFocused());
    EXPECT_GE(copy.m_redraws, 1);
    // Two elements take part but one command arrives: the copy hands over to its source instead of
    // sending a command of its own as well.
    ASSERT_EQ(1, m_frame.Count(WM_COMMAND));
    EXPECT_EQ(4310u, m_frame.Last(WM_COMMAND)->wParam);
}

// An MDI frame with a ribbon bar child; the window-list entry (0xFF00)
// carries the child window in its user data (pointer-sized).
class BaseRibbonElementMDITest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        ASSERT_TRUE(m_frame.CreateEx(0, AfxRegisterWndClass(0), "mdi frame",
                                     WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 50, 50, 700, 500, nullptr, nullptr));
        // The second member is the ID the MDI client gives to its first child; further children
        // count up from there. It matches the window-list entry the tests build.
        CLIENTCREATESTRUCT ccs = {nullptr, 0xFF00};
        // The client starts at 140, just below the ribbon bar. Its handle is stored in the frame
        // by hand, because the frame and the helpers below reach the client through that member.
        m_frame.m_hWndMDIClient = ::CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                                    0, 140, 700, 360, m_frame.m_hWnd, nullptr,
                                                    ::GetModuleHandleA(nullptr), &ccs);
        ASSERT_NE(nullptr, m_frame.m_hWndMDIClient);
        ASSERT_TRUE(m_ribbon.CreateEx(0, AfxRegisterWndClass(0), "ribbon", WS_CHILD | WS_VISIBLE,
                                      CRect(0, 0, 700, 140), &m_frame, 0));
    }
    void TearDown() override
    {
        // The client, its children and the ribbon bar are child windows and go with the frame,
        // ahead of the C++ objects. The handle is null when SetUp failed before the frame was
        // made.
        if (m_frame.m_hWnd != nullptr)
            m_frame.DestroyWindow();
    }
    // Makes an MDI child through the client, as WM_MDICREATE expects it, and returns its handle,
    // or null on failure. The new child becomes the active one, so the last one made is active
    // when a test begins its work.
    HWND NewChild(const char* title)
    {
        MDICREATESTRUCTA mcs = {};
        mcs.szClass = "MDICHILDTESTCLASS";
        // The class is registered on each call. From the second call on this fails because the
        // class exists already, and the result is ignored since the first registration still
        // serves.
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefMDIChildProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = mcs.szClass;
        ::RegisterClassA(&wc);
        mcs.szTitle = title;
        mcs.hOwner = ::GetModuleHandleA(nullptr);
        mcs.x = mcs.y = mcs.cx = mcs.cy = CW_USEDEFAULT;
        mcs.style = WS_OVERLAPPEDWINDOW;
        return (HWND)::SendMessageA(m_frame.m_hWndMDIClient, WM_MDICREATE, 0, (LPARAM)&mcs);
    }
    HWND ActiveChild() const { return (HWND)::SendMessageA(m_frame.m_hWndMDIClient, WM_MDIGETACTIVE, 0, 0); }

    ribbontest::CRecordingMDIFrame m_frame;
    CZUDPRibbonBar m_ribbon;
};

TEST_F(BaseRibbonElementMDITest, WindowEntryRestoresAndActivatesItsChild)
{
    const HWND hFirst = NewChild("First");
    const HWND hSecond = NewChild("Second");
    ASSERT_NE(nullptr, hFirst);
    ASSERT_NE(nullptr, hSecond);
    ::ShowWindow(hFirst, SW_MINIMIZE);
    ASSERT_TRUE(::IsIconic(hFirst));
    // The first child is both minimized and inactive at this point, so restoring it and activating
    // it can each be seen below.
    ASSERT_EQ(hSecond, ActiveChild());

    CBaseTestElement entry(0xFF00, "&1 First");
    entry.SetParentWnd(&m_ribbon);
    entry.SetData((DWORD_PTR)hFirst);
    EXPECT_TRUE(entry.NotifyCommand(FALSE));
    EXPECT_FALSE(::IsIconic(hFirst));
    EXPECT_EQ(hFirst, ActiveChild());
    // Activating the child takes the place of the command, so the frame is told nothing.
    EXPECT_EQ(0, m_frame.Count(WM_COMMAND));

    // A child that is gone: the frame gets the command itself.
    ::SendMessageA(m_frame.m_hWndMDIClient, WM_MDIDESTROY, (WPARAM)hFirst, 0);
    ASSERT_FALSE(::IsWindow(hFirst));
    // The entry still carries the old handle. It has to be tested when the command runs, not when
    // the handle is stored.
    EXPECT_TRUE(entry.NotifyCommand(FALSE));
    ASSERT_EQ(1, m_frame.Count(WM_COMMAND));
    EXPECT_EQ(0xFF00u, m_frame.Last(WM_COMMAND)->wParam);

    // The handle naming another window by now (a window of its own, not a
    // child of this frame's MDI client): that window is neither restored
    // nor handed to the client; the frame gets the command.
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "another window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 80, 80,
                               200, 150, nullptr, nullptr));
    ::ShowWindow(other.m_hWnd, SW_MINIMIZE);
    // Minimized on purpose: being restored by mistake would change this state, and the check below
    // would see it.
    ASSERT_TRUE(::IsIconic(other.m_hWnd));
    entry.SetData((DWORD_PTR)other.m_hWnd);
    EXPECT_TRUE(entry.NotifyCommand(FALSE));
    EXPECT_TRUE(::IsIconic(other.m_hWnd)) << "another program's window was restored";
    EXPECT_EQ(hSecond, ActiveChild());
    ASSERT_EQ(2, m_frame.Count(WM_COMMAND));
    EXPECT_EQ(0xFF00u, m_frame.Last(WM_COMMAND)->wParam);
    // A child of this client still is one.
    entry.SetData((DWORD_PTR)hSecond);
    EXPECT_TRUE(entry.NotifyCommand(FALSE));
    // The count stays at 2, because activating a real child again sends no command.
    EXPECT_EQ(2, m_frame.Count(WM_COMMAND));
    other.DestroyWindow();
}

// ---- command availability and idle update ----

TEST(BaseRibbonElementCommand, AvailableOnlyForARealCommand)
{
    // 0 and -1 are the two IDs that stand for no command; the tables in these tests use the pair
    // again and again.
    struct Case {
        UINT id;
        BOOL available;
    } cases[] = {{0, FALSE}, {(UINT)-1, FALSE}, {4400, TRUE}};
    for (const Case& c : cases) {
        CBaseTestElement element(c.id);
        EXPECT_EQ(c.available, element.IsCommandAvailable()) << c.id;
    }
}

TEST(BaseRibbonElementCommand, CommandListTakesEachRealIdOnce)
{
    CList<UINT, UINT> commands;
    // 4500 comes twice, with 0 and -1 in between, so the list should end up as 4500, 4501 in the
    // order first seen. Each element dies at the end of its pass, which does no harm since the
    // list holds plain IDs.
    for (UINT id : {4500u, 0u, (UINT)-1, 4501u, 4500u}) {
        CBaseTestElement element(id);
        element.AddCommandToList(commands);
    }
    ASSERT_EQ(2, commands.GetCount());
    EXPECT_EQ(4500u, commands.GetHead());
    EXPECT_EQ(4501u, commands.GetTail());
}

// ---- customization list and searches ----

class BaseRibbonElementListTest : public RibbonTest {
protected:
    void SetUp() override
    {
        RibbonTest::SetUp();
        // There is no LBS_SORT here, so entries stay in the order they were added and the indexes
        // expected by the tests hold. LBS_HASSTRINGS makes the list keep the texts that TextAt
        // reads back. The base SetUp has to come first, as the frame is the parent.
        ASSERT_TRUE(m_list.Create(WS_CHILD | LBS_HASSTRINGS, CRect(0, 0, 200, 200), &m_frame, 1));
    }
    void TearDown() override
    {
        // Done here and not at the end of a test, because an ASSERT that fails leaves the test
        // early and the global list would keep its entries.
        g_blockedCommands.RemoveAll();
        RibbonTest::TearDown();
    }
    CString TextAt(int i) const
    {
        CString s;
        m_list.GetText(i, s);
        return s;
    }
    CListBox m_list;
};

TEST_F(BaseRibbonElementListTest, AddToListBoxLeavesOutWhatIsNoCommandBlockedOrListed)
{
    g_blockedCommands.AddTail(4610);
    // The rows share one list box and depend on their order. An index counts the entries listed so
    // far, and the second 4600 is refused only because the first row put that ID in. A row added
    // in the middle moves the indexes of those after it.
    struct Case {
        const char* what;
        UINT id;
        const char* text;
        BOOL menu;
        int index;      // expected answer; -1 not listed
        const char* toolTip = nullptr;  // set in code
        const char* listed = nullptr;   // the entry's text, when listed
    } cases[] = {
        {"first", 4600, "&First", FALSE, 0, nullptr, "First"},
        {"no command", 0, "Zero", FALSE, -1},
        {"command -1", (UINT)-1, "Minus", FALSE, -1},
        {"recent file, first", 0xE110, "Recent", FALSE, -1},
        {"recent file, last", 0xE11F, "Recent", FALSE, -1},
        {"after the recent files", 0xE120, "After", FALSE, 1},
        {"blocked", 4610, "Blocked", FALSE, -1},
        {"a second of the first", 4600, "Again", FALSE, -1},
        {"with a menu", 4620, "Menu", TRUE, 2},
        {"a second beside one with a menu", 4620, "Menu again", FALSE, 3},
        {"a tooltip set in code loses its mnemonics", 4640, "S&ave", FALSE, 4, "Save && &Close", "Save & Close"},
    };
    // Keeps each element alive until the test ends. The list box holds their addresses as item
    // data, and a later call may have to look at the elements already listed to find a duplicate.
    std::vector<std::unique_ptr<CBaseTestElement>> elements;
    for (const Case& c : cases) {
        elements.push_back(std::make_unique<CBaseTestElement>(c.id, c.text));
        CBaseTestElement& element = *elements.back();
        element.m_menu = c.menu;
        element.SetToolTipFromResources(FALSE);
        if (c.toolTip != nullptr)
            element.SetToolTipText(c.toolTip);
        // FALSE asks for the element alone, without sub-items. The answer is the index of the new
        // entry, or -1 when nothing was added.
        EXPECT_EQ(c.index, element.AddToListBox(&m_list, FALSE)) << c.what;
        // An index of -1 names no entry, so there is no item data to compare.
        if (c.index >= 0) {
            EXPECT_EQ((DWORD_PTR)&element, m_list.GetItemData(c.index)) << c.what;
        }
        if (c.listed != nullptr) {
            EXPECT_STREQ(c.listed, TextAt(c.index)) << c.what;
        }
    }
}

TEST_F(BaseRibbonElementListTest, ListEntryPrefersTheTooltipFromTheStringTable)
{
    CBaseTestElement element(IDS_BASE_TEST_SAVE_CLOSE, "S&ave");
    // The string table still counts for this element, so its tooltip "Save & Close" is listed and
    // not "Save", which the element's own text would give.
    ASSERT_EQ(0, element.AddToListBox(&m_list, FALSE));
    EXPECT_STREQ("Save & Close", TextAt(0));
    CBaseTestElement plain(4630, "R&&D");
    // With the string table switched off and no tooltip set, the entry falls back to the text,
    // where "&&" becomes a single '&'.
    plain.SetToolTipFromResources(FALSE);
    ASSERT_EQ(1, plain.AddToListBox(&m_list, FALSE));
    EXPECT_STREQ("R&D", TextAt(1));
}

TEST_F(BaseRibbonElementListTest, ButtonsListAndFindTheirSubItemsUnlessPrivate)
{
    // Paste(4900){ Paste &Special(4901), No command(0),
    //              Keep Text(4902){ Deep paste(4903) }, Again(4901) }
    auto makeButton = [] {
        // Sub-items are handed over with AddSubItem and not deleted here. Each call builds a new
        // tree, so flags changed by one case do not reach the next, nor the name searches.
        auto pButton = std::make_unique<CZUDPRibbonButton>(4900, "Paste");
        pButton->AddSubItem(new CZUDPRibbonButton(4901, "Paste &Special"));
        pButton->AddSubItem(new CZUDPRibbonButton(0, "No command"));
        auto* pKeep = new CZUDPRibbonButton(4902, "Keep Text");
        pKeep->AddSubItem(new CZUDPRibbonButton(4903, "Deep paste"));
        pButton->AddSubItem(pKeep);
        pButton->AddSubItem(new CZUDPRibbonButton(4901, "Again"));
        return pButton;
    };
    struct Case {
        const char* what;
        BOOL deep, subItemsPrivate;
        std::vector<std::string> listed;
    } cases[] = {
        {"deep: sub-items at any depth, each command once", TRUE, FALSE,
         {"Paste", "Paste Special", "Keep Text", "Deep paste"}},
        {"shallow", FALSE, FALSE, {"Paste"}},
        {"private sub-items", TRUE, TRUE, {"Paste"}},
    };
    for (const Case& c : cases) {
        // Entries hold the addresses of elements from the previous pass, whose button is gone by
        // now, so the list is emptied before anything is added.
        m_list.ResetContent();
        auto pButton = makeButton();
        pButton->SetSubItemsPrivate(c.subItemsPrivate);
        // This reaches the direct sub-items only. 4903, one level deeper, keeps asking the string
        // table, so the expected "Deep paste" relies on there being no tooltip string for that ID.
        for (int i = 0; i < pButton->GetSubItemCount(); ++i)
            pButton->GetSubItem(i)->SetToolTipFromResources(FALSE);
        pButton->SetToolTipFromResources(FALSE);
        // The answer is the index of the button itself, 0 in a deep listing too. Sub-items follow
        // it depth first, so "Deep paste" comes right after "Keep Text", and "Again" is left out
        // because 4901 is already listed.
        EXPECT_EQ(0, pButton->AddToListBox(&m_list, c.deep)) << c.what;
        std::vector<std::string> listed;
        for (int i = 0; i < m_list.GetCount(); ++i)
            listed.push_back((const char*)TextAt(i));
        EXPECT_EQ(c.listed, listed) << c.what;
    }

    // Name searches go through the sub-items; one without a command never
    // matches.
    auto pButton = makeButton();
    // "paste" finds 4901 once, through "Paste Special"; the other button with that ID is called
    // "Again" and does not match. "COMMAND" fits only the text of the sub-item with ID 0, hence
    // the empty result.
    struct Search {
        const char* name;
        std::vector<UINT> found;
    } searches[] = {
        {"paste", {4900, 4901, 4903}},
        {"COMMAND", {}},
        {"deep", {4903}},
    };
    for (const Search& s : searches) {
        CZUDPRibbonElementArray found;
        pButton->CollectByName(s.name, found);
        std::vector<UINT> ids;
        for (INT_PTR i = 0; i < found.GetSize(); ++i)
            ids.push_back(found[i]->GetID());
        EXPECT_EQ(s.found, ids) << s.name;
    }
}

TEST(BaseRibbonElementSearch, CollectByNameMatchesTextThenTooltip)
{
    // An empty name matches nothing, although an empty string is part of any text. The last case
    // needs an ANSI code page in which \xe9 and \xc9 are the lower and upper case of one letter,
    // as in Windows-1252.
    struct Case {
        const char* what;
        UINT id;
        const char* text;
        const char* tip;
        const char* name;
        BOOL found;
    } cases[] = {
        {"inside the text, any case", 4700, "Paste Special", "", "ste sp", TRUE},
        {"tooltip when the text misses", 4701, "Paste", "Insert from clipboard", "CLIPBOARD", TRUE},
        {"neither", 4702, "Paste", "Insert", "copy", FALSE},
        {"empty name", 4703, "Paste", "", "", FALSE},
        {"no command never matches", 0, "Paste", "", "paste", FALSE},
        {"command -1 never matches", (UINT)-1, "Paste", "", "paste", FALSE},
        {"beyond ASCII, upper-cased", 4704, "\xe9t\xe9", "", "\xc9T\xc9", TRUE},
    };
    for (const Case& c : cases) {
        CBaseTestElement element(c.id, c.text);
        element.SetToolTipText(c.tip);
        CZUDPRibbonElementArray found;
        element.CollectByName(c.name, found);
        // One element is asked, so the array holds one entry or none, even where both text and
        // tooltip could match.
        EXPECT_EQ(c.found ? 1 : 0, (int)found.GetSize()) << c.what;
    }
}

TEST(BaseRibbonElementSearch, GroupSearchesDepthFirstAndCollects)
{
    // group: a(4800) , inner{ b(4801, data 7), c(4800) } , d(4802, data 7)
    CZUDPRibbonCategory category;
    // Declared after the category, so the group and its elements go first. The elements are made
    // with new and added to a group, and the test does not delete them itself.
    CZUDPRibbonElementGroup group;
    group.SetParentCategory(&category);
    auto* a = new CBaseTestElement(4800, "A");
    auto* inner = new CZUDPRibbonElementGroup;
    auto* b = new CBaseTestElement(4801, "B");
    auto* c = new CBaseTestElement(4800, "C");
    auto* d = new CBaseTestElement(4802, "D");
    b->SetData(7);
    d->SetData(7);
    AddElementToRibbonGroup(&group, a);
    AddElementToRibbonGroup(inner, b);
    AddElementToRibbonGroup(inner, c);
    // b and c joined the inner group while it had no category yet. They can get one only now, when
    // the inner group is added and passes it down.
    AddElementToRibbonGroup(&group, inner);
    AddElementToRibbonGroup(&group, d);

    EXPECT_EQ(&group, a->GetParentGroup());
    EXPECT_EQ(&category, a->GetParentCategory());
    EXPECT_EQ(&category, b->GetParentCategory());   // the inner group passes its category on
    EXPECT_EQ(a, group.FindByID(4800));
    // b and d both carry 7. b is met first because the search goes into the inner group before it
    // moves on to d.
    EXPECT_EQ(b, group.FindByData(7));
    EXPECT_EQ(d, group.FindByID(4802));
    EXPECT_EQ(nullptr, group.FindByID(4899));
    EXPECT_EQ(c, group.FindByElement(c));

    CZUDPRibbonElementArray byId;
    // Unlike FindByID, which stops at a, this gathers both elements with the ID, in the order the
    // search meets them.
    group.CollectByID(4800, byId);
    ASSERT_EQ(2, (int)byId.GetSize());
    EXPECT_EQ(a, byId[0]);
    EXPECT_EQ(c, byId[1]);
    CZUDPRibbonElementArray all;
    group.CollectAll(all);
    // The four are a, b, c and d; the inner group adds its elements but is not counted itself.
    EXPECT_EQ(4, (int)all.GetSize());
    c->m_bIsPressed = TRUE;
    // c sits in the inner group, so the search for the pressed element has to go down a level too.
    EXPECT_EQ(c, group.GetPressedElement());
    EXPECT_EQ(CSize(0, 0), GetRibbonGroupImageSize(&group));
}

// ---- accessibility ----

TEST_F(RibbonTest, AccessibilityRecordsOfTheBase)
{
    CPanelPopup* pPopup = OpenPanelPopup(TRUE);
    ASSERT_NE(nullptr, pPopup);
    // Serves only to supply the keys "H". The shortcut is put together from Alt, the category's
    // keys and the element's keys, which gives "Alt, H, P" for the first case.
    CZUDPRibbonCategory keyed;
    keyed.SetParentRibbonBar(&m_ribbon);
    keyed.SetKeys("H");
    enum Place { OnRibbon, InMenu, InMenuQuickAccess };
    // Role 43 goes with elements on the ribbon and 12 with those in a menu. The state bit 0x4
    // comes from pressed on the ribbon but from highlighted in a menu: the third case is
    // highlighted on the ribbon and does not have it. Names lose their mnemonics and outer spaces,
    // whether they come from the text or the tooltip.
    struct Case {
        const char* what;
        Place place;
        const char* text;
        const char* tip;
        const char* keys;
        BOOL checked, disabled, pressed, highlighted;
        const char* name;
        int role;
        int state;
        const char* action;
        const char* shortcut;
    } cases[] = {
        {"push button with keys", OnRibbon, "&Paste", "", "P", FALSE, FALSE, FALSE, FALSE, "Paste", 43, 0x100000,
         "Press", "Alt, H, P"},
        {"checked, disabled, pressed", OnRibbon, " Bold ", "", "", TRUE, TRUE, TRUE, FALSE, "Bold", 43,
         0x100000 | 0x10 | 0x1 | 0x4, "Press", ""},
        {"tooltip names a text-less one", OnRibbon, "", " Zoom in ", "", FALSE, FALSE, FALSE, TRUE, "Zoom in", 43,
         0x100000, "Press", ""},
        {"menu item, highlighted, mnemonic as key", InMenu, "&Open", "", "", FALSE, FALSE, FALSE, TRUE, "Open", 12,
         0x100000 | 0x4, "Execute", "Alt, O"},
        {"menu item ending in '&': no key", InMenu, "Odd &", "", "", FALSE, FALSE, FALSE, FALSE, "Odd", 12, 0x100000,
         "Execute", ""},
        {"quick-access copy in a menu: keys only", InMenuQuickAccess, "&Open", "", "", FALSE, FALSE, FALSE, FALSE,
         "Open", 12, 0x100000, "Execute", ""},
    };
    for (const Case& c : cases) {
        CBaseTestElement element(4900, c.text);
        element.SetToolTipText(c.tip);
        element.SetKeys(c.keys);
        element.SetDescription("Describes it");
        element.m_bIsChecked = c.checked;
        element.m_bIsDisabled = c.disabled;
        element.m_bIsPressed = c.pressed;
        element.m_bIsHighlighted = c.highlighted;
        element.m_rect = CRect(10, 20, 50, 40);
        CWnd* pWnd = &m_ribbon;
        if (c.place == OnRibbon) {
            element.SetParentCategory(&keyed);
        } else {
            element.SetParentMenuBar(&pPopup->m_panelBar);
            // Quick-access mode is the only difference between the last case and the menu item
            // with the same text. It keeps the mnemonic from being used as a key, so the shortcut
            // is empty instead of "Alt, O".
            element.SetQuickAccessMode(c.place == InMenuQuickAccess);
            pWnd = &pPopup->m_panelBar;
        }
        CZUDPAccessibleInfo info;
        ASSERT_TRUE(element.FillAccessibilityData(pWnd, info)) << c.what;
        EXPECT_STREQ(c.name, info.m_strName) << c.what;
        EXPECT_EQ(c.role, info.m_nRole) << c.what;
        EXPECT_EQ(c.state, info.m_nState) << c.what;
        EXPECT_STREQ(c.action, info.m_strDefaultAction) << c.what;
        EXPECT_STREQ(c.shortcut, info.m_strKeyboardShortcut) << c.what;
        EXPECT_STREQ("Describes it", info.m_strDescription) << c.what;
        // m_rect is in the client coordinates of the window passed in, while the record holds
        // screen coordinates. The expectation therefore has to be converted through the same
        // window.
        CRect expected = element.m_rect;
        pWnd->ClientToScreen(expected);
        EXPECT_EQ(expected, info.m_rectLocation) << c.what;
    }
}

// ---- the popup record ----

class BaseRibbonElementPopupTest : public RibbonTest {};

TEST_F(BaseRibbonElementPopupTest, RecordingAndForgettingThePopup)
{
    CBaseTestElement element(5000, "Menu");
    element.m_menu = TRUE;
    element.SetParentCategory(&m_category);
    element.m_rect = CRect(10, 10, 60, 60);
    CZUDPPopupMenu* pPopup = OpenPlainPopup();
    ASSERT_NE(nullptr, pPopup);

    // The before-show notification goes out once per opening.
    m_frame.beforeShowAnswer = 77;
    EXPECT_EQ(77, element.OpenMenu());
    EXPECT_EQ(0, element.OpenMenu());
    EXPECT_EQ(1, m_frame.Count(ZUDM_ON_BEFORE_SHOW_RIBBON_ITEM_MENU));
    EXPECT_EQ((LPARAM)&element, m_frame.Last(ZUDM_ON_BEFORE_SHOW_RIBBON_ITEM_MENU)->lParam);

    element.m_bIsPressed = TRUE;
    // Writes both sides of the link: the element gets the popup, and the popup gets the element.
    // The checks below read it from either end.
    element.SetDroppedDownMenu(pPopup);
    EXPECT_TRUE(element.IsDroppedDown());
    EXPECT_EQ(&element, pPopup->GetRibbonElement());
    EXPECT_EQ(pPopup, element.GetDroppedDownMenu());
    EXPECT_EQ(&element, element.GetDroppedDownElement());
    EXPECT_EQ(1, element.m_redraws);
    // Recording clears the notification flag: the next opening tells again.
    EXPECT_EQ(77, element.OpenMenu());
    EXPECT_EQ(2, m_frame.Count(ZUDM_ON_BEFORE_SHOW_RIBBON_ITEM_MENU));

    element.m_bIsHighlighted = TRUE;
    // Null takes the link apart on both sides, clears the three states, tells the frame once with
    // the index -1 and redraws once more, which brings the redraws from 1 to 2.
    element.SetDroppedDownMenu(nullptr);
    EXPECT_FALSE(element.IsDroppedDown() || element.IsPressed() || element.IsHighlighted());
    EXPECT_EQ(nullptr, pPopup->GetRibbonElement());   // the popup lets go too
    ASSERT_EQ(1, m_frame.Count(ZUDM_ON_HIGHLIGHT_RIBBON_LIST_ITEM));
    EXPECT_EQ((WPARAM)-1, m_frame.Last(ZUDM_ON_HIGHLIGHT_RIBBON_LIST_ITEM)->wParam);
    EXPECT_EQ(2, element.m_redraws);
    EXPECT_TRUE(::IsWindow(pPopup->m_hWnd));   // forgetting is not closing
}

TEST_F(BaseRibbonElementPopupTest, ClosingThePopupAnyWayClearsTheElement)
{
    enum How { Dismiss, Close, Destroy, ElementCloses };
    for (How how : {Dismiss, Close, Destroy, ElementCloses}) {
        CBaseTestElement element(5010, "Menu");
        element.SetParentCategory(&m_category);
        element.m_rect = CRect(10, 10, 60, 60);
        CZUDPPopupMenu* pPopup = OpenPlainPopup();
        ASSERT_NE(nullptr, pPopup);
        // The popup object may be deleted along with its window, so after closing only the handle
        // is used, never the pointer.
        const HWND hPopup = pPopup->m_hWnd;
        element.SetDroppedDownMenu(pPopup);
        // Set after the popup is recorded, as they would be while it is open, so that closing has
        // something to clear.
        element.m_bIsPressed = element.m_bIsHighlighted = TRUE;
        // Each pass counts from zero, so the single notification expected below belongs to this
        // way of closing alone.
        m_frame.received.clear();
        switch (how) {
        case Dismiss: pPopup->DismissMenu(FALSE); break;
        case Close: pPopup->SendMessage(WM_CLOSE); break;
        case Destroy: pPopup->DestroyWindow(); break;
        case ElementCloses: element.ClosePopupMenu(); break;
        }
        // The failure text shows the way as a number, from 0 for Dismiss to 3 for ElementCloses.
        EXPECT_FALSE(::IsWindow(hPopup)) << how;
        EXPECT_FALSE(element.IsDroppedDown() || element.IsPressed() || element.IsHighlighted()) << how;
        EXPECT_EQ(nullptr, element.GetDroppedDownMenu()) << how;
        ASSERT_EQ(1, m_frame.Count(ZUDM_ON_HIGHLIGHT_RIBBON_LIST_ITEM)) << how;
        EXPECT_EQ((WPARAM)-1, m_frame.Last(ZUDM_ON_HIGHLIGHT_RIBBON_LIST_ITEM)->wParam) << how;
    }
}

TEST_F(BaseRibbonElementPopupTest, APopupBusyWithACommandStaysAndStaysRecorded)
{
    CBaseTestElement element(5020, "Menu");
    element.SetParentCategory(&m_category);
    CZUDPPopupMenu* pPopup = OpenPlainPopup();
    ASSERT_NE(nullptr, pPopup);
    element.SetDroppedDownMenu(pPopup);
    // Puts the bar in the state it has while it sends a command. Closing is then refused, and the
    // element has to keep its record, or nothing would lead to the popup that is still open.
    pPopup->GetMenuBar()->SetSendingCommand(TRUE);
    element.ClosePopupMenu();
    EXPECT_TRUE(::IsWindow(pPopup->m_hWnd));
    EXPECT_EQ(pPopup, element.GetDroppedDownMenu());
    EXPECT_TRUE(element.IsDroppedDown());
    pPopup->GetMenuBar()->SetSendingCommand(FALSE);
    // The same call succeeds once the flag is off, so the refusal left the link usable.
    element.ClosePopupMenu();
    EXPECT_EQ(nullptr, element.GetDroppedDownMenu());
}

TEST_F(BaseRibbonElementPopupTest, DeletingTheElementClosesItsPopupWhichNeverCallsItAgain)
{
    // Free to close: the popup goes with the element.
    auto* pElement = new CBaseTestElement(5030, "Menu");
    pElement->SetParentCategory(&m_category);
    CZUDPPopupMenu* pPopup = OpenPlainPopup();
    ASSERT_NE(nullptr, pPopup);
    HWND hPopup = pPopup->m_hWnd;
    pElement->SetDroppedDownMenu(pPopup);
    delete pElement;
    EXPECT_FALSE(::IsWindow(hPopup));

    // Busy: the popup stays, without its element; timers and its later
    // destruction do not reach the deleted element (the heap checks see it).
    pElement = new CBaseTestElement(5031, "Menu");
    pElement->SetParentCategory(&m_category);
    pPopup = OpenPlainPopup();
    ASSERT_NE(nullptr, pPopup);
    hPopup = pPopup->m_hWnd;
    pElement->SetDroppedDownMenu(pPopup);
    pPopup->GetMenuBar()->SetSendingCommand(TRUE);
    delete pElement;
    ASSERT_TRUE(::IsWindow(hPopup));
    EXPECT_EQ(nullptr, pPopup->GetRibbonElement());
    // Deleting the element may have told the frame something. Dropping that makes the zero at the
    // end speak only for the timer and the destruction that follow.
    m_frame.received.clear();
    ::SendMessageA(hPopup, WM_TIMER, CZUDPPopupMenu::kAnimationTimer, 0);
    // Switched off before the window is destroyed, so the popup goes the usual way and not as a
    // busy one.
    pPopup->GetMenuBar()->SetSendingCommand(FALSE);
    ::DestroyWindow(hPopup);
    EXPECT_EQ(0, m_frame.Count(ZUDM_ON_HIGHLIGHT_RIBBON_LIST_ITEM));
}

// An element that takes the closing popup up again when it hears the
// popup has gone (as a frame answering the highlight notification may).
class CRetakingElement : public CBaseTestElement {
public:
    using CBaseTestElement::CBaseTestElement;
    LRESULT NotifyHighlight(int nIndex) override
    {
        // Counted before the popup is taken up again, so the number covers each time the element
        // was told.
        ++m_cleared;
        if (m_pRetake != nullptr) {
            CZUDPPopupMenu* pPopup = m_pRetake;
            // Cleared before SetDroppedDownMenu, so the popup is taken up once only. At the next
            // notification the element lets go for good instead of attaching itself again.
            m_pRetake = nullptr;
            SetDroppedDownMenu(pPopup);
        }
        return CBaseTestElement::NotifyHighlight(nIndex);
    }
    CZUDPPopupMenu* m_pRetake = nullptr;
    int m_cleared = 0;
};

TEST_F(BaseRibbonElementPopupTest, APopupTakenUpAgainWhileClosingIsForgottenBeforeItIsDeleted)
{
    CRetakingElement element(5040, "Menu");
    element.SetParentCategory(&m_category);
    CZUDPPopupMenu* pPopup = OpenPlainPopup();
    ASSERT_NE(nullptr, pPopup);
    const HWND hPopup = pPopup->m_hWnd;
    element.SetDroppedDownMenu(pPopup);
    // Set only after the popup was recorded, so the first notification that takes it up again is
    // the one caused by destroying the window.
    element.m_pRetake = pPopup;
    ::DestroyWindow(hPopup);
    EXPECT_FALSE(::IsWindow(hPopup));
    // Told twice: when the window went, and when the object went with the
    // element still attached; the element keeps no pointer to it.
    EXPECT_EQ(2, element.m_cleared);
    EXPECT_EQ(nullptr, element.m_pPopupMenu);
    EXPECT_FALSE(element.IsDroppedDown());
}

TEST_F(BaseRibbonElementPopupTest, ClosingADropDownInAPanelPopupClosesThePanelWhenTheCursorLeftIt)
{
    // The host stays open only in the first case. It closes when the cursor is outside it, and
    // also with the cursor inside when m_bClosedWithChild is set.
    struct Case {
        const char* what;
        BOOL cursorInside;
        BOOL closedWithChild;
        BOOL hostCloses;
    } cases[] = {
        {"cursor inside the panel popup", TRUE, FALSE, FALSE},
        {"cursor outside", FALSE, FALSE, TRUE},
        {"the panel popup asks for it", TRUE, TRUE, TRUE},
    };
    for (const Case& c : cases) {
        CPanelPopup* pHost = OpenPanelPopup(TRUE, CPoint(100, 300));
        ASSERT_NE(nullptr, pHost);
        const HWND hHost = pHost->m_hWnd;
        pHost->m_bClosedWithChild = c.closedWithChild;
        CBaseTestElement element(5040, "In a panel");
        element.SetParentMenuBar(&pHost->m_panelBar);
        element.m_rect = CRect(2, 2, 40, 20);
        CZUDPPopupMenu* pChild = OpenPlainPopup(CPoint(400, 300));
        ASSERT_NE(nullptr, pChild);
        element.SetDroppedDownMenu(pChild);
        // The child was never told about the host. The parent is found through the element it
        // dropped from, whose menu bar belongs to the host.
        EXPECT_EQ(pHost, pChild->FindParentMenu()) << c.what;

        CRect rectHost;
        pHost->GetWindowRect(rectHost);
        // An empty rectangle has no inside, so the centre point would not count as a cursor over
        // the host.
        ASSERT_FALSE(rectHost.IsRectEmpty()) << c.what;
        // The centre is inside the host; 50 pixels past the right and bottom edges is outside it.
        m_cursor = c.cursorInside ? rectHost.CenterPoint() : CPoint(rectHost.right + 50, rectHost.bottom + 50);
        pChild->SendMessage(WM_CLOSE);
        EXPECT_FALSE(element.IsDroppedDown()) << c.what;
        EXPECT_EQ(c.hostCloses, !::IsWindow(hHost)) << c.what;
        // Only the first case gets here. The host is destroyed so that it is not still open when
        // the next case makes its own.
        if (::IsWindow(hHost)) {
            EXPECT_EQ(pHost, g_activePopupMenu) << c.what;   // the panel popup is current again
            ::DestroyWindow(hHost);
        }
    }
}

TEST_F(BaseRibbonElementPopupTest, ACommandChosenInTheDropDownClosesTheChainAndReachesTheFrame)
{
    CPanelPopup* pHost = OpenPanelPopup(TRUE, CPoint(100, 300));
    ASSERT_NE(nullptr, pHost);
    const HWND hHost = pHost->m_hWnd;
    // Made with new but added to no panel, so closing the host does not delete it and the test has
    // to.
    auto* pElement = new CBaseTestElement(5050, "In a panel");
    pElement->SetParentMenuBar(&pHost->m_panelBar);
    pElement->m_rect = CRect(2, 2, 40, 20);
    CZUDPPopupMenu* pChild = OpenPlainPopup(CPoint(400, 300));
    ASSERT_NE(nullptr, pChild);
    const HWND hChild = pChild->m_hWnd;
    pElement->SetDroppedDownMenu(pChild);
    m_cursor = CPoint(410, 310);

    pElement->m_bIsPressed = pElement->m_bIsHighlighted = TRUE;
    // Acts as if an item with command 9001 was chosen in the child. Both popups are gone when the
    // call returns, while the command itself is still in the queue.
    pChild->GetMenuBar()->DispatchItemCommand(9001, nullptr);
    EXPECT_FALSE(::IsWindow(hChild));
    EXPECT_FALSE(::IsWindow(hHost));
    EXPECT_FALSE(pElement->IsDroppedDown() || pElement->IsPressed() || pElement->IsHighlighted());
    ASSERT_EQ(1, m_frame.Count(ZUDM_ON_HIGHLIGHT_RIBBON_LIST_ITEM));
    EXPECT_EQ((WPARAM)-1, m_frame.Last(ZUDM_ON_HIGHLIGHT_RIBBON_LIST_ITEM)->wParam);
    // Deleted before the queue is run, so the command has to reach the frame without the element
    // it came from.
    delete pElement;
    Pump();
    ASSERT_EQ(1, m_frame.Count(WM_COMMAND));
    // In WM_COMMAND only the low word is the command ID; the high word says where the command came
    // from.
    EXPECT_EQ(9001u, LOWORD(m_frame.Last(WM_COMMAND)->wParam));
}

TEST_F(BaseRibbonElementPopupTest, CloseHostingPopupClosesThePopupThatHoldsTheElement)
{
    CPanelPopup* pHost = OpenPanelPopup(FALSE);
    ASSERT_NE(nullptr, pHost);
    const HWND hHost = pHost->m_hWnd;
    CBaseTestElement element(5060, "In a panel");
    element.SetParentMenuBar(&pHost->m_panelBar);
    // The flag is set without any popup recorded, so CloseHostingPopup has to clear it itself and
    // cannot rely on a closing drop-down to do so.
    element.m_bIsDroppedDown = TRUE;
    element.CloseHostingPopup();
    EXPECT_FALSE(element.IsDroppedDown());
    EXPECT_FALSE(::IsWindow(hHost));

    // On the ribbon itself there is nothing to close.
    CBaseTestElement onRibbon(5061, "On the ribbon");
    onRibbon.SetParentCategory(&m_category);
    onRibbon.m_bIsDroppedDown = TRUE;
    onRibbon.CloseHostingPopup();
    EXPECT_FALSE(onRibbon.IsDroppedDown());
    EXPECT_TRUE(::IsWindow(m_frame.m_hWnd));
}

TEST_F(BaseRibbonElementPopupTest, AGroupClosesTheDropDownsOfItsElements)
{
    CZUDPRibbonElementGroup group;
    group.SetParentWnd(&m_ribbon);
    auto* pOpen = new CBaseTestElement(5070, "Open one");
    auto* pOther = new CBaseTestElement(5071, "Other");
    AddElementToRibbonGroup(&group, pOpen);
    AddElementToRibbonGroup(&group, pOther);
    CZUDPPopupMenu* pPopup = OpenPlainPopup();
    ASSERT_NE(nullptr, pPopup);
    const HWND hPopup = pPopup->m_hWnd;
    pOpen->SetDroppedDownMenu(pPopup);
    // The second element has no popup, so the group has to pass over it without harm while it
    // closes the first one's.
    group.ClosePopupMenu();
    EXPECT_FALSE(::IsWindow(hPopup));
    EXPECT_FALSE(pOpen->IsDroppedDown());
}

// ---- key tips of the base ----

TEST_F(RibbonTest, KeyTipRunsAVisibleElementAndNothingForAHiddenOne)
{
    CBaseTestElement element(5100, "Run");
    element.SetParentCategory(&m_category);
    element.m_bIsDisabled = TRUE;
    // A rectangle that is not empty is what makes the element count as visible; further down it is
    // emptied to hide it.
    element.m_rect = CRect(0, 0, 20, 20);
    // A disabled element refuses the key tip and posts nothing, so the single command counted
    // below comes from the second call.
    EXPECT_FALSE(element.OnKeyTip(FALSE));
    element.m_bIsDisabled = FALSE;
    EXPECT_TRUE(element.OnKeyTip(FALSE));
    // Posted: it runs once the key's handling is over.
    EXPECT_EQ(0, m_frame.Count(WM_COMMAND)) << "the command ran inside the key tip";
    Pump();
    EXPECT_EQ(1, m_frame.Count(WM_COMMAND));

    // Hidden, with no panel that holds it (or its panel not collapsed):
    // nothing, and no copy to pass the tip to is looked for.
    element.m_rect.SetRectEmpty();
    element.m_menu = TRUE;
    EXPECT_FALSE(element.OnKeyTip(FALSE));
    Pump();
    // Still the one command from before: the hidden element added none, even after the queue was
    // run.
    EXPECT_EQ(1, m_frame.Count(WM_COMMAND));
}

TEST(BaseRibbonElementKeyTip, KeyTipSizeTakesTheMnemonicInAMenu)
{
    CZUDPRibbonPanelMenuBar menuBar;
    CBaseTestElement element(5110, "&Open");
    element.SetParentMenuBar(&menuBar);
    CWindowDC dc(nullptr);
    // The element was given no keys. Asking for the size in a menu takes 'O' from "&Open" and
    // stores it, which is why GetKeys is checked only after this call.
    const CSize size = element.GetKeyTipSize(&dc);
    EXPECT_STREQ("O", element.GetKeys());
    const CSize o = dc.GetTextExtent("O");
    // The tip is the text plus 10 across and 2 down: a letter of 9 by 16 gives 19 by 18.
    EXPECT_EQ(CSize(o.cx + 10, o.cy + 2), size);

    CBaseTestElement trailing(5111, "Odd &");
    trailing.SetParentMenuBar(&menuBar);
    // With no letter after the '&' there is no key, so the tip takes no room, not even its
    // margins.
    EXPECT_EQ(CSize(0, 0), trailing.GetKeyTipSize(&dc));
    EXPECT_STREQ("", trailing.GetKeys());
}

}  // namespace

namespace {

// A panel that shows only its default button; its popup is the test's.
class CCollapsedTestPanel : public CZUDPRibbonPanel {
public:
    BOOL IsCollapsed() const override { return TRUE; }
    // Stands in for opening the panel: it counts the request and hands back what the test put in
    // popup. That is null at first, which plays the case where no popup opened.
    CZUDPPopupMenu* ShowPopup(CZUDPRibbonDefaultPanelButton*) override
    {
        ++shown;
        return popup;
    }
    CZUDPPopupMenu* popup = nullptr;
    int shown = 0;
};

// A category whose one panel holds every element asked about.
class CSinglePanelCategory : public CZUDPRibbonCategory {
public:
    // Ignores the element and answers with the panel set by the test, so an element can be looked
    // up without being added to any panel.
    CZUDPRibbonPanel* FindPanelWithElement(const CZUDPBaseRibbonElement*) const override { return panel; }
    CZUDPRibbonPanel* panel = nullptr;
};

TEST_F(RibbonTest, KeyTipOfAnElementInACollapsedPanel)
{
    CCollapsedTestPanel panel;
    CSinglePanelCategory category;
    category.SetParentRibbonBar(&m_ribbon);
    // The category only points at the panel, which lives on the stack and is not handed over to
    // it.
    category.panel = &panel;

    // With a menu: the panel opens; the popup has no copy of the element
    // (or no popup opened at all): nothing more happens.
    CBaseTestElement withMenu(5200, "Hidden menu");
    withMenu.m_menu = TRUE;
    withMenu.SetParentCategory(&category);
    // Two rounds: at first popup is null, then an open popup without a copy of the element. In
    // both the panel is asked to open, so shown goes to 1 and then 2, and the key tip still
    // answers FALSE.
    EXPECT_FALSE(withMenu.OnKeyTip(FALSE));
    EXPECT_EQ(1, panel.shown);
    panel.popup = OpenPanelPopup(FALSE);
    ASSERT_NE(nullptr, panel.popup);
    EXPECT_FALSE(withMenu.OnKeyTip(FALSE));
    EXPECT_EQ(2, panel.shown);
    Pump();
    EXPECT_EQ(0, m_frame.Count(WM_COMMAND));

    // Without a menu, inside the panel's popup: the command is posted and
    // the popup closes.
    CPanelPopup* pHost = OpenPanelPopup(TRUE);
    ASSERT_NE(nullptr, pHost);
    const HWND hHost = pHost->m_hWnd;
    // The popup's bar owns its panel: a collapsed one takes the place of
    // the empty one it was made with (the bar never points at a panel
    // being deleted).  The element belongs to that panel and goes with
    // the popup.
    CZUDPRibbonPanel* pEmpty = pHost->m_panelBar.m_pPanel;
    pHost->m_panelBar.m_pPanel = new CCollapsedTestPanel;
    pHost->m_panelBar.m_pPanel->SetParentMenuBar(&pHost->m_panelBar);
    delete pEmpty;
    auto* pElement = new CBaseTestElement(5201, "Hidden command");
    pElement->SetParentMenuBar(&pHost->m_panelBar);
    pHost->m_panelBar.m_pPanel->Add(pElement);
    EXPECT_TRUE(pElement->OnKeyTip(FALSE));
    // The popup is closed when the call returns, and the element went with it. The command counted
    // below was therefore already in the queue and does not need the element any more.
    EXPECT_FALSE(::IsWindow(hHost));
    Pump();
    ASSERT_EQ(1, m_frame.Count(WM_COMMAND));
    EXPECT_EQ(5201u, m_frame.Last(WM_COMMAND)->wParam);
}

}  // namespace

namespace {

TEST_F(RibbonTest, TextOnGlassGlowsAndTurnsWhiteOverAMaximizedOldFrame)
{
    // White is expected only when three things meet: the element sits on the bar itself, the frame
    // is maximized and the system is older than Windows 7. Each other case misses one of them and
    // keeps the colour that was passed in.
    struct Case {
        const char* what;
        BOOL parentWnd;
        BOOL maximized;
        BOOL windows7;
        COLORREF expected;
    } cases[] = {
        {"in a category", FALSE, TRUE, FALSE, RGB(10, 20, 30)},
        {"on the bar, frame not maximized", TRUE, FALSE, FALSE, RGB(10, 20, 30)},
        {"on the bar, maximized, older system", TRUE, TRUE, FALSE, RGB(255, 255, 255)},
        {"on the bar, maximized, newer system", TRUE, TRUE, TRUE, RGB(10, 20, 30)},
    };
    // Holds the global's value and puts it back when the test ends, since the loop overwrites it.
    ScopedValue<BOOL> windows7(g_uiEnvironment.m_isWindows7OrLater);
    for (const Case& c : cases) {
        uitest::RecordingManagerScope manager;
        manager->draws = false;
        g_uiEnvironment.m_isWindows7OrLater = c.windows7;
        m_frame.ShowWindow(c.maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
        CBaseTestElement element(5300, "Title");
        if (c.parentWnd)
            element.SetParentWnd(&m_ribbon);
        else
            element.SetParentCategory(&m_category);
        CWindowDC dc(nullptr);
        {
            // Drawing counts as on glass while this object lives. The inner block ends it before
            // the checks, so neither they nor the next pass run in that state.
            CZUDPDrawOnGlass glass;
            element.DoDrawText(&dc, "Title", CRect(0, 0, 100, 20), DT_SINGLELINE, RGB(10, 20, 30));
        }
        const auto calls = manager->Of("DrawTextOnGlass");
        // ASSERT, because the lines below read the first recorded call and there has to be one.
        ASSERT_EQ(1u, calls.size()) << c.what;
        EXPECT_EQ(10, calls[0].flags.at(1)) << c.what;   // glow size
        // The colour is recorded as an int: RGB(10, 20, 30) is 10 + 20 * 256 + 30 * 65536 =
        // 1971210, and white is 16777215.
        EXPECT_EQ((int)c.expected, calls[0].flags.at(2)) << c.what;
    }
    m_frame.ShowWindow(SW_SHOWNORMAL);

    // Off glass the manager is not asked.
    uitest::RecordingManagerScope manager;
    CBaseTestElement element(5301, "Title");
    CWindowDC dc(nullptr);
    // Made outside the life of a glass object, so the text is drawn the plain way. The positive
    // result shows that something was drawn.
    EXPECT_GT(element.DoDrawText(&dc, "Title", CRect(0, 0, 100, 20), DT_SINGLELINE), 0);
    EXPECT_EQ(0, manager->Count("DrawTextOnGlass"));
}

}  // namespace

namespace {

TEST(BaseRibbonElementList, ListEntryDrawsEnabledWithThePlaceholderBesideTheText)
{
    struct Case {
        const char* what;
        BOOL placeholder;
        BOOL disabled;
    } cases[] = {
        {"placeholder, disabled element", TRUE, TRUE},
        {"placeholder, enabled element", TRUE, FALSE},
        {"no placeholder", FALSE, TRUE},
    };
    // Each pass has its own recording manager, so the calls counted belong to that case alone.
    for (const Case& c : cases) {
        uitest::RecordingManagerScope manager;
        CBaseTestElement element(5400, "Entry");
        element.SetImagePlaceholder(c.placeholder);
        element.m_bIsDisabled = c.disabled;
        CWindowDC dc(nullptr);
        // The 24 is the width kept for the image at the left. From a left edge of 10 the
        // placeholder reaches to 34 and takes the full height of 22, as checked below.
        element.DrawOnList(&dc, "Entry", 24, CRect(10, 0, 200, 22), FALSE, FALSE);
        const auto calls = manager->Of("DrawDefaultImagePlaceholder");
        ASSERT_EQ(c.placeholder ? 1u : 0u, calls.size()) << c.what;
        if (c.placeholder) {
            EXPECT_EQ(CRect(10, 0, 34, 22), calls[0].rect) << c.what;
            // The first flag tells whether the placeholder is drawn as disabled. It is FALSE for
            // the disabled element too, so DrawOnList has to set that state aside while it draws.
            EXPECT_EQ(FALSE, calls[0].flags.at(0)) << c.what;   // drawn as enabled
        }
        EXPECT_EQ(c.disabled, element.IsDisabled()) << c.what;   // and given back
    }
}

}  // namespace
