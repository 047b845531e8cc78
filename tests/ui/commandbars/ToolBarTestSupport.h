#pragma once
// Fixtures of the toolbar tests: the library-wide toolbar state a test
// changes (sizes, DPI scale, options), put back when it ends; a host
// window that keeps the messages a toolbar sends its owner; toolbars made
// in it with buttons of chosen commands.
#include "framework/Archive.h"
#include "framework/ScopedValue.h"
#include "framework/Exceptions.h"
#include "framework/File.h"
#include "framework/win/FrameworkSeams.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPWorkspace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace toolbartest {

// The library-wide toolbar state, as it was when the guard was made; also
// the large buttons and images a test's large icons applied.
class ToolbarStateGuard {
public:
    ToolbarStateGuard() = default;
    ~ToolbarStateGuard() { g_blockedCommands.RemoveAll(); }
    ToolbarStateGuard(const ToolbarStateGuard&) = delete;
    ToolbarStateGuard& operator=(const ToolbarStateGuard&) = delete;

private:
    // Put back last, once the options the sizes depend on are back: the
    // large-icon option doubles the large buttons and images or not, the
    // scale and the user images decide how those images are resampled.
    struct Sizes {
        CSize button = CZUDPToolBar::GetLibraryButtonSize();
        CSize image = CZUDPToolBar::GetLibraryImageSize();
        ~Sizes() { CZUDPToolBar::SetSizes(button, image); }
    } m_sizes;
    ScopedValue<double> m_dpiScale{g_uiEnvironment.m_dpiScale};
    ScopedValue<BOOL> m_dpiScaling{g_uiEnvironment.m_dpiScaling};
    ScopedValue<BOOL> m_customize{g_customizeMode};
    ScopedValue<BOOL> m_quick{g_quickCustomize};
    ScopedValue<BOOL> m_tooltips{g_showTooltips};
    ScopedValue<BOOL> m_shortcuts{g_showShortcutKeys};
    ScopedValue<BOOL> m_largeIcons{g_largeIcons};
    ScopedValue<CZUDPToolBarImages*> m_userImages{g_sharedUserImages};
    ScopedValue<CZUDPToolBar*> m_selectedBar{g_customizeSelectedBar};
    ScopedValue<BOOL> m_accessibility{g_uiEnvironment.m_accessibility};
};

// A top-level window that hosts toolbars and keeps what they send it:
// commands, status prompts and the reset notice.
class CHostWnd : public CWnd {
public:
    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Message> received;
    // Runs when a command arrives (a handler that changes the bar).
    std::function<void(UINT)> onCommand;
    // Runs when a bar's reset notice arrives (with its resource id).
    std::function<void(WPARAM)> onReset;

    BOOL Make(CRect rect = CRect(0, 0, 400, 120))
    {
        return CreateEx(0, AfxRegisterWndClass(0), "Toolbar host", WS_POPUP, rect, nullptr, 0);
    }
    std::vector<Message> Of(UINT message) const
    {
        std::vector<Message> found;
        for (const Message& m : received)
            if (m.message == message)
                found.push_back(m);
        return found;
    }
    std::vector<UINT> Commands() const
    {
        std::vector<UINT> commands;
        for (const Message& m : Of(WM_COMMAND))
            commands.push_back(UINT(LOWORD(m.wParam)));
        return commands;
    }
    // The string ids of the status prompts, in order.
    std::vector<UINT> Prompts() const
    {
        std::vector<UINT> prompts;
        for (const Message& m : Of(WM_SETMESSAGESTRING))
            prompts.push_back(UINT(m.wParam));
        return prompts;
    }
    // The program ends the bar (its window and the object) when told of
    // its reset, as a program that makes the bar again does; the pointer
    // is cleared so the test sees the bar went.
    void EndBarOnReset(CZUDPToolBar*& pBar)
    {
        onReset = [&pBar](WPARAM) {
            if (pBar == nullptr)
                return;
            pBar->DestroyWindow();
            delete pBar;
            pBar = nullptr;
        };
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND || message == WM_SETMESSAGESTRING || message == ZUDTOOLBAR_RESETTOOLBAR) {
            received.push_back({message, wParam, lParam});
            if (message == WM_COMMAND && onCommand)
                onCommand(UINT(LOWORD(wParam)));
            if (message == ZUDTOOLBAR_RESETTOOLBAR && onReset)
                onReset(wParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A toolbar window in the host at (0, 0), docked at the top as far as the
// bar's style goes (the bar sits in no dock bar), of the given size.
inline BOOL MakeToolbar(CZUDPToolBar& bar, CWnd& host, CSize size = CSize(300, 30), DWORD dwBarStyle = CBRS_ALIGN_TOP)
{
    if (!bar.CreateEx(0, AfxRegisterWndClass(0), "Toolbar", WS_CHILD | WS_VISIBLE, CRect(CPoint(0, 0), size), &host,
                      100))
        return FALSE;
    bar.ReplaceBarStyle(dwBarStyle);
    // The style decides the borders; creation sized the empty bar to one
    // button: the requested size again, with the frame for the style.
    bar.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

// A toolbar a program makes from its toolbar resource in its frame, to dock
// it at a side: a pane of that side with a gripper and tips, that floats,
// docks and closes, named, dockable at every side; with a command, its
// chevron offers "Add or Remove Buttons" and "Customize..." runs the
// command.  Laid out, not yet docked; false when it was not made.
inline bool MakeProgramToolbar(CZUDPToolBar& bar, CWnd& frame, UINT nId, UINT nResource, const char* pszName,
                               DWORD dwSide, UINT nCustomizeCommand = 0)
{
    if (!bar.CreatePane(nullptr, WS_CHILD | WS_VISIBLE | dwSide | CBRS_GRIPPER | CBRS_TOOLTIPS, CRect(0, 0, 10, 10),
                        &frame, nId, ZUDP_CBRS_FLOAT | ZUDP_CBRS_DOCK | ZUDP_CBRS_CLOSE) ||
        !bar.LoadButtonsResource(nResource))
        return false;
    bar.SetWindowText(pszName);
    bar.SetDockableSides(CBRS_ALIGN_ANY);
    if (nCustomizeCommand != 0)
        bar.SetOverflowButton(TRUE, nCustomizeCommand, "Customize...", TRUE);
    bar.RecalcLayoutNow();
    return true;
}

// A plain command button (no image unless given, no text unless given).
inline CZUDPToolbarButton* NewButton(UINT id, int iImage = -1, LPCTSTR text = nullptr, UINT style = 0)
{
    CZUDPToolbarButton* pButton = new CZUDPToolbarButton(id, iImage, text, FALSE, TRUE);
    pButton->style = style;
    return pButton;
}

inline LPARAM PointParam(CPoint pt) { return MAKELPARAM(pt.x, pt.y); }

// A workspace whose stored-state version a test chooses.
class CStoredVersionWorkspace : public CZUDPWorkspace {
public:
    void SetStoredVersion(int nMajor, int nMinor)
    {
        m_iSavedVersionMajor = nMajor;
        m_iSavedVersionMinor = nMinor;
    }
};

// The bytes an archive holds after store wrote into it.
inline std::vector<BYTE> StoreToBytes(const std::function<void(CArchive&)>& store)
{
    CMemFile file(256);
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    const UINT nBytes = UINT(file.GetLength());
    std::unique_ptr<BYTE, decltype(&std::free)> pBytes(file.Detach(), &std::free);
    return std::vector<BYTE>(pBytes.get(), pBytes.get() + nBytes);
}

// Runs load over an archive of the bytes; FALSE when it threw (the bytes
// ran out or were refused).
inline BOOL LoadFromBytes(std::vector<BYTE> bytes, const std::function<void(CArchive&)>& load)
{
    try {
        CMemFile file(bytes.data(), UINT(bytes.size()));
        CArchive ar(&file, CArchive::load);
        load(ar);
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

} // namespace toolbartest
