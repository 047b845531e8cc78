// Property sheets and their pages.
#include "framework/win/PropertySheet.h"

#include "framework/PerThread.h"
#include "framework/win/WinApp.h"
#include "framework/win/WindowHelpers.h"
#include "framework/win/WndEndWatch.h"

#include <vector>

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

// ---------------------------------------------------------------------------
// CPropertyPage

CPropertyPage::CPropertyPage() { InitRecord(nullptr, 0); }

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) { Construct(nIDTemplate, nIDCaption); }

CPropertyPage::CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption) { Construct(lpszTemplateName, nIDCaption); }

CPropertyPage::~CPropertyPage() = default;

void CPropertyPage::Construct(UINT nIDTemplate, UINT nIDCaption) { Construct(MAKEINTRESOURCEA(nIDTemplate), nIDCaption); }

void CPropertyPage::Construct(LPCTSTR lpszTemplateName, UINT nIDCaption)
{
    m_lpszTemplateName = lpszTemplateName;
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = (UINT)(UINT_PTR)lpszTemplateName;
    InitRecord(lpszTemplateName, nIDCaption);
}

void CPropertyPage::InitRecord(LPCTSTR lpszTemplateName, UINT nIDCaption)
{
    m_psp = {};
    // The record's size is the platform's: 96 bytes on x64, where a short
    // record is refused or misread.
    m_psp.dwSize = sizeof(PROPSHEETPAGEA);
    m_psp.dwFlags = PSP_USECALLBACK;
    m_psp.pszTemplate = lpszTemplateName;
    m_psp.pfnDlgProc = &CPropertyPage::PageDlgProc;
    m_psp.pfnCallback = &CPropertyPage::PageCallback;
    m_psp.lParam = (LPARAM)this;
    m_strCaption.Empty();
    if (nIDCaption != 0) {
        char text[256] = {};
        if (::LoadStringA(AfxGetResourceHandle(), nIDCaption, text, int(sizeof(text))) > 0)
            m_strCaption = text;
    }
}

HPROPSHEETPAGE CPropertyPage::CreatePageHandle()
{
    m_psp.dwSize = sizeof(PROPSHEETPAGEA);
    m_psp.hInstance = AfxGetResourceHandle();
    m_psp.lParam = (LPARAM)this;
    if (!m_strCaption.IsEmpty()) {
        m_psp.dwFlags |= PSP_USETITLE;
        m_psp.pszTitle = m_strCaption;
    }
    m_bFirstSetActive = TRUE;
    return ::CreatePropertySheetPageA(&m_psp);
}

namespace {
// The sheet being created on this thread (the creation callback has no
// argument of its own to find it by).
thread_local AfxThreadLocal<CPropertySheet*> t_sheetBeingCreated = nullptr;
// Whether the initialisation of the sheet being created, or of a page it
// made meanwhile, failed: the creation then fails and the sheet goes.
thread_local AfxThreadLocal<bool> t_sheetInitFailed = false;
thread_local AfxThreadLocal<DWORD> t_createStyle = (DWORD)-1;
thread_local AfxThreadLocal<DWORD> t_createExStyle = 0;

// The system's sheet code at work for a sheet on this thread: the sheet's
// creation, or a message of the sheet (the system's code makes the pages,
// and sends them their notifications, inside the sheet's messages).  A
// sheet that its object destroys meanwhile (a page's initialisation or
// Apply, say) is destroyed when the outermost of these calls for it has
// returned: the system's code and the sheet's own handlers go on with the
// window after a page's code returns, and would read what the window's end
// freed, the object too when it deletes itself with its window.  The
// records live on the stack of those calls, the innermost first; a request
// is kept there, not in the object, so that nothing of an object that may
// be gone is read.
struct SheetAtWork {
    const CPropertySheet* pSheet = nullptr;
    // The sheet's creation, or a message of its window hWnd (a creation
    // record names the window from its first message on).
    bool creation = false;
    HWND hWnd = nullptr;
    bool destroyRequested = false;
    // Other windows whose end would take the sheet (its owner, a window it
    // lies in), asked to end meanwhile: they end once the call has
    // returned, in the order they were asked; one asked through its own
    // object only while its window is still that object's, one whose
    // object went (or that was asked through a temporary object, null
    // here) by its handle.
    std::vector<std::pair<HWND, CWnd*>> windowsToDestroy;
    // Buttons pressed during the creation (the system's sheet passes over a
    // press before it shows its first page) are pressed after it, in order.
    std::vector<int> buttonsPressed;
    SheetAtWork* pOuter = nullptr;
};
thread_local AfxThreadLocal<SheetAtWork*> t_sheetsAtWork = nullptr;

// Puts a record on the thread's list for as long as it lives.
class SheetAtWorkScope {
public:
    SheetAtWorkScope(const CPropertySheet* pSheet, bool creation, HWND hWnd)
    {
        m_work.pSheet = pSheet;
        m_work.creation = creation;
        m_work.hWnd = hWnd;
        m_work.pOuter = t_sheetsAtWork;
        t_sheetsAtWork = &m_work;
    }
    ~SheetAtWorkScope() { End(); }
    SheetAtWorkScope(const SheetAtWorkScope&) = delete;
    SheetAtWorkScope& operator=(const SheetAtWorkScope&) = delete;
    const SheetAtWork& Work() const { return m_work; }
    void End()
    {
        if (m_bEnded)
            return;
        m_bEnded = true;
        t_sheetsAtWork = m_work.pOuter;
    }

private:
    SheetAtWork m_work;
    bool m_bEnded = false;
};

// The outermost record of the sheet (its window hWnd), or null; with
// bCreationOnly only the record of its creation.
SheetAtWork* FindSheetAtWork(const CPropertySheet* pSheet, HWND hWnd, bool bCreationOnly)
{
    SheetAtWork* pFound = nullptr;
    for (SheetAtWork* pWork = t_sheetsAtWork; pWork != nullptr; pWork = pWork->pOuter) {
        if (pWork->pSheet != pSheet)
            continue;
        if (pWork->creation || (!bCreationOnly && pWork->hWnd == hWnd))
            pFound = pWork;
    }
    return pFound;
}

// A key with which the system's sheet changes pages itself, inside its
// dialog-message step: Tab, Page Up or Page Down (with Ctrl, which the
// system's code checks).
bool ChangesPages(const MSG* pMsg)
{
    return pMsg != nullptr && pMsg->message == WM_KEYDOWN &&
           (pMsg->wParam == VK_TAB || pMsg->wParam == VK_PRIOR || pMsg->wParam == VK_NEXT);
}

// Whether the end of hWnd takes the window hSheet: hSheet is that window,
// lies in it, or is owned by it or by a window that lies in it.
bool EndTakes(HWND hWnd, HWND hSheet)
{
    for (HWND h = hSheet; h != nullptr;
         h = (::GetWindowLongPtrA(h, GWL_STYLE) & WS_CHILD) ? ::GetAncestor(h, GA_PARENT) : ::GetWindow(h, GW_OWNER)) {
        if (h == hWnd)
            return true;
    }
    return false;
}

// The work that the end of the object's window waits for: the outermost
// record of a sheet at work on this thread that the end would take (the
// sheet itself, during its creation or one of its messages, or a sheet in
// the window or owned by it), or null.
SheetAtWork* WorkTakenByTheEndOf(const CWnd* pWnd, HWND hWnd)
{
    SheetAtWork* pFound = nullptr;
    for (SheetAtWork* pWork = t_sheetsAtWork; pWork != nullptr; pWork = pWork->pOuter) {
        const bool bItself = pWork->pSheet == pWnd && (pWork->creation || pWork->hWnd == hWnd);
        if (bItself || (IsLiveWindow(pWork->hWnd) && EndTakes(hWnd, pWork->hWnd)))
            pFound = pWork;
    }
    return pFound;
}

// CWnd::DestroyWindow asks first: the end of a window that would take a
// sheet at work waits until that work has returned.  A sheet's own end is
// noted as such (its creation then fails); another window's is kept in
// the list.
BOOL DestroyAfterTheSheetsWork(CWnd* pWnd, HWND hWnd)
{
    SheetAtWork* pWork = WorkTakenByTheEndOf(pWnd, hWnd);
    if (pWork == nullptr)
        return FALSE;
    if (pWnd == nullptr) {
        // A sheet's own object that goes during its work cannot wait for it.
        for (const SheetAtWork* pOwn = t_sheetsAtWork; pOwn != nullptr; pOwn = pOwn->pOuter) {
            if (pOwn->hWnd == hWnd)
                return FALSE;
        }
    } else if (pWork->pSheet == pWnd && (pWork->creation || pWork->hWnd == hWnd)) {
        pWork->destroyRequested = true;
        return TRUE;
    }
    pWork->windowsToDestroy.emplace_back(hWnd, pWnd != nullptr && CWnd::FromHandlePermanent(hWnd) == pWnd ? pWnd : nullptr);
    return TRUE;
}

struct DestroyDeferralRegistration {
    DestroyDeferralRegistration() { AfxSetWindowDestroyDeferral(&DestroyAfterTheSheetsWork); }
} g_destroyDeferralRegistration;

// The windows whose end would have taken the sheet, once its work has
// returned (the record is the caller's, which outlives these calls).
void DestroyTheOtherWindows(const SheetAtWork& work)
{
    for (const auto& [hWnd, pWnd] : work.windowsToDestroy) {
        if (pWnd == nullptr) {
            if (::IsWindow(hWnd))
                ::DestroyWindow(hWnd);
        } else if (IsLiveWindowOf(hWnd, pWnd)) {
            pWnd->DestroyWindow();
        }
    }
}

// Carries out the destructions asked for while the record's call ran; each
// only while the window is still its object's: the object may have gone
// with a window that ended meanwhile.
void DestroyWhatWasAsked(const SheetAtWork& work)
{
    if (work.destroyRequested && IsLiveWindowOf(work.hWnd, work.pSheet))
        ::DestroyWindow(work.hWnd);
    DestroyTheOtherWindows(work);
}
} // namespace

// Called by the sheet just before it creates the page's window: the page
// object is attached to the next window this thread creates.
UINT CALLBACK CPropertyPage::PageCallback(HWND, UINT message, LPPROPSHEETPAGEA ppsp)
{
    if (message == PSPCB_CREATE && ppsp != nullptr && ppsp->lParam != 0)
        HookWindowCreate(reinterpret_cast<CPropertyPage*>(ppsp->lParam));
    return 1;
}

INT_PTR CALLBACK CPropertyPage::PageDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    UnhookWindowCreate();
    CPropertyPage* pPage = DYNAMIC_DOWNCAST(CPropertyPage, CWnd::FromHandlePermanent(hWnd));
    if (pPage == nullptr) {
        // Created without the creation callback: attach the object now.
        const PROPSHEETPAGEA* ppsp = reinterpret_cast<const PROPSHEETPAGEA*>(lParam);
        if (ppsp == nullptr || ppsp->lParam == 0)
            return TRUE;
        pPage = reinterpret_cast<CPropertyPage*>(ppsp->lParam);
        if (!pPage->SubclassWindow(hWnd))
            return TRUE;
        AfxHandlerGuard(pPage, WM_INITDIALOG, 0, [&] {
            pPage->PreInitDialog();
            return 0;
        });
    }
    // -1: the initialisation raised an exception (OnInitDialog answers a
    // BOOL), recorded as the page's handler of WM_INITDIALOG.  A page made
    // while its sheet is being created fails the sheet's creation.
    const INT_PTR result =
        AfxHandlerGuard<INT_PTR>(pPage, WM_INITDIALOG, -1, [&]() -> INT_PTR { return pPage->OnInitDialog(); });
    if (result != -1)
        return result;
    if (t_sheetBeingCreated != nullptr && t_sheetBeingCreated->m_hWnd != nullptr &&
        ::GetParent(hWnd) == t_sheetBeingCreated->m_hWnd)
        t_sheetInitFailed = true;
    return TRUE;
}

CPropertySheet* CPropertyPage::GetParentSheet() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    return DYNAMIC_DOWNCAST(CPropertySheet, CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

void CPropertyPage::SetModified(BOOL bChanged)
{
    if (m_hWnd == nullptr)
        return;
    HWND hWndSheet = ::GetParent(m_hWnd);
    if (hWndSheet != nullptr)
        ::SendMessageA(hWndSheet, bChanged ? PSM_CHANGED : PSM_UNCHANGED, (WPARAM)m_hWnd, 0);
}

BOOL CPropertyPage::OnSetActive()
{
    // The first activation follows OnInitDialog, which loaded the controls.
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }

BOOL CPropertyPage::OnQueryCancel() { return TRUE; }

LRESULT CPropertyPage::OnWizardBack() { return 0; }

LRESULT CPropertyPage::OnWizardNext() { return 0; }

BOOL CPropertyPage::OnWizardFinish() { return TRUE; }

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

BOOL CPropertyPage::PreTranslateMessage(MSG*)
{
    // Keyboard navigation is the sheet's: it walks every page and its own
    // buttons (the sheet's PreTranslateMessage comes next).
    return FALSE;
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* pNMHDR = reinterpret_cast<const NMHDR*>(lParam);
    LRESULT result = 0;
    switch (pNMHDR->code) {
    case PSN_SETACTIVE:
        result = OnSetActive() ? 0 : -1;
        break;
    case PSN_KILLACTIVE:
        result = !OnKillActive();
        break;
    case PSN_APPLY:
        result = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
        break;
    case PSN_RESET:
        OnReset();
        break;
    case PSN_QUERYCANCEL:
        result = !OnQueryCancel();
        break;
    case PSN_WIZBACK:
        result = OnWizardBack();
        break;
    case PSN_WIZNEXT:
        result = OnWizardNext();
        break;
    case PSN_WIZFINISH:
        result = !OnWizardFinish();
        break;
    default:
        return CDialog::OnNotify(wParam, lParam, pResult);
    }
    // The sheet reads the answer as the message's result; a page whose
    // dialog procedure answers it reads DWLP_MSGRESULT.
    ::SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, result);
    *pResult = result;
    return TRUE;
}

// ---------------------------------------------------------------------------
// CPropertySheet

namespace {

// The dialog style bits a sheet keeps from its own template when it is
// given another style: its font.
constexpr DWORD kTemplateFontBits = DS_SETFONT | DS_FIXEDSYS | DS_3DLOOK;

} // namespace

// Rewrites the style of the sheet's template, in the extended form (a
// signature of 0xFFFF after the version) or the plain one.
void AfxSetSheetTemplateStyle(void* pTemplate, DWORD dwStyle, DWORD dwExStyle)
{
    if (pTemplate == nullptr || dwStyle == (DWORD)-1)
        return;
    DWORD newStyle = dwStyle;
    DWORD addExStyle = dwExStyle;
    if (dwStyle & WS_CHILD) {
        // A sheet inside a dialog: a control of it that takes part in its
        // parent's keyboard navigation.
        newStyle |= DS_CONTROL;
        addExStyle |= WS_EX_CONTROLPARENT;
    }
    WORD* words = static_cast<WORD*>(pTemplate);
    DWORD* pStyle;
    DWORD* pExStyle;
    if (words[1] == 0xFFFF) {
        BYTE* bytes = static_cast<BYTE*>(pTemplate);
        pExStyle = reinterpret_cast<DWORD*>(bytes + 8);
        pStyle = reinterpret_cast<DWORD*>(bytes + 12);
    } else {
        pStyle = static_cast<DWORD*>(pTemplate);
        pExStyle = pStyle + 1;
    }
    DWORD style = 0;
    DWORD exStyle = 0;
    memcpy(&style, pStyle, sizeof(style));
    memcpy(&exStyle, pExStyle, sizeof(exStyle));
    style = (style & kTemplateFontBits) | newStyle;
    exStyle |= addExStyle;
    if (dwStyle & WS_CHILD)
        exStyle &= ~(DWORD)(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CONTEXTHELP);
    memcpy(pStyle, &style, sizeof(style));
    memcpy(pExStyle, &exStyle, sizeof(exStyle));
}
BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
    ON_MESSAGE(WM_INITDIALOG, &CPropertySheet::HandleInitDialog)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet() { Construct(nullptr); }

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    Construct(nullptr, pParentWnd, iSelectPage);
    char text[256] = {};
    if (nIDCaption != 0 && ::LoadStringA(AfxGetResourceHandle(), nIDCaption, text, int(sizeof(text))) > 0)
        m_strCaption = text;
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    Construct(pszCaption, pParentWnd, iSelectPage);
}

void CPropertySheet::Construct(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    m_psh = {};
    m_psh.dwSize = sizeof(PROPSHEETHEADERA);
    m_psh.dwFlags = PSH_USECALLBACK;
    m_psh.nStartPage = iSelectPage;
    m_psh.pfnCallback = &CPropertySheet::SheetCallback;
    m_strCaption = pszCaption != nullptr ? pszCaption : "";
    m_pParentWnd = pParentWnd;
}

CPropertySheet::~CPropertySheet()
{
    // An object that goes cannot wait for its creation or a message of it
    // to return.
    if (IsMappedWindow(this))
        AfxDestroyWindowAsItsObjectGoes(m_hWnd);
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    if (pPage == nullptr)
        return;
    m_pages.Add(pPage);
    if (m_hWnd == nullptr)
        return;
    HPROPSHEETPAGE hPage = pPage->CreatePageHandle();
    if (hPage == nullptr || !::SendMessageA(m_hWnd, PSM_ADDPAGE, 0, (LPARAM)hPage)) {
        if (hPage != nullptr)
            ::DestroyPropertySheetPage(hPage);
        m_pages.RemoveAt(m_pages.GetSize() - 1);
    }
}

void CPropertySheet::RemovePage(CPropertyPage* pPage)
{
    int nPage = GetPageIndex(pPage);
    if (nPage >= 0)
        RemovePage(nPage);
}

void CPropertySheet::RemovePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return;
    if (m_hWnd != nullptr)
        ::SendMessageA(m_hWnd, PSM_REMOVEPAGE, (WPARAM)nPage, 0);
    m_pages.RemoveAt(nPage);
}

int CPropertySheet::GetPageCount() const { return int(m_pages.GetSize()); }

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    if (nPage < 0 || nPage >= GetPageCount())
        return nullptr;
    return static_cast<CPropertyPage*>(m_pages.GetAt(nPage));
}

int CPropertySheet::GetPageIndex(const CPropertyPage* pPage) const
{
    for (int i = 0; i < GetPageCount(); ++i) {
        if (m_pages.GetAt(i) == pPage)
            return i;
    }
    return -1;
}

int CPropertySheet::GetActiveIndex() const
{
    if (m_hWnd == nullptr)
        return (int)m_psh.nStartPage;
    HWND hWndPage = (HWND)::SendMessageA(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0);
    if (hWndPage == nullptr)
        return -1;
    for (int i = 0; i < GetPageCount(); ++i) {
        if (GetPage(i)->m_hWnd == hWndPage)
            return i;
    }
    return (int)::SendMessageA(m_hWnd, PSM_HWNDTOINDEX, (WPARAM)hWndPage, 0);
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(GetActiveIndex()); }

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return FALSE;
    if (m_hWnd == nullptr) {
        m_psh.nStartPage = (UINT)nPage;
        return TRUE;
    }
    return (BOOL)::SendMessageA(m_hWnd, PSM_SETCURSEL, (WPARAM)nPage, 0);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }

CTabCtrl* CPropertySheet::GetTabControl() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    HWND hWndTab = (HWND)::SendMessageA(m_hWnd, PSM_GETTABCONTROL, 0, 0);
    if (hWndTab == nullptr)
        return nullptr;
    // The tab control is the sheet's own window; it is wrapped as a
    // temporary object that only sends it messages.
    return static_cast<CTabCtrl*>(CWnd::FromHandle(hWndTab));
}

void CPropertySheet::SetTitle(LPCTSTR lpszText, UINT nStyle)
{
    m_strCaption = lpszText != nullptr ? lpszText : "";
    m_psh.dwFlags = (m_psh.dwFlags & ~PSH_PROPTITLE) | (nStyle & PSH_PROPTITLE);
    if (m_hWnd != nullptr)
        ::SendMessageA(m_hWnd, PSM_SETTITLEA, nStyle, (LPARAM)(LPCSTR)m_strCaption);
}

void CPropertySheet::SetWizardButtons(DWORD dwFlags)
{
    if (m_hWnd != nullptr)
        ::PostMessageA(m_hWnd, PSM_SETWIZBUTTONS, 0, (LPARAM)dwFlags);
}

void CPropertySheet::SetFinishText(LPCTSTR lpszText)
{
    if (m_hWnd != nullptr)
        ::SendMessageA(m_hWnd, PSM_SETFINISHTEXTA, 0, (LPARAM)lpszText);
}

BOOL CPropertySheet::PressButton(int nButton)
{
    if (m_hWnd == nullptr)
        return FALSE;
    if (SheetAtWork* pCreation = FindSheetAtWork(this, m_hWnd, true)) {
        pCreation->buttonsPressed.push_back(nButton);
        return TRUE;
    }
    ::SendMessageA(m_hWnd, PSM_PRESSBUTTON, (WPARAM)nButton, 0);
    return TRUE;
}

void CPropertySheet::EndDialog(int nEndID)
{
    m_nModalResult = nEndID;
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(nEndID);
    else if (m_hWnd != nullptr)
        ::PostMessageA(m_hWnd, WM_COMMAND, (WPARAM)(nEndID == IDOK ? IDOK : IDCANCEL), 0);
}

int CALLBACK CPropertySheet::SheetCallback(HWND, UINT message, LPARAM lParam)
{
    if (message == PSCB_PRECREATE && t_sheetBeingCreated != nullptr)
        AfxSetSheetTemplateStyle(reinterpret_cast<void*>(lParam), t_createStyle, t_createExStyle);
    return 0;
}

BOOL CPropertySheet::CreateSheet(HWND hWndParent, DWORD dwStyle, DWORD dwExStyle)
{
    if (m_hWnd != nullptr)
        return FALSE;
    std::vector<HPROPSHEETPAGE> handles;
    for (int i = 0; i < GetPageCount(); ++i) {
        HPROPSHEETPAGE hPage = GetPage(i)->CreatePageHandle();
        if (hPage == nullptr) {
            for (HPROPSHEETPAGE h : handles)
                ::DestroyPropertySheetPage(h);
            return FALSE;
        }
        handles.push_back(hPage);
    }
    m_psh.dwSize = sizeof(PROPSHEETHEADERA);
    m_psh.dwFlags |= PSH_MODELESS | PSH_USECALLBACK;
    m_psh.dwFlags &= ~PSH_PROPSHEETPAGE;
    m_psh.pfnCallback = &CPropertySheet::SheetCallback;
    m_psh.hwndParent = hWndParent;
    m_psh.hInstance = AfxGetResourceHandle();
    m_psh.pszCaption = m_strCaption;
    m_psh.nPages = (UINT)handles.size();
    m_psh.phpage = nullptr;
    if (m_psh.nStartPage >= m_psh.nPages)
        m_psh.nStartPage = 0;
    // The page handles go to the system through a copy of the header: the
    // object may be gone when the call returns (a sheet that deletes itself
    // when its window ends, and whose window went during its creation), so
    // nothing of it is written afterwards unless its window lives.
    PROPSHEETHEADERA header = m_psh;
    header.phpage = handles.empty() ? nullptr : handles.data();

    CPropertySheet* pOuter = t_sheetBeingCreated;
    DWORD outerStyle = t_createStyle;
    DWORD outerExStyle = t_createExStyle;
    const bool outerInitFailed = t_sheetInitFailed;
    t_sheetBeingCreated = this;
    t_createStyle = dwStyle;
    t_createExStyle = dwExStyle;
    t_sheetInitFailed = false;
    SheetAtWorkScope creationScope(this, true, nullptr);
    const SheetAtWork& creation = creationScope.Work();
    m_nModalResult = -1;
    HookWindowCreate(this);
    HWND hWnd = (HWND)::PropertySheetA(&header);
    const BOOL bSeen = UnhookWindowCreate();
    const bool initFailed = t_sheetInitFailed;
    t_sheetBeingCreated = pOuter;
    t_createStyle = outerStyle;
    t_createExStyle = outerExStyle;
    t_sheetInitFailed = outerInitFailed;
    creationScope.End();

    // A sheet destroyed during its creation may still be answered (Wine
    // answers its handle).
    if (hWnd == (HWND)(INT_PTR)-1 || (hWnd != nullptr && !::IsWindow(hWnd)))
        hWnd = nullptr;
    if (hWnd == nullptr) {
        // The sheet destroyed the pages it was given.  A sheet window that
        // was made and went again let go of its object at its end, which
        // may have deleted itself: nothing of the object is touched then.
        if (!bSeen && IsMappedWindow(this))
            Detach();
        DestroyTheOtherWindows(creation);
        return FALSE;
    }
    // The window lives, and with it its object.
    if (m_hWnd != hWnd)
        SubclassWindow(hWnd);
    if (!initFailed && !creation.destroyRequested) {
        // In the order they were pressed; a page's handler of a press may
        // destroy the sheet.
        for (int nButton : creation.buttonsPressed) {
            if (!::IsWindow(hWnd))
                break;
            ::SendMessageA(hWnd, PSM_PRESSBUTTON, (WPARAM)nButton, 0);
        }
        // A window whose end takes the sheet (its owner, say) ends now, and
        // the sheet with it.
        DestroyTheOtherWindows(creation);
        return ::IsWindow(hWnd);
    }
    // The sheet's or its first page's initialisation failed, or the sheet
    // or a page destroyed the sheet meanwhile: the sheet goes, as one whose
    // creation failed (a modal call answers IDABORT for a failed
    // initialisation).  A modeless sheet goes now; its end may delete a
    // sheet that deletes itself, so nothing of it is touched after.  A
    // modal call ends the window itself, after giving its owner back.
    if (initFailed)
        m_nModalResult = IDABORT;
    if (m_bModeless)
        ::DestroyWindow(hWnd);
    DestroyTheOtherWindows(creation);
    return FALSE;
}

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The framework's dialog-message step for the sheet's keys and clicks
    // (PreTranslateMessage) is the sheet's work only for the keys with which
    // the system's sheet changes pages itself (Ctrl with Tab, Page Up or
    // Page Down): it makes and shows the page inside the step and goes on
    // with its data.  Other input reaches the pages' controls (whose handler
    // may end the sheet at once, and make it again from the same object) or
    // the sheet's own messages (OK's Apply, a tab's page), which count.
    if (message == PSM_ISDIALOGMESSAGE && !ChangesPages(reinterpret_cast<const MSG*>(lParam)))
        return CWnd::WindowProc(message, wParam, lParam);
    // The creation's record names the window from its first message on.
    if (SheetAtWork* pCreation = FindSheetAtWork(this, m_hWnd, true); pCreation != nullptr && pCreation->hWnd == nullptr)
        pCreation->hWnd = m_hWnd;
    SheetAtWorkScope scope(this, false, m_hWnd);
    const SheetAtWork& work = scope.Work();
    LRESULT lResult = 0;
    try {
        lResult = CWnd::WindowProc(message, wParam, lParam);
    } catch (...) {
        scope.End();
        DestroyWhatWasAsked(work);
        throw;
    }
    scope.End();
    // The object may be gone from here on.
    DestroyWhatWasAsked(work);
    return lResult;
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle)
{
    if (pParentWnd == nullptr)
        pParentWnd = m_pParentWnd;
    m_bModeless = TRUE;
    return CreateSheet(AfxSafeHwnd(pParentWnd), dwStyle, dwExStyle);
}

INT_PTR CPropertySheet::DoModal()
{
    HWND hWndTop = nullptr;
    HWND hWndParent = AfxSafeHwnd(CWnd::GetSafeOwner(m_pParentWnd, &hWndTop));
    BOOL bEnableParent = FALSE;
    if (hWndParent != nullptr && hWndParent != ::GetDesktopWindow() && ::IsWindowEnabled(hWndParent)) {
        ::EnableWindow(hWndParent, FALSE);
        bEnableParent = TRUE;
    }
    // The sheet may end during its creation or its loop (its owner closed),
    // and a sheet that deletes itself in PostNcDestroy with it: then nothing
    // of the object is touched again, and the call answers the result the
    // sheet had when its window ended.
    CWndEndWatch watch(this);
    m_bModeless = FALSE;
    INT_PTR nResult = -1;
    m_nModalResult = -1;
    m_nFlags |= WF_CONTINUEMODAL;
    try {
        if (CreateSheet(hWndParent, (DWORD)-1, 0)) {
            if (!watch.WindowEnded() && ContinueModal())
                RunModalLoop(MLF_SHOWONIDLE);
            if (watch.ObjectGone()) {
                nResult = watch.ModalResult();
            } else {
                nResult = m_nModalResult;
                // Buttons pressed by code (PSM_PRESSBUTTON) send no command:
                // the sheet's own result says how it ended (positive:
                // accepted).  A sheet whose pages are still up was ended by
                // no button (its loop took the thread's quit): it answers -1,
                // as a modal dialog does.
                if (nResult == -1 && m_hWnd != nullptr && ::SendMessageA(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0) == 0) {
                    const LRESULT sheetResult = ::SendMessageA(m_hWnd, PSM_GETRESULT, 0, 0);
                    nResult = sheetResult > 0 ? (IsWizard() ? ID_WIZFINISH : IDOK) : IDCANCEL;
                }
            }
        } else {
            // IDABORT when an initialisation failed; -1 for a sheet
            // destroyed during its creation, unless it was ended first.
            nResult = watch.ObjectGone() ? watch.ModalResult() : m_nModalResult;
        }
    } catch (CException* e) {
        AfxModalLoopFailed(watch.ObjectGone() ? nullptr : this);
        e->Delete();
        nResult = -1;
    }
    const bool bObjectGone = watch.ObjectGone() != FALSE;
    if (!bObjectGone) {
        m_nFlags &= ~(WF_CONTINUEMODAL | WF_MODALLOOP);
        m_bModeless = TRUE;
    }
    if (bEnableParent)
        ::EnableWindow(hWndParent, TRUE);
    if (hWndTop != nullptr)
        ::EnableWindow(hWndTop, TRUE);
    if (hWndParent != nullptr && !bObjectGone && m_hWnd != nullptr && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(hWndParent);
    // Last: a sheet that deletes itself at its window's end is gone now.
    if (!bObjectGone)
        DestroyWindow();
    return nResult;
}

BOOL CPropertySheet::ContinueModal()
{
    if (!CWnd::ContinueModal())
        return FALSE;
    // A modeless sheet is done when it has no current page any more (OK,
    // Cancel or Finish went through).
    return m_hWnd != nullptr && ::SendMessageA(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0) != 0;
}

LRESULT CPropertySheet::HandleInitDialog(WPARAM, LPARAM)
{
    // -1: the initialisation raised an exception (OnInitDialog answers a
    // BOOL); the creation then fails.
    const LRESULT result =
        AfxHandlerGuard<LRESULT>(this, WM_INITDIALOG, -1, [&]() -> LRESULT { return OnInitDialog(); });
    if (result != -1)
        return result;
    if (t_sheetBeingCreated == this)
        t_sheetInitFailed = true;
    return FALSE;
}

BOOL CPropertySheet::OnInitDialog()
{
    // The sheet makes its tab control, buttons and first page here.
    BOOL bResult = (BOOL)Default();
    if (!m_bStacked) {
        HWND hWndTab = (HWND)::SendMessageA(m_hWnd, PSM_GETTABCONTROL, 0, 0);
        if (hWndTab != nullptr)
            CWnd::ModifyStyle(hWndTab, TCS_MULTILINE, TCS_SINGLELINE, 0);
    }
    return bResult;
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Remember which button ends the sheet; a page that refuses keeps the
    // sheet open and the next button decides.
    switch (LOWORD(wParam)) {
    case IDOK:
    case ID_WIZFINISH:
        m_nModalResult = LOWORD(wParam);
        break;
    case IDCANCEL:
        m_nModalResult = IDCANCEL;
        break;
    default:
        break;
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    if ((pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        && (pMsg->message < WM_MOUSEFIRST || pMsg->message > WM_MOUSELAST))
        return FALSE;
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return FALSE;
    // The sheet's dialog step hands the message to the page's control, whose
    // handler may end the sheet (its owner closed while a question of the
    // page's shows, say); the step's answer goes with the window, but the
    // message was handled: it goes on to no other window's pre-translation
    // (a frame's accelerators) and is not dispatched again.  The object
    // may be gone too.
    const HWND hWnd = m_hWnd;
    return ::SendMessageA(hWnd, PSM_ISDIALOGMESSAGE, 0, (LPARAM)pMsg) != 0 || !IsLiveWindow(hWnd);
}
