#pragma once
// Watches a window object through a stretch of code that may end it: a
// modal loop, whose messages may destroy the window (its owner closed, say)
// and with it an object that deletes itself in PostNcDestroy, or any other
// loop that dispatches messages on an object's behalf.  The framework tells
// every watch of the object, on its thread, when the object's window ends
// (WM_NCDESTROY, before PostNcDestroy) and when the object goes (its
// destructor), so the code learns of the end without reading the object,
// and knows the modal result the object had then.  Watches live on the
// stack of the code that watches, on the object's thread; the object is
// compared, never read, once it may be gone.
#include "framework/win/Wnd.h"

class CWndEndWatch {
public:
    explicit CWndEndWatch(const CWnd* pWnd);
    ~CWndEndWatch();
    CWndEndWatch(const CWndEndWatch&) = delete;
    CWndEndWatch& operator=(const CWndEndWatch&) = delete;

    // The object's window ended, or the object went.
    BOOL WindowEnded() const { return m_bWindowEnded; }
    // The object went (it may have deleted itself): nothing of it is read.
    BOOL ObjectGone() const { return m_bObjectGone; }
    // The object's modal result when its window ended (or it went); -1 while
    // neither happened.
    int ModalResult() const { return m_nModalResult; }

    // The framework's calls: the object's window ends, the object goes.
    static void NoteWindowEnd(const CWnd* pWnd, int nModalResult);
    static void NoteObjectGone(const CWnd* pWnd, int nModalResult);

private:
    const CWnd* m_pWnd;
    CWndEndWatch* m_pOuter = nullptr;
    bool m_bWindowEnded = false;
    bool m_bObjectGone = false;
    int m_nModalResult = -1;
};
