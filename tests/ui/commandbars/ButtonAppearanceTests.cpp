// The button image list (layout, scrolling, keys, selection notice) and
// the button appearance dialog driven by its controls' messages.
#include "framework/win/FrameworkSeams.h"
#include "framework/win/Ole.h"
#include "res/ui/commandbars.h"
#include "tests/common/DragLoopWin.h"
#include "tests/common/DrawingTest.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/ui/commandbars/ToolBarTestSupport.h"
#include "ui/commandbars/ZUDPCommandManager.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/ZUDPUserTool.h"
#include "ui/commandbars/customize/ButtonAppearanceDlg.h"
#include "ui/commandbars/customize/ButtonsList.h"
#include "ui/foundation/ZUDPToolBarImages.h"
#include "ui/foundation/ZUDPUserToolsManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A strip of n user images of 16 x 15.
void FillStrip(CZUDPToolBarImages& strip, int n)
{
    // The image size is set before the bitmap is appended, so that a strip 16 * n wide counts as n
    // images: n = 3 gives 48 x 15 pixels and three images.
    strip.SetImageSize(CSize(16, 15));
    HDC hScreen = ::GetDC(nullptr);
    // The screen DC gives the bitmap the screen's colour format; a fresh memory DC would give a
    // monochrome one. Nothing is drawn into it, so tests that use the strip may count and select
    // images but not compare their pixels.
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 16 * n, 15);
    ::ReleaseDC(nullptr, hScreen);
    strip.AppendBitmap(hBitmap, TRUE);
    ::DeleteObject(hBitmap);
}

// A parent that records the commands its children send.
class CRecordingParent : public CWnd {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The low word is the control's id. The notification code in the high word is dropped, so
        // each command a child sends adds exactly one entry, which is what lets the tests count
        // selection changes.
        notices.push_back({LOWORD(wParam), HWND(lParam)});
        return TRUE;
    }
    std::vector<std::pair<UINT, HWND>> notices;
};

// Holds a hidden popup parent, the list as its child, the images and the buttons. The list
// receives bare pointers, while m_buttons keeps the same pointers in the order of adding, so an
// index there names a button and TearDown can delete them all.
class ButtonsListTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The list's window goes first, then its parent's, and the buttons last, so no window is
        // left that could paint or hit-test a deleted button. The handle checks cover a test that
        // stopped before both windows were made.
        if (m_list.GetSafeHwnd() != nullptr)
            m_list.DestroyWindow();
        if (m_parent.GetSafeHwnd() != nullptr)
            m_parent.DestroyWindow();
        for (CZUDPToolbarButton* pButton : m_buttons)
            delete pButton;
    }
    // A list of the client size with n buttons, images 0 .. n-1.
    void Make(CSize sizeClient, int n)
    {
        // ASSERT_ macros leave the function by a plain return, so Make has to return void.
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 400, 400), nullptr, 0));
        // The child has no border style, so its window size is also its client size and SizeFor's
        // numbers hold exactly. The id 16508, passed in the menu argument, is the one the parent
        // later finds in the selection notice.
        HWND hButton = ::CreateWindowExA(0, "BUTTON", "Images", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0,
                                         sizeClient.cx, sizeClient.cy, m_parent.GetSafeHwnd(), HMENU(16508), nullptr,
                                         nullptr);
        ASSERT_TRUE(m_list.SubclassWindow(hButton));
        // An empty list still gets a strip of one image, because a bitmap of width 0 would not be
        // a strip at all.
        FillStrip(m_images, n > 0 ? n : 1);
        m_list.SetImages(&m_images);
        for (int i = 0; i < n; ++i) {
            CZUDPToolbarButton* pButton = new CZUDPToolbarButton;
            // The user-image flag is set before the index is assigned; the drag test later reads
            // that index back from userImageIndex.
            pButton->usesUserImage = TRUE;
            pButton->AssignImage(i);
            m_buttons.push_back(pButton);
            m_list.AddButton(pButton);
        }
    }
    // The client size that holds the given rows of buttons exactly.
    static CSize SizeFor(int nColumns, int nRows, int nRowHeight, int nButtonWidth)
    {
        // With buttons 22 wide and rows 27 high, three columns and two rows give 3 * 26 + 8 + 1 =
        // 87 pixels plus the width of a vertical scroll bar, by 2 * 27 + 10 = 64. The scroll bar's
        // width is included whether or not the bar shows, so the column count is the same in both
        // cases.
        return CSize(nColumns * (nButtonWidth + 4) + 8 + ::GetSystemMetrics(SM_CXVSCROLL) + 1, nRows * nRowHeight + 10);
    }
    // SendMessage returns after the list has handled the key, so a test can check the selection on
    // the next line without a message loop.
    void Key(UINT vk) { m_list.SendMessage(WM_KEYDOWN, vk); }
    // Finds the selection by comparing pointers. The result is -1 when nothing is selected, and
    // also when the selected button is not in m_buttons, so a button added outside Make has to be
    // put there too.
    int SelectedIndex() const
    {
        for (int i = 0; i < int(m_buttons.size()); ++i) {
            if (m_buttons[i] == m_list.GetSelectedButton())
                return i;
        }
        return -1;
    }

    CRecordingParent m_parent;
    CButtonsList m_list;
    CZUDPToolBarImages m_images;
    std::vector<CZUDPToolbarButton*> m_buttons;
};

// Width of the buttons as the list measures them (16 + 6 wide, 15 + 7 high).
const int kButtonWidth = 22, kRowHeight = 22 + 5;

} // namespace

// Buttons wrap into rows of the area's width; the scroll bar comes only
// with rows that do not fit, and its maximum is the excess rows' height.
TEST_F(ButtonsListTest, WrapsAndScrollsOnlyWithExcessRows)
{
    // Six buttons fill the three columns and two rows exactly, which is the limit case: one button
    // more must bring the scroll bar.
    Make(SizeFor(3, 2, kRowHeight, kButtonWidth), 6);
    EXPECT_EQ(CSize(kButtonWidth, 22), m_list.GetButtonSize());
    EXPECT_EQ(m_buttons[0]->rect.top, m_buttons[2]->rect.top);
    EXPECT_EQ(m_buttons[0]->rect.left, m_buttons[3]->rect.left) << "the fourth starts a row";
    EXPECT_EQ(m_buttons[0]->rect.top + kRowHeight, m_buttons[3]->rect.top);
    EXPECT_EQ(m_buttons[0]->rect.left + kButtonWidth + 4, m_buttons[1]->rect.left);
    EXPECT_FALSE(m_list.HasScrollBar()) << "exactly as many rows as fit";
    EXPECT_EQ(0, m_list.GetMaxScroll());

    // The new button goes into m_buttons as well as into the list, so TearDown deletes it. It
    // reuses image 0 because the strip holds only images 0 to 5.
    CZUDPToolbarButton* pSeventh = m_buttons.emplace_back(new CZUDPToolbarButton);
    pSeventh->usesUserImage = TRUE;
    pSeventh->AssignImage(0);
    m_list.AddButton(pSeventh);
    EXPECT_TRUE(m_list.HasScrollBar());
    // The seventh button opens a third row while two fit, so one row is in excess and the maximum
    // is 1 * 27.
    EXPECT_EQ(kRowHeight, m_list.GetMaxScroll());
    EXPECT_EQ(2, m_list.GetPageRows());
}

// Scrolling moves by rows and pages, snaps a thumb position to the
// nearest row, stays within 0 and the maximum, and a new layout after
// scrolling keeps the maximum.
TEST_F(ButtonsListTest, ScrollingByRowsAndThumb)
{
    Make(SizeFor(2, 2, kRowHeight, kButtonWidth), 12);  // 6 rows, 2 fit: 4 excess
    ASSERT_EQ(4 * kRowHeight, m_list.GetMaxScroll());
    // The rows run in order on one list and each starts from the offset the previous one left: 27
    // after the line down, 27 + 2 * 27 = 81 after the page down, 54 after the line up. Inserting
    // or moving a row changes what the relative codes after it must give.
    struct Row {
        UINT code;
        UINT pos;
        int expected;
    } rows[] = {
        {SB_LINEDOWN, 0, kRowHeight},
        {SB_PAGEDOWN, 0, 3 * kRowHeight},
        {SB_LINEUP, 0, 2 * kRowHeight},
        {SB_THUMBPOSITION, UINT(kRowHeight / 2 - 1), 0},
        {SB_THUMBPOSITION, UINT(kRowHeight / 2 + 1), kRowHeight},
        {SB_THUMBPOSITION, UINT(2 * kRowHeight + kRowHeight / 2 + 1), 3 * kRowHeight},
        {SB_BOTTOM, 0, 4 * kRowHeight},
        {SB_PAGEDOWN, 0, 4 * kRowHeight},
        {SB_TOP, 0, 0},
        {SB_LINEUP, 0, 0},
    };
    // Thumb positions are pixels, and half a row is 13 in integer arithmetic. Position 12 snaps
    // back to 0, 14 goes on to 27, and 2 * 27 + 14 = 68 goes on to 81.
    for (const Row& row : rows) {
        m_list.SendMessage(WM_VSCROLL, MAKEWPARAM(row.code, row.pos));
        EXPECT_EQ(row.expected, m_list.GetScrollOffset()) << "code " << row.code << " pos " << row.pos;
    }
    m_list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0));
    CRect rectWindow;
    m_list.GetWindowRect(&rectWindow);
    // One pixel more in height changes the size, and so forces a new layout, without making room
    // for a third row; the maximum must therefore stay at 108. The hit test after it shows that
    // the drawn position and the hit position still agree at the bottom.
    m_list.SetWindowPos(nullptr, 0, 0, rectWindow.Width(), rectWindow.Height() + 1, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(4 * kRowHeight, m_list.GetMaxScroll()) << "the maximum does not shrink after scrolling";
    EXPECT_EQ(m_buttons[11], m_list.HitTest(m_list.ShownRect(m_buttons[11]).CenterPoint()));
}

// Keys move the selection; every change tells the parent; the ends stay.
TEST_F(ButtonsListTest, KeysAndSelectionNotice)
{
    Make(SizeFor(3, 2, kRowHeight, kButtonWidth), 5);
    EXPECT_EQ(UINT(DLGC_WANTARROWS), UINT(m_list.SendMessage(WM_GETDLGCODE)));
    // With nothing selected, Right takes the first button. Down goes from 1 to 2, the next button
    // in order, and not to 4, which lies below it in rows of three. Right at 4 and Left and Up at
    // 0 have nowhere to go.
    struct Row {
        UINT key;
        int selected;
    } rows[] = {{VK_RIGHT, 0}, {VK_RIGHT, 1}, {VK_DOWN, 2}, {VK_END, 4}, {VK_RIGHT, 4}, {VK_HOME, 0},
                {VK_LEFT, 0}, {VK_UP, 0}};
    for (const Row& row : rows) {
        Key(row.key);
        EXPECT_EQ(row.selected, SelectedIndex()) << "key " << row.key;
    }
    ASSERT_FALSE(m_parent.notices.empty());
    EXPECT_EQ(16508u, m_parent.notices.back().first);
    EXPECT_EQ(m_list.GetSafeHwnd(), m_parent.notices.back().second);
    // Eight keys were sent, but Right at the end and Left and Up at the start changed nothing,
    // which leaves five notices. The count is kept as the base for the selections by image below.
    const size_t nNotices = m_parent.notices.size();
    EXPECT_EQ(5u, nNotices) << "right, right, down, end, home changed it";

    EXPECT_TRUE(m_list.SelectButtonByImage(3));
    EXPECT_EQ(3, SelectedIndex());
    // An image that no button has gives FALSE and also clears the selection. Selecting 3 and
    // clearing it are two changes, hence the two notices more; the repeated clear adds none.
    EXPECT_FALSE(m_list.SelectButtonByImage(-1));
    EXPECT_EQ(-1, SelectedIndex());
    const size_t nAfterClear = m_parent.notices.size();
    EXPECT_EQ(nNotices + 2, nAfterClear);
    m_list.SelectButtonByImage(-1);
    EXPECT_EQ(nAfterClear, m_parent.notices.size()) << "nothing selected stays so without a notice";

    // ShownRect gives the rectangle in the list's client coordinates, which is what the mouse
    // message carries. The press alone selects; no release is sent.
    const CPoint pt = m_list.ShownRect(m_buttons[2]).CenterPoint();
    m_list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(2, SelectedIndex());
}

// An empty list answers no key.
TEST_F(ButtonsListTest, EmptyListIgnoresKeys)
{
    Make(SizeFor(3, 2, kRowHeight, kButtonWidth), 0);
    for (UINT vk : {VK_HOME, VK_END, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN})
        Key(vk);
    EXPECT_EQ(nullptr, m_list.GetSelectedButton());
    EXPECT_TRUE(m_parent.notices.empty());
}

// With dragging on, a button pressed in the list travels to a toolbar in
// customization mode, which inserts its own copy with the user image; the
// list keeps its button.  Without it a press only selects.
TEST_F(ButtonsListTest, PressedButtonDragsOntoAToolbar)
{
    // OLE must be initialised on the thread before its drag and drop can be used.
    ASSERT_TRUE(AfxOleInit());
    // Declared before the bar, so its destructor runs after the bar's.
    toolbartest::ToolbarStateGuard state;
    Make(SizeFor(3, 2, kRowHeight, kButtonWidth), 3);
    // Each button gets its own command, 33201 to 33203, distinct from the bar's 33200, so the id
    // on the bar tells which button arrived: index 2 must come out as 33203.
    for (int i = 0; i < 3; ++i)
        m_buttons[size_t(i)]->commandId = 33201 + UINT(i);
    CZUDPToolBar bar;
    ASSERT_TRUE(toolbartest::MakeToolbar(bar, m_parent));
    bar.SetWindowPos(nullptr, 0, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    bar.InsertButton(toolbartest::NewButton(33200, 0));
    bar.GetButtonAt(0)->locked = FALSE;
    bar.PositionButtons();
    CZUDPToolBar::SetCustomizeMode(TRUE);

    int drags = 0;
    // Half the width from the centre reaches the first button's right edge, and 4 pixels more put
    // the drop just behind it, so the copy is expected at index 1. The point is then turned into
    // screen coordinates, which OLE drop targets work with.
    CPoint ptDrop = bar.GetButtonAt(0)->rect.CenterPoint() + CPoint(bar.GetButtonAt(0)->rect.Width() / 2 + 4, 0);
    bar.ClientToScreen(&ptDrop);
    // The replacements capture drags, ptDrop and bar by reference. The seams are declared after
    // these, so they are destroyed first and no replacement outlives what it refers to.
    ScopedSeams seams;
    // The high bit of the key state means held down. The left button therefore reads as held for
    // the whole test, the cursor stays at the drop point, and the drag-start check answers TRUE
    // without any mouse movement.
    seams.Replace(g_frameworkSeams.keyState, [](int key) -> SHORT { return key == VK_LBUTTON ? SHORT(0x8000) : 0; });
    seams.Replace(g_frameworkSeams.cursorPos, [&](POINT* pt) {
        *pt = ptDrop;
        return TRUE;
    });
    seams.Replace(g_frameworkSeams.dragStartLoop, [](HWND, const RECT*) { return TRUE; });
    seams.Replace(g_frameworkSeams.dragLoop, [&](IDataObject* pData, IDropSource* pSource, DWORD ok, DWORD* pEffect) {
        ++drags;
        EXPECT_EQ(DWORD(DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK), ok);
        // The drag is two steps at the same point over the bar's own drop target: first with the
        // left button held, then with no button, which is the release that drops.
        IDropTarget* pTarget = bar.m_DropTarget.GetDropTarget();
        return trovtest::RunDragSteps(pData, pSource, ok, pEffect, {{pTarget, ptDrop, MK_LBUTTON}, {pTarget, ptDrop, 0}});
    });

    auto press = [&](int iButton) {
        const CPoint pt = m_list.ShownRect(m_buttons[size_t(iButton)]).CenterPoint();
        m_list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    };
    press(1);
    EXPECT_EQ(1, SelectedIndex());
    EXPECT_EQ(0, drags) << "dragging is off by default";

    m_list.EnableDragFromList();
    press(2);
    EXPECT_EQ(2, SelectedIndex());
    EXPECT_EQ(1, drags);
    ASSERT_EQ(2, bar.GetCount());
    const CZUDPToolbarButton* pDropped = bar.GetButtonAt(1);
    // The cast gives both sides the same const pointer type for the comparison.
    EXPECT_NE(static_cast<const CZUDPToolbarButton*>(m_buttons[2]), pDropped) << "the bar holds its own copy";
    EXPECT_EQ(33203u, pDropped->commandId);
    EXPECT_TRUE(pDropped->usesUserImage);
    EXPECT_EQ(2, pDropped->userImageIndex);
    EXPECT_FALSE(m_buttons[2]->fromCommandList) << "the mark lasts for the export only";
    EXPECT_EQ(3, m_list.GetCount());

    // Customization mode is set through the class and not through this bar, so it would stay on
    // for other toolbars if the test left it. The bar's window is destroyed here, before TearDown
    // destroys the parent it was made with.
    CZUDPToolBar::SetCustomizeMode(FALSE);
    bar.DestroyWindow();
}

namespace {

const UINT kAppearanceCommand = 33101;

// The dialog made modeless; message boxes recorded; the image editor
// answered by the test.
class CTestAppearanceDlg : public CButtonAppearanceDlg {
public:
    using CButtonAppearanceDlg::CButtonAppearanceDlg;
    // Stands in for the modal editor, which would otherwise wait for input. It runs inside the
    // dialog's handler for New, so the test sets editorAnswer and editorDraws before it clicks.
    INT_PTR RunImageEditor(CBitmap& bitmap, int nBitsPerPixel) override
    {
        (void)nBitsPerPixel;
        ++editorRuns;
        // CLR_INVALID is no drawable colour and means that the bitmap is left as it came. Any
        // other value paints the single pixel at 0, 0.
        if (editorDraws != CLR_INVALID) {
            BITMAP bm = {};
            bitmap.GetBitmap(&bm);
            HDC hMem = ::CreateCompatibleDC(nullptr);
            // A bitmap can be selected into only one DC at a time, so the old one is selected back
            // before the DC goes and the dialog can use the bitmap again.
            HGDIOBJ hOld = ::SelectObject(hMem, (HBITMAP)bitmap);
            ::SetPixel(hMem, 0, 0, editorDraws);
            ::SelectObject(hMem, hOld);
            ::DeleteDC(hMem);
        }
        return editorAnswer;
    }
    INT_PTR editorAnswer = IDOK;
    COLORREF editorDraws = CLR_INVALID;
    int editorRuns = 0;
};

// Keeps the button the dialog edits and the message texts it would have shown. The button is
// declared before the dialog, which holds its address, so it is destroyed after it; the seams come
// last and are gone before the messages vector their callback writes to.
class AppearanceDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Answers each message box with OK at once and keeps its text. Without this a refusal
        // would wait for a user and the test would hang.
        m_seams.Replace(g_frameworkSeams.messageBox, [this](HWND, const char* text, const char*, UINT) {
            messages.push_back(text);
            return IDOK;
        });
        m_button.commandId = kAppearanceCommand;
    }
    void TearDown() override
    {
        // The window is destroyed while the dialog object still exists to handle its last
        // messages. The images given to commands live in the shared command manager, so they are
        // reset here to keep one test's choice out of the next.
        if (m_dialog != nullptr && m_dialog->GetSafeHwnd() != nullptr)
            m_dialog->DestroyWindow();
        m_dialog.reset();
        GetCommandManager()->ResetAllImages();
    }
    // Create makes the dialog modeless, so control returns to the test, which then sends it
    // messages. The check is EXPECT_ because an ASSERT_ cannot be used in a function that returns
    // a value. Opening again replaces the previous dialog object.
    CTestAppearanceDlg& Open(CZUDPToolBarImages* pImages, BOOL bMenuMode = FALSE)
    {
        m_dialog = std::make_unique<CTestAppearanceDlg>(&m_button, pImages, nullptr, 0, bMenuMode);
        EXPECT_TRUE(m_dialog->Create(IDD_ZUDP_BUTTON_APPEARANCE));
        return *m_dialog;
    }
    // Sends the dialog the notification a clicked control would send. The control itself gets no
    // mouse input, so a test sees only what the dialog's handler does with it.
    void Click(UINT nID) { m_dialog->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), LPARAM(m_dialog->GetDlgItem(nID)->GetSafeHwnd())); }
    void Ok() { m_dialog->SendMessage(WM_COMMAND, IDOK); }
    CString EditText()
    {
        CString text;
        m_dialog->GetDlgItem(IDC_ZUDP_APPEARANCE_TEXT)->GetWindowText(text);
        return text;
    }
    void SetEditText(LPCTSTR text) { m_dialog->GetDlgItem(IDC_ZUDP_APPEARANCE_TEXT)->SetWindowText(text); }
    // Loads the expected text from the same resource id the dialog should use, so rewording the
    // string does not break the tests.
    std::string Message(UINT nID)
    {
        CString text;
        text.LoadString(nID);
        return std::string((LPCTSTR)text);
    }

    CZUDPToolbarButton m_button;
    std::unique_ptr<CTestAppearanceDlg> m_dialog;
    std::vector<std::string> messages;
    ScopedSeams m_seams;
};

} // namespace

// OK refuses an empty text while text is shown, and a missing image while
// an image is shown; the dialog stays open after each.
TEST_F(AppearanceDlgTest, RefusesMissingTextOrImage)
{
    m_button.text = "Save";
    m_button.showText = TRUE;
    m_button.showImage = FALSE;
    Open(nullptr);
    SetEditText("");
    Ok();
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ(Message(IDS_ZUDP_ENTER_TEXT), messages[0]);
    EXPECT_TRUE(::IsWindow(m_dialog->GetSafeHwnd()));
    // The refused OK has written nothing into the button, so its old text is still there.
    EXPECT_STREQ("Save", m_button.text);
    m_dialog->DestroyWindow();

    // No standard image and no user images: nothing to show as an image.
    CZUDPToolBarImages images;
    // User images exist, but none is selected in the list, so having a strip is not enough for OK.
    // The button still has the text "Save", so the image is the only thing missing.
    FillStrip(images, 3);
    m_button.showImage = TRUE;
    Open(&images);
    Click(IDC_ZUDP_APPEARANCE_IMAGE_TEXT);
    Ok();
    ASSERT_EQ(2u, messages.size());
    EXPECT_EQ(Message(IDS_ZUDP_SELECT_IMAGE), messages[1]);
    EXPECT_TRUE(::IsWindow(m_dialog->GetSafeHwnd()));

    // A user image chosen in the list is taken.
    m_dialog->GetImageList().SelectButtonByImage(2);
    Ok();
    EXPECT_EQ(2u, messages.size());
    EXPECT_TRUE(m_button.usesUserImage);
    EXPECT_EQ(2, m_button.userImageIndex);
    EXPECT_TRUE(m_button.showImage);
    EXPECT_TRUE(m_button.showText);
}

// The edit shows the text before a tab; OK puts the edited text back
// before the tab and what followed it.
TEST_F(AppearanceDlgTest, TextAfterTabSurvives)
{
    // Gives the command a standard image, so that OK has an image to accept and the test depends
    // on the text alone.
    GetCommandManager()->AssignCommandImage(kAppearanceCommand, 4, FALSE);
    m_button.text = "Open\tCtrl+O";
    m_button.imageIndex = 4;
    Open(nullptr);
    EXPECT_STREQ("Open", EditText());
    // Only the part before the tab is replaced: "Open\tCtrl+O" shows as "Open", and "Load" comes
    // back as "Load\tCtrl+O".
    SetEditText("Load");
    Click(IDC_ZUDP_APPEARANCE_IMAGE_TEXT);
    Ok();
    EXPECT_TRUE(messages.empty());
    EXPECT_STREQ("Load\tCtrl+O", m_button.text);
    EXPECT_EQ(4, m_button.imageIndex);
}

// In menu mode image-only cannot be chosen, and the image choice goes to
// the command manager, not to the button.
TEST_F(AppearanceDlgTest, MenuModeStoresInTheCommandManager)
{
    GetCommandManager()->AssignCommandImage(kAppearanceCommand, 2, FALSE);
    m_button.text = "Print";
    m_button.imageIndex = 2;
    m_button.showImage = TRUE;
    Open(nullptr, TRUE);
    EXPECT_FALSE(m_dialog->GetDlgItem(IDC_ZUDP_APPEARANCE_IMAGE_ONLY)->IsWindowEnabled());
    EXPECT_EQ(BST_CHECKED, m_dialog->IsDlgButtonChecked(IDC_ZUDP_APPEARANCE_IMAGE_TEXT));
    Click(IDC_ZUDP_APPEARANCE_TEXT_ONLY);
    Ok();
    EXPECT_TRUE(messages.empty());
    // The text-only choice is kept per command, so it would be found again from any button with
    // this command.
    EXPECT_TRUE(GetCommandManager()->IsMenuItemWithoutImage(kAppearanceCommand));
    EXPECT_TRUE(m_button.showImage) << "the button keeps its own flag";
}

// A user tool's button previews the tool's icon and takes image 0 with
// the default image.
TEST_F(AppearanceDlgTest, UserToolShowsItsIcon)
{
    // Both arguments are the test button's own command, which ties the tool added here to that
    // button.
    CZUDPUserToolsManager tools(kAppearanceCommand, kAppearanceCommand);
    CZUDPUserTool* pTool = tools.AddTool();
    ASSERT_NE(nullptr, pTool);
    // One bit for each of 16 x 16 pixels makes 32 bytes. A clear bit in an icon's AND mask means
    // opaque, so the red bitmap covers the whole icon.
    BYTE andMask[16 * 16 / 8] = {};
    HDC hScreen = ::GetDC(nullptr);
    HBITMAP hColor = ::CreateCompatibleBitmap(hScreen, 16, 16);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HGDIOBJ hOld = ::SelectObject(hMem, hColor);
    RECT all = {0, 0, 16, 16};
    HBRUSH hRed = ::CreateSolidBrush(RGB(255, 0, 0));
    ::FillRect(hMem, &all, hRed);
    ::DeleteObject(hRed);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    ::ReleaseDC(nullptr, hScreen);
    HBITMAP hMask = ::CreateBitmap(16, 16, 1, 1, andMask);
    // TRUE asks for an icon and not a cursor, and the two zeros are a hotspot that icons ignore.
    // CreateIconIndirect copies both bitmaps, so the test deletes its own right after.
    ICONINFO info = {TRUE, 0, 0, hMask, hColor};
    pTool->m_hIcon = ::CreateIconIndirect(&info);
    ::DeleteObject(hMask);
    ::DeleteObject(hColor);

    m_button.text = "Tool";
    m_button.showImage = TRUE;
    Open(nullptr);
    const CRect rect = m_dialog->GetPreviewRect();
    ASSERT_FALSE(rect.IsRectEmpty());
    // The preview rectangle does not start at 0, 0, so the canvas reaches from the origin to its
    // far corner plus 4 pixels. It is filled white first, so red in the centre can only have come
    // from the icon.
    trovtest::DibCanvas canvas(rect.right + 4, rect.bottom + 4);
    canvas.Fill(trovtest::kWhite);
    m_dialog->PaintPreview(CDC::FromHandle(canvas.Dc()));
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(rect.CenterPoint().x, rect.CenterPoint().y));

    Click(IDC_ZUDP_APPEARANCE_IMAGE_TEXT);
    Ok();
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(m_button.usesUserImage);
    EXPECT_EQ(0, m_button.imageIndex);
    ::DestroyIcon(pTool->m_hIcon);
    // The tool lives until the end of the test, so its handle is cleared once the icon is
    // destroyed.
    pTool->m_hIcon = nullptr;
}

// New appends the edited picture to the user images and selects it; an
// editor that is cancelled adds nothing.
TEST_F(AppearanceDlgTest, NewImageAppendsToTheUserImages)
{
    CZUDPToolBarImages images;
    FillStrip(images, 2);
    m_button.text = "Draw";
    m_button.showImage = TRUE;
    Open(&images);
    Click(IDC_ZUDP_APPEARANCE_USER_IMAGE);
    ASSERT_TRUE(m_dialog->GetDlgItem(IDC_ZUDP_APPEARANCE_NEW)->IsWindowEnabled());
    // The cancelled run comes first, so the count of 2 after it proves that nothing was added
    // before the editor answered. The second run then makes it 3, with the new image at index 2.
    m_dialog->editorAnswer = IDCANCEL;
    Click(IDC_ZUDP_APPEARANCE_NEW);
    EXPECT_EQ(2, images.GetCount());
    m_dialog->editorAnswer = IDOK;
    m_dialog->editorDraws = RGB(0, 0, 255);
    Click(IDC_ZUDP_APPEARANCE_NEW);
    EXPECT_EQ(2, m_dialog->editorRuns);
    EXPECT_EQ(3, images.GetCount());
    EXPECT_EQ(2, m_dialog->GetCurrentImage()) << "the new image is selected";
    EXPECT_TRUE(m_dialog->GetDlgItem(IDC_ZUDP_APPEARANCE_EDIT)->IsWindowEnabled());
    EXPECT_TRUE(messages.empty());
}

namespace {

// A posted click in the middle of a dialog's control.
void ClickControl(CWnd& dialog, UINT nID)
{
    // The input is posted, not sent, so it takes effect only when a message loop fetches it;
    // callers check the result in a later step. A control that is missing gets no input, which
    // then shows in that later check.
    CWnd* pControl = dialog.GetDlgItem(int(nID));
    if (pControl == nullptr)
        return;
    CRect rect;
    pControl->GetClientRect(&rect);
    trovtest::PostPress(pControl->m_hWnd, rect.CenterPoint());
    trovtest::PostRelease(pControl->m_hWnd, rect.CenterPoint());
}

// The image editor the thread shows now, if any.
HWND ShownImageEditor()
{
    // GetActiveWindow sees only the calling thread's windows. The caption buffer starts empty, so
    // with no active window the comparison fails and the result is null.
    HWND hActive = ::GetActiveWindow();
    char caption[64] = "";
    if (hActive != nullptr)
        ::GetWindowTextA(hActive, caption, sizeof caption);
    return std::string(caption) == "Edit Button Image" ? hActive : nullptr;
}

} // namespace

// The dialog as a toolbar runs it, modal in its own loop, with the mouse
// and the keys: the user-image choice clicked, an image clicked in the
// list and the next one taken with Right, New clicked, a pixel drawn in
// the editor it opens and the editor's OK clicked, then OK: the button
// uses the new image.
TEST_F(AppearanceDlgTest, UserImageChosenWithTheMouseAndKeysAndANewOneDrawnInTheEditor)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "Owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 700, 600),
                              nullptr, 0));
    CZUDPToolBarImages images;
    FillStrip(images, 3);
    GetCommandManager()->AssignCommandImage(kAppearanceCommand, 4, FALSE);
    m_button.imageIndex = 4;
    m_button.text = "Draw";
    m_button.showImage = TRUE;
    m_button.showText = TRUE;
    // The plain dialog class is used here, not the test's subclass, so New opens the actual
    // editor. The standard image given to the command makes the dialog start with that and not
    // with a user image.
    CButtonAppearanceDlg dialog(&m_button, &images, &host, 0, FALSE);
    INT_PTR nResult = 0;
    trovtest::CScriptedApp app;
    // Looks the control up at each call, so it may be used only in steps that run while the
    // dialog's window exists.
    auto enabled = [&dialog](UINT nID) { return dialog.GetDlgItem(int(nID))->IsWindowEnabled() != FALSE; };
    CButtonsList& list = dialog.GetImageList();
    // The first step blocks in DoModal, and the later ones run inside that loop. Each step checks
    // what the input posted by the one before it did, then posts its own, so the order is fixed.
    const std::vector<trovtest::CScriptedApp::Step> steps = {
        [&] { app.RunModal([&] { nResult = dialog.DoModal(); }); },
        [&] {
            app.Check(dialog.IsWindowVisible() != FALSE, "the dialog does not show");
            app.Check(!enabled(IDC_ZUDP_APPEARANCE_NEW), "New is enabled before a user image is chosen");
            ClickControl(dialog, IDC_ZUDP_APPEARANCE_USER_IMAGE);
        },
        [&] {
            app.Check(dialog.UsesUserImage() != FALSE, "the click on the user-image choice did not take it");
            app.Check(enabled(IDC_ZUDP_APPEARANCE_IMAGES) && enabled(IDC_ZUDP_APPEARANCE_NEW),
                      "the list and New stay disabled with the user-image choice");
            app.Check(list.GetCount() == 3, "the list shows " + std::to_string(list.GetCount()) + " images, not 3");
            // The count is checked again because Check only records a failure; without three
            // images there might be no second one to click.
            if (list.GetCount() == 3) {
                const CRect rect = list.ShownRect(list.GetButtonAt(1));
                trovtest::PostPress(list.m_hWnd, rect.CenterPoint());
                trovtest::PostRelease(list.m_hWnd, rect.CenterPoint());
            }
        },
        [&] {
            app.Check(dialog.GetCurrentImage() == 1,
                      "a click on the second image made the image " + std::to_string(dialog.GetCurrentImage()));
            app.Check(enabled(IDC_ZUDP_APPEARANCE_EDIT), "Edit stays disabled with an image chosen");
            app.Check(::GetFocus() == list.m_hWnd, "the clicked list has no focus");
            // The dialog's keyboard handling would use an arrow key to move between controls. The
            // list asks for arrows in its WM_GETDLGCODE answer, so Right must move the image from
            // 1 to 2 and leave the focus where it is.
            trovtest::PostKeyDown(list.m_hWnd, VK_RIGHT);
            trovtest::PostKeyUp(list.m_hWnd, VK_RIGHT);
        },
        [&] {
            app.Check(dialog.GetCurrentImage() == 2,
                      "Right in the list made the image " + std::to_string(dialog.GetCurrentImage()) + ", not 2");
            app.Check(::GetFocus() == list.m_hWnd, "Right moved the focus off the list");
            ClickControl(dialog, IDC_ZUDP_APPEARANCE_NEW);
            // The editor opens only after the posted click has been handled, so the next step
            // waits for its window and does not assume it is there.
            app.NextWhen("the image editor", [] { return ShownImageEditor() != nullptr; });
        },
        // The editor's own loop runs from here until its OK.
        [&] {
            // FromHandle may return a temporary object that MFC deletes at idle time, so the
            // pointer is used within this step only and the next step looks the editor up again.
            CWnd* pEditor = CWnd::FromHandle(ShownImageEditor());
            CWnd* pArea = pEditor->GetDlgItem(IDC_ZUDP_IMAGE_EDITOR_AREA);
            trovtest::PostPress(pArea->m_hWnd, CPoint(3, 3));
            trovtest::PostRelease(pArea->m_hWnd, CPoint(3, 3));
        },
        [&] {
            ClickControl(*CWnd::FromHandle(ShownImageEditor()), IDOK);
            app.NextWhen("the editor's end", [] { return ShownImageEditor() == nullptr; });
        },
        [&] {
            // Three images plus the drawn one make four, and the new one is last, at index 3.
            app.Check(images.GetCount() == 4, "the drawn image did not join the user images");
            app.Check(dialog.GetCurrentImage() == 3,
                      "the new image is not the one chosen: " + std::to_string(dialog.GetCurrentImage()));
            ClickControl(dialog, IDOK);
            // The last step waits until the window is gone, since nResult gets its value only when
            // DoModal returns.
            app.NextWhen("the dialog's end", [&dialog] { return dialog.GetSafeHwnd() == nullptr; });
        },
        [&] {
            app.Check(nResult == IDOK, "the dialog answered " + std::to_string(nResult) + ", not IDOK");
            app.Check(m_button.usesUserImage && m_button.userImageIndex == 3,
                      "the button does not use the new user image 3");
            // The message argument is built even when the check holds, so the first message is
            // read only if there is one.
            app.Check(messages.empty(), "a message box came: " + (messages.empty() ? std::string() : messages[0]));
        },
    };
    const std::vector<std::string> failures = app.RunScript(&host, steps);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
    host.DestroyWindow();
}
