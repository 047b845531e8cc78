// The ribbon undo button: its actions and the item count, the label's
// texts as the highlight moves down the list, the rows drawn highlighted,
// the item size measured once, and the label that closes the list without
// a command.
#include "tests/common/ui/RecordingVisualManager.h"
#include "tests/ui/ribbon/RibbonButtonTestSupport.h"
#include "tests/ui/ribbon/RibbonTestFixture.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"
#include "ui/ribbon/ZUDPRibbonUndoButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using ribbontest::Surface;

namespace {

const UINT kUndoID = 7451;

std::string Str(const CString& s) { return std::string(s); }

TEST(RibbonUndoButton, ActionsKeepTheItemCountAndAreBounded)
{
    CZUDPRibbonUndoButton undo(kUndoID, "Undo");
    // The label is its one sub-item, below the items.
    ASSERT_EQ(1, undo.GetSubItemCount());
    auto* pLabel = DYNAMIC_DOWNCAST(CZUDPRibbonUndoLabel, undo.GetSubItem(0));
    ASSERT_NE(nullptr, pLabel);
    EXPECT_EQ("Cancel", Str(pLabel->GetText()));
    EXPECT_FALSE(pLabel->IsTabStop());

    undo.AddUndoAction("Typing \"abc\"");
    undo.AddUndoAction("Delete");
    undo.AddUndoAction(nullptr);
    EXPECT_EQ(3, undo.GetActionCount());
    EXPECT_EQ(3, undo.GetItemCount());
    EXPECT_EQ("Delete", Str(undo.GetAction(1)));
    EXPECT_EQ("", Str(undo.GetAction(2)));
    EXPECT_EQ("", Str(undo.GetAction(3)));

    CZUDPRibbonUndoButton copy;
    copy.CopyFrom(undo);
    EXPECT_EQ(3, copy.GetActionCount());
    EXPECT_EQ(3, copy.GetItemCount());

    undo.CleanUpUndoList();
    EXPECT_EQ(0, undo.GetActionCount());
    EXPECT_EQ(0, undo.GetItemCount());
    EXPECT_EQ(1, undo.GetSubItemCount());  // the label stays

    for (int i = 0; i < CZUDPRibbonUndoButton::kMaxActions + 5; ++i)
        undo.AddUndoAction("Action");
    EXPECT_EQ(CZUDPRibbonUndoButton::kMaxActions, undo.GetActionCount());
    EXPECT_EQ(CZUDPRibbonUndoButton::kMaxActions, undo.GetItemCount());
}

TEST(RibbonUndoButton, LabelTextsComeFromTheResources)
{
    CZUDPRibbonUndoButton undo(kUndoID, "Undo");
    struct Case {
        int count;
        const char* text;
    } cases[] = {{-1, "Cancel"}, {0, "Cancel"}, {1, "Undo 1 Action"}, {2, "Undo 2 Actions"}, {17, "Undo 17 Actions"}};
    for (const Case& c : cases)
        EXPECT_EQ(c.text, Str(undo.GetLabelText(c.count))) << c.count;
}

TEST(RibbonUndoButton, RowsUpToTheHighlightedCountDrawHighlighted)
{
    uitest::RecordingManagerScope manager;
    CZUDPRibbonUndoButton undo(kUndoID, "Undo");
    const char* actions[] = {"One", "Two", "Three", "Four", "Five"};
    for (const char* a : actions)
        undo.AddUndoAction(a);
    undo.m_nActionNumber = 3;

    Surface surface(120, 5 * 20);
    for (int i = 0; i < 5; ++i) {
        CZUDPRibbonPaletteIcon icon(&undo, i);
        icon.m_rect = CRect(0, i * 20, 120, i * 20 + 20);
        icon.m_bIsChecked = i == 4;
        manager->Clear();
        undo.DrawIcon(&surface.Dc(), icon.m_rect, i, &icon, RGB(0, 0, 0));

        auto fills = manager->Of("FillRibbonButton");
        ASSERT_EQ(1u, fills.size()) << i;
        EXPECT_EQ(i < 3, fills[0].flags.at(1)) << "row " << i << " highlighted";
        EXPECT_EQ(1, manager->Count("DrawRibbonButtonBorder")) << i;
        // The states are the icon's own again; the text was drawn.
        EXPECT_EQ(i == 4, icon.IsChecked()) << i;
        EXPECT_FALSE(icon.IsHighlighted()) << i;
        EXPECT_TRUE(surface.Has(CRect(5, i * 20, 60, i * 20 + 20), RGB(0, 0, 0))) << i;
    }
}

class RibbonUndoGalleryTest : public ribbontest::RibbonTest {
protected:
    void SetUp() override
    {
        ribbontest::RibbonTest::SetUp();
        auto* pCategory = new CZUDPRibbonCategory(&m_ribbon, "Home", 0, 0);
        CZUDPRibbonPanel* pPanel = pCategory->AddPanel("Edit");
        m_pUndo = new CZUDPRibbonUndoButton(kUndoID, "Undo");
        pPanel->Add(m_pUndo);
        m_ribbon.AddCategory(pCategory);
        m_frame.received.clear();
    }
    void TearDown() override
    {
        if (m_pPopup != nullptr && ::IsWindow(m_hPopup))
            m_pPopup->m_panelBar.m_pPanel = nullptr;
        delete m_pMenuPanel;
        ribbontest::RibbonTest::TearDown();
    }

    // A drop-down of the undo button whose panel holds an item and a copy
    // of its label.
    void DropDown()
    {
        m_pPopup = OpenPanelPopup(TRUE);
        ASSERT_NE(nullptr, m_pPopup);
        m_hPopup = m_pPopup->GetSafeHwnd();
        m_pMenuPanel = new CZUDPRibbonPanel("Undo");
        // An item ahead of the label: items have no command either.
        m_pMenuPanel->Add(new CZUDPRibbonPaletteIcon(m_pUndo, 0));
        m_pMenuLabel = new CZUDPRibbonUndoLabel;
        m_pMenuLabel->CopyFrom(*m_pUndo->GetSubItem(0));
        m_pMenuPanel->Add(m_pMenuLabel);
        m_pPopup->m_panelBar.m_pPanel = m_pMenuPanel;
        m_pUndo->SetDroppedDownMenu(m_pPopup);
    }

    int Count(UINT message, WPARAM wParam) const
    {
        return (int)std::count_if(m_frame.received.begin(), m_frame.received.end(), [&](const ribbontest::Received& r) {
            return r.message == message && r.wParam == wParam;
        });
    }

    CZUDPRibbonUndoButton* m_pUndo = nullptr;
    ribbontest::CPanelPopup* m_pPopup = nullptr;
    HWND m_hPopup = nullptr;
    CZUDPRibbonPanel* m_pMenuPanel = nullptr;
    CZUDPRibbonUndoLabel* m_pMenuLabel = nullptr;
};

TEST_F(RibbonUndoGalleryTest, HighlightCountsTheActionsAndNamesThemInTheLabel)
{
    const char* actions[] = {"Typing", "Bold", "Paste", "Delete", "Indent"};
    for (const char* a : actions)
        m_pUndo->AddUndoAction(a);

    // Without a drop-down the count stays as it is.
    m_pUndo->NotifyHighlight(2);
    EXPECT_EQ(-1, m_pUndo->GetActionNumber());

    DropDown();
    struct Case {
        int index;
        int count;
        const char* label;
    } cases[] = {{2, 3, "Undo 3 Actions"}, {0, 1, "Undo 1 Action"}, {-1, 0, "Cancel"}, {4, 5, "Undo 5 Actions"}};
    for (const Case& c : cases) {
        m_frame.received.clear();
        m_pUndo->NotifyHighlight(c.index);
        EXPECT_EQ(c.count, m_pUndo->GetActionNumber()) << c.index;
        EXPECT_EQ(c.label, Str(m_pMenuLabel->GetText())) << c.index;
        // The frame hears of the highlighted item too.
        EXPECT_EQ(1, Count(ZUDM_ON_HIGHLIGHT_RIBBON_LIST_ITEM, (WPARAM)(INT_PTR)c.index)) << c.index;
    }
}

TEST_F(RibbonUndoGalleryTest, ClickingTheLabelClosesTheListWithoutACommand)
{
    m_pUndo->AddUndoAction("Typing");
    DropDown();
    CZUDPRibbonButton notTheLabel(0, "Other");
    EXPECT_FALSE(m_pUndo->OnClickSubItem(&notTheLabel, &m_pPopup->m_panelBar));
    EXPECT_TRUE(::IsWindow(m_hPopup));

    m_pPopup->m_panelBar.m_pPanel = nullptr;  // the test's panel goes with the test
    EXPECT_TRUE(m_pUndo->OnClickSubItem(m_pMenuLabel, &m_pPopup->m_panelBar));
    Pump();
    EXPECT_FALSE(::IsWindow(m_hPopup));
    EXPECT_EQ(nullptr, m_pUndo->GetDroppedDownMenu());
    EXPECT_EQ(0, Count(WM_COMMAND, kUndoID));
}

TEST_F(RibbonUndoGalleryTest, ItemSizeIsMeasuredOnceAndCoversTheLabelTexts)
{
    HFONT hFont = (HFONT)m_ribbon.SendMessage(WM_GETFONT);
    if (hFont == nullptr)
        hFont = (HFONT)g_uiEnvironment.m_fontRegular.GetSafeHandle();
    Surface surface(10, 10);
    HGDIOBJ hOld = ::SelectObject(surface.Dc(), hFont);
    auto width = [&](const char* text) { return surface.Dc().GetTextExtent(CString(text)).cx; };
    const int labels = std::max({width("Cancel"), width("Undo 1 Action"), width("Undo %d Actions")});
    const int cyText = surface.Dc().GetTextExtent(CString("Cancel")).cy;
    const int longAction = width("Replace every occurrence of a long word");
    ::SelectObject(surface.Dc(), hOld);
    ASSERT_GT(longAction, labels);

    // No actions yet: the labels' width, rows of the font's height.
    m_pUndo->OpenMenu();
    m_pUndo->ClosePopupMenu();
    EXPECT_EQ(CSize(labels + 10, cyText), m_pUndo->GetIconSize());

    // Measured once: a longer action later does not widen it.
    m_pUndo->AddUndoAction("Replace every occurrence of a long word");
    m_pUndo->OpenMenu();
    m_pUndo->ClosePopupMenu();
    EXPECT_EQ(CSize(labels + 10, cyText), m_pUndo->GetIconSize());

    // A button measured with that action in the list.
    CZUDPRibbonUndoButton* pFresh = new CZUDPRibbonUndoButton(kUndoID + 1, "Undo");
    m_ribbon.GetCategory(0)->GetPanel(0)->Add(pFresh);
    pFresh->AddUndoAction("Replace every occurrence of a long word");
    pFresh->OpenMenu();
    pFresh->ClosePopupMenu();
    EXPECT_EQ(CSize(longAction + 10, cyText), pFresh->GetIconSize());
    EXPECT_EQ(-1, pFresh->GetActionNumber());
}

} // namespace

// An application's own undo button is an undo list too.
class CAppUndoButton : public CZUDPRibbonUndoButton {
    DECLARE_DYNAMIC(CAppUndoButton)
public:
    CAppUndoButton() : CZUDPRibbonUndoButton(kUndoID + 2, "Undo") {}
};
IMPLEMENT_DYNAMIC(CAppUndoButton, CZUDPRibbonUndoButton)

namespace {

TEST(RibbonUndoButton, ADerivedUndoButtonsListHasNoImageColumn)
{
    // Width of a drop-down holding one menu line, per gallery kind: the
    // undo lists leave out the image column and its margins.
    auto width = [](CZUDPRibbonPaletteButton& gallery) {
        CZUDPRibbonPanel panel(&gallery);
        panel.Add(new CZUDPRibbonButton(0, "Cancel the last few actions"));
        return panel.CalcGalleryMenuSize().cx;
    };
    CZUDPRibbonUndoButton undo(kUndoID, "Undo");
    CAppUndoButton appUndo;
    CZUDPRibbonPaletteButton gallery(kUndoID + 3, "Styles", -1, -1, CSize(16, 16), 0);
    EXPECT_EQ(width(undo), width(appUndo));
    EXPECT_LT(width(undo), width(gallery));
}

} // namespace
