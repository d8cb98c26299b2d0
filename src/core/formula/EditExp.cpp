#include "EditExp.h"

#include "FormulaErrors.h"
#include "ParseExpression.h"
#include "common/NumberText.h"

namespace tarvex {
namespace {

char16_t upper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - (u'a' - u'A')) : c;
}

// The first "[" + upper-cased name + "]" in `text` at or after `from`; the text itself is compared as it
// is, the way the working text (already upper-cased) and inserted values (kept as stored) meet.
qsizetype findKey(QStringView text, QStringView name, qsizetype from)
{
    const qsizetype keyLength = name.size() + 2;
    const QChar* chars = text.data();
    for (qsizetype at = from; at + keyLength <= text.size(); ++at) {
        if (chars[at] != u'[' || chars[at + keyLength - 1] != u']')
            continue;
        qsizetype i = 0;
        while (i < name.size() && chars[at + 1 + i].unicode() == upper(name[i].unicode()))
            ++i;
        if (i == name.size())
            return at;
    }
    return -1;
}

// A cell's text; the common case (the cell holds a QString) without the conversion machinery.
QString cellText(const QAbstractItemModel* grid, int row, int column)
{
    const QVariant cell = grid->index(row, column).data(Qt::DisplayRole);
    if (cell.metaType() == QMetaType::fromType<QString>())
        return *static_cast<const QString*>(cell.constData());
    return cell.toString();
}

} // namespace

double TEditExp::Value()
{
    evaluate();
    return m_value;
}

QString TEditExp::ValueText()
{
    evaluate();
    return NumberText::formatFloat(m_mask, m_value);
}

QString TEditExp::ErrorMessage() const
{
    return formulaErrorMessage(m_errorCode);
}

void TEditExp::evaluate()
{
    ParseResult result;
    // Only a text with a "[" can hold a variable's key; any other text is parsed as it stands (the parser
    // reads a to z as A to Z itself).
    if (m_useVar && m_varGrid && m_text.contains(u'[')) {
        QString working = m_text;
        for (QChar& c : working)
            c = QChar(upper(c.unicode()));
        if (substituteVariables(working))
            result = ParseExpression(working);
        else
            result = ParseResult{0.0, FormulaParenthesis};
    } else {
        result = ParseExpression(m_text);
    }
    m_errorCode = result.code;
    m_value = result.code == 0 ? result.value : 0.0;
}

// For each row from 1 until a row without name: replace the first "[NAME]" of the working text by the
// row's value text, again and again until the key no longer occurs. Answers false when it must give up.
bool TEditExp::substituteVariables(QString& working) const
{
    const QAbstractItemModel* grid = m_varGrid.data();
    if (grid->columnCount() <= 2 || grid->rowCount() <= 1)
        return true;
    const int rows = grid->rowCount();
    int replacements = 0;
    bool bracketLeft = true; // once no "[" is left, no later row can match
    for (int row = 1; row < rows && bracketLeft; ++row) {
        const QString name = cellText(grid, row, 1);
        if (name.isEmpty())
            break;
        qsizetype at = findKey(working, name, 0);
        if (at < 0)
            continue;
        const QString value = cellText(grid, row, 2);
        if (findKey(value, name, 0) >= 0)
            return false; // would be replaced for ever
        const qsizetype keyLength = name.size() + 2;
        do {
            if (++replacements > MaxReplacements)
                return false;
            working.replace(at, keyLength, value);
            if (working.size() > MaxWorkingLength)
                return false;
            // A new key can only begin where the old one did, or in the few characters before it.
            at = findKey(working, name, std::max<qsizetype>(0, at - keyLength + 1));
        } while (at >= 0);
        bracketLeft = working.contains(u'[');
    }
    return true;
}

} // namespace tarvex
