#pragma once
// One driver for the ends of a modal sheet or dialog that its own work, or
// the program, brings about while the modal loop runs: the window's owner,
// or the program's main frame that owns the owner, destroyed or closed from
// the modal window's OK, its initialisation, a timer during a message box
// of its (the system's or the library's), or a close posted to the frame.  The sheet or dialog is one the
// program keeps or one that deletes itself at its window's end; every object
// that deletes itself lies in memory that faults when it is read after its
// delete.  The classes are parameters, so the framework's tests run it on
// the framework's classes and the library's tests on the library's.
#include "framework/win/Dialog.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/PropertySheet.h"
#include "framework/win/WinApp.h"
#include "tests/common/DialogTemplateWin.h"
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/LoopBoundWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/WaitFor.h"

#include <functional>
#include <string>

namespace trovtest {

// What the modal window's own code does, and where.
enum class ModalKind { Sheet, Dialog };
enum class ModalObject { Kept, DeletesItself };
enum class ModalEnd {
    // The OK button clicked; the sheet's page's Apply, or the dialog's OK
    // handler, ends the owner through its object.
    OwnerDestroyedInOk,
    // The first page's, or the dialog's, initialisation ends the owner.
    OwnerDestroyedInInit,
    // The OK button clicked; its handler ends the main frame, the owner's
    // owner, through its object.
    OwnersOwnerDestroyedInOk,
    // A button of the page or dialog shows a message box; a timer of the
    // program's ends the owner through its object while the box is up.
    OwnerDestroyedByATimerDuringAMessageBox,
    // WM_CLOSE posted to the main frame as the page or dialog first shows.
    CloseOfTheMainFramePosted,
    // The OK button clicked; its handler sends WM_CLOSE to the main frame.
    CloseOfTheMainFrameSentInOk,
};

inline const char* NameOf(ModalEnd end)
{
    switch (end) {
    case ModalEnd::OwnerDestroyedInOk:
        return "the owner destroyed in OK";
    case ModalEnd::OwnerDestroyedInInit:
        return "the owner destroyed in the initialisation";
    case ModalEnd::OwnersOwnerDestroyedInOk:
        return "the owner's owner, the main frame, destroyed in OK";
    case ModalEnd::OwnerDestroyedByATimerDuringAMessageBox:
        return "the owner destroyed by a timer while a message box shows";
    case ModalEnd::CloseOfTheMainFramePosted:
        return "WM_CLOSE posted to the main frame";
    case ModalEnd::CloseOfTheMainFrameSentInOk:
        return "WM_CLOSE sent to the main frame in OK";
    }
    return "";
}

// Whether the end takes the program's main frame (which then posts the
// thread's quit).
inline bool EndsTheMainFrame(ModalEnd end)
{
    return end == ModalEnd::OwnersOwnerDestroyedInOk || end == ModalEnd::CloseOfTheMainFramePosted ||
           end == ModalEnd::CloseOfTheMainFrameSentInOk;
}

struct ModalEndCase {
    ModalKind kind;
    ModalEnd end;
    // What DoModal answers.
    INT_PTR result;
};

namespace modalend {

enum : WORD { kShowButton = 2002 };

// The hooks of the modal window's code; they live on the driver's stack,
// since the objects that call them may go while they run.
struct Script {
    std::function<void(CWnd&)> onInit;   // the end of the page's or dialog's initialisation
    std::function<void(CWnd&)> onOk;     // the page's Apply, or the dialog's OK, instead of its own
    std::function<void(CWnd&)> onShow;   // the Show button clicked
};

inline int& LiveObjects()
{
    static int live = 0;
    return live;
}

// What the page and the dialog share: the script's hooks at the end of
// the initialisation and on the Show button.
template <class Base>
class CScripted : public Base {
public:
    explicit CScripted(const Script& script) : m_pScript(&script) {}

protected:
    BOOL OnInitDialog() override
    {
        Base::OnInitDialog();
        if (m_pScript->onInit)
            m_pScript->onInit(*this);
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        const Script* pScript = m_pScript;
        if (LOWORD(wParam) == kShowButton && HIWORD(wParam) == BN_CLICKED && pScript->onShow) {
            pScript->onShow(*this);   // the window may be gone when it returns
            return TRUE;
        }
        return Base::OnCommand(wParam, lParam);
    }

    const Script* m_pScript;
};

template <class PageBase>
class CPage : public CScripted<PageBase> {
public:
    explicit CPage(const Script& script)
        : CScripted<PageBase>(script), m_template(WS_CHILD | WS_CAPTION | DS_CONTROL, 160, 80, "Page")
    {
        m_template.AddControl("Button", "Show", BS_PUSHBUTTON | WS_TABSTOP, 10, 10, 60, 14, kShowButton);
        this->m_psp.dwFlags |= PSP_DLGINDIRECT;
        this->m_psp.pResource = m_template.Get();
    }

protected:
    BOOL OnApply() override
    {
        const Script* pScript = this->m_pScript;
        if (!pScript->onOk)
            return PageBase::OnApply();
        pScript->onOk(*this);
        return TRUE;
    }

private:
    DialogTemplate m_template;
};

template <class SheetBase, class PageBase>
class CSheet : public SheetBase {
public:
    CSheet(const Script& script, CWnd* pOwner, bool deletesItself)
        : SheetBase("Sheet", pOwner), m_page(script), m_deletesItself(deletesItself)
    {
        this->AddPage(&m_page);
        ++LiveObjects();
    }
    ~CSheet() override { --LiveObjects(); }

protected:
    void PostNcDestroy() override
    {
        SheetBase::PostNcDestroy();
        if (m_deletesItself)
            delete this;
    }

private:
    CPage<PageBase> m_page;
    bool m_deletesItself;
};

template <class DialogBase>
class CDialogOf : public CScripted<DialogBase> {
public:
    CDialogOf(const Script& script, CWnd* pOwner, bool deletesItself)
        : CScripted<DialogBase>(script), m_template(WS_POPUP | WS_CAPTION | DS_MODALFRAME, 160, 80, "Dialog"),
          m_deletesItself(deletesItself)
    {
        m_template.AddControl("Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 50, 50, 14, IDOK);
        m_template.AddControl("Button", "Show", BS_PUSHBUTTON | WS_TABSTOP, 70, 50, 50, 14, kShowButton);
        this->InitModalIndirect(m_template.Get(), pOwner);
        ++LiveObjects();
    }
    ~CDialogOf() override { --LiveObjects(); }

protected:
    void OnOK() override
    {
        const Script* pScript = this->m_pScript;
        if (!pScript->onOk) {
            DialogBase::OnOK();
            return;
        }
        pScript->onOk(*this);
    }
    void PostNcDestroy() override
    {
        DialogBase::PostNcDestroy();
        if (m_deletesItself)
            delete this;
    }

private:
    DialogTemplate m_template;
    bool m_deletesItself;
};

// The program's main frame and a plain window it owns, over which the modal
// window opens; each deletes itself at its end.
template <class FrameBase>
class CMainFrame : public FrameBase {
protected:
    void PostNcDestroy() override { delete this; }
};

class COwner : public CWnd {
protected:
    void PostNcDestroy() override { delete this; }
};

// The window the timer ends, and the message box it waits for.
inline CWnd*& TimersOwner()
{
    static CWnd* pOwner = nullptr;
    return pOwner;
}
constexpr const char* kMessageBoxTitle = "Modal end question";

// The case's message box (or question) shows.
inline bool MessageBoxShows()
{
    const HWND hBox = ::FindWindowA(nullptr, kMessageBoxTitle);
    return hBox != nullptr && ::IsWindowVisible(hBox);
}

inline void CALLBACK EndTheOwnerOnceTheBoxShows(HWND, UINT, UINT_PTR nTimer, DWORD)
{
    if (!MessageBoxShows())
        return;
    ::KillTimer(nullptr, nTimer);
    if (CWnd* pOwner = TimersOwner()) {
        TimersOwner() = nullptr;
        pOwner->DestroyWindow();
    }
}

// The end the bound gives a modal loop that the case failed to end (Cancel
// to a message box and to the modal window, or the thread's quit once that
// window is gone), so that the test fails instead of hanging.
inline HWND& StuckModal()
{
    static HWND hWnd = nullptr;
    return hWnd;
}
inline void EndAStuckModal()
{
    if (HWND hBox = ::FindWindowA(nullptr, kMessageBoxTitle))
        ::PostMessageA(hBox, WM_COMMAND, IDCANCEL, 0);
    if (::IsWindow(StuckModal()))
        ::PostMessageA(StuckModal(), WM_COMMAND, IDCANCEL, 0);
    else
        CLoopBound::Quit()();
}

inline int CountThreadWindows()
{
    int count = 0;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND, LPARAM lParam) -> BOOL {
            ++*reinterpret_cast<int*>(lParam);
            return TRUE;
        },
        (LPARAM)&count);
    return count;
}

} // namespace modalend

// Shows a message box over a window and answers the button that ended it.
using ShowMessageBox = int (*)(HWND hWndOwner, const char* text, const char* caption);

inline int SystemMessageBox(HWND hWndOwner, const char* text, const char* caption)
{
    return CWnd::FromHandle(hWndOwner)->MessageBox(text, caption, MB_OKCANCEL);
}

// Runs one case: the main frame (the application's main window), a plain
// window it owns, and the modal sheet or dialog over that window, ended as
// the case says by input posted into the modal loop.  Checks what DoModal
// answered, that every window went and every object that deletes itself
// went, that nothing was read after it went (the crash net fails the test
// on a fault), and that the thread's quit was posted when the main frame
// went, and only then.
template <class FrameBase, class SheetBase, class PageBase, class DialogBase>
void RunModalEndCase(const ModalEndCase& c, ModalObject object, ShowMessageBox showMessageBox)
{
    using namespace modalend;
    const int windowsBefore = CountThreadWindows();
    CWinApp app("Modal end test");
    CMainFrame<FrameBase>* pFrame = nullptr;
    COwner* pOwner = nullptr;
    {
        FreedBlocksFaultOnThisThread faultAfterDelete;
        pFrame = new CMainFrame<FrameBase>;
        pOwner = new COwner;
    }
    ASSERT_TRUE(pFrame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW, CRect(20, 20, 520, 420)));
    const HWND hFrame = pFrame->m_hWnd;
    app.m_pMainWnd = pFrame;
    ASSERT_TRUE(pOwner->CreateEx(0, nullptr, "Owner", WS_POPUP | WS_CAPTION | WS_VISIBLE, 40, 40, 400, 300, hFrame,
                                 nullptr));
    const HWND hOwner = pOwner->m_hWnd;

    // The window the case ends, asked through its object from the modal
    // window's code; the objects are found again by their handles.
    const auto endTheOwner = [hOwner] {
        if (CWnd* pWnd = CWnd::FromHandlePermanent(hOwner))
            pWnd->DestroyWindow();
    };
    const auto endTheFrame = [hFrame] {
        if (CWnd* pWnd = CWnd::FromHandlePermanent(hFrame))
            pWnd->DestroyWindow();
    };
    HWND hModal = nullptr;
    const auto modalOf = [&c](CWnd& wnd) { return c.kind == ModalKind::Sheet ? ::GetParent(wnd.m_hWnd) : wnd.m_hWnd; };
    const auto clickOk = [&](CWnd& wnd) { PostClick(::GetDlgItem(modalOf(wnd), IDOK)); };

    Script script;
    bool bBoxShown = false;
    script.onInit = [&](CWnd& wnd) {
        hModal = modalOf(wnd);
        StuckModal() = hModal;
        switch (c.end) {
        case ModalEnd::OwnerDestroyedInOk:
        case ModalEnd::OwnersOwnerDestroyedInOk:
        case ModalEnd::CloseOfTheMainFrameSentInOk:
            clickOk(wnd);
            break;
        case ModalEnd::OwnerDestroyedInInit:
            endTheOwner();
            break;
        case ModalEnd::OwnerDestroyedByATimerDuringAMessageBox:
            PostClick(::GetDlgItem(wnd.m_hWnd, kShowButton));
            break;
        case ModalEnd::CloseOfTheMainFramePosted:
            ::PostMessageA(hFrame, WM_CLOSE, 0, 0);
            break;
        }
    };
    script.onOk = [&](CWnd&) {
        if (c.end == ModalEnd::OwnerDestroyedInOk)
            endTheOwner();
        else if (c.end == ModalEnd::OwnersOwnerDestroyedInOk)
            endTheFrame();
        else if (c.end == ModalEnd::CloseOfTheMainFrameSentInOk)
            ::SendMessageA(hFrame, WM_CLOSE, 0, 0);
    };
    script.onShow = [&](CWnd& wnd) {
        TimersOwner() = CWnd::FromHandlePermanent(hOwner);
        ::SetTimer(nullptr, 0, 10, &EndTheOwnerOnceTheBoxShows);
        bBoxShown = true;
        showMessageBox(wnd.m_hWnd, "Go on?", kMessageBoxTitle);
        // The page or dialog may be gone now: nothing of it is touched.
    };

    LiveObjects() = 0;
    CWnd* pModal = nullptr;
    {
        FreedBlocksFaultOnThisThread faultAfterDelete;
        if (c.kind == ModalKind::Sheet)
            pModal = new CSheet<SheetBase, PageBase>(script, pOwner, object == ModalObject::DeletesItself);
        else
            pModal = new CDialogOf<DialogBase>(script, pOwner, object == ModalObject::DeletesItself);
    }
    INT_PTR nResult = 0;
    {
        CLoopBound bound(&EndAStuckModal);
        nResult = c.kind == ModalKind::Sheet ? static_cast<SheetBase*>(pModal)->DoModal()
                                             : static_cast<DialogBase*>(pModal)->DoModal();
        EXPECT_FALSE(bound.Reached()) << "the modal loop did not end within the bound";
    }
    StuckModal() = nullptr;
    TimersOwner() = nullptr;

    EXPECT_EQ(c.result, nResult);
    ASSERT_NE(nullptr, hModal) << "the modal window was made";
    EXPECT_FALSE(::IsWindow(hModal)) << "the modal window went";
    EXPECT_FALSE(::IsWindow(hOwner)) << "the owner went";
    if (c.end == ModalEnd::OwnerDestroyedByATimerDuringAMessageBox) {
        EXPECT_TRUE(bBoxShown);
    }
    if (object == ModalObject::DeletesItself) {
        EXPECT_EQ(0, LiveObjects()) << "the modal object deleted itself with its window";
    } else {
        EXPECT_EQ(1, LiveObjects());
        EXPECT_EQ(nullptr, pModal->m_hWnd);
        delete pModal;
    }
    MSG quit = {};
    const bool bQuit = ::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
    EXPECT_EQ(EndsTheMainFrame(c.end), bQuit) << "the thread's quit was posted when the main frame went, only then";
    EXPECT_EQ(EndsTheMainFrame(c.end), !::IsWindow(hFrame));
    if (::IsWindow(hFrame)) {
        app.m_pMainWnd = nullptr;
        ::DestroyWindow(hFrame);
    }
    app.m_pMainWnd = nullptr;
    PumpPending();
    EXPECT_EQ(windowsBefore, CountThreadWindows());
}

// The cases, the same for the framework's classes and the library's: a
// sheet answers the button its user pressed (OK, whose Apply ended the
// owner), a dialog ended by no EndDialog -1, as does every modal window
// whose end came with no button.
inline const ModalEndCase kModalEndCases[] = {
    {ModalKind::Sheet, ModalEnd::OwnerDestroyedInOk, IDOK},
    {ModalKind::Sheet, ModalEnd::OwnerDestroyedInInit, -1},
    {ModalKind::Sheet, ModalEnd::OwnersOwnerDestroyedInOk, IDOK},
    {ModalKind::Sheet, ModalEnd::OwnerDestroyedByATimerDuringAMessageBox, -1},
    {ModalKind::Sheet, ModalEnd::CloseOfTheMainFramePosted, -1},
    {ModalKind::Sheet, ModalEnd::CloseOfTheMainFrameSentInOk, IDOK},
    {ModalKind::Dialog, ModalEnd::OwnerDestroyedInOk, -1},
    {ModalKind::Dialog, ModalEnd::OwnerDestroyedInInit, -1},
    {ModalKind::Dialog, ModalEnd::OwnersOwnerDestroyedInOk, -1},
    {ModalKind::Dialog, ModalEnd::OwnerDestroyedByATimerDuringAMessageBox, -1},
    {ModalKind::Dialog, ModalEnd::CloseOfTheMainFramePosted, -1},
    {ModalKind::Dialog, ModalEnd::CloseOfTheMainFrameSentInOk, -1},
};

template <class FrameBase, class SheetBase, class PageBase, class DialogBase>
void RunEveryModalEndCase(ShowMessageBox showMessageBox = &SystemMessageBox)
{
    for (const ModalEndCase& c : kModalEndCases) {
        for (ModalObject object : {ModalObject::Kept, ModalObject::DeletesItself}) {
            SCOPED_TRACE(testing::Message() << (c.kind == ModalKind::Sheet ? "a sheet" : "a dialog")
                                            << (object == ModalObject::Kept ? " the program keeps"
                                                                            : " that deletes itself")
                                            << ", " << NameOf(c.end));
            RunModalEndCase<FrameBase, SheetBase, PageBase, DialogBase>(c, object, showMessageBox);
        }
    }
}

} // namespace trovtest
