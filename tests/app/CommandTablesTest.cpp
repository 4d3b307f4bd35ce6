// The menus, accelerators and the toolbar as the frame builds them from the tables.

#include <QComboBox>
#include <QMenuBar>
#include <QToolButton>

#include "AppFixture.h"
#include "app/FlipToolBar.h"
#include "app/MainFrame.h"
#include "resources/Artwork.h"
#include "resources/CommandIds.h"
#include "resources/MenuTable.h"
#include "resources/ToolbarTable.h"

using CommandTables = AppFixture;

namespace {

// One row per menu entry, in the order the menus show them. Id 0 marks a separator, for which
// text, prompt and tooltip are not compared.
struct ExpectedItem {
    const char* menu;
    const char* text;  // empty: a separator
    int id;
    const char* prompt;
    const char* tooltip;
};

// Ids are written as plain numbers, so the test pins the values behind the command constants and
// not only their names. The rows run through three top menus: 9 File rows, 14 View rows and 2 Help
// rows, 25 in all.
const ExpectedItem kMenu128[] = {
    {"File(&F)", "Open DjVu File...", 32779, "Open DjVu file", "Open"},
    {"File(&F)", "", 0, "", ""},
    {"File(&F)", "Clear All Bookmark", 32796, "Remove all bookmark info", "Remove all bookmark"},
    {"File(&F)", "Import Bookmark...", 32777, "Load bookmark info from text file", "Import"},
    {"File(&F)", "Export Bookmark...", 32776, "Save bookmark info to text file", "Export"},
    {"File(&F)", "", 0, "", ""},
    {"File(&F)", "Save DjVu With Bookmark...", 32778, "Insert bookmark into DjVu and save it", "Save"},
    {"File(&F)", "", 0, "", ""},
    {"File(&F)", "Exit(&X)", 57665, "Quit the application", "Quit"},
    {"View(&V)", "Tool bar(&T)", 59392, "Activate or hide tool bar", "Toggle tool bar"},
    {"View(&V)", "Status bar(&S)", 59393, "Activate or hide status bar", "Toggle status bar"},
    {"View(&V)", "", 0, "", ""},
    {"View(&V)", "Zoom in", 32782, "Zoom in image", "Zoom in"},
    {"View(&V)", "Fit page", 32783, "Adjust Zoom to fit page", "Fit page"},
    {"View(&V)", "Zoom out", 32784, "Zoom out image", "Zoom out"},
    {"View(&V)", "", 0, "", ""},
    {"View(&V)", "First page", 32785, "Go to first page", "First page"},
    {"View(&V)", "Previous page", 32786, "Go to previous page", "Previous page"},
    {"View(&V)", "Next page", 32788, "Go to next page", "Next page"},
    {"View(&V)", "Last page", 32789, "Go to last page", "Last page"},
    {"View(&V)", "", 0, "", ""},
    {"View(&V)", "Shift right", 32790, "Shift page to right", "Shift right"},
    {"View(&V)", "Shift left", 32791, "Shift page to left", "Shift left"},
    {"Help(&H)", "about Quillfern (&A)...", 57664, "Show info about this application", "about"},
    {"Help(&H)", "Quick help", 32793, "Show Quick help", "Quick help"},
};

}  // namespace

// Every top menu is flattened into one list of (menu title, item) pairs, so a single index walks
// all 25 rows. The size check comes first, so an item added or dropped anywhere fails before any
// row is compared.
TEST_F(CommandTables, TheMenuBarHoldsMenu128ItemByItem) {
    std::vector<std::pair<QString, QAction*>> shown;
    for (QAction* top : Frame()->menuBar()->actions())
        for (QAction* item : top->menu()->actions()) shown.emplace_back(top->text(), item);
    ASSERT_EQ(shown.size(), std::size(kMenu128));
    for (size_t i = 0; i < shown.size(); ++i) {
        const ExpectedItem& expected = kMenu128[i];
        QAction* item = shown[i].second;
        EXPECT_EQ(shown[i].first.toStdString(), expected.menu) << i;
        if (expected.id == 0) {
            EXPECT_TRUE(item->isSeparator()) << i;
            continue;
        }
        EXPECT_EQ(item->text().toStdString(), expected.text) << i;
        // The command id is stored as the action's data, which links a menu item to its command.
        EXPECT_EQ(item->data().toInt(), expected.id) << i;
        EXPECT_EQ(item->statusTip().toStdString(), expected.prompt) << i;
        EXPECT_EQ(item->toolTip().toStdString(), expected.tooltip) << i;
        // No menu item carries a key itself. Keys live only on the frame's own actions, which the
        // next test checks.
        EXPECT_TRUE(item->shortcut().isEmpty()) << "no key is bound to " << expected.text;
    }
}

// This counts the key of every action attached directly to the frame. A count above one would mean
// a key bound twice, and any key missing from the four expected ones fails the comparison of the
// whole map.
TEST_F(CommandTables, OnlyTheFrameworkCommandsHaveKeys) {
    std::map<std::string, int> keys;
    for (QAction* action : Frame()->actions())
        if (!action->shortcut().isEmpty()) keys[action->shortcut().toString().toStdString()]++;
    const std::map<std::string, int> expected = {{"Ctrl+N", 1}, {"Ctrl+O", 1}, {"F6", 1}, {"Shift+F6", 1}};
    EXPECT_EQ(keys, expected);
}

// The test walks the toolbar table in order. Id 0 is a separator. Two ids stand for embedded
// widgets, the page-number box and the style button, rather than commands. Every other id must
// reuse the very action the menus use, and it must have an icon. Reported positions are one-based.
TEST_F(CommandTables, TheToolbarHasItsTwentyPositionsInOrder) {
    CFlipToolBar* toolbar = Frame()->m_wndToolBar;
    const QList<QAction*> positions = toolbar->actions();
    const auto& table = ToolbarTable();
    // The widget positions also have actions on the toolbar, so the toolbar's action list and the
    // table match one to one.
    ASSERT_EQ(positions.size(), static_cast<qsizetype>(table.size()));
    for (size_t i = 0; i < table.size(); ++i) {
        QAction* position = positions[static_cast<qsizetype>(i)];
        const int id = table[i].id;
        if (id == 0) {
            EXPECT_TRUE(position->isSeparator()) << "position " << i + 1;
        } else if (id == ID_PAGE_COMBO_GAP) {
            EXPECT_EQ(toolbar->widgetForAction(position), Frame()->m_wndPageCombo);
        } else if (id == ID_TURN_STYLE) {
            EXPECT_EQ(toolbar->widgetForAction(position), toolbar->TurnStyleButton());
        } else {
            EXPECT_EQ(position, Frame()->CommandAction(id)) << "position " << i + 1;
            EXPECT_FALSE(position->icon().isNull()) << "position " << i + 1;
        }
    }
    // The page-number box sits between "Previous page" and "Next page" in a 57-pixel gap.
    EXPECT_EQ(Frame()->m_wndPageCombo->width(), 57);
    // The page box only offers its list; it does not take a typed page number.
    EXPECT_FALSE(Frame()->m_wndPageCombo->isEditable());
    // The style button has neither a tooltip nor a prompt.
    EXPECT_TRUE(toolbar->TurnStyleButton()->toolTip().isEmpty());
    EXPECT_TRUE(toolbar->TurnStyleButton()->statusTip().isEmpty());
}

// Each strip (normal, hot, disabled) is one row of square pictures side by side. Its bottom-left
// pixel holds the colour treated as transparent.
TEST_F(CommandTables, TheToolbarStripsHoldFourteenPicturesWithTheirTransparentColour) {
    for (int id : {IDB_TOOLBAR_NORMAL, IDB_TOOLBAR_HOT, IDB_TOOLBAR_DISABLED}) {
        const QImage strip = LoadBitmapResource(id);
        ASSERT_FALSE(strip.isNull()) << id;
        EXPECT_EQ(strip.width(), kToolbarImageCount * kToolbarImageSize) << id;
        EXPECT_EQ(strip.height(), kToolbarImageSize) << id;
        // qRgb carries full alpha, so the loaded strip still holds that colour as an opaque pixel.
        // The colour is removed only when icons are made from the strip.
        EXPECT_EQ(strip.pixel(0, strip.height() - 1), qRgb(212, 208, 200)) << id;
    }
    // The transparent colour does not show: the picture of "Open" has clear corners and an opaque middle.
    const QImage open = Frame()->CommandAction(ID_FILE_OPEN_DJVU)->icon().pixmap(25, 25).toImage();
    // In the 25x25 pixmap, the bottom-left corner is fully clear and the centre is opaque.
    EXPECT_EQ(qAlpha(open.pixel(0, 24)), 0);
    EXPECT_EQ(qAlpha(open.pixel(12, 14)), 255);
}

// A plain TEST with no fixture, because the artwork loaders need no frame. Each cursor must be a
// 32x32 bitmap cursor.
TEST(Artwork, EveryCursorIconAndTreePictureIsThere) {
    for (int id : {IDC_CURSOR_ZOOM_IN, IDC_CURSOR_SELECT, IDC_CURSOR_GRAB, IDC_CURSOR_ZOOM_OUT, IDC_CURSOR_HAND}) {
        const QCursor cursor = LoadCursorResource(id);
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << id;
        EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32)) << id;
    }
    // An unknown id falls back to the arrow cursor instead of giving an empty or invalid cursor.
    EXPECT_EQ(LoadCursorResource(999).shape(), Qt::ArrowCursor);
    for (int id : {IDR_MAINFRAME, IDR_QUILFETYPE}) EXPECT_FALSE(LoadIconResource(id).isNull()) << id;

    // Seven 16 x 16 pictures; the first, a yellow folder on white, is the one shown.
    const QImage tree = LoadBitmapResource(IDB_BOOKMARK_TREE);
    ASSERT_EQ(tree.size(), QSize(7 * 16, 16));
    // Pixel (8,10) lies inside the first 16-pixel picture, and (0,0) is its top-left corner.
    EXPECT_EQ(tree.pixel(8, 10), qRgb(240, 200, 60));
    EXPECT_EQ(tree.pixel(0, 0), qRgb(255, 255, 255));
}
