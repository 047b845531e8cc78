#pragma once
// One driver for a property sheet that ends inside a modal window its own
// page opened: the user clicks the page's Show button (or presses Delete in
// the page's list), and the page asks its question in a message box or a
// dialog; while that shows, the program ends the sheet's owner, through its
// object, from a message the inner loop takes: a thread timer's callback,
// or a message a worker thread posts to the program's frame with a block
// of memory that the frame's handler reads and frees.  The sheet runs in
// its own modal loop, or modeless in the application's loop.  Every
// message is handled once, whatever ended inside the inner loop: the
// timer's callback runs no more after its KillTimer, the worker's block is
// read and freed once, and a key the page's list took reaches no
// accelerator of the frame.  The modal window and the sheet's classes are
// parameters, so the framework's tests run it with the framework's dialog
// and the system's message box, the library's tests with the library's box.
#include "framework/win/Dialog.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/PropertySheet.h"
#include "framework/win/WinApp.h"
#include "tests/common/DialogTemplateWin.h"
#include "tests/common/LoopBoundWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ModalEndDriverWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/WaitFor.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

namespace trovtest {

// What the user does on the page, what ends the owner while the page's
// question shows, and which loop the sheet runs in.
enum class NestedInput { ShowButtonClicked, DeleteInThePagesList };
enum class NestedEnd { ThreadTimer, WorkersPostedBlock };
enum class SheetLoop { ItsOwnModalLoop, TheApplicationsLoop };

struct NestedModalEndCase {
    NestedInput input;
    NestedEnd end;
    SheetLoop loop;
};

inline const NestedModalEndCase kNestedModalEndCases[] = {
    {NestedInput::ShowButtonClicked, NestedEnd::ThreadTimer, SheetLoop::ItsOwnModalLoop},
    {NestedInput::ShowButtonClicked, NestedEnd::WorkersPostedBlock, SheetLoop::ItsOwnModalLoop},
    {NestedInput::ShowButtonClicked, NestedEnd::ThreadTimer, SheetLoop::TheApplicationsLoop},
    {NestedInput::ShowButtonClicked, NestedEnd::WorkersPostedBlock, SheetLoop::TheApplicationsLoop},
    {NestedInput::DeleteInThePagesList, NestedEnd::ThreadTimer, SheetLoop::ItsOwnModalLoop},
    {NestedInput::DeleteInThePagesList, NestedEnd::WorkersPostedBlock, SheetLoop::TheApplicationsLoop},
};

inline std::string NameOf(const NestedModalEndCase& c)
{
    std::string name = c.input == NestedInput::ShowButtonClicked ? "the page's Show button clicked"
                                                                 : "Delete pressed in the page's list";
    name += c.end == NestedEnd::ThreadTimer ? ", the owner ended by a thread timer"
                                            : ", the owner ended by a worker's posted block";
    name += c.loop == SheetLoop::ItsOwnModalLoop ? ", a modal sheet" : ", a modeless sheet in the application's loop";
    return name;
}

namespace nestedend {

enum : WORD { kShowButton = 2002, kList = 2003 };
// The frame's accelerator for Delete (a program's command on its own
// selection), and the worker's message to the frame.
enum : UINT { kFramesDeleteCommand = 0x8123, kBlockMessage = WM_APP + 0x123 };
constexpr unsigned kBlockMark = 0x600DB10Cu;
constexpr int kDoneQuitCode = 31;

struct Block {
    unsigned mark = kBlockMark;
};

// What the program's code saw; read by callbacks that have no other way
// to it.
struct Record {
    HWND hOwner = nullptr;
    bool timerKilled = false;
    int timerRunsAfterItsKill = 0;
    int blockHandlerRuns = 0;
    int blockMarksRead = 0;
    int framesDeleteCommands = 0;
};
inline Record& TheRecord()
{
    static Record record;
    return record;
}

// The owner goes through its object, as the program's code ends it.
inline void EndTheOwner()
{
    if (CWnd* pOwner = CWnd::FromHandlePermanent(TheRecord().hOwner))
        pOwner->DestroyWindow();
}

inline void CALLBACK EndTheOwnerOnceTheQuestionShows(HWND, UINT, UINT_PTR nTimer, DWORD)
{
    Record& record = TheRecord();
    if (record.timerKilled) {
        ++record.timerRunsAfterItsKill;
        return;
    }
    if (!modalend::MessageBoxShows())
        return;
    ::KillTimer(nullptr, nTimer);
    record.timerKilled = true;
    EndTheOwner();
}

// The program's main frame: Delete is an accelerator of its own, and it
// takes the worker's block, reads it, frees it and ends the owner.
template <class FrameBase>
class CProgramFrame : public FrameBase {
public:
    CProgramFrame()
    {
        ACCEL accel = {FVIRTKEY, VK_DELETE, WORD(kFramesDeleteCommand)};
        this->m_hAccelTable = ::CreateAcceleratorTableA(&accel, 1);
    }
    ~CProgramFrame() override
    {
        if (this->m_hAccelTable != nullptr)
            ::DestroyAcceleratorTable(this->m_hAccelTable);
        this->m_hAccelTable = nullptr;
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == kFramesDeleteCommand) {
            ++TheRecord().framesDeleteCommands;
            return TRUE;
        }
        return FrameBase::OnCommand(wParam, lParam);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != kBlockMessage)
            return FrameBase::WindowProc(message, wParam, lParam);
        Record& record = TheRecord();
        ++record.blockHandlerRuns;
        Block* pBlock = reinterpret_cast<Block*>(lParam);
        if (pBlock->mark == kBlockMark)
            ++record.blockMarksRead;
        delete pBlock;
        EndTheOwner();
        return 0;
    }
};

// What the page's code calls: its initialisation's end (which posts the
// user's input) and its question; they live on the driver's stack, since
// the page may be gone when they return.
struct PageHooks {
    std::function<void(HWND)> onInit;
    std::function<void(HWND)> ask;
};

// The page: a Show button and a list; the click on the button, or Delete
// in the list, asks the question.
template <class PageBase>
class CQuestionPage : public PageBase {
public:
    explicit CQuestionPage(const PageHooks& hooks)
        : m_pHooks(&hooks), m_template(WS_CHILD | WS_CAPTION | DS_CONTROL, 180, 100, "Page")
    {
        m_template.AddControl("Button", "Show", BS_PUSHBUTTON | WS_TABSTOP, 10, 10, 60, 14, kShowButton);
        m_template.AddControl(WC_LISTVIEWA, "", LVS_LIST | WS_BORDER | WS_TABSTOP, 10, 30, 120, 50, kList);
        this->m_psp.dwFlags |= PSP_DLGINDIRECT;
        this->m_psp.pResource = m_template.Get();
    }

protected:
    BOOL OnInitDialog() override
    {
        PageBase::OnInitDialog();
        m_pHooks->onInit(this->m_hWnd);
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == kShowButton && HIWORD(wParam) == BN_CLICKED) {
            m_pHooks->ask(this->m_hWnd);   // the page may be gone now
            return TRUE;
        }
        return PageBase::OnCommand(wParam, lParam);
    }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        const NMLVKEYDOWN* pKey = reinterpret_cast<const NMLVKEYDOWN*>(lParam);
        if (pKey->hdr.idFrom == kList && pKey->hdr.code == LVN_KEYDOWN && pKey->wVKey == VK_DELETE) {
            *pResult = 0;
            m_pHooks->ask(this->m_hWnd);   // the page may be gone now
            return TRUE;
        }
        return PageBase::OnNotify(wParam, lParam, pResult);
    }

private:
    const PageHooks* m_pHooks;
    DialogTemplate m_template;
};

template <class SheetBase, class PageBase>
class CQuestionSheet : public SheetBase {
public:
    CQuestionSheet(const PageHooks& hooks, CWnd* pOwner) : SheetBase("Sheet", pOwner), m_page(hooks)
    {
        this->AddPage(&m_page);
    }

private:
    CQuestionPage<PageBase> m_page;
};

// Ends the application's loop once the owner, the sheet and the question
// have gone.
inline HWND& SheetToSeeGo()
{
    static HWND hWnd = nullptr;
    return hWnd;
}
inline void CALLBACK QuitOnceEverythingWent(HWND, UINT, UINT_PTR nTimer, DWORD)
{
    if (::IsWindow(TheRecord().hOwner) || ::IsWindow(SheetToSeeGo()) ||
        ::FindWindowA(nullptr, modalend::kMessageBoxTitle) != nullptr)
        return;
    ::KillTimer(nullptr, nTimer);
    ::PostQuitMessage(kDoneQuitCode);
}

// The end the bound gives a case that its events failed to end (the
// question and the sheet cancelled, and the thread's quit), so that the
// test fails instead of hanging.
inline void EndAStuckCase()
{
    if (HWND hQuestion = ::FindWindowA(nullptr, modalend::kMessageBoxTitle))
        ::PostMessageA(hQuestion, WM_COMMAND, IDCANCEL, 0);
    if (::IsWindow(SheetToSeeGo()))
        ::PostMessageA(SheetToSeeGo(), WM_COMMAND, IDCANCEL, 0);
    CLoopBound::Quit()();
}

} // namespace nestedend

// A framework dialog that asks the question: a text, OK and Cancel.
inline int FrameworkDialogQuestion(HWND hWndOwner, const char* text, const char* caption)
{
    DialogTemplate dialogTemplate(WS_POPUP | WS_CAPTION | DS_MODALFRAME, 160, 60, caption);
    dialogTemplate.AddControl("Static", text, SS_LEFT, 10, 10, 140, 10, 0xFFFF);
    dialogTemplate.AddControl("Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 20, 40, 50, 14, IDOK);
    dialogTemplate.AddControl("Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 90, 40, 50, 14, IDCANCEL);
    CDialog dialog;
    dialog.InitModalIndirect(dialogTemplate.Get(), CWnd::FromHandle(hWndOwner));
    return int(dialog.DoModal());
}

// Runs one case: the program's frame (the application's main window), a
// window it owns and the sheet over that window; the input goes through
// the sheet's loop, and the question is asked with showQuestion.
template <class FrameBase, class SheetBase, class PageBase>
void RunNestedModalEndCase(const NestedModalEndCase& c, ShowMessageBox showQuestion)
{
    using namespace nestedend;
    const int windowsBefore = modalend::CountThreadWindows();
    CWinApp app("Nested modal end test");
    auto* pFrame = new modalend::CMainFrame<CProgramFrame<FrameBase>>;
    ASSERT_TRUE(pFrame->Create(nullptr, "Program", WS_OVERLAPPEDWINDOW, CRect(20, 20, 520, 420)));
    const HWND hFrame = pFrame->m_hWnd;
    app.m_pMainWnd = pFrame;
    auto* pOwner = new modalend::COwner;
    ASSERT_TRUE(pOwner->CreateEx(0, nullptr, "Owner", WS_POPUP | WS_CAPTION | WS_VISIBLE, 40, 40, 400, 300, hFrame,
                                 nullptr));
    TheRecord() = Record();
    TheRecord().hOwner = pOwner->m_hWnd;

    PageHooks hooks;
    HWND hSheet = nullptr;
    hooks.onInit = [&](HWND hPage) {
        hSheet = ::GetParent(hPage);
        SheetToSeeGo() = hSheet;
        // The user's input, which the sheet's loop takes once the sheet
        // shows.
        if (c.input == NestedInput::ShowButtonClicked)
            PostClick(::GetDlgItem(hPage, kShowButton));
        else
            PostKeyPress(::GetDlgItem(hPage, kList), VK_DELETE);
    };
    bool bAsked = false;
    UINT_PTR nEndingTimer = 0;
    std::thread worker;
    hooks.ask = [&](HWND hPage) {
        bAsked = true;
        if (c.end == NestedEnd::ThreadTimer) {
            nEndingTimer = ::SetTimer(nullptr, 0, 10, &EndTheOwnerOnceTheQuestionShows);
        } else {
            // On this thread's desktop, which may be one of the test
            // program's own: the worker looks for the question's window
            // among the windows of its own desktop.
            const HDESK hDesktop = ::GetThreadDesktop(::GetCurrentThreadId());
            worker = std::thread([hFrame, hDesktop] {
                ::SetThreadDesktop(hDesktop);
                if (WaitUntil([] { return modalend::MessageBoxShows(); }))
                    ::PostMessageA(hFrame, kBlockMessage, 0, reinterpret_cast<LPARAM>(new Block));
            });
        }
        showQuestion(hPage, "Go on?", modalend::kMessageBoxTitle);
    };

    CQuestionSheet<SheetBase, PageBase> sheet(hooks, pOwner);
    {
        CLoopBound bound(&EndAStuckCase);
        if (c.loop == SheetLoop::ItsOwnModalLoop) {
            EXPECT_EQ(-1, sheet.DoModal()) << "the sheet ended with its owner, by no button";
        } else {
            ASSERT_TRUE(sheet.Create(pOwner));
            sheet.ShowWindow(SW_SHOW);
            const UINT_PTR nDone = ::SetTimer(nullptr, 0, 10, &QuitOnceEverythingWent);
            EXPECT_EQ(kDoneQuitCode, app.Run()) << "the application's loop ended once the sheet had gone";
            ::KillTimer(nullptr, nDone);
        }
        EXPECT_FALSE(bound.Reached()) << "the case did not end within the bound";
    }
    if (nEndingTimer != 0 && !TheRecord().timerKilled)
        ::KillTimer(nullptr, nEndingTimer);
    if (worker.joinable())
        worker.join();
    // A timer's callback or a worker's message still on its way comes with
    // what is queued now.
    PumpPending();
    SheetToSeeGo() = nullptr;

    const Record& record = TheRecord();
    EXPECT_TRUE(bAsked) << "the page asked its question";
    ASSERT_NE(nullptr, hSheet);
    EXPECT_FALSE(::IsWindow(hSheet)) << "the sheet went with its owner";
    EXPECT_FALSE(::IsWindow(record.hOwner)) << "the owner went";
    if (c.end == NestedEnd::ThreadTimer) {
        EXPECT_TRUE(record.timerKilled) << "the timer ended the owner";
        EXPECT_EQ(0, record.timerRunsAfterItsKill) << "the timer's callback ran after its KillTimer";
    } else {
        EXPECT_EQ(1, record.blockHandlerRuns) << "the frame's handler of the worker's block ran once";
        EXPECT_EQ(1, record.blockMarksRead) << "the block was read while it lived";
    }
    EXPECT_EQ(0, record.framesDeleteCommands) << "a key the page's list took went on to the frame's accelerator";
    MSG quit = {};
    EXPECT_FALSE(::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "a quit was left behind";
    app.m_pMainWnd = nullptr;
    pFrame->DestroyWindow();
    PumpPending();
    EXPECT_EQ(windowsBefore, modalend::CountThreadWindows());
}

template <class FrameBase, class SheetBase, class PageBase>
void RunEveryNestedModalEndCase(ShowMessageBox showQuestion)
{
    for (const NestedModalEndCase& c : kNestedModalEndCases) {
        SCOPED_TRACE(NameOf(c));
        RunNestedModalEndCase<FrameBase, SheetBase, PageBase>(c, showQuestion);
    }
}

} // namespace trovtest
