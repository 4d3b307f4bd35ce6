#pragma once
// Toolbar 128 and the page-turn style menu as data.

#include <vector>

struct ToolbarButton {
    int id;     // 0: a separator
    int image;  // index into the 14 pictures of the strips; -1 for separators
};

struct TurnStyleItem {
    int value;  // the style stored in the toolbar
    int id;     // the menu command
    const char* text;
    int animate;  // whether page moves are animated in this style
};

constexpr int kToolbarImageSize = 25;
constexpr int kToolbarImageCount = 14;
constexpr int kPageComboGapWidth = 57;
// The bottom edge of the page-number box's rectangle in the toolbar: how far its list drops down.
constexpr int kPageComboListBottom = 252;

// The 20 positions of the toolbar, in order.
const std::vector<ToolbarButton>& ToolbarTable();
// Smooth, Rolling, Natural, Fast-Turn, in the order of their values.
const std::vector<TurnStyleItem>& TurnStyleTable();
