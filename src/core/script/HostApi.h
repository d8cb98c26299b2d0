#pragma once

#include "Runtime.h"
#include "ScriptType.h"
#include "Value.h"

#include <QString>

#include <functional>
#include <vector>

namespace tarvex::script {

// An object of the embedding program that scripts reach through a host variable (mmDebug, Self, ...).
class HostObject
{
public:
    virtual ~HostObject() = default;
};

// The arguments and result of one call of a host routine. Value parameters hold their value (ordinals in
// `i`, floats in `d`, strings in `s`); `var` parameters are reached with var().
struct HostCall
{
    ExecContext& context;
    Value* args = nullptr;
    int count = 0;
    HostObject* self = nullptr;
    Value result;

    std::int64_t integer(int k) const { return args[k].i; }
    double number(int k) const { return args[k].d; }
    const QString& text(int k) const { return args[k].s; }
    Value& var(int k) const { return *args[k].ref; }
};
using HostFunction = std::function<void(HostCall&)>;

enum class ParamPassing { Value, Const, Var, Out };

// A routine offered to scripts, declared by a heading such as "function Readln(question: string): string;".
struct HostRoutine
{
    struct Param
    {
        QString name;
        ParamPassing passing = ParamPassing::Value;
        const ScriptType* type = nullptr;
    };
    QString name;
    std::vector<Param> params;
    const ScriptType* result = nullptr; // null for a procedure
    HostFunction function;
};

// A class of host objects: methods declared like host routines, and properties with a getter and, when
// writable, a setter (the setter's call has the new value as argument 0).
class HostClass final
{
public:
    struct Property
    {
        QString name;
        const ScriptType* type = nullptr;
        HostFunction getter;
        HostFunction setter;
    };

    explicit HostClass(QString name) : m_name(std::move(name)) {}

    const QString& name() const { return m_name; }
    const HostRoutine* method(QStringView name) const;
    const Property* property(QStringView name) const;
    std::vector<HostRoutine>& methods() { return m_methods; }
    std::vector<Property>& properties() { return m_properties; }
    const std::vector<HostRoutine>& methods() const { return m_methods; }
    const std::vector<Property>& properties() const { return m_properties; }

private:
    QString m_name;
    std::vector<HostRoutine> m_methods;
    std::vector<Property> m_properties;
};

} // namespace tarvex::script
