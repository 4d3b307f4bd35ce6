/*
 * A test provider that installs itself for its lifetime, plays back queued message and file
 * answers in order, and records every request it is shown. Messages and file dialogs have separate
 * queues but share one record, so All keeps their interleaving. A scripted message answer may
 * carry a callback that runs while the box counts as shown.
 */
#include "platform/ScriptedDialogs.h"

namespace platform {

ScriptedDialogs::ScriptedDialogs() { InstallDialogProvider(this); }
// The destructor restores the Qt provider, not whatever provider was installed before this one.
ScriptedDialogs::~ScriptedDialogs() { InstallDialogProvider(nullptr); }

void ScriptedDialogs::AnswerMessage(MessageAnswer answer) { AnswerMessage(answer, nullptr); }

void ScriptedDialogs::AnswerMessage(MessageAnswer answer, std::function<void()> whileShown) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_messageAnswers.push_back({answer, std::move(whileShown)});
}

void ScriptedDialogs::AnswerFile(std::optional<std::string> path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fileAnswers.push_back(std::move(path));
}

void ScriptedDialogs::PressEscape() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // An empty answer stands for Esc: OK boxes take it as Ok, while Yes/No boxes refuse it and
    // move on to the next queued answer.
    m_messageAnswers.push_back({std::nullopt, nullptr});
}

std::vector<ScriptedDialogs::Shown> ScriptedDialogs::All() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_shown;
}

std::vector<MessageRequest> ScriptedDialogs::Messages() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<MessageRequest> out;
    for (const Shown& s : m_shown)
        if (!s.isFileDialog) out.push_back(s.message);
    return out;
}

std::vector<std::string> ScriptedDialogs::MessageTexts() const {
    std::vector<std::string> out;
    for (const MessageRequest& m : Messages()) out.push_back(m.text);
    return out;
}

std::vector<FileRequest> ScriptedDialogs::FileDialogs() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<FileRequest> out;
    for (const Shown& s : m_shown)
        if (s.isFileDialog) out.push_back(s.file);
    return out;
}

void ScriptedDialogs::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_shown.clear();
    m_messageAnswers.clear();
    m_fileAnswers.clear();
}

MessageAnswer ScriptedDialogs::ShowMessage(const MessageRequest& request, QWidget*) {
    Shown shown;
    shown.message = request;
    std::optional<MessageAnswer> answer;
    std::function<void()> whileShown;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Refused escapes are counted and skipped; e.g. queue {Esc, Yes} on a Yes/No box yields
        // Yes with escapesRefused 1. A refused entry's callback is replaced by the next entry's.
        while (!answer && !m_messageAnswers.empty()) {
            ScriptedAnswer next = std::move(m_messageAnswers.front());
            m_messageAnswers.pop_front();
            answer = next.answer;
            if (!answer && EscapeClosesBox(request.buttons)) answer = MessageAnswer::Ok;
            if (!answer) ++shown.escapesRefused;
            whileShown = std::move(next.whileShown);
        }
        m_shown.push_back(shown);
    }
    // Outside the lock: what runs there may look at the boxes shown so far.
    if (whileShown) whileShown();
    if (answer) return *answer;
    // With no answers left, a Yes/No box gets No and an OK box gets Ok.
    return request.buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
}

std::optional<std::string> ScriptedDialogs::AskFile(const FileRequest& request, QWidget*) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Shown shown;
    shown.isFileDialog = true;
    shown.file = request;
    m_shown.push_back(shown);
    // An empty queue answers as a cancelled dialog.
    if (m_fileAnswers.empty()) return std::nullopt;
    std::optional<std::string> answer = m_fileAnswers.front();
    m_fileAnswers.pop_front();
    return answer;
}

}  // namespace platform
