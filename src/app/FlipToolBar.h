#pragma once
// The frame's toolbar: the program's buttons with their true-colour pictures,
// the page-number box and the page-turn style button with its drop-down menu.

#include <QIcon>
#include <QPixmap>
#include <QToolBar>

#include <atomic>
#include <map>
#include <vector>

class CLumenpaneCtrlView;
class QActionGroup;
class QMenu;
class QToolButton;

class CFlipToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit CFlipToolBar(QWidget* parent = nullptr);

    // Lays out the buttons of the toolbar table: the command actions, the
    // page-number box in its gap and the style button.
    void LoadToolBar(const std::map<int, QAction*>& actions, QWidget* pageBox);
    // The pictures of every button from the normal, hot and disabled strips
    // (0: none); true when every requested strip was loaded.
    bool SetImageLists(int imageWidth, int normalBitmap, int hotBitmap, int disabledBitmap);
    bool LoadImageList(QIcon::Mode mode, int bitmapId, int imageWidth);

    // The style button was clicked: fill the menu it opens.
    void OnDropDown(int buttonId);
    void ShowTurnStyleMenu();
    // A style menu command, 6000 to 6010.
    void OnTurnStyle(int id);

    // Presses or releases a button (only the style button can be pressed).
    void CheckButton(int id, bool checked);
    bool IsButtonChecked(int id) const;
    // A disabled button is enabled again when the program is next idle.
    void EnableButton(int id, bool enabled);
    // The widget that shows the command's button, or null.
    QWidget* ButtonWidget(int id) const;
    QToolButton* TurnStyleButton() const { return m_pStyleButton; }
    QMenu* TurnStyleMenu() const { return m_pStyleMenu; }

    CLumenpaneCtrlView* m_pView = nullptr;
    // Read by the display worker to pick the driver of a turn.
    std::atomic<int> m_nTurnStyle{0};

private:
    void ApplyImages();
    void OnIdleUpdate();

    std::map<int, QAction*> m_buttons;
    std::map<QIcon::Mode, std::vector<QPixmap>> m_images;
    QToolButton* m_pStyleButton = nullptr;
    QMenu* m_pStyleMenu = nullptr;
    QActionGroup* m_pStyleChoices = nullptr;
    bool m_bIdleUpdatePending = false;
};
