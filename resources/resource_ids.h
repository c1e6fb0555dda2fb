// Resource and control ids, shared by the code and linemeasure.rc.
#pragma once

// Dialog templates and the icon.
#define IDD_MAIN 101
#define IDD_ABOUT 102
#define IDI_APP 103
#define IDD_RESULTS 104

// Main window.
#define IDC_NAME 1000
#define IDC_BROWSE 1001
#define IDC_START 1002
#define IDC_EXCLUDE_COMMENTS 1003
#define IDC_EXCLUDE_RESOURCE 1004
#define IDC_EXCLUDE_HEADER 1005
#define IDC_EXCLUDE_DEF 1006
#define IDC_ABOUT 1007
#define IDC_EXCLUDE_BLANK 1013
#define IDC_EXCLUDE_GENERATED 1015
#define IDC_BASELINE 1016         // 比較元: the old side of a diff count
#define IDC_BASELINE_BROWSE 1017  // its "..."
#define IDC_IGNORE_BLANKS 1018    // a diff compares lines without spaces and tabs
// The menu of a "..." button: a file or a folder.
#define IDM_CHOOSE_FILE 1019
#define IDM_CHOOSE_FOLDER 1020

// About box.
#define IDC_ABOUT_TITLE 1008
#define IDC_ABOUT_VERSION 1010

// Results window.
#define IDC_RESULT_TEXT 1000
#define IDC_COPY 1012
#define IDC_COPY_FILES 1014
#define IDC_RESULT_VIEWS 1030
#define IDC_RESULT_LIST 1031

// String table: the first line of a message, then the second lines that say
// why a count did not take place ("%s" stands for the name, or the list of
// extensions read).
#define IDS_NO_MEMORY 1
#define IDS_BAD_NAME 2
#define IDS_COUNT_FAILED 3
#define IDS_COUNT_CANCELLED 4
#define IDS_WHY_EMPTY 5
#define IDS_WHY_TOO_LONG 6
#define IDS_WHY_UNKNOWN_KIND 7
#define IDS_WHY_CANNOT_OPEN 8
#define IDS_WHY_NO_DESCRIPTORS 9
#define IDS_WHY_READ_ERROR 10
#define IDS_WHY_NOT_XML 11

// The "..." buttons' menu and the folder dialog.
#define IDS_CHOOSE_FILE 12
#define IDS_CHOOSE_FOLDER 13
#define IDS_FOLDER_TITLE 14
