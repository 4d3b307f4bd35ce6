// The frame's menu bar, accelerators and status bar, built from the command tables.

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

#include "app/FlipToolBar.h"
#include "app/MainFrame.h"
#include "platform/LockKeys.h"
#include "resources/CommandIds.h"
#include "resources/MenuTable.h"
#include "resources/StringTable.h"

// Null for an id the command table lacks. The texts are read in the local 8-bit encoding and the
// id is kept as the action's data; a later call with the same id replaces the map entry.
QAction* CMainFrame::MakeCommandAction(int id) {
    const CommandInfo* command = FindCommand(id);
    if (!command) return nullptr;
    auto* action = new QAction(QString::fromLocal8Bit(command->text), this);
    action->setData(id);
    action->setStatusTip(QString::fromLocal8Bit(command->prompt));
    action->setToolTip(QString::fromLocal8Bit(command->tooltip));
    // Triggering it goes through OnCommand's routing, as an accelerator does.
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    m_actions[id] = action;
    return action;
}

QAction* CMainFrame::CommandAction(int id) const {
    const auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

void CMainFrame::BuildMenus() {
    // Every action exists before the menus are filled, so the lookups below find them; a menu id
    // with no action is left out.
    for (const CommandInfo& command : CommandTable()) MakeCommandAction(command.id);
    for (const MenuColumn& column : MainMenuTable()) {
        QMenu* menu = menuBar()->addMenu(QString::fromLocal8Bit(column.title));
        for (int id : column.items) {
            if (id == kSeparator) menu->addSeparator();
            else if (QAction* action = CommandAction(id)) menu->addAction(action);
        }
    }
    // The toolbar and status-bar items carry a check mark while their bar is shown.
    for (int id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR})
        if (QAction* action = CommandAction(id)) action->setCheckable(true);
    if (QAction* toolbarItem = CommandAction(ID_VIEW_TOOLBAR)) {
        toolbarItem->setChecked(true);
        // m_wndToolBar is made in the constructor, before OnCreate calls BuildMenus, so it exists
        // here; the check then follows the bar however it is shown or hidden.
        connect(m_wndToolBar, &QToolBar::visibilityChanged, toolbarItem, [this, toolbarItem] {
            toolbarItem->setChecked(!m_wndToolBar->isHidden());
        });
    }
}

// Translated by the frame before any pane sees the key.
void CMainFrame::BuildAccelerators() {
    for (const Accelerator& accelerator : AcceleratorTable()) {
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(QString::fromLatin1(accelerator.keys)));
        // Fires while any widget of the frame's window has the focus.
        action->setShortcutContext(Qt::WindowShortcut);
        const int id = accelerator.id;
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        addAction(action);
    }
}

// The message pane ("ready" when idle, a command's prompt while it is highlighted) and the lock indicators.
bool CMainFrame::CreateStatusBar() {
    m_wndStatusBar = new QStatusBar(this);
    m_pIdleLabel = new QLabel(QString::fromLatin1(kIdleMessage), m_wndStatusBar);
    // Stretch 1 gives the message pane the spare width, and the indicators stay at the right.
    m_wndStatusBar->addWidget(m_pIdleLabel, 1);
    const char* indicators[] = {"CAP", "NUM", "SCRL"};
    for (int i = 0; i < 3; ++i) {
        // Index order matches LockIndicator: 0 CAP, 1 NUM, 2 SCRL.
        m_pLockLabels[i] = new QLabel(QString::fromLatin1(indicators[i]), m_wndStatusBar);
        // Greyed means off.
        m_pLockLabels[i]->setEnabled(false);
        m_wndStatusBar->addPermanentWidget(m_pLockLabels[i]);
    }
    // Where the windowing system cannot tell the lock keys, the indicators stay greyed.
    auto* lockKeys = new platform::LockKeyWatcher(m_wndStatusBar);
    if (lockKeys->IsAvailable()) {
        auto show = [this, lockKeys] {
            const platform::LockKey keys[] = {platform::LockKey::Caps, platform::LockKey::Num, platform::LockKey::Scroll};
            for (int i = 0; i < 3; ++i) m_pLockLabels[i]->setEnabled(lockKeys->IsOn(keys[i]));
        };
        connect(lockKeys, &platform::LockKeyWatcher::Changed, this, show);
        // Shows the current state once, before any change arrives.
        show();
    }
    setStatusBar(m_wndStatusBar);
    // The status bar starts shown, so its item starts checked.
    if (QAction* statusItem = CommandAction(ID_VIEW_STATUS_BAR)) statusItem->setChecked(true);
    return true;
}

QString CMainFrame::StatusMessage() const {
    if (!m_wndStatusBar) return QString();
    const QString prompt = m_wndStatusBar->currentMessage();
    // An empty prompt means none is showing, so the idle label's text is returned.
    return prompt.isEmpty() && m_pIdleLabel ? m_pIdleLabel->text() : prompt;
}
