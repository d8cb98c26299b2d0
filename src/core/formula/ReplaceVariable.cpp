#include "ReplaceVariable.h"

#include "common/NumberText.h"

#include <algorithm>

namespace tarvex {

namespace {

// Whether `text` contains `name`, ignoring case. Names and formulas are nearly always ASCII, where folding
// the case is setting one bit of a letter: that search runs here; any other character leaves it to Qt.
bool containsIgnoringCase(QStringView text, QStringView name)
{
    const auto fold = [](char16_t c) -> char16_t { return c >= u'A' && c <= u'Z' ? char16_t(c | 0x20) : c; };
    for (const QChar c : name) {
        if (c.unicode() >= 0x80)
            return text.contains(name, Qt::CaseInsensitive);
    }
    const qsizetype last = text.size() - name.size();
    const char16_t first = fold(name[0].unicode());
    for (qsizetype i = 0; i <= last; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80)
            return text.contains(name, Qt::CaseInsensitive);
        if (fold(c) != first)
            continue;
        qsizetype k = 1;
        while (k < name.size() && text[i + k].unicode() < 0x80 &&
               fold(text[i + k].unicode()) == fold(name[k].unicode()))
            ++k;
        if (k == name.size())
            return true;
        if (text[i + k].unicode() >= 0x80)
            return text.contains(name, Qt::CaseInsensitive);
    }
    // The tail that cannot hold the name may still hold a character Qt folds to ASCII letters.
    for (qsizetype i = std::max<qsizetype>(0, last + 1); i < text.size(); ++i) {
        if (text[i].unicode() >= 0x80)
            return text.contains(name, Qt::CaseInsensitive);
    }
    return false;
}

} // namespace

bool ReplaceVariable(QString& formula, QStringView name, double value)
{
    if (name.isEmpty() || !containsIgnoringCase(formula, name))
        return false;
    formula.replace(name.toString(), NumberText::fixed(value, 2), Qt::CaseInsensitive);
    return true;
}

} // namespace tarvex
