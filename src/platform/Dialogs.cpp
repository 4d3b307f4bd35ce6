/*
 * Routes every message box and file dialog through an exchangeable provider, whose default builds
 * Qt dialogs. Show hands a message to the user-interface thread when it is called from elsewhere.
 * AskFile fills in and updates the remembered start folder around the provider's dialog. Provider
 * and folder memory sit in atomic pointers.
 */
#include "platform/Dialogs.h"

#include "platform/UiText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <atomic>

namespace platform {

namespace {

// Maps the request's icon to Qt's; None and any unlisted value fall through to NoIcon.
QMessageBox::Icon IconOf(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The preset name inside the start folder; an absolute preset stands as it is.
QString StartLocation(const FileRequest& request) {
    const QString preset = FromUi(request.initialPath);
    if (request.startFolder.empty() || QDir::isAbsolutePath(preset)) return preset;
    const QDir folder(FromUi(request.startFolder));
    // E.g. folder docs with preset a.txt gives docs/a.txt; an empty preset gives docs alone.
    return preset.isEmpty() ? folder.path() : folder.filePath(preset);
}

// A box that only its buttons can answer, when its buttons say so.
class MessageBox : public QMessageBox {
public:
    MessageBox(Icon icon, const QString& caption, const QString& text, StandardButtons buttons, QWidget* owner,
               bool escapeCloses)
        : QMessageBox(icon, caption, text, buttons, owner), m_escapeCloses(escapeCloses) {}

protected:
    // Swallows Esc and the cancel shortcut when the box must not close that way, so neither
    // reaches QMessageBox's own handling, which would close it.
    void keyPressEvent(QKeyEvent* event) override {
        if (!m_escapeCloses && (event->matches(QKeySequence::Cancel) || event->key() == Qt::Key_Escape)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    // Ignoring the close event keeps the window's close button from dismissing a Yes/No box.
    void closeEvent(QCloseEvent* event) override {
        if (!m_escapeCloses) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }

private:
    const bool m_escapeCloses;
};

class QtDialogs : public DialogProvider {
public:
    MessageAnswer ShowMessage(const MessageRequest& request, QWidget* owner) override {
        const bool yesNo = request.buttons == MessageButtons::YesNo;
        MessageBox box(IconOf(request.icon), FromUi(request.caption),
                       FromUi(request.text), yesNo ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok,
                       owner, EscapeClosesBox(request.buttons));
        // The exec result matters only for Yes/No; an OK box reports Ok however it was closed.
        const int result = box.exec();
        if (!yesNo) return MessageAnswer::Ok;
        return result == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
    }

    std::optional<std::string> AskFile(const FileRequest& request, QWidget* owner) override {
        QString filter = request.pattern.empty()
                             ? QString()
                             : QStringLiteral("%1 (%2)").arg(FromUi(request.filterName), FromUi(request.pattern));
        QFileDialog dialog(owner, FromUi(request.title), StartLocation(request), filter);
        const bool save = request.kind == FileRequest::Kind::Save;
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (!request.defaultSuffix.empty()) dialog.setDefaultSuffix(FromUi(request.defaultSuffix));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        return ToUi(dialog.selectedFiles().front());
    }
};

QtDialogs g_qtDialogs;
std::atomic<DialogProvider*> g_provider{&g_qtDialogs};
std::atomic<FolderMemory*> g_folderMemory{nullptr};

// False before the application object exists, and on any thread other than the one the application
// lives on.
bool OnUserInterfaceThread() {
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

MessageAnswer Show(const MessageRequest& request, QWidget* owner) {
    // Without an application object there is no thread to hand the box to, so the provider is
    // called right here.
    if (OnUserInterfaceThread() || !QCoreApplication::instance()) return g_provider.load()->ShowMessage(request, owner);
    // QPointer becomes null if the owner is destroyed before the queued box runs, so the box then
    // gets no parent.
    QPointer<QWidget> guardedOwner(owner);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [request, guardedOwner] { g_provider.load()->ShowMessage(request, guardedOwner.data()); },
        Qt::QueuedConnection);
    // The worker never sees the user's answer; the queued box answers into nothing.
    return MessageAnswer::Ok;
}

}  // namespace

void InstallDialogProvider(DialogProvider* provider) { g_provider.store(provider ? provider : &g_qtDialogs); }

MessageAnswer ShowMessage(const std::string& text, const std::string& caption, MessageButtons buttons,
                          QWidget* owner) {
    return Show(MessageRequest{text, caption, buttons, MessageIcon::None}, owner);
}

MessageAnswer ShowAppMessage(const std::string& text, const std::string& caption, MessageButtons buttons,
                             QWidget* owner) {
    const MessageIcon icon = buttons == MessageButtons::YesNo ? MessageIcon::Question : MessageIcon::Warning;
    return Show(MessageRequest{text, caption, buttons, icon}, owner);
}

void InstallFolderMemory(FolderMemory* memory) { g_folderMemory.store(memory); }

std::optional<std::string> AskFile(const FileRequest& request, QWidget* owner) {
    FolderMemory* memory = g_folderMemory.load();
    FileRequest asked = request;
    // Only an empty start folder is filled from memory; the request is copied, so the caller's
    // stays untouched.
    if (asked.startFolder.empty() && memory) asked.startFolder = memory->LastFolder();
    std::optional<std::string> path = g_provider.load()->AskFile(asked, owner);
    // Stores the chosen file's absolute folder; e.g. a/b/c.txt remembers the absolute form of a/b.
    if (path && memory) memory->RememberFolder(ToUi(QFileInfo(FromUi(*path)).absolutePath()));
    return path;
}

}  // namespace platform
