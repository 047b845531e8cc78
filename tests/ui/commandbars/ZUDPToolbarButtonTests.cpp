// The toolbar button on its own: its archive byte for byte (with the
// visible flag gated only for state an older library stored, and the same
// bytes again once loaded) and the size
// it measures for a bar's orientation.
#include "framework/Archive.h"
#include "framework/File.h"
#include "tests/common/DrawingTest.h"
#include "tests/ui/commandbars/ToolBarTestSupport.h"
#include "ui/commandbars/ZUDPCommandManager.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPUserToolsManager.h"
#include "ui/foundation/ZUDPWorkspace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using ButtonBytes = std::vector<BYTE>;

ButtonBytes StoreButtonArchive(std::initializer_list<CZUDPToolbarButton*> buttons)
{
    return toolbartest::StoreToBytes([&](CArchive& ar) {
        for (CZUDPToolbarButton* pButton : buttons)
            pButton->Serialize(ar);
    });
}

// Loads buttons one after the other from the bytes; FALSE when the archive
// ran out.
BOOL LoadButtonArchive(ButtonBytes bytes, std::initializer_list<CZUDPToolbarButton*> buttons)
{
    return toolbartest::LoadFromBytes(std::move(bytes), [&](CArchive& ar) {
        for (CZUDPToolbarButton* pButton : buttons)
            pButton->Serialize(ar);
    });
}

void AppendArchiveDword(ButtonBytes& bytes, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(BYTE(value >> (8 * i)));
}

// command 0x1234, checked check box, image 5, "&Open", text shown, and
// (when given) the visible flag.
ButtonBytes OpenButtonArchiveBytes(const DWORD* pVisible)
{
    ButtonBytes bytes;
    AppendArchiveDword(bytes, 0x1234);
    AppendArchiveDword(bytes, TBBS_CHECKBOX | TBBS_CHECKED);
    AppendArchiveDword(bytes, 5);
    const BYTE text[] = {5, '&', 'O', 'p', 'e', 'n'};
    bytes.insert(bytes.end(), text, text + sizeof(text));
    AppendArchiveDword(bytes, FALSE);   // user image
    AppendArchiveDword(bytes, FALSE);   // from the command list
    AppendArchiveDword(bytes, TRUE);    // text shown
    AppendArchiveDword(bytes, TRUE);    // image shown
    if (pVisible != nullptr)
        AppendArchiveDword(bytes, *pVisible);
    return bytes;
}

} // namespace

// Storing always writes the current format, visible flag included.
// Loading reads the flag except from state that a library older than the
// flag stored (the workspace knows the stored version while it loads);
// without it the button stays visible.
TEST(ToolbarButtonArchiveTest, BytesWithAndWithoutTheVisibleFlag)
{
    ASSERT_EQ(nullptr, GetWorkspaceInstance());
    CZUDPToolbarButton button(0x1234, 5, "&Open", FALSE, TRUE);
    button.style = TBBS_CHECKBOX | TBBS_CHECKED;
    button.showText = TRUE;
    button.visible = FALSE;
    const DWORD dwHidden = FALSE;
    const ButtonBytes withFlag = OpenButtonArchiveBytes(&dwHidden);
    const ButtonBytes withoutFlag = OpenButtonArchiveBytes(nullptr);

    const struct {
        bool workspace;
        int major, minor;
        bool readsFlag;
        const char* what;
    } cases[] = {
        {false, 0, 0, true, "no workspace"},
        {true, -1, -1, true, "nothing loaded yet"},
        {true, 6, 41, true, "the first version with the flag"},
        {true, 11, 0, true, "this version"},
        {true, 6, 4, false, "an older version"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<toolbartest::CStoredVersionWorkspace> pWorkspace;
        if (c.workspace) {
            pWorkspace.reset(new toolbartest::CStoredVersionWorkspace);
            pWorkspace->SetStoredVersion(c.major, c.minor);
        }
        EXPECT_EQ(withFlag, StoreButtonArchive({&button})) << c.what;

        // Two buttons in a row: the second is read whole when the first
        // took exactly its own bytes.
        ButtonBytes bytes = c.readsFlag ? withFlag : withoutFlag;
        CZUDPToolbarButton next(0x99, 2, "Next", FALSE, TRUE);
        const ButtonBytes nextBytes = StoreButtonArchive({&next});
        if (!c.readsFlag)
            bytes.insert(bytes.end(), nextBytes.begin(), nextBytes.end() - 4);
        else
            bytes.insert(bytes.end(), nextBytes.begin(), nextBytes.end());
        CZUDPToolbarButton loaded, loadedNext;
        loaded.locked = loadedNext.locked = TRUE;
        ASSERT_TRUE(LoadButtonArchive(bytes, {&loaded, &loadedNext})) << c.what;
        EXPECT_EQ(0x1234u, loaded.commandId) << c.what;
        EXPECT_EQ(UINT(TBBS_CHECKBOX | TBBS_CHECKED), loaded.style) << c.what;
        EXPECT_EQ(5, loaded.imageIndex) << c.what;
        EXPECT_EQ(CString("&Open"), loaded.text) << c.what;
        EXPECT_TRUE(loaded.showText) << c.what;
        EXPECT_EQ(c.readsFlag ? FALSE : TRUE, loaded.visible) << c.what;
        EXPECT_EQ(0x99u, loadedNext.commandId) << c.what;
        EXPECT_EQ(CString("Next"), loadedNext.text) << c.what;
    }

    // Saved before anything was loaded, read back after the workspace
    // stamped the state with this version: the same fields both ways.
    const ButtonBytes saved = StoreButtonArchive({&button});
    toolbartest::CStoredVersionWorkspace workspace;
    workspace.SetStoredVersion(11, 0);
    CZUDPToolbarButton loaded;
    loaded.locked = TRUE;
    ASSERT_TRUE(LoadButtonArchive(saved, {&loaded}));
    EXPECT_FALSE(loaded.visible);

    ButtonBytes truncated(withFlag.begin(), withFlag.end() - 6);
    EXPECT_FALSE(LoadButtonArchive(truncated, {&loaded})) << "a read past the end raises the archive's error";
}

// Each start of a program reads the buttons the last close stored, and
// the next close stores them again: a button saved, loaded and saved again
// writes what it wrote the first time, at every further round, and shows
// the same image.  A command without a standard image (a menu item, say)
// keeps its button's user-image flag through the load, or takes its user
// image when it has one.
TEST(ToolbarButtonArchiveTest, ALoadedButtonSavesTheBytesItWasLoadedFrom)
{
    const UINT kCommand = 0x7A41;
    const struct {
        const char* what;
        BOOL bUserButton;  // the button made as one of user images
        int iStandard;     // the command's images in the command manager, -1 for none
        int iUser;
        int iShown;        // the image the button shows, made and at every load
    } cases[] = {
        {"a command without images, a button of standard images", FALSE, -1, -1, -1},
        {"a command without images, a button of user images", TRUE, -1, -1, -1},
        {"a command with a user image only", FALSE, -1, 3, 3},
        {"a command with a standard image", FALSE, 4, -1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GetCommandManager()->ResetAllImages();
        if (c.iStandard >= 0)
            GetCommandManager()->AssignCommandImage(kCommand, c.iStandard, FALSE);
        if (c.iUser >= 0)
            GetCommandManager()->AssignCommandImage(kCommand, c.iUser, TRUE);
        CZUDPToolbarButton made(kCommand, -1, "&Clear", c.bUserButton, FALSE);
        EXPECT_EQ(c.iShown, made.GetActiveImage()) << "as made";
        const ButtonBytes first = StoreButtonArchive({&made});
        ButtonBytes saved = first;
        for (int nStart = 2; nStart <= 4; ++nStart) {
            CZUDPToolbarButton loaded;
            ASSERT_TRUE(LoadButtonArchive(saved, {&loaded}));
            EXPECT_EQ(c.iShown, loaded.GetActiveImage()) << "start " << nStart;
            saved = StoreButtonArchive({&loaded});
            EXPECT_EQ(first, saved) << "start " << nStart << "'s save";
        }
    }
    GetCommandManager()->ResetAllImages();
}

// The size a button measures for a default size of 23 x 22.
TEST(ToolbarButtonSizeTest, SizesForOrientationAndText)
{
    CDC dc;
    dc.Attach(::CreateCompatibleDC(nullptr));
    HFONT hFont = (HFONT)g_uiEnvironment.m_fontRegular.GetSafeHandle();
    HGDIOBJ hOld = dc.SelectObject((HGDIOBJ)hFont);
    const CSize sizeDefault(23, 22);
    const int wOpen = trovtest::MeasureText(hFont, "Open").cx;
    const int wAmp = trovtest::MeasureText(hFont, "A&B").cx;

    struct Row {
        const char* what;
        UINT style;
        int image;       // imageIndex (separators: their width)
        const char* text;
        BOOL showText, visible, horizontal;
        CSize expected;
    };
    const Row rows[] = {
        {"separator, default width", TBBS_SEPARATOR, 0, "", FALSE, TRUE, TRUE, CSize(8, 22)},
        {"separator, no width", TBBS_SEPARATOR, -1, "", FALSE, TRUE, TRUE, CSize(8, 22)},
        {"separator 12 wide", TBBS_SEPARATOR, 12, "", FALSE, TRUE, TRUE, CSize(12, 22)},
        {"vertical separator", TBBS_SEPARATOR, 12, "", FALSE, TRUE, FALSE, CSize(23, 8)},
        {"hidden", 0, 3, "Open", TRUE, FALSE, TRUE, CSize(0, 0)},
        {"image only", 0, 3, "Open", FALSE, TRUE, TRUE, CSize(23, 22)},
        {"image and mnemonic text", 0, 3, "&Open", TRUE, TRUE, TRUE, CSize(23 + wOpen + 6, 22)},
        {"text without image", 0, -1, "&Open", TRUE, TRUE, TRUE, CSize(wOpen + 9, 22)},
        {"doubled marker", 0, 3, "A&&B", TRUE, TRUE, TRUE, CSize(23 + wAmp + 6, 22)},
        {"vertical text", 0, 3, "&Open", TRUE, TRUE, FALSE, CSize(23, 22 + wOpen + 6)},
    };
    for (const Row& row : rows) {
        CZUDPToolbarButton button;
        button.locked = TRUE;
        button.style = row.style;
        button.imageIndex = row.image;
        button.showImage = row.image >= 0;
        button.text = row.text;
        button.showText = row.showText;
        button.visible = row.visible;
        EXPECT_EQ(row.expected, CSize(button.CalcSize(&dc, sizeDefault, row.horizontal))) << row.what;
    }

    // Text below the image: measured in a box three buttons wide.
    CZUDPToolbarButton below(1, 3, "Open", FALSE, TRUE);
    below.textBelowImage = TRUE;
    CRect rectText(0, 0, 3 * 23, 22);
    dc.DrawText("Open", rectText, DT_CALCRECT | DT_CENTER | DT_WORDBREAK);
    const CSize size = below.CalcSize(&dc, sizeDefault, TRUE);
    EXPECT_EQ(rectText.Height(), below.textBelowHeight);
    EXPECT_EQ(rectText.Width() + 6, below.textBelowWidth);
    EXPECT_EQ(CSize(std::max(23, int(rectText.Width()) + 6) + 12, 22 + 1 + rectText.Height()), size);

    dc.SelectObject(hOld);
    ::DeleteDC(dc.Detach());
}

// Which buttons the user may move, remove or re-image in customization:
// framework ranges and commands above 0xFEFF stay fixed, but a popup menu
// (command -1, a menu bar's title) and a separator (0) are the user's.
TEST(ToolbarButtonCustomizableTest, CommandRanges)
{
    g_nonCustomizableCommands.RemoveAll();
    g_nonCustomizableCommands.AddTail(UINT(5000));
    const struct {
        const char* what;
        UINT command;
        BOOL customizable;
    } cases[] = {
        {"ordinary command", 100, TRUE},
        {"separator", 0, TRUE},
        {"popup menu", UINT(-1), TRUE},
        {"recent file", 0xE110, FALSE},
        {"last recent file", 0xE11F, FALSE},
        {"after recent files", 0xE120, TRUE},
        {"OLE verb", 0xE215, FALSE},
        {"system command", 0xF000, FALSE},
        {"last system command", 0xF1EF, FALSE},
        {"highest ordinary", 0xFEFF, TRUE},
        {"MDI window entry", 0xFF00, FALSE},
        {"above 16 bits", 0x10000, FALSE},
        {"listed as not customizable", 5000, FALSE},
    };
    for (const auto& c : cases) {
        CZUDPToolbarButton button(c.command, -1, "Text");
        EXPECT_EQ(c.customizable, button.IsCustomizable()) << c.what;
    }
    g_nonCustomizableCommands.RemoveAll();

    // With a user-tools manager only its item for the tool list, when it
    // has one, is out; a manager without one leaves command 0 (every menu
    // title) customizable.
    ASSERT_EQ(nullptr, g_userToolsManager);
    const struct {
        const char* what;
        UINT placeholder;
        UINT command;
        BOOL customizable;
    } toolCases[] = {
        {"a menu title, no tool-list item", 0, 0, TRUE},
        {"an ordinary command, no tool-list item", 0, 100, TRUE},
        {"a menu title, a tool-list item", 42600, 0, TRUE},
        {"the tool-list item", 42600, 42600, FALSE},
    };
    for (const auto& c : toolCases) {
        CZUDPUserToolsManager tools(42500, 42509);
        tools.SetToolsPlaceholderCmdId(c.placeholder);
        CZUDPToolbarButton button(c.command, -1, "Text");
        EXPECT_EQ(c.customizable, button.IsCustomizable()) << c.what;
        EXPECT_EQ(!c.customizable, IsReservedCommand(c.command)) << c.what;
    }
}
