#pragma once
// A modal dialog of an empty template in memory (100 x 50 dialog units,
// no controls, no font), for tests of what the dialog itself does.
#include "framework/win/Dialog.h"

#include <vector>

namespace trovtest {

class CEmptyTemplateDialog : public CDialog {
public:
    explicit CEmptyTemplateDialog(DWORD style)
    {
        m_template.assign(64, 0);
        DLGTEMPLATE* pTemplate = reinterpret_cast<DLGTEMPLATE*>(m_template.data());
        pTemplate->style = style;
        pTemplate->cx = 100;
        pTemplate->cy = 50;
        InitModalIndirect(pTemplate);
    }

private:
    std::vector<WORD> m_template;
};

} // namespace trovtest
