/*
 * Defines the toolbar's button layout and the turn-style choices. Both tables are built once on
 * first use and returned by reference.
 */
#include "resources/ToolbarTable.h"

#include "pageturn/PageTurn.h"
#include "resources/CommandIds.h"

const std::vector<ToolbarButton>& ToolbarTable() {
    // Each entry is a command id and its picture index in the strip; {0, -1} entries are
    // separators. The picture indices run from 0 to 13 in order, with no gaps.
    static const std::vector<ToolbarButton> table = {
        {ID_APP_ABOUT, 0},        {0, -1},
        {ID_FILE_OPEN_DJVU, 1},   {0, -1},
        {ID_VIEW_ZOOM_IN, 2},     {ID_VIEW_FIT_PAGE, 3},   {ID_VIEW_ZOOM_OUT, 4},  {0, -1},
        {ID_VIEW_FIRST_PAGE, 5},  {ID_VIEW_PREV_PAGE, 6},  {0, -1},
        {ID_PAGE_COMBO_GAP, 7},   {ID_VIEW_NEXT_PAGE, 8},  {ID_VIEW_LAST_PAGE, 9}, {0, -1},
        {ID_VIEW_SHIFT_RIGHT, 10}, {ID_VIEW_SHIFT_LEFT, 11}, {0, -1},
        {ID_TURN_STYLE, 12},      {ID_HELP_QUICK, 13},
    };
    return table;
}

const std::vector<TurnStyleItem>& TurnStyleTable() {
    // Each entry ties a turn style to its command id, within ID_TURN_SMOOTH..ID_TURN_LAST, and to
    // its label. The last field is 1 for the first three styles and 0 for Fast-Turn.
    static const std::vector<TurnStyleItem> table = {
        {TURN_STYLE_SMOOTH, ID_TURN_SMOOTH, "Smooth", 1},
        {TURN_STYLE_ROLLING, ID_TURN_ROLLING, "Rolling", 1},
        {TURN_STYLE_NATURAL, ID_TURN_NATURAL, "Natural", 1},
        {TURN_STYLE_FAST, ID_TURN_FAST, "Fast-Turn", 0},
    };
    return table;
}
