// Which window owns a frame's menus, as the dock manager asks it
// (OwnTopLevelFrameOrInPlace) and as the command bars ask it
// (GetTopLevelFrameOrInPlace), for each kind of frame a dock manager
// serves: the two answer alike but for a frame floating over another one.
#include "framework/ScopedValue.h"
#include "framework/win/FrameWnd.h"
#include "tests/common/MessagePumpWin.h"
#include "ui/commandbars/ZUDPFrameLookup.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"

#include <gtest/gtest.h>

namespace {

class FrameOwnerLookupTest : public ::testing::Test {
protected:
    void SetUp() override { trovtest::InitFrameworkForTests(); }
    // The in-place frame a test makes active goes back to what it was.
    ScopedValue<CFrameWnd*> m_inPlace{g_activeInPlaceFrame};
};

TEST_F(FrameOwnerLookupTest, BothLookupsAgreeButForAFrameFloatingOverAnother)
{
    // A plain top-level frame: itself.
    CZUDPFrameWnd plain;
    ASSERT_TRUE(plain.Create(nullptr, "plain", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
    EXPECT_EQ(OwnTopLevelFrameOrInPlace(&plain), &plain);
    EXPECT_EQ(GetTopLevelFrameOrInPlace(&plain), &plain);

    // A child frame of an MDI frame: the MDI frame, through the client area.
    CZUDPMDIFrameWnd mdi;
    ASSERT_TRUE(mdi.Create(nullptr, "MDI", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400)));
    CZUDPMDIChildWnd child;
    CZUDPMDIChildWnd* pChild = &child;
    ASSERT_TRUE(child.Create(nullptr, "child", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                               CRect(10, 10, 300, 200), &mdi));
    trovtest::PumpPending();
    EXPECT_EQ(OwnTopLevelFrameOrInPlace(pChild), &mdi);
    EXPECT_EQ(GetTopLevelFrameOrInPlace(pChild), &mdi);

    // A frame floating over the plain one (a popup it owns): the dock
    // manager answers the floating frame, the command bars its owner.
    CFrameWnd floating;
    ASSERT_TRUE(floating.Create(nullptr, "floating", WS_POPUP | WS_CAPTION, CRect(50, 50, 250, 150), &plain));
    ASSERT_EQ(::GetParent(floating.m_hWnd), plain.m_hWnd);
    EXPECT_EQ(OwnTopLevelFrameOrInPlace(&floating), &floating);
    EXPECT_EQ(GetTopLevelFrameOrInPlace(&floating), &plain);

    // The same for a floating mini frame.
    CMiniFrameWnd mini;
    ASSERT_TRUE(mini.CreateEx(WS_EX_TOOLWINDOW, nullptr, "mini", WS_POPUP | WS_CAPTION, CRect(60, 60, 200, 140),
                              &plain, 0));
    EXPECT_EQ(OwnTopLevelFrameOrInPlace(&mini), &mini);
    EXPECT_EQ(GetTopLevelFrameOrInPlace(&mini), &plain);

    // An active in-place frame wins for every frame, in both.
    CFrameWnd inPlace;
    ASSERT_TRUE(inPlace.Create(nullptr, "in place", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 50), &plain));
    g_activeInPlaceFrame = &inPlace;
    for (CFrameWnd* pFrame : {static_cast<CFrameWnd*>(&plain), static_cast<CFrameWnd*>(pChild), &floating}) {
        EXPECT_EQ(OwnTopLevelFrameOrInPlace(pFrame), &inPlace);
        EXPECT_EQ(GetTopLevelFrameOrInPlace(pFrame), &inPlace);
    }
    g_activeInPlaceFrame = nullptr;

    inPlace.DestroyWindow();
    mini.DestroyWindow();
    floating.DestroyWindow();
    mdi.DestroyWindow();
    plain.DestroyWindow();
}

} // namespace
