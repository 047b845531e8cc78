// The library's edit: its browse button (states, the press, the keys), the
// browse actions of each mode through their seams, the calculator's
// character filter and popup, and its non-client drawing.
#include "ui/controls/ZUDPEdit.h"
#include "framework/win/FrameworkSeams.h"
#include "tests/common/DrawingTest.h"
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/TempDir.h"
#include "tests/common/ui/RecordingVisualManager.h"
#include "tests/ui/controls/ControlTestSupport.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/controls/ZUDPControlsSeams.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using trovtest::DibCanvas;

namespace {

// An edit that counts its browse actions instead of running them (custom
// mode), or runs them (the other modes).
class CCountingEdit : public CZUDPEdit {
public:
    int browses = 0;
    // Counts first and then runs the base action, so a click, a key and a direct call are all
    // counted here, and the mode's own work still happens.
    void OnBrowse() override
    {
        ++browses;
        CZUDPEdit::OnBrowse();
    }
};

// The host hears the edit's text notices.
class CEditNoticeHost : public controltest::CHostWnd {
public:
    std::vector<UINT> notices;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Only the edit with control id 7, the one SetUp creates, is recorded. Other
        // notifications, such as focus changes, are left out so the tests can compare exact
        // sequences.
        if (LOWORD(wParam) == 7 && (HIWORD(wParam) == EN_CHANGE || HIWORD(wParam) == EN_UPDATE))
            notices.push_back(HIWORD(wParam));
        return CWnd::OnCommand(wParam, lParam);
    }
};

// A calculator popup of the test's own: a plain popup window that closes
// on WM_CLOSE as the real one does and tells its edit.
class CFakeCalculatorPopup : public CZUDPPopupMenu {
public:
    // Must be set before the popup can receive WM_CLOSE, because OnClose uses it without a null
    // check. MakeFakeCalculator sets it right after construction.
    CZUDPEdit* owner = nullptr;
    // Stays at (-1, -1) until CreatePopup runs, so a popup that was made but never opened can be
    // told apart.
    CPoint openedAt = CPoint(-1, -1);
    BOOL closed = FALSE;

    // Records the requested screen position and creates a bare window there. The menu handle and
    // both flags are ignored. WS_VISIBLE is not among the styles, so nothing appears on the
    // screen.
    BOOL CreatePopup(CWnd* pWndOwner, int x, int y, HMENU, BOOL, BOOL) override
    {
        openedAt = CPoint(x, y);
        return CWnd::CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), "calculator", WS_POPUP, x, y, 120, 150,
                              AfxSafeHwnd(pWndOwner), nullptr);
    }
    // The test keeps and deletes its popups itself, to read them after
    // they closed.
    void PostNcDestroy() override {}

protected:
    // The window is destroyed before the edit is told, so the edit hears of a popup that is
    // already gone. The object itself survives because PostNcDestroy does nothing, which keeps the
    // owner member readable after DestroyWindow and lets a test read the closed flag later.
    void OnClose()
    {
        closed = TRUE;
        CWnd::DestroyWindow();
        owner->OnCalculatorClosed();
    }
    DECLARE_MESSAGE_MAP()
};

// Routes WM_CLOSE to the OnClose above. Without this entry the message would go to the base class
// and the closed flag would stay FALSE.
BEGIN_MESSAGE_MAP(CFakeCalculatorPopup, CZUDPPopupMenu)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

struct CalculatorOpening {
    // This start value and the one for the command differ from what the calculator test expects,
    // so a value that was never passed on cannot match by chance.
    double value = -1;
    UINT command = 99;
    std::vector<std::string> extra;
    CFakeCalculatorPopup* popup = nullptr;
};
// Kept outside the fixture because the factory below is a free function with no access to the test
// object. It holds the pointers through which popups are deleted, so a test that deletes a popup
// itself must also remove its entry.
std::vector<CalculatorOpening> g_openings;

// Has the signature SetCalculatorPopupFactory takes. It notes the arguments and returns a popup
// object without a window; the window comes only when CreatePopup is called on it.
CZUDPPopupMenu* MakeFakeCalculator(double value, UINT command, CZUDPEdit* owner, const CStringList* extra)
{
    CalculatorOpening opening;
    opening.value = value;
    opening.command = command;
    // The list is optional, and a null pointer leaves the recorded commands empty.
    if (extra != nullptr)
        for (POSITION pos = extra->GetHeadPosition(); pos != nullptr;)
            opening.extra.push_back((LPCTSTR)extra->GetNext(pos));
    opening.popup = new CFakeCalculatorPopup;
    opening.popup->owner = owner;
    // The record is copied into the vector, but the copy holds the same popup pointer as the one
    // returned, so the test sees the very object the edit uses.
    g_openings.push_back(opening);
    return opening.popup;
}

class ZUDPEditTest : public ::testing::Test {
protected:
    // Creates the host and the edit, then replaces the message box, the file dialog and the folder
    // picker. The real ones would wait for a user and stall the test.
    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        ASSERT_TRUE(m_host.CreateHost());
        // Shows the host without activating it.
        m_host.ShowWindow(SW_SHOWNA);
        // The last argument is the control id the notice host listens for. Changing one without
        // the other would leave the notices list empty.
        ASSERT_TRUE(m_edit.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
                                    CRect(10, 10, 210, 34), &m_host, 7));
        // Answers IDOK at once. The text and the type flags are kept so a test can check both the
        // wording and the icon.
        m_seams.Replace(g_frameworkSeams.messageBox, [this](HWND, const char* text, const char*, UINT type) {
            m_boxes.push_back(text != nullptr ? text : "");
            m_boxTypes.push_back(type);
            return IDOK;
        });
        // Records what the edit asked for, with null strings stored as empty ones, and answers
        // with m_chosen. An empty m_chosen acts as the user cancelling.
        m_seams.Replace(g_controlsSeams.openFileDialog,
                        [this](CWnd*, LPCTSTR ext, LPCTSTR name, LPCTSTR filter, LPCTSTR folder, CString& path) {
                            m_dialogs.push_back({ext ? ext : "", name ? name : "", filter ? filter : "",
                                                 folder ? folder : ""});
                            path = m_chosen;
                            return m_chosen.IsEmpty() ? FALSE : TRUE;
                        });
        m_seams.Replace(g_controlsSeams.pickFolder, [this](CWnd*, LPCTSTR initial, CString& folder) {
            m_pickedFrom.push_back(initial ? initial : "");
            folder = m_chosen;
            return m_chosen.IsEmpty() ? FALSE : TRUE;
        });
    }
    // The factory is reset first because it is static and would otherwise carry over into the next
    // test. Popups still listed are removed next, then the edit, then its parent.
    void TearDown() override
    {
        CZUDPEdit::SetCalculatorPopupFactory(nullptr);
        for (const CalculatorOpening& opening : g_openings) {
            // Destroying the window directly does not send WM_CLOSE, so OnClose is not run and the
            // edit is not called back during the cleanup.
            if (opening.popup->GetSafeHwnd() != nullptr)
                opening.popup->CWnd::DestroyWindow();
            delete opening.popup;
        }
        g_openings.clear();
        m_edit.DestroyWindow();
        m_host.DestroyWindow();
        // Frees the temporary wrapper objects the framework makes for handles. It normally does
        // this in idle time, which a test without the application's own loop may not reach.
        AfxDeleteTempMaps();
    }

    // The middle of the browse button, in the edit's client and screen
    // coordinates.
    CPoint ButtonClient() { return m_edit.GetBrowseButtonRect().CenterPoint(); }
    // Non-client mouse messages and WM_NCHITTEST carry screen coordinates, while the button
    // rectangle is in client coordinates, so the point is converted here.
    CPoint ButtonScreen()
    {
        CPoint pt = ButtonClient();
        m_edit.ClientToScreen(&pt);
        return pt;
    }
    // Packs x into the low word and y into the high word, as mouse messages expect. The point (5,
    // 12) becomes 0x000C0005.
    static LPARAM At(CPoint pt) { return MAKELPARAM(pt.x, pt.y); }

    // Hands a message built by hand straight to the edit's filter without dispatching it. TRUE
    // means the edit consumed the message; FALSE means it would go on to normal processing.
    BOOL PreTranslate(UINT message, WPARAM wParam)
    {
        MSG msg = {m_edit.m_hWnd, message, wParam, 0, 0, {0, 0}};
        return m_edit.PreTranslateMessage(&msg);
    }

    struct FileDialogCall {
        std::string ext, name, filter, folder;
    };

    ScopedSeams m_seams;
    std::vector<std::string> m_boxes;
    std::vector<UINT> m_boxTypes;
    std::vector<FileDialogCall> m_dialogs;
    std::vector<std::string> m_pickedFrom;
    // The answer both replaced dialogs give. It starts empty, so a test that leaves it alone gets
    // a cancelled dialog.
    CString m_chosen;
    CEditNoticeHost m_host;
    CCountingEdit m_edit;
};

TEST_F(ZUDPEditTest, TheCalculatorLetsOnlyNumbersBeTyped)
{
    struct Case {
        const char* text;
        int caret;
        UINT ch;
        BOOL allowed;
    } cases[] = {
        {"", 0, '5', TRUE},
        {"12", 2, 'a', FALSE},
        {"12", 2, ' ', FALSE},
        {"12", 2, 0xE9, FALSE},   // an accented letter of the code page
        {"12", 2, '.', TRUE},
        {"12", 2, ',', TRUE},
        {"1.5", 3, ',', FALSE},
        {"1,5", 3, '.', FALSE},
        {"1.5", 3, '7', TRUE},
        {"12", 0, '-', TRUE},
        {"12", 2, '-', FALSE},
        {"-12", 0, '-', FALSE},
        {"12", 2, VK_BACK, TRUE},
        {"12", 2, 0x01, TRUE},   // Ctrl+A and the other control characters
    };
    m_edit.SetCalculatorMode();
    for (const Case& c : cases) {
        // The character is traced as a number because some cases are control characters that would
        // not print.
        SCOPED_TRACE(std::string("\"") + c.text + "\" + " + std::to_string(c.ch));
        m_edit.SetWindowText(c.text);
        // An empty selection places the caret, which decides the minus sign: with the text "12" it
        // is accepted at position 0 and refused at position 2.
        m_edit.SetSel(c.caret, c.caret);
        EXPECT_EQ(c.allowed, m_edit.IsCalculatorChar(c.ch));
        // A rejected character never reaches the edit.
        EXPECT_EQ(!c.allowed, PreTranslate(WM_CHAR, c.ch));
    }
    // Outside calculator mode every character goes through.
    m_edit.EnableBrowseButton(FALSE);
    // The same letter that was refused above passes once the mode is off, which ties the filter to
    // the mode and not to the edit.
    EXPECT_FALSE(PreTranslate(WM_CHAR, 'a'));
}

TEST_F(ZUDPEditTest, TheBrowseButtonTracksHotPressedAndReleased)
{
    m_edit.EnableBrowseButton(TRUE, "...");
    ASSERT_FALSE(m_edit.GetBrowseButtonRect().IsRectEmpty());
    CRect text;
    m_edit.GetClientRect(&text);
    const CPoint inText = text.CenterPoint();

    // Over the button: hot, with the capture to see the pointer leave.
    m_edit.SendMessage(WM_NCMOUSEMOVE, HTBORDER, At(ButtonScreen()));
    EXPECT_TRUE(m_edit.IsButtonHot());
    EXPECT_EQ(m_edit.m_hWnd, ::GetCapture());
    // With the capture held, the platform sends client mouse messages even for points outside the
    // client area. That is why leaving the button is tested with WM_MOUSEMOVE and not with the
    // non-client message.
    m_edit.SendMessage(WM_MOUSEMOVE, 0, At(inText));
    EXPECT_FALSE(m_edit.IsButtonHot());
    EXPECT_EQ(nullptr, ::GetCapture());

    struct Case {
        const char* name;
        bool releaseOnButton;
        int browses;
    } cases[] = {{"released on the button", true, 1}, {"released elsewhere", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The edit is shared by both cases, so the count starts again for each one.
        m_edit.browses = 0;
        m_edit.SendMessage(WM_NCMOUSEMOVE, HTBORDER, At(ButtonScreen()));
        // The point lies outside the client area but is sent as a client message, because the move
        // before it took the capture.
        m_edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(ButtonClient()));
        EXPECT_TRUE(m_edit.IsButtonPressed());
        EXPECT_TRUE(m_edit.IsButtonTracking());
        EXPECT_EQ(m_edit.m_hWnd, ::GetFocus());
        // The pressed look follows the pointer while the button is held.
        m_edit.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(inText));
        // Two states are kept apart here: pressed follows the pointer, while tracking lasts until
        // the button is released or the press is cancelled.
        EXPECT_FALSE(m_edit.IsButtonPressed());
        EXPECT_TRUE(m_edit.IsButtonTracking());
        m_edit.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(ButtonClient()));
        EXPECT_TRUE(m_edit.IsButtonPressed());
        // Only the place of the release decides whether the action runs. Both cases leave the
        // button and return to it first, so an excursion alone does not cancel the press.
        m_edit.SendMessage(WM_LBUTTONUP, 0, At(c.releaseOnButton ? ButtonClient() : inText));
        EXPECT_EQ(c.browses, m_edit.browses);
        EXPECT_FALSE(m_edit.IsButtonPressed());
        EXPECT_FALSE(m_edit.IsButtonTracking());
        EXPECT_FALSE(m_edit.IsButtonHot());
        EXPECT_EQ(nullptr, ::GetCapture());
    }

    // Cancel mode ends a press without browsing.
    m_edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(ButtonClient()));
    // No move comes before this press, so it is the press itself whose capture and tracking must
    // be given up here.
    m_edit.SendMessage(WM_CANCELMODE);
    EXPECT_FALSE(m_edit.IsButtonTracking());
    EXPECT_EQ(nullptr, ::GetCapture());
}

// Over the button the edit answers a hit code that the default processing
// ignores: a press that comes before any move starts the button's press
// instead of dragging the edit around its window.
TEST_F(ZUDPEditTest, APressWithoutAMoveFirstPressesTheButtonAndMovesNothing)
{
    m_edit.EnableBrowseButton(TRUE, "...");
    const LRESULT hit = m_edit.SendMessage(WM_NCHITTEST, 0, At(ButtonScreen()));
    EXPECT_NE(HTCAPTION, hit);
    EXPECT_NE(HTCLIENT, hit);
    CRect before;
    m_edit.GetWindowRect(&before);
    // The hit code goes back as wParam, as the platform does with the answer to WM_NCHITTEST. The
    // default processing would start a window move on HTCAPTION, hence the check above.
    m_edit.SendMessage(WM_NCLBUTTONDOWN, (WPARAM)hit, At(ButtonScreen()));
    EXPECT_TRUE(m_edit.IsButtonTracking());
    EXPECT_TRUE(m_edit.IsButtonPressed());
    m_edit.SendMessage(WM_LBUTTONUP, 0, At(ButtonClient()));
    EXPECT_EQ(1, m_edit.browses);
    CRect after;
    m_edit.GetWindowRect(&after);
    EXPECT_EQ(before, after);

    // Elsewhere the platform answers as usual.
    CRect client;
    m_edit.GetClientRect(&client);
    CPoint inText = client.CenterPoint();
    m_edit.ClientToScreen(&inText);
    EXPECT_EQ(HTCLIENT, m_edit.SendMessage(WM_NCHITTEST, 0, At(inText)));
}

TEST_F(ZUDPEditTest, AltDownAndAltRightRunTheBrowseAction)
{
    // The edit has no browse mode yet, so this call must not add to the count checked at the end.
    EXPECT_FALSE(PreTranslate(WM_SYSKEYDOWN, VK_DOWN)) << "no browse mode: the key goes on";
    m_edit.EnableBrowseButton(TRUE, "...");
    EXPECT_TRUE(PreTranslate(WM_SYSKEYDOWN, VK_DOWN));
    EXPECT_TRUE(PreTranslate(WM_SYSKEYDOWN, VK_RIGHT));
    EXPECT_FALSE(PreTranslate(WM_SYSKEYDOWN, VK_UP));
    // Without Alt the key arrives as WM_KEYDOWN and stays an ordinary caret key.
    EXPECT_FALSE(PreTranslate(WM_KEYDOWN, VK_DOWN));
    // Two of the five keys sent run the action: Alt+Down and Alt+Right, both after the mode was
    // set.
    EXPECT_EQ(2, m_edit.browses);
}

TEST_F(ZUDPEditTest, TheButtonTakesItsWidthFromTheClientArea)
{
    CRect plain;
    m_edit.GetClientRect(&plain);
    m_edit.SetFileMode();
    CRect withButton;
    m_edit.GetClientRect(&withButton);
    // The button lives in the non-client area, so the client shrinks by exactly its width. A plain
    // client 196 wide would become 172 with a button of 24.
    EXPECT_EQ(plain.Width() - m_edit.GetBrowseButtonWidth(), withButton.Width());
    // The sum is 24, which exceeds the minimum of 20, so 24 is the expected width.
    EXPECT_EQ(std::max(20, 16 + 8), m_edit.GetBrowseButtonWidth());
    EXPECT_EQ(withButton.right, m_edit.GetBrowseButtonRect().left);
    m_edit.EnableBrowseButton(FALSE);
    CRect without;
    m_edit.GetClientRect(&without);
    // Turning the button off must recalculate the frame at once; otherwise the client would keep
    // its reduced width.
    EXPECT_EQ(plain.Width(), without.Width());
    EXPECT_TRUE(m_edit.GetBrowseButtonRect().IsRectEmpty());
}

// ---------------------------------------------------------------------------
// File and folder modes

TEST_F(ZUDPEditTest, AFileNameWithAWildcardWarnsAndOpensNoDialog)
{
    m_edit.SetFileMode("txt", "Text|*.txt||");
    m_edit.SetWindowText("C:\\data\\report?.txt");
    // A different file is on offer, so if the dialog did open, the text would change and the last
    // check would catch it too.
    m_chosen = "C:\\data\\other.txt";
    m_edit.OnBrowse();
    // The balloon cannot show here (the platform answers 0), so the box
    // does, with the name and the warning.
    ASSERT_EQ(1u, m_boxes.size());
    EXPECT_EQ("C:\\data\\report?.txt\r\nIncorrect filename.", m_boxes[0]);
    EXPECT_TRUE(m_boxTypes[0] & MB_ICONEXCLAMATION);
    EXPECT_TRUE(m_dialogs.empty());
    CString text;
    m_edit.GetWindowText(text);
    EXPECT_STREQ("C:\\data\\report?.txt", text);
}

// m_chosen stays empty, so each dialog is cancelled and only the arguments it was opened with
// matter. The text is split at its last backslash: "C:\data\report.txt" gives the folder "C:\data"
// and the name "report.txt".
TEST_F(ZUDPEditTest, TheFileDialogStartsFromTheTextsFolderAndName)
{
    // A real directory is needed for the row in which the whole text names an existing folder and
    // the name stays empty.
    trovtest::TempDir temp;
    struct Case {
        std::string text, folder, name;
    } cases[] = {
        {"C:\\data\\report.txt", "C:\\data", "report.txt"},
        {"report.txt", "", "report.txt"},
        {"\\report.txt", "", "\\report.txt"},   // the only backslash is the first character
        {temp.Path(), temp.Path(), ""},          // an existing folder
        {"", "", ""},
    };
    m_edit.SetFileMode("txt", "Text|*.txt||");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m_dialogs.clear();
        m_edit.SetWindowText(c.text.c_str());
        m_edit.OnBrowse();
        ASSERT_EQ(1u, m_dialogs.size());
        EXPECT_EQ(c.folder, m_dialogs[0].folder);
        EXPECT_EQ(c.name, m_dialogs[0].name);
        EXPECT_EQ("txt", m_dialogs[0].ext);
        EXPECT_EQ("Text|*.txt||", m_dialogs[0].filter);
    }
}

TEST_F(ZUDPEditTest, ChoosingTheSameFileChangesNothingAndAnotherOneIsAnnounced)
{
    m_edit.SetFileMode();
    m_edit.SetWindowText("C:\\data\\report.txt");
    m_edit.SetModify(FALSE);
    // Notices from setting the text may still be queued. They are delivered before the list is
    // cleared, so whatever is recorded afterwards comes from browsing.
    trovtest::PumpPending();
    m_host.notices.clear();

    m_chosen = "C:\\data\\report.txt";
    m_edit.OnBrowse();
    trovtest::PumpPending();
    // Choosing the path already in the edit counts as no change: no notice is sent and the modify
    // flag stays clear.
    EXPECT_TRUE(m_host.notices.empty());
    EXPECT_FALSE(m_edit.GetModify());

    m_chosen = "C:\\data\\summary.txt";
    m_edit.OnBrowse();
    trovtest::PumpPending();
    CString text;
    m_edit.GetWindowText(text);
    EXPECT_STREQ("C:\\data\\summary.txt", text);
    EXPECT_TRUE(m_edit.GetModify());
    // The platform's own EN_CHANGE of SetWindowText comes first, then the
    // posted pair.
    ASSERT_GE(m_host.notices.size(), 2u);
    // Only the last two entries are compared, since the platform's own notice may come before
    // them. The size check above must stop the test first, or stepping back two entries would
    // leave the vector.
    EXPECT_EQ((std::vector<UINT>{EN_CHANGE, EN_UPDATE}),
              std::vector<UINT>(m_host.notices.end() - 2, m_host.notices.end()));
    EXPECT_EQ(m_edit.m_hWnd, ::GetFocus());
}

TEST_F(ZUDPEditTest, FolderModeAsksThePickerFromTheText)
{
    m_edit.SetFolderMode();
    m_edit.SetWindowText("C:\\data");
    // The first pass checks that cancelling keeps the old text, the second that a chosen folder
    // replaces it.
    m_chosen = "";   // cancelled
    m_edit.OnBrowse();
    ASSERT_EQ(1u, m_pickedFrom.size());
    EXPECT_EQ("C:\\data", m_pickedFrom[0]);
    CString text;
    m_edit.GetWindowText(text);
    EXPECT_STREQ("C:\\data", text);

    m_chosen = "C:\\archive";
    m_edit.OnBrowse();
    trovtest::PumpPending();
    m_edit.GetWindowText(text);
    EXPECT_STREQ("C:\\archive", text);
    EXPECT_TRUE(m_edit.GetModify());
    ASSERT_GE(m_host.notices.size(), 2u);
    EXPECT_EQ(EN_UPDATE, m_host.notices.back());
}

// An edit that goes with its window, as a control made by its window's
// class does.
class CSelfDeletingEdit : public CZUDPEdit {
protected:
    // Runs as the last step of the window's destruction and frees the object, so instances must be
    // created with new and their pointers are dead once the window is gone.
    void PostNcDestroy() override { delete this; }
};

// The user clicks the browse button (a press and a release through the
// loop); while the file dialog or the folder picker is open the program
// closes the window that holds the edit (a document it closed), and the
// edit goes with it.  Chosen or cancelled, the browse ends there: nothing
// of the edit is read after the dialog (its memory faults once freed).
TEST_F(ZUDPEditTest, AnEditWhoseWindowClosedWhileItsBrowseDialogWasOpenIsNotTouchedAfter)
{
    struct Row {
        const char* what;
        bool folder;
        const char* chosen;
    } rows[] = {
        {"a file chosen", false, "C:\\data\\chosen.txt"},
        {"the file dialog cancelled", false, ""},
        {"a folder chosen", true, "C:\\archive"},
        {"the folder picker cancelled", true, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row needs its own host because the dialog callback destroys it. The fixture's host
        // and edit are not involved.
        controltest::CHostWnd host;
        ASSERT_TRUE(host.CreateHost());
        host.ShowWindow(SW_SHOWNA);
        CSelfDeletingEdit* pEdit = nullptr;
        {
            // The scope covers only the allocation, so the edit's own block is the one that faults
            // when touched after it is freed.
            trovtest::FreedBlocksFaultOnThisThread faultAfterDelete;
            pEdit = new CSelfDeletingEdit;
        }
        ASSERT_TRUE(pEdit->CreateEx(WS_EX_CLIENTEDGE, "EDIT", "C:\\data\\report.txt",
                                    WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 210, 34), &host, 8));
        if (row.folder)
            pEdit->SetFolderMode();
        else
            pEdit->SetFileMode();
        // The handle and the button's position are copied now, because pEdit dangles once the host
        // is destroyed.
        const HWND hWndEdit = pEdit->m_hWnd;
        const CPoint ptButton = pEdit->GetBrowseButtonRect().CenterPoint();
        int nDialogs = 0;
        // Destroying the host destroys its child, which deletes itself. This happens while the
        // edit's own OnBrowse is still waiting for the dialog to return.
        const auto closeTheWindow = [&] {
            ++nDialogs;
            host.DestroyWindow();
        };
        // Takes the place of the fixture's replacement for this row. It closes the window first
        // and then answers, so the edit receives a result when it no longer exists.
        ScopedSeam<BOOL(CWnd*, LPCTSTR, LPCTSTR, LPCTSTR, LPCTSTR, CString&)> fileDialog(
            g_controlsSeams.openFileDialog, [&](CWnd*, LPCTSTR, LPCTSTR, LPCTSTR, LPCTSTR, CString& path) {
                closeTheWindow();
                path = row.chosen;
                return path.IsEmpty() ? FALSE : TRUE;
            });
        ScopedSeam<BOOL(CWnd*, LPCTSTR, CString&)> folderPicker(g_controlsSeams.pickFolder,
                                                                [&](CWnd*, LPCTSTR, CString& folder) {
                                                                    closeTheWindow();
                                                                    folder = row.chosen;
                                                                    return folder.IsEmpty() ? FALSE : TRUE;
                                                                });
        // Posted instead of sent, so the click passes through the message loop as a user's would
        // and the browse starts from the edit's own mouse handling.
        trovtest::PostPress(hWndEdit, ptButton);
        trovtest::PostRelease(hWndEdit, ptButton);
        EXPECT_TRUE(trovtest::PumpUntil([&] { return nDialogs > 0; })) << "the browse button opened nothing";
        // Delivers what is still queued, so that work left over for the destroyed edit would show
        // up before the checks.
        trovtest::PumpPending();
        EXPECT_EQ(1, nDialogs);
        EXPECT_FALSE(::IsWindow(hWndEdit)) << "the edit's window is still there";
        EXPECT_TRUE(m_boxes.empty());
    }
}

// ---------------------------------------------------------------------------
// Calculator

TEST_F(ZUDPEditTest, WithoutACalculatorTheButtonShowsAndTheActionKeepsTheFocus)
{
    m_edit.SetCalculatorMode();
    EXPECT_FALSE(m_edit.GetBrowseButtonRect().IsRectEmpty());
    // The focus is moved away first. Otherwise the check below could pass without OnBrowse having
    // done anything.
    m_host.SetFocus();
    m_edit.OnBrowse();
    EXPECT_EQ(m_edit.m_hWnd, ::GetFocus());
    // No factory is set in this test, so there is no popup to remember and the pointer must stay
    // null.
    EXPECT_EQ(nullptr, m_edit.m_pCalcPopup);
}

TEST_F(ZUDPEditTest, TheCalculatorOpensWithTheTextsValueAndTheButtonClosesIt)
{
    // The setting is static and reaches every edit, so TearDown takes it back.
    CZUDPEdit::SetCalculatorPopupFactory(MakeFakeCalculator);
    CStringList extra;
    extra.AddTail("sqrt");
    m_edit.SetCalculatorMode(&extra);
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"", 0.0}, {"12,5", 12.5}, {"-3.25", -3.25}, {"abc", 0.0}, {"7x", 7.0}};
    // The value is the leading number of the text, with a comma read as a decimal point: "12,5"
    // gives 12.5 and "7x" gives 7. Text without a leading number gives 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        g_openings.clear();
        m_edit.SetWindowText(c.text);
        m_edit.OnBrowse();
        ASSERT_EQ(1u, g_openings.size());
        EXPECT_DOUBLE_EQ(c.value, g_openings[0].value);
        EXPECT_EQ(0u, g_openings[0].command);
        EXPECT_EQ((std::vector<std::string>{"sqrt"}), g_openings[0].extra);
        CFakeCalculatorPopup* popup = g_openings[0].popup;
        ASSERT_EQ(popup, m_edit.m_pCalcPopup);
        CRect window;
        m_edit.GetWindowRect(&window);
        // The popup opens with its top left corner at the edit's bottom left corner, in screen
        // coordinates.
        EXPECT_EQ(CPoint(window.left, window.bottom), popup->openedAt);

        // The button again closes the open calculator.
        m_edit.OnBrowse();
        // The second call closes the popup through its OnClose, which calls back into the edit,
        // and the edit then clears its pointer. No messages are pumped in between, so the close
        // must take effect at once.
        EXPECT_TRUE(popup->closed);
        EXPECT_EQ(nullptr, m_edit.m_pCalcPopup);
        EXPECT_EQ(1u, g_openings.size());
        // The test deletes the popup here and empties the list next. If the entry stayed, TearDown
        // would delete the same object again.
        delete popup;
        g_openings.clear();
    }
}

// ---------------------------------------------------------------------------
// Drawing

TEST_F(ZUDPEditTest, TheLookBorderComesFromTheManagerExceptWithScrollBars)
{
    uitest::RecordingManagerScope manager;
    struct Case {
        const char* name;
        DWORD style;
        BOOL look;
        bool managerBorder;
    } cases[] = {
        {"plain, no look", WS_BORDER | ES_AUTOHSCROLL, FALSE, false},
        {"plain, look", WS_BORDER | ES_AUTOHSCROLL, TRUE, true},
        {"vertical scroll bar, look", WS_BORDER | ES_MULTILINE | WS_VSCROLL, TRUE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZUDPEdit edit;
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | c.style, CRect(10, 50, 210, 90), &m_host, 8));
        // The control learns through this message whether to use the library's look. It is sent
        // before the painting that the row checks.
        edit.SendMessage(ZUDM_ONSETCONTROLVMMODE, c.look);
        edit.SetFolderMode();
        // Creating the edit and setting its mode may already have drawn something. Clearing the
        // record leaves only the calls made by the paint below.
        manager->Clear();
        // A wParam of 1 asks for the whole frame to be painted instead of a clipped region.
        edit.SendMessage(WM_NCPAINT, 1);
        EXPECT_EQ(c.managerBorder, !manager->Of("DrawWindowBorder").empty());
        // The browse button shows in every case.
        auto buttons = manager->Of("DrawEditBrowseButton");
        ASSERT_EQ(1u, buttons.size());
        EXPECT_EQ(0, buttons[0].flags.at(0));
        edit.DestroyWindow();
    }
}

TEST_F(ZUDPEditTest, TheButtonImageMovesWhenPressed)
{
    m_edit.SetCalculatorMode();
    const CRect rect(0, 0, m_edit.GetBrowseButtonWidth(), 26);
    // Draws the button on a fresh canvas each time and returns the bounds of the pixels that
    // differ from the face colour. The outer 3 pixels on each side are left out, so the button's
    // edge is not mistaken for the image.
    auto imageBounds = [&](BOOL pressed, BOOL hot) {
        DibCanvas canvas(rect.Width(), rect.Height());
        m_edit.DrawBrowseButton(CDC::FromHandle(canvas.Dc()), rect, pressed, hot);
        CRect inside = rect;
        inside.DeflateRect(3, 3);
        return CRect(canvas.BoundsOfOther(inside, g_uiEnvironment.m_colorButtonFace));
    };
    const CRect normal = imageBounds(FALSE, FALSE);
    ASSERT_FALSE(normal.IsRectEmpty()) << "no image was drawn";
    EXPECT_LE(normal.Width(), 16);
    // The hot state may change the look of the button but not the place of its image.
    EXPECT_EQ(normal, imageBounds(FALSE, TRUE));
    CRect pressed = imageBounds(TRUE, FALSE);
    // The pressed image sits one pixel further right and down, so it is shifted back before
    // comparing. A left edge at 4 becomes 5 when pressed and 4 again after the shift.
    pressed.OffsetRect(-1, -1);
    EXPECT_EQ(normal, pressed);
}

} // namespace
