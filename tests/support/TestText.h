#pragma once

#include <QString>

namespace tarvex::test {

// A text of a test, written as a UTF-8 literal: s("Aegean Star"). Older tests call it q().
inline QString s(const char* text)
{
    return QString::fromUtf8(text);
}

inline QString q(const char* text)
{
    return s(text);
}

} // namespace tarvex::test
