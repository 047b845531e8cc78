#pragma once
// The quick-access toolbar: a row of copies of ribbon elements that the
// user keeps at hand, optionally ended by its customize button.  Each copy
// points at the element it copies (its source, the top of the copy chain);
// when a source goes, its copies go with it, so a copy never reaches a
// freed element.
//
// What deleting a source does to the open popups lives here too: a popup
// that shows copies of the source (or that the source opened) is closed
// before the source is freed.
#include "ui/ribbon/ZUDPRibbonElements.h"

class CZUDPRibbonBar;

class CZUDPRibbonQuickAccessToolBar : public CZUDPRibbonElementGroup {
    DECLARE_DYNCREATE(CZUDPRibbonQuickAccessToolBar)
public:
    CZUDPRibbonQuickAccessToolBar() = default;
    ~CZUDPRibbonQuickAccessToolBar() override;

    // Items numbered with key tips: 1-9, 09-01, 0a-0z; later ones get none.
    enum { kMaxNumberedItems = 44 };

    // A new object of the element's class copies it and goes in before the
    // customize button (at the end without one); its source is the
    // element's source when it has one, else the element.  The key tips are
    // numbered again.  Null for null, for an element whose class cannot be
    // created by name, or for the customize button itself.
    CZUDPBaseRibbonElement* AddQuickAccessCopy(CZUDPBaseRibbonElement* pElement);
    // Deletes the item at the index (never the customize button); FALSE
    // outside the copies.
    BOOL RemoveQuickAccessCopy(int nIndex);
    // Deletes every copy whose source is the element or lies inside it (a
    // button's sub-items, a group's elements); the number removed.
    int RemoveCopiesOf(CZUDPBaseRibbonElement* pSource);
    // Deletes every copy whose source the test accepts; the number removed.
    // The bar forgets each copy and leaves key-tip mode before the first
    // one goes.
    template <class Test>
    int RemoveCopiesWhere(Test test)
    {
        int nRemoved = 0;
        for (int i = GetCopyCount() - 1; i >= 0; --i) {
            CZUDPBaseRibbonElement* pSource = m_arElements[i]->GetSourceElement();
            if (pSource != nullptr && test(pSource)) {
                RemoveQuickAccessCopy(i);
                ++nRemoved;
            }
        }
        return nRemoved;
    }
    // Items other than the customize button.
    int GetCopyCount() const { return GetCount() - (m_pCustomizeButton != nullptr ? 1 : 0); }
    // Gives every item but the customize button its numbered keys (menu
    // keys empty).
    void NumberQuickAccessKeyTips();
    // The keys of the item at a place from 0: "1".."9", "09".."01",
    // "0a".."0z", then empty.
    static CString KeysForIndex(int nIndex);

    // The button that ends the row (owned, always last); null removes it.
    void SetCustomizeButton(CZUDPBaseRibbonElement* pButton);
    CZUDPBaseRibbonElement* GetCustomizeButton() const { return m_pCustomizeButton; }

    // The ribbon that shows the toolbar (its parent window).
    CZUDPRibbonBar* GetRibbonBar() const;

    CZUDPBaseRibbonElement* m_pCustomizeButton = nullptr;  // one of m_arElements (the last)

private:
    // The ribbon lets go of the item before it is deleted.
    void ForgetItem(CZUDPBaseRibbonElement* pItem);
    // The top level's key tips end as the row changes.
    void EndKeyTipsOfTheRow();
};

// A source element is about to go: the quick-access copies of it (and of
// anything inside it) are removed from its ribbon, and every ribbon popup
// that shows copies of it, or was opened from it, is closed.  Elements of a
// popup or of the quick-access toolbar are copies and need none of this.
void RibbonSourceElementGoing(CZUDPBaseRibbonElement* pElement);
// The same for every element of a panel (and the panel a popup copies).
void RibbonSourcePanelGoing(CZUDPRibbonPanel* pPanel);
// The same for a category: its panels and elements, its tab, and any copy
// that names the category as its own.
void RibbonSourceCategoryGoing(CZUDPRibbonCategory* pCategory);
// Closes the ribbon popups of the thread whose content holds a copy of one
// of the elements or copies the panel; the number closed.
int CloseRibbonPopupsShowing(const CZUDPRibbonElementArray& sources, const CZUDPRibbonPanel* pPanel);
