#pragma once
// Running the program's modal dialogs in tests: the steps of a script run
// one per timer tick while the dialog is up (setting control texts,
// sending commands, checking what the dialog shows), and every message box
// is answered by a hook that keeps its text.
#include "app/win/AppDialogs.h"
#include "app/win/AppSeams.h"
#include "framework/win/Dialog.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace trovtest {

using DialogStep = std::function<void(CDialog&)>;

struct DialogScriptState {
    CDialog* dialog = nullptr;
    std::vector<DialogStep> steps;
    size_t next = 0;
    int idleTicks = 0;
    int hiddenTicks = 0;
};

inline DialogScriptState& CurrentDialogScript()
{
    static DialogScriptState state;
    return state;
}

inline VOID CALLBACK RunDialogStep(HWND, UINT, UINT_PTR, DWORD)
{
    DialogScriptState& state = CurrentDialogScript();
    if (state.dialog == nullptr || state.dialog->GetSafeHwnd() == nullptr)
        return;
    // A user acts on a dialog once it shows: on a busy machine the timer can
    // come before the dialog's loop has shown it (20 s at most, for a dialog
    // that never shows).
    if (!state.dialog->IsWindowVisible() && state.hiddenTicks < 2000) {
        ++state.hiddenTicks;
        return;
    }
    if (state.next < state.steps.size()) {
        DialogStep step = state.steps[state.next++];
        step(*state.dialog);
        return;
    }
    // A script that forgot to end its dialog must not hang the tests.
    if (++state.idleTicks > 50)
        state.dialog->EndDialog(IDABORT);
}

// A step that holds the script until the condition holds: the dialog's
// loop runs on meanwhile (a start-up, a reply, a timer of the window).
// After the tests' bound it fails, naming what it waited for, and the
// script goes on.
inline DialogStep Until(std::function<bool()> condition, std::string what)
{
    // Shared: the script runs a copy of the step at each tick.
    auto started = std::make_shared<DWORD>(0);
    return [condition, what, started](CDialog&) {
        if (*started == 0)
            *started = ::GetTickCount();
        if (condition())
            return;
        if (::GetTickCount() - *started > DWORD(kEventBoundMs)) {
            ADD_FAILURE() << "waited in vain for " << what;
            return;
        }
        --CurrentDialogScript().next; // this step again at the next tick
    };
}

// Runs the dialog modally with the script; the dialog's result.
inline INT_PTR RunDialog(CDialog& dialog, std::vector<DialogStep> steps)
{
    InitFrameworkForTests();
    DialogScriptState& state = CurrentDialogScript();
    state.dialog = &dialog;
    state.steps = std::move(steps);
    state.next = 0;
    state.idleTicks = 0;
    state.hiddenTicks = 0;
    UINT_PTR timer = ::SetTimer(nullptr, 0, 10, &RunDialogStep);
    INT_PTR result = dialog.DoModal();
    ::KillTimer(nullptr, timer);
    EXPECT_EQ(state.steps.size(), state.next) << "the dialog ended before its script did";
    state.dialog = nullptr;
    state.steps.clear();
    return result;
}

// The message boxes shown while the object lives, answered with IDOK.
class CMessageBoxRecorder {
public:
    CMessageBoxRecorder() : m_seam(g_appSeams.messageBox, &Record) { Texts().clear(); }
    const std::vector<std::string>& texts() const { return Texts(); }
    void clear() { Texts().clear(); }

private:
    static std::vector<std::string>& Texts()
    {
        static std::vector<std::string> texts;
        return texts;
    }
    static int Record(HWND, const char* text, const char*, UINT)
    {
        Texts().push_back(text ? text : "");
        return IDOK;
    }

    ScopedSeam<int(HWND, const char*, const char*, UINT)> m_seam;
};

// Commands as a click would send them.
inline void Click(CDialog& dialog, int id)
{
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(dialog, id));
}
inline void SelectComboEntry(CDialog& dialog, int id, int index)
{
    dialog.SendDlgItemMessage(id, CB_SETCURSEL, (WPARAM)index);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)::GetDlgItem(dialog, id));
}
inline std::string ItemText(CDialog& dialog, int id)
{
    CString text;
    dialog.GetDlgItemText(id, text);
    return std::string((LPCTSTR)text);
}
inline std::vector<std::string> ComboEntries(CDialog& dialog, int id)
{
    std::vector<std::string> entries;
    int count = (int)dialog.SendDlgItemMessage(id, CB_GETCOUNT);
    for (int i = 0; i < count; ++i) {
        char text[256] = {};
        dialog.SendDlgItemMessage(id, CB_GETLBTEXT, (WPARAM)i, (LPARAM)text);
        entries.push_back(text);
    }
    return entries;
}
inline std::vector<std::string> ListBoxEntries(CDialog& dialog, int id)
{
    std::vector<std::string> entries;
    int count = (int)dialog.SendDlgItemMessage(id, LB_GETCOUNT);
    for (int i = 0; i < count; ++i) {
        char text[256] = {};
        dialog.SendDlgItemMessage(id, LB_GETTEXT, (WPARAM)i, (LPARAM)text);
        entries.push_back(text);
    }
    return entries;
}
// The control's own visibility (the dialog itself shows only once its
// queue first empties).
inline bool IsShown(CDialog& dialog, int id)
{
    return (::GetWindowLongA(::GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0;
}
inline bool IsEnabled(CDialog& dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }

// A control of a template: id and rectangle in dialog units.
struct TemplateControl {
    int id;
    int x, y, cx, cy;
    bool checkHeight; // a drop-down list's template height is its open list
};

// Each control stands where the template puts it, in the dialog's own units.
inline void ExpectTemplateLayout(CDialog& dialog, const std::vector<TemplateControl>& controls)
{
    for (const TemplateControl& c : controls) {
        SCOPED_TRACE(testing::Message() << "control " << c.id);
        HWND control = ::GetDlgItem(dialog, c.id);
        ASSERT_NE(nullptr, control);
        // The system converts position and size each on its own.
        CRect expected(c.x, c.y, c.cx, c.cy);
        dialog.MapDialogRect(&expected);
        CRect actual;
        ::GetWindowRect(control, &actual);
        dialog.ScreenToClient(&actual);
        EXPECT_EQ(expected.left, actual.left);
        EXPECT_EQ(expected.top, actual.top);
        EXPECT_EQ(expected.right, actual.Width());
        if (c.checkHeight) {
            EXPECT_EQ(expected.bottom, actual.Height());
        }
    }
}

// A control of a resizable dialog and the edges it follows (the anchor
// layout's flags: 1 grows with the width, 2 with the height, 4 moves right,
// 8 moves down).
struct AnchoredControl {
    int id;
    UINT flags;
};

inline CRect ControlRect(CDialog& dialog, int id)
{
    CRect rect;
    ::GetWindowRect(::GetDlgItem(dialog, id), &rect);
    dialog.ScreenToClient(&rect);
    return rect;
}
inline CSize ClientSize(CDialog& dialog)
{
    CRect rect;
    dialog.GetClientRect(&rect);
    return rect.Size();
}

// The user drags the dialog's bottom-right corner by the offset, in four
// moves, through the dialog's loop (the system's sizing loop takes them).
inline void PostCornerDrag(CDialog& dialog, CSize by)
{
    CRect window;
    dialog.GetWindowRect(&window);
    PostBorderDrag(dialog.m_hWnd, HTBOTTOMRIGHT, CPoint(window.right - 2, window.bottom - 2),
                   CSize(by.cx / 4, by.cy / 4), 4);
}

// Each control moved and grew with the change of the client size since
// its rectangles `before` (in the order of `controls`), as its flags say.
inline void ExpectControlsFollowedTheSize(CDialog& dialog, const std::vector<AnchoredControl>& controls,
                                          const std::vector<CRect>& before, CSize change)
{
    for (size_t i = 0; i < controls.size(); ++i) {
        const AnchoredControl& c = controls[i];
        SCOPED_TRACE(testing::Message() << "control " << c.id);
        CRect expected = before[i];
        if (c.flags & 4)
            expected.OffsetRect(change.cx, 0);
        if (c.flags & 8)
            expected.OffsetRect(0, change.cy);
        if (c.flags & 1)
            expected.right += change.cx;
        if (c.flags & 2)
            expected.bottom += change.cy;
        EXPECT_EQ(expected, ControlRect(dialog, c.id));
    }
}

} // namespace trovtest
