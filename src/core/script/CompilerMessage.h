#pragma once

#include "Token.h"

#include <QString>

namespace tarvex::script {

// One message of the compiler: "[Error] (12:5): Unknown identifier 'x'".
struct CompilerMessage
{
    enum class Severity { Error, Warning, Hint };

    Severity severity = Severity::Error;
    SourcePos pos;
    QString text;

    bool isError() const { return severity == Severity::Error; }
    QString format() const;
};

} // namespace tarvex::script
