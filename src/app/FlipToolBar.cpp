/*
 * Builds the toolbar from the toolbar table, cuts each button's pictures out of bitmap strips and
 * runs the page-turn style button with its drop-down menu. LoadToolBar fills m_buttons, which
 * ApplyImages, ButtonWidget and the idle re-enable read, so it must run before SetImageLists. The
 * style menu is rebuilt each time it opens; a choice goes through OnTurnStyle, which sets
 * m_nTurnStyle and the view's animate flag and presses the button when animation is off.
 */
#include "app/FlipToolBar.h"

#include <QActionGroup>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include "app/CheckMarkMenuStyle.h"
#include "resources/Artwork.h"
#include "resources/CommandIds.h"
#include "resources/ToolbarTable.h"
#include "viewer/LumenpaneCtrlView.h"

CFlipToolBar::CFlipToolBar(QWidget* parent) : QToolBar(parent) {
    m_pStyleMenu = new QMenu(this);
    auto* menuStyle = new CheckMarkMenuStyle;
    // setStyle does not take ownership of the style; parenting it to the menu deletes it along
    // with the menu.
    menuStyle->setParent(m_pStyleMenu);
    m_pStyleMenu->setStyle(menuStyle);
    // One style at a time: the items are exclusive choices. The menu's items
    // leave the group as they are deleted, each time the menu is filled again.
    m_pStyleChoices = new QActionGroup(m_pStyleMenu);
    m_pStyleChoices->setExclusive(true);
    m_pStyleButton = new QToolButton(this);
    // Pressed while page turns are not animated; OnTurnStyle keeps it in step.
    m_pStyleButton->setCheckable(true);
    // A click anywhere on the button opens the menu; it sends no command of its own.
    m_pStyleButton->setPopupMode(QToolButton::InstantPopup);
    m_pStyleButton->setMenu(m_pStyleMenu);
    m_pStyleButton->setAutoRaise(true);
    // Filling the menu just before it opens keeps its check on the current style.
    connect(m_pStyleMenu, &QMenu::aboutToShow, this, [this] { OnDropDown(ID_TURN_STYLE); });
}

void CFlipToolBar::LoadToolBar(const std::map<int, QAction*>& actions, QWidget* pageBox) {
    for (const ToolbarButton& button : ToolbarTable()) {
        // Id 0 is a separator; an id with no action in the map gets no button and no m_buttons
        // entry.
        if (button.id == 0) {
            addSeparator();
        } else if (button.id == ID_PAGE_COMBO_GAP) {
            if (pageBox) m_buttons[button.id] = addWidget(pageBox);
        } else if (button.id == ID_TURN_STYLE) {
            m_buttons[button.id] = addWidget(m_pStyleButton);
        } else if (auto found = actions.find(button.id); found != actions.end()) {
            addAction(found->second);
            m_buttons[button.id] = found->second;
        }
    }
}

// The normal strip is required; a zero id skips the hot or disabled strip, and the first failing
// load stops the later ones, yet the pictures loaded so far are still applied.
bool CFlipToolBar::SetImageLists(int imageWidth, int normalBitmap, int hotBitmap, int disabledBitmap) {
    bool complete = LoadImageList(QIcon::Normal, normalBitmap, imageWidth);
    if (complete && hotBitmap) complete = LoadImageList(QIcon::Active, hotBitmap, imageWidth);
    if (complete && disabledBitmap) complete = LoadImageList(QIcon::Disabled, disabledBitmap, imageWidth);
    ApplyImages();
    return complete;
}

// The strip holds the pictures side by side; its bottom-left pixel gives the transparent colour.
bool CFlipToolBar::LoadImageList(QIcon::Mode mode, int bitmapId, int imageWidth) {
    const QImage strip = LoadBitmapResource(bitmapId);
    if (strip.isNull() || imageWidth <= 0) return false;
    const QRgb key = strip.pixel(0, strip.height() - 1);
    const QPixmap masked = MaskedPixmap(strip, key);
    std::vector<QPixmap> images;
    // Whole pictures only: a 100-pixel strip with 16-pixel pictures gives 6, and the last 4
    // columns are dropped.
    for (int i = 0; i < strip.width() / imageWidth; ++i)
        images.push_back(masked.copy(i * imageWidth, 0, imageWidth, strip.height()));
    m_images[mode] = std::move(images);
    return true;
}

void CFlipToolBar::ApplyImages() {
    const auto normal = m_images.find(QIcon::Normal);
    // Without the normal strip no button gets a picture.
    if (normal == m_images.end()) return;
    for (const ToolbarButton& button : ToolbarTable()) {
        if (button.image < 0 || button.image >= static_cast<int>(normal->second.size())) continue;
        QIcon icon;
        // Hot and disabled pictures are added only where their strip is long enough for the
        // button's index.
        for (const auto& [mode, images] : m_images)
            if (button.image < static_cast<int>(images.size())) icon.addPixmap(images[button.image], mode);
        if (button.id == ID_TURN_STYLE) {
            m_pStyleButton->setIcon(icon);
        } else if (auto found = m_buttons.find(button.id); found != m_buttons.end() && button.id != ID_PAGE_COMBO_GAP) {
            // Reached only for command buttons; the page-number box gets no picture.
            found->second->setIcon(icon);
            // Menus that show the same action show it without the picture.
            found->second->setIconVisibleInMenu(false);
        }
    }
}

void CFlipToolBar::OnDropDown(int buttonId) {
    if (buttonId == ID_TURN_STYLE) ShowTurnStyleMenu();
}

void CFlipToolBar::ShowTurnStyleMenu() {
    // The items made on the last opening go with the clear, so each opening starts from an empty
    // menu.
    m_pStyleMenu->clear();
    for (const TurnStyleItem& style : TurnStyleTable()) {
        QAction* item = m_pStyleMenu->addAction(QString::fromLatin1(style.text));
        item->setCheckable(true);
        item->setActionGroup(m_pStyleChoices);
        item->setChecked(style.value == m_nTurnStyle.load());
        const int id = style.id;
        connect(item, &QAction::triggered, this, [this, id] { OnTurnStyle(id); });
    }
}

void CFlipToolBar::OnTurnStyle(int id) {
    if (!m_pView) return;
    // A style chosen while a turn is recorded or running is dropped.
    if (m_pView->m_turn.m_bTurning == 1) return;
    if (id >= ID_TURN_SMOOTH && id <= ID_TURN_FAST) {
        // ID_TURN_SMOOTH stores 0; only ID_TURN_FAST turns animation off.
        m_nTurnStyle = id - ID_TURN_SMOOTH;
        m_pView->m_turn.m_bAnimate = id == ID_TURN_FAST ? 0 : 1;
    }
    // Runs for every id that gets past the turning check, also one outside the range, so the
    // button follows the view's animate flag.
    CheckButton(ID_TURN_STYLE, m_pView->m_turn.m_bAnimate != 1);
}

void CFlipToolBar::CheckButton(int id, bool checked) {
    if (id == ID_TURN_STYLE) m_pStyleButton->setChecked(checked);
}

bool CFlipToolBar::IsButtonChecked(int id) const { return id == ID_TURN_STYLE && m_pStyleButton->isChecked(); }

QWidget* CFlipToolBar::ButtonWidget(int id) const {
    const auto found = m_buttons.find(id);
    return found == m_buttons.end() ? nullptr : widgetForAction(found->second);
}

void CFlipToolBar::EnableButton(int id, bool enabled) {
    if (QWidget* button = ButtonWidget(id)) button->setEnabled(enabled);
    // Only a disable schedules the idle pass, and the flag folds several disables into one
    // zero-delay timer.
    if (enabled || m_bIdleUpdatePending) return;
    m_bIdleUpdatePending = true;
    QTimer::singleShot(0, this, &CFlipToolBar::OnIdleUpdate);
}

// Every command of the toolbar has a handler, so at idle time every button is enabled.
void CFlipToolBar::OnIdleUpdate() {
    m_bIdleUpdatePending = false;
    for (const auto& [id, action] : m_buttons)
        if (QWidget* button = widgetForAction(action)) button->setEnabled(true);
}
