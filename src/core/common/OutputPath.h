#pragma once

#include <QString>
#include <QStringList>

namespace tarvex {

// Guards the commands that read files and write one: the file written must not be one of those read.
class OutputPath final
{
public:
    // The input among `inputs` that `output` names (the same file by another spelling, through a symbolic
    // link or as a hard link), or empty. An output that does not exist yet names no input.
    static QString inputNamedBy(const QString& output, const QStringList& inputs);
    // The refusal: "will not write over its input PATH".
    static QString refusal(const QString& input);
};

} // namespace tarvex
