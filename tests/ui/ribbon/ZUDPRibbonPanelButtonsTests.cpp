// A panel's two buttons: the default button that stands for a collapsed
// panel (its icon, popup, key tip, accessibility and drawing) and the
// launch button in the panel's caption (size, drawing, key-tip place).
#include "tests/common/ui/RecordingVisualManager.h"
#include "tests/ui/ribbon/RibbonButtonTestSupport.h"
#include "tests/ui/ribbon/RibbonTestFixture.h"
#include "framework/win/Controls.h"
#include "ui/commandbars/ZUDPWnd.h"

#include <gtest/gtest.h>

#include <memory>

using ribbontest::RibbonTest;
using ribbontest::ScreenDpi;
using ribbontest::Surface;

namespace {

// A panel that counts its popup requests and can be collapsed.
class CCountingPanel : public CZUDPRibbonPanel {
public:
    CCountingPanel() : CZUDPRibbonPanel("Clipboard") {}
    // Answers from a flag the test sets, apart from the panel's rectangle, so a test can combine
    // collapsed and laid out as it needs.
    BOOL IsCollapsed() const override { return m_bCollapsed; }
    BOOL IsSpecialPanel() const override { return m_bSpecial; }
    // Takes the place of opening a popup: the request is counted, the asking button remembered and
    // null returned, so the buttons must get by without a menu.
    CZUDPPopupMenu* ShowPopup(CZUDPRibbonDefaultPanelButton* pButton) override
    {
        ++m_popups;
        m_pAskedBy = pButton;
        return nullptr;
    }
    int m_popups = 0;
    CZUDPRibbonDefaultPanelButton* m_pAskedBy = nullptr;
    BOOL m_bCollapsed = FALSE;
    BOOL m_bSpecial = FALSE;
};

using PanelButtonsTest = RibbonTest;

// LoadIcon with a null instance yields a shared system icon, which must not be destroyed; the copy
// is a handle of its own that DestroyIcon may take.
HICON CopiedIcon() { return ::CopyIcon(::LoadIcon(nullptr, IDI_APPLICATION)); }

// Tells whether a handle still names an icon by asking for its description, which fails once the
// icon has been destroyed.
bool IconAlive(HICON hIcon)
{
    ICONINFO info = {};
    // On success the call makes new colour and mask bitmaps that belong to the caller, so both are
    // deleted; otherwise each check would leak two GDI objects.
    if (!::GetIconInfo(hIcon, &info))
        return false;
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    return true;
}

TEST_F(PanelButtonsTest, TheDefaultButtonDestroysItsIconOnlyWhenToldTo)
{
    HICON hKept = CopiedIcon();
    HICON hOwned = CopiedIcon();
    {
        // The inner block ends the buttons' lives before the checks. The panel is declared first
        // and so goes last, after the buttons that point to it.
        CCountingPanel panel;
        CZUDPRibbonDefaultPanelButton keeps(&panel);
        keeps.SetIcon(hKept, FALSE);
        CZUDPRibbonDefaultPanelButton owns(&panel);
        // TRUE hands the icon over to the button, which is why the test itself destroys only hKept
        // at the end.
        owns.SetIcon(hOwned, TRUE);
    }
    EXPECT_TRUE(IconAlive(hKept));
    EXPECT_FALSE(IconAlive(hOwned));
    ::DestroyIcon(hKept);
}

TEST_F(PanelButtonsTest, TheDefaultButtonOpensThePanelEveryWay)
{
    CCountingPanel panel;
    CZUDPRibbonDefaultPanelButton button(&panel);
    button.SetParentWnd(&m_ribbon);
    button.SetRect(CRect(10, 10, 60, 80));
    // A direct call, a click and a mouse press each reach ShowPopup once, which makes the count 3.
    button.OpenMenu();
    button.OnClick(CPoint(20, 20));
    button.OnLButtonDown(CPoint(20, 20));
    EXPECT_EQ(3, panel.m_popups);
    EXPECT_EQ(&button, panel.m_pAskedBy);
    EXPECT_TRUE(button.IsCommandAvailable()) << "its command is the panel's, never refused";
    EXPECT_EQ(&panel, button.GetParentPanel());
}

TEST_F(PanelButtonsTest, TheDefaultButtonsKeyTipOpensOnlyACollapsedPanel)
{
    // A popup is asked for when the panel is collapsed, when its rectangle is empty or when the
    // button is a quick-access copy. Being disabled overrules that: the last row is the collapsed
    // one with only this flag added.
    struct Case {
        const char* what;
        CRect panelRect;
        BOOL collapsed, quickAccess, disabled;
        int popups;
    } cases[] = {
        {"expanded panel: nothing", CRect(0, 0, 100, 90), FALSE, FALSE, FALSE, 0},
        {"collapsed panel", CRect(0, 0, 100, 90), TRUE, FALSE, FALSE, 1},
        {"panel not laid out", CRect(), FALSE, FALSE, FALSE, 1},
        {"quick-access copy of an expanded panel's button", CRect(0, 0, 100, 90), FALSE, TRUE, FALSE, 1},
        {"disabled", CRect(0, 0, 100, 90), TRUE, FALSE, TRUE, 0},
    };
    for (const Case& c : cases) {
        // Panel and button are made anew for each row, so the count starts at 0.
        CCountingPanel panel;
        panel.m_rect = c.panelRect;
        panel.m_bCollapsed = c.collapsed;
        CZUDPRibbonDefaultPanelButton button(&panel);
        button.SetQuickAccessMode(c.quickAccess);
        button.m_bIsDisabled = c.disabled;
        // The result is FALSE in each row, popup or not, so only the count tells the rows apart.
        EXPECT_FALSE(button.OnKeyTip(FALSE)) << c.what;
        EXPECT_EQ(c.popups, panel.m_popups) << c.what;
    }
}

TEST_F(PanelButtonsTest, AccessibilityOfThePanelButtons)
{
    CCountingPanel panel;
    panel.m_rect = CRect(5, 5, 105, 95);
    CZUDPRibbonDefaultPanelButton button(&panel);
    button.SetText("Clipboard");
    button.SetParentWnd(&m_ribbon);

    // Expanded (no rectangle): the group of the panel, where the panel is.
    CZUDPAccessibleInfo info;
    ASSERT_TRUE(button.FillAccessibilityData(&m_ribbon, info));
    EXPECT_EQ(ROLE_SYSTEM_TOOLBAR, info.m_nRole);
    EXPECT_STREQ("group", info.m_strValue);
    EXPECT_EQ(0, info.m_nState);
    EXPECT_TRUE(info.m_strDefaultAction.IsEmpty());
    // The location is reported in screen coordinates, so the panel's client rectangle is converted
    // through the ribbon before comparing.
    CRect rectScreen = panel.m_rect;
    m_ribbon.ClientToScreen(&rectScreen);
    EXPECT_EQ(rectScreen, info.m_rectLocation);

    // Collapsed: a drop-down grid that opens.
    button.SetRect(CRect(10, 10, 60, 80));
    // Cleared before each new fill, so that a value left from the previous state cannot satisfy
    // the next checks.
    info.Clear();
    ASSERT_TRUE(button.FillAccessibilityData(&m_ribbon, info));
    EXPECT_EQ(ROLE_SYSTEM_BUTTONDROPDOWNGRID, info.m_nRole);
    EXPECT_NE(0, info.m_nState & STATE_SYSTEM_HASPOPUP);
    EXPECT_EQ(0, info.m_nState & STATE_SYSTEM_PRESSED);
    EXPECT_STREQ("Open", info.m_strDefaultAction);
    // Open: pressed, and it closes.
    CZUDPPopupMenu* pPopup = OpenPlainPopup();
    ASSERT_NE(nullptr, pPopup);
    button.SetDroppedDownMenu(pPopup);
    info.Clear();
    ASSERT_TRUE(button.FillAccessibilityData(&m_ribbon, info));
    EXPECT_NE(0, info.m_nState & STATE_SYSTEM_PRESSED);
    EXPECT_STREQ("Close", info.m_strDefaultAction);
    // The popup is detached again so that the button does not keep a pointer to it past this step.
    button.SetDroppedDownMenu(nullptr);

    // The launch button has a popup (its dialog).
    CZUDPRibbonLaunchButton launch;
    launch.SetID(600);
    launch.SetParentWnd(&m_ribbon);
    info.Clear();
    ASSERT_TRUE(launch.FillAccessibilityData(&m_ribbon, info));
    EXPECT_NE(0, info.m_nState & STATE_SYSTEM_HASPOPUP);
}

TEST_F(PanelButtonsTest, TheDefaultButtonsTooltipAndListEntry)
{
    CCountingPanel panel;
    CZUDPRibbonDefaultPanelButton button(&panel);
    button.SetText("Clipboard");
    // The text is already set here, so the empty tooltip comes from the missing rectangle; with
    // one, the same text is returned.
    EXPECT_TRUE(button.GetToolTipText().IsEmpty()) << "expanded panel";
    button.SetRect(CRect(0, 0, 50, 70));
    EXPECT_STREQ("Clipboard", button.GetToolTipText());

    // A copy takes the panel and its name as tooltip.
    CZUDPRibbonDefaultPanelButton copy;
    // The copy was built without a panel, so both its parent panel and its tooltip can only come
    // from CopyFrom.
    copy.CopyFrom(button);
    EXPECT_EQ(&panel, copy.GetParentPanel());
    EXPECT_STREQ("Clipboard", copy.m_strToolTip);

    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | LBS_HASSTRINGS, CRect(0, 0, 100, 100), &m_frame, 1));
    button.SetID(0xFFFF0001);
    // For a special panel the button keeps itself out of the list: it returns -1 and leaves the
    // count at 0.
    panel.m_bSpecial = TRUE;
    EXPECT_EQ(-1, button.AddToListBox(&list, FALSE));
    EXPECT_EQ(0, list.GetCount());
    list.DestroyWindow();
}

TEST_F(PanelButtonsTest, TheDefaultButtonsIconIsSixteenPixelsScaledCentredAndNotMirrored)
{
    for (int dpi : {96, 120}) {
        ScreenDpi screen(dpi);
        // The half added before the cut to int rounds to the nearest pixel: a scale of 1.25 gives
        // int(20.5) = 20.
        const int side = g_uiEnvironment.GetDpiScale() != 1.0 ? int(16 * g_uiEnvironment.GetDpiScale() + 0.5) : 16;
        CZUDPRibbonDefaultPanelButton button;
        EXPECT_EQ(CSize(side, side), button.GetImageSize(CZUDPBaseRibbonElement::kLargeImage)) << dpi;
        EXPECT_EQ(CSize(side, side), button.GetImageSize(CZUDPBaseRibbonElement::kSmallImage)) << dpi;
    }

    // An icon with a coloured left half: in a right-to-left ribbon it is
    // still drawn with that half on the left, and centred.
    HDC hScreen = ::GetDC(nullptr);
    // Made from the screen DC because a fresh memory DC holds a monochrome bitmap, and a bitmap
    // compatible with that would lose the colours.
    HBITMAP hColour = ::CreateCompatibleBitmap(hScreen, 16, 16);
    HBITMAP hMask = ::CreateBitmap(16, 16, 1, 1, nullptr);
    ::ReleaseDC(nullptr, hScreen);
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        HGDIOBJ hOld = ::SelectObject(dc, hColour);
        dc.FillSolidRect(CRect(0, 0, 16, 16), RGB(0, 0, 255));
        dc.FillSolidRect(CRect(0, 0, 8, 16), RGB(255, 0, 0));
        ::SelectObject(dc, hMask);
        // A black mask means opaque everywhere. The bitmap was created without bits, so its
        // content is undefined until this fill.
        dc.FillSolidRect(CRect(0, 0, 16, 16), RGB(0, 0, 0));
        ::SelectObject(dc, hOld);
    }
    // TRUE asks for an icon rather than a cursor. CreateIconIndirect copies both bitmaps, so the
    // originals can be deleted right after it.
    ICONINFO info = {TRUE, 0, 0, hMask, hColour};
    HICON hIcon = ::CreateIconIndirect(&info);
    ::DeleteObject(hColour);
    ::DeleteObject(hMask);
    ASSERT_NE(nullptr, hIcon);

    // The style is set on the fixture's ribbon and taken off again at the end of the test.
    m_ribbon.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    CCountingPanel panel;
    CZUDPRibbonDefaultPanelButton button(&panel);
    button.SetParentWnd(&m_ribbon);
    // Ownership passes to the button here, so the test has no DestroyIcon for this handle.
    button.SetIcon(hIcon, TRUE);
    Surface surface(40, 40);
    // The ribbon's DC is mirrored as its window is.
    ::SetLayout(surface.Dc().GetSafeHdc(), LAYOUT_RTL);
    button.DrawImage(&surface.Dc(), CZUDPBaseRibbonElement::kLargeImage, CRect(0, 0, 40, 40));
    // Centred: (40 - 16) / 2 = 12, the red half still on the left.
    EXPECT_EQ(RGB(255, 0, 0), surface.Pixel(13, 20));
    // The icon covers 12 to 27, so 13 and 26 lie just inside it and 11 and 28 just outside.
    // Mirrored drawing would swap the red and the blue.
    EXPECT_EQ(RGB(0, 0, 255), surface.Pixel(26, 20));
    EXPECT_EQ(RGB(255, 255, 255), surface.Pixel(11, 20));
    EXPECT_EQ(RGB(255, 255, 255), surface.Pixel(28, 20));
    m_ribbon.ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
}

TEST_F(PanelButtonsTest, ButtonsOfAPanelDrawThroughThePanelsOperations)
{
    uitest::RecordingManagerScope manager;
    manager->draws = false;
    Surface surface(200, 100);
    CCountingPanel panel;
    panel.m_rect = CRect(0, 0, 150, 90);

    CZUDPRibbonDefaultPanelButton button(&panel);
    button.SetRect(CRect(10, 10, 60, 80));
    button.OnDraw(&surface.Dc());
    EXPECT_EQ(1, manager->Count("DrawRibbonDefaultPanelButton"));
    button.DrawOnList(&surface.Dc(), "Clipboard", 20, CRect(0, 0, 150, 20), FALSE, FALSE);
    // Asserted rather than expected because the next line reads the first record, which must
    // exist.
    ASSERT_EQ(1, manager->Count("DrawRibbonDefaultPanelButtonArrow"));
    EXPECT_EQ(CRect(0, 0, 150, 20), manager->Of("DrawRibbonDefaultPanelButtonArrow")[0].rect);

    CZUDPRibbonLaunchButton launch;
    launch.SetID(601);
    launch.OnDraw(&surface.Dc());
    EXPECT_EQ(0, manager->Count("DrawRibbonLaunchButton")) << "no rectangle: nothing";
    launch.SetRect(CRect(130, 70, 145, 85));
    // The panel pointer decides which operation draws the button: with it the launch drawing is
    // used and the ordinary button fill is not called.
    launch.m_pPanel = &panel;
    launch.OnDraw(&surface.Dc());
    EXPECT_EQ(1, manager->Count("DrawRibbonLaunchButton"));
    EXPECT_EQ(0, manager->Count("FillRibbonButton"));
    // Outside a panel it is an ordinary button.
    launch.m_pPanel = nullptr;
    launch.OnDraw(&surface.Dc());
    // The recorder is not cleared in between, so a launch count still at 1 means this last draw
    // added none.
    EXPECT_EQ(1, manager->Count("DrawRibbonLaunchButton"));
    EXPECT_EQ(1, manager->Count("FillRibbonButton"));
}

TEST_F(PanelButtonsTest, TheLaunchButtonSizesByItsPanelAndHangsItsKeyTipUnderIt)
{
    Surface surface(200, 100);
    CCountingPanel panel;
    panel.m_rect = CRect(0, 0, 150, 90);
    CZUDPRibbonLaunchButton launch;
    launch.SetID(602);
    launch.SetKeys("FN");
    launch.SetParentWnd(&m_ribbon);
    EXPECT_NE(CSize(0, 0), launch.GetRegularSize(&surface.Dc())) << "alone: an ordinary button";
    launch.m_pPanel = &panel;
    EXPECT_EQ(CSize(0, 0), launch.GetRegularSize(&surface.Dc())) << "the panel gives it its place";
    EXPECT_EQ(&panel, launch.GetParentPanel());

    EXPECT_TRUE(launch.GetKeyTipRect(&surface.Dc(), FALSE).IsRectEmpty()) << "no rectangle yet";
    launch.SetRect(CRect(130, 70, 145, 85));
    const CSize tip = launch.GetKeyTipSize(&surface.Dc());
    // An empty size would turn the rectangle expected below into an empty one and let the
    // comparison prove nothing.
    ASSERT_NE(CSize(0, 0), tip);
    // The tip's right edge meets the panel's right edge, 150, and its top meets the button's
    // bottom, 85. A tip of 20 x 16 would lie at (130, 85, 150, 101).
    EXPECT_EQ(CRect(150 - tip.cx, 85, 150, 85 + tip.cy), launch.GetKeyTipRect(&surface.Dc(), FALSE));

    // Clicked outside a popup it sends its command.
    launch.OnClick(CPoint(135, 75));
    ASSERT_NE(nullptr, m_frame.Last(WM_COMMAND));
    // WM_COMMAND carries the command ID in the low word of wParam.
    EXPECT_EQ(602u, LOWORD(m_frame.Last(WM_COMMAND)->wParam));
}

} // namespace
