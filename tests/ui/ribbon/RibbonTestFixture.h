#pragma once
// What the ribbon tests stand on: a library frame that records the
// notifications and commands its ribbon sends it, a ribbon bar window that
// is the frame's child, a category of that bar, and a popup whose bar is a
// panel menu bar (in menu mode on request).  The cursor goes through the
// framework seam; accessibility events are recorded.
#include "framework/Seam.h"
#include "framework/win/FrameworkSeams.h"
#include "tests/common/ui/MenuGlobals.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/ribbon/ZUDPBaseRibbonElement.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonElements.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace ribbontest {

// One message a recording frame received.
struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Records WM_COMMAND, the ribbon's registered notifications and
// WM_MDIACTIVATE; answers the before-show notification with beforeShowAnswer.
template <class TFrame>
class CRecordingFrameOf : public TFrame {
public:
    std::vector<Received> received;
    LRESULT beforeShowAnswer = 0;
    // Run as a menu's opening is announced (the program acting on it).
    std::function<void()> onBeforeShow;

    int Count(UINT message) const
    {
        int n = 0;
        for (const Received& r : received)
            n += r.message == message ? 1 : 0;
        return n;
    }
    // The last received message of a kind, null when none came.
    const Received* Last(UINT message) const
    {
        for (auto it = received.rbegin(); it != received.rend(); ++it) {
            if (it->message == message)
                return &*it;
        }
        return nullptr;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

using CRecordingFrame = CRecordingFrameOf<CZUDPFrameWnd>;
using CRecordingMDIFrame = CRecordingFrameOf<CZUDPMDIFrameWnd>;

// A popup whose bar is a ribbon panel menu bar; it needs no menu handle.
class CPanelPopup : public CZUDPPopupMenu {
public:
    CZUDPPopupMenuBar* GetMenuBar() override { return &m_panelBar; }
    BOOL PrepareItems() override { return TRUE; }
    BOOL IsClosedWithChild() const override { return m_bClosedWithChild; }

    CZUDPRibbonPanelMenuBar m_panelBar;
    BOOL m_bClosedWithChild = FALSE;
};

// Frame, ribbon bar and category; popups opened through the fixture are
// destroyed at the end.
class RibbonTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A popup of panel-menu-bar kind at a screen point, owned by the frame,
    // 200 x 120 pixels.  With bMenuMode its panel is laid out as a menu.
    // Null when it failed.
    CPanelPopup* OpenPanelPopup(BOOL bMenuMode, CPoint pt = CPoint(200, 200));
    // An empty plain popup (one item, command 9001) opened from the frame.
    CZUDPPopupMenu* OpenPlainPopup(CPoint pt = CPoint(300, 200));
    // The frame becomes the active window and takes the keyboard focus, as
    // a click on it would (key tips belong to the frame with the focus).
    void TakeActivation();
    // Runs the posted messages of the thread.
    static void Pump();

    // Quiet menus (no sounds, animation or shadows) for every test; each
    // menu global comes back as the test found it.
    trovtest::MenuGlobalsScope m_menuGlobals;
    CRecordingFrame m_frame;
    CZUDPRibbonBar m_ribbon;
    CZUDPRibbonCategory m_category;
    std::vector<HWND> m_opened;
    std::vector<HMENU> m_menus;
    CPoint m_cursor = CPoint(5, 5);
    ScopedSeam<BOOL(POINT*)> m_cursorSeam{g_frameworkSeams.cursorPos, [this](POINT* p) {
                                              *p = m_cursor;
                                              return TRUE;
                                          }};
};

}  // namespace ribbontest
