#pragma once

#include "HostApi.h"
#include "ScriptType.h"

#include <QHash>
#include <QStringList>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace tarvex::script {

// What every script sees before its own declarations: the predefined types and constants, the built-in
// and host routines, the host variables and the host object classes. Built-ins and the embedding
// program's routines are registered the same way, from a declaration text and a function.
class SystemScope final
{
public:
    struct Variable
    {
        QString name;
        const ScriptType* type = nullptr;
        int slot = 0;
    };
    struct Constant
    {
        Value value;
        const ScriptType* type = nullptr;
    };

    SystemScope();

    const ScriptType* integerType() const { return m_integer; }
    const ScriptType* int64Type() const { return m_int64; }
    const ScriptType* doubleType() const { return m_double; }
    const ScriptType* booleanType() const { return m_boolean; }
    const ScriptType* charType() const { return m_char; }
    const ScriptType* stringType() const { return m_string; }

    const ScriptType* findType(const QString& name) const;
    const HostRoutine* findRoutine(const QString& name) const;
    const Variable* findVariable(const QString& name) const;
    const Constant* findConstant(const QString& name) const;
    // 0 when the name is not an intrinsic routine.
    int findIntrinsic(const QString& name) const;
    int variableCount() const { return int(m_variables.size()); }
    const std::vector<Variable>& variables() const { return m_variables; }
    // Everything registered, in the order of registration (the scripting reference lists it).
    const std::deque<HostRoutine>& routines() const { return m_routines; }
    const std::deque<HostClass>& classes() const { return m_classes; }
    const std::vector<std::unique_ptr<ScriptType>>& types() const { return m_types; }
    // The constants' names as registered, and the intrinsic routines' names as written, both sorted.
    QStringList constantNames() const;
    static QStringList intrinsicRoutineNames();

    // Each returns an empty text on success, else what is wrong with the declaration.
    QString addRoutine(const QString& declaration, HostFunction function);
    QString addMethod(HostClass& hostClass, const QString& declaration, HostFunction function);
    QString addProperty(HostClass& hostClass, const QString& name, const QString& typeName,
                        HostFunction getter, HostFunction setter = {});
    void addConstant(const QString& name, Value value, const ScriptType* type);
    // Declares an enumeration type and its values as constants.
    const ScriptType* addEnum(const QString& name, const QStringList& values);
    // Declares another name for an integer type (a set of flags such as TMsgDlgButtons).
    const ScriptType* addIntegerAlias(const QString& name);
    // Declares a class of host objects; its name becomes a type name.
    HostClass& addClass(const QString& name);
    // Declares a host variable of the named type; returns its slot, or -1 for an unknown type or a name
    // already taken.
    int addVariable(const QString& name, const QString& typeName);

private:
    const ScriptType* addType(ScriptType type, std::initializer_list<const char*> names);
    QString parseHeading(const QString& declaration, HostRoutine& routine) const;

    std::vector<std::unique_ptr<ScriptType>> m_types;
    QHash<QString, const ScriptType*> m_typeNames;
    std::deque<HostRoutine> m_routines;
    QHash<QString, const HostRoutine*> m_routineNames;
    std::deque<HostClass> m_classes;
    std::vector<Variable> m_variables;
    QHash<QString, Constant> m_constants;
    QStringList m_constantNames;
    const ScriptType* m_integer = nullptr;
    const ScriptType* m_int64 = nullptr;
    const ScriptType* m_double = nullptr;
    const ScriptType* m_boolean = nullptr;
    const ScriptType* m_char = nullptr;
    const ScriptType* m_string = nullptr;
};

// The intrinsic routines: their arguments do not fit one fixed heading, so the compiler handles them.
enum Intrinsic : int {
    IntrinsicNone = 0,
    IntrinsicInc,
    IntrinsicDec,
    IntrinsicOrd,
    IntrinsicChr,
    IntrinsicSucc,
    IntrinsicPred,
    IntrinsicHigh,
    IntrinsicLow,
    IntrinsicLength,
    IntrinsicSetLength,
    IntrinsicAbs,
    IntrinsicSqr,
    IntrinsicMin,
    IntrinsicMax,
    IntrinsicFormat,
};

} // namespace tarvex::script
