#pragma once

#include "ExprNodes.h"

#include <vector>

// Nodes of the intrinsic routines (Inc, Length, SetLength, Abs, Min, Format...).
namespace tarvex::script::nodes {

// Inc(x[, n]) and Dec(x[, n]).
class IncNode final : public ExprNode
{
public:
    NodePtr target;
    NodePtr delta;
    bool decrement = false;
    ScriptType::Width width = ScriptType::Width::Int64;
    void evalV(ExecContext& c, Value& out) const override;
};

class LengthNode final : public ExprNode
{
public:
    NodePtr operand;
    bool isString = false;
    std::int64_t adjust = 0; // -1 for High of a dynamic array
    std::int64_t evalI(ExecContext& c) const override;
};

class SetLengthNode final : public ExprNode
{
public:
    NodePtr target;
    NodePtr length;
    const ScriptType* type = nullptr; // the string or dynamic array type
    void evalV(ExecContext& c, Value& out) const override;
};

class MathNodeF final : public ExprNode
{
public:
    double (*function)(double, double) = nullptr;
    NodePtr a, b; // b may be null
    double evalF(ExecContext& c) const override { return function(a->evalF(c), b ? b->evalF(c) : 0.0); }
};

class MathNodeI final : public ExprNode
{
public:
    std::int64_t (*function)(std::int64_t, std::int64_t) = nullptr;
    NodePtr a, b; // b may be null
    std::int64_t evalI(ExecContext& c) const override { return function(a->evalI(c), b ? b->evalI(c) : 0); }
};

class FormatNode final : public ExprNode
{
public:
    NodePtr pattern;
    std::vector<std::pair<Category, NodePtr>> args;
    QString evalS(ExecContext& c) const override;
};

} // namespace tarvex::script::nodes
