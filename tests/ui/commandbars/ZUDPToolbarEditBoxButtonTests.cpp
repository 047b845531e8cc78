// The toolbar's edit-box button: copies of one command kept in step with
// one notification, its archive and the versions that lack its late
// fields, its drawing, and the edit's own keys.
#include "framework/Archive.h"
#include "framework/File.h"
#include "framework/Seam.h"
#include "framework/win/FrameworkSeams.h"
#include "tests/common/DrawingTest.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ui/RecordingVisualManager.h"
#include "tests/ui/commandbars/ToolBarTestSupport.h"
#include "ui/commandbars/ZUDPToolbarEditBoxButton.h"
#include "ui/foundation/ZUDPWorkspace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace toolbartest;

// Drives toolbar edit buttons through real windows and through raw archive bytes. The fixture
// builds one host window with two toolbars on it. Its tests insert buttons, act on the edit
// controls directly, and then read the outcome from window text, focus, the clipboard, recorded
// drawing calls or the messages the host has collected. Those messages accumulate, so a test that
// counts them clears the list first. The archive test needs no window: it saves one button, cuts
// fields out of the bytes and loads each variant under a different stored version.
const UINT kEditCommand = 0x7200;

std::vector<BYTE> StoreEditArchive(CObject& object)
{
    return StoreToBytes([&](CArchive& ar) { object.Serialize(ar); });
}

// Loads the object, then reads one more 32-bit value that must follow it:
// a loader that reads too much or too little misses the marker.
BOOL LoadEditArchive(std::vector<BYTE> bytes, CObject& object, DWORD* pMarker)
{
    // The bytes arrive by value, so the caller's vector stays intact and can be loaded again by a
    // later case.
    return LoadFromBytes(std::move(bytes), [&](CArchive& ar) {
        object.Serialize(ar);
        ar >> *pMarker;
    });
}

// Holds two bars under one host so that copies of a command can sit on different toolbars.
// Googletest runs TearDown even when an ASSERT in SetUp fails, though the test body is then
// skipped.
class EditBoxButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        ASSERT_TRUE(m_host.Make(CRect(0, 0, 600, 200)));
        ASSERT_TRUE(MakeToolbar(m_bar, m_host, CSize(500, 40)));
        ASSERT_TRUE(MakeToolbar(m_second, m_host, CSize(500, 40)));
    }
    void TearDown() override
    {
        // The bars go before the host, because destroying a parent window also destroys its
        // children.
        m_bar.DestroyWindow();
        m_second.DestroyWindow();
        m_host.DestroyWindow();
    }
    // The button is created with new and handed to the bar; the pointer returned is for
    // inspection, and no test deletes it. The last constructor argument is the width, 140 here.
    CZUDPToolbarEditBoxButton* AddEdit(CZUDPToolBar& bar)
    {
        auto* pButton = new CZUDPToolbarEditBoxButton(kEditCommand, -1, ES_AUTOHSCROLL, 140);
        bar.InsertButton(pButton);
        bar.PositionButtons();
        return pButton;
    }
    size_t PostedUpdates()
    {
        // The condition is never true, so pumping does not stop at the first command and a
        // duplicate would be counted too.
        trovtest::PumpUntil([] { return false; }, 50);
        size_t n = 0;
        // WM_COMMAND packs the control id in the low word and the notification code in the high
        // word. The comparison yields 0 or 1, so n counts matching messages.
        for (const auto& m : m_host.Of(WM_COMMAND))
            n += LOWORD(m.wParam) == kEditCommand && HIWORD(m.wParam) == EN_UPDATE;
        return n;
    }

    // Declared first, so it is constructed before the windows and destroyed after them.
    ToolbarStateGuard m_guard;
    CHostWnd m_host;
    CZUDPToolBar m_bar;
    CZUDPToolBar m_second;
};

TEST_F(EditBoxButtonTest, TypingInOneCopyUpdatesTheOthersWithOneCommand)
{
    auto* pFirst = AddEdit(m_bar);
    auto* pSecond = AddEdit(m_second);
    ASSERT_NE(nullptr, pFirst->GetEditBox());
    ASSERT_NE(nullptr, pSecond->GetEditBox());
    // Drops whatever arrived while the buttons were being set up, so the count below covers the
    // text change alone.
    m_host.received.clear();
    pFirst->GetEditBox()->SetWindowText("typed");   // EN_UPDATE, as typing makes it
    CString strShown;
    pSecond->GetEditBox()->GetWindowText(strShown);
    EXPECT_EQ("typed", strShown);
    EXPECT_EQ("typed", pSecond->GetContents());
    EXPECT_EQ(1u, PostedUpdates()) << "the copy the button wrote into reports nothing";

    // The same text again changes nothing and says nothing.
    m_host.received.clear();
    pSecond->SetContents("typed");
    EXPECT_EQ(0u, PostedUpdates());
}

TEST_F(EditBoxButtonTest, CtrlKeysAreTheEditsWhileItHasTheFocus)
{
    auto* pButton = AddEdit(m_bar);
    CEdit* pEdit = pButton->GetEditBox();
    ASSERT_NE(nullptr, pEdit);
    pEdit->SetWindowText("copy me");
    pEdit->SetSel(0, -1);
    pEdit->SetFocus();
    // Reports Ctrl as held down for as long as this object lives, without touching the real
    // keyboard.
    ScopedSeam<SHORT(int)> keys(g_frameworkSeams.keyState,
                                [](int nKey) -> SHORT { return nKey == VK_CONTROL ? SHORT(0x8000) : 0; });
    // Emptied beforehand, so text found later must come from this copy and not from an earlier
    // one.
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::CloseClipboard();
    MSG msg = {pEdit->GetSafeHwnd(), WM_KEYDOWN, 'C', 0, 0, {0, 0}};
    EXPECT_TRUE(pEdit->PreTranslateMessage(&msg));
    ASSERT_TRUE(::OpenClipboard(nullptr));
    HANDLE hText = ::GetClipboardData(CF_TEXT);
    const char* pText = hText != nullptr ? static_cast<const char*>(::GlobalLock(hText)) : nullptr;
    // A null pText fails this check without crashing, since EXPECT_STREQ accepts null pointers.
    EXPECT_STREQ("copy me", pText);
    if (pText != nullptr)
        ::GlobalUnlock(hText);
    ::CloseClipboard();
}

TEST_F(EditBoxButtonTest, OnAVerticalBarItIsAnImageButton)
{
    auto* pButton = AddEdit(m_bar);
    CClientDC dc(&m_bar);
    pButton->CalcSize(&dc, CSize(23, 22), TRUE);
    // Tests the edit's own style bit, which does not depend on whether its parents are shown, as
    // IsWindowVisible would.
    EXPECT_TRUE(pButton->GetEditBox()->GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(pButton->OnClick(&m_bar)) << "the edit takes the click";
    const CSize size = pButton->CalcSize(&dc, CSize(23, 22), FALSE);
    EXPECT_FALSE(pButton->GetEditBox()->GetStyle() & WS_VISIBLE);
    EXPECT_LT(size.cx, 140);
    EXPECT_FALSE(pButton->OnClick(&m_bar)) << "the bar sends the command";
}

TEST_F(EditBoxButtonTest, TheFrameIsDrawnRoundTheEditHighlightedWhileHot)
{
    auto* pButton = AddEdit(m_bar);
    uitest::RecordingManagerScope manager;
    trovtest::DibCanvas canvas(500, 40);
    CDC* pDC = CDC::FromHandle(canvas.Dc());
    // Clearing the record on each pass makes the expected count one both times, and flag 1 must
    // follow the hot state just set.
    for (BOOL bHot : {FALSE, TRUE}) {
        manager->Clear();
        pButton->hot = bHot;
        pButton->DrawButton(pDC, pButton->Rect(), nullptr);
        const auto calls = manager->Of("DrawEditBoxBorder");
        ASSERT_EQ(1u, calls.size());
        EXPECT_EQ(pButton->GetEditBorder(), calls[0].rect);
        EXPECT_EQ(bHot, calls[0].flags.at(1));
    }
    pButton->hot = FALSE;
}

TEST(EditBoxArchiveTest, LateFieldsAreAlwaysWrittenAndReadByVersion)
{
    CZUDPToolbarEditBoxButton button(kEditCommand, -1, ES_AUTOHSCROLL, 90);
    button.contents = "kept";
    button.contextMenuId = 55;
    button.calculatorMode = TRUE;
    std::vector<BYTE> bytes = StoreEditArchive(button);
    // Appended lowest byte first, as EE FF C0 00, which is the order in which the archive reads a
    // DWORD.
    const DWORD kMarker = 0xC0FFEE;
    for (int i = 0; i < 4; i++)
        bytes.push_back(BYTE(kMarker >> (8 * i)));
    // The late fields are the last eight bytes before the marker.
    std::vector<BYTE> withoutLate = bytes;
    // The marker takes the last 4 bytes, so the range from 12 to 4 before the end is exactly the 8
    // late bytes.
    withoutLate.erase(withoutLate.end() - 12, withoutLate.end() - 4);
    // Stored by a library before the visible flag too: it lies 4 + 4 + 5
    // bytes before the late fields (width, style, "kept").
    std::vector<BYTE> oldest = withoutLate;
    // The text takes 5 bytes, a length byte plus four characters, so 4 + 4 + 5 = 13 bytes follow
    // the flag. With the marker, the 4 bytes removed start 21 before the end.
    oldest.erase(oldest.end() - 4 - 13 - 4, oldest.end() - 4 - 13);

    struct Case {
        const char* what;
        int major, minor;               // -1: no version known
        const std::vector<BYTE>* bytes;
        UINT menuId;
        BOOL calculator;
    } cases[] = {
        {"a process that loaded nothing reads the current format", -1, -1, &bytes, 55, TRUE},
        {"the current version reads both", 11, 0, &bytes, 55, TRUE},
        {"version 7.0 reads neither", 7, 0, &withoutLate, 0, FALSE},
        {"a library older than both reads neither", 6, 40, &oldest, 0, FALSE},
    };
    for (const Case& c : cases) {
        CStoredVersionWorkspace workspace;
        workspace.SetStoredVersion(c.major, c.minor);
        // A fresh button for each case, so values from one load cannot satisfy the checks of the
        // next.
        CZUDPToolbarEditBoxButton loaded;
        DWORD marker = 0;
        ASSERT_TRUE(LoadEditArchive(*c.bytes, loaded, &marker)) << c.what;
        EXPECT_EQ(kMarker, marker) << c.what;
        EXPECT_EQ(c.menuId, loaded.contextMenuId) << c.what;
        EXPECT_EQ(c.calculator, loaded.calculatorMode) << c.what;
        EXPECT_EQ("kept", loaded.GetContents()) << c.what << ": a windowless button keeps its text";
        EXPECT_EQ(90, loaded.GetWidth()) << c.what;
    }
}

} // namespace

TEST_F(EditBoxButtonTest, TabMovesTheFocusToTheNextControlOfTheBar)
{
    auto* pFirst = new CZUDPToolbarEditBoxButton(kEditCommand, -1, ES_AUTOHSCROLL | WS_TABSTOP, 140);
    // A different command id, so the two edits are separate controls and not copies of one
    // command.
    auto* pSecond = new CZUDPToolbarEditBoxButton(kEditCommand + 1, -1, ES_AUTOHSCROLL | WS_TABSTOP, 140);
    m_bar.InsertButton(pFirst);
    m_bar.InsertButton(pSecond);
    m_bar.PositionButtons();
    ASSERT_NE(nullptr, pFirst->GetEditBox());
    ASSERT_NE(nullptr, pSecond->GetEditBox());
    m_host.SetForegroundWindow();
    pFirst->GetEditBox()->SetFocus();
    // Confirms the starting point; otherwise the final check could not show that Tab moved the
    // focus.
    ASSERT_EQ(pFirst->GetEditBox()->GetSafeHwnd(), ::GetFocus());
    MSG msg = {pFirst->GetEditBox()->GetSafeHwnd(), WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_TRUE(pFirst->GetEditBox()->PreTranslateMessage(&msg));
    EXPECT_EQ(pSecond->GetEditBox()->GetSafeHwnd(), ::GetFocus());
}
