// The ribbon colour button: its colours by index, swatch sizes and
// palettes, the colour bar under its image (pixels), the swatches and its
// two menu buttons as drawn, the selection shared by buttons of one command
// id, the drop-down's extra buttons and groups, and the other-colours path
// through the library's colour dialog, also when the popup holding the
// button closes during the dialog.
#include "framework/Seam.h"
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/ui/RecordingVisualManager.h"
#include "tests/ui/ribbon/RibbonButtonTestSupport.h"
#include "tests/ui/ribbon/RibbonTestFixture.h"
#include "ui/commandbars/ZUDPCommandBarsSeams.h"
#include "ui/commandbars/ZUDPToolBarColorButton.h"
#include "ui/foundation/ZUDPDrawOnGlass.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonColorButton.h"
#include "ui/ribbon/ZUDPRibbonUndoButton.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"
#include "ui/ribbon/ZUDPRibbonPanelMenu.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using ribbontest::ScreenDpi;
using ribbontest::Surface;

namespace {

// Two buttons of the fixture share kColorID. The third has kOtherID and serves as the control that
// a pick must not reach.
const UINT kColorID = 7401;
const UINT kOtherID = 7402;
const COLORREF kRed = RGB(200, 10, 10);
const COLORREF kBlue = RGB(10, 10, 200);

// A colour list made in place.
struct Colors : CArray<COLORREF, COLORREF> {
    // A CArray can't be copied, so the list is built as a temporary in the call that needs it. It
    // is gone after that statement, and the tests that read the colours later rely on the button
    // holding its own copy.
    Colors(std::initializer_list<COLORREF> list)
    {
        for (COLORREF c : list)
            Add(c);
    }
};

int CountCommands(const ribbontest::CRecordingFrame& frame, UINT nID)
{
    int n = 0;
    // For WM_COMMAND the low word of wParam is the command ID and the high word is a notification
    // code. A posted command is counted only once the messages have been pumped.
    for (const ribbontest::Received& r : frame.received)
        n += r.message == WM_COMMAND && LOWORD(r.wParam) == nID ? 1 : 0;
    return n;
}

// ---------------------------------------------------------------------------
// Colours, sizes and palettes (no window needed)

TEST(RibbonColorButton, ColorsByIndexRunThroughStandardThenDocumentColors)
{
    CZUDPRibbonColorButton button(kColorID, "Colour", -1);
    // The indexes below are built on this count: 19 is the last standard colour and 20 the first
    // document colour. With another count they would mean something else, so the test stops here.
    ASSERT_EQ(20, button.GetStandardColorCount());  // the system's default palette
    button.SetDocumentColors("Document Colors", Colors({RGB(1, 2, 3), RGB(4, 5, 6)}));

    // With 20 standard and 2 document colours the valid indexes are 0 to 21. Both -1 and 22 lie
    // just outside and give (COLORREF)-1, the value that also stands for the automatic colour.
    struct Case {
        int index;
        COLORREF expected;
    } cases[] = {
        {-5, (COLORREF)-1}, {-1, (COLORREF)-1},          {0, button.m_arColors[0]}, {19, button.m_arColors[19]},
        {20, RGB(1, 2, 3)}, {21, RGB(4, 5, 6)}, {22, (COLORREF)-1},        {100000, (COLORREF)-1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, button.GetColorByIndex(c.index)) << "index " << c.index;
}

TEST(RibbonColorButton, SwatchSizeIsScaledBoundedAndMadeTheItemSize)
{
    // At 120 DPI a side of 22 becomes 22 x 1.25 = 27.5, rounded to 28. In the last row the box
    // stays 20 high while the item is 20 - 3 = 17.
    struct Case {
        const char* what;
        int dpi;
        int cx, cy;
        BOOL groupedWithTints;
        CSize box, item;
    } cases[] = {
        {"as given at 96 DPI", 96, 30, 18, FALSE, CSize(30, 18), CSize(30, 18)},
        {"scaled and rounded at 120 DPI", 120, 22, 22, FALSE, CSize(28, 28), CSize(28, 28)},
        {"empty and negative sides become 1", 96, 0, -5, FALSE, CSize(1, 1), CSize(1, 1)},
        {"huge sides are bounded", 96, 100000, 70000, FALSE, CSize(256, 256), CSize(256, 256)},
        {"grouped colours with tints: items 3 lower", 96, 20, 20, TRUE, CSize(20, 20), CSize(20, 17)},
    };
    for (const Case& c : cases) {
        // Declared before the button, so the DPI is in force from the button's construction until
        // it is destroyed.
        ScreenDpi screen(c.dpi);
        CZUDPRibbonColorButton button(kColorID, "Colour", -1);
        // The group is added before the size is set, so that SetColorBoxSize already finds the
        // tints when it works out the item height.
        if (c.groupedWithTints)
            button.AddColorsGroup("Theme", Colors({RGB(1, 1, 1), RGB(2, 2, 2)}), TRUE);
        button.SetColorBoxSize(c.cx, c.cy);
        EXPECT_EQ(c.box, button.GetColorBoxSize()) << c.what;
        EXPECT_EQ(c.item, button.GetIconSize()) << c.what;
    }
}

TEST(RibbonColorButton, PaletteReplacesStandardColorsUnlessGrouped)
{
    CZUDPRibbonColorButton button(kColorID, "Colour", -1);
    // LOGPALETTE declares room for one entry only. The three in more follow it directly in memory,
    // so CreatePalette can read four entries in a row.
    struct {
        LOGPALETTE head;
        PALETTEENTRY more[3];
    } palette = {};
    palette.head.palVersion = 0x300;
    palette.head.palNumEntries = 4;
    const PALETTEENTRY entries[4] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}, {10, 11, 12, 0}};
    palette.head.palPalEntry[0] = entries[0];
    // Entries 1 to 3 are written through more, which keeps each index inside the bounds of its
    // declared array.
    for (int i = 0; i < 3; ++i)
        palette.more[i] = entries[i + 1];
    CPalette pal;
    ASSERT_TRUE(pal.CreatePalette(&palette.head));

    button.SetPalette(&pal);
    ASSERT_EQ(4, button.GetStandardColorCount());
    EXPECT_EQ(RGB(7, 8, 9), button.GetColorByIndex(2));
    EXPECT_EQ(CSize(16, 16), button.GetColorBoxSize());

    // A null palette brings the default colours back, so the count goes from 4 to 20 again.
    button.SetPalette(nullptr);
    EXPECT_EQ(20, button.GetStandardColorCount());

    CZUDPRibbonColorButton grouped(kColorID, "Colour", -1);
    grouped.AddColorsGroup("Mine", Colors({kRed, kBlue}));
    // The button has a group of its own, so the palette is not taken over: the count stays at the
    // group's 2 and index 1 is still kBlue.
    grouped.SetPalette(&pal);
    EXPECT_EQ(2, grouped.GetStandardColorCount());
    EXPECT_EQ(kBlue, grouped.GetColorByIndex(1));
}

TEST(RibbonColorButton, TooltipsNameTheColorOnce)
{
    CZUDPRibbonColorButton button(kColorID, "Colour", -1);
    button.SetDocumentColors("Document Colors", Colors({RGB(255, 0, 128)}));
    CZUDPRibbonPaletteIcon first(&button, 0);
    // Index 20 is the first colour after the 20 standard ones, which makes it the only document
    // colour here.
    CZUDPRibbonPaletteIcon document(&button, 20);
    CZUDPRibbonPaletteIcon menu(&button, CZUDPRibbonPaletteIcon::kMenu);

    // Both sides are turned into std::string so that the characters are compared and not the
    // addresses of two buffers.
    EXPECT_EQ(std::string(ColorTooltipText(button.GetColorByIndex(0))), std::string(button.GetIconToolTip(&first)));
    // The parts are red, green and blue as two hexadecimal digits each: 255 gives FF, 0 gives 00
    // and 128 gives 80.
    EXPECT_EQ(std::string("Hex={FF,00,80}"), std::string(button.GetIconToolTip(&document)));
    EXPECT_EQ(std::string("More"), std::string(button.GetIconToolTip(&menu)));
}

// ---------------------------------------------------------------------------
// Drawing

TEST(RibbonColorButton, ColorBarUnderTheImageShowsTheSelectionInItsFrame)
{
    // The pixel positions below hold for a bar of 5 rows, which is its height at 96 DPI.
    ScreenDpi screen(96);
    const COLORREF kAutomatic = RGB(0, 120, 0);
    const COLORREF kFrame = RGB(0xC5, 0xC5, 0xC5);
    const COLORREF shadow = g_uiEnvironment.m_colorButtonShadow;
    // Inner and edge differ in one row only: the frame shows when the option is on and the
    // automatic colour is selected. A selected colour fills the bar to its edge even with the
    // option on.
    struct Case {
        const char* what;
        COLORREF selected;
        BOOL framed, disabled, evenWidth;
        COLORREF inner, edge;
    } cases[] = {
        {"a colour", kRed, FALSE, FALSE, FALSE, kRed, kRed},
        {"automatic, framed", (COLORREF)-1, TRUE, FALSE, FALSE, kAutomatic, kFrame},
        {"automatic, not framed", (COLORREF)-1, FALSE, FALSE, FALSE, kAutomatic, kAutomatic},
        {"framed option with a colour selected", kBlue, TRUE, FALSE, FALSE, kBlue, kBlue},
        {"disabled", kRed, FALSE, TRUE, FALSE, shadow, shadow},
        {"even button width: one pixel right", kRed, FALSE, FALSE, TRUE, kRed, kRed},
    };
    const CRect rectImage(10, 5, 26, 21);
    for (const Case& c : cases) {
        CZUDPRibbonColorButton button(kColorID, "Colour", -1, c.selected);
        button.EnableAutomaticButton("Automatic", kAutomatic, TRUE, nullptr, TRUE, c.framed);
        button.m_bIsDisabled = c.disabled;
        // Only the width's parity counts here: 41 keeps the bar under the image's columns, 40
        // moves it one pixel to the right.
        button.m_rect = CRect(0, 0, c.evenWidth ? 40 : 41, 30);
        Surface surface(60, 40);
        button.DrawImage(&surface.Dc(), CZUDPBaseRibbonElement::kSmallImage, rectImage);

        // Five rows, from bottom - 4 to the image's bottom row included.
        const int shift = c.evenWidth ? 1 : 0;
        // With the image at 10 to 26 and its bottom at 21, the bar covers columns 10 to 25 and
        // rows 17 to 21. Shifted, it covers columns 11 to 26.
        const int left = rectImage.left + shift;
        const int right = rectImage.right - 1 + shift;
        // The white pixels just above, below and beside the bar pin its size. Two opposite corners
        // give the edge colour, and a point three columns in and two rows up gives the inner one.
        EXPECT_EQ(RGB(255, 255, 255), surface.Pixel(left + 3, rectImage.bottom - 5)) << c.what;
        EXPECT_EQ(RGB(255, 255, 255), surface.Pixel(left + 3, rectImage.bottom + 1)) << c.what;
        EXPECT_EQ(c.edge, surface.Pixel(left, rectImage.bottom - 4)) << c.what;
        EXPECT_EQ(c.edge, surface.Pixel(right, rectImage.bottom)) << c.what;
        EXPECT_EQ(c.inner, surface.Pixel(left + 3, rectImage.bottom - 2)) << c.what;
        EXPECT_EQ(RGB(255, 255, 255), surface.Pixel(left - 1, rectImage.bottom - 2)) << c.what;
        EXPECT_EQ(RGB(255, 255, 255), surface.Pixel(right + 1, rectImage.bottom - 2)) << c.what;
    }
}

TEST(RibbonColorButton, ColorBarGrowsWithTheScreenDpi)
{
    // 5 pixels at 96 DPI, 6 at 120 DPI (5 x 1.25 rounded).
    const struct {
        int dpi;
        int rows;
    } cases[] = {{96, 5}, {120, 6}};
    // The image is taller than in the test before, which leaves room above its bottom row for the
    // taller bar.
    const CRect rectImage(10, 5, 26, 30);
    for (const auto& c : cases) {
        ScreenDpi screen(c.dpi);
        CZUDPRibbonColorButton button(kColorID, "Colour", -1, kRed);
        button.m_rect = CRect(0, 0, 41, 40);
        Surface surface(60, 40);
        button.DrawImage(&surface.Dc(), CZUDPBaseRibbonElement::kSmallImage, rectImage);
        // Column 15 lies within the image's 10 to 26, and the odd button width means no shift, so
        // the red pixels in it are the bar's rows.
        int rows = 0;
        for (int y = 0; y < 40; ++y)
            rows += surface.Pixel(15, y) == kRed ? 1 : 0;
        EXPECT_EQ(c.rows, rows) << c.dpi;
        // The image's bottom row belongs to the bar at both scales, so a bar of the right height
        // in the wrong place fails here.
        EXPECT_EQ(kRed, surface.Pixel(15, rectImage.bottom)) << c.dpi;
    }
}

TEST(RibbonColorButton, PlainImageDrawsNoColorBar)
{
    // This constructor takes a TRUE before the image indexes and makes the button show its plain
    // image. It is given kRed like the others, so a bar would be seen as red pixels.
    CZUDPRibbonColorButton button(kColorID, "Colour", TRUE, -1, -1, kRed);
    button.m_rect = CRect(0, 0, 41, 30);
    Surface surface(60, 40);
    button.DrawImage(&surface.Dc(), CZUDPBaseRibbonElement::kSmallImage, CRect(10, 5, 26, 21));
    EXPECT_FALSE(surface.Has(CRect(0, 0, 60, 40), kRed));
}

TEST(RibbonColorButton, SwatchesOfTintColumnsMeetAndOthersAreInset)
{
    // The recorder stands in as the visual manager for the whole test. It is emptied before each
    // case below, or the count of one swatch would include earlier cases.
    uitest::RecordingManagerScope manager;
    const CRect cell(0, 0, 22, 22);
    // Each swatch keeps 2 pixels free at the left and right. Within a tint column the vertical
    // inset goes, so the rectangles 1 to 22, 0 to 22 and 0 to 21 touch the cells above and below
    // them. An edge is drawn only where the visible column starts or ends.
    struct Case {
        const char* what;
        BOOL tints;         // the first group is a column of tints
        int index;          // -1: the automatic swatch
        BOOL firstRow, lastRow;
        CRect drawn;
        BOOL top, bottom;
    } cases[] = {
        {"no tints anywhere: inset 2", FALSE, 3, TRUE, FALSE, CRect(2, 2, 20, 20), TRUE, TRUE},
        {"tint, first visible row: top edge only", TRUE, 0, TRUE, FALSE, CRect(2, 1, 20, 22), TRUE, FALSE},
        {"tint, middle row: no edges", TRUE, 1, FALSE, FALSE, CRect(2, 0, 20, 22), FALSE, FALSE},
        {"tint, last visible row: bottom edge only", TRUE, 2, FALSE, TRUE, CRect(2, 0, 20, 21), FALSE, TRUE},
        {"outside the tints when tints exist", TRUE, 3, TRUE, TRUE, CRect(2, 0, 20, 21), TRUE, TRUE},
        {"automatic swatch", TRUE, -1, FALSE, FALSE, CRect(2, 2, 20, 20), TRUE, TRUE},
    };
    for (const Case& c : cases) {
        CZUDPRibbonColorButton button(kColorID, "Colour", -1, RGB(3, 3, 3));
        // The automatic colour occurs in neither group, so a swatch filled with RGB(0, 0, 1) can
        // only be the automatic one.
        button.SetAutomaticColor(RGB(0, 0, 1));
        button.AddColorsGroup("Tints", Colors({RGB(1, 1, 1), RGB(2, 2, 2), RGB(3, 3, 3)}), c.tints);
        // Indexes run on through the groups: 0 to 2 are the tints and 3 is this group's colour.
        button.AddColorsGroup("Plain", Colors({RGB(4, 4, 4)}));
        CZUDPRibbonPaletteIcon icon(&button, c.index);
        icon.m_bIsFirstInColumn = c.firstRow;
        icon.m_bIsLastInColumn = c.lastRow;
        manager->Clear();
        Surface surface(30, 30);
        // The automatic swatch is no item of the gallery, so it is drawn without an icon.
        button.DrawIcon(&surface.Dc(), cell, c.index, c.index >= 0 ? &icon : nullptr, (COLORREF)-1);

        auto swatches = manager->Of("DrawRibbonColorButton");
        ASSERT_EQ(1u, swatches.size()) << c.what;
        EXPECT_EQ(c.drawn, swatches[0].rect) << c.what;
        // In the recorded flags, entry 0 is the fill colour, 1 and 2 are the top and bottom edges
        // and 4 is the checked state. Reading with at() throws if an entry is absent.
        const COLORREF fill = c.index >= 0 ? button.GetColorByIndex(c.index) : RGB(0, 0, 1);
        EXPECT_EQ((int)fill, swatches[0].flags.at(0)) << c.what;
        EXPECT_EQ(c.top, swatches[0].flags.at(1)) << c.what;
        EXPECT_EQ(c.bottom, swatches[0].flags.at(2)) << c.what;
        // Only RGB(3, 3, 3) is the selected colour; the automatic swatch is
        // checked only while the automatic colour is selected.
        EXPECT_EQ(c.index == 2, swatches[0].flags.at(4)) << c.what;
    }
}

TEST(RibbonColorButton, MenuButtonsDrawTheColorsIconAndTheAutomaticSwatch)
{
    uitest::RecordingManagerScope manager;
    // No colour is given, so the automatic colour is the selected one, and the automatic menu
    // button below is expected to be checked.
    CZUDPRibbonColorButton owner(kColorID, "Colour", -1);
    owner.SetAutomaticColor(RGB(0, 0, 1));

    CZUDPRibbonColorMenuButton other(CZUDPRibbonColorMenuButton::kOtherColors, &owner, "More Colors...", nullptr);
    other.m_rect = CRect(0, 0, 160, 24);
    Surface surface(170, 30);
    other.OnDraw(&surface.Dc());
    // The icon's red square, somewhere in the image column.
    EXPECT_TRUE(surface.Has(CRect(0, 0, 40, 24), RGB(0xE0, 0x20, 0x20)));
    // The other-colours button shows an icon in place of a swatch, so the recorder must still be
    // without a swatch call at this point.
    EXPECT_EQ(0, manager->Count("DrawRibbonColorButton"));

    CZUDPRibbonColorMenuButton automatic(CZUDPRibbonColorMenuButton::kAutomatic, &owner, "Automatic", nullptr);
    automatic.m_rect = CRect(0, 0, 160, 24);
    automatic.OnDraw(&surface.Dc());
    auto swatches = manager->Of("DrawRibbonColorButton");
    ASSERT_EQ(1u, swatches.size());
    EXPECT_EQ((int)RGB(0, 0, 1), swatches[0].flags.at(0));
    EXPECT_EQ(TRUE, swatches[0].flags.at(4));  // automatic is selected
    // A square, inside the image column.
    EXPECT_EQ(swatches[0].rect.Width(), swatches[0].rect.Height());
    EXPECT_LE(swatches[0].rect.right, 40);

    // This button gets no rectangle. Drawing it must end before anything reaches the visual
    // manager.
    CZUDPRibbonColorMenuButton empty(CZUDPRibbonColorMenuButton::kAutomatic, &owner, "Automatic", nullptr);
    manager->Clear();
    empty.OnDraw(&surface.Dc());
    EXPECT_TRUE(manager->calls.empty());
}

// ---------------------------------------------------------------------------
// On the ribbon: selection, drop-down and the colour dialog

class RibbonColorGalleryTest : public ribbontest::RibbonTest {
protected:
    void SetUp() override
    {
        // The base class has to run first: the category below needs the ribbon, and the message
        // record of the frame is used at the end.
        ribbontest::RibbonTest::SetUp();
        auto* pCategory = new CZUDPRibbonCategory(&m_ribbon, "Home", 0, 0);
        CZUDPRibbonPanel* pPanel = pCategory->AddPanel("Font");
        // All three start with kRed, so any button that took a pick can be told from one that
        // didn't.
        m_pFirst = new CZUDPRibbonColorButton(kColorID, "Colour", -1, kRed);
        m_pSecond = new CZUDPRibbonColorButton(kColorID, "Colour", -1, kRed);
        m_pOther = new CZUDPRibbonColorButton(kOtherID, "Fill", -1, kRed);
        pPanel->Add(m_pFirst);
        pPanel->Add(m_pSecond);
        pPanel->Add(m_pOther);
        m_ribbon.AddCategory(pCategory);
        // Messages caused by the set-up are dropped, so the counts in the tests start at 0.
        m_frame.received.clear();
    }

    // These are plain pointers for looking at the buttons, and the fixture deletes none of them.
    CZUDPRibbonColorButton* m_pFirst = nullptr;
    CZUDPRibbonColorButton* m_pSecond = nullptr;
    CZUDPRibbonColorButton* m_pOther = nullptr;
};

TEST_F(RibbonColorGalleryTest, PickingInOneButtonShowsTheColorInEveryButtonOfTheID)
{
    m_pFirst->SelectColor(kBlue);
    EXPECT_EQ(kBlue, m_pSecond->GetColor());
    EXPECT_EQ(kRed, m_pOther->GetColor());

    // The two bars look the same.
    const CRect rectImage(10, 5, 26, 21);
    Surface first(40, 30), second(40, 30);
    // Both get the same odd width, so neither bar is shifted and one pixel position, (15, 19),
    // lies inside both.
    m_pFirst->m_rect = m_pSecond->m_rect = CRect(0, 0, 41, 30);
    m_pFirst->DrawImage(&first.Dc(), CZUDPBaseRibbonElement::kSmallImage, rectImage);
    m_pSecond->DrawImage(&second.Dc(), CZUDPBaseRibbonElement::kSmallImage, rectImage);
    EXPECT_EQ(kBlue, first.Pixel(15, 19));
    EXPECT_EQ(kBlue, second.Pixel(15, 19));

    // The same is tried from the second button, as neither of the two is the leading one.
    m_pSecond->SelectColor(kRed);
    EXPECT_EQ(kRed, m_pFirst->GetColor());
    EXPECT_EQ(0, CountCommands(m_frame, kColorID));  // selecting sends nothing
}

// A colour control that shows the gallery as its drop-down.
class CHostControl : public CWnd, public CZUDPRibbonColorHost {
public:
    // Picks are kept in order, so a test can tell one call from several and see which colour came.
    void SetColorFromGallery(COLORREF color) override { received.push_back(color); }
    std::vector<COLORREF> received;
};

TEST_F(RibbonColorGalleryTest, HostControlTakesThePickAndNothingElseChanges)
{
    CHostControl host;
    // The host needs a real window, because the button's choice between host and ribbon depends on
    // that window, as the second half of the test shows.
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_CHILD, CRect(0, 0, 40, 20), &m_frame, 1));
    m_pFirst->SetHostControl(&host);
    m_pFirst->SelectColor(kBlue);
    ASSERT_EQ(1u, host.received.size());
    EXPECT_EQ(kBlue, host.received[0]);
    // With a host in place the pick goes there alone, and the other button of the same ID keeps
    // its red.
    EXPECT_EQ(kRed, m_pSecond->GetColor());

    // A host that is gone is not called: the ribbon's buttons take it.
    host.DestroyWindow();
    // Only the window is gone, the C++ object is still alive. That is why its list can be read
    // below, where the count must still be 1.
    m_pFirst->SelectColor(RGB(5, 5, 5));
    EXPECT_EQ(1u, host.received.size());
    EXPECT_EQ(RGB(5, 5, 5), m_pSecond->GetColor());
}

TEST_F(RibbonColorGalleryTest, PickingTheSelectedColorAgainChangesAndClosesNothing)
{
    ribbontest::CPanelPopup* pPopup = OpenPanelPopup(FALSE);
    ASSERT_NE(nullptr, pPopup);
    // The window handle is kept because, unlike the popup object, it can still be asked about
    // after the popup has closed.
    const HWND hPopup = pPopup->GetSafeHwnd();
    CZUDPRibbonColorButton copy;
    copy.CopyFrom(*m_pFirst);
    // Tying the copy to the popup's bar makes it a button shown in that popup, which is how a pick
    // finds the popup to close.
    copy.SetParentMenuBar(&pPopup->m_panelBar);

    // The swatch of the selected colour.
    m_pFirst->m_arColors[4] = kRed;
    // Entry 4 is made red in the original and in the copy, so the swatch clicked below has exactly
    // the selected colour.
    copy.m_arColors[4] = kRed;
    CZUDPRibbonPaletteIcon icon(&copy, 4);
    // The same colour is picked in both ways, by clicking its swatch and by a direct call. The
    // messages are pumped afterwards so that a close still waiting in the queue would show.
    copy.OnClickIcon(&icon);
    copy.SelectColor(kRed);
    Pump();
    EXPECT_TRUE(::IsWindow(hPopup));
    EXPECT_EQ(kRed, m_pSecond->GetColor());

    // Another colour closes the popup that shows the button.
    copy.SelectColor(kBlue);
    // The copy lives on the stack and outlasts the popup, so its pointer to the popup's bar is
    // cleared before the messages are pumped.
    copy.SetParentMenuBar(nullptr);
    Pump();
    EXPECT_FALSE(::IsWindow(hPopup));
    EXPECT_EQ(kBlue, m_pFirst->GetColor());
}

TEST_F(RibbonColorGalleryTest, DropDownMakesItsButtonsAfreshAndShowsDocumentColorsOnce)
{
    m_pFirst->EnableAutomaticButton("Automatic", RGB(0, 0, 0), TRUE, nullptr, TRUE);
    m_pFirst->EnableOtherButton("More Colors...");
    m_pFirst->SetDocumentColors("Document Colors", Colors({RGB(1, 2, 3), RGB(4, 5, 6)}));

    // The automatic colour is selected again in the third opening, so a check mark left over from
    // an earlier drop-down would be noticed in either direction.
    struct Case {
        COLORREF selected;
        BOOL automaticChecked;
    } cases[] = {{(COLORREF)-1, TRUE}, {kBlue, FALSE}, {(COLORREF)-1, TRUE}};
    for (const Case& c : cases) {
        // The field is set directly, which changes this button alone and leaves out what
        // SelectColor does besides.
        m_pFirst->m_colorSelected = c.selected;
        m_pFirst->OpenMenu();
        m_pFirst->ClosePopupMenu();

        // Both counts must be 1 after each opening. Buttons kept from the opening before would
        // make them 2.
        int automatic = 0, other = 0;
        for (int i = 0; i < m_pFirst->GetSubItemCount(); ++i) {
            // Sub-items of other classes give null here and are passed over.
            auto* pButton = DYNAMIC_DOWNCAST(CZUDPRibbonColorMenuButton, m_pFirst->GetSubItem(i));
            if (pButton == nullptr)
                continue;
            automatic += pButton->GetKind() == CZUDPRibbonColorMenuButton::kAutomatic ? 1 : 0;
            other += pButton->GetKind() == CZUDPRibbonColorMenuButton::kOtherColors ? 1 : 0;
        }
        EXPECT_EQ(1, automatic);
        EXPECT_EQ(1, other);
        ASSERT_NE(nullptr, m_pFirst->GetAutomaticMenuButton());
        EXPECT_EQ(c.automaticChecked, m_pFirst->GetAutomaticMenuButton()->IsChecked());
        // The automatic button comes first, then the other-colours button.
        EXPECT_EQ(m_pFirst->GetAutomaticMenuButton(), m_pFirst->GetSubItem(0));
        EXPECT_EQ(m_pFirst->GetOtherMenuButton(), m_pFirst->GetSubItem(1));

        // The document group was for that opening only.
        EXPECT_EQ(1, m_pFirst->GetGroupCount());
        EXPECT_EQ(20, m_pFirst->GetItemCount());
        // The document colours are held apart from the gallery's items: there are only 20 items
        // now, yet index 21 = 20 + 1 still finds the second document colour.
        EXPECT_EQ(RGB(4, 5, 6), m_pFirst->GetColorByIndex(21));
    }

    m_pFirst->RemoveAllSubItems();
    // The button keeps pointers to its two menu buttons. They must be reset when the sub-items are
    // removed, or they would point to deleted objects.
    EXPECT_EQ(nullptr, m_pFirst->GetAutomaticMenuButton());
    EXPECT_EQ(nullptr, m_pFirst->GetOtherMenuButton());
}

// The owner hears once of each drop-down of a colour or an undo gallery
// (it may fill the gallery then): once per opening, again for the next.
TEST_F(RibbonColorGalleryTest, EachDropDownOfAColourOrUndoGalleryIsAnnouncedOnce)
{
    auto* pUndo = new CZUDPRibbonUndoButton(kOtherID + 1, "Undo");
    pUndo->AddUndoAction("Typing");
    m_ribbon.GetCategory(0)->GetPanel(0)->Add(pUndo);
    m_pFirst->EnableAutomaticButton("Automatic", RGB(0, 0, 0));
    // The casts give both buttons one common type, which the braced list needs.
    for (CZUDPRibbonPaletteButton* pGallery : {static_cast<CZUDPRibbonPaletteButton*>(m_pFirst),
                                               static_cast<CZUDPRibbonPaletteButton*>(pUndo)}) {
        SCOPED_TRACE(pGallery->GetText().GetString());
        pGallery->SetRect(CRect(10, 10, 60, 80));
        // The second round shows that the announcement is made for each opening and not just for
        // the first. The record is cleared each time, so the expected count stays 1.
        for (int nOpening = 1; nOpening <= 2; ++nOpening) {
            m_frame.received.clear();
            pGallery->OpenMenu();
            EXPECT_NE(nullptr, pGallery->GetDroppedDownMenu());
            EXPECT_EQ(1, m_frame.Count(ZUDM_ON_BEFORE_SHOW_RIBBON_ITEM_MENU)) << "opening " << nOpening;
            pGallery->ClosePopupMenu();
            // Pumping lets the closing finish before the next drop-down opens.
            Pump();
        }
    }
}

TEST_F(RibbonColorGalleryTest, OpenDropDownKeepsTheSwatchesItsCopiesComeFrom)
{
    m_ribbon.SetActiveCategory(m_ribbon.GetCategory(0));
    m_pFirst->SetDocumentColors("Document Colors", Colors({RGB(1, 2, 3), RGB(4, 5, 6)}));
    m_pFirst->OpenMenu();
    CZUDPPopupMenu* pPopup = m_pFirst->GetDroppedDownMenu();
    ASSERT_NE(nullptr, pPopup);
    auto* pBar = DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenuBar, pPopup->GetMenuBar());
    ASSERT_NE(nullptr, pBar);
    // Each pointer is used to reach the next one, so the test stops at the first that is null.
    ASSERT_NE(nullptr, pBar->m_pPanel);

    // Every swatch of the drop-down, document colours included, is a copy
    // of an item the button still holds.
    int swatches = 0;
    for (int i = 0; i < pBar->m_pPanel->GetElementCount(); ++i) {
        auto* pIcon = DYNAMIC_DOWNCAST(CZUDPRibbonPaletteIcon, pBar->m_pPanel->GetElement(i));
        // A negative index marks an icon that is not a colour swatch, so it is left out of the
        // count.
        if (pIcon == nullptr || pIcon->GetIndex() < 0)
            continue;
        ++swatches;
        bool found = false;
        // The match is by address: the copy refers back to the very item it was made from, so that
        // item has to exist for as long as the drop-down is open.
        for (int j = 0; j < m_pFirst->GetIconCount() && !found; ++j)
            found = m_pFirst->GetIcon(j) == pIcon->GetSourceElement();
        EXPECT_TRUE(found) << "swatch " << pIcon->GetIndex();
    }
    // 20 standard and 2 document colours make 22 swatches. The two checks after it show that the
    // button itself is back to one group of 20 items while the drop-down is still open.
    EXPECT_EQ(22, swatches);
    EXPECT_EQ(1, m_pFirst->GetGroupCount());
    EXPECT_EQ(20, m_pFirst->GetItemCount());
    // The drop-down was left open for the checks, so it is closed and the queue emptied before the
    // fixture takes the ribbon down.
    m_pFirst->ClosePopupMenu();
    Pump();
}

TEST_F(RibbonColorGalleryTest, AutomaticButtonSelectsAutomaticAndPostsTheCommand)
{
    // The menu button is made by hand and passed straight to the click handler, so no drop-down
    // has to be open.
    CZUDPRibbonColorMenuButton automatic(CZUDPRibbonColorMenuButton::kAutomatic, m_pFirst, "Automatic", nullptr);
    // FALSE: the menu bar goes on and closes the drop-down.
    EXPECT_FALSE(m_pFirst->OnClickSubItem(&automatic, nullptr));
    EXPECT_EQ((COLORREF)-1, m_pFirst->GetColor());
    EXPECT_EQ((COLORREF)-1, m_pSecond->GetColor());
    EXPECT_EQ(0, CountCommands(m_frame, kColorID));  // posted, not sent
    Pump();
    EXPECT_EQ(1, CountCommands(m_frame, kColorID));
}

TEST_F(RibbonColorGalleryTest, OtherColorsDialogSelectsOnOkAndChangesNothingOnCancel)
{
    // OK posts the command even when the chosen colour is the selected one. Cancel must ignore
    // RGB(9, 9, 9), although the dialog has written it to the result.
    struct Case {
        const char* what;
        INT_PTR answer;
        COLORREF colour, expected;
        int commands;
    } cases[] = {
        {"OK with a colour", IDOK, RGB(1, 2, 3), RGB(1, 2, 3), 1},
        {"OK with the selected colour", IDOK, kRed, kRed, 1},
        {"Cancel", IDCANCEL, RGB(9, 9, 9), kRed, 0},
    };
    for (const Case& c : cases) {
        // The case before may have left another colour, and the dialog is expected to start from
        // red each time.
        m_pFirst->SelectColor(kRed);
        m_frame.received.clear();
        int calls = 0;
        HWND owner = nullptr;
        COLORREF initial = 0;
        // The replacement answers in place of the real dialog for this round only. It notes its
        // arguments in the locals above, which are declared first and so outlive it.
        ScopedSeam<INT_PTR(HWND, COLORREF, COLORREF*)> dialog(
            g_commandBarsSeams.libraryColorDialog, [&](HWND hWndOwner, COLORREF colorInitial, COLORREF* pChosen) {
                ++calls;
                owner = hWndOwner;
                initial = colorInitial;
                *pChosen = c.colour;
                return c.answer;
            });
        CZUDPRibbonColorMenuButton more(CZUDPRibbonColorMenuButton::kOtherColors, m_pFirst, "More Colors...",
                                        nullptr);
        // TRUE, where the automatic button gives FALSE: the click has been dealt with completely.
        EXPECT_TRUE(m_pFirst->OnClickSubItem(&more, nullptr)) << c.what;
        Pump();
        EXPECT_EQ(1, calls) << c.what;
        // The dialog must belong to the ribbon's window when the button was not clicked in a
        // popup.
        EXPECT_EQ(m_ribbon.GetSafeHwnd(), owner) << c.what;
        EXPECT_EQ(kRed, initial) << c.what;
        EXPECT_EQ(c.expected, m_pFirst->GetColor()) << c.what;
        EXPECT_EQ(c.expected, m_pSecond->GetColor()) << c.what;
        EXPECT_EQ(c.commands, CountCommands(m_frame, kColorID)) << c.what;
    }
}

TEST_F(RibbonColorGalleryTest, CopyInAPopupThatClosesDuringTheDialogIsNotTouchedAfterwards)
{
    ribbontest::CPanelPopup* pPopup = OpenPanelPopup(FALSE);
    ASSERT_NE(nullptr, pPopup);
    // The copy is on the heap because it has to be deleted in the middle of its own member
    // function, as happens when its popup closes.
    auto* pCopy = new CZUDPRibbonColorButton;
    pCopy->CopyFrom(*m_pFirst);
    pCopy->SetParentMenuBar(&pPopup->m_panelBar);
    CZUDPRibbonColorMenuButton more(CZUDPRibbonColorMenuButton::kOtherColors, pCopy, "More Colors...", nullptr);

    // The frame's deactivation closes the collapsed panel's popup, and the
    // copy goes with it, while the dialog is up.
    ScopedSeam<INT_PTR(HWND, COLORREF, COLORREF*)> dialog(
        g_commandBarsSeams.libraryColorDialog, [&](HWND, COLORREF, COLORREF* pChosen) {
            // The popup's bar deletes its elements as it goes.
            delete pCopy;
            // The variable is set to null so that the check after the click can tell that the
            // dialog was reached.
            pCopy = nullptr;
            // The popup goes after the copy, as the copy holds a pointer to the popup's bar.
            pPopup->DestroyWindow();
            *pChosen = RGB(9, 8, 7);
            return (INT_PTR)IDOK;
        });
    // A second pointer carries the call, since the callback resets pCopy while the call is still
    // running. It must not be used after the click.
    CZUDPRibbonColorButton* pClicked = pCopy;
    EXPECT_TRUE(pClicked->OnClickSubItem(&more, &pPopup->m_panelBar));
    Pump();
    EXPECT_EQ(nullptr, pCopy);
    // The clicked copy is gone by now, so the colour has to reach the ribbon's buttons through the
    // command ID alone, and the command is still posted once.
    EXPECT_EQ(RGB(9, 8, 7), m_pFirst->GetColor());
    EXPECT_EQ(RGB(9, 8, 7), m_pSecond->GetColor());
    EXPECT_EQ(kRed, m_pOther->GetColor());
    EXPECT_EQ(1, CountCommands(m_frame, kColorID));
}

// A colour button's or an undo button's copy in a popup, whose popup the
// program closes as it hears that the copy's drop-down is about to open
// (the popup takes the copy with it): the opening ends there, and nothing
// of the copy or of the popup is read after the announcement (their
// memory faults once freed).
TEST_F(RibbonColorGalleryTest, ACopyWhosePopupTheProgramClosesAsItsMenuIsAnnouncedOpensNothing)
{
    // Each row makes its button only when called, so that the loop decides where in the test the
    // memory is allocated.
    const struct {
        const char* what;
        std::function<CZUDPBaseRibbonElement*()> make;
    } rows[] = {
        {"a colour button", [this] {
             auto* pCopy = new CZUDPRibbonColorButton;
             pCopy->CopyFrom(*m_pFirst);
             return static_cast<CZUDPBaseRibbonElement*>(pCopy);
         }},
        {"an undo button", [] {
             // The undo button is not a copy of one on the ribbon. It is made directly and gets
             // one action, so that its gallery has an entry.
             auto* pUndo = new CZUDPRibbonUndoButton(kColorID, "Undo");
             pUndo->AddUndoAction("Typing");
             return static_cast<CZUDPBaseRibbonElement*>(pUndo);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ribbontest::CPanelPopup* pPopup = nullptr;
        CZUDPBaseRibbonElement* pCopy = nullptr;
        {
            // Only the popup and the button are allocated while this object lives, so theirs are
            // the blocks that fault when read after being freed. The pointers are declared outside
            // the block because they are needed later.
            trovtest::FreedBlocksFaultOnThisThread faultAfterDelete;
            pPopup = OpenPanelPopup(FALSE);
            pCopy = row.make();
        }
        ASSERT_NE(nullptr, pPopup);
        pCopy->SetParentMenuBar(&pPopup->m_panelBar);
        const HWND hWndPopup = pPopup->m_hWnd;
        m_frame.received.clear();
        // The frame runs this while OpenMenu is still on the stack. pCopy is captured by reference
        // so that setting it to null is seen outside, pPopup by value as it is only used.
        m_frame.onBeforeShow = [&pCopy, pPopup] {
            // The popup's bar deletes its elements as it goes.
            delete pCopy;
            pCopy = nullptr;
            pPopup->DestroyWindow();
        };
        CZUDPBaseRibbonElement* pOpening = pCopy;
        pOpening->OpenMenu();
        // The callback refers to locals of this round and to a popup that is gone, so it is
        // removed before the pumping can deliver another announcement.
        m_frame.onBeforeShow = nullptr;
        Pump();
        EXPECT_EQ(nullptr, pCopy);
        EXPECT_FALSE(::IsWindow(hWndPopup));
        EXPECT_EQ(1, m_frame.Count(ZUDM_ON_BEFORE_SHOW_RIBBON_ITEM_MENU)) << "the opening was announced once";
        // The popup has closed, so an active popup menu here could only be a drop-down opened
        // after the announcement.
        EXPECT_EQ(nullptr, g_activePopupMenu) << "a drop-down opened";
    }
}

// The ribbon itself goes while the dialog is up (the program replaces its
// bar): its buttons go with it, and the choice reaches none of them.
TEST_F(RibbonColorGalleryTest, ButtonOfARibbonThatGoesDuringTheDialogIsNotTouchedAfterwards)
{
    // The colour is red before the click and the record is empty, so the checks at the end show
    // what the click alone did.
    m_pFirst->SelectColor(kRed);
    m_frame.received.clear();
    ScopedSeam<INT_PTR(HWND, COLORREF, COLORREF*)> dialog(
        g_commandBarsSeams.libraryColorDialog, [&](HWND, COLORREF, COLORREF* pChosen) {
            // This destroys the ribbon's window but not the C++ objects of the fixture, which is
            // why the buttons' colours can still be read after the click.
            m_ribbon.DestroyWindow();
            *pChosen = RGB(9, 8, 7);
            return (INT_PTR)IDOK;
        });
    CZUDPRibbonColorMenuButton more(CZUDPRibbonColorMenuButton::kOtherColors, m_pFirst, "More Colors...", nullptr);
    // The click counts as handled even though the ribbon went during it.
    EXPECT_TRUE(m_pFirst->OnClickSubItem(&more, nullptr));
    Pump();
    EXPECT_EQ(kRed, m_pFirst->GetColor()) << "the button of the ribbon that went took the colour";
    EXPECT_EQ(kRed, m_pSecond->GetColor()) << "a button of the ribbon that went took the colour";
    // An OK answer posts one command while the ribbon exists. Here none may follow, as the choice
    // has no button left to belong to.
    EXPECT_EQ(0, CountCommands(m_frame, kColorID));
}

} // namespace
