// Runs arbitrary bytes through the formula evaluator: as a formula on its own, as a formula with a
// variables table (the lines after the first, "name<TAB>value"), through ReplaceVariable and through the
// number texts. Any crash, hang, sanitizer report or broken promise below is a fault.
#include "common/NumberText.h"
#include "formula/EditExp.h"
#include "formula/ParseExpression.h"
#include "formula/ReplaceVariable.h"
#include "formula/VariableTable.h"

#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void require(bool promise)
{
    if (!promise)
        std::abort();
}

void checkResult(const tarvex::ParseResult& result)
{
    require(result.code >= 0 && result.code <= 9);
    require(std::isfinite(result.value));
    require(result.code == 0 || result.value == 0.0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString latin1 =
        QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    checkResult(tarvex::ParseExpression(latin1));
    const QString utf16 =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(data), static_cast<qsizetype>(size / 2));
    checkResult(tarvex::ParseExpression(utf16));

    // First line: the formula; the others: rows of the variables table.
    const QStringList lines = latin1.split(u'\n');
    tarvex::VariableTable table;
    for (qsizetype i = 1; i < lines.size() && i < 64; ++i) {
        const QStringList cells = lines[i].split(u'\t');
        table.addVariable(cells.value(0), cells.value(1));
    }
    static const QString masks[] = {QString(), QStringLiteral("0.00"), QStringLiteral("#,##0.###"),
                                    QStringLiteral("0 EUR")};
    tarvex::TEditExp exp;
    exp.SetText(lines.first());
    exp.SetUseVar(true);
    exp.SetVarGrid(&table);
    exp.SetMask(masks[size % 4]);
    const QString text = exp.ValueText();
    require(exp.ErrorCode() >= 0 && exp.ErrorCode() <= 9);
    require(!exp.ErrorMessage().isEmpty());
    require(!exp.HasError() || exp.LastValue() == 0.0);
    require(!text.contains(QStringLiteral("NAN")) && !text.contains(QStringLiteral("INF")));

    QString formula = lines.first();
    tarvex::ReplaceVariable(formula, lines.value(1).left(8), exp.LastValue());

    // Any double, NaN and infinities included, through the number texts.
    if (size >= 8) {
        double any = 0.0;
        std::memcpy(&any, data, sizeof any);
        tarvex::NumberText::general(any);
        tarvex::NumberText::fixed(any, static_cast<int>(data[0] % 24));
        tarvex::NumberText::formatFloat(lines.first().left(12), any);
    }
    return 0;
}
