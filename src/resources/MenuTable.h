#pragma once
// The program's commands as data: every command's id, item text, status-bar
// prompt and tooltip; the menus that list them; the tree's context menu; the
// keyboard accelerators. The menu builder and the tests read these tables.

#include <vector>

struct CommandInfo {
    int id;
    const char* name;     // the identifier's name, e.g. "ID_VIEW_NEXT_PAGE"
    const char* text;     // the menu item's text; empty for toolbar-only commands
    const char* prompt;   // shown in the status bar; empty for none
    const char* tooltip;  // shown by the toolbar; empty for none
};

// Ids 0 in a menu's item list are separators.
constexpr int kSeparator = 0;

struct MenuColumn {
    const char* title;
    std::vector<int> items;
};

struct Accelerator {
    const char* keys;  // in the toolkit's portable key-sequence form
    int id;
};

// Every command of the main menu and the toolbar, in menu order.
const std::vector<CommandInfo>& CommandTable();
// The command's entry, or null for an id that is not in the table.
const CommandInfo* FindCommand(int id);

// Menu 128: File, View, Help.
const std::vector<MenuColumn>& MainMenuTable();
// Menu 131: one popup with append, delete and rename.
const MenuColumn& BookmarkContextMenu();
const CommandInfo* FindContextCommand(int id);
// Accelerator table 128.
const std::vector<Accelerator>& AcceleratorTable();
