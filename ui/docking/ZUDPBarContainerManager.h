#pragma once
// The outside face of one layout tree: the flat list of its panes (in the
// order saved state keeps them), the sliders inside the tree and the root
// node.  One manager serves each default slider (a group of panes docked
// at a frame side) and each multi-pane floating frame.  It adds, inserts,
// replaces and removes panes, creates sliders with ids unique across the
// library, answers the drag limits of its sliders and resizes the tree
// when one moves, and writes the tree with its pane list to an archive.
#include "framework/List.h"
#include "framework/Object.h"
#include "framework/Rect.h"
#include "framework/win/WinSdk.h"

#include <vector>

class CArchive;
class CWnd;
class CZUDPBarContainer;
class CZUDPDockingControlBar;
class CZUDPSlider;

class CZUDPBarContainerManager : public CObject {
    DECLARE_DYNCREATE(CZUDPBarContainerManager)
public:
    CZUDPBarContainerManager() = default;
    ~CZUDPBarContainerManager() override;
    CZUDPBarContainerManager(const CZUDPBarContainerManager&) = delete;
    CZUDPBarContainerManager& operator=(const CZUDPBarContainerManager&) = delete;

    // The root node's data, the pane count and one control id per pane.
    // Loading needs the dock manager of the dock site (else an archive
    // exception); ids it does not know are skipped.
    void Serialize(CArchive& ar) override;
    virtual BOOL Create(CWnd* pDockSite, CZUDPSlider* pDefaultSlider, CRuntimeClass* pNodeClass = nullptr);
    // Docks the visible content of another manager's tree beside a listed
    // target at a side, as one sub-tree; with bCopy the other manager
    // keeps its hidden panes and its tree.  FALSE changes nothing.
    virtual BOOL InsertManager(CZUDPDockingControlBar* pTarget, DWORD dwAlignment, CZUDPBarContainerManager* pOther,
                               BOOL bCopy);
    // An empty tree (of a default slider) takes over the visible content
    // of another manager's tree whole, with its splits and shares: the
    // panes and sliders move to this dock site, take the default slider's
    // side and are listed with the dock manager (appended, or before the
    // first bar that can detach with bInsertBeforeDetachable).  FALSE
    // changes nothing.
    virtual BOOL AdoptTree(CZUDPBarContainerManager* pOther, BOOL bInsertBeforeDetachable);
    // Each visible pane of another manager's tree becomes a tab of a
    // listed target (the first one makes the target a tabbed pane unless
    // it is one).  FALSE when none did.
    virtual BOOL AddManagerAsTabs(CZUDPDockingControlBar* pTarget, CZUDPBarContainerManager* pOther);
    // The root takes the pane as its first pane; the pane joins the list.
    virtual void AddPane(CZUDPDockingControlBar* pPane);
    // Back to the recent place kept in the pane's record (node K of this
    // tree): the pane in the tree, or null.
    virtual CZUDPDockingControlBar* AddPaneAtRecentPlace(CZUDPDockingControlBar* pPane, CZUDPBarContainer* pNode);
    // Docks a new pane beside a listed target at a side (CBRS_ALIGN_*).
    virtual BOOL InsertPane(CZUDPDockingControlBar* pNew, CZUDPDockingControlBar* pTarget, DWORD dwAlignment,
                            BOOL bUnused1 = FALSE, BOOL bUnused2 = FALSE);
    virtual int MoveSlider(CZUDPSlider* pSlider, UINT nUnused, int nDelta, HDWP& hdwp);
    virtual void GetTreeRect(CRect& rect);
    virtual void GetUncoveredRect(CRect& rect);
    virtual BOOL RemovePane(CZUDPDockingControlBar* pPane);
    virtual void ResizeTree(CRect rect, HDWP& hdwp);
    virtual void ResizeTreeEdge(int nKind, BOOL bGrow, int nAmount, HDWP& hdwp);
    virtual BOOL ReplacePane(CZUDPDockingControlBar* pOld, CZUDPDockingControlBar* pNew);
    // How far a slider may move before and after its place, and the
    // tree's largest extent (-1: none).
    virtual void GetSliderLimits(CZUDPSlider* pSlider, int& nMinOffset, int& nMaxOffset, int& nMaxExtent);
    virtual BOOL ShowPane(CZUDPDockingControlBar* pPane, BOOL bShow);
    virtual BOOL HasVisiblePanes() const;
    virtual void GetMinTreeSize(CSize& size);
    virtual int GetVisiblePaneCount() const;
    // Every pane shows (or hides) its own caption.
    virtual void ShowPaneCaptions(BOOL bShow);
    virtual void HideAll();
    virtual BOOL AnyPaneCanFloat() const;
    virtual BOOL AnyPaneCanDetach() const;
    // The listed pane under a screen point while a pane is dragged.
    virtual CZUDPDockingControlBar* FindPaneAtPoint(CPoint pt, int nSensitivity, BOOL bExactOnly, BOOL& bOnTabArea,
                                                    BOOL& bOnCaption);
    // The pane a multi-pane floating frame showing at most one pane
    // stands for when the screen point lies on that frame's caption.
    virtual BOOL FindPaneByFrameCaption(CPoint pt, CZUDPDockingControlBar*& pPane);
    virtual CZUDPDockingControlBar* GetFirstPane() const;
    virtual CWnd* GetDockSite() const { return m_pDockSite; }
    virtual CZUDPDockingControlBar* GetFirstVisiblePane() const;
    virtual BOOL AllPanesResizable() const;
    virtual void SuppressAutoHideChecks(BOOL bSuppress) { m_bAutoHideChecksSuppressed = bSuppress; }
    virtual void ForgetSlider(CZUDPSlider* pSlider);
    virtual void StorePaneRecentPlace(CZUDPDockingControlBar* pPane);
    virtual CZUDPBarContainer* FindNodeOf(CZUDPDockingControlBar* pPane, BOOL& bFirst);

    // Places a new part beside a target rectangle: the new part gets the
    // smaller of half the target's extent and its own, a default slider
    // (4 pixels) follows, the target keeps the rest.  Style 1 horizontal
    // slider, 2 vertical.
    static void CalcPreviewRect(CRect& rectTarget, CRect& rectNew, CRect& rectSlider, DWORD& dwSliderStyle,
                                DWORD dwAlignment, int nMinWidth, int nMinHeight);

    // A new slider in the dock site (not a default one), shown, in the
    // slider list; null when its window cannot be made.
    CZUDPSlider* CreateSlider(CRect rectSlider, DWORD dwSliderStyle, int nID = -1);
    // The id a new slider takes: -1 takes the library counter's value; an
    // explicit id at or past the counter moves it on; an id a slider of
    // this manager already has is replaced by the next counter value.
    int TakeSliderID(int nID) const;
    static int GetSliderIDCounter();

    BOOL IsEmpty() const { return m_lstPanes.IsEmpty(); }
    // Appends the visible panes, then the visible sliders, in list order.
    void CollectPanesAndSliders(CObList* pPanes, CObList* pSliders) const;
    BOOL IsPaneListed(const CZUDPDockingControlBar* pPane) const;
    // A listed pane stays valid while its window lives with a control id
    // of its own, or, as a tabbed pane, while it holds a tab; otherwise it
    // leaves the list (FALSE).
    BOOL IsPaneValid(CZUDPDockingControlBar* pPane);
    // The tree drops every pane that is no longer valid.
    void RemoveInvalidPanes();
    // A tabbed pane a load made, found by one of the tab ids it recorded.
    CZUDPDockingControlBar* FindPaneByTabId(UINT nID) const;
    // The tab ids a load recorded for a tabbed pane of the tree, or null.
    const CList<int, int>* GetLoadedTabIds(const CZUDPDockingControlBar* pPane) const;
    // The tabbed panes a load made and that never got their tabs go, their
    // space going back to their neighbours (a layout applied).
    void DestroyLoadedTabbedPanes();
    // A tree that was read but is not applied (a damaged layout) lets go of
    // the panes it names, which stay where the frame's layout has them, and
    // the tabbed panes the load made go; no window is moved.
    void DiscardLoadedTree();
    // The ids a load read for parts kept for panes that were away, whose
    // parts are still empty.
    std::vector<int> KeptPartIds() const;
    // Whether the tree keeps a part for a pane that is away (pinned to a
    // strip, shown as a tabbed document, or floating), which comes back to
    // it.
    BOOL KeepsPartForAwayPane() const;
    // The pane of an id takes the part a load read as kept for it, and is
    // listed; FALSE when it is listed already or no such part is empty.
    BOOL TakeKeptPane(int nID, CZUDPDockingControlBar* pPane);
    // The node with the part a load read as kept for the pane of an id,
    // still empty (bFirst: the node's first part); null when none.
    CZUDPBarContainer* FindKeptPart(int nID, BOOL& bFirst);
    // Whether the tree names the pane: it holds it in a part, or keeps a
    // part for it by its id.  A layout that binds a pane to a group whose
    // tree does not name it is damaged.
    BOOL TreeNamesPane(CZUDPDockingControlBar* pPane);
    CZUDPBarContainer* GetRoot() const { return m_pRoot; }
    CZUDPSlider* GetDefaultSlider() const { return m_pDefaultSlider; }
    CRuntimeClass* GetNodeClass() const { return m_pNodeClass; }
    const CObList& GetPanes() const { return m_lstPanes; }
    const CObList& GetSliders() const { return m_lstSliders; }
    void AddSlider(CZUDPSlider* pSlider);
    BOOL IsAutoHideChecksSuppressed() const { return m_bAutoHideChecksSuppressed; }
    CZUDPBarContainer* NewNode(CZUDPDockingControlBar* pFirst, CZUDPDockingControlBar* pSecond,
                               CZUDPSlider* pSlider);
    int CountNodes() const;
    int SumRefCounts() const;
    // The tree as it is written: empty nodes no pane's record holds go
    // (the slider stays, and with it this manager and its tree).
    void ReleaseEmptyNodesForWriting();
    // A pane hidden in the tree keeps its place along the group, but
    // across the group's depth (x for a group docked at the left or
    // right, y at the top or bottom) it is kept within the group's rect
    // (the dock site's client coordinates): the layout moves and sizes
    // the shown panes only.
    void KeepHiddenPanesWithin(const CRect& rectGroup, DWORD dwSide);
    BOOL IsRightToLeftSite() const;
    // The pane count an archive may name: more is not a layout of ours.
    static constexpr int kMaxLoadedPanes = 4096;

protected:
    CObList m_lstPanes;
    CObList m_lstSliders;
    CZUDPBarContainer* m_pRoot = nullptr;  // owned while m_bOwnsTree
    CRuntimeClass* m_pNodeClass = nullptr;
    CZUDPSlider* m_pDefaultSlider = nullptr;
    BOOL m_bOwnsTree = TRUE;
    CWnd* m_pDockSite = nullptr;
    BOOL m_bAutoHideChecksSuppressed = FALSE;
};

// The class new managers are made of (a derived class may take its place).
extern CRuntimeClass* g_sliderManagerClass;
