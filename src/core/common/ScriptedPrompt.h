#pragma once

#include "UserPrompt.h"

#include <QStringList>

#include <vector>

namespace tarvex {

// Answers questions from a list of scripted answers, in order, and records everything it was asked.
// Used by the tests and the command line.
//
// An answer for `ask` names a button ("Yes", "&No", "ignore"); an answer that names no offered button, or a
// missing answer, gives the message's default button. An answer for `askText` is the text itself; the
// answer "<cancel>" cancels; a missing answer gives the default text.
class ScriptedPrompt final : public UserPrompt
{
public:
    struct Entry
    {
        bool isTextRequest = false;
        UserMessage message; // for ask
        TextRequest request; // for askText
        QString answer;      // the button's name, or the text given ("<cancel>" when cancelled)
    };

    explicit ScriptedPrompt(QStringList answers = {});

    DialogButton ask(const UserMessage& message) override;
    std::optional<QString> askText(const TextRequest& request) override;

    void addAnswer(const QString& answer) { m_answers.append(answer); }
    const std::vector<Entry>& log() const { return m_log; }
    // The texts of every message asked so far, in order.
    QStringList messageTexts() const;
    void clearLog() { m_log.clear(); }

private:
    std::optional<QString> nextAnswer();

    QStringList m_answers;
    qsizetype m_next = 0;
    std::vector<Entry> m_log;
};

} // namespace tarvex
