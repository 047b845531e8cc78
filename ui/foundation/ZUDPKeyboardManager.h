#pragma once
// The user's keyboard shortcuts: accelerator tables saved to the registry,
// loaded back and installed in place of the resource tables.  Static
// helpers give the shortcut text of a command and tell whether a key is
// taken; they work without a manager.  At most one manager exists; it
// publishes itself in g_keyboardManager.
//
// Registry: value "Accelerators" in the key "<base>ZUDKeyboard-<resource
// id>" (0 for the frame's table): 6 bytes per entry in table order: flags
// (FVIRTKEY, FNOINVERT, FSHIFT, FCONTROL, FALT), a padding byte, the key
// and the command (16 bits each).  An empty value is a table whose every
// key the user removed: it stays without keys.
#include "framework/win/DocTemplate.h"
#include "framework/win/FrameWnd.h"
#include "framework/String.h"
#include "framework/Object.h"

#include <vector>

class CZUDPKeyboardManager : public CObject {
public:
    CZUDPKeyboardManager();
    ~CZUDPKeyboardManager() override;

    // Loads the saved tables and installs them: one per document type with
    // a table (the resource id of its multi-document templates), then the
    // frame's (0; the given frame, else the main window when it is a
    // frame).  FALSE when a stored table cannot be read (the table in use
    // stays); tables never stored are no failure.
    BOOL LoadState(LPCTSTR lpszProfileName = nullptr, CFrameWnd* pDefaultFrame = nullptr);
    // Saves the same tables, each document type once; a table without
    // keys is saved as such.  TRUE.
    BOOL SaveState(LPCTSTR lpszProfileName = nullptr, CFrameWnd* pDefaultFrame = nullptr);
    // Puts back the resource tables of every document type and of the main
    // frame (its default accelerator id), also of those the user took every
    // key from; the tables they replace are destroyed.
    void RestoreOriginalAccelerators();

    // Builds a table of the entries and installs it for the template (or,
    // without one, for the frame); the new table is destroyed when it
    // cannot be installed.
    BOOL ReplaceAcceleratorTable(CMultiDocTemplate* pTemplate, LPACCEL lpAccel, int nSize,
                                 CFrameWnd* pDefaultFrame = nullptr);
    // Installs the table (null: no keys) for the template, and for every
    // frame showing one of its documents that still uses the template's
    // old table; every other template of the same resource id takes a copy
    // (one document type).  Without a template, for the frame (the main
    // frame when none).  The old tables are destroyed.  TRUE once
    // installed, also when there was no old table; FALSE without a frame.
    BOOL ReplaceAcceleratorHandle(CMultiDocTemplate* pTemplate, HACCEL hAccelNew, CFrameWnd* pDefaultFrame = nullptr);

    // One saved table: opened read-only; flags outside the accelerator
    // bits are dropped, entries for a blocked command (g_blockedCommands)
    // get command 0, and a value whose size is not a multiple of 6 is not
    // a table.  An empty value gives TRUE and no table (no keys).
    static BOOL LoadTableFromRegistry(const CString& strRegPath, UINT uiResId, HACCEL& hAccelTable);
    // A null table is written as an empty value.
    static BOOL SaveTableToRegistry(const CString& strRegPath, UINT uiResId, HACCEL hAccelTable);

    // Whether the frame, or the template, has a table of shortcuts the user
    // edits: the table in use, or none once the manager installed none in
    // its place (the user removed every key, in this run or before it): a
    // table without keys, which is saved as such, offered on the keyboard
    // page and given its resource keys back by a reset.
    static BOOL HasFrameTable(CFrameWnd* pFrame);
    static BOOL HasTemplateTable(CMultiDocTemplate* pTemplate);

    // The text of the first entry for the command in the frame's table.
    static BOOL GetCommandKeyText(UINT uiCmd, CString& str, CFrameWnd* pWndFrame = nullptr,
                                  BOOL bIsDefaultFrame = FALSE);
    // TRUE when the frame's table has an entry with the key and exactly
    // these flags.
    static BOOL IsKeyAssigned(BYTE fVirt, WORD key, CFrameWnd* pWndFrame, BOOL bIsDefaultFrame = FALSE);
    static BOOL IsPrintableKey(UINT nChar);
    static UINT VirtualKeyToUpperChar(UINT nChar);
    static void FreeAcceleratorCaches();

private:
    // The template takes the table (and the frames of its documents that
    // still use its old one); the old table is handed back.
    HACCEL InstallForTemplate(CMultiDocTemplate* pTemplate, HACCEL hAccelNew);
    void NoteFrameTable(CFrameWnd* pFrame, HACCEL hAccel);

    // The frames and templates whose table the manager replaced by none: a
    // frame by its object and window (a frame destroyed meanwhile is not
    // the one at the same address later), a template by its object.
    struct EmptiedFrame {
        CFrameWnd* pFrame;
        HWND hWnd;
    };
    std::vector<EmptiedFrame> m_emptiedFrames;
    std::vector<CMultiDocTemplate*> m_emptiedTemplates;
};

// The process-wide keyboard manager, null while none exists.
extern CZUDPKeyboardManager* g_keyboardManager;
