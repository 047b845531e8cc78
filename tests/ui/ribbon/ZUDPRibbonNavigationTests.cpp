// Keyboard navigation among ribbon elements: Tab and Shift+Tab through the
// element order with the four ways of running out, the sideways probe with
// its middle-third cut for tall elements, the two-column up and down
// search, and the cases that find nothing.
#include "framework/Seam.h"
#include "framework/win/FrameworkSeams.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonElements.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// An element placed by the test; whether it is a tab stop, large or being
// edited is the test's choice.
class CGridElement : public CZUDPBaseRibbonElement {
public:
    explicit CGridElement(const CRect& rect, BOOL bLarge = FALSE)
    {
        m_rect = rect;
        if (!bLarge)
            SetCompactMode();
    }
    CSize GetRegularSize(CDC*) override { return m_rect.Size(); }
    void OnDraw(CDC*) override {}
    BOOL IsTabStop() const override { return m_tabStop; }
    BOOL IsEditing() const override { return m_editing; }

    BOOL m_tabStop = TRUE;
    BOOL m_editing = FALSE;
};

// Owns the elements and hands them to the search in their order.
class ElementSet {
public:
    CGridElement* Add(const CRect& rect, BOOL bLarge = FALSE)
    {
        m_owned.push_back(std::make_unique<CGridElement>(rect, bLarge));
        m_array.Add(m_owned.back().get());
        return m_owned.back().get();
    }
    CGridElement* operator[](int i) const { return m_owned[i].get(); }
    const CZUDPRibbonElementArray& Array() const { return m_array; }
    // The index of a found element, -1 for none.
    int IndexOf(const CZUDPBaseRibbonElement* pFound) const
    {
        for (int i = 0; i < (int)m_owned.size(); ++i) {
            if (m_owned[i].get() == pFound)
                return i;
        }
        return -1;
    }

private:
    std::vector<std::unique_ptr<CGridElement>> m_owned;
    CZUDPRibbonElementArray m_array;
};

// Three rows of three small elements, 30 x 20 with gaps of 10:
//   0 1 2
//   3 4 5
//   6 7 8
// inside the bounds (0, 0, 130, 100).
const CRect kGridBounds(0, 0, 130, 100);

void MakeGrid(ElementSet& set)
{
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            set.Add(CRect(10 + col * 40, 10 + row * 30, 40 + col * 40, 30 + row * 30));
}

struct Search {
    int overflow = 99;
    int found = -2;
};

Search Probe(const ElementSet& set, int nKey, CZUDPBaseRibbonElement* pCurrent, const CRect& bounds,
           BOOL bStopAtStart = FALSE, BOOL bStopAtEnd = FALSE)
{
    Search result;
    CZUDPBaseRibbonElement* pFound = CZUDPRibbonBar::FindNextFocusableElement(
        nKey, set.Array(), bounds.left, bounds.top, bounds.right, bounds.bottom, pCurrent, bStopAtStart, bStopAtEnd,
        result.overflow);
    result.found = set.IndexOf(pFound);
    return result;
}

TEST(RibbonNavigation, GridTable)
{
    struct Case {
        const char* what;
        int key;
        BOOL shift;
        int current;
        BOOL stopAtStart;
        BOOL stopAtEnd;
        int found;      // -1: null
        int overflow;
    };
    const Case cases[] = {
        {"Tab moves on", VK_TAB, FALSE, 0, FALSE, FALSE, 1, 0},
        {"Tab past the end wraps", VK_TAB, FALSE, 8, FALSE, FALSE, 0, 0},
        {"Tab past the end stops at the end", VK_TAB, FALSE, 8, FALSE, TRUE, -1, 1},
        {"Tab past the end, only the start stops", VK_TAB, FALSE, 8, TRUE, FALSE, -1, -2},
        {"Tab past the end, both stop", VK_TAB, FALSE, 8, TRUE, TRUE, -1, 1},
        {"Shift+Tab moves back", VK_TAB, TRUE, 4, FALSE, FALSE, 3, 0},
        {"Shift+Tab before the start wraps", VK_TAB, TRUE, 0, FALSE, FALSE, 8, 0},
        {"Shift+Tab before the start stops at the start", VK_TAB, TRUE, 0, TRUE, FALSE, -1, -1},
        {"Shift+Tab before the start, only the end stops", VK_TAB, TRUE, 0, FALSE, TRUE, -1, 2},
        {"Right to the neighbour", VK_RIGHT, FALSE, 3, FALSE, FALSE, 4, 0},
        {"Right off the row wraps to its first", VK_RIGHT, FALSE, 5, FALSE, FALSE, 3, 0},
        {"Right off the row stops at the end", VK_RIGHT, FALSE, 5, FALSE, TRUE, -1, 1},
        {"Right off the row, only the start stops", VK_RIGHT, FALSE, 5, TRUE, FALSE, -1, -2},
        {"Left to the neighbour", VK_LEFT, FALSE, 7, FALSE, FALSE, 6, 0},
        {"Left off the row wraps to its last", VK_LEFT, FALSE, 6, FALSE, FALSE, 8, 0},
        {"Left off the row stops at the start", VK_LEFT, FALSE, 6, TRUE, FALSE, -1, -1},
        {"Left off the row, only the end stops", VK_LEFT, FALSE, 6, FALSE, TRUE, -1, 2},
        {"Down to the next row", VK_DOWN, FALSE, 1, FALSE, FALSE, 4, 0},
        {"Up to the row above", VK_UP, FALSE, 8, FALSE, FALSE, 5, 0},
        {"Down from the last row finds nothing", VK_DOWN, FALSE, 7, FALSE, FALSE, -1, 0},
        {"Up from the first row finds nothing", VK_UP, FALSE, 0, TRUE, TRUE, -1, 0},
        {"Another key finds nothing", VK_HOME, FALSE, 4, FALSE, FALSE, -1, 0},
    };
    ElementSet set;
    MakeGrid(set);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedSeam<SHORT(int)> keys(g_frameworkSeams.asyncKeyState,
                                    [&](int vk) { return SHORT(vk == VK_SHIFT && c.shift ? 0x8000 : 0); });
        const Search s = Probe(set, c.key, set[c.current], kGridBounds, c.stopAtStart, c.stopAtEnd);
        EXPECT_EQ(c.found, s.found);
        EXPECT_EQ(c.overflow, s.overflow);
    }
}

TEST(RibbonNavigation, TabPassesOverWhatCannotTakeTheFocus)
{
    ElementSet set;
    MakeGrid(set);
    set[1]->m_tabStop = FALSE;
    set[2]->m_rect.SetRectEmpty();
    ScopedSeam<SHORT(int)> keys(g_frameworkSeams.asyncKeyState, [](int) { return SHORT(0); });
    EXPECT_EQ(3, Probe(set, VK_TAB, set[0], kGridBounds).found);
    // The only tab stop comes back to itself: nothing.
    ElementSet single;
    single.Add(CRect(10, 10, 40, 30));
    single.Add(CRect(50, 10, 80, 30))->m_tabStop = FALSE;
    EXPECT_EQ(-1, Probe(single, VK_TAB, single[0], kGridBounds).found);
}

TEST(RibbonNavigation, TabFromATabSkipsTheOtherTabs)
{
    std::vector<std::unique_ptr<CZUDPBaseRibbonElement>> owned;
    CZUDPRibbonElementArray elements;
    auto add = [&](CZUDPBaseRibbonElement* p, const CRect& rect) {
        p->m_rect = rect;
        owned.emplace_back(p);
        elements.Add(p);
        return p;
    };
    CZUDPBaseRibbonElement* pTab1 = add(new CZUDPRibbonTab, CRect(0, 0, 40, 20));
    add(new CZUDPRibbonTab, CRect(40, 0, 80, 20));
    CZUDPBaseRibbonElement* pButton = add(new CGridElement(CRect(0, 30, 30, 50)), CRect(0, 30, 30, 50));
    ScopedSeam<SHORT(int)> keys(g_frameworkSeams.asyncKeyState, [](int) { return SHORT(0); });
    int nOverflow = 99;
    EXPECT_EQ(pButton,
              CZUDPRibbonBar::FindNextFocusableElement(VK_TAB, elements, 0, 0, 200, 100, pTab1, FALSE, FALSE, nOverflow));
    EXPECT_EQ(0, nOverflow);
}

TEST(RibbonNavigation, SidewaysFromATallElementLooksAtItsMiddleThird)
{
    // A tall element at the left, a column of three small ones to its
    // right; the first of them (in order) lies level with its top.
    for (BOOL bLarge : {TRUE, FALSE}) {
        SCOPED_TRACE(bLarge ? "large" : "small");
        ElementSet set;
        CGridElement* pTall = set.Add(CRect(10, 10, 40, 70), bLarge);
        set.Add(CRect(50, 10, 80, 25));
        set.Add(CRect(50, 30, 80, 45));
        set.Add(CRect(50, 50, 80, 65));
        EXPECT_EQ(bLarge ? 2 : 1, Probe(set, VK_RIGHT, pTall, kGridBounds).found);
    }
    // A full-height element is cut the same way, whatever its mode.
    class CFullHeight : public CGridElement {
    public:
        using CGridElement::CGridElement;
        BOOL IsFullHeight() const override { return TRUE; }
    };
    CZUDPRibbonElementArray elements;
    CFullHeight tall(CRect(10, 10, 40, 70));
    CGridElement top(CRect(50, 10, 80, 25)), middle(CRect(50, 30, 80, 45));
    elements.Add(&tall);
    elements.Add(&top);
    elements.Add(&middle);
    int nOverflow = 99;
    EXPECT_EQ(&middle, CZUDPRibbonBar::FindNextFocusableElement(VK_RIGHT, elements, 0, 0, 130, 100, &tall, FALSE,
                                                                FALSE, nOverflow));
}

TEST(RibbonNavigation, UpAndDownSearchTwoColumnsLeftFirst)
{
    // Two elements above, with a gap of 9 pixels between them; the one
    // below has its centre in that gap, 5 pixels from the left one's edge.
    ElementSet set;
    set.Add(CRect(10, 10, 40, 30));
    set.Add(CRect(49, 10, 80, 30));
    CGridElement* pBelow = set.Add(CRect(24, 50, 64, 70));  // centre 44
    EXPECT_EQ(0, Probe(set, VK_UP, pBelow, kGridBounds).found);
    // A left hit that cannot take the focus leaves that row empty: the
    // right column's element on the same row is not taken either, and the
    // search widens until the left column has left the non-stop.
    set[0]->m_tabStop = FALSE;
    EXPECT_EQ(1, Probe(set, VK_UP, pBelow, kGridBounds).found);
    // Down from above into the one below.
    set[0]->m_tabStop = TRUE;
    EXPECT_EQ(2, Probe(set, VK_DOWN, set[1], kGridBounds).found);
}

TEST(RibbonNavigation, FindsNothingForAnEditedOrForeignCurrentElement)
{
    ElementSet set;
    MakeGrid(set);
    ScopedSeam<SHORT(int)> keys(g_frameworkSeams.asyncKeyState, [](int) { return SHORT(0); });
    // An element being edited keeps the arrows, but Tab still leaves it.
    set[4]->m_editing = TRUE;
    for (int key : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN})
        EXPECT_EQ(-1, Probe(set, key, set[4], kGridBounds).found) << key;
    EXPECT_EQ(5, Probe(set, VK_TAB, set[4], kGridBounds).found);
    // An element that is not in the list.
    CGridElement stranger(CRect(10, 10, 40, 30));
    int nOverflow = 99;
    EXPECT_EQ(nullptr, CZUDPRibbonBar::FindNextFocusableElement(VK_RIGHT, set.Array(), 0, 0, 130, 100, &stranger,
                                                                TRUE, TRUE, nOverflow));
    EXPECT_EQ(0, nOverflow);
}

TEST(RibbonNavigation, SidewaysFromOutsideTheBoundsEndsAfterOneRound)
{
    // The current element was scrolled out to the right of the bounds, at
    // a height where no element inside lies: the probe passes the bounds
    // once and the search ends instead of wrapping for ever.
    ElementSet set;
    MakeGrid(set);
    CGridElement* pOutside = set.Add(CRect(200, 200, 230, 220));
    for (int key : {VK_LEFT, VK_RIGHT}) {
        SCOPED_TRACE(key);
        const Search s = Probe(set, key, pOutside, kGridBounds);
        EXPECT_EQ(-1, s.found);
        EXPECT_EQ(0, s.overflow);
    }
    // Level with a row inside, it still lands on that row's first element
    // after the wrap.
    pOutside->m_rect = CRect(200, 40, 230, 60);
    EXPECT_EQ(3, Probe(set, VK_RIGHT, pOutside, kGridBounds).found);
}

TEST(RibbonNavigation, LargeModeIsNeitherSmallForm)
{
    CGridElement element(CRect(0, 0, 10, 10), TRUE);
    EXPECT_TRUE(CZUDPRibbonBar::IsLargeMode(&element));
    element.SetIntermediateMode();
    EXPECT_FALSE(CZUDPRibbonBar::IsLargeMode(&element));
    element.SetIntermediateMode(FALSE);
    element.SetCompactMode();
    EXPECT_FALSE(CZUDPRibbonBar::IsLargeMode(&element));
}

} // namespace
