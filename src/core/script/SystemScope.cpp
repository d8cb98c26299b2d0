/*
 * Builds the scope every script starts from and lets the embedding program extend it. Types,
 * routines and constants sit in hashes keyed by lower-cased names, so each find lowers its
 * argument; variables are searched linearly. Routine and method headings are parsed from
 * declaration text with the script Parser, and their types are resolved through findType, so any
 * type they name must be registered first. Types live in unique_ptrs and routines and classes in
 * deques, which keep their addresses as more are added; the maps and types therefore hold plain
 * pointers to them.
 */
#include "SystemScope.h"

#include "Parser.h"

#include <cmath>

namespace tarvex::script {

namespace {

struct IntrinsicName
{
    const char* name;
    int id;
};
constexpr IntrinsicName kIntrinsics[] = {
    {"Inc", IntrinsicInc},       {"Dec", IntrinsicDec},
    {"Ord", IntrinsicOrd},       {"Chr", IntrinsicChr},
    {"Succ", IntrinsicSucc},     {"Pred", IntrinsicPred},
    {"High", IntrinsicHigh},     {"Low", IntrinsicLow},
    {"Length", IntrinsicLength}, {"SetLength", IntrinsicSetLength},
    {"Abs", IntrinsicAbs},       {"Sqr", IntrinsicSqr},
    {"Min", IntrinsicMin},       {"Max", IntrinsicMax},
    {"Format", IntrinsicFormat},
};

const QHash<QString, int>& intrinsicNames()
{
    // The map is built once, on first use, with lower-case keys to match findIntrinsic.
    static const QHash<QString, int> names = [] {
        QHash<QString, int> map;
        for (const IntrinsicName& intrinsic : kIntrinsics)
            map.insert(QString::fromLatin1(intrinsic.name).toLower(), intrinsic.id);
        return map;
    }();
    return names;
}

ScriptType makeIntegerType(ScriptType::Width width)
{
    ScriptType t;
    t.kind = ScriptType::Kind::Integer;
    t.width = width;
    return t;
}

ScriptType floatType(ScriptType::FloatKind kind)
{
    ScriptType t;
    t.kind = ScriptType::Kind::Float;
    t.floatKind = kind;
    return t;
}

ScriptType simpleType(ScriptType::Kind kind)
{
    ScriptType t;
    t.kind = kind;
    return t;
}

} // namespace

SystemScope::SystemScope()
{
    using W = ScriptType::Width;
    // The first name in each list becomes the type's own name. The others map to the same
    // ScriptType object, so Longint and Integer are one type by identity.
    m_integer = addType(makeIntegerType(W::Int32), {"Integer", "Longint"});
    m_int64 = addType(makeIntegerType(W::Int64), {"Int64"});
    addType(makeIntegerType(W::UInt32), {"Cardinal", "LongWord"});
    addType(makeIntegerType(W::UInt8), {"Byte"});
    addType(makeIntegerType(W::UInt16), {"Word"});
    addType(makeIntegerType(W::Int8), {"ShortInt"});
    addType(makeIntegerType(W::Int16), {"SmallInt"});
    m_double = addType(floatType(ScriptType::FloatKind::Double), {"Double", "Extended", "Real"});
    addType(floatType(ScriptType::FloatKind::Single), {"Single"});
    addType(floatType(ScriptType::FloatKind::Currency), {"Currency"});
    m_boolean = addType(simpleType(ScriptType::Kind::Boolean), {"Boolean"});
    m_char = addType(simpleType(ScriptType::Kind::Char), {"Char", "WideChar", "AnsiChar"});
    m_string = addType(simpleType(ScriptType::Kind::String),
                       {"String", "AnsiString", "WideString", "UnicodeString", "ShortString"});

    // Booleans are stored as ordinals: True is 1 and False is 0 in the i slot.
    Value v;
    v.i = 1;
    addConstant(QStringLiteral("True"), v, m_boolean);
    v.i = 0;
    addConstant(QStringLiteral("False"), v, m_boolean);
    v.i = 2147483647;
    addConstant(QStringLiteral("MaxInt"), v, m_integer);
    v.i = 2147483647;
    addConstant(QStringLiteral("MaxLongint"), v, m_integer);
    v.d = M_PI;
    addConstant(QStringLiteral("Pi"), v, m_double);
}

const ScriptType* SystemScope::addType(ScriptType type, std::initializer_list<const char*> names)
{
    type.name = QString::fromLatin1(*names.begin());
    m_types.push_back(std::make_unique<ScriptType>(std::move(type)));
    for (const char* name : names)
        m_typeNames.insert(QString::fromLatin1(name).toLower(), m_types.back().get());
    return m_types.back().get();
}

const ScriptType* SystemScope::findType(const QString& name) const
{
    return m_typeNames.value(name.toLower(), nullptr);
}

const HostRoutine* SystemScope::findRoutine(const QString& name) const
{
    return m_routineNames.value(name.toLower(), nullptr);
}

const SystemScope::Variable* SystemScope::findVariable(const QString& name) const
{
    // A linear, case-insensitive scan, unlike the other finds.
    for (const Variable& v : m_variables) {
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return &v;
    }
    return nullptr;
}

const SystemScope::Constant* SystemScope::findConstant(const QString& name) const
{
    const auto it = m_constants.constFind(name.toLower());
    return it == m_constants.cend() ? nullptr : &it.value();
}

int SystemScope::findIntrinsic(const QString& name) const
{
    return intrinsicNames().value(name.toLower(), IntrinsicNone);
}

QStringList SystemScope::constantNames() const
{
    // Names keep the spelling of their first registration, and this copy is sorted without regard
    // to case.
    QStringList names = m_constantNames;
    names.sort(Qt::CaseInsensitive);
    return names;
}

QStringList SystemScope::intrinsicRoutineNames()
{
    QStringList names;
    for (const IntrinsicName& intrinsic : kIntrinsics)
        names.append(QString::fromLatin1(intrinsic.name));
    names.sort(Qt::CaseInsensitive);
    return names;
}

QString SystemScope::parseHeading(const QString& declaration, HostRoutine& routine) const
{
    Parser parser(declaration);
    const auto heading = parser.parseRoutineHeading();
    if (!heading)
        return parser.error().format();
    routine.name = heading->name.toString();
    for (const ast::ParamDecl& p : heading->params) {
        // Only plain named types known to this scope are accepted as parameter types; any other
        // type form, or an unknown name, returns an error.
        const ScriptType* type = p.type ? findType(p.type->name.toString()) : nullptr;
        if (!type || p.type->kind != ast::TypeKind::Named)
            return QStringLiteral("Unknown parameter type in '%1'").arg(declaration);
        // A group such as "a, b: Integer" yields one Param per name, each with the group's type
        // and passing mode.
        for (QStringView name : p.names) {
            HostRoutine::Param param;
            param.name = name.toString();
            param.type = type;
            param.passing = p.mode == ast::ParamMode::Var     ? ParamPassing::Var
                            : p.mode == ast::ParamMode::Const ? ParamPassing::Const
                            : p.mode == ast::ParamMode::Out   ? ParamPassing::Out
                                                              : ParamPassing::Value;
            routine.params.push_back(param);
        }
    }
    // Only a heading with a result type sets routine.result; otherwise it stays as given.
    if (heading->resultType) {
        routine.result = findType(heading->resultType->name.toString());
        if (!routine.result)
            return QStringLiteral("Unknown result type in '%1'").arg(declaration);
    }
    return {};
}

QString SystemScope::addRoutine(const QString& declaration, HostFunction function)
{
    HostRoutine routine;
    QString error = parseHeading(declaration, routine);
    if (!error.isEmpty())
        return error;
    routine.function = std::move(function);
    // The deque keeps earlier routines at their addresses, so the map's pointers stay valid. A
    // second routine with the same name, in any case, replaces the map entry while the first
    // remains in routines().
    m_routines.push_back(std::move(routine));
    m_routineNames.insert(m_routines.back().name.toLower(), &m_routines.back());
    return {};
}

QString SystemScope::addMethod(HostClass& hostClass, const QString& declaration, HostFunction function)
{
    HostRoutine routine;
    QString error = parseHeading(declaration, routine);
    if (!error.isEmpty())
        return error;
    routine.function = std::move(function);
    // Methods go only into the class's list, not into the routine map, so findRoutine does not see
    // them.
    hostClass.methods().push_back(std::move(routine));
    return {};
}

QString SystemScope::addProperty(HostClass& hostClass, const QString& name, const QString& typeName,
                                 HostFunction getter, HostFunction setter)
{
    const ScriptType* type = findType(typeName);
    if (!type)
        return QStringLiteral("Unknown type '%1'").arg(typeName);
    hostClass.properties().push_back({name, type, std::move(getter), std::move(setter)});
    return {};
}

void SystemScope::addConstant(const QString& name, Value value, const ScriptType* type)
{
    // The spelling is recorded only the first time. Registering the name again replaces the value
    // and type but leaves constantNames unchanged.
    if (!m_constants.contains(name.toLower()))
        m_constantNames.append(name);
    m_constants.insert(name.toLower(), {std::move(value), type});
}

const ScriptType* SystemScope::addEnum(const QString& name, const QStringList& values)
{
    ScriptType type;
    type.kind = ScriptType::Kind::Enum;
    type.enumNames = std::vector<QString>(values.begin(), values.end());
    m_types.push_back(std::make_unique<ScriptType>(std::move(type)));
    ScriptType* t = m_types.back().get();
    t->name = name;
    m_typeNames.insert(name.toLower(), t);
    // Each value becomes a constant of the new type, numbered by its position from 0. For example,
    // values Red and Green give Red = 0 and Green = 1, and ordinalHigh gives 1.
    for (qsizetype k = 0; k < values.size(); ++k) {
        Value v;
        v.i = k;
        addConstant(values.at(k), v, t);
    }
    return t;
}

const ScriptType* SystemScope::addIntegerAlias(const QString& name)
{
    // This copies the Integer type into a new object, so the alias has Integer's 32-bit range but
    // is a distinct type by identity, unlike the aliases registered in the constructor.
    ScriptType type = *m_integer;
    m_types.push_back(std::make_unique<ScriptType>(std::move(type)));
    m_types.back()->name = name;
    m_typeNames.insert(name.toLower(), m_types.back().get());
    return m_types.back().get();
}

HostClass& SystemScope::addClass(const QString& name)
{
    // The deque keeps the class at a fixed address, which the Object type stores in hostClass.
    m_classes.emplace_back(name);
    ScriptType type;
    type.kind = ScriptType::Kind::Object;
    type.hostClass = &m_classes.back();
    // addType takes only Latin-1 literals, so the type is first registered under an empty
    // placeholder. That entry is removed just below and replaced by the class's lower-cased name.
    addType(std::move(type), {""});
    m_types.back()->name = name;
    m_typeNames.remove(QString());
    m_typeNames.insert(name.toLower(), m_types.back().get());
    return m_classes.back();
}

int SystemScope::addVariable(const QString& name, const QString& typeName)
{
    const ScriptType* type = findType(typeName);
    if (!type || findVariable(name))
        return -1;
    // Slots are given out in order: 0 for the first variable, 1 for the next, and so on.
    const int slot = int(m_variables.size());
    m_variables.push_back({name, type, slot});
    return slot;
}

} // namespace tarvex::script
