// A thread of a program's own (std::thread, CreateThread, _beginthreadex,
// and one that ends in another fiber than the one that used the library)
// that uses the library and returns: what the library kept for the thread
// (the draw manager's scratch bitmaps and shadows, the kept surface, the
// tab painter's pens, brush and clip region, the planner's shadows, the
// rescaler's tables, the framework's thread state and maps, its OLE and
// socket state) goes at its end, and the process ends with its own code.  Each kind of thread runs in a second run of this program, which
// must end by itself (a thread_local destructor run on freed storage
// crashed it at the thread's first end, or damaged the heap so that it
// never ended).
#include "framework/PerThread.h"
#include "framework/win/AsyncSocket.h"
#include "framework/win/DC.h"
#include "framework/win/Ole.h"
#include "tests/common/DialogTemplateWin.h"
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/HelperProgramWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ui/ApplicationFrame.h"
#include "tests/common/ui/RibbonApplicationFrame.h"
#include "tests/common/ui/StoredObject.h"
#include "tests/ui/foundation/RegistryTestKey.h"
#include "ui/controls/ZUDPDialog.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/docking/LayoutLoadBounds.h"
#include "ui/docking/ZUDPBarContainer.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/docking/ZUDPTabWnd.h"
#include "ui/foundation/ZUDPDrawManager.h"
#include "ui/foundation/ZUDPMemDC.h"
#include "ui/foundation/ZUDPRegistry.h"
#include "ui/foundation/ZUDPToolBarImages.h"
#include "ui/planner/PlannerShadow.h"
#include "ui/planner/ZUDPAppointment.h"
#include "ui/planner/ZUDPPlannerDates.h"
#include "ui/planner/ZUDPPlannerManagerCtrl.h"
#include "ui/ribbon/ZUDPRibbonKeyTip.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonGallery.h"

#include <gtest/gtest.h>

#include <process.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

enum class ThreadKind { kStdThread, kCreateThread, kBeginThreadEx, kEndsInSecondFiber };

const struct {
    const char* name;
    ThreadKind kind;
} kThreadKinds[] = {
    {"std::thread", ThreadKind::kStdThread},
    {"CreateThread", ThreadKind::kCreateThread},
    {"_beginthreadex", ThreadKind::kBeginThreadEx},
    // Uses the library in its first fiber, which it keeps, and ends while
    // its second runs.
    {"ending in a second fiber", ThreadKind::kEndsInSecondFiber},
};

// The probe run learns its kind of thread from the environment.
const char* const kKindVariable = "TROV_LIBRARY_THREAD_KIND";

// What went wrong on a thread, said back to the thread that checks it (the
// test's assertions are made on the test's own thread).
using Failures = std::vector<std::string>;

void Check(Failures& failures, bool ok, const std::string& what)
{
    if (!ok)
        failures.push_back(what);
}

// The draw manager into a memory DC, as a program draws off-screen: the
// gradients, a drop shadow and a tint; then a strip of images rescaled and
// drawn, and a window painted through the kept surface.
void DrawThroughTheDrawManager(Failures& failures)
{
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bmp = CZUDPDrawManager::Create32BitDibSection(CSize(400, 300), &bits);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    CDC dc;
    dc.Attach(mem);
    {
        CZUDPDrawManager dm(dc);
        dm.FillLinearGradient(CRect(0, 0, 400, 150), RGB(255, 0, 0), RGB(0, 0, 255), TRUE);
        dm.FillLinearGradient(CRect(0, 150, 400, 300), RGB(0, 255, 0), RGB(255, 255, 255), FALSE);
        Check(failures, dm.DrawDropShadow(CRect(40, 40, 200, 200), 6, 100, 75) != FALSE, "the drop shadow is drawn");
        Check(failures, dm.TintRect(CRect(220, 160, 380, 280), 40) != FALSE, "the tint is drawn");
    }
    Check(failures, dc.GetPixel(200, 2) != dc.GetPixel(200, 147), "the vertical gradient changes colour");

    // A strip of three 16 x 16 images, rescaled by half again.
    CZUDPToolBarImages strip;
    strip.SetImageSize(CSize(16, 16));
    void* cellBits = nullptr;
    HBITMAP cells = CZUDPDrawManager::Create32BitDibSection(CSize(48, 16), &cellBits);
    if (cells != nullptr) {
        auto* pixels = static_cast<DWORD*>(cellBits);
        for (int i = 0; i < 48 * 16; ++i)
            pixels[i] = 0xFF000000u | DWORD(i % 48) * 0x050301u;
        Check(failures, strip.AppendBitmap(cells, TRUE) >= 0, "the strip takes its images");
        ::DeleteObject(cells);
    }
    Check(failures, strip.ResampleByScale(1.5) != FALSE, "the strip is rescaled");
    Check(failures, strip.GetImageSize() == CSize(24, 24), "the rescaled images are 24 x 24");
    Check(failures, strip.DrawAligned(&dc, CRect(300, 20, 324, 44), 1) != FALSE, "a rescaled image is drawn");

    dc.Detach();
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);

    // A window with an object of its own painted through the thread's kept
    // surface, which goes with the window.
    CWnd window;
    if (!window.CreateEx(0, AfxRegisterWndClass(0), "Kept surface", WS_POPUP | WS_VISIBLE, CRect(0, 0, 320, 200),
                         nullptr, 0)) {
        failures.push_back("the kept surface's window is made");
        return;
    }
    {
        CClientDC client(&window);
        CZUDPMemDC paint(client, &window, CZUDPMemDC::keptSurface);
        Check(failures, paint.IsMemDC() != FALSE, "the window paints off-screen");
        CZUDPDrawManager(paint.GetDC()).FillLinearGradient(CRect(0, 0, 320, 200), RGB(0, 0, 0), RGB(255, 255, 0));
    }
    Check(failures, CZUDPMemDC::GetKeptSurfaceUserCount() == 1, "the window uses the kept surface");

    // A strip of slanted tabs over the same window, whose outlines clip.
    CZUDPTabWnd tabs;
    if (tabs.CreateWithStyle(CZUDPTabWnd::TabStyleSlanted, CRect(0, 0, 320, 200), &window, 7, TabLocationTop)) {
        CWnd pages[3];
        const char* const labels[] = {"Press 1", "Oven", "Sorter"};
        for (int i = 0; i < 3; ++i)
            if (pages[i].CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 10, 10), &tabs, 100 + i))
                tabs.AppendTab(&pages[i], labels[i]);
        tabs.ShowWindow(SW_SHOW);
        tabs.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Check(failures, tabs.GetTabCount() == 3, "the slanted tabs are made");
        tabs.DestroyWindow();
    } else {
        failures.push_back("the slanted tabs' window is made");
    }
    window.DestroyWindow();
    Check(failures, CZUDPMemDC::GetKeptSurfaceUserCount() == 0, "the kept surface goes with its window");
}

// A library frame with docking panes, toolbars, a menu bar, a calendar
// bar and a planner view: made, painted, its layout saved and loaded
// again, the planner shown in each of its views with appointments, closed.
void UseAFrameWithDockingPanes(Failures& failures, const CString& strCompanyKey)
{
    trovtest::ApplicationFrame app(strCompanyKey);
    if (!app.Make(CRect(10, 10, 1010, 710))) {
        failures.push_back("the frame with docking panes is made");
        return;
    }
    app.Frame().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    app.Idle();
    Check(failures, app.SaveState(), "the dock layout is saved");
    Check(failures, app.LoadState(), "the dock layout is loaded");

    // The planner's document in front, so that its views paint, their
    // boxes with shadows.
    app.Frame().MDIActivate(app.Children().back());
    CZUDPPlannerManagerCtrl& planner = app.Planner();
    const COleDateTime day(2026, 12, 14, 0, 0, 0);
    planner.SetDate(day, FALSE);
    for (int i = 0; i < 6; ++i) {
        auto* pApp = new CZUDPAppointment;
        pApp->SetInterval(day + COleDateTimeSpan(i % 3, 8 + i, 0, 0), day + COleDateTimeSpan(i % 3, 10 + i, 30, 0));
        pApp->SetDescription("Service visit");
        Check(failures, planner.AddAppointment(pApp, TRUE, FALSE) != FALSE, "an appointment is added");
    }
    for (int type = CZUDPPlannerManagerCtrl::TypeDay; type <= CZUDPPlannerManagerCtrl::TypeMonth; ++type) {
        planner.SetType(type);
        planner.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    // The day printed into a 32-bit picture, where the boxes' shadows are
    // blended straight into its pixels.
    planner.SetType(CZUDPPlannerManagerCtrl::TypeDay);
    CRect client;
    planner.GetClientRect(client);
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP picture = CZUDPDrawManager::Create32BitDibSection(client.Size(), &bits);
    if (mem != nullptr && picture != nullptr) {
        HGDIOBJ old = ::SelectObject(mem, picture);
        planner.SendMessage(WM_PRINTCLIENT, WPARAM(mem), PRF_CLIENT | PRF_ERASEBKGND);
        ::SelectObject(mem, old);
    } else {
        failures.push_back("the planner's picture is made");
    }
    if (picture != nullptr)
        ::DeleteObject(picture);
    if (mem != nullptr)
        ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
    trovtest::PumpPending();
    app.Destroy();
}

// A ribbon frame: made and painted, its key tips shown and followed into
// a tab, a gallery dropped down and closed by Escape, then closed.
void UseARibbonFrame(Failures& failures)
{
    trovtest::RibbonApplicationFrame ribbon;
    if (!ribbon.Make(CRect(20, 20, 1220, 720))) {
        failures.push_back("the ribbon frame is made");
        return;
    }
    ribbon.Frame().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ribbon.Alt();
    Check(failures, ribbon.Ribbon().GetKeyTipLevel() == 0, "Alt shows the tabs' key tips");
    Check(failures, CZUDPRibbonKeyTip::GetLiveCount() > 0, "key tips are on the screen");
    ribbon.Key('H');
    Check(failures, ribbon.Ribbon().GetKeyTipLevel() == 1, "H goes into the tab's key tips");
    ribbon.Key(VK_ESCAPE);
    ribbon.Key(VK_ESCAPE);

    CZUDPRibbonPaletteButton& styles = ribbon.StyleGallery();
    CZUDPBaseRibbonElement* pOpener = styles.IsButtonMode() ? static_cast<CZUDPBaseRibbonElement*>(&styles)
                                                            : styles.FindIcon(CZUDPRibbonPaletteIcon::kMenu);
    if (pOpener != nullptr) {
        CRect rect = pOpener->m_rectMenu.IsRectEmpty() ? pOpener->m_rect : pOpener->m_rectMenu;
        HWND hParent = pOpener->GetParentWnd()->GetSafeHwnd();
        const CPoint pt = rect.CenterPoint();
        ::PostMessageA(hParent, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        ::PostMessageA(hParent, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        ribbon.Run();
        Check(failures, ::IsWindow(pOpener->GetDroppedDownMenu()->GetSafeHwnd()), "the gallery drops down");
        for (int i = 0; i < 3 && pOpener->GetDroppedDownMenu() != nullptr; ++i)
            ribbon.Key(VK_ESCAPE);
    } else {
        failures.push_back("the style gallery has a drop-down");
    }
    ribbon.Destroy();
    Check(failures, CZUDPRibbonKeyTip::GetLiveCount() == 0, "no key tip outlives the frame");
}

// A modeless library dialog with controls the library restyles: made,
// shown, painted and closed.
void UseAModelessDialog(Failures& failures)
{
    class CThreadDialog : public CZUDPDialog {
    public:
        CThreadDialog() : m_template(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 200, 120, "On a thread")
        {
            m_template.AddControl("Button", "Connect", BS_PUSHBUTTON, 5, 5, 50, 14, 1001);
            m_template.AddControl("Button", "Keep", BS_AUTOCHECKBOX, 5, 24, 50, 10, 1002);
            m_template.AddControl("Edit", "Press 1", ES_AUTOHSCROLL | WS_BORDER, 5, 40, 80, 12, 1003);
            m_template.AddControl("ComboBox", "", CBS_DROPDOWNLIST, 5, 58, 80, 50, 1004);
            m_template.AddControl("Button", "Machines", BS_GROUPBOX, 100, 5, 90, 60, 1005);
            SetVisualManagerLook(TRUE, FALSE);
        }
        BOOL Make() { return CreateIndirect(m_template.Get()); }

    private:
        trovtest::DialogTemplate m_template;
    } dialog;
    if (!dialog.Make()) {
        failures.push_back("the modeless dialog is made");
        return;
    }
    dialog.ShowWindow(SW_SHOW);
    dialog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    trovtest::PumpPending();
    dialog.DestroyWindow();
    trovtest::PumpPending();
}

// Everything above, on the calling thread, which starts OLE (for the bars'
// drop targets) and opens a socket as a program's thread would; OLE, the
// socket window and the framework's maps are left for the thread's end, as
// a program's thread leaves them.
Failures UseTheLibrary(const CString& strCompanyKey)
{
    Failures failures;
    Check(failures, AfxOleInit() != FALSE, "OLE starts on the thread");
    {
        CAsyncSocket socket;
        Check(failures, AfxSocketInit() != FALSE, "sockets start");
        Check(failures, socket.Create(0, SOCK_DGRAM, FD_READ, "127.0.0.1") != FALSE, "a socket is made on loopback");
    }
    DrawThroughTheDrawManager(failures);
    UseAModelessDialog(failures);
    UseAFrameWithDockingPanes(failures, strCompanyKey);
    UseARibbonFrame(failures);
    Check(failures, FrameworkPerThread::KeptCount() > 0, "the thread keeps objects of its own until it ends");
    return failures;
}

// Runs the work on a new thread of the kind and waits until the thread has
// ended, dispatching this thread's messages meanwhile.  False when the
// thread could not be started.
bool RunOnThread(ThreadKind kind, const std::function<void()>& work)
{
    HANDLE done = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (done == nullptr)
        return false;
    struct Start {
        const std::function<void()>* work;
        HANDLE done;
        static void Run(const Start& start)
        {
            (*start.work)();
            ::SetEvent(start.done);
        }
    } start{&work, done};
    auto waitUntilDone = [done] {
        while (::MsgWaitForMultipleObjects(1, &done, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0)
            trovtest::PumpPending();
    };
    bool started = true;
    switch (kind) {
    case ThreadKind::kStdThread: {
        std::thread thread([&start] { Start::Run(start); });
        waitUntilDone();
        thread.join();
        break;
    }
    case ThreadKind::kCreateThread:
    case ThreadKind::kBeginThreadEx:
    case ThreadKind::kEndsInSecondFiber: {
        HANDLE hThread = nullptr;
        if (kind == ThreadKind::kEndsInSecondFiber)
            hThread = ::CreateThread(
                nullptr, 0,
                [](void* p) -> DWORD {
                    if (::ConvertThreadToFiber(nullptr) == nullptr)
                        return 1;
                    Start::Run(*static_cast<Start*>(p));
                    LPVOID second = ::CreateFiber(0, [](void*) { ::ExitThread(0); }, nullptr);
                    if (second != nullptr)
                        ::SwitchToFiber(second);
                    return 2;
                },
                &start, 0, nullptr);
        else if (kind == ThreadKind::kCreateThread)
            hThread = ::CreateThread(
                nullptr, 0,
                [](void* p) -> DWORD {
                    Start::Run(*static_cast<Start*>(p));
                    return 0;
                },
                &start, 0, nullptr);
        else
            hThread = reinterpret_cast<HANDLE>(_beginthreadex(
                nullptr, 0,
                [](void* p) -> unsigned {
                    Start::Run(*static_cast<Start*>(p));
                    return 0;
                },
                &start, 0, nullptr));
        started = hThread != nullptr;
        if (started) {
            waitUntilDone();
            ::WaitForSingleObject(hThread, INFINITE);
            ::CloseHandle(hThread);
        }
        break;
    }
    }
    ::CloseHandle(done);
    return started;
}

struct ProcessFigures {
    trovtest::ProcessObjectCounts objects;
    trovtest::LiveBlockFigures heap;
    // Nodes that left a docking layout tree stay, one library-wide list of
    // them, until the library shuts down (a pane's record of its last
    // place may still point at one): counted apart from the heap's blocks.
    int releasedLayoutNodes = 0;
};

ProcessFigures FiguresNow()
{
    ProcessFigures figures;
    figures.objects = trovtest::CountProcessObjects();
    figures.heap = trovtest::LiveBlocks();
    figures.releasedLayoutNodes = CZUDPBarContainer::GetReleasedCount();
    return figures;
}

std::string Described(const ProcessFigures& figures)
{
    return std::to_string(figures.objects.gdi) + " GDI objects, " + std::to_string(figures.heap.blocks) + " heap blocks (" + std::to_string(figures.heap.bytes) + " bytes), " +
           std::to_string(figures.releasedLayoutNodes) + " of them released layout nodes";
}

class LibraryThreadProbe : public trovtest::RegistryTestKey {};

// Run by LibraryOnThreadsTest in a second process: rounds of threads of
// one kind, each using the library and returning.  The first round makes
// what the process keeps for good (the library's shared image DCs, its
// classes); every later round must leave the process as the first did.
TEST_F(LibraryThreadProbe, DISABLED_ThreadsThatUseTheLibraryEndCleanly)
{
    char name[32] = "";
    const DWORD n = ::GetEnvironmentVariableA(kKindVariable, name, sizeof name);
    ASSERT_TRUE(n > 0 && n < sizeof name) << "the kind of thread is named in " << kKindVariable;
    const auto* pKind = std::find_if(std::begin(kThreadKinds), std::end(kThreadKinds),
                                     [&](const auto& kind) { return std::string(kind.name) == name; });
    ASSERT_NE(std::end(kThreadKinds), pKind) << name;
    trovtest::InitFrameworkForTests();

    const CString strCompanyKey = CompanyKey();
    // The figures are read between rounds and checked after the last, so
    // that nothing the test records itself (a failure, a trace) is counted.
    const int kRounds = 3;
    std::vector<Failures> failures(kRounds);
    std::vector<ProcessFigures> figures(kRounds);
    for (int round = 0; round < kRounds; ++round) {
        ASSERT_TRUE(RunOnThread(pKind->kind, [&] { failures[size_t(round)] = UseTheLibrary(strCompanyKey); }));
        figures[size_t(round)] = FiguresNow();
    }
    for (int round = 0; round < kRounds; ++round) {
        std::printf("after round %d on %s: %s\n", round + 1, pKind->name, Described(figures[size_t(round)]).c_str());
        for (const std::string& failure : failures[size_t(round)])
            ADD_FAILURE() << "round " << round + 1 << " on " << pKind->name << ": " << failure;
    }
    for (int round = 1; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1) + " against round 1, on " + pKind->name);
        // (The system destroys a thread's windows when it ends, and Wine
        // counts no USER objects: the GDI objects and the heap's blocks are
        // what a thread's end can leave behind.)
        EXPECT_EQ(figures[0].objects.gdi, figures[size_t(round)].objects.gdi) << "GDI objects stay after a thread's end";
        EXPECT_EQ(figures[0].heap.blocks - figures[0].releasedLayoutNodes,
                  figures[size_t(round)].heap.blocks - figures[size_t(round)].releasedLayoutNodes)
            << "heap blocks stay after a thread's end";
    }
}

// A menu button with a submenu, as a toolbar's saved state holds it.
std::vector<BYTE> StoredMenuButton()
{
    HMENU hMenu = ::CreatePopupMenu();
    HMENU hRecent = ::CreatePopupMenu();
    ::AppendMenuA(hRecent, MF_STRING, 40101, "Press 1");
    ::AppendMenuA(hMenu, MF_STRING, 40102, "&Open");
    ::AppendMenuA(hMenu, MF_POPUP, UINT_PTR(hRecent), "&Recent");
    CZUDPToolbarMenuButton button(0, hMenu, -1, "&File");
    ::DestroyMenu(hMenu);
    return trovtest::StoredBytes(button);
}

// Whether the last thread-detach callback read the menu button back.
std::atomic<bool> g_readTheMenuButton{false};

const std::vector<BYTE>& MenuButtonBytes()
{
    static const std::vector<BYTE> bytes = StoredMenuButton();
    return bytes;
}

// The library's work as a program's own thread-detach callback may do it:
// the draw manager's effects on a 32-bit picture off-screen (which learn
// its rows' order), the planner's shadows blended into it, times of day
// made within a scope that keeps their texts, a registry pass and a
// layout load under way, and a menu button read back with its submenu.
void UseTheLibraryAsTheThreadEnds()
{
    {
        CZUDPRegistryPass pass;
        CLayoutLoadBounds load;
        CLayoutLoadBounds::DesktopLargestWindowSize();
    }
    {
        const std::vector<BYTE>& bytes = MenuButtonBytes();
        CMemFile file(const_cast<BYTE*>(bytes.data()), UINT(bytes.size()));
        CArchive ar(&file, CArchive::load);
        try {
            CObject* pButton = ar.ReadObject(RUNTIME_CLASS(CZUDPToolbarMenuButton));
            g_readTheMenuButton = pButton != nullptr;
            delete pButton;
        } catch (CException* e) {
            g_readTheMenuButton = false;
            e->Delete();
        }
    }

    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    void* bits = nullptr;
    HBITMAP bmp = CZUDPDrawManager::Create32BitDibSection(CSize(200, 120), &bits);
    if (mem == nullptr || bmp == nullptr) {
        if (bmp != nullptr)
            ::DeleteObject(bmp);
        if (mem != nullptr)
            ::DeleteDC(mem);
        return;
    }
    HGDIOBJ old = ::SelectObject(mem, bmp);
    CDC dc;
    dc.Attach(mem);
    {
        CZUDPDrawManager dm(dc);
        dm.FillLinearGradient(CRect(0, 0, 200, 120), RGB(255, 0, 0), RGB(0, 0, 255), TRUE);
        dm.DrawDropShadow(CRect(20, 20, 100, 80), 6, 100, 75);
        dm.TintRect(CRect(110, 20, 190, 100), 40);
    }
    PlannerShadow::DrawInPixels(&dc, CRect(30, 30, 90, 70), 8, 50);
    {
        CPlannerTimeTextScope times;
        CString text;
        FormatPlannerTime(text, COleDateTime(2026, 12, 14, 9, 30, 0), TIME_NOSECONDS, FALSE);
        FormatPlannerTime(text, COleDateTime(2026, 12, 14, 9, 30, 0), TIME_NOSECONDS, FALSE);
    }
    dc.Detach();
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
}

// The thread whose end the program's own thread-detach callback below
// uses the library in.
std::atomic<DWORD> g_usingAsItEnds{0};

void NTAPI UseTheLibraryAtThreadDetach(PVOID, DWORD reason, PVOID)
{
    if (reason == DLL_THREAD_DETACH && g_usingAsItEnds.load() == ::GetCurrentThreadId())
        UseTheLibraryAsTheThreadEnds();
}

} // namespace

// A thread-detach callback of the program's own, in the usual section: it
// runs after the runtime freed the thread's emulated thread-local storage.
extern "C" __attribute__((used, section(".CRT$XLM"))) const PIMAGE_TLS_CALLBACK trov_test_use_library_at_thread_detach =
    &UseTheLibraryAtThreadDetach;

namespace {

// Drawing through the draw manager, and the library's other work that
// keeps per-thread values, in a program's own thread-detach callback, on a
// thread that did the same before or never did, of each kind: what it kept
// for the thread goes with it, so that round after round the C heap's
// blocks and the GDI objects stay as the first round left them (values
// kept in emulated thread-local storage, the draw manager's row-order
// cache among them, were made again after the runtime had freed the
// thread's, and stayed).
TEST(LibraryOnThreadsTest, DrawingAsTheThreadEndsLeavesNothing)
{
    trovtest::InitFrameworkForTests();
    MenuButtonBytes();
    for (const bool bDrewBefore : {false, true}) {
        for (const auto& kind : kThreadKinds) {
            SCOPED_TRACE(std::string(kind.name) + (bDrewBefore ? ", drawn before" : ", first drawn as it ends"));
            const int kRounds = 4;
            std::vector<ProcessFigures> figures(kRounds);
            for (int round = 0; round < kRounds; ++round) {
                ASSERT_TRUE(RunOnThread(kind.kind, [bDrewBefore] {
                    if (bDrewBefore)
                        UseTheLibraryAsTheThreadEnds();
                    g_usingAsItEnds = ::GetCurrentThreadId();
                }));
                g_usingAsItEnds = 0;
                figures[size_t(round)] = FiguresNow();
                EXPECT_TRUE(g_readTheMenuButton.exchange(false)) << "the callback read the menu button back";
            }
            std::string perRound;
            for (const ProcessFigures& after : figures)
                perRound += " " + std::to_string(after.heap.blocks) + "/" + std::to_string(after.objects.gdi);
            std::printf("drawing as the thread ends, %s%s: C heap blocks/GDI objects after each round:%s\n", kind.name,
                        bDrewBefore ? ", drawn before" : "", perRound.c_str());
            for (int round = 1; round < kRounds; ++round) {
                EXPECT_EQ(figures[0].heap.blocks, figures[size_t(round)].heap.blocks)
                    << "C heap blocks stayed after the thread's end; blocks/GDI objects after each round:" << perRound;
                EXPECT_EQ(figures[0].objects.gdi, figures[size_t(round)].objects.gdi)
                    << "GDI objects stayed after the thread's end; blocks/GDI objects after each round:" << perRound;
            }
        }
    }
}

// Each kind of thread, in a run of its own: the run must end by itself,
// with its own code, its rounds flat.
TEST(LibraryOnThreadsTest, AThreadThatUsedTheLibraryEndsAndSoDoesTheProcess)
{
    char self[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    const std::string program = std::string(self).substr(std::string(self).find_last_of("\\/") + 1);
    for (const auto& kind : kThreadKinds) {
        SCOPED_TRACE(kind.name);
        ::SetEnvironmentVariableA(kKindVariable, kind.name);
        const trovtest::HelperRun run =
            trovtest::RunHelperProgram(program.c_str(),
                                       "--gtest_also_run_disabled_tests "
                                       "--gtest_filter=LibraryThreadProbe.DISABLED_ThreadsThatUseTheLibraryEndCleanly",
                                       true, 90000);
        ::SetEnvironmentVariableA(kKindVariable, nullptr);
        EXPECT_FALSE(run.timedOut) << "the run did not end by itself within its bound\n" << run.output << run.errors;
        EXPECT_EQ(0u, run.exitCode) << "the run ends by itself with its own code\n" << run.output << run.errors;
        EXPECT_NE(std::string::npos, run.output.find("[  PASSED  ] 1 test")) << run.output << run.errors;
    }
}

} // namespace
