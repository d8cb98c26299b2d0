/*
 * Evaluates intrinsic routines: in-place increment and decrement, length of a string or aggregate,
 * resizing of a string or dynamic array, and formatting with regional separators. The
 * statement-like nodes write through their target's ref and leave out untouched. Size and memory
 * limits from the context are checked before anything is allocated.
 */
#include "IntrinsicNodes.h"

#include "ScriptNumbers.h"
#include "common/RegionalSettings.h"

namespace tarvex::script::nodes {

void IncNode::evalV(ExecContext& c, Value&) const
{
    // Without a delta the step is 1. The delta is evaluated before the target cell is located.
    const std::int64_t d = delta ? delta->evalI(c) : 1;
    Value* cell = target->ref(c);
    if (!cell)
        throwRuntimeError(QStringLiteral("Variable expected"));
    const std::uint64_t v =
        decrement ? std::uint64_t(cell->i) - std::uint64_t(d) : std::uint64_t(cell->i) + std::uint64_t(d);
    cell->i = wrapInteger(std::int64_t(v), width);
}

std::int64_t LengthNode::evalI(ExecContext& c) const
{
    if (isString)
        return operand->evalS(c).size() + adjust;
    Value v;
    operand->evalV(c, v);
    // An array with no aggregate has length 0, and with adjust -1 its High is -1.
    return (v.agg ? std::int64_t(v.agg->items.size()) : 0) + adjust;
}

void SetLengthNode::evalV(ExecContext& c, Value&) const
{
    // A negative length is treated as 0.
    const std::int64_t n = std::max<std::int64_t>(0, length->evalI(c));
    Value* cell = target->ref(c);
    if (!cell)
        throwRuntimeError(QStringLiteral("Variable expected"));
    if (type->kind == ScriptType::Kind::String) {
        // The checked size is clamped to INT32_MAX so it fits qsizetype; new characters are NUL.
        c.checkString(qsizetype(std::min<std::int64_t>(n, INT32_MAX)));
        cell->s.resize(qsizetype(n), QChar(u'\0'));
        return;
    }
    const ScriptType* element = type->element;
    const std::int64_t each = element->cellCount();
    // Checked by division first so that n * each cannot overflow. With maxCells 1000 and each 3, n
    // 400 exceeds 333 and fails.
    if (each > 0 && n > c.limits.maxCells / each)
        throwRuntimeError(QStringLiteral("Out of memory"));
    c.checkCells(n * each);
    // A new block every time: references to the old elements stay valid (they keep the old block alive).
    auto block = std::make_shared<Aggregate>(size_t(n), &c.meter);
    // Shrinking from 5 to 3 copies 3 elements; growing from 2 to 5 copies 2 and initialises 3.
    const std::int64_t keep =
        cell->agg ? std::min<std::int64_t>(n, std::int64_t(cell->agg->items.size())) : 0;
    for (std::int64_t k = 0; k < keep; ++k)
        assignValue(block->items[size_t(k)], cell->agg->items[size_t(k)], element, c);
    for (std::int64_t k = keep; k < n; ++k)
        initValue(block->items[size_t(k)], element, c);
    cell->agg = std::move(block);
}

QString FormatNode::evalS(ExecContext& c) const
{
    const QString text = pattern->evalS(c);
    std::vector<ScriptNumbers::FormatArg> values;
    for (const auto& [category, node] : args) {
        ScriptNumbers::FormatArg arg;
        if (category == Category::Float) {
            arg.kind = ScriptNumbers::FormatArg::Float;
            arg.number = node->evalF(c);
        } else if (category == Category::String) {
            arg.kind = ScriptNumbers::FormatArg::String;
            arg.text = node->evalS(c);
        } else {
            // Any other category is passed as an integer.
            arg.integer = node->evalI(c);
        }
        values.push_back(std::move(arg));
    }
    const RegionalSettings& regional = c.regional;
    QString error;
    auto result = ScriptNumbers::format(text, values, regional.decimalSeparator, regional.thousandsSeparator,
                                        &error, qsizetype(c.limits.maxStringLength));
    if (!result)
        throwRuntimeError(error);
    // The formatted result is checked against the string limit again before it is returned.
    c.checkString(result->size());
    return *result;
}

} // namespace tarvex::script::nodes
