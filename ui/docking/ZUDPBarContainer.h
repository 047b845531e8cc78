#pragma once
// One node of the layout tree that splits a frame side (or a multi-pane
// floating frame) between docking panes.  A node splits its rectangle
// into a first part (left or top) and a second part (right or bottom)
// with a slider between them; each part holds one pane or a sub-node.
// Shares are percentages of the node kept on the panes (their last
// percent) and on the sub-nodes.  Nodes that leave the tree are parked in
// one library-wide list and deleted at shut-down, because recent-dock
// records may still point at them.
#include "framework/List.h"
#include "framework/Object.h"
#include "framework/Rect.h"
#include "framework/win/WinSdk.h"

#include <vector>

class CArchive;
class CWnd;
class CZUDPDockingControlBar;
class CZUDPSlider;
class CZUDPBarContainerManager;

class CZUDPBarContainer : public CObject {
    DECLARE_DYNCREATE(CZUDPBarContainer)
public:
    explicit CZUDPBarContainer(CZUDPBarContainerManager* pManager = nullptr, CZUDPDockingControlBar* pFirst = nullptr,
                               CZUDPDockingControlBar* pSecond = nullptr, CZUDPSlider* pSlider = nullptr);
    ~CZUDPBarContainer() override;
    CZUDPBarContainer(const CZUDPBarContainer&) = delete;
    CZUDPBarContainer& operator=(const CZUDPBarContainer&) = delete;

    // Writes or reads the node and its subtree: the first and second
    // pane's control ids (0 for none), the slider (0, or its id and its
    // own data), then a flag and the data of each sub-node.  Loading
    // keeps the ids; panes are attached later by SetPaneById.
    void Serialize(CArchive& ar) override;
    // The union of the visible content's window rectangles (screen).
    virtual void CalcRect(CRect& rect, BOOL bIncludeHidden = FALSE);
    virtual void GetMinSize(CSize& size);
    virtual void GetMinSizeFirst(CSize& size);
    virtual void GetMinSizeSecond(CSize& size);
    virtual int GetMaxExtent() const { return -1; }
    // A pane leaves: the rest of the node takes its whole rectangle.
    virtual void GiveSpaceToRemaining(CZUDPDockingControlBar* pLeaving, CZUDPBarContainer* pNode);
    // The node in this subtree holding the pane removes it; that node, or
    // null when none held it.
    virtual CZUDPBarContainer* RemovePane(CZUDPDockingControlBar* pPane);
    virtual BOOL RemovePaneAt(CZUDPDockingControlBar* pPane, BOOL bSecond);
    virtual void StorePaneRecentPlace(CZUDPDockingControlBar* pPane);
    // Moves the subtree so its top-left lands at (x, y) (dock-site client
    // coordinates), sizes unchanged.
    virtual void MoveTo(int x, int y);
    virtual int ResizeEdge(int nDelta, BOOL bHorzAxis, BOOL bFarEdge, BOOL bMoveSlider, HDWP& hdwp);
    virtual int MoveSplitter(int nDelta, HDWP& hdwp);
    virtual void ResizePart(int nDelta, CZUDPDockingControlBar* pPane, CZUDPBarContainer* pNode, BOOL bHorzAxis,
                            BOOL bFarEdge, BOOL bMoveSlider, HDWP& hdwp);
    virtual int CalcAvailableDelta(int nDelta, CZUDPDockingControlBar* pPane, CZUDPBarContainer* pNode,
                                   BOOL bFarEdge);
    virtual CSize ClampDelta(int dx, int dy, BOOL bFarEdge);
    // Lays the subtree out in a rectangle (dock-site client coordinates).
    virtual void ResizeContainer(CRect rect, HDWP& hdwp, BOOL bRedraw = FALSE);
    virtual void ResizeSide(int nDelta, BOOL bFirstSide, HDWP& hdwp);
    // A new node taking over this node's visible content (panes, shown
    // slider, sub-nodes), hung under pParent.
    virtual CZUDPBarContainer* Copy(CZUDPBarContainer* pParent);

    // --- queries
    BOOL IsHorizontal() const;
    BOOL IsEmpty() const;
    BOOL HasVisiblePane() const;
    BOOL IsFirstSideEmpty(BOOL bCheckVisibility) const;
    BOOL IsSecondSideEmpty(BOOL bCheckVisibility) const;
    int CountNodes() const;
    int SumRefCounts() const;
    // The slider's thickness along the split (4 without a slider).
    int GetSliderWidth() const;
    // The node's visible content in dock-site client coordinates.
    void CalcSiteRect(CRect& rect, BOOL bIncludeHidden = FALSE);

    // --- layout helpers
    void UpdateSliderVisibility();
    void StorePercentages();

    // --- tree edits
    // The node takes the part of this node that holds one of its panes
    // (FALSE, and nothing changes, when that cannot be done without losing
    // a sub-node).
    BOOL AddSubNode(CZUDPBarContainer* pNode);
    BOOL InsertNode(CZUDPBarContainer* pNode, BOOL bByFirstPane);
    void SetPane(CZUDPDockingControlBar* pPane, BOOL bFirst);
    void SetSubNode(CZUDPBarContainer* pNode, BOOL bFirst);
    void SetManager(CZUDPBarContainerManager* pManager, BOOL bWholeSubtree = TRUE);
    BOOL SetPaneById(int nID, CZUDPDockingControlBar* pPane);
    // The pane of a part whose loaded tab ids hold the id (a tabbed pane
    // made by a load, still without its tabs), or null.
    CZUDPDockingControlBar* FindPaneByTabId(UINT nID) const;
    // The tab ids loaded for the part that holds the pane; null when none.
    const CList<int, int>* GetLoadedTabIds(const CZUDPDockingControlBar* pPane) const;
    // Appends the tabbed panes a load made in this subtree.
    void CollectLoadedTabbedPanes(CObList& list) const;
    // Every part of the subtree lets go of its pane, and nothing is laid
    // out: a tree that was read but never applied names panes that still
    // sit in the frame's own layout.
    void ForgetPanes();
    // The id of the pane that is away (pinned to a strip, shown as a tabbed
    // document, or floating) and will come back to this node's emptied
    // first or second part; 0 when none.
    int KeptForPaneId(BOOL bFirst) const;
    // The id of the pinned pane that heads the strips' group pinned from
    // this node's emptied first or second part (the tabs of a tabbed pane
    // pinned away together); 0 when none.
    int PinnedGroupHeadId(BOOL bFirst) const;
    // A part read from an archive as kept for the pane of an id, and still
    // empty, takes the pane; FALSE when the subtree has no such part.
    BOOL FillKeptPart(int nID, CZUDPDockingControlBar* pPane);
    // The ids of the parts read as kept for a pane and still empty.
    void CollectKeptPartIds(std::vector<int>& ids) const;
    // The node of the subtree with a part read as kept for the pane of an
    // id, and still empty (bFirst: it is the node's first part); null when
    // none.
    CZUDPBarContainer* FindKeptPart(int nID, BOOL& bFirst);
    // Whether a part of the subtree is kept for a pane that is away.
    BOOL KeepsPartForAwayPane() const;
    // Kinds: 0 the node whose first pane is the object, 1 second pane,
    // 2 slider, 3 the node itself.
    CZUDPBarContainer* FindNode(const CObject* pObject, int nKind);
    CZUDPDockingControlBar* InsertPaneAtRecentPlace(CZUDPDockingControlBar* pPane);
    void DeleteSubNodes();
    // Deletes a node and its subtree as a tree is torn down; a node a
    // recent-place record still counts is parked with the released nodes
    // instead (emptied), so the record never points at freed memory.
    static void DisposeTree(CZUDPBarContainer* pNode);
    void AddRef() { ++m_nRefCount; }
    void Release();
    void ReleaseIfEmpty();
    // Releases the emptied nodes below this one (a root: of the tree).
    // When that empties the tree, its default slider goes afterwards (with
    // the tree and this node) unless bReleaseSlider is FALSE; the caller
    // must not use the node or the tree's manager after such a call.
    void ReleaseEmptyNodes(BOOL bReleaseSlider = TRUE);
    // Parts whose pane the manager no longer accepts (IsPaneValid) are
    // emptied, over the whole subtree.
    void RemoveInvalidPanes();

    CZUDPDockingControlBar* GetFirstPane() const { return m_pFirst; }
    CZUDPDockingControlBar* GetSecondPane() const { return m_pSecond; }
    // The pane that holds the first or second part now, or null: a part
    // split since it was recorded (a pane docked beside the one that held
    // it) holds a sub-node, whose part on the same side holds that pane, as
    // a pane put back at its recent place (InsertPaneAtRecentPlace) finds
    // it.
    CZUDPDockingControlBar* PaneHoldingPart(BOOL bFirst) const;
    // The node whose part on the same side is the first or second part as
    // it is now: this node, or the sub-node that split the part since.
    const CZUDPBarContainer* NodeOfPartNow(BOOL bFirst) const;
    CZUDPSlider* GetSlider() const { return m_pSlider; }
    void SetSlider(CZUDPSlider* pSlider) { m_pSlider = pSlider; }
    CZUDPBarContainer* GetFirstNode() const { return m_pFirstNode; }
    CZUDPBarContainer* GetSecondNode() const { return m_pSecondNode; }
    CZUDPBarContainer* GetParentNode() const { return m_pParent; }
    void SetParentNode(CZUDPBarContainer* pParent) { m_pParent = pParent; }
    CZUDPBarContainerManager* GetManager() const { return m_pManager; }
    int GetPercent() const { return m_nPercent; }
    void SetPercent(int nPercent) { m_nPercent = nPercent; }
    int GetRefCount() const { return m_nRefCount; }
    BOOL IsReleased() const { return m_bReleased; }
    int GetSavedSliderStyle() const { return m_nSavedSliderStyle; }
    const CRect& GetSavedSliderRect() const { return m_rectSavedSlider; }
    void SetSavedOrientation(BOOL bHorz) { m_bSavedHorz = bHorz; }

    // Nodes parked after leaving a tree; deleted at shut-down.
    static int GetReleasedCount();
    static void DeleteReleasedNodes();

    // Sub-nodes nest no deeper than this in an archive: deeper data is
    // not a layout of ours.
    static constexpr int kMaxLoadDepth = 64;

    // The node is not written: the next start would let it go, its one
    // side holding nothing that start brings back (ShapeAsWritten).
    BOOL IsLetGoWhenRead() const { return ShapeAsWritten().bLetGo; }

protected:
    // KeptForPaneId, or with bPinnedHeadOnly PinnedGroupHeadId.
    int AwayPaneIdOfPart(BOOL bFirst, BOOL bPinnedHeadOnly) const;
    // The walk of ReleaseEmptyNodes.
    void ReleaseEmptySubNodes();
    // Visibility of a pane as the tree sees it (every pane counts in
    // auto-hide mode).
    BOOL IsPaneVisible(const CZUDPDockingControlBar* pPane) const;
    // Its window shown in the docked group (IsPaneVisible also counts in
    // the panes of a group pinned whole).
    BOOL IsPaneShown(const CZUDPDockingControlBar* pPane) const;
    BOOL IsPartEmpty(CZUDPDockingControlBar* pPane, CZUDPBarContainer* pNode, BOOL bCheckVisibility) const;
    void GetMinSizeOfPart(CZUDPDockingControlBar* pPane, CZUDPBarContainer* pNode, CSize& size);
    // The part's rectangle (dock-site client coordinates; empty when the
    // part counts as empty).
    CRect PartRect(CZUDPDockingControlBar* pPane, CZUDPBarContainer* pNode, BOOL bIncludeHidden = FALSE);
    int PartShare(CZUDPDockingControlBar* pPane, CZUDPBarContainer* pNode) const;
    // The room share of the first or second part, a sub-node that shows
    // nothing, as a pane comes back into it while the other part shows.
    int ShareOfEmptiedPart(BOOL bFirst) const;
    CWnd* GetDockSite() const;
    CRect PaneSiteRect(const CZUDPDockingControlBar* pPane) const;
    // One side's visible pane and visible node, each measured once: the
    // part is the pane when it shows, else the node.
    struct SideRects {
        CRect pane, node;
        BOOL bPaneVisible = FALSE;
        BOOL bPaneShown = FALSE;
        CRect Part() const { return bPaneVisible ? pane : node; }
    };
    SideRects MeasureSide(CZUDPDockingControlBar* pPane, CZUDPBarContainer* pNode);
    // The union of both sides' shown rectangles (what CalcSiteRect gives).
    static CRect WholeOfSides(const SideRects& first, const SideRects& second);
    // The node's room as a pane leaves it: what shows in it and the
    // leaving pane's own place (none: what shows).  A pane hidden earlier
    // is not laid out with its group, so its rectangle may lie where the
    // group no longer is.
    CRect RoomAsPaneLeaves(const CZUDPDockingControlBar* pLeaving) const;
    void MovePane(CZUDPDockingControlBar* pPane, const CRect& rect, HDWP& hdwp, BOOL bRedraw);
    void MoveSliderWnd(const CRect& rect, HDWP& hdwp);
    void MarkReleased();
    void SerializePart(CArchive& ar, CZUDPDockingControlBar*& rpPane, int& nLoadedID, CList<int, int>& lstTabIDs);
    void LoadSubtree(CArchive& ar, int nDepth);
    // A side of the node as the layout writes it: the next start reads it
    // back as a pane, the id of an away pane its part is kept for, a node,
    // or nothing.
    struct WrittenSide {
        CZUDPDockingControlBar* pPane = nullptr;
        int nKeptID = 0;
        CZUDPBarContainer* pNode = nullptr;
        BOOL IsVacant() const { return pPane == nullptr && nKeptID == 0 && pNode == nullptr; }
    };
    struct WrittenShape {
        WrittenSide sides[2];
        // The node lets go of its parent once the next start reads it (see
        // ReleaseIfEmpty): it is written as its other side.
        BOOL bLetGo = FALSE;
    };
    WrittenShape ShapeAsWritten() const;
    // Each node of the subtree keeps its shape for the write under way
    // (Serialize, storing).
    void PrepareSidesForWriting();
    WrittenSide m_writtenSides[2];

    CZUDPDockingControlBar* m_pFirst = nullptr;
    CZUDPDockingControlBar* m_pSecond = nullptr;
    CZUDPSlider* m_pSlider = nullptr;
    CZUDPBarContainer* m_pFirstNode = nullptr;   // owned
    CZUDPBarContainer* m_pSecondNode = nullptr;  // owned
    CZUDPBarContainer* m_pParent = nullptr;
    CZUDPBarContainerManager* m_pManager = nullptr;
    int m_nPercent = 50;
    BOOL m_bSavedHorz = FALSE;
    int m_nRefCount = 0;
    int m_nSavedSliderStyle = 0;
    CRect m_rectSavedSlider;
    int m_nLoadedFirstID = -1;
    int m_nLoadedSecondID = -1;
    int m_nLoadedSliderID = -1;
    CList<int, int> m_lstFirstTabIDs;
    CList<int, int> m_lstSecondTabIDs;
    BOOL m_bReleased = FALSE;
    int m_nLoadDepth = 0;
};
