#pragma once
// The one seam through which the program shows modal message boxes and file
// dialogs. The program shows real Qt dialogs; tests install a scripted
// provider (ScriptedDialogs.h) that records every request and answers it.
// Texts are in the user-interface code page.

#include <optional>
#include <string>

class QWidget;

namespace platform {

enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No, Cancel };
enum class MessageIcon { None, Warning, Question };

struct MessageRequest {
    std::string text;
    std::string caption;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
};

// A Yes/No box has no way out but its two buttons: Esc and the window's close
// button do nothing there. An OK box is closed by either, as by OK.
inline bool EscapeClosesBox(MessageButtons buttons) { return buttons == MessageButtons::Ok; }

struct FileRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    std::string title;          // empty: the toolkit's default
    std::string filterName;     // e.g. "Text file"; empty: all files
    std::string pattern;        // e.g. "*.txt"
    std::string initialPath;    // preset file name or folder
    std::string defaultSuffix;  // appended when the user types none (save only)
    // The folder the dialog opens in, a relative preset name taken in it;
    // left empty, AskFile fills in the folder the last dialog was used in.
    std::string startFolder;
};

// Remembers where file dialogs were last used, so that the next one starts
// there. The program keeps it in its profile.
class FolderMemory {
public:
    virtual ~FolderMemory() = default;
    // Empty while no dialog has been used.
    virtual std::string LastFolder() const = 0;
    virtual void RememberFolder(const std::string& folder) = 0;
};

class DialogProvider {
public:
    virtual ~DialogProvider() = default;
    virtual MessageAnswer ShowMessage(const MessageRequest& request, QWidget* owner) = 0;
    // The chosen path, or nothing when the user cancels. A save dialog asks
    // before replacing an existing file.
    virtual std::optional<std::string> AskFile(const FileRequest& request, QWidget* owner) = 0;
};

// Null restores the Qt provider. The provider must outlive its installation.
void InstallDialogProvider(DialogProvider* provider);

// Shows a modal box of a window, without an icon. Called from a worker
// thread, the box is handed to the user-interface thread and shown there; the
// worker does not wait for it (and gets Ok), so a box can never hold up a
// shutdown that waits for workers.
MessageAnswer ShowMessage(const std::string& text, const std::string& caption,
                          MessageButtons buttons = MessageButtons::Ok, QWidget* owner = nullptr);

// The same for a box of the program itself, which carries the framework's
// default icon: a warning sign on an OK box, a question mark on a Yes/No box.
MessageAnswer ShowAppMessage(const std::string& text, const std::string& caption,
                             MessageButtons buttons = MessageButtons::Ok, QWidget* owner = nullptr);

// Null: dialogs start where their requests say. The memory must outlive its
// installation.
void InstallFolderMemory(FolderMemory* memory);

// User-interface thread only. A request without a start folder starts in the
// remembered one; the folder of a chosen path is remembered.
std::optional<std::string> AskFile(const FileRequest& request, QWidget* owner = nullptr);

}  // namespace platform
