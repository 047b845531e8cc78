#pragma once
// Where a control bar was docked and where it floated last, so that a
// double click, the pane menu, a layout being re-applied or the next start
// can put it back.  Toolbars remember a dock bar, a row and the row's index;
// each of the two places (docked, floating) keeps a container record with
// the bar's rectangle there.  For docking panes the place is a node of a
// layout tree with the pane's side of it, its share and the panes that
// were around it.  A record holds a counted reference on each node it
// points at, so the node stays in its tree while the pane is elsewhere.
// The records live in memory only.
#include "framework/List.h"
#include "framework/Object.h"
#include "framework/Rect.h"
#include "framework/win/WinSdk.h"

class CZUDPBarContainer;
class CZUDPControlBar;
class CZUDPDockBar;
class CZUDPDockBarRow;
class CZUDPDockingControlBar;
class CZUDPSlider;

// One remembered place.
class CZUDPRecentContainerInfo : public CObject {
    DECLARE_DYNAMIC(CZUDPRecentContainerInfo)
public:
    CZUDPRecentContainerInfo() = default;
    ~CZUDPRecentContainerInfo() override;
    CZUDPRecentContainerInfo(const CZUDPRecentContainerInfo&) = delete;
    CZUDPRecentContainerInfo& operator=(const CZUDPRecentContainerInfo&) = delete;

    // Nothing is archived.
    void Serialize(CArchive&) override {}
    // Records where the pane is now: node K (or none), the pane, and the
    // tabbed pane it is a tab of (or none).  The new node is referenced
    // before the old ones are let go.
    virtual void StoreRecentPlace(CZUDPBarContainer* pNode, CZUDPDockingControlBar* pPane,
                                  CZUDPDockingControlBar* pTabParent);
    // Takes the other record's place, references included.
    virtual void CopyFrom(const CZUDPRecentContainerInfo& other);
    // Takes a place a saved layout gave: a part of node K (the first or
    // the second), with the pane's rectangle and share there; the node is
    // referenced before the old ones are let go.
    void TakeSavedPlace(CZUDPBarContainer* pNode, BOOL bFirst, const CRect& rect, int nPercent);
    // Lets go of both nodes.
    void ReleaseNodes();

    CZUDPBarContainer* m_pRecentBarContainer = nullptr;  // counted
    CRect m_rectDockedRect = CRect(0, 0, 30, 30);        // the bar's rectangle at that place
    int m_nRecentPercent = 50;                           // its share there
    BOOL m_bIsRecentLeftBar = TRUE;                      // it was the first part
    CList<HWND, HWND> m_lstRecentListOfBars;             // the tree's panes when it left
    CZUDPBarContainer* m_pRecentContainerOfTabWnd = nullptr;  // counted: the node of its tabbed pane

private:
    static void DropReference(CZUDPBarContainer*& pNode);
};

class CZUDPRecentDockInfo : public CObject {
    DECLARE_DYNAMIC(CZUDPRecentDockInfo)
public:
    explicit CZUDPRecentDockInfo(CZUDPControlBar* pOwnerBar) : m_pOwnerBar(pOwnerBar) {}
    ~CZUDPRecentDockInfo() override = default;
    CZUDPRecentDockInfo(const CZUDPRecentDockInfo&) = delete;
    CZUDPRecentDockInfo& operator=(const CZUDPRecentDockInfo&) = delete;

    void Serialize(CArchive&) override {}
    // Records where the owner pane is now (node K, tabbed pane T or none):
    // in its floating frame, else under its default slider, else as a
    // floating place with no node.
    virtual void StoreRecentPlace(CZUDPBarContainer* pNode, CZUDPDockingControlBar* pTabParent = nullptr);
    // One side of another record: docked (alignment, slider, docked
    // place) or floating (rectangle, frame, floating place).
    virtual void CopySideFrom(BOOL bDocked, const CZUDPRecentDockInfo& other);
    // Takes the other record's places (the owner stays); the nodes are
    // counted for this record too, so either record may go first.
    virtual void CopyFrom(const CZUDPRecentDockInfo& other);
    // The docked place a saved layout gave the owner, which is elsewhere
    // (floating): a part of node K of the group of slider S, with the
    // rectangle and share it had there.
    void TakeSavedDockedPlace(CZUDPSlider* pSlider, CZUDPBarContainer* pNode, BOOL bFirst, const CRect& rect,
                              int nPercent);

    // The docked place of another pane, away from the part of node K it
    // left (pinned), as the place of the owner's tab host: the owner docks
    // again as a tab of what holds that part then.
    void TakeTabHostPlace(const CZUDPRecentDockInfo& host);
    // The part of node K of a slider's tree that another pane holds now
    // (the given rect and share its place), as the place of the owner's tab
    // host.
    void TakeTabHostPart(CZUDPSlider* pSlider, CZUDPBarContainer* pNode, BOOL bFirst, const CRect& rect, int nPercent);

    CZUDPRecentContainerInfo& Side(BOOL bDocked) { return bDocked ? m_recentDockedInfo : m_recentFloatingInfo; }
    const CZUDPRecentContainerInfo& Side(BOOL bDocked) const
    {
        return bDocked ? m_recentDockedInfo : m_recentFloatingInfo;
    }
    CZUDPBarContainer* GetRecentContainer(BOOL bDocked) const { return Side(bDocked).m_pRecentBarContainer; }
    CZUDPBarContainer* GetRecentTabContainer(BOOL bDocked) const
    {
        return Side(bDocked).m_pRecentContainerOfTabWnd;
    }
    int GetRecentPercent(BOOL bDocked) const { return Side(bDocked).m_nRecentPercent; }
    CRect GetRecentRect(BOOL bDocked) const { return Side(bDocked).m_rectDockedRect; }
    BOOL IsRecentLeftBar(BOOL bDocked) const { return Side(bDocked).m_bIsRecentLeftBar; }
    const CList<HWND, HWND>& GetRecentSiblings(BOOL bDocked) const { return Side(bDocked).m_lstRecentListOfBars; }
    void SetSiblingList(const CList<HWND, HWND>& list, BOOL bDocked);
    // The slider behind the recorded handle, or null.
    CZUDPSlider* GetRecentSlider() const;

    CRect m_rectRecentFloatingRect = CRect(10, 10, 110, 110);  // screen
    DWORD m_dwRecentAlignment = 0x1000;                          // CBRS_ALIGN_ side
    int m_nRecentRowIndex = 0;
    // The dock bar a toolbar was docked in and its row there.  Either may
    // go (and its memory be reused) while the record lives: the dock bar
    // is kept by its window and the row by its serial number, and both are
    // found again at each use.
    void SetRecentDockBar(CZUDPDockBar* pDockBar, CZUDPDockBarRow* pRow);
    // The recent dock bar, while its window is still that dock bar's; null
    // otherwise.
    CZUDPDockBar* GetRecentDockBar() const;
    // The recent row, when the dock bar still holds it; null otherwise.
    CZUDPDockBarRow* FindRecentRowIn(const CZUDPDockBar* pDockBar) const;
    HWND m_hRecentDockBar = nullptr;
    unsigned long long m_nRecentDockBarRowSerial = 0;  // 0: none
    int m_nReserved = -1;
    HWND m_hRecentDefaultSlider = nullptr;
    HWND m_hRecentMiniFrame = nullptr;
    CZUDPRecentContainerInfo m_recentDockedInfo;    // docked place
    CZUDPRecentContainerInfo m_recentFloatingInfo;  // floating place
    CZUDPControlBar* m_pOwnerBar;
};
