/*
 * Answers the range, size and naming questions asked of a ScriptType, and wraps integers to a
 * storage width. Ordinal bounds come from the kind for Boolean, Char and Enum and otherwise from
 * the width. Cell counts and display names recurse through record fields and array elements.
 */
#include "ScriptType.h"

#include <limits>

namespace tarvex::script {

bool ScriptType::isOrdinal() const
{
    return category() == Category::Ordinal;
}

int ScriptType::fieldIndex(QStringView fieldName) const
{
    // This is a linear, case-insensitive scan, and the first field whose name matches wins.
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

std::int64_t ScriptType::ordinalLow() const
{
    switch (kind) {
    case Kind::Boolean:
    case Kind::Char:
    case Kind::Enum:
        return 0;
    default:
        break;
    }
    switch (width) {
    case Width::Int8:
        return -128;
    case Width::Int16:
        return -32768;
    case Width::Int32:
        return std::numeric_limits<std::int32_t>::min();
    case Width::Int64:
        return std::numeric_limits<std::int64_t>::min();
    default:
        return 0;
    }
}

std::int64_t ScriptType::ordinalHigh() const
{
    switch (kind) {
    case Kind::Boolean:
        return 1;
    case Kind::Char:
        return 0xFFFF;
    case Kind::Enum:
        // An enumeration with no names yields -1 here, below its low bound of 0.
        return std::int64_t(enumNames.size()) - 1;
    default:
        break;
    }
    switch (width) {
    case Width::Int8:
        return 127;
    case Width::UInt8:
        return 255;
    case Width::Int16:
        return 32767;
    case Width::UInt16:
        return 65535;
    case Width::Int32:
        return std::numeric_limits<std::int32_t>::max();
    case Width::UInt32:
        return std::numeric_limits<std::uint32_t>::max();
    case Width::Int64:
        return std::numeric_limits<std::int64_t>::max();
    }
    return 0;
}

std::int64_t ScriptType::cellCount() const
{
    // Every nested count is at most about the cap (2^40), so each sum below stays far under the
    // int64 limit before min clamps it.
    constexpr std::int64_t cap = std::int64_t(1) << 40;
    if (kind == Kind::Record) {
        // The 1 counts the record's own cell; e.g. a record of two Integer fields needs 1 + 1 + 1
        // = 3 cells.
        std::int64_t total = 1;
        for (const Field& f : fields)
            total = std::min(cap, total + f.type->cellCount());
        return total;
    }
    if (kind == Kind::StaticArray) {
        const std::int64_t each = element->cellCount();
        const std::int64_t n = length();
        // Comparing each with cap / n before multiplying keeps n * each from overflowing. For
        // example, array[1..25] of that 3-cell record gives 1 + 25 * 3 = 76. An empty array (n =
        // 0) skips the test and gives 1.
        if (n > 0 && each > cap / n)
            return cap;
        return 1 + n * each;
    }
    return 1;
}

QString ScriptType::displayName() const
{
    if (!name.isEmpty())
        return name;
    switch (kind) {
    case Kind::StaticArray:
        return QStringLiteral("array[%1..%2] of %3").arg(low).arg(high).arg(element->displayName());
    case Kind::DynArray:
        return QStringLiteral("array of %1").arg(element->displayName());
    case Kind::Record:
        return QStringLiteral("record");
    case Kind::Enum:
        return QStringLiteral("enumeration");
    default:
        return QStringLiteral("type");
    }
}

std::int64_t wrapInteger(std::int64_t value, ScriptType::Width width)
{
    switch (width) {
    case ScriptType::Width::Int8:
        // Going through uint64 and then the narrow unsigned type keeps only the low bits, and the
        // signed cast reinterprets them. So 200 as Int8 gives -56, and 70000 as UInt16 gives 4464.
        return std::int8_t(std::uint8_t(std::uint64_t(value)));
    case ScriptType::Width::UInt8:
        return std::uint8_t(std::uint64_t(value));
    case ScriptType::Width::Int16:
        return std::int16_t(std::uint16_t(std::uint64_t(value)));
    case ScriptType::Width::UInt16:
        return std::uint16_t(std::uint64_t(value));
    case ScriptType::Width::Int32:
        return std::int32_t(std::uint32_t(std::uint64_t(value)));
    case ScriptType::Width::UInt32:
        return std::uint32_t(std::uint64_t(value));
    case ScriptType::Width::Int64:
        return value;
    }
    return value;
}

} // namespace tarvex::script
