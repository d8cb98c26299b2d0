#pragma once

#include "FileChooser.h"

#include <QList>

#include <vector>

namespace tarvex {

// Answers file requests from a list of scripted answers, in order, and records every request. A missing
// answer, or an empty one, cancels.
class ScriptedFileChooser final : public FileChooser
{
public:
    explicit ScriptedFileChooser(QList<QStringList> answers = {});

    QStringList choose(const FileRequest& request) override;

    // One name (an empty text cancels), or several for a request of many files.
    void addAnswer(const QString& path);
    void addAnswer(const QStringList& paths) { m_answers.append(paths); }
    const std::vector<FileRequest>& log() const { return m_log; }
    // The answers not used yet.
    qsizetype answersLeft() const { return m_answers.size() - m_next; }

private:
    QList<QStringList> m_answers;
    qsizetype m_next = 0;
    std::vector<FileRequest> m_log;
};

} // namespace tarvex
