#pragma once
// A dialog provider for tests: records every box and file dialog asked for
// and answers from a script; installs itself for its lifetime.

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/Dialogs.h"

namespace platform {

class ScriptedDialogs : public DialogProvider {
public:
    struct Shown {
        bool isFileDialog = false;
        MessageRequest message;
        FileRequest file;
        int escapesRefused = 0;  // Esc presses the box stayed up through
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // Answers for the next boxes, in order; a box with no scripted answer gets
    // Ok, or No when it asks a question.
    void AnswerMessage(MessageAnswer answer);
    // The same, with `whileShown` run while that box is up, before it is answered.
    void AnswerMessage(MessageAnswer answer, std::function<void()> whileShown);
    // Esc pressed at the next box, before its scripted answer: a box that Esc
    // closes is answered Ok by it; any other stays up for the next answer.
    void PressEscape();
    // Answers for the next file dialogs; nothing means "cancelled". A dialog
    // with no scripted answer is cancelled.
    void AnswerFile(std::optional<std::string> path);

    std::vector<Shown> All() const;
    std::vector<MessageRequest> Messages() const;
    std::vector<FileRequest> FileDialogs() const;
    std::vector<std::string> MessageTexts() const;
    void Clear();

    MessageAnswer ShowMessage(const MessageRequest& request, QWidget* owner) override;
    std::optional<std::string> AskFile(const FileRequest& request, QWidget* owner) override;

private:
    struct ScriptedAnswer {
        std::optional<MessageAnswer> answer;  // nothing: Esc
        std::function<void()> whileShown;
    };
    mutable std::mutex m_mutex;
    std::deque<ScriptedAnswer> m_messageAnswers;
    std::deque<std::optional<std::string>> m_fileAnswers;
    std::vector<Shown> m_shown;
};

}  // namespace platform
