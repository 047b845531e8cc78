// The calendar bar and the calendar menu button: archives, the popup of
// the button, torn-off and dialog-control bars, the bar's style and size,
// the button's drawing, and owners that destroy bars while a date spreads.
#include "tests/ui/planner/CalendarTestSupportWin.h"

#include <cstring>
#include <string>

#include "framework/ScopedValue.h"
#include "framework/win/FrameWnd.h"
#include "tests/common/DrawingTest.h"
#include "tests/common/ui/RecordingVisualManager.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/planner/ZUDPCalendarBar.h"
#include "ui/planner/ZUDPCalendarMenuButton.h"

using namespace calendartest;
using plannertest::Bytes;
using plannertest::Text;

namespace {

// The one key that ties the tests together: buttons and bars with this id share a date, and the
// frame records it when the command runs.
const UINT kCommand = 0xE930;

// Builds expected archive bytes, four for each value with the lowest byte first: 7 gives 07 00 00
// 00 and -9 gives F7 FF FF FF.
Bytes Le32(std::initializer_list<int32_t> values)
{
    Bytes out;
    for (int32_t v : values) {
        // Shifting the unsigned form keeps the byte pattern of negative values well defined.
        const uint32_t u = uint32_t(v);
        for (int i = 0; i < 4; ++i)
            out.push_back((unsigned char)(u >> (8 * i)));
    }
    return out;
}

// The first list is taken by value, so it can be extended and returned without changing the
// caller's copy.
Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A frame that records the commands it runs and the calendar notices.
class CCommandFrame : public CFrameWnd {
public:
    std::vector<UINT> commands;
    int selectionChanges = 0;
    std::vector<WPARAM> prompts;
    // Runs inside the notice, while the sender is still working. This lets a test destroy windows
    // at that very moment.
    std::function<void()> onSelectionChange;
    // The recorded messages end here with 0 and do not reach CFrameWnd, so a test sees what was
    // sent and no handler of the frame acts on it.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == ZUDM_CALENDAR_ON_SELCHANGED) {
            ++selectionChanges;
            if (onSelectionChange)
                onSelectionChange();
            return 0;
        }
        // The prompt id is kept in place of being shown, so the status prompts can be checked
        // without a status bar.
        if (message == WM_SETMESSAGESTRING) {
            prompts.push_back(wParam);
            return 0;
        }
        // A notification from a control carries its window handle in lParam. Only commands without
        // one are counted, and the rest go on to the base class.
        if (message == WM_COMMAND && lParam == 0) {
            commands.push_back(LOWORD(wParam));
            return 0;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// A popup that has deleted itself cannot be asked any more, so the count lives outside it. Tests
// set it to 0 just before the step they measure.
int g_popupsDeleted = 0;

// A popup that counts its deletions.
class CCountingPopup : public CCalendarPopup {
public:
    using CCalendarPopup::CCalendarPopup;
    ~CCountingPopup() override { ++g_popupsDeleted; }
};

// Opens popups whose deletion can be counted. Its constructor already sets the command, so
// AddToolbar leaves the id alone.
class CCountingButton : public CZUDPCalendarMenuButton {
public:
    CCountingButton() : CZUDPCalendarMenuButton(kCommand, -1, "Date") {}
    CZUDPPopupMenu* CreatePopupMenuObject() override { return new CCountingPopup(this, m_Date, commandId); }
};

// Handles what is waiting in the thread's queue and returns once it is empty. Work that a click
// has posted is therefore done before the checks that follow.
void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
}

// Gives each test a real frame window to own the bars, and helpers that put buttons on toolbars
// and click days with mouse messages.
class CalendarBarTest : public CalendarTest {
protected:
    CalendarBarTest()
    {
        m_frame.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 500), nullptr, 0);
    }
    ~CalendarBarTest() override
    {
        // The date of a command is kept in a global map that outlives the buttons. Left in place,
        // it would become the starting date of buttons in the next test.
        g_calendarButtonDates.RemoveKey(kCommand);
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
    }
    // A toolbar of the frame holding one calendar button of the command.
    template <class Button = CZUDPCalendarMenuButton>
    Button* AddToolbar(CZUDPToolBar& toolbar, UINT id)
    {
        // EXPECT is used because the function returns a value, and ASSERT can only leave a
        // function that returns nothing.
        EXPECT_TRUE(toolbar.CreateBar(&m_frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, id));
        toolbar.SetOwner(&m_frame);
        Button* pButton = new Button();
        // A button type that has set its own command keeps it; a plain one starts with 0 and gets
        // the shared id.
        if (pButton->commandId == 0)
            pButton->commandId = kCommand;
        toolbar.InsertButton(pButton);
        // The pointer is read back from the end of the toolbar, so callers work with the very
        // button that the toolbar draws and holds.
        return static_cast<Button*>(toolbar.GetButtonAt(toolbar.GetCount() - 1));
    }
    // The day must have a cell in the months now shown, or the expectation fails. Tests that click
    // a day therefore bring its month into view first.
    CPoint DayIn(CZUDPCalendar& cal, const COleDateTime& day)
    {
        CRect cell;
        EXPECT_TRUE(cal.GetDateRect(day, cell)) << Text(day);
        return cell.CenterPoint();
    }
    void ClickDay(CZUDPCalendar& cal, const COleDateTime& day)
    {
        const CPoint p = DayIn(cal, day);
        // The handle is copied before the first message, because pressing the button on a day may
        // close the popup and take the calendar with it.
        const HWND hWnd = cal.GetSafeHwnd();
        ::SendMessageA(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        // The button is released only if the window has outlived the press.
        if (::IsWindow(hWnd))
            ::SendMessageA(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    }

    // Animation is set to 0 for the fixture's lifetime, so popups open and close without animated
    // steps that would have to be waited for.
    ScopedValue<int> m_animation{g_menuAnimation, 0};
    // No new value is given: the popup test changes g_customizeMode itself.
    ScopedValue<BOOL> m_customize{g_customizeMode};
    CCommandFrame m_frame;
};

} // namespace

// ---- archives -----------------------------------------------------------------------------------

TEST_F(CalendarBarTest, ArchivesWriteTheirValuesAfterTheBases)
{
    CZUDPCalendarBar bar(Date(2024, 5, 3), kCommand);
    const Bytes barBytes = plannertest::Store([&](CArchive& ar) { bar.Serialize(ar); });
    // Naming the base class writes only the toolbar's part of the same bar. What follows that part
    // in the full archive must be the bar's own two values.
    const Bytes toolbarBytes = plannertest::Store([&](CArchive& ar) { bar.CZUDPToolBar::Serialize(ar); });
    EXPECT_EQ(Concat(toolbarBytes, Le32({0, int32_t(kCommand)})), barBytes);
    CZUDPCalendarBar loaded;
    plannertest::Load(barBytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(kCommand, loaded.GetCommandID());
    // Bars made by the default constructor tell their owner, as later tests show, so FALSE here
    // has come from the archive.
    EXPECT_FALSE(loaded.m_bNotifyOwner);

    // Two of the four layout values are left alone and appear as -1. The -9 shows that the sign
    // survives.
    CZUDPCalendarMenuButton button(kCommand, -1, "Date");
    button.m_nLayoutValues[0] = 7;
    button.m_nLayoutValues[3] = -9;
    const Bytes buttonBytes = plannertest::Store([&](CArchive& ar) { button.Serialize(ar); });
    const Bytes menuButtonBytes =
        plannertest::Store([&](CArchive& ar) { button.CZUDPToolbarMenuButton::Serialize(ar); });
    // The date is not among the bytes: the menu button's part is followed by the four layout
    // values and nothing else.
    EXPECT_EQ(Concat(menuButtonBytes, Le32({7, -1, -1, -9})), buttonBytes);
    // A short archive is refused by the framework's exception.
    Bytes shorter(buttonBytes.begin(), buttonBytes.end() - 2);
    // Two bytes are missing, so the last layout value is cut in half while everything before it
    // can still be read.
    CZUDPCalendarMenuButton partial;
    EXPECT_ANY_THROW(plannertest::Load(shorter, [&](CArchive& ar) { partial.Serialize(ar); }));
}

TEST_F(CalendarBarTest, ALoadedButtonTakesTheDateItsCommandCarries)
{
    CZUDPToolBar toolbar;
    CZUDPCalendarMenuButton* live = AddToolbar(toolbar, 0xE940);
    live->SetDate(Date(2022, 2, 22), FALSE);
    CZUDPCalendarMenuButton stored(kCommand, -1, "Date");
    // Set directly and not through SetDate, so the date kept for the command stays at 2022-02-22.
    stored.m_Date = Date(2020, 1, 1);
    const Bytes bytes = plannertest::Store([&](CArchive& ar) { stored.Serialize(ar); });
    CZUDPCalendarMenuButton loaded;
    plannertest::Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    // The 2020 date was not archived. The loaded button finds its command in the archive and takes
    // the date that the live button has left for it.
    EXPECT_EQ("2022-02-22 00:00", Text(loaded.GetDate()));
    toolbar.DestroyWindow();
}

TEST_F(CalendarBarTest, CopyingTakesDateAndLayoutOnlyFromACalendarButton)
{
    CZUDPCalendarMenuButton source(kCommand, -1, "Date");
    // Writing the member directly leaves the command's kept date untouched, so the one found below
    // must have been put there by CopyFrom.
    source.m_Date = Date(2024, 7, 1);
    source.m_nLayoutValues[1] = 42;
    CZUDPCalendarMenuButton copy;
    copy.CopyFrom(source);
    EXPECT_EQ("2024-07-01 00:00", Text(copy.GetDate()));
    EXPECT_EQ(42, copy.m_nLayoutValues[1]);
    COleDateTime kept;
    ASSERT_TRUE(GetCalendarButtonDate(kCommand, kept));
    EXPECT_EQ("2024-07-01 00:00", Text(kept));
    // A plain menu button has no date: this button keeps its own.
    CZUDPToolbarMenuButton plain(kCommand, nullptr, -1, "Plain");
    copy.CopyFrom(plain);
    EXPECT_EQ("2024-07-01 00:00", Text(copy.GetDate()));
    EXPECT_EQ(42, copy.m_nLayoutValues[1]);
}

// ---- the popup ----------------------------------------------------------------------------------

TEST_F(CalendarBarTest, APopupDayDatesEveryButtonAndBarOfTheCommandAndRunsItOnce)
{
    // Three holders of the date are set up: the button that is clicked, a button on another
    // toolbar and a bar standing on its own. All of them must follow the day chosen in the popup.
    CZUDPToolBar first, second;
    CCountingButton* button = AddToolbar<CCountingButton>(first, 0xE941);
    CZUDPCalendarMenuButton* other = AddToolbar(second, 0xE942);
    // A floating calendar bar of the command.
    CZUDPCalendarBar freeBar;
    ASSERT_TRUE(freeBar.Create(&m_frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0xE943, FALSE));
    // The bar was made without a command, so it gets one here. Without it the date would not reach
    // this bar.
    freeBar.m_uiCommandID = kCommand;
    button->SetDate(Date(2023, 11, 15), FALSE);

    // A click during customizing is meant for the button itself, so opening is refused and the
    // flag is cleared again for the rest of the test.
    g_customizeMode = TRUE;
    EXPECT_FALSE(button->OpenPopupMenu(&first)) << "no popup while toolbars are customized";
    g_customizeMode = FALSE;
    ASSERT_TRUE(button->OnClick(&first, FALSE));
    auto* popup = dynamic_cast<CCalendarPopup*>(button->openPopup);
    ASSERT_NE(nullptr, popup);
    CZUDPCalendar& cal = popup->GetCalendarBar().GetCalendar();
    ASSERT_NE(nullptr, cal.GetSafeHwnd());
    // The popup shows the month of the button's date, November 2023, but marks no day, so that any
    // day can still be picked.
    EXPECT_EQ(11, cal.GetFirstMonth());
    EXPECT_EQ(2023, cal.GetFirstYear());
    EXPECT_EQ(0, cal.GetSelectedCount()) << "the popup selects no day";
    EXPECT_FALSE(cal.IsWeekNumbers());
    EXPECT_FALSE(cal.IsMultipleSelection());
    // A second click closes it.
    HWND hPopup = popup->GetSafeHwnd();
    g_popupsDeleted = 0;
    ASSERT_TRUE(button->OnClick(&first, FALSE));
    EXPECT_FALSE(::IsWindow(hPopup));
    EXPECT_EQ(nullptr, button->openPopup);
    // Exactly one deletion: 0 would be a leak, and 2 would mean that the button and the popup both
    // deleted it.
    EXPECT_EQ(1, g_popupsDeleted);

    ASSERT_TRUE(button->OnClick(&first, FALSE));
    popup = dynamic_cast<CCalendarPopup*>(button->openPopup);
    ASSERT_NE(nullptr, popup);
    hPopup = popup->GetSafeHwnd();
    // Handles of all three nested windows are taken now, since the objects behind them may not be
    // touched after the click.
    const HWND hBar = popup->GetCalendarBar().GetSafeHwnd();
    const HWND hCalendar = popup->GetCalendarBar().GetCalendar().GetSafeHwnd();
    g_popupsDeleted = 0;
    m_frame.commands.clear();
    ClickDay(popup->GetCalendarBar().GetCalendar(), Date(2023, 11, 21));
    // The checks wait until the queue is empty, so that closing or commands posted by the click
    // are included in the counts.
    Pump();
    EXPECT_FALSE(::IsWindow(hPopup));
    EXPECT_FALSE(::IsWindow(hBar));
    EXPECT_FALSE(::IsWindow(hCalendar));
    EXPECT_EQ(1, g_popupsDeleted) << "popup, bar and calendar go once";
    EXPECT_EQ(nullptr, button->openPopup);
    EXPECT_EQ("2023-11-21 00:00", Text(button->GetDate()));
    EXPECT_EQ("2023-11-21 00:00", Text(other->GetDate()));
    EXPECT_EQ("2023-11-21 00:00", Text(freeBar.GetCalendar().GetDate()));
    COleDateTime kept;
    // The date is also kept for the command itself, and buttons created or loaded later start from
    // there.
    ASSERT_TRUE(GetCalendarButtonDate(kCommand, kept));
    EXPECT_EQ("2023-11-21 00:00", Text(kept));
    // Three holders changed their date, yet the command ran once: spreading a date does not run it
    // again.
    EXPECT_EQ(std::vector<UINT>{kCommand}, m_frame.commands);
    freeBar.DestroyWindow();
    first.DestroyWindow();
    second.DestroyWindow();
}

TEST_F(CalendarBarTest, ATornOffBarCommandsItsOwnerPerDayAndDatesTheButtons)
{
    CZUDPToolBar toolbar;
    CZUDPCalendarMenuButton* button = AddToolbar(toolbar, 0xE944);
    button->SetDate(Date(2024, 5, 3), FALSE);
    // The popup is created but not opened, so the test owns it and must delete it itself.
    std::unique_ptr<CZUDPPopupMenu> pending(button->CreatePopupMenuObject());
    auto* popup = dynamic_cast<CCalendarPopup*>(pending.get());
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ(&popup->GetCalendarBar(), popup->GetMenuBar());
    // The new bar is a separate object with its own calendar, and the caller owns it. It does not
    // depend on the popup being open.
    std::unique_ptr<CZUDPControlBar> torn(popup->CreateTearOffBar(&m_frame, 0xE945, "Calendar"));
    auto* bar = dynamic_cast<CZUDPCalendarBar*>(torn.get());
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ(kCommand, bar->GetCommandID());
    // A torn-off bar has no popup to report for it, so it tells its owner about each new day.
    EXPECT_TRUE(bar->m_bNotifyOwner);
    EXPECT_EQ(DWORD(CBRS_ALIGN_ANY), bar->GetDockableSides() & CBRS_ALIGN_ANY);
    CString title;
    bar->GetWindowText(title);
    EXPECT_STREQ("Calendar", title);
    bar->SetOwner(&m_frame);
    CZUDPCalendar& cal = bar->GetCalendar();
    // The month is set by hand so that the days clicked below have cells.
    cal.SetFirstMonth(2024, 5, FALSE);
    m_frame.commands.clear();
    m_frame.selectionChanges = 0;
    ClickDay(cal, Date(2024, 5, 9));
    ClickDay(cal, Date(2024, 5, 10));
    // Two days are clicked one after the other. Unlike a popup the bar stays open, and each click
    // runs the command once and sends one notice.
    EXPECT_EQ((std::vector<UINT>{kCommand, kCommand}), m_frame.commands);
    EXPECT_EQ(2, m_frame.selectionChanges);
    EXPECT_EQ("2024-05-10 00:00", Text(button->GetDate()));
    // The window is closed before the unique_ptr deletes the bar object at the end of the test.
    bar->DestroyWindow();
    pending.reset();
    toolbar.DestroyWindow();
}

TEST_F(CalendarBarTest, OnlyBarsNotMadeForAButtonDateTellTheirOwner)
{
    // Made with a date and a command, as for a button's popup, and such a bar does not notify its
    // owner.
    CZUDPCalendarBar forButton(Date(2024, 5, 3), kCommand);
    ASSERT_TRUE(forButton.Create(&m_frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0xE946));
    forButton.SetOwner(&m_frame);
    forButton.GetCalendar().SetFirstMonth(2024, 5, FALSE);
    ClickDay(forButton.GetCalendar(), Date(2024, 5, 14));
    EXPECT_EQ(0, m_frame.selectionChanges);
    // The missing notice does not silence the command: the click has still run it once.
    EXPECT_EQ(std::vector<UINT>{kCommand}, m_frame.commands);

    // A dialog control: fitted calendar with a border, the control id as
    // its command, the dialog as its owner.
    CCommandFrame dialog;
    ASSERT_TRUE(dialog.CreateEx(0, AfxRegisterWndClass(0), "dialog", WS_POPUP, CRect(0, 0, 400, 400), nullptr, 0));
    CZUDPCalendarBar control;
    // No owner or command is set afterwards, so the checks below show what CreateControl derives
    // from the parent window and the control id.
    ASSERT_TRUE(control.CreateControl(&dialog, CRect(10, 10, 260, 230), 1234, TRUE));
    EXPECT_TRUE(control.IsControlMode());
    EXPECT_EQ(1234u, control.GetCommandID());
    EXPECT_EQ(&dialog, control.GetOwner());
    EXPECT_TRUE(control.GetCalendar().m_bFitMode);
    EXPECT_NE(0u, control.GetCalendar().GetStyle() & WS_BORDER);
    EXPECT_EQ(0u, control.GetBarStyle() & (CBRS_GRIPPER | CBRS_BORDER_ANY));
    CRect window;
    control.GetWindowRect(window);
    // The window rectangle is in screen coordinates. Moved into the dialog's client area it must
    // equal the rectangle passed in, without space added for borders.
    dialog.ScreenToClient(window);
    EXPECT_EQ(CRect(10, 10, 260, 230), window);
    CZUDPCalendar& cal = control.GetCalendar();
    cal.SetFirstMonth(2024, 5, FALSE);
    ClickDay(cal, Date(2024, 5, 14));
    // Same click as on the bar above, but here the owner gets the notice as well as the command,
    // which is the control id 1234.
    EXPECT_EQ(1, dialog.selectionChanges);
    EXPECT_EQ(std::vector<UINT>{1234u}, dialog.commands);
    control.DestroyWindow();
    forButton.DestroyWindow();
    dialog.DestroyWindow();
}

TEST_F(CalendarBarTest, StyleSizeAndStatusPrompt)
{
    CZUDPCalendarBar bar;
    ASSERT_TRUE(bar.Create(&m_frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0xE947, TRUE));
    bar.SetOwner(&m_frame);
    CZUDPCalendar& cal = bar.GetCalendar();
    EXPECT_TRUE(cal.IsMultipleSelection());
    cal.SelectDate(Date(2024, 5, 3), FALSE, FALSE, FALSE);
    // An assertion, because the clearing below would prove nothing if no day were selected to
    // begin with.
    ASSERT_EQ(1, cal.GetSelectedCount());
    m_frame.selectionChanges = 0;
    // The second argument says which styles to change and the first gives their new state. A 0
    // with this mask switches multiple selection off and leaves the others alone.
    bar.SetCalendarStyle(0, CZUDPCalendarBar::StyleMultipleSelection);
    EXPECT_EQ(0, cal.GetSelectedCount()) << "even one day is cleared";
    // Clearing the selection is a change like any other, so the owner hears of it once.
    EXPECT_EQ(1, m_frame.selectionChanges);
    EXPECT_FALSE(cal.IsMultipleSelection());
    bar.SetCalendarStyle(CZUDPCalendarBar::StyleWeekNumbers, CZUDPCalendarBar::StyleWeekNumbers);
    EXPECT_TRUE(cal.IsWeekNumbers());

    const CSize plain = bar.CalcSize(FALSE);
    // The bar is the size of one month plus 4 pixels each way, whichever orientation is asked for.
    EXPECT_EQ(CSize(cal.m_nMonthWidth + 4, cal.m_nMonthHeight + 4), plain);
    EXPECT_EQ(plain, bar.CalcSize(TRUE));
    cal.ShowTodayButton(TRUE);
    CRect button;
    cal.m_wndToday.GetClientRect(button);
    // The Today button adds its own height and 10 pixels more: a button 20 pixels high would make
    // the bar 30 higher.
    EXPECT_EQ(plain.cy + button.Height() + 10, bar.CalcSize(FALSE).cy);

    // The prompt is the toolbar's: what shows one on a toolbar shows the
    // calendar bar's.
    CZUDPToolBar& asToolbar = bar;
    // UINT(-1) means no command and turns into the prompt 0xE001, while a real command id is sent
    // on unchanged.
    asToolbar.ShowCommandMessageString(UINT(-1));
    asToolbar.ShowCommandMessageString(kCommand);
    EXPECT_EQ((std::vector<WPARAM>{0xE001, kCommand}), m_frame.prompts);
    bar.DestroyWindow();
}

// The new date is passed to a list of bars and buttons, and the owner removes some of them
// halfway. The spreading must not touch a destroyed one and must still reach those that remain.
TEST_F(CalendarBarTest, AnOwnerThatDestroysBarsWhileADateSpreads)
{
    // Two free bars of the command; the first one's notice makes the owner
    // destroy the second bar and the toolbar of another button.
    CZUDPToolBar toolbar;
    CZUDPCalendarMenuButton* button = AddToolbar(toolbar, 0xE948);
    CZUDPToolBar doomedToolbar;
    AddToolbar(doomedToolbar, 0xE949);
    auto* one = new CZUDPCalendarBar;
    auto* two = new CZUDPCalendarBar;
    for (CZUDPCalendarBar* bar : {one, two}) {
        ASSERT_TRUE(bar->Create(&m_frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0xE94A, FALSE));
        bar->m_uiCommandID = kCommand;
        bar->SetOwner(&m_frame);
    }
    // Taken beforehand, since the pointer is null by the time the window is checked.
    const HWND hTwo = two->GetSafeHwnd();
    m_frame.onSelectionChange = [&] {
        // The callback runs for each notice, so the null test makes sure that the bar is destroyed
        // just once.
        if (two != nullptr) {
            two->DestroyWindow();
            delete two;
            two = nullptr;
            doomedToolbar.DestroyWindow();
        }
    };
    button->SetDate(Date(2024, 9, 9), TRUE);
    // The callback is removed before the cleanup, so that closing the remaining bars cannot
    // trigger it again.
    m_frame.onSelectionChange = nullptr;
    EXPECT_FALSE(::IsWindow(hTwo));
    EXPECT_EQ("2024-09-09 00:00", Text(one->GetCalendar().GetDate()));
    // The exact number is left open, because it depends on which bars are still there when the
    // date gets to them.
    EXPECT_GE(m_frame.selectionChanges, 1);
    one->DestroyWindow();
    delete one;
    // The callback has set the pointer to null, which makes this a harmless no-op. If it never
    // ran, the bar is freed here.
    delete two;
    toolbar.DestroyWindow();
}

// ---- drawing ------------------------------------------------------------------------------------

namespace {

// The bounding box of the pixels of the colour inside the rectangle.
CRect InkOf(const trovtest::DibCanvas& canvas, const CRect& rect, COLORREF colour)
{
    // The box starts inside out, so the first matching pixel sets all four sides.
    CRect ink(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    // The loops are limited to the overlap with the canvas, so a rectangle reaching past its edge
    // reads no pixel outside.
    for (int y = std::max(0L, rect.top); y < std::min<long>(rect.bottom, canvas.Height()); ++y)
        for (int x = std::max(0L, rect.left); x < std::min<long>(rect.right, canvas.Width()); ++x)
            if (canvas.Pixel(x, y) == colour) {
                ink.left = std::min<long>(ink.left, x);
                ink.top = std::min<long>(ink.top, y);
                // Right and bottom lie one past the last pixel: a single pixel at (5, 7) gives the
                // box (5, 7, 6, 8) with a width of 1.
                ink.right = std::max<long>(ink.right, x + 1);
                ink.bottom = std::max<long>(ink.bottom, y + 1);
            }
    // If no pixel matched, the box is still inside out and an empty one is returned in its place.
    return ink.left == INT_MAX ? CRect(0, 0, 0, 0) : ink;
}

} // namespace

TEST_F(CalendarBarTest, TheArrowPointsDownOnAHorizontalBarAndRightOnAVerticalOneAndShiftsWhenOpen)
{
    uitest::RecordingManagerScope manager;
    CZUDPToolBar toolbar;
    CZUDPCalendarMenuButton* button = AddToolbar(toolbar, 0xE94B);
    struct Case {
        const char* name;
        BOOL horz;
        CRect rect;
    };
    const Case cases[] = {
        {"horizontal bar", TRUE, CRect(0, 0, 60, 24)},
        {"vertical bar", FALSE, CRect(0, 0, 24, 60)},
    };
    CZUDPPopupMenu stillOpen;   // stands for the open popup: never shown
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        button->style = 0;
        // Draws the button once on a white canvas and returns the box around its black pixels. The
        // recorded calls are cleared first, so they belong to this drawing alone.
        auto draw = [&](BOOL open, trovtest::DibCanvas& canvas) {
            manager->Clear();
            button->openPopup = open ? &stillOpen : nullptr;
            canvas.Fill(RGB(255, 255, 255));
            button->DrawButton(CDC::FromHandle(canvas.Dc()), c.rect, nullptr, c.horz, FALSE, FALSE, TRUE, TRUE);
            // The pointer is taken back at once, because the button would otherwise treat the
            // local popup as its own.
            button->openPopup = nullptr;
            // The arrow's rectangle is read after the drawing, so it belongs to the size and
            // direction just used.
            return InkOf(canvas, button->arrowRect, RGB(0, 0, 0));
        };
        trovtest::DibCanvas closedCanvas(c.rect.Width(), c.rect.Height());
        const CRect closed = draw(FALSE, closedCanvas);
        EXPECT_EQ(0, manager->Count("DrawButtonBorder"));
        // Asserted, since the comparisons of width and height below would mean nothing for an
        // empty box.
        ASSERT_FALSE(closed.IsRectEmpty());
        EXPECT_TRUE(CRect(button->arrowRect).PtInRect(closed.TopLeft()));
        // A triangle pointing down is wider than high, one pointing right
        // higher than wide.
        if (c.horz)
            EXPECT_GT(closed.Width(), closed.Height());
        else
            EXPECT_GT(closed.Height(), closed.Width());

        // Open: pressed border and the arrow one pixel down and right.
        trovtest::DibCanvas openCanvas(c.rect.Width(), c.rect.Height());
        const CRect open = draw(TRUE, openCanvas);
        std::vector<int> borders;
        for (const auto& call : manager->Of("DrawButtonBorder"))
            borders.push_back(call.flags.at(0));
        EXPECT_EQ(std::vector<int>{1}, borders);
        CRect expected = closed;
        expected.OffsetRect(1, 1);
        // Equal boxes also show that the shifted arrow is not cut off: InkOf looks only inside the
        // arrow's rectangle, so a lost column would make the box narrower.
        EXPECT_EQ(expected, open);
    }
    toolbar.DestroyWindow();
}

TEST_F(CalendarBarTest, TheButtonDrawsItsArrowAndBorderByState)
{
    uitest::RecordingManagerScope manager;
    CZUDPToolBar toolbar;
    CZUDPCalendarMenuButton* button = AddToolbar(toolbar, 0xE94B);
    const CRect rect(0, 0, 60, 24);
    struct Case {
        const char* name;
        UINT style;
        BOOL highlight, flat;
        std::vector<int> borders;   // states of the DrawButtonBorder calls
    };
    // Border state 2 stands for highlighted and 1 for pressed, which a checked button shares. A
    // disabled button gets no border even under the mouse.
    const Case cases[] = {
        {"normal", 0, FALSE, FALSE, {}},
        {"highlighted", 0, TRUE, FALSE, {2}},
        {"pressed", TBBS_PRESSED, FALSE, FALSE, {1}},
        {"checked, flat", TBBS_CHECKED, FALSE, TRUE, {1}},
        {"disabled, highlighted", TBBS_DISABLED, TRUE, FALSE, {}},
    };
    for (const Case& c : cases) {
        manager->Clear();
        manager->m_flatMenuLook = c.flat;
        button->style = c.style;
        trovtest::DibCanvas canvas(rect.Width(), rect.Height());
        canvas.Fill(RGB(255, 255, 255));   // a fresh canvas is black: the arrow's black must be drawn
        CDC* pDC = CDC::FromHandle(canvas.Dc());
        button->DrawButton(pDC, rect, nullptr, TRUE, FALSE, c.highlight, TRUE, TRUE);
        std::vector<int> borders;
        for (const auto& call : manager->Of("DrawButtonBorder"))
            borders.push_back(call.flags.at(0));
        // Comparing the whole list checks the number of borders too, so a second border drawn on
        // top would fail.
        EXPECT_EQ(c.borders, borders) << c.name;
        // The arrow: black, grey when disabled.
        const bool grey = (c.style & TBBS_DISABLED) != 0;
        // Checks both ways: an enabled arrow must have some black pixel and a disabled one none at
        // all.
        EXPECT_EQ(grey, canvas.CountColor(button->arrowRect, RGB(0, 0, 0)) == 0) << c.name;
    }
    manager->m_flatMenuLook = FALSE;
    // In a menu the button is a menu row: no button border at all.
    manager->Clear();
    // The same button now takes the path of a menu row. It is drawn highlighted, which gave it a
    // border on the toolbar above.
    button->inPopupMenu = TRUE;
    trovtest::DibCanvas row(120, 22);
    button->DrawButton(CDC::FromHandle(row.Dc()), CRect(0, 0, 120, 22), nullptr, TRUE, FALSE, TRUE, TRUE, TRUE);
    EXPECT_EQ(0, manager->Count("DrawButtonBorder"));
    button->inPopupMenu = FALSE;
    toolbar.DestroyWindow();
}

// In a menu the calendar opens as a sub-menu would: its row ends in the
// same arrow as the row of a button with sub-items, where a plain command
// row has none.
TEST_F(CalendarBarTest, TheMenuRowShowsTheSubMenuArrowOfAnyOtherSubMenu)
{
    uitest::RecordingManagerScope manager;
    CZUDPToolBar toolbar;
    CZUDPCalendarMenuButton* calendar = AddToolbar(toolbar, 0xE94B);
    calendar->inPopupMenu = TRUE;
    calendar->text = "Date";
    const CRect row(0, 0, 140, 22);
    // Only the last 20 pixels of the row are examined, where the arrow sits and the short text
    // does not reach.
    const CRect arrowEnd(row.right - 20, row.top, row.right, row.bottom);
    CZUDPToolbarMenuButton withItems(kCommand, nullptr, -1, "Date");
    // The sub-item is what makes this a sub-menu row. The plain button below has the arrow flag as
    // well but no items, and so shows no arrow.
    withItems.subItems.AddTail(new CZUDPToolbarMenuButton(kCommand + 1, nullptr, -1, "Item"));
    withItems.showMenuArrow = TRUE;
    CZUDPToolbarMenuButton plain(kCommand, nullptr, -1, "Date");
    plain.showMenuArrow = TRUE;
    // Counts the pixels that are not white. The mask drops the top byte, which holds no colour.
    auto ink = [&](trovtest::DibCanvas& canvas) {
        int count = 0;
        for (int y = arrowEnd.top; y < arrowEnd.bottom; ++y)
            for (int x = arrowEnd.left; x < arrowEnd.right; ++x)
                count += (canvas.Pixel(x, y) & 0xFFFFFF) != RGB(255, 255, 255);
        return count;
    };
    trovtest::DibCanvas calendarRow(row.Width(), row.Height()), subMenuRow(row.Width(), row.Height()),
        plainRow(row.Width(), row.Height());
    for (trovtest::DibCanvas* canvas : {&calendarRow, &subMenuRow, &plainRow})
        canvas->Fill(RGB(255, 255, 255));
    // The calendar button goes through DrawButton, as inPopupMenu must lead it to the menu row by
    // itself. The other two are drawn as rows directly.
    calendar->DrawButton(CDC::FromHandle(calendarRow.Dc()), row, nullptr, TRUE, FALSE, FALSE, TRUE, TRUE);
    withItems.DrawMenuItem(CDC::FromHandle(subMenuRow.Dc()), row, nullptr);
    plain.DrawMenuItem(CDC::FromHandle(plainRow.Dc()), row, nullptr);
    // The control: the plain row leaves this area white, so ink in the other rows can only be the
    // arrow.
    EXPECT_EQ(0, ink(plainRow));
    // Without this, two blank rows would count as equal and the comparison below would pass for
    // nothing.
    ASSERT_GT(ink(subMenuRow), 0);
    int differing = 0;
    for (int y = arrowEnd.top; y < arrowEnd.bottom; ++y)
        for (int x = arrowEnd.left; x < arrowEnd.right; ++x)
            differing += calendarRow.Pixel(x, y) != subMenuRow.Pixel(x, y);
    // Not one pixel may differ, so shape, place and colour of the arrow are the same in both rows.
    EXPECT_EQ(0, differing);
    // The button is still not menu-only: a click opens the calendar whole.
    EXPECT_FALSE(calendar->menuOnly);
    calendar->inPopupMenu = FALSE;
    toolbar.DestroyWindow();
}
