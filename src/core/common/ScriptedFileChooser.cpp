/*
 * Replays scripted file answers in order and logs each request; a request that is not for many
 * files gets at most the first path of its answer.
 */
#include "ScriptedFileChooser.h"

namespace tarvex {

ScriptedFileChooser::ScriptedFileChooser(QList<QStringList> answers) : m_answers(std::move(answers)) {}

void ScriptedFileChooser::addAnswer(const QString& path)
{
    m_answers.append(path.isEmpty() ? QStringList() : QStringList{path});
}

QStringList ScriptedFileChooser::choose(const FileRequest& request)
{
    m_log.push_back(request);
    // The request is logged even when no answer is left, and the empty list then cancels.
    if (m_next >= m_answers.size())
        return {};
    QStringList answer = m_answers.at(m_next++);
    if (request.mode != FileRequest::Mode::OpenMany && answer.size() > 1)
        answer = answer.mid(0, 1);
    return answer;
}

} // namespace tarvex
