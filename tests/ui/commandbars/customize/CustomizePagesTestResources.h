#pragma once
// Ids of the customization page tests' resources (outside the library's
// range).
#define IDR_TEST_TOOL_ARGUMENTS 350      // the arguments menu of the Tools page
#define ID_TEST_ARG_FILE_PATH 35001      // its items; each string is what it types
#define ID_TEST_ARG_LINE 35002
#define IDR_TEST_TOOL_DIRECTORIES 351
#define ID_TEST_DIR_PROJECT 35011
#define IDR_TEST_CONTEXT_MENU 353        // a context menu registered by name
#define ID_TEST_CONTEXT_CONNECT 35021
#define ID_TEST_CONTEXT_DISCONNECT 35022
#define IDR_TEST_KEYS_FRAME 354          // a frame's menu (File, Edit) and its keys: Ctrl+N New, Ctrl+O Open
#define IDR_TEST_KEYS_DOC 355            // a document type's menu (File, Log, Window) and its key: Ctrl+N New
#define ID_TEST_KEYS_CLEAR 35031         // the document type's Log > Clear, which has no key
#define IDR_TEST_RESET_FRAME 356         // a frame's menu (File, Edit, Help), which the Menu page resets
#define IDR_TEST_RESET_DOC 357           // a document type's menu (File, Log, View, Window), the same
#define IDR_TEST_KEPT_CONTEXT 358        // a context menu (Connect, Disconnect, Restart) the Menu page edits
#define ID_TEST_CONTEXT_RESTART 35023
