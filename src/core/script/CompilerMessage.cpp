/*
 * Renders the message as "[Severity] (line:column): text", with the tag chosen from the severity.
 */
#include "CompilerMessage.h"

namespace tarvex::script {

QString CompilerMessage::format() const
{
    const char* word = severity == Severity::Error     ? "[Error]"
                       : severity == Severity::Warning ? "[Warning]"
                                                       : "[Hint]";
    return QStringLiteral("%1 (%2:%3): %4").arg(QLatin1String(word)).arg(pos.line).arg(pos.column).arg(text);
}

} // namespace tarvex::script
