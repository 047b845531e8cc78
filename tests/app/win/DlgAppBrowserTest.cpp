// The application browser over a folder of application files written here:
// the rows and columns it shows, sorting by each column, the OK button, the
// folder tree driving the list, the layout on resizing, and the path it
// hands back: exactly the file's own, whatever its name holds.
#include "app/win/DlgAppBrowser.h"
#include "framework/win/Dialog.h"
#include "framework/win/ListCtrl.h"
#include "framework/win/ShellTreeCtrl.h"
#include "app/win/AppSeams.h"
#include "res/resource.h"
#include "tests/app/win/DialogTestSupport.h"
#include "tests/common/AppContainerFile.h"
#include "tests/common/DrawingTest.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/TempDir.h"
#include "ui/controls/ZUDPButton.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace trovtest;

namespace {

const char kId[] = "3d9b2a10-5c7e-4f81-a2b3-c4d5e6f70812";

// Builds the info section's XML. Passing nullptr for the date or the tool leaves that element out
// altogether, which is not the same as an empty one. The texts go in unescaped, so a caller who
// wants "&" has to pass "&amp;".
std::string Info(const char* version, const char* date, const char* tool)
{
    std::string text = "<INFO><APPVERSION>" + std::string(version) + "</APPVERSION>";
    if (date != nullptr)
        text += "<DATETIME>" + std::string(date) + "</DATETIME>";
    if (tool != nullptr)
        text += "<VLUMEX>" + std::string(tool) + "</VLUMEX>";
    return text + "</INFO>";
}

// Writes one SETUP for each name, unescaped as in Info. No names give an empty SETUPS element,
// which differs from a container without a setup section; the fixture has a file of each kind.
std::string Setups(const std::vector<std::string>& names)
{
    std::string text = "<SETUPS>";
    for (const std::string& name : names)
        text += "<SETUP><NAME>" + name + "</NAME><INPUTS/></SETUP>";
    return text + "</SETUPS>";
}

using Section = trovtest::AppSection;

void WriteContainer(const std::string& path, const std::vector<Section>& sections)
{
    trovtest::WriteAppContainer(path, sections, kId);
}

using trovtest::Backslashed;

using Row = std::vector<std::string>;

// Every test gets a fresh folder with five files that must be listed, one of them unreadable,
// among entries that must not be. The static helpers read and drive the dialog, so they work only
// inside a step of RunDialog, while its window exists.
class DlgAppBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests compare paths as exact text with what the dialog shows and returns, so the
        // folder has to be spelt with backslashes from the start.
        m_folder = Backslashed(m_dir.Path());
        // The dots inside the name check that only the last extension is taken off for display:
        // the row reads "Plant.rev.B".
        WriteContainer(File("Plant.rev.B.lmx"), {{"id", kId},
                                                 {"info", Info("1.2", "2024/03/05 10:11:12", "4v3"), true},
                                                 {"setup", Setups({"Base", "Line2"})},
                                                 {"app", "<DRBv1/>", true}});
        // An "&" in the file name, and "&amp;" in the XML for the version and the setup. The
        // browser has to decode the XML and then double each "&" for its cells, while the path
        // keeps the single one.
        WriteContainer(File("A&B.lmx"), {{"id", kId},
                                         {"info", Info("2&amp;3", "2023/07/01 08:00:00", "4v1")},
                                         {"setup", Setups({"R&amp;D"})}});
        // Neither a tool nor a setup section: its tool cell is expected to read "3v6 or earlier".
        WriteContainer(File("old.lmx"), {{"id", kId}, {"info", Info("0.9", "2019/01/01 00:00:00", nullptr)}});
        // The extension in capitals must be recognised too, and must come back in capitals in the
        // chosen path. The padding makes this the largest file by far, which the sort by size
        // depends on.
        WriteContainer(File("Upper.LMX"), {{"id", kId},
                                           {"info", Info("10.0", "2025/01/01 00:00:00", nullptr)},
                                           {"setup", Setups({})},
                                           {"padding", std::string(300000, 'p')}});
        // The length is passed because the text holds zero bytes, at the first of which a plain C
        // string would end: 7 + 3 + 1 + 4 = 15 bytes.
        m_dir.Write("Broken.lmx", std::string("<ablmx>\0\0\0\x05setu", 15));
        m_dir.Write("notes.txt", "not an application");
        // A Windows search for "*.lmx" can also find longer extensions such as this one through
        // the short 8.3 name, so the extension itself has to be compared.
        m_dir.Write("Decoy.lmxold", "not an application either");
        // A folder with an application's extension, which must not be listed as a file.
        ASSERT_TRUE(::CreateDirectoryA(File("folder.lmx").c_str(), nullptr));
        ASSERT_TRUE(::CreateDirectoryA(File("Other").c_str(), nullptr));
        // One file in the subfolder, with a setup but no info section, so a change of folder shows
        // up as the single row "Second".
        WriteContainer(File("Other\\Second.lmx"), {{"id", kId}, {"setup", Setups({"One"})}});
        ASSERT_TRUE(::CreateDirectoryA(File("Empty").c_str(), nullptr));
    }

    std::string File(const std::string& name) const { return m_folder + "\\" + name; }

    // Reads the cells as the list stores them, with each "&" still doubled. The cells of a row
    // follow the kAppFileColumn numbers, so those can index it.
    static std::vector<Row> Rows(CDialog& dialog)
    {
        CListCtrl* list = static_cast<CListCtrl*>(dialog.GetDlgItem(IDC_BROWSER_FILES));
        std::vector<Row> rows;
        for (int r = 0; r < list->GetItemCount(); ++r) {
            Row row;
            for (int c = 0; c < kAppFileColumnCount; ++c)
                row.push_back((const char*)list->GetItemText(r, c));
            rows.push_back(row);
        }
        return rows;
    }
    static std::vector<std::string> Names(CDialog& dialog)
    {
        std::vector<std::string> names;
        for (const Row& row : Rows(dialog))
            names.push_back(row[0]);
        return names;
    }
    // What the list sends its parent when a column header is clicked.
    static void ClickColumn(CDialog& dialog, int column)
    {
        // SendMessage returns only after the dialog has handled the notification, so the caller
        // can read the new order at once. A real header click also carries item -1 and the column
        // in iSubItem.
        NMLISTVIEW nm = {};
        nm.hdr.hwndFrom = ::GetDlgItem(dialog, IDC_BROWSER_FILES);
        nm.hdr.idFrom = IDC_BROWSER_FILES;
        nm.hdr.code = LVN_COLUMNCLICK;
        nm.iItem = -1;
        nm.iSubItem = column;
        dialog.SendMessage(WM_NOTIFY, IDC_BROWSER_FILES, (LPARAM)&nm);
    }
    // Selects the row whose name cell is the text ("&" doubled as stored).
    static void SelectRow(CDialog& dialog, const std::string& name)
    {
        CListCtrl* list = static_cast<CListCtrl*>(dialog.GetDlgItem(IDC_BROWSER_FILES));
        for (int r = 0; r < list->GetItemCount(); ++r) {
            if (name == (const char*)list->GetItemText(r, 0)) {
                // Changing the state makes the list notify its parent just as a user's click does,
                // and that is how the dialog learns that a file is selected.
                list->SetItemState(r, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
                return;
            }
        }
        // Reports the missing row without ending the step, so the step can still go on to close
        // the dialog.
        ADD_FAILURE() << "no row " << name;
    }

    // The folder on disk; m_folder is the same path with backslashes, and File adds the separator.
    TempDir m_dir;
    std::string m_folder;
};

TEST_F(DlgAppBrowserTest, ListsTheApplicationFilesOfTheFolderWithTheirFacts)
{
    CDlgAppBrowser dialog(m_folder.c_str());
    INT_PTR result = RunDialog(dialog, {[&](CDialog& d) {
        CString title;
        d.GetWindowText(title);
        EXPECT_STREQ("Application Browser", title);
        EXPECT_EQ(m_folder, ItemText(d, IDC_BROWSER_PATH));
        // Nothing is selected when the browser opens, so there is no file yet that OK could
        // return.
        EXPECT_FALSE(IsEnabled(d, IDC_BROWSER_OK));
        CListCtrl* list = static_cast<CListCtrl*>(d.GetDlgItem(IDC_BROWSER_FILES));
        const char* titles[] = {"Application", "Version", "Date", "Size", "VLumex", "Datasets"};
        const int widths[] = {200, 60, 120, 60, 100, 250};
        for (int c = 0; c < kAppFileColumnCount; ++c) {
            char text[64] = {};
            LVCOLUMNA column = {};
            column.mask = LVCF_TEXT;
            column.pszText = text;
            column.cchTextMax = sizeof text;
            ASSERT_TRUE(list->GetColumn(c, &column));
            EXPECT_STREQ(titles[c], text);
            EXPECT_EQ(widths[c], list->GetColumnWidth(c));
        }
        EXPECT_TRUE((list->GetExtendedStyle() & LVS_EX_FULLROWSELECT) != 0);

        std::vector<Row> rows = Rows(d);
        // Two plain files and two kinds of folder entries are left out; the count has to be right
        // before the rows are indexed.
        ASSERT_EQ(5u, rows.size());
        // Sorted by name, ascending, without regard to case; every "&" doubled.
        EXPECT_EQ((Row{"A&&B", "2&&3", "2023/07/01 08:00:00", rows[0][3], "4v1", "R&&D"}), rows[0]);
        // An unreadable file keeps its row, with "<corrupt>" in place of the version and the other
        // cells empty. It can still be chosen, as a later test shows.
        EXPECT_EQ((Row{"Broken", "<corrupt>", "", "", "", ""}), rows[1]);
        // The size cell is compared with itself here only to fill the row; the loop below checks
        // the sizes against the file system.
        EXPECT_EQ((Row{"old", "0.9", "2019/01/01 00:00:00", rows[2][3], "3v6 or earlier", ""}), rows[2]);
        EXPECT_EQ((Row{"Plant.rev.B", "1.2", "2024/03/05 10:11:12", rows[3][3], "4v3", "Base,Line2"}), rows[3]);
        EXPECT_EQ((Row{"Upper", "10.0", "2025/01/01 00:00:00", rows[4][3], "4v0beta", ""}), rows[4]);
        // Sizes as the file system has them.
        const char* files[] = {"A&B.lmx", nullptr, "old.lmx", "Plant.rev.B.lmx", "Upper.LMX"};
        // The nullptr stands for Broken, whose size cell is empty and was checked above. The low
        // half of the size is enough for files this small.
        for (size_t r = 0; r < 5; ++r) {
            if (files[r] == nullptr)
                continue;
            WIN32_FILE_ATTRIBUTE_DATA data;
            ASSERT_TRUE(::GetFileAttributesExA(File(files[r]).c_str(), GetFileExInfoStandard, &data));
            EXPECT_STREQ(CGAppFile::FormatFileSize(data.nFileSizeLow), rows[r][3].c_str()) << files[r];
        }
        // 300000 / 1024 is 292.97, and the other sections bring the file just over 293. Only the
        // whole number is compared, because the rest depends on the container's overhead.
        EXPECT_EQ("293.", rows[4][3].substr(0, 4));
        // The header shows the sort.
        HDITEMA item = {};
        item.mask = HDI_FORMAT;
        ASSERT_TRUE(list->GetHeaderCtrl()->GetItem(0, &item));
        EXPECT_TRUE((item.fmt & HDF_SORTUP) != 0);
        Click(d, IDCANCEL);
    }});
    EXPECT_EQ(IDCANCEL, result);
    // After Cancel the path is that of the folder shown, marked as a folder, so a caller can tell
    // it from a chosen file.
    EXPECT_TRUE(dialog.GetPath().m_isFolder);
    EXPECT_STREQ(m_folder.c_str(), dialog.GetPath().m_path);
}

TEST_F(DlgAppBrowserTest, SortsByEachColumnBothWays)
{
    CDlgAppBrowser dialog(m_folder.c_str());
    using Names_ = std::vector<std::string>;
    RunDialog(dialog, {[&](CDialog& d) {
        // The texts without regard to case ("10.0" before "2&3"); an
        // unreadable file has empty texts and no size.
        ClickColumn(d, kAppFileColumnVersion);
        // Compared as text: the empty version first, then "0.9", "1.2", "10.0" and "2&&3". "1.2"
        // comes before "10.0" because "." sorts before "0".
        EXPECT_EQ((Names_{"Broken", "old", "Plant.rev.B", "Upper", "A&&B"}), Names(d));
        ClickColumn(d, kAppFileColumnVersion);
        // A second click on the same column turns the order round; a click on another column
        // starts ascending again, as the next checks show.
        EXPECT_EQ((Names_{"A&&B", "Upper", "Plant.rev.B", "old", "Broken"}), Names(d));
        ClickColumn(d, kAppFileColumnDate);
        // The dates are written year first with fixed widths, so their text order is also their
        // order in time.
        EXPECT_EQ((Names_{"Broken", "old", "A&&B", "Plant.rev.B", "Upper"}), Names(d));
        ClickColumn(d, kAppFileColumnSize);
        // Only the two ends are checked: Broken has no size and Upper holds the padding. The sizes
        // of the files between them are close together.
        Names_ bySize = Names(d);
        EXPECT_EQ("Broken", bySize.front());
        EXPECT_EQ("Upper", bySize.back());
        ClickColumn(d, kAppFileColumnTool);
        EXPECT_EQ((Names_{"Broken", "old", "Upper", "A&&B", "Plant.rev.B"}), Names(d));
        ClickColumn(d, kAppFileColumnDataSets);
        Names_ bySets = Names(d);
        // Broken, old and Upper all have an empty cell here, so their order among themselves is
        // left open; only the last two rows have texts to compare.
        EXPECT_EQ((Names_{"Plant.rev.B", "A&&B"}), Names_(bySets.end() - 2, bySets.end()));
        ClickColumn(d, kAppFileColumnName);
        EXPECT_EQ((Names_{"A&&B", "Broken", "old", "Plant.rev.B", "Upper"}), Names(d));
        // The sort survives a refill: the folder shown again keeps it.
        ClickColumn(d, kAppFileColumnName);
        // The second click on the name column has made the order descending. Going to Other and
        // back fills the list twice, and the names must still run from Upper to A&&B. The cast
        // holds because RunDialog hands each step the dialog it was given.
        static_cast<CDlgAppBrowser&>(d).GetTree().SelectPath((m_folder + "\\Other").c_str());
        static_cast<CDlgAppBrowser&>(d).GetTree().SelectPath(m_folder.c_str());
        EXPECT_EQ((Names_{"Upper", "Plant.rev.B", "old", "Broken", "A&&B"}), Names(d));
        Click(d, IDCANCEL);
    }});
}

TEST_F(DlgAppBrowserTest, ChoosingAFileReturnsItsOwnPathExactly)
{
    // The three ways a user can confirm a selected file; all must return the same kind of path.
    enum How { kOkButton, kDoubleClick, kEnter };
    const struct {
        std::string row;      // as the list stores it
        std::string fileName; // as the folder holds it
        How how;
    } cases[] = {
        {"A&&B", "A&B.lmx", kOkButton},
        {"Plant.rev.B", "Plant.rev.B.lmx", kDoubleClick},
        {"Upper", "Upper.LMX", kEnter},
        {"Broken", "Broken.lmx", kOkButton},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        CDlgAppBrowser dialog(m_folder.c_str());
        INT_PTR result = RunDialog(dialog, {[&](CDialog& d) {
            SelectRow(d, c.row);
            EXPECT_TRUE(IsEnabled(d, IDC_BROWSER_OK));
            if (c.how == kOkButton) {
                Click(d, IDC_BROWSER_OK);
            } else if (c.how == kDoubleClick) {
                // iItem stays 0, which is the row of A&&B, while Plant.rev.B is the selected one.
                // The expected path shows that the dialog goes by the selection and not by the
                // item in the notification.
                NMITEMACTIVATE nm = {};
                nm.hdr.hwndFrom = ::GetDlgItem(d, IDC_BROWSER_FILES);
                nm.hdr.idFrom = IDC_BROWSER_FILES;
                nm.hdr.code = NM_DBLCLK;
                d.SendMessage(WM_NOTIFY, IDC_BROWSER_FILES, (LPARAM)&nm);
            } else {
                // Enter reaches a dialog as the command IDOK, whereas the visible button has the
                // id IDC_BROWSER_OK; both must end in the same choice.
                d.SendMessage(WM_COMMAND, IDOK, 0);
            }
        }});
        EXPECT_EQ(IDOK, result);
        EXPECT_FALSE(dialog.GetPath().m_isFolder);
        // The path must be the name found in the folder, not one rebuilt from the row: "A&&B" has
        // to give "A&B.lmx", and "Upper" has to keep its ".LMX".
        EXPECT_STREQ(File(c.fileName).c_str(), dialog.GetPath().m_path);
    }
}

TEST_F(DlgAppBrowserTest, NothingIsChosenWithoutASelectedFile)
{
    CDlgAppBrowser dialog(m_folder.c_str());
    // Two steps, because the second can run only if the first one's attempts left the dialog open.
    INT_PTR result = RunDialog(dialog, {
        [&](CDialog& d) {
            // Enter, a double click beside the rows and a stray OK do nothing.
            d.SendMessage(WM_COMMAND, IDOK, 0);
            NMITEMACTIVATE nm = {};
            nm.hdr.hwndFrom = ::GetDlgItem(d, IDC_BROWSER_FILES);
            nm.hdr.idFrom = IDC_BROWSER_FILES;
            nm.hdr.code = NM_DBLCLK;
            nm.iItem = -1;
            d.SendMessage(WM_NOTIFY, IDC_BROWSER_FILES, (LPARAM)&nm);
            Click(d, IDC_BROWSER_OK);
        },
        [&](CDialog& d) {
            EXPECT_TRUE(::IsWindow(d.m_hWnd));
            EXPECT_FALSE(IsEnabled(d, IDC_BROWSER_OK));
            SelectRow(d, "old");
            EXPECT_TRUE(IsEnabled(d, IDC_BROWSER_OK));
            // Item -1 applies the change to all rows, so this clears the selection, and OK must go
            // grey again.
            static_cast<CListCtrl*>(d.GetDlgItem(IDC_BROWSER_FILES))->SetItemState(-1, 0, LVIS_SELECTED);
            EXPECT_FALSE(IsEnabled(d, IDC_BROWSER_OK));
            Click(d, IDCANCEL);
        },
    });
    EXPECT_EQ(IDCANCEL, result);
}

TEST_F(DlgAppBrowserTest, TheOkButtonIsDrawnGreyWhileItIsDisabled)
{
    CDlgAppBrowser dialog(m_folder.c_str());
    INT_PTR result = RunDialog(dialog, {
        [&](CDialog& d) {
            HWND ok = ::GetDlgItem(d, IDC_BROWSER_OK);
            // FromHandlePermanent finds only a window object that is already attached to the
            // handle, so this proves that the dialog put its own button class on the control.
            ASSERT_NE(nullptr, dynamic_cast<CZUDPButton*>(CWnd::FromHandlePermanent(ok)));
            CRect client;
            ::GetClientRect(ok, &client);
            DibCanvas canvas(client.Width(), client.Height());
            // Draws the button anew into the canvas on each call. The fill with an unusual colour
            // keeps leftovers of the previous drawing from being counted, and the margin of 4
            // pixels keeps out the frame.
            auto textPixels = [&](COLORREF colour) {
                canvas.Fill(RGB(1, 2, 3));
                ::SendMessageA(ok, WM_PRINTCLIENT, (WPARAM)canvas.Dc(), PRF_CLIENT);
                return canvas.CountColor(CRect(4, 4, client.right - 4, client.bottom - 4), colour, 24);
            };
            ASSERT_FALSE(IsEnabled(d, IDC_BROWSER_OK));
            EXPECT_GT(textPixels(g_uiEnvironment.m_colorGrayText), 0);
            // No pixel in the normal text colour may remain, or the disabled button would look
            // usable.
            EXPECT_EQ(0, textPixels(g_uiEnvironment.m_colorButtonText));
            SelectRow(d, "old");
            ASSERT_TRUE(IsEnabled(d, IDC_BROWSER_OK));
            EXPECT_GT(textPixels(g_uiEnvironment.m_colorButtonText), 0);
            // The library's raised frame round the button face.
            EXPECT_EQ(g_uiEnvironment.m_colorButtonHighlight, canvas.Pixel(0, 0));
            // The canvas still holds the enabled button from the last textPixels call, and that
            // drawing is what the pixel checks read: light at the top left corner, dark at the
            // bottom right one, and the face inside them.
            EXPECT_EQ(g_uiEnvironment.m_colorDarkShadow, canvas.Pixel(client.right - 1, client.bottom - 1));
            EXPECT_EQ(g_uiEnvironment.m_colorButtonFace, canvas.Pixel(3, 3));
            Click(d, IDCANCEL);
        },
    });
    EXPECT_EQ(IDCANCEL, result);
}

TEST_F(DlgAppBrowserTest, TheFolderTreeChoosesTheFolderShown)
{
    CDlgAppBrowser dialog(m_folder.c_str());
    INT_PTR result = RunDialog(dialog, {[&](CDialog& d) {
        CDlgAppBrowser& browser = static_cast<CDlgAppBrowser&>(d);
        CShellTreeCtrl& tree = browser.GetTree();
        // Kept so that the test can check later that this item loses its mark. The tree marks the
        // folder shown with the drop highlight state, besides the ordinary selection.
        HTREEITEM first = tree.GetSelectedItem();
        EXPECT_TRUE((tree.GetItemState(first, TVIS_DROPHILITED) & TVIS_DROPHILITED) != 0);

        SelectRow(d, "old");
        // Selecting a folder in the tree changes the path edit, GetPath and the rows before
        // SelectPath returns, so everything can be checked straight away.
        ASSERT_TRUE(tree.SelectPath((m_folder + "\\Other").c_str()));
        EXPECT_EQ(m_folder + "\\Other", ItemText(d, IDC_BROWSER_PATH));
        EXPECT_STREQ((m_folder + "\\Other").c_str(), browser.GetPath().m_path);
        EXPECT_EQ((std::vector<std::string>{"Second"}), Names(d));
        EXPECT_EQ("One", Rows(d)[0][kAppFileColumnDataSets]);
        EXPECT_FALSE(IsEnabled(d, IDC_BROWSER_OK));   // the selection went with the rows
        // The mark moved with the selection.
        EXPECT_EQ(0u, tree.GetItemState(first, TVIS_DROPHILITED) & TVIS_DROPHILITED);
        EXPECT_TRUE((tree.GetItemState(tree.GetSelectedItem(), TVIS_DROPHILITED) & TVIS_DROPHILITED) != 0);

        ASSERT_TRUE(tree.SelectPath((m_folder + "\\Empty").c_str()));
        EXPECT_TRUE(Names(d).empty());
        // The computer itself is no folder: nothing is listed.
        tree.SelectItem(tree.GetRootFolder());
        // The root of the tree has no path in the file system, so the edit must be empty and no
        // rows of the folder before may stay.
        EXPECT_EQ("", ItemText(d, IDC_BROWSER_PATH));
        EXPECT_TRUE(Names(d).empty());

        // Goes on from the computer item, which shows that the browser recovers from having no
        // folder. The path returned must then lie in the folder chosen last, not in the one the
        // dialog was opened with.
        ASSERT_TRUE(tree.SelectPath((m_folder + "\\Other").c_str()));
        SelectRow(d, "Second");
        Click(d, IDC_BROWSER_OK);
    }});
    EXPECT_EQ(IDOK, result);
    EXPECT_STREQ(File("Other\\Second.lmx").c_str(), dialog.GetPath().m_path);
}

TEST_F(DlgAppBrowserTest, TheUserSortsPicksAFolderAndChoosesAFileWithTheMouseAndTheKeys)
{
    // Through the dialog's loop: a click on the "Application" header turns
    // the order round; the folder is opened with the Right key and a
    // subfolder clicked in the tree; a click on a file enables OK; Enter
    // or a double click chooses it.
    struct Way {
        const char* name;
        bool doubleClick;
    } ways[] = {{"Enter", false}, {"double click", true}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        CDlgAppBrowser dialog(m_folder.c_str());
        auto centreOf = [](const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
        // The steps only post input and return. The dialog's own message loop handles it before
        // the next step, so each step checks what the one before it caused.
        INT_PTR result = RunDialog(
            dialog,
            {[&](CDialog& d) {
                 HWND header = ListView_GetHeader(::GetDlgItem(d, IDC_BROWSER_FILES));
                 RECT column = {};
                 // The rectangle is in the header's own client coordinates, so the click has to be
                 // posted to the header and not to the list.
                 Header_GetItemRect(header, kAppFileColumnName, &column);
                 PostClickAt(header, centreOf(column));
             },
             [&](CDialog& d) {
                 // The list opened ascending by name, so a single click on that header must bring
                 // the last name to the top.
                 EXPECT_EQ("Upper", Names(d).front());
                 HWND tree = ::GetDlgItem(d, IDC_BROWSER_TREE);
                 ::SetFocus(tree);
                 // Right opens the selected folder, after which its subfolders can be found as
                 // child items in the next step.
                 PostKeyPress(tree, VK_RIGHT);
             },
             [&](CDialog& d) {
                 CShellTreeCtrl& tree = static_cast<CDlgAppBrowser&>(d).GetTree();
                 HTREEITEM other = nullptr;
                 for (HTREEITEM item = tree.GetChildItem(tree.GetSelectedItem()); item;
                      item = tree.GetNextSiblingItem(item))
                     if (tree.GetItemText(item) == "Other")
                         other = item;
                 ASSERT_NE(nullptr, other);
                 // TRUE asks for the rectangle of the label alone; a click in the indent beside it
                 // would not select the folder.
                 CRect label;
                 tree.GetItemRect(other, &label, TRUE);
                 PostClickAt(tree.m_hWnd, label.CenterPoint());
             },
             [&](CDialog& d) {
                 EXPECT_EQ(m_folder + "\\Other", ItemText(d, IDC_BROWSER_PATH));
                 ASSERT_EQ((std::vector<std::string>{"Second"}), Names(d));
                 // The new folder's row is not selected by itself, so OK waits for the click
                 // posted below.
                 EXPECT_FALSE(IsEnabled(d, IDC_BROWSER_OK));
                 HWND list = ::GetDlgItem(d, IDC_BROWSER_FILES);
                 RECT row = {};
                 ListView_GetItemRect(list, 0, &row, LVIR_LABEL);
                 PostClickAt(list, centreOf(row));
             },
             [&](CDialog& d) {
                 EXPECT_TRUE(IsEnabled(d, IDC_BROWSER_OK));
                 HWND list = ::GetDlgItem(d, IDC_BROWSER_FILES);
                 // Enter goes to the list, which has the focus after the click, and has to confirm
                 // the file from there.
                 if (!way.doubleClick) {
                     PostKeyPress(list, VK_RETURN);
                     return;
                 }
                 RECT row = {};
                 ListView_GetItemRect(list, 0, &row, LVIR_LABEL);
                 // Windows delivers a double click as a press and release followed by a
                 // double-click message and a second release, so the messages are posted in that
                 // order.
                 POINT centre = centreOf(row);
                 PostClickAt(list, centre);
                 ::PostMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
                 ::PostMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
             }});
        EXPECT_EQ(IDOK, result);
        EXPECT_STREQ(File("Other\\Second.lmx").c_str(), dialog.GetPath().m_path);
    }
}

TEST_F(DlgAppBrowserTest, ResizingGrowsTheListsAndMovesTheButtons)
{
    CDlgAppBrowser dialog(m_folder.c_str());
    RunDialog(dialog, {[&](CDialog& d) {
        // Gives rectangles in the dialog's client coordinates, so that they can be compared before
        // and after the resize.
        auto rectOf = [&](int id) {
            CRect r;
            ::GetWindowRect(::GetDlgItem(d, id), &r);
            d.ScreenToClient(&r);
            return r;
        };
        CRect path = rectOf(IDC_BROWSER_PATH), tree = rectOf(IDC_BROWSER_TREE), list = rectOf(IDC_BROWSER_FILES),
              ok = rectOf(IDC_BROWSER_OK), cancel = rectOf(IDCANCEL);
        CRect window;
        d.GetWindowRect(&window);
        // SWP_NOMOVE makes the two zeros count for nothing: only the size changes, 120 wider and
        // 80 higher. The frame stays the same, so the client area grows by the same amounts.
        d.SetWindowPos(nullptr, 0, 0, window.Width() + 120, window.Height() + 80, SWP_NOMOVE | SWP_NOZORDER);
        // The path edit only widens and the tree only gets taller, while the file list does both.
        // The buttons keep their size and move by the full change.
        EXPECT_EQ(CRect(path.left, path.top, path.right + 120, path.bottom), rectOf(IDC_BROWSER_PATH));
        EXPECT_EQ(CRect(tree.left, tree.top, tree.right, tree.bottom + 80), rectOf(IDC_BROWSER_TREE));
        EXPECT_EQ(CRect(list.left, list.top, list.right + 120, list.bottom + 80), rectOf(IDC_BROWSER_FILES));
        EXPECT_EQ(CRect(ok.left + 120, ok.top + 80, ok.right + 120, ok.bottom + 80), rectOf(IDC_BROWSER_OK));
        EXPECT_EQ(CRect(cancel.left + 120, cancel.top + 80, cancel.right + 120, cancel.bottom + 80),
                  rectOf(IDCANCEL));
        Click(d, IDCANCEL);
    }});
}

// The program keeps one browser and shows it again: each time the user
// drags its corner, the path edit, the tree and the file list grow with it
// and the buttons move with the corner, and the layout holds only this
// window's controls (one anchor each), not those of the window before too.
TEST_F(DlgAppBrowserTest, ShownAgainTheBrowserFollowsTheUsersResizeWithOnlyItsOwnControls)
{
    // The numbers say how a control follows the corner: 1 widens, 2 gets taller, 3 does both, and
    // 12 moves right and down without growing.
    const std::vector<AnchoredControl> controls = {{IDC_BROWSER_PATH, 1},
                                                   {IDC_BROWSER_TREE, 2},
                                                   {IDC_BROWSER_FILES, 3},
                                                   {IDC_BROWSER_OK, 12},
                                                   {IDCANCEL, 12}};
    CDlgAppBrowser dialog(m_folder.c_str());
    // The same dialog object is run twice; a new one each time could not show controls left over
    // from the first window.
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(testing::Message() << "showing " << showing);
        std::vector<CRect> before;
        CSize clientBefore;
        INT_PTR result = RunDialog(
            dialog, {[&](CDialog& d) {
                         // The script is built anew for each showing, and the positions are taken
                         // before the drag is posted, because the comparison needs them as they
                         // were.
                         before.clear();
                         for (const AnchoredControl& c : controls)
                             before.push_back(ControlRect(d, c.id));
                         clientBefore = ClientSize(d);
                         PostCornerDrag(d, CSize(120, 80));
                     },
                     Until([&] { return ClientSize(dialog) != clientBefore; }, "the dialog's new size"),
                     [&](CDialog& d) {
                         const CSize change = ClientSize(d) - clientBefore;
                         EXPECT_EQ(CSize(120, 80), change);
                         ExpectControlsFollowedTheSize(d, controls, before, change);
                         // Five anchors in both showings. If those of the first window were kept,
                         // the second would count ten.
                         EXPECT_EQ(int(controls.size()), dialog.GetControlCount()) << "anchors the layout holds";
                         // Escape goes to the window with the focus, as a real key would, or to
                         // the dialog when no window has it.
                         PostKeyPress(::GetFocus() != nullptr ? ::GetFocus() : d.m_hWnd, VK_ESCAPE);
                     }});
        EXPECT_EQ(IDCANCEL, result);
    }
}

TEST_F(DlgAppBrowserTest, AMissingFolderShowsTheNearestFolderAbove)
{
    // Neither "gone" nor "deeper" exists, so the browser has to climb two levels to reach the
    // fixture's folder and list its five files.
    CDlgAppBrowser dialog((m_folder + "\\gone\\deeper").c_str());
    RunDialog(dialog, {[&](CDialog& d) {
        EXPECT_EQ(m_folder, ItemText(d, IDC_BROWSER_PATH));
        EXPECT_EQ(5u, Names(d).size());
        Click(d, IDCANCEL);
    }});
}

} // namespace

namespace {

// The install command's file choice runs the browser (through the program's
// dialog runner, which the test answers with a script).
std::vector<DialogStep> g_browserScript;

// The seam takes a plain function, which cannot capture anything, so the steps reach it through
// g_browserScript. The cast checks that the command opened the browser and not some other dialog.
INT_PTR ScriptedRunner(CDialog& dialog)
{
    EXPECT_NE(nullptr, dynamic_cast<CDlgAppBrowser*>(&dialog));
    return RunDialog(dialog, g_browserScript);
}

TEST_F(DlgAppBrowserTest, TheInstallCommandChoosesItsFileInTheBrowser)
{
    ScopedSeam runner(g_appSeams.runDialog, &ScriptedRunner);
    // The script has to be set before ChooseApplicationFile is called, because that call runs the
    // dialog to its end before it returns.
    g_browserScript = {[](CDialog& d) {
        SelectRow(d, "Plant.rev.B");
        Click(d, IDC_BROWSER_OK);
    }};
    CString path;
    EXPECT_TRUE(ChooseApplicationFile(nullptr, m_folder.c_str(), &path));
    EXPECT_STREQ(File("Plant.rev.B.lmx").c_str(), path);

    g_browserScript = {[](CDialog& d) { Click(d, IDCANCEL); }};
    // A value set beforehand shows that Cancel leaves the caller's path alone and does not empty
    // it or put the folder there.
    path = "kept";
    EXPECT_FALSE(ChooseApplicationFile(nullptr, m_folder.c_str(), &path));
    EXPECT_STREQ("kept", path);
}

} // namespace

namespace {

// A name outside ASCII: the list shows it as UTF-8, the path handed back is
// the system's own spelling of the file.
TEST_F(DlgAppBrowserTest, ANonAsciiNameIsShownAsUtf8AndReturnedAsFound)
{
    // The byte E9 means "é" only in some code pages. Under another one the file would get a
    // different name, and the UTF-8 text looked for below would not match it.
    if (::GetACP() != 1252)
        GTEST_SKIP() << "the test's name is spelt in code page 1252";
    const std::string name = "Pump\xE9";   // e with acute accent
    WriteContainer(File(name + ".lmx"), {{"id", kId}, {"setup", Setups({"Base"})}});
    CDlgAppBrowser dialog(m_folder.c_str());
    INT_PTR result = RunDialog(dialog, {[&](CDialog& d) {
        // The same letter takes two bytes in UTF-8, C3 A9, against the one byte E9 in the file's
        // name. The row is found by the first form and the path must come back in the second, so
        // the path cannot simply be taken from the cell.
        SelectRow(d, "Pump\xC3\xA9");
        Click(d, IDC_BROWSER_OK);
    }});
    EXPECT_EQ(IDOK, result);
    EXPECT_STREQ(File(name + ".lmx").c_str(), dialog.GetPath().m_path);
}

} // namespace
