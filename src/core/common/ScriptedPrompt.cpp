/*
 * ask and askText both draw from one shared queue through nextAnswer, so the script must list
 * button names and texts in the order the questions come. Every call, answered or not, adds
 * exactly one entry to the log.
 */
#include "ScriptedPrompt.h"

namespace tarvex {

ScriptedPrompt::ScriptedPrompt(QStringList answers) : m_answers(std::move(answers)) {}

std::optional<QString> ScriptedPrompt::nextAnswer()
{
    if (m_next >= m_answers.size())
        return std::nullopt;
    return m_answers.at(m_next++);
}

DialogButton ScriptedPrompt::ask(const UserMessage& message)
{
    DialogButton chosen = message.effectiveDefault();
    if (const auto answer = nextAnswer()) {
        const DialogButton named = buttonFromName(*answer);
        // An unknown name, or a button the message does not offer, keeps the effective default but
        // still uses up the answer.
        if (named != DialogButton::None && message.buttons.testFlag(named))
            chosen = named;
    }
    Entry entry;
    entry.message = message;
    entry.answer = buttonName(chosen);
    m_log.push_back(entry);
    return chosen;
}

std::optional<QString> ScriptedPrompt::askText(const TextRequest& request)
{
    std::optional<QString> result = request.defaultText;
    // A missing answer keeps the request's default text exactly as given, including a default that
    // holds no value.
    if (const auto answer = nextAnswer()) {
        if (*answer == QLatin1String("<cancel>"))
            result.reset();
        else
            result = *answer;
    }
    Entry entry;
    entry.isTextRequest = true;
    entry.request = request;
    entry.answer = result ? *result : QStringLiteral("<cancel>");
    m_log.push_back(entry);
    return result;
}

QStringList ScriptedPrompt::messageTexts() const
{
    QStringList texts;
    for (const Entry& e : m_log)
        texts.append(e.isTextRequest ? e.request.prompt : e.message.text);
    return texts;
}

} // namespace tarvex
