#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace tarvex::script {

class HostClass;

// How a value of a type is held and evaluated at run time.
enum class Category { Ordinal, Float, String, Aggregate, Object, Void };

// A type of the script language. Types are owned by the engine (the predefined ones) or by a compiled
// program (the ones it declares) and compared by identity.
struct ScriptType
{
    enum class Kind {
        Integer,
        Float,
        Boolean,
        Char,
        String,
        Enum,
        Record,
        StaticArray,
        DynArray,
        Object,
        Void
    };
    // The storage of an integer type; arithmetic is done in 32 bits unless an operand is Int64.
    enum class Width { Int8, UInt8, Int16, UInt16, Int32, UInt32, Int64 };
    enum class FloatKind { Double, Single, Currency };

    struct Field
    {
        QString name;
        const ScriptType* type = nullptr;
    };

    Kind kind = Kind::Void;
    QString name;
    Width width = Width::Int32;
    FloatKind floatKind = FloatKind::Double;
    std::vector<Field> fields; // Record
    std::int64_t low = 0;      // StaticArray bounds
    std::int64_t high = -1;
    const ScriptType* element = nullptr;  // StaticArray, DynArray
    std::vector<QString> enumNames;       // Enum
    const HostClass* hostClass = nullptr; // Object

    Category category() const
    {
        switch (kind) {
        case Kind::Integer:
        case Kind::Boolean:
        case Kind::Char:
        case Kind::Enum:
            return Category::Ordinal;
        case Kind::Float:
            return Category::Float;
        case Kind::String:
            return Category::String;
        case Kind::Record:
        case Kind::StaticArray:
        case Kind::DynArray:
            return Category::Aggregate;
        case Kind::Object:
            return Category::Object;
        case Kind::Void:
            break;
        }
        return Category::Void;
    }
    bool isOrdinal() const;
    bool isInteger() const { return kind == Kind::Integer; }
    bool isNumeric() const { return kind == Kind::Integer || kind == Kind::Float; }
    std::int64_t length() const { return high - low + 1; }
    // -1 when not a record field.
    int fieldIndex(QStringView fieldName) const;
    // Smallest and largest ordinal value.
    std::int64_t ordinalLow() const;
    std::int64_t ordinalHigh() const;
    // How many value cells a variable of the type needs, counting nested records and arrays; saturates.
    std::int64_t cellCount() const;
    // Name for messages: the declared name, else a description ("array[1..25] of tug_rec").
    QString displayName() const;
};

// Wraps an integer to the storage of `width`, as Delphi does without range checks.
std::int64_t wrapInteger(std::int64_t value, ScriptType::Width width);

} // namespace tarvex::script
