#pragma once

#include <QString>

// In a namespace of their own: the tests keep namespaces named test (calc::test, history::test, ...) that
// a using-directive would make ambiguous with tarvex::test.
namespace tarvex::testtext {

// A text of a test, written as a UTF-8 literal: s("Aegean Star"). Older tests call it q().
inline QString s(const char* text)
{
    return QString::fromUtf8(text);
}

inline QString q(const char* text)
{
    return s(text);
}

} // namespace tarvex::testtext
