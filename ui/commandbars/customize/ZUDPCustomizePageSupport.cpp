/*
 * Finds the customization host for a page and makes the strings the pages show. FindHost tries the
 * host it was given, then the parent sheet itself, and last wraps the library's sheet in an
 * adapter that forwards each call. The adapter is one static object bound again on each such
 * lookup, so a host obtained from it stands for the sheet found last, is not the caller's to
 * delete, and is usable only while that sheet lives.
 */
#include "ui/commandbars/customize/ZUDPCustomizePageSupport.h"

#include "framework/win/DocTemplate.h"
#include "framework/win/PropertySheet.h"
#include "framework/win/WinApp.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/ZUDPUserTool.h"
#include "ui/commandbars/customize/ZUDPCustomizePageHost.h"
#include "ui/commandbars/customize/ZUDPToolbarCustomize.h"

namespace customize_pages {

namespace {

// The customization sheet as a page host: its catalogue and hooks.
class CSheetPageHost : public CZUDPCustomizePageHost {
public:
    // The default argument is left to the base declaration; calls through the host interface use
    // that one.
    void FillCategoriesComboBox(CComboBox& wndCategory, BOOL bAddEmpty) override
    {
        m_pSheet->FillCategoriesComboBox(wndCategory, bAddEmpty);
    }
    void FillAllCommandsList(CListBox& wndListOfCommands) override { m_pSheet->FillAllCommandsList(wndListOfCommands); }
    LPCTSTR GetCommandName(UINT uiCmd) override { return m_pSheet->GetCommandName(uiCmd); }
    UINT GetCustomizeFlags() const override { return m_pSheet->GetFlags(); }
    BOOL OnAssignKey(ACCEL* pAccel) override { return m_pSheet->OnAssignKey(pAccel); }
    void OnInitToolsPage() override { m_pSheet->OnInitToolsPage(); }
    void OnBeforeChangeTool(CZUDPUserTool* pSelTool) override { m_pSheet->OnBeforeChangeTool(pSelTool); }
    void OnAfterChangeTool(CZUDPUserTool* pSelTool) override { m_pSheet->OnAfterChangeTool(pSelTool); }
    BOOL CheckToolsValidity(const CObList& lstTools) override { return m_pSheet->CheckToolsValidity(lstTools); }

    // Not owned. FindHost sets it before handing the adapter out, and the forwarding methods use
    // it without a null check.
    CZUDPToolbarCustomize* m_pSheet = nullptr;
};

} // namespace

CString DocTemplateString(const CDocTemplate* pTemplate, int index)
{
    CString str;
    if (pTemplate != nullptr)
        pTemplate->GetDocString(str, CDocTemplate::DocStringIndex(index));
    return str;
}

CZUDPCustomizePageHost* FindHost(CZUDPCustomizePageHost* pGiven, const CPropertyPage* pPage)
{
    if (pGiven != nullptr)
        return pGiven;
    CPropertySheet* pSheet = pPage != nullptr ? pPage->GetParentSheet() : nullptr;
    // A sheet that implements the host interface itself is preferred, so its own overrides are
    // reached without the adapter. A page with no parent sheet leaves pSheet null; both casts then
    // give null and so does the function.
    if (auto* pHost = dynamic_cast<CZUDPCustomizePageHost*>(pSheet))
        return pHost;
    // The library's sheet answers through an adapter; one sheet is open at
    // a time, so one adapter bound to it serves every page.
    if (auto* pCustomize = dynamic_cast<CZUDPToolbarCustomize*>(pSheet)) {
        static CSheetPageHost s_sheetHost;
        s_sheetHost.m_pSheet = pCustomize;
        return &s_sheetHost;
    }
    return nullptr;
}

CString CommandText(const CZUDPToolbarButton* pButton, const CObList& category, BOOL bAllCommands)
{
    if (pButton == nullptr)
        return CString();
    if (pButton->menuPath.IsEmpty())
        return pButton->text;
    // In the all-commands category the path is used without counting, so the category list is not
    // walked.
    if (bAllCommands)
        return pButton->menuPath;
    // Two commands of one text in a category are told apart by their path.
    int nSameText = 0;
    // The walk meets the button itself when it belongs to the category, so a count of 1 means its
    // text is unique and 2 or more means the path is needed. Entries that are not toolbar buttons
    // are passed over.
    for (POSITION pos = category.GetHeadPosition(); pos != nullptr;) {
        auto* pOther = dynamic_cast<const CZUDPToolbarButton*>(category.GetNext(pos));
        if (pOther != nullptr && pOther->text == pButton->text)
            ++nSameText;
    }
    return nSameText > 1 ? pButton->menuPath : pButton->text;
}

CString LoadLibraryString(UINT uiId)
{
    CString str;
    str.LoadString(uiId);
    return str;
}

} // namespace customize_pages
