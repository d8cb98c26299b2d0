#include "ExprNodes.h"

namespace tarvex::script::nodes {

namespace {

[[noreturn]] void rangeError()
{
    throwRuntimeError(QStringLiteral("Range check error"));
}

} // namespace

// The index is evaluated before the base's cell is located, so that script code run by the index (a
// function that resizes the array) cannot leave a stale cell behind.
Value* ElementNode::locate(ExecContext& c, AggregatePtr* owner, Value& temp) const
{
    std::int64_t k = offset;
    if (index) {
        const std::int64_t i = index->evalI(c);
        if (!dynamic && (i < offset || i > high))
            rangeError();
        k = dynamic ? i : i - offset;
    }
    Value* b = base->ref(c);
    if (!b) {
        base->evalV(c, temp);
        b = &temp;
    }
    Aggregate* a = b->agg.get();
    if (!a || k < 0 || k >= std::int64_t(a->items.size()))
        rangeError();
    if (owner)
        *owner = b->agg;
    return &a->items[size_t(k)];
}

std::int64_t ElementNode::evalI(ExecContext& c) const
{
    Value temp;
    return locate(c, nullptr, temp)->i;
}

double ElementNode::evalF(ExecContext& c) const
{
    Value temp;
    return locate(c, nullptr, temp)->d;
}

QString ElementNode::evalS(ExecContext& c) const
{
    Value temp;
    return locate(c, nullptr, temp)->s;
}

void ElementNode::evalV(ExecContext& c, Value& out) const
{
    Value temp;
    const Value* v = locate(c, nullptr, temp);
    out.i = v->i;
    out.agg = v->agg;
}

Value* ElementNode::ref(ExecContext& c) const
{
    if (!baseIsVariable)
        return nullptr; // an element of a function result is not a variable
    Value temp;
    return locate(c, nullptr, temp);
}

Value* ElementNode::refOwned(ExecContext& c, AggregatePtr& owner) const
{
    Value temp;
    return locate(c, &owner, temp);
}

std::int64_t StringIndexNode::evalI(ExecContext& c) const
{
    const QString s = str->evalS(c);
    const std::int64_t i = index->evalI(c);
    if (i < 1 || i > s.size())
        rangeError();
    return s.at(qsizetype(i - 1)).unicode();
}

} // namespace tarvex::script::nodes
