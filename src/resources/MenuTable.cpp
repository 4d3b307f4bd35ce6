/*
 * Holds the command, main menu, context menu and accelerator tables as function-local statics.
 * Each table is built once on first use and lives for the whole process, so pointers returned by
 * the Find functions stay valid. Main-menu ids are resolved through CommandTable, while the
 * context-menu ids are resolved only by FindContextCommand's own table. Both lookups scan linearly
 * and return the first match.
 */
#include "resources/MenuTable.h"

#include "resources/CommandIds.h"

// ID_TURN_STYLE has an empty text, prompt and tooltip because it is used only on the toolbar.
// "(&X)"-style suffixes mark the mnemonic letter.
const std::vector<CommandInfo>& CommandTable() {
    static const std::vector<CommandInfo> table = {
        {ID_FILE_OPEN_DJVU, "ID_FILE_OPEN_DJVU", "Open DjVu File...", "Open DjVu file", "Open"},
        {ID_FILE_CLEAR_BOOKMARK, "ID_FILE_CLEAR_BOOKMARK", "Clear All Bookmark", "Remove all bookmark info",
         "Remove all bookmark"},
        {ID_FILE_IMPORT_BOOKMARK, "ID_FILE_IMPORT_BOOKMARK", "Import Bookmark...", "Load bookmark info from text file",
         "Import"},
        {ID_FILE_EXPORT_BOOKMARK, "ID_FILE_EXPORT_BOOKMARK", "Export Bookmark...", "Save bookmark info to text file",
         "Export"},
        {ID_FILE_SAVE_WITH_BOOKMARKS, "ID_FILE_SAVE_WITH_BOOKMARKS", "Save DjVu With Bookmark...",
         "Insert bookmark into DjVu and save it", "Save"},
        {ID_APP_EXIT, "ID_APP_EXIT", "Exit(&X)", "Quit the application", "Quit"},
        {ID_VIEW_TOOLBAR, "ID_VIEW_TOOLBAR", "Tool bar(&T)", "Activate or hide tool bar", "Toggle tool bar"},
        {ID_VIEW_STATUS_BAR, "ID_VIEW_STATUS_BAR", "Status bar(&S)", "Activate or hide status bar",
         "Toggle status bar"},
        {ID_VIEW_ZOOM_IN, "ID_VIEW_ZOOM_IN", "Zoom in", "Zoom in image", "Zoom in"},
        {ID_VIEW_FIT_PAGE, "ID_VIEW_FIT_PAGE", "Fit page", "Adjust Zoom to fit page", "Fit page"},
        {ID_VIEW_ZOOM_OUT, "ID_VIEW_ZOOM_OUT", "Zoom out", "Zoom out image", "Zoom out"},
        {ID_VIEW_FIRST_PAGE, "ID_VIEW_FIRST_PAGE", "First page", "Go to first page", "First page"},
        {ID_VIEW_PREV_PAGE, "ID_VIEW_PREV_PAGE", "Previous page", "Go to previous page", "Previous page"},
        {ID_VIEW_NEXT_PAGE, "ID_VIEW_NEXT_PAGE", "Next page", "Go to next page", "Next page"},
        {ID_VIEW_LAST_PAGE, "ID_VIEW_LAST_PAGE", "Last page", "Go to last page", "Last page"},
        {ID_VIEW_SHIFT_RIGHT, "ID_VIEW_SHIFT_RIGHT", "Shift right", "Shift page to right", "Shift right"},
        {ID_VIEW_SHIFT_LEFT, "ID_VIEW_SHIFT_LEFT", "Shift left", "Shift page to left", "Shift left"},
        {ID_APP_ABOUT, "ID_APP_ABOUT", "about Quillfern (&A)...", "Show info about this application", "about"},
        {ID_HELP_QUICK, "ID_HELP_QUICK", "Quick help", "Show Quick help", "Quick help"},
        {ID_TURN_STYLE, "ID_TURN_STYLE", "", "", ""},
    };
    // The table is initialised once, thread-safely, and never rebuilt.
    return table;
}

const CommandInfo* FindCommand(int id) {
    // A linear scan over about twenty entries; if an id were listed twice, its first entry would
    // be returned.
    for (const CommandInfo& command : CommandTable())
        if (command.id == id) return &command;
    return nullptr;
}

const std::vector<MenuColumn>& MainMenuTable() {
    // Each kSeparator entry becomes a separator. Every other id listed here has an entry in
    // CommandTable.
    static const std::vector<MenuColumn> menus = {
        {"File(&F)",
         {ID_FILE_OPEN_DJVU, kSeparator, ID_FILE_CLEAR_BOOKMARK, ID_FILE_IMPORT_BOOKMARK, ID_FILE_EXPORT_BOOKMARK,
          kSeparator, ID_FILE_SAVE_WITH_BOOKMARKS, kSeparator, ID_APP_EXIT}},
        {"View(&V)",
         {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, kSeparator, ID_VIEW_ZOOM_IN, ID_VIEW_FIT_PAGE, ID_VIEW_ZOOM_OUT,
          kSeparator, ID_VIEW_FIRST_PAGE, ID_VIEW_PREV_PAGE, ID_VIEW_NEXT_PAGE, ID_VIEW_LAST_PAGE, kSeparator,
          ID_VIEW_SHIFT_RIGHT, ID_VIEW_SHIFT_LEFT}},
        {"Help(&H)", {ID_APP_ABOUT, ID_HELP_QUICK}},
    };
    return menus;
}

const MenuColumn& BookmarkContextMenu() {
    static const MenuColumn menu = {"Context folder", {ID_BOOKMARK_APPEND, ID_BOOKMARK_DELETE, ID_BOOKMARK_RENAME}};
    return menu;
}

const CommandInfo* FindContextCommand(int id) {
    // This table is separate from CommandTable, so FindCommand returns null for these three ids.
    static const std::vector<CommandInfo> table = {
        {ID_BOOKMARK_APPEND, "ID_BOOKMARK_APPEND", "append", "", ""},
        {ID_BOOKMARK_DELETE, "ID_BOOKMARK_DELETE", "delete", "", ""},
        {ID_BOOKMARK_RENAME, "ID_BOOKMARK_RENAME", "rename", "", ""},
    };
    for (const CommandInfo& command : table)
        if (command.id == id) return &command;
    return nullptr;
}

const std::vector<Accelerator>& AcceleratorTable() {
    // None of these four ids is in CommandTable, so FindCommand returns null for them.
    static const std::vector<Accelerator> table = {
        {"Ctrl+N", ID_FILE_NEW},
        {"Ctrl+O", ID_FILE_OPEN},
        {"F6", ID_NEXT_PANE},
        {"Shift+F6", ID_PREV_PANE},
    };
    return table;
}
