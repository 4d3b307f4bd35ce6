#pragma once
// Command and control identifiers of the menus, the toolbar and the panes,
// and the numbers of the program's other resources.

enum CommandId {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_APP_EXIT = 57665,
    ID_APP_ABOUT = 57664,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
    ID_BOOKMARK_APPEND = 32771,
    ID_BOOKMARK_DELETE = 32772,
    ID_BOOKMARK_RENAME = 32773,
    ID_FILE_EXPORT_BOOKMARK = 32776,
    ID_FILE_IMPORT_BOOKMARK = 32777,
    ID_FILE_SAVE_WITH_BOOKMARKS = 32778,
    ID_FILE_OPEN_DJVU = 32779,
    ID_VIEW_ZOOM_IN = 32782,
    ID_VIEW_FIT_PAGE = 32783,
    ID_VIEW_ZOOM_OUT = 32784,
    ID_VIEW_FIRST_PAGE = 32785,
    ID_VIEW_PREV_PAGE = 32786,
    ID_PAGE_COMBO_GAP = 32787,
    ID_VIEW_NEXT_PAGE = 32788,
    ID_VIEW_LAST_PAGE = 32789,
    ID_VIEW_SHIFT_RIGHT = 32790,
    ID_VIEW_SHIFT_LEFT = 32791,
    ID_TURN_STYLE = 32792,
    ID_HELP_QUICK = 32793,
    ID_FILE_CLEAR_BOOKMARK = 32796,
    IDC_PAGE_COMBO = 143,
    ID_TURN_SMOOTH = 6000,
    ID_TURN_ROLLING = 6001,
    ID_TURN_NATURAL = 6002,
    ID_TURN_FAST = 6003,
    ID_TURN_LAST = 6010,  // the end of the range the style handler takes
};

// Notification of a selection change in a combo box, as routed to the view.
constexpr int kComboSelectionChanged = 1;

enum ResourceId {
    IDR_MAINFRAME = 128,          // main menu, accelerators, toolbar, window icon
    IDR_QUILFETYPE = 129,         // document icon
    IDB_BOOKMARK_TREE = 130,      // the tree's item pictures
    IDR_BOOKMARK_CONTEXT = 131,   // the tree's context menu
    IDC_CURSOR_ZOOM_IN = 133,
    IDC_CURSOR_SELECT = 134,
    IDC_CURSOR_GRAB = 135,
    IDC_CURSOR_ZOOM_OUT = 136,
    IDC_CURSOR_HAND = 138,
    IDB_ABOUT = 139,              // the about box's picture
    IDD_ABOUTBOX = 100,
    IDD_QUICK_HELP = 144,
    IDC_HELP_WEB = 1001,          // the quick-help dialog's "Help" button
    IDB_TOOLBAR_NORMAL = 140,
    IDB_TOOLBAR_HOT = 141,
    IDB_TOOLBAR_DISABLED = 142,
};

// Status-bar panes after the message pane.
enum IndicatorId {
    ID_INDICATOR_CAPS = 59137,
    ID_INDICATOR_NUM = 59138,
    ID_INDICATOR_SCRL = 59139,
};
