// Resource identifiers of app.rc.
#define IDI_APP        101
#define IDC_APP        102
#define IDD_ABOUTBOX   103
#define IDM_SAVE       104
#define IDM_EXIT       105
#define IDM_ABOUT      106
#define IDS_APP_TITLE  107
#define IDC_STATIC     -1
