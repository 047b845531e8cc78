#pragma once
// A program whose application object is the library's workspace, running
// its own loop (CScriptedApp), its state below a company key the test
// gives (a key of its own below HKEY_CURRENT_USER\Software).  A program's
// next start is a new one of these with the same key.
#include "tests/common/ScriptedLoopWin.h"
#include "ui/foundation/ZUDPWorkspace.h"

namespace trovtest {

class CWorkspaceApp : public CScriptedApp, public CZUDPWorkspace {
public:
    explicit CWorkspaceApp(const CString& company) { SetRegistryKey(company); }
};

} // namespace trovtest
