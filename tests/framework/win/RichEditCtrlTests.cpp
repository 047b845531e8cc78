// The rich edit wrapper: plain-text mode, the event mask, the selection,
// the background colour, and EN_CHANGE reflected to a class over the
// control once the mask asks for it.
#include "framework/win/Controls.h"
#include "framework/win/WinApp.h"
#include "tests/common/MessagePumpWin.h"

#include <gtest/gtest.h>

namespace {

// Exercises CRichEditCtrl on real controls created under a hidden popup parent that the fixture
// makes for each test. One test sets text, selection and colour and reads them back. The other
// uses a subclass that counts reflected change notifications, first with the control's initial
// event mask and then with ENM_CHANGE added.
class CCountingRichEdit : public CRichEditCtrl {
public:
    int changes = 0;

protected:
    void OnChange() { ++changes; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingRichEdit, CRichEditCtrl)
    ON_CONTROL_REFLECT(EN_CHANGE, &CCountingRichEdit::OnChange)
END_MESSAGE_MAP()

class RichEditCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        // Loading the library registers the RichEdit20A window class, so this must come before any
        // Create.
        m_module = ::LoadLibraryA("riched20.dll");
        ASSERT_NE(nullptr, m_module);
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP, 0, 0, 300, 200, nullptr,
                                      nullptr));
    }
    void TearDown() override
    {
        // Windows go before the library is freed, because their window procedure lives in it.
        m_parent.DestroyWindow();
        AfxDeleteTempMaps();
        // TearDown runs even when an ASSERT in SetUp has failed, so the module may still be null.
        if (m_module != nullptr)
            ::FreeLibrary(m_module);
    }
    CWnd m_parent;
    HMODULE m_module = nullptr;
};

TEST_F(RichEditCtrlTest, PlainTextBoxKeepsItsSelectionAndBackground)
{
    CRichEditCtrl edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 200, 24), &m_parent, 7));
    char className[64] = {};
    ::GetClassNameA(edit.m_hWnd, className, sizeof(className));
    EXPECT_STREQ("RichEdit20A", className);

    // The control accepts a change of text mode only while it is empty, hence before
    // SetWindowText.
    EXPECT_TRUE(edit.SetTextMode(TM_PLAINTEXT));
    EXPECT_NE(0u, edit.GetTextMode() & TM_PLAINTEXT);

    edit.SetWindowText("abcdef");
    // Positions lie between characters, so 1 to 4 selects "bcd".
    edit.SetSel(1, 4);
    long nStart = -1, nEnd = -1;
    edit.GetSel(nStart, nEnd);
    EXPECT_EQ(1, nStart);
    EXPECT_EQ(4, nEnd);
    // 0 and -1 select everything.
    edit.SetSel(0, -1);
    edit.GetSel(nStart, nEnd);
    EXPECT_EQ(0, nStart);
    EXPECT_GE(nEnd, 6);   // the control may count its closing paragraph mark

    edit.SetBackgroundColor(FALSE, RGB(10, 20, 30));
    // The call returns the previous colour, which is how the first one is read back. FALSE means
    // the given colour is used instead of the system's.
    EXPECT_EQ(RGB(10, 20, 30), edit.SetBackgroundColor(FALSE, RGB(40, 50, 60)));
}

TEST_F(RichEditCtrlTest, ChangesReachTheControlOnlyWithTheChangeEvent)
{
    CCountingRichEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 24), &m_parent, 7));
    edit.SetTextMode(TM_PLAINTEXT);
    // The text does change here, but a new rich edit control sends no EN_CHANGE until its mask
    // asks for it.
    edit.ReplaceSel("a");
    EXPECT_EQ(0, edit.changes);

    const DWORD dwOld = edit.GetEventMask();
    // Setting the mask replaces it whole and returns the old one, so the new bit is added to the
    // existing ones.
    EXPECT_EQ(dwOld, edit.SetEventMask(dwOld | ENM_CHANGE));
    EXPECT_NE(0u, edit.GetEventMask() & ENM_CHANGE);
    edit.ReplaceSel("b");
    // The parent receives EN_CHANGE and the framework hands it back to the control's own map; one
    // replacement counts once.
    EXPECT_EQ(1, edit.changes);
}

} // namespace
