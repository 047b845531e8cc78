#pragma once
// String resources of the element tests (one block of the string table:
// 7104 to 7119).
#define IDS_BASE_TEST_COPY 7110
#define IDS_BASE_TEST_SAVE_CLOSE 7111
#define IDS_BASE_TEST_PROMPT_ONLY 7112
#define IDS_BASE_TEST_MISSING 7119
