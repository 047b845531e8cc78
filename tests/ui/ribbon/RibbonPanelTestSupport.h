#pragma once
// What the panel tests share: a ribbon button whose sizes, menu and click
// the test decides and which records what it was drawn with, and a counter
// of the paints a window receives.
#include "framework/win/DC.h"
#include "ui/ribbon/ZUDPBaseRibbonElement.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"

#include <functional>
#include <set>
#include <vector>

namespace ribbontest {

class CPanelTestButton : public CZUDPRibbonButton {
public:
    explicit CPanelTestButton(UINT nID = 0, LPCTSTR lpszText = nullptr, CSize sizeSmall = CSize(60, 20))
        : CZUDPRibbonButton(nID, lpszText), m_sizeSmall(sizeSmall)
    {
        s_live.insert(this);
    }
    ~CPanelTestButton() override { s_live.erase(this); }

    CSize GetRegularSize(CDC*) override { return CSize(m_sizeSmall.cx, 3 * m_sizeSmall.cy); }
    CSize GetIntermediateSize(CDC*) override { return m_sizeSmall; }
    CSize GetCompactSize(CDC*) override { return CSize(m_sizeSmall.cy, m_sizeSmall.cy); }
    BOOL HasLargeMode() const override { return TRUE; }
    BOOL HasIntermediateMode() const override { return TRUE; }
    BOOL HasCompactMode() const override { return TRUE; }
    BOOL HasMenu() const override { return m_bMenu || CZUDPRibbonButton::HasMenu(); }
    LRESULT OpenMenu() override
    {
        ++m_opened;
        return m_bMenu ? 0 : CZUDPRibbonButton::OpenMenu();
    }
    void OnClick(CPoint point) override
    {
        ++m_clicks;
        if (m_onClick)
            m_onClick();
        else
            CZUDPRibbonButton::OnClick(point);
    }
    void OnDraw(CDC* pDC) override
    {
        m_drawnWith.push_back(pDC->GetTextColor());
        m_drawnHot.push_back(IsHighlighted());
        // A fill in the text colour, for the pixel checks.
        pDC->FillSolidRect(m_rect, pDC->GetTextColor());
    }
    void OnHighlight(BOOL bOn) override { m_highlightNotes.push_back(bOn); }

    // Whether an element of this kind at that address still exists.
    static bool IsLive(const CZUDPBaseRibbonElement* p)
    {
        return s_live.count(static_cast<const CPanelTestButton*>(p)) != 0;
    }

    CSize m_sizeSmall;
    BOOL m_bMenu = FALSE;     // answers HasMenu without a menu of its own
    int m_opened = 0;
    int m_clicks = 0;
    std::function<void()> m_onClick;  // replaces the click's command
    std::vector<COLORREF> m_drawnWith;
    std::vector<BOOL> m_drawnHot;
    std::vector<BOOL> m_highlightNotes;

private:
    static inline std::set<const CPanelTestButton*> s_live;
};

// A panel that records the elements it is asked to redraw; each is checked
// to be alive at that moment.
class CRecordingPanel : public CZUDPRibbonPanel {
public:
    explicit CRecordingPanel(LPCTSTR lpszName = "Clipboard") : CZUDPRibbonPanel(lpszName) {}
    void RedrawElement(CZUDPBaseRibbonElement* pElement) override
    {
        m_redrawn.push_back(pElement);
        if (DYNAMIC_DOWNCAST(CZUDPRibbonButton, pElement) != nullptr && pElement != &m_btnDefault &&
            pElement != &m_btnLaunch)
            m_redrawnDead += CPanelTestButton::IsLive(pElement) ? 0 : 1;
        CZUDPRibbonPanel::RedrawElement(pElement);
    }
    std::vector<CZUDPBaseRibbonElement*> m_redrawn;
    int m_redrawnDead = 0;
};

// Counts WM_PAINT sent to one window of this thread while it lives.
class PaintCounter {
public:
    explicit PaintCounter(HWND hWnd) : m_hWnd(hWnd)
    {
        s_current = this;
        m_hook = ::SetWindowsHookExA(WH_CALLWNDPROC, Hook, nullptr, ::GetCurrentThreadId());
    }
    ~PaintCounter()
    {
        if (m_hook != nullptr)
            ::UnhookWindowsHookEx(m_hook);
        s_current = nullptr;
    }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;
    int paints = 0;

private:
    static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam)
    {
        const auto* msg = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (nCode == HC_ACTION && s_current != nullptr && msg->hwnd == s_current->m_hWnd && msg->message == WM_PAINT)
            ++s_current->paints;
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
    HWND m_hWnd;
    HHOOK m_hook = nullptr;
    static inline PaintCounter* s_current = nullptr;
};

}  // namespace ribbontest
