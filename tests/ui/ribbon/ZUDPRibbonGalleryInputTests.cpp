// A gallery shown in the ribbon, used with the mouse through the
// application's own loop: a click on an item selects it and sends the
// gallery's command once (the program reads the item's index from the
// selection table); the row buttons scroll one row a click and repeat while
// held, on the timer's steps, up to the last row; a gallery its handler
// disables sends nothing and keeps nothing drawn pressed; a command that
// fills the gallery anew while its item's click is handled is safe.  The
// same clicks reach the gallery where a minimized ribbon's tab shows its
// category in a popup, and where a narrow frame collapses the gallery's
// panel to its button.
//
// The frame's handlers enable the gallery; its idle update runs in the
// application's loop.  Every click is a posted move, press and release at
// the middle of an item with the cursor there; a held row button gets the
// system's timer messages as its timer's steps (the timer itself is a seam
// that records what the bar asked for).
#include "framework/win/FrameworkSeams.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/ui/MenuGlobals.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonButton.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonGallery.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"
#include "ui/ribbon/ZUDPRibbonPanelMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT ID_STYLES = 0x8B01;     // the gallery; its handler enables it while allowed
constexpr UINT ID_FIRST_BUTTON = 0x8B10;
constexpr int kItems = 60;             // 16 x 16 items: many rows of them

using Icon = CZUDPRibbonPaletteIcon;

// The program's frame: a ribbon whose Home tab holds the gallery's panel
// and panels of large buttons beside it.
class CGalleryFrame : public CZUDPFrameWnd {
public:
    explicit CGalleryFrame(int nButtonPanels) : m_nButtonPanels(nButtonPanels) {}

    CZUDPRibbonBar m_wndRibbon;
    CZUDPRibbonCategory* m_pHome = nullptr;
    CZUDPRibbonPanel* m_pStylesPanel = nullptr;
    CZUDPRibbonPaletteButton* m_pGallery = nullptr;
    bool m_bStylesAllowed = true;
    // The handler fills the gallery anew, as a program may on a choice.
    bool m_bRefillOnStyles = false;

    // The index the program read from the selection table at each command.
    std::vector<int> TakeStyles()
    {
        std::vector<int> taken;
        taken.swap(m_styles);
        return taken;
    }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CZUDPFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        m_pHome = new CZUDPRibbonCategory(&m_wndRibbon, "Home\nH", 0, 0);
        m_pStylesPanel = m_pHome->AddPanel("Styles\nZS");
        m_pGallery = new CZUDPRibbonPaletteButton(ID_STYLES, "Styles\nS", -1, -1, CSize(16, 16), kItems);
        m_pStylesPanel->Add(m_pGallery);
        UINT nID = ID_FIRST_BUTTON;
        for (int i = 0; i < m_nButtonPanels; ++i) {
            CZUDPRibbonPanel* pPanel = m_pHome->AddPanel("Tools");
            for (const char* text : {"Paste things", "Format painter", "Find and replace"})
                pPanel->Add(new CZUDPRibbonButton(nID++, text));
        }
        m_wndRibbon.AddCategory(m_pHome);
        if (!m_wndRibbon.Create(this))
            return -1;
        m_wndRibbon.SetActiveCategory(m_pHome);
        m_wndRibbon.RecalcLayout();
        return 0;
    }
    void OnStyles()
    {
        m_styles.push_back(CZUDPRibbonPaletteButton::GetLastSelectedItem(ID_STYLES));
        if (m_bRefillOnStyles) {
            m_pGallery->RemoveAll();
            m_pGallery->AddGroup("", kItems);
            m_wndRibbon.RecalcLayout();
        }
    }
    void OnUpdateStyles(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bStylesAllowed); }
    DECLARE_MESSAGE_MAP()

private:
    int m_nButtonPanels;
    std::vector<int> m_styles;
};

BEGIN_MESSAGE_MAP(CGalleryFrame, CZUDPFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_STYLES, OnStyles)
    ON_UPDATE_COMMAND_UI(ID_STYLES, OnUpdateStyles)
END_MESSAGE_MAP()

std::string Listed(const std::vector<int>& values)
{
    std::string text;
    for (int n : values)
        text += " " + std::to_string(n);
    return text.empty() ? " none" : text;
}

class GalleryInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        CZUDPRibbonPaletteButton::ClearSelectionTable();
    }
    void TearDown() override
    {
        if (m_pFrame != nullptr) {
            if (::IsWindow(m_pFrame->GetSafeHwnd()))
                m_pFrame->DestroyWindow();
            delete m_pFrame;
        }
        trovtest::PumpPending();
        CZUDPRibbonPaletteButton::ClearSelectionTable();
    }

    // The frame, made and shown as a program shows its main window.
    CGalleryFrame& MakeFrame(int nButtonPanels, int cx)
    {
        m_pFrame = new CGalleryFrame(nButtonPanels);
        EXPECT_TRUE(m_pFrame->Create(nullptr, "Gallery", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                     CRect(40, 40, 40 + cx, 460)));
        m_pFrame->ShowWindow(SW_SHOW);
        m_pFrame->UpdateWindow();
        return *m_pFrame;
    }

    // What a person's mouse posts: a move to the point of the window's
    // client area with the cursor there, then a press (held), then a
    // release there.
    void PostPress(HWND hWnd, CPoint ptClient)
    {
        CPoint ptScreen = ptClient;
        ::ClientToScreen(hWnd, &ptScreen);
        m_cursor = ptScreen;
        const LPARAM lParam = MAKELPARAM(ptClient.x, ptClient.y);
        ::PostMessageA(hWnd, WM_MOUSEMOVE, 0, lParam);
        ::PostMessageA(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, lParam);
    }
    void PostRelease(HWND hWnd, CPoint ptClient)
    {
        ::PostMessageA(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(ptClient.x, ptClient.y));
    }
    void PostClick(HWND hWnd, CPoint ptClient)
    {
        PostPress(hWnd, ptClient);
        PostRelease(hWnd, ptClient);
    }
    // The window that draws a gallery: the ribbon, or the popup's bar.
    static HWND WindowOf(CZUDPRibbonPaletteButton* pGallery)
    {
        CWnd* pWnd = pGallery->GetParentWnd();
        return pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    }
    static CPoint CentreOf(CZUDPRibbonPaletteButton* pGallery, int nIconIndex)
    {
        Icon* pIcon = pGallery->FindIcon(nIconIndex);
        return pIcon != nullptr ? pIcon->m_rect.CenterPoint() : CPoint(-1, -1);
    }
    void ClickIcon(CZUDPRibbonPaletteButton* pGallery, int nIconIndex)
    {
        PostClick(WindowOf(pGallery), CentreOf(pGallery, nIconIndex));
    }
    // The item shown in a row of the gallery (0: the first visible row) at
    // a column.
    static int ItemAt(CZUDPRibbonPaletteButton* pGallery, int nVisibleRow, int nColumn)
    {
        return (pGallery->GetFirstVisibleRow() + nVisibleRow) * pGallery->GetIconsInRow() + nColumn;
    }

    // Every element of a gallery drawn pressed, as text (none: " none").
    static std::string Pressed(CZUDPRibbonPaletteButton* pGallery)
    {
        std::string text;
        for (int i = 0; i < pGallery->GetIconCount(); ++i) {
            if (auto* pIcon = DYNAMIC_DOWNCAST(CZUDPRibbonPaletteIcon, pGallery->GetIcon(i)))
                if (pIcon->IsPressed())
                    text += " " + std::to_string(pIcon->GetIndex());
        }
        return text.empty() ? " none" : text;
    }

    // The timer steps a held element asked for: the ribbon's, the popups'.
    struct Repeat {
        HWND hWnd;
        UINT_PTR nID;
        UINT nPeriod;
    };
    bool IsRepeatTimer(HWND hWnd, UINT_PTR nID) const
    {
        if (m_pFrame != nullptr && hWnd == m_pFrame->m_wndRibbon.GetSafeHwnd())
            return nID == CZUDPRibbonBar::kAutoCommandTimer;
        return nID == CZUDPRibbonPanelMenuBar::kAutoRepeatTimer &&
               DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenuBar, CWnd::FromHandlePermanent(hWnd)) != nullptr;
    }
    // The repeat timers running, by window.
    std::map<HWND, Repeat> m_repeats;

    CGalleryFrame* m_pFrame = nullptr;
    trovtest::MenuGlobalsScope m_menuGlobals;
    CPoint m_cursor{-1000, -1000};
    ScopedSeam<BOOL(POINT*)> m_cursorSeam{g_frameworkSeams.cursorPos, [this](POINT* p) {
                                              *p = m_cursor;
                                              return TRUE;
                                          }};
    ScopedSeam<UINT_PTR(HWND, UINT_PTR, UINT, TIMERPROC)> m_setTimerSeam{
        g_frameworkSeams.setTimer, [this](HWND hWnd, UINT_PTR nID, UINT nElapse, TIMERPROC pfn) -> UINT_PTR {
            if (!IsRepeatTimer(hWnd, nID))
                return g_frameworkSeams.setTimer.Real(hWnd, nID, nElapse, pfn);
            m_repeats[hWnd] = Repeat{hWnd, nID, nElapse};
            return nID;
        }};
    ScopedSeam<BOOL(HWND, UINT_PTR)> m_killTimerSeam{g_frameworkSeams.killTimer, [this](HWND hWnd, UINT_PTR nID) {
                                                         if (!IsRepeatTimer(hWnd, nID))
                                                             return g_frameworkSeams.killTimer.Real(hWnd, nID);
                                                         m_repeats.erase(hWnd);
                                                         return TRUE;
                                                     }};

    // What the program read since the step before is exactly this.
    void ExpectStyles(const std::vector<int>& expected, const std::string& what)
    {
        const std::vector<int> ran = m_pFrame->TakeStyles();
        m_app.Check(ran == expected, what + " (the command ran with the indexes:" + Listed(ran) + ")");
    }
    // Nothing of the gallery, nor of the ribbon, is held down.
    void ExpectNothingPressed(CZUDPRibbonPaletteButton* pGallery, const std::string& when)
    {
        m_app.Check(Pressed(pGallery) == " none", "an element stays drawn pressed " + when + ":" + Pressed(pGallery));
        m_app.Check(m_pFrame->m_wndRibbon.GetPressedElement() == nullptr,
                    "the ribbon keeps a pressed element " + when);
    }

    // The script's part over a gallery the person sees (galleryOf finds it:
    // the ribbon's, or the copy in the popup that openPopup opens; a click
    // on an item closes such a popup):
    // - a click on row down moves one row and runs nothing;
    // - row down held: the press alone moves nothing, each timer step one
    //   row, up to the last row, where it stays; the release adds nothing;
    // - a click on an item of the last visible row, then (row up clicked,
    //   the rows moved again) of the first visible row: each runs the
    //   command once with its index.
    void AddScrollingAndItemClicks(const std::function<CZUDPRibbonPaletteButton*()>& galleryOf,
                                   const std::function<void()>& openPopup)
    {
        std::vector<trovtest::CScriptedApp::Step>& s = m_steps;
        const bool bPopup = static_cast<bool>(openPopup);
        auto shown = [this, galleryOf](const char* when) -> CZUDPRibbonPaletteButton* {
            CZUDPRibbonPaletteButton* pGallery = galleryOf();
            m_app.Check(pGallery != nullptr && !pGallery->IsButtonMode() && pGallery->GetIconsInRow() > 0,
                        std::string("the gallery shows its items ") + when);
            return pGallery != nullptr && pGallery->GetIconsInRow() > 0 ? pGallery : nullptr;
        };
        if (bPopup)
            s.push_back(openPopup);
        s.push_back([this, shown] {
            CZUDPRibbonPaletteButton* pGallery = shown("at first");
            if (pGallery == nullptr)
                return;
            m_app.Check(!pGallery->IsDisabled(), "the gallery its handler allows is enabled");
            m_app.Check(pGallery->GetFirstVisibleRow() == 0 && pGallery->GetLastFirstRow() >= 3,
                        "the gallery starts at its first row with rows below (last first row " +
                            std::to_string(pGallery->GetLastFirstRow()) + ")");
            m_app.Check(pGallery->FindIcon(Icon::kRowUp)->IsDisabled() &&
                            !pGallery->FindIcon(Icon::kRowDown)->IsDisabled(),
                        "only row down is enabled at the first row");
            ClickIcon(pGallery, Icon::kRowDown);
        });
        s.push_back([this, shown] {
            CZUDPRibbonPaletteButton* pGallery = shown("after a click on row down");
            if (pGallery == nullptr)
                return;
            m_app.Check(pGallery->GetFirstVisibleRow() == 1,
                        "a click on row down moved to row " + std::to_string(pGallery->GetFirstVisibleRow()));
            ExpectStyles({}, "a click on row down runs nothing");
            ExpectNothingPressed(pGallery, "after a click on row down");
            PostPress(WindowOf(pGallery), CentreOf(pGallery, Icon::kRowDown));
        });
        // Held: each of the system's timer messages is one step.
        auto rowBefore = std::make_shared<int>(1);
        s.push_back([this, shown, rowBefore] {
            CZUDPRibbonPaletteButton* pGallery = shown("while row down is held");
            if (pGallery == nullptr)
                return;
            const HWND hWnd = WindowOf(pGallery);
            const auto it = m_repeats.find(hWnd);
            m_app.Check(it != m_repeats.end(), "holding row down started no repeat timer");
            if (it != m_repeats.end())
                m_app.Check(it->second.nPeriod == 100,
                            "row down repeats every " + std::to_string(it->second.nPeriod) + " ms, not 100");
            m_app.Check(pGallery->GetFirstVisibleRow() == 1, "the press alone moved the rows");
            *rowBefore = pGallery->GetFirstVisibleRow();
            if (it != m_repeats.end())
                ::PostMessageA(hWnd, WM_TIMER, it->second.nID, 0);
        });
        for (int nStep = 0; nStep < 10; ++nStep) {
            s.push_back([this, shown, rowBefore, nStep] {
                CZUDPRibbonPaletteButton* pGallery = shown("while row down is held");
                if (pGallery == nullptr)
                    return;
                const int nExpected = std::min(*rowBefore + 1, pGallery->GetLastFirstRow());
                m_app.Check(pGallery->GetFirstVisibleRow() == nExpected,
                            "timer step " + std::to_string(nStep + 1) + " of the held row down moved to row " +
                                std::to_string(pGallery->GetFirstVisibleRow()) + ", not " +
                                std::to_string(nExpected));
                *rowBefore = pGallery->GetFirstVisibleRow();
                const HWND hWnd = WindowOf(pGallery);
                const auto it = m_repeats.find(hWnd);
                if (it != m_repeats.end())
                    ::PostMessageA(hWnd, WM_TIMER, it->second.nID, 0);
                else
                    m_app.Check(false, "the repeat timer of the held row down stopped while it was held");
            });
        }
        s.push_back([this, shown] {
            if (CZUDPRibbonPaletteButton* pGallery = shown("at the last row"))
                PostRelease(WindowOf(pGallery), CentreOf(pGallery, Icon::kRowDown));
        });
        s.push_back([this, shown] {
            CZUDPRibbonPaletteButton* pGallery = shown("after row down was let go");
            if (pGallery == nullptr)
                return;
            m_app.Check(pGallery->GetFirstVisibleRow() == pGallery->GetLastFirstRow(),
                        "the held row down ended at row " + std::to_string(pGallery->GetFirstVisibleRow()) +
                            ", not at the last row");
            m_app.Check(pGallery->FindIcon(Icon::kRowDown)->IsDisabled() &&
                            !pGallery->FindIcon(Icon::kRowUp)->IsDisabled(),
                        "only row up is enabled at the last row");
            m_app.Check(m_repeats.empty(), "the repeat timer runs on after the release");
            ExpectStyles({}, "the row buttons run nothing");
            ExpectNothingPressed(pGallery, "after row down was let go");
            // An item of the last visible row.
            m_nItem = ItemAt(pGallery, pGallery->GetVisibleRows() - 1, 2);
            ClickIcon(pGallery, m_nItem);
        });
        s.push_back([this, galleryOf, bPopup] {
            ExpectStyles({m_nItem}, "a click on item " + std::to_string(m_nItem) + " of the last visible row");
            if (bPopup) {
                m_app.Check(galleryOf() == nullptr, "the popup stays open after an item was chosen");
                return;
            }
            CZUDPRibbonPaletteButton* pGallery = galleryOf();
            m_app.Check(pGallery->GetSelectedItem() == m_nItem, "the clicked item is not the selected one");
            m_app.Check(pGallery->FindIcon(m_nItem)->IsChecked(), "the clicked item is not drawn selected");
            ExpectNothingPressed(pGallery, "after a click on an item");
        });
        if (bPopup) {
            s.push_back(openPopup);
            s.push_back([this, shown] {
                if (CZUDPRibbonPaletteButton* pGallery = shown("opened again"))
                    ClickIcon(pGallery, Icon::kRowDown);
            });
        } else {
            s.push_back([this, shown] {
                if (CZUDPRibbonPaletteButton* pGallery = shown("at the last row"))
                    ClickIcon(pGallery, Icon::kRowUp);
            });
        }
        s.push_back([this, shown, bPopup] {
            CZUDPRibbonPaletteButton* pGallery = shown("after the rows moved again");
            if (pGallery == nullptr)
                return;
            if (!bPopup)
                m_app.Check(pGallery->GetFirstVisibleRow() == pGallery->GetLastFirstRow() - 1,
                            "a click on row up moved to row " + std::to_string(pGallery->GetFirstVisibleRow()));
            m_app.Check(pGallery->GetFirstVisibleRow() > 0, "the rows did not move");
            // An item of the first visible row.
            m_nItem = ItemAt(pGallery, 0, 1);
            ClickIcon(pGallery, m_nItem);
        });
        s.push_back([this, galleryOf, bPopup] {
            ExpectStyles({m_nItem}, "a click on item " + std::to_string(m_nItem) + " of the first visible row");
            m_app.Check(CZUDPRibbonPaletteButton::GetLastSelectedItem(ID_STYLES) == m_nItem,
                        "the selection table does not hold the clicked item");
            if (bPopup)
                m_app.Check(galleryOf() == nullptr, "the popup stays open after an item was chosen");
            else
                ExpectNothingPressed(galleryOf(), "after a click on an item");
        });
    }

    std::vector<std::string> RunScript() { return m_app.RunScript(m_pFrame, m_steps); }

    trovtest::CScriptedApp m_app;
    std::vector<trovtest::CScriptedApp::Step> m_steps;
    int m_nItem = -1;
};

// The popup a ribbon element dropped down, while its window lives.
CZUDPRibbonPanelMenu* OpenPopupOf(CZUDPBaseRibbonElement& element)
{
    auto* pPopup = DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenu, element.GetDroppedDownMenu());
    return pPopup != nullptr && ::IsWindow(pPopup->GetSafeHwnd()) ? pPopup : nullptr;
}

// The gallery of a panel, when it shows one.
CZUDPRibbonPaletteButton* GalleryOf(CZUDPRibbonPanel* pPanel)
{
    return pPanel != nullptr && pPanel->GetElementCount() > 0
               ? DYNAMIC_DOWNCAST(CZUDPRibbonPaletteButton, pPanel->GetElement(0))
               : nullptr;
}

TEST_F(GalleryInputTest, InTheRibbonItemClicksRunTheCommandOnceAndRowButtonsScrollAndRepeatWhileHeld)
{
    CGalleryFrame& f = MakeFrame(0, 800);
    CZUDPRibbonPaletteButton* pGallery = f.m_pGallery;
    AddScrollingAndItemClicks([pGallery] { return pGallery; }, nullptr);

    // The handler disables the gallery: clicks on an item and on a row
    // button run nothing, move nothing and leave nothing pressed.
    m_steps.push_back([&f] { f.m_bStylesAllowed = false; });
    m_steps.push_back([this, pGallery] {
        m_app.Check(pGallery->IsDisabled(), "the gallery its handler disables is enabled");
        ClickIcon(pGallery, ItemAt(pGallery, 0, 0));
    });
    m_steps.push_back([this, pGallery] {
        ExpectStyles({}, "a click on an item of the disabled gallery");
        ExpectNothingPressed(pGallery, "after a click on the disabled gallery's item");
        m_nItem = pGallery->GetFirstVisibleRow();
        ClickIcon(pGallery, Icon::kRowUp);
    });
    m_steps.push_back([this, pGallery, &f] {
        m_app.Check(pGallery->GetFirstVisibleRow() == m_nItem, "row up of the disabled gallery moved the rows");
        ExpectStyles({}, "a click on the disabled gallery's row up");
        ExpectNothingPressed(pGallery, "after a click on the disabled gallery's row up");
        f.m_bStylesAllowed = true;
    });
    m_steps.push_back([this, pGallery] {
        m_app.Check(!pGallery->IsDisabled(), "the gallery its handler allows again stays disabled");
        m_nItem = ItemAt(pGallery, 0, 0);
        ClickIcon(pGallery, m_nItem);
    });
    // The command fills the gallery anew while the click is handled: the
    // items clicked go, and nothing of them is touched afterwards.
    m_steps.push_back([this, pGallery, &f] {
        ExpectStyles({m_nItem}, "a click on an item of the gallery enabled again");
        f.m_bRefillOnStyles = true;
        m_nItem = ItemAt(pGallery, 0, 2);
        ClickIcon(pGallery, m_nItem);
    });
    m_steps.push_back([this, pGallery] {
        ExpectStyles({m_nItem}, "a click on an item of a gallery its command fills anew");
        m_app.Check(pGallery->GetIconsInRow() > 0 && pGallery->FindIcon(0) != nullptr,
                    "the gallery filled anew shows no items");
        ExpectNothingPressed(pGallery, "after the gallery was filled anew");
    });

    const std::vector<std::string> failures = RunScript();
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
}

TEST_F(GalleryInputTest, InAMinimizedRibbonsCategoryPopupItemClicksRunTheCommandAndRowButtonsScroll)
{
    CGalleryFrame& f = MakeFrame(0, 800);
    CZUDPRibbonTab& tab = f.m_pHome->GetTab();
    // The ribbon is minimized (as a double click on its tab does).
    m_steps.push_back([&f] { f.m_wndRibbon.ToggleMinimizedState(); });
    m_steps.push_back([this, &f] { m_app.Check(f.m_wndRibbon.IsMinimizedMode(), "the ribbon is not minimized"); });
    // A click on the tab shows the category in a popup.
    AddScrollingAndItemClicks(
        [&tab]() -> CZUDPRibbonPaletteButton* {
            CZUDPRibbonPanelMenu* pPopup = OpenPopupOf(tab);
            CZUDPRibbonCategory* pCategory = pPopup != nullptr ? pPopup->GetPanelMenuBar().m_pCategory : nullptr;
            return pCategory != nullptr && pCategory->GetPanelCount() > 0 ? GalleryOf(pCategory->GetPanel(0)) : nullptr;
        },
        [this, &f, &tab] { PostClick(f.m_wndRibbon.GetSafeHwnd(), tab.m_rect.CenterPoint()); });

    const std::vector<std::string> failures = RunScript();
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
}

TEST_F(GalleryInputTest, InThePopupOfAPanelCollapsedToItsButtonItemClicksRunTheCommandAndRowButtonsScroll)
{
    // A frame too narrow for the gallery's panel beside three panels of
    // large buttons.
    CGalleryFrame& f = MakeFrame(3, 260);
    CZUDPRibbonPanel* pPanel = f.m_pStylesPanel;
    m_steps.push_back([this, pPanel] { m_app.Check(pPanel->IsCollapsed(), "the gallery's panel is not collapsed"); });
    AddScrollingAndItemClicks(
        [pPanel]() -> CZUDPRibbonPaletteButton* {
            CZUDPRibbonPanelMenu* pPopup = OpenPopupOf(pPanel->GetDefaultButton());
            return pPopup != nullptr ? GalleryOf(pPopup->GetPanelMenuBar().m_pPanel) : nullptr;
        },
        [this, &f, pPanel] {
            PostClick(f.m_wndRibbon.GetSafeHwnd(), pPanel->GetDefaultButton().m_rect.CenterPoint());
        });

    const std::vector<std::string> failures = RunScript();
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
}

} // namespace

namespace {

// An item chosen in a copy of the gallery that a popup shows (the popup of
// a panel collapsed to its button, a minimized ribbon's category), after
// the copy's rows were moved to its last row, is the selection of the
// ribbon's own gallery: it is drawn selected there once the ribbon shows
// that gallery again.
TEST_F(GalleryInputTest, AnItemChosenInAPopupCopyIsTheSelectionOfTheRibbonsOwnGallery)
{
    struct Case {
        const char* where;
        int nButtonPanels;
        int cx;
        bool bMinimized;
    } cases[] = {
        {"the popup of the gallery's collapsed panel", 3, 260, false},
        {"a minimized ribbon's category popup", 0, 800, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        CGalleryFrame& f = MakeFrame(c.nButtonPanels, c.cx);
        CZUDPRibbonPaletteButton* pOwn = f.m_pGallery;
        CZUDPRibbonPanel* pPanel = f.m_pStylesPanel;
        CZUDPRibbonTab& tab = f.m_pHome->GetTab();
        auto copyShown = [&]() -> CZUDPRibbonPaletteButton* {
            if (c.bMinimized) {
                CZUDPRibbonPanelMenu* pPopup = OpenPopupOf(tab);
                CZUDPRibbonCategory* pCategory = pPopup != nullptr ? pPopup->GetPanelMenuBar().m_pCategory : nullptr;
                return pCategory != nullptr && pCategory->GetPanelCount() > 0 ? GalleryOf(pCategory->GetPanel(0))
                                                                              : nullptr;
            }
            CZUDPRibbonPanelMenu* pPopup = OpenPopupOf(pPanel->GetDefaultButton());
            return pPopup != nullptr ? GalleryOf(pPopup->GetPanelMenuBar().m_pPanel) : nullptr;
        };
        auto openPopup = [&] {
            if (c.bMinimized)
                PostClick(f.m_wndRibbon.GetSafeHwnd(), tab.m_rect.CenterPoint());
            else
                PostClick(f.m_wndRibbon.GetSafeHwnd(), pPanel->GetDefaultButton().m_rect.CenterPoint());
        };
        m_steps.clear();
        if (c.bMinimized) {
            // The ribbon is minimized (as a double click on its tab does).
            m_steps.push_back([&] { f.m_wndRibbon.ToggleMinimizedState(); });
            m_steps.push_back([&] { m_app.Check(f.m_wndRibbon.IsMinimizedMode(), "the ribbon is not minimized"); });
        } else {
            m_steps.push_back([&] { m_app.Check(pPanel->IsCollapsed(), "the gallery's panel is not collapsed"); });
        }
        m_steps.push_back(openPopup);
        // The copy's rows moved down to its last row, then an item of its
        // last visible row.
        auto copyRows = std::make_shared<int>(0);
        for (int i = 0; i < 12; ++i)
            m_steps.push_back([&, copyRows] {
                CZUDPRibbonPaletteButton* pCopy = copyShown();
                if (pCopy == nullptr || pCopy->GetIconsInRow() == 0) {
                    m_app.Check(false, "the popup shows no gallery");
                    return;
                }
                if (pCopy->GetFirstVisibleRow() < pCopy->GetLastFirstRow())
                    ClickIcon(pCopy, Icon::kRowDown);
            });
        m_steps.push_back([&] {
            CZUDPRibbonPaletteButton* pCopy = copyShown();
            if (pCopy == nullptr || pCopy->GetIconsInRow() == 0)
                return;
            m_app.Check(pCopy != pOwn, "the popup shows the ribbon's own gallery");
            m_nItem = ItemAt(pCopy, pCopy->GetVisibleRows() - 1, 1);
            ClickIcon(pCopy, m_nItem);
        });
        m_steps.push_back([&] {
            ExpectStyles({m_nItem}, "a click on an item of the copy");
            m_app.Check(copyShown() == nullptr, "the popup stays open after an item was chosen");
            // The ribbon shows its own gallery again: the frame is widened,
            // or the ribbon restored.
            if (c.bMinimized)
                f.m_wndRibbon.ToggleMinimizedState();
            else
                f.SetWindowPos(nullptr, 0, 0, 900, 420, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        });
        m_steps.push_back([&] {
            m_app.Check(!f.m_wndRibbon.IsMinimizedMode() && !pPanel->IsCollapsed() && pOwn->GetIconsInRow() > 0,
                        "the ribbon does not show its own gallery again");
            m_app.Check(pOwn->GetSelectedItem() == m_nItem,
                        "the ribbon's gallery has item " + std::to_string(pOwn->GetSelectedItem()) +
                            " selected, not the chosen " + std::to_string(m_nItem));
            Icon* pIcon = pOwn->FindIcon(m_nItem);
            m_app.Check(pIcon != nullptr && pIcon->IsChecked(), "the chosen item is not drawn selected in the ribbon");
            m_app.Check(CZUDPRibbonPaletteButton::GetLastSelectedItem(ID_STYLES) == m_nItem,
                        "the selection table does not hold the chosen item");
        });
        const std::vector<std::string> failures = RunScript();
        EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
        m_pFrame->DestroyWindow();
        delete m_pFrame;
        m_pFrame = nullptr;
        trovtest::PumpPending();
        CZUDPRibbonPaletteButton::ClearSelectionTable();
    }
}

// The gallery's own drop-down (its "more" button) scrolled by the mouse's
// wheel, which the system gives the window with the focus: each notch down
// moves the items one line up, a notch up moves them back; a click on an
// item then runs the command with it and closes the drop-down.
TEST_F(GalleryInputTest, TheWheelScrollsTheGallerysDropDown)
{
    CGalleryFrame& f = MakeFrame(0, 800);
    CZUDPRibbonPaletteButton* pGallery = f.m_pGallery;
    auto popup = [&]() -> CZUDPRibbonPanelMenu* { return OpenPopupOf(*pGallery->FindIcon(Icon::kMenu)); };
    auto offset = [&]() {
        CZUDPRibbonPanelMenu* pPopup = popup();
        return pPopup != nullptr ? pPopup->GetPanelMenuBar().m_pPanel->m_nGalleryOffset : -1;
    };
    auto postWheel = [&](int nDelta) {
        HWND hFocus = ::GetFocus() != nullptr ? ::GetFocus() : f.m_hWnd;
        ::PostMessageA(hFocus, WM_MOUSEWHEEL, MAKEWPARAM(0, nDelta), MAKELPARAM(m_cursor.x, m_cursor.y));
    };
    m_steps.push_back([&] { ClickIcon(pGallery, Icon::kMenu); });
    m_steps.push_back([&] {
        m_app.Check(popup() != nullptr, "a click on the gallery's more button opened nothing");
        m_app.Check(offset() == 0, "the drop-down does not start at its top");
        postWheel(-WHEEL_DELTA);
    });
    m_steps.push_back([&] {
        m_app.Check(offset() == pGallery->GetScrollLineHeight(),
                    "a notch down scrolled the drop-down to " + std::to_string(offset()) + ", not one line");
        postWheel(-WHEEL_DELTA);
    });
    m_steps.push_back([&] {
        m_app.Check(offset() == 2 * pGallery->GetScrollLineHeight(),
                    "a second notch down scrolled the drop-down to " + std::to_string(offset()));
        postWheel(WHEEL_DELTA);
    });
    m_steps.push_back([&] {
        m_app.Check(offset() == pGallery->GetScrollLineHeight(),
                    "a notch up scrolled the drop-down to " + std::to_string(offset()));
    });
    const std::vector<std::string> failures = RunScript();
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
}

// The gallery's drop-down scrolled by its scroll bar's down arrow, clicked
// with the mouse: the scroll bar tells the drop-down, whose items move one
// line up.
TEST_F(GalleryInputTest, TheScrollBarsArrowScrollsTheGallerysDropDown)
{
    CGalleryFrame& f = MakeFrame(0, 800);
    CZUDPRibbonPaletteButton* pGallery = f.m_pGallery;
    auto popup = [&]() -> CZUDPRibbonPanelMenu* { return OpenPopupOf(*pGallery->FindIcon(Icon::kMenu)); };
    auto offset = [&]() {
        CZUDPRibbonPanelMenu* pPopup = popup();
        return pPopup != nullptr ? pPopup->GetPanelMenuBar().m_pPanel->m_nGalleryOffset : -1;
    };
    m_steps.push_back([&] { ClickIcon(pGallery, Icon::kMenu); });
    m_steps.push_back([&] {
        CZUDPRibbonPanelMenu* pPopup = popup();
        m_app.Check(pPopup != nullptr, "a click on the gallery's more button opened nothing");
        const HWND hScroll = pPopup != nullptr ? pPopup->GetPanelMenuBar().m_pPanel->m_hwndGalleryScrollBar : nullptr;
        m_app.Check(::IsWindowVisible(hScroll) != FALSE, "the drop-down shows no scroll bar");
        if (!::IsWindowVisible(hScroll))
            return;
        // The down arrow at the bottom of the bar, as high as it is wide.
        CRect rect;
        ::GetClientRect(hScroll, &rect);
        const CPoint pt(rect.CenterPoint().x, rect.bottom - rect.Width() / 2);
        CPoint ptScreen = pt;
        ::ClientToScreen(hScroll, &ptScreen);
        m_cursor = ptScreen;
        const LPARAM lParam = MAKELPARAM(pt.x, pt.y);
        ::PostMessageA(hScroll, WM_MOUSEMOVE, 0, lParam);
        ::PostMessageA(hScroll, WM_LBUTTONDOWN, MK_LBUTTON, lParam);
        ::PostMessageA(hScroll, WM_LBUTTONUP, 0, lParam);
    });
    m_steps.push_back([&] {
        m_app.Check(offset() == pGallery->GetScrollLineHeight(),
                    "a click on the down arrow scrolled the drop-down to " + std::to_string(offset()) + ", not one line");
    });
    const std::vector<std::string> failures = RunScript();
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
}

// A tab whose collapsed panels are wider than the ribbon scrolls by its
// scroll buttons: a click moves the panels 50 pixels, a held button moves
// them again on each of the bar's timer steps until the end, and the left
// button takes them back.
TEST_F(GalleryInputTest, TheTabsScrollButtonsScrollAClickAndRepeatWhileHeld)
{
    CGalleryFrame& f = MakeFrame(12, 320);
    CZUDPRibbonCategory* pHome = f.m_pHome;
    const HWND hRibbon = f.m_wndRibbon.GetSafeHwnd();
    auto offset = [pHome] { return pHome->GetScrollOffset(); };
    m_steps.push_back([&] {
        m_app.Check(!pHome->m_ScrollRight.m_rect.IsRectEmpty() && pHome->m_ScrollLeft.m_rect.IsRectEmpty(),
                    "only the right scroll button shows at first");
        PostClick(hRibbon, pHome->m_ScrollRight.m_rect.CenterPoint());
    });
    m_steps.push_back([&] {
        m_app.Check(offset() == 50, "a click on the right scroll button scrolled to " + std::to_string(offset()));
        m_app.Check(m_repeats.empty(), "the repeat timer runs on after the release");
        PostPress(hRibbon, pHome->m_ScrollRight.m_rect.CenterPoint());
    });
    m_steps.push_back([&] {
        m_app.Check(offset() == 100, "a press on the right scroll button scrolled to " + std::to_string(offset()));
        const auto it = m_repeats.find(hRibbon);
        m_app.Check(it != m_repeats.end(), "holding the right scroll button started no repeat timer");
        if (it != m_repeats.end())
            ::PostMessageA(hRibbon, WM_TIMER, it->second.nID, 0);
    });
    m_steps.push_back([&] {
        m_app.Check(offset() == 150, "a timer step of the held scroll button scrolled to " + std::to_string(offset()));
        PostRelease(hRibbon, pHome->m_ScrollRight.m_rect.CenterPoint());
    });
    m_steps.push_back([&] {
        m_app.Check(m_repeats.empty(), "the repeat timer runs on after the release");
        m_app.Check(!pHome->m_ScrollLeft.m_rect.IsRectEmpty(), "the left scroll button does not show once scrolled");
        PostClick(hRibbon, pHome->m_ScrollLeft.m_rect.CenterPoint());
    });
    m_steps.push_back(
        [&] { m_app.Check(offset() == 100, "a click on the left scroll button scrolled to " + std::to_string(offset())); });
    const std::vector<std::string> failures = RunScript();
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
}

} // namespace
