#include "framework/win/Ole.h"

#include "framework/Exceptions.h"
#include "framework/File.h"
#include "framework/PerThread.h"
#include "framework/Rect.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"
#include "framework/win/Wnd.h"

#include <ole2.h>

#include <cstring>

namespace {

// Uninitialises OLE when the thread that initialised it through the
// framework ends (framework/PerThread.h), or at AfxOleTerm; not when the
// thread's objects end past the system's libraries, when OLE has ended the
// thread's part itself and may not be called under the loader's lock, nor
// when a DLL that links the framework ends them as it is unloaded, under
// that lock and perhaps on another thread.
struct ThreadOleState {
    ThreadOleState() = default;
    ThreadOleState(const ThreadOleState&) = delete;
    ThreadOleState& operator=(const ThreadOleState&) = delete;
    ~ThreadOleState()
    {
        if (!FrameworkPerThread::EndingPastTheSystem())
            ::OleUninitialize();
    }
};

CPerThread<ThreadOleState> s_oleState;

} // namespace

BOOL AfxOleInit()
{
    if (s_oleState.Find() != nullptr)
        return TRUE;
    HRESULT hr = ::OleInitialize(nullptr);
    // S_FALSE: already initialised on this thread by someone else; the
    // reference is ours to release all the same.
    if (FAILED(hr))
        return FALSE;
    s_oleState.Get();
    return TRUE;
}

BOOL AfxOleIsInitialized() { return s_oleState.Find() != nullptr; }

void AfxOleTerm() { s_oleState.Release(); }

// ---------------------------------------------------------------------------
// COleDataObject

void COleDataObject::Attach(IDataObject* pDataObject, BOOL bAutoRelease)
{
    Release();
    m_pDataObject = pDataObject;
    m_bAutoRelease = bAutoRelease;
    if (m_pDataObject != nullptr && m_bAutoRelease)
        m_pDataObject->AddRef();
}

IDataObject* COleDataObject::Detach()
{
    IDataObject* pDataObject = m_pDataObject;
    m_pDataObject = nullptr;
    return pDataObject;
}

void COleDataObject::Release()
{
    if (m_pDataObject != nullptr && m_bAutoRelease)
        m_pDataObject->Release();
    m_pDataObject = nullptr;
}

namespace {

FORMATETC DefaultFormat(CLIPFORMAT cfFormat, const FORMATETC* lpFormatEtc, DWORD tymed)
{
    if (lpFormatEtc != nullptr)
        return *lpFormatEtc;
    FORMATETC format = {cfFormat, nullptr, DVASPECT_CONTENT, -1, tymed};
    return format;
}

} // namespace

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat, const FORMATETC* lpFormatEtc) const
{
    if (m_pDataObject == nullptr)
        return FALSE;
    FORMATETC format = DefaultFormat(cfFormat, lpFormatEtc, TYMED_HGLOBAL);
    return m_pDataObject->QueryGetData(&format) == S_OK;
}

BOOL COleDataObject::GetData(CLIPFORMAT cfFormat, STGMEDIUM* lpStgMedium, const FORMATETC* lpFormatEtc) const
{
    if (m_pDataObject == nullptr || lpStgMedium == nullptr)
        return FALSE;
    FORMATETC format = DefaultFormat(cfFormat, lpFormatEtc, TYMED_HGLOBAL | TYMED_ISTREAM | TYMED_FILE);
    return SUCCEEDED(m_pDataObject->GetData(&format, lpStgMedium));
}

CFile* COleDataObject::GetFileData(CLIPFORMAT cfFormat, const FORMATETC* lpFormatEtc) const
{
    STGMEDIUM medium = {};
    if (m_pDataObject == nullptr)
        return nullptr;
    FORMATETC format = DefaultFormat(cfFormat, lpFormatEtc, TYMED_HGLOBAL | TYMED_ISTREAM);
    format.tymed &= TYMED_HGLOBAL | TYMED_ISTREAM;
    if (format.tymed == 0 || FAILED(m_pDataObject->GetData(&format, &medium)))
        return nullptr;
    CMemFile* pFile = new CMemFile;
    BOOL ok = FALSE;
    try {
        if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal != nullptr) {
            const SIZE_T size = ::GlobalSize(medium.hGlobal);
            const void* pData = ::GlobalLock(medium.hGlobal);
            if (pData != nullptr && size <= kMaxFileData) {
                pFile->Write(pData, UINT(size));
                ok = TRUE;
            }
            if (pData != nullptr)
                ::GlobalUnlock(medium.hGlobal);
        } else if (medium.tymed == TYMED_ISTREAM && medium.pstm != nullptr) {
            // From the stream's current position to its end.
            BYTE buffer[4096];
            ULONGLONG total = 0;
            ok = TRUE;
            for (;;) {
                ULONG read = 0;
                const HRESULT hr = medium.pstm->Read(buffer, sizeof buffer, &read);
                if (FAILED(hr) || (total += read) > kMaxFileData) {
                    ok = FALSE;
                    break;
                }
                if (read == 0)
                    break;
                pFile->Write(buffer, read);
            }
        }
    } catch (CException* e) {
        e->Delete();
        ok = FALSE;
    }
    ::ReleaseStgMedium(&medium);
    if (!ok) {
        delete pFile;
        return nullptr;
    }
    pFile->SeekToBegin();
    return pFile;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat, const FORMATETC* lpFormatEtc) const
{
    STGMEDIUM medium = {};
    if (m_pDataObject == nullptr)
        return nullptr;
    FORMATETC format = DefaultFormat(cfFormat, lpFormatEtc, TYMED_HGLOBAL);
    format.tymed = TYMED_HGLOBAL;
    if (FAILED(m_pDataObject->GetData(&format, &medium)))
        return nullptr;
    if (medium.tymed != TYMED_HGLOBAL || medium.hGlobal == nullptr) {
        ::ReleaseStgMedium(&medium);
        return nullptr;
    }
    // A copy the caller owns: the medium may belong to the source.
    const SIZE_T size = ::GlobalSize(medium.hGlobal);
    HGLOBAL hCopy = ::GlobalAlloc(GMEM_MOVEABLE, size);
    void* pFrom = ::GlobalLock(medium.hGlobal);
    void* pTo = hCopy != nullptr ? ::GlobalLock(hCopy) : nullptr;
    if (pFrom != nullptr && pTo != nullptr)
        memcpy(pTo, pFrom, size);
    if (pTo != nullptr)
        ::GlobalUnlock(hCopy);
    if (pFrom != nullptr)
        ::GlobalUnlock(medium.hGlobal);
    if (hCopy != nullptr && (pFrom == nullptr || pTo == nullptr)) {
        ::GlobalFree(hCopy);
        hCopy = nullptr;
    }
    ::ReleaseStgMedium(&medium);
    return hCopy;
}

// ---------------------------------------------------------------------------
// COleDropTarget

// The COM object the system calls.  Its references are counted: the target
// holds one, and the system its own while the window is registered and
// while a drag is over it, so it may outlive the target.  A handler of the
// target may end the target's window, and the target with it (a drop that
// runs a modal dialog, while which the program removes the window): the
// object then calls into the target no more, and after a call touches the
// target again only when the target still lives.
class COleDropTarget::DropTargetInterface final : public IDropTarget {
public:
    explicit DropTargetInterface(COleDropTarget& owner) : m_pOwner(&owner) {}

    // The target ends: the object answers the system's calls alone from now
    // on, and goes with the last reference.
    void Detach() { m_pOwner = nullptr; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv == nullptr)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropTarget)) {
            *ppv = static_cast<IDropTarget*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(::InterlockedIncrement(&m_refs)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG refs = ::InterlockedDecrement(&m_refs);
        if (refs == 0)
            delete this;
        return ULONG(refs);
    }

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt,
                                        DWORD* pdwEffect) override
    {
        const CallScope scope(*this);
        return Guard(pdwEffect, [&] {
            const DROPEFFECT allowed = *pdwEffect;
            *pdwEffect = DROPEFFECT_NONE;
            COleDropTarget* pOwner = LiveOwner();
            if (pOwner == nullptr)
                return;
            pOwner->m_dataObject.Attach(pDataObj);
            pOwner->m_sourceEffects = allowed;
            const DROPEFFECT wanted = pOwner->OnDragEnter(CWnd::FromHandle(pOwner->m_hWnd), &pOwner->m_dataObject,
                                                          grfKeyState, ClientPoint(pOwner->m_hWnd, pt));
            if ((pOwner = LiveOwner()) == nullptr)
                return;
            pOwner->m_lastEffect = *pdwEffect = Allowed(wanted, allowed);
        });
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override
    {
        const CallScope scope(*this);
        return Guard(pdwEffect, [&] {
            const DROPEFFECT allowed = *pdwEffect;
            *pdwEffect = DROPEFFECT_NONE;
            COleDropTarget* pOwner = LiveOwner();
            if (pOwner == nullptr)
                return;
            pOwner->m_sourceEffects = allowed;
            const CPoint point = ClientPoint(pOwner->m_hWnd, pt);
            DROPEFFECT effect = pOwner->OnDragScroll(CWnd::FromHandle(pOwner->m_hWnd), grfKeyState, point);
            if ((pOwner = LiveOwner()) == nullptr)
                return;
            if (effect == DROPEFFECT_NONE) {
                effect = pOwner->OnDragOver(CWnd::FromHandle(pOwner->m_hWnd), &pOwner->m_dataObject, grfKeyState,
                                            point);
                if ((pOwner = LiveOwner()) == nullptr)
                    return;
            }
            pOwner->m_lastEffect = *pdwEffect = Allowed(effect, allowed);
        });
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override
    {
        const CallScope scope(*this);
        DWORD dummy = 0;
        return Guard(&dummy, [&] {
            if (COleDropTarget* pOwner = LiveOwner())
                pOwner->OnDragLeave(CWnd::FromHandle(pOwner->m_hWnd));
            Forget();
        });
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override
    {
        const CallScope scope(*this);
        const HRESULT hr = Guard(pdwEffect, [&] {
            const DROPEFFECT allowed = *pdwEffect;
            *pdwEffect = DROPEFFECT_NONE;
            COleDropTarget* pOwner = LiveOwner();
            if (pOwner == nullptr)
                return;
            pOwner->m_dataObject.Attach(pDataObj);
            pOwner->m_sourceEffects = allowed;
            const CPoint point = ClientPoint(pOwner->m_hWnd, pt);
            // The drop is checked once more where it happens, then offered
            // to OnDropEx; (DROPEFFECT)-1 from it hands it to OnDrop.  Each
            // may end the window and the target: what a handler did is
            // answered, and nothing more is asked of a target gone.
            DROPEFFECT effect = Allowed(pOwner->OnDragOver(CWnd::FromHandle(pOwner->m_hWnd), &pOwner->m_dataObject,
                                                           grfKeyState, point),
                                        allowed);
            if ((pOwner = LiveOwner()) == nullptr)
                return;
            const DROPEFFECT effectEx =
                pOwner->OnDropEx(CWnd::FromHandle(pOwner->m_hWnd), &pOwner->m_dataObject, effect, allowed, point);
            if (effectEx != DROPEFFECT(-1)) {
                *pdwEffect = Allowed(effectEx, allowed);
                return;
            }
            if ((pOwner = LiveOwner()) == nullptr)
                return;
            if (effect == DROPEFFECT_NONE) {
                pOwner->OnDragLeave(CWnd::FromHandle(pOwner->m_hWnd));
                return;
            }
            if (pOwner->OnDrop(CWnd::FromHandle(pOwner->m_hWnd), &pOwner->m_dataObject, effect, point))
                *pdwEffect = Allowed(effect, allowed);
        });
        Forget();
        return hr;
    }

private:
    // Keeps the object for the call: a handler may end the target, whose
    // reference may be the last.
    class CallScope {
    public:
        explicit CallScope(DropTargetInterface& object) : m_object(object) { m_object.AddRef(); }
        ~CallScope() { m_object.Release(); }
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;

    private:
        DropTargetInterface& m_object;
    };

    ~DropTargetInterface() = default;

    // The target, while it lives and its window is still registered and
    // there: the target's operations are asked only then.
    COleDropTarget* LiveOwner() const
    {
        return m_pOwner != nullptr && IsLiveWindow(m_pOwner->m_hWnd) ? m_pOwner : nullptr;
    }
    // The drag under way ends for the target, when it still lives.
    void Forget()
    {
        if (m_pOwner == nullptr)
            return;
        m_pOwner->m_dataObject.Release();
        m_pOwner->m_lastEffect = DROPEFFECT_NONE;
        m_pOwner->m_sourceEffects = DROPEFFECT_NONE;
    }

    template <typename F>
    static HRESULT Guard(DWORD* pdwEffect, F&& body)
    {
        if (pdwEffect == nullptr)
            return E_INVALIDARG;
        // An exception must never cross into the system's drag loop.
        const BOOL ok = AfxCallbackGuard(FALSE, [&] {
            body();
            return TRUE;
        });
        if (!ok)
            *pdwEffect = DROPEFFECT_NONE;
        return S_OK;
    }
    // What the target wants, limited to what the source allows (a scroll
    // effect passes).
    static DROPEFFECT Allowed(DROPEFFECT wanted, DROPEFFECT allowed)
    {
        const DROPEFFECT scroll = wanted & DROPEFFECT_SCROLL;
        return (wanted & allowed & ~DROPEFFECT_SCROLL) | scroll;
    }
    static CPoint ClientPoint(HWND hWnd, POINTL pt)
    {
        POINT point = {pt.x, pt.y};
        ::ScreenToClient(hWnd, &point);
        return CPoint(point.x, point.y);
    }

    COleDropTarget* m_pOwner;
    LONG m_refs = 1; // the target's
};

namespace {

// The window property that names the target registered for a window.
constexpr char kDropTargetProperty[] = "TrovConf.OleDropTarget";

// The registration ends when the window's object lets go of the window (at
// the window's end), also where the target's owner never revoked it: once
// the window is gone the system's registration can no longer be revoked,
// and the system would keep its reference to the interface for ever.
void RevokeAsTheWindowGoes(HWND hWnd)
{
    if (auto* pTarget = static_cast<COleDropTarget*>(::GetPropA(hWnd, kDropTargetProperty)))
        pTarget->Revoke();
}

} // namespace

IMPLEMENT_DYNAMIC(COleDropTarget, CCmdTarget)

COleDropTarget::COleDropTarget() : m_pInterface(new DropTargetInterface(*this)) {}

COleDropTarget::~COleDropTarget()
{
    Revoke();
    // The system may still hold the object (a drag over the window under
    // way, a handler of this target on the stack): it lives on without us.
    m_pInterface->Detach();
    m_pInterface->Release();
}

IDropTarget* COleDropTarget::GetDropTarget() { return m_pInterface; }

BOOL COleDropTarget::Register(CWnd* pWnd)
{
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr || m_hWnd != nullptr)
        return FALSE;
    if (FAILED(::RegisterDragDrop(pWnd->GetSafeHwnd(), m_pInterface)))
        return FALSE;
    m_hWnd = pWnd->GetSafeHwnd();
    ::SetPropA(m_hWnd, kDropTargetProperty, this);
    AfxRegisterWindowDetachHandler(&RevokeAsTheWindowGoes);
    return TRUE;
}

void COleDropTarget::Revoke()
{
    if (m_hWnd == nullptr)
        return;
    if (::GetPropA(m_hWnd, kDropTargetProperty) == this)
        ::RemovePropA(m_hWnd, kDropTargetProperty);
    ::RevokeDragDrop(m_hWnd);
    m_hWnd = nullptr;
    m_dataObject.Release();
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }

DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }

BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }

DROPEFFECT COleDropTarget::OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint)
{
    return DROPEFFECT(-1);
}

void COleDropTarget::OnDragLeave(CWnd*) {}

DROPEFFECT COleDropTarget::OnDragScroll(CWnd*, DWORD, CPoint) { return DROPEFFECT_NONE; }

// ---------------------------------------------------------------------------
// COleDataSource

// The source's IDataObject: answers HGLOBAL requests for the cached
// formats; lives as long as the source (references are counted but the
// source deletes it).
class COleDataSource::DataObject : public IDataObject {
public:
    explicit DataObject(COleDataSource* pSource) : m_pSource(pSource) {}
    virtual ~DataObject() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv == nullptr)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDataObject)) {
            *ppv = static_cast<IDataObject*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_nRefs; }
    ULONG STDMETHODCALLTYPE Release() override { return m_nRefs > 1 ? --m_nRefs : 1; }

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* pFormat, STGMEDIUM* pMedium) override
    {
        if (pFormat == nullptr || pMedium == nullptr)
            return E_INVALIDARG;
        if ((pFormat->tymed & TYMED_HGLOBAL) == 0)
            return DV_E_TYMED;
        HGLOBAL hData = m_pSource->PeekGlobalData(pFormat->cfFormat);
        if (hData == nullptr)
            return DV_E_FORMATETC;
        const SIZE_T size = ::GlobalSize(hData);
        HGLOBAL hCopy = ::GlobalAlloc(GMEM_MOVEABLE, size);
        if (hCopy == nullptr)
            return E_OUTOFMEMORY;
        void* pFrom = ::GlobalLock(hData);
        void* pTo = ::GlobalLock(hCopy);
        if (pFrom != nullptr && pTo != nullptr)
            memcpy(pTo, pFrom, size);
        ::GlobalUnlock(hCopy);
        ::GlobalUnlock(hData);
        pMedium->tymed = TYMED_HGLOBAL;
        pMedium->hGlobal = hCopy;
        pMedium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* pFormat) override
    {
        if (pFormat == nullptr)
            return E_INVALIDARG;
        if ((pFormat->tymed & TYMED_HGLOBAL) == 0)
            return DV_E_TYMED;
        return m_pSource->PeekGlobalData(pFormat->cfFormat) != nullptr ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* pOut) override
    {
        if (pOut != nullptr)
            pOut->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC** ppEnum) override
    {
        if (ppEnum != nullptr)
            *ppEnum = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override
    {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    COleDataSource* m_pSource;
    ULONG m_nRefs = 1;
};

COleDataSource::COleDataSource() : m_pDataObject(new DataObject(this)) {}

COleDataSource::~COleDataSource()
{
    Empty();
    delete m_pDataObject;
}

void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal)
{
    for (int i = 0; i < m_nEntries; ++i) {
        if (m_pEntries[i].cf == cfFormat) {
            if (m_pEntries[i].hGlobal != hGlobal)
                ::GlobalFree(m_pEntries[i].hGlobal);
            m_pEntries[i].hGlobal = hGlobal;
            return;
        }
    }
    Entry* pNew = new Entry[m_nEntries + 1];
    for (int i = 0; i < m_nEntries; ++i)
        pNew[i] = m_pEntries[i];
    pNew[m_nEntries] = Entry{cfFormat, hGlobal};
    delete[] m_pEntries;
    m_pEntries = pNew;
    ++m_nEntries;
}

void COleDataSource::Empty()
{
    for (int i = 0; i < m_nEntries; ++i)
        ::GlobalFree(m_pEntries[i].hGlobal);
    delete[] m_pEntries;
    m_pEntries = nullptr;
    m_nEntries = 0;
}

IDataObject* COleDataSource::GetDataObject() { return m_pDataObject; }

HGLOBAL COleDataSource::PeekGlobalData(CLIPFORMAT cfFormat) const
{
    for (int i = 0; i < m_nEntries; ++i) {
        if (m_pEntries[i].cf == cfFormat)
            return m_pEntries[i].hGlobal;
    }
    return nullptr;
}

namespace {

// The distance the pointer moves from the click before a drag without a
// start rectangle of its own begins (the system's drag sensitivity).
int DragMinDistance() { return ::GetSystemMetrics(SM_CXDRAG) > 0 ? ::GetSystemMetrics(SM_CXDRAG) : 2; }

} // namespace

DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects, LPCRECT lpRectStartDrag, COleDropSource* pDropSource)
{
    COleDropSource plainSource;
    if (pDropSource == nullptr)
        pDropSource = &plainSource;

    pDropSource->m_bDragStarted = FALSE;
    if (lpRectStartDrag != nullptr) {
        pDropSource->m_rectStartDrag = *lpRectStartDrag;
        // A given all-zero rectangle asks for no wait.
        if (pDropSource->m_rectStartDrag.IsRectNull())
            pDropSource->m_bDragStarted = TRUE;
    } else {
        // Around the cursor (also when it stands at the screen's origin).
        POINT cursor = {0, 0};
        g_frameworkSeams.cursorPos(&cursor);
        pDropSource->m_rectStartDrag.SetRect(cursor.x, cursor.y, cursor.x, cursor.y);
    }
    // An empty rectangle waits for the system's sensitivity around its
    // point.
    if (!pDropSource->m_bDragStarted && pDropSource->m_rectStartDrag.IsRectEmpty())
        pDropSource->m_rectStartDrag.InflateRect(DragMinDistance(), DragMinDistance());

    HWND hWndStart = ::GetCapture();
    if (hWndStart == nullptr)
        hWndStart = ::GetFocus();
    if (!pDropSource->StartDrag(CWnd::FromHandle(hWndStart)))
        return DROPEFFECT_NONE;

    DWORD effect = DROPEFFECT_NONE;
    const HRESULT hr = g_frameworkSeams.dragLoop(GetDataObject(), pDropSource->GetDropSource(), dwEffects, &effect);
    if (hr != DRAGDROP_S_DROP)
        return DROPEFFECT_NONE;
    // The source acts on the answer (a move deletes its own item): never
    // more than it allowed.
    return effect & dwEffects;
}

// ---------------------------------------------------------------------------
// COleDropSource

// The COM object the drag loop calls; it lives as long as the source (the
// loop's references are counted but never free it).
class COleDropSource::DropSourceInterface final : public IDropSource {
public:
    explicit DropSourceInterface(COleDropSource& owner) : m_owner(owner) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv == nullptr)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropSource)) {
            *ppv = static_cast<IDropSource*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(::InterlockedIncrement(&m_refs)); }
    ULONG STDMETHODCALLTYPE Release() override { return ULONG(::InterlockedDecrement(&m_refs)); }

    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL fEscapePressed, DWORD grfKeyState) override
    {
        // An exception must never cross into the system's drag loop: a
        // failing source cancels the drag.
        return AfxCallbackGuard(HRESULT(DRAGDROP_S_CANCEL),
                                [&] { return HRESULT(m_owner.QueryContinueDrag(fEscapePressed, grfKeyState)); });
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD dwEffect) override
    {
        return AfxCallbackGuard(HRESULT(DRAGDROP_S_USEDEFAULTCURSORS),
                                [&] { return HRESULT(m_owner.GiveFeedback(dwEffect)); });
    }

private:
    COleDropSource& m_owner;
    LONG m_refs = 0;
};

IMPLEMENT_DYNAMIC(COleDropSource, CCmdTarget)

COleDropSource::COleDropSource() : m_pInterface(new DropSourceInterface(*this)) {}

COleDropSource::~COleDropSource() { delete m_pInterface; }

IDropSource* COleDropSource::GetDropSource() { return m_pInterface; }

SCODE COleDropSource::QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState)
{
    if (bEscapePressed || (dwKeyState & m_dwButtonCancel) != 0) {
        m_bDragStarted = FALSE;
        return DRAGDROP_S_CANCEL;
    }
    if ((dwKeyState & m_dwButtonDrop) == 0)
        return m_bDragStarted ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL;
    return S_OK;
}

SCODE COleDropSource::GiveFeedback(DROPEFFECT)
{
    return m_bDragStarted ? DRAGDROP_S_USEDEFAULTCURSORS : S_OK;
}

BOOL COleDropSource::StartDrag(CWnd* pWnd)
{
    // The button held now begins the drag; its release drops, the other
    // button cancels.
    if (IsKeyDown(VK_LBUTTON)) {
        m_dwButtonDrop = MK_LBUTTON;
        m_dwButtonCancel = MK_RBUTTON;
    } else if (IsKeyDown(VK_RBUTTON)) {
        m_dwButtonDrop = MK_RBUTTON;
        m_dwButtonCancel = MK_LBUTTON;
    } else {
        m_bDragStarted = FALSE;
        return FALSE;
    }
    if (m_bDragStarted)
        return TRUE; // no wait asked for
    m_bDragStarted = g_frameworkSeams.dragStartLoop(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr, &m_rectStartDrag);
    return m_bDragStarted;
}
