#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace tarvex::script {

class HostObject;
struct Aggregate;
using AggregatePtr = std::shared_ptr<Aggregate>;

// One cell of script data. The compiler knows every cell's type, so the cell carries no tag:
// ordinals (integers, booleans, chars, enumerations) use `i`, floats `d`, strings `s`, records and
// arrays `agg`, host objects `obj`. A `var` parameter's cell holds `ref` to the caller's cell and keeps
// the aggregate that contains it alive in `agg`, so a reference never dangles.
struct Value
{
    union {
        std::int64_t i;
        double d;
        Value* ref;
        HostObject* obj;
    };
    QString s;
    AggregatePtr agg;

    Value() : i(0) {}
};

// Counts the cells held by live aggregates so that a script cannot take unbounded memory.
struct MemoryMeter
{
    std::int64_t cells = 0;
    std::int64_t limitCells = 0;
};

// The cells of a record, a static array or a dynamic array.
struct Aggregate
{
    std::vector<Value> items;
    MemoryMeter* meter = nullptr;

    Aggregate(std::size_t size, MemoryMeter* m) : items(size), meter(m)
    {
        if (meter)
            meter->cells += std::int64_t(size);
    }
    ~Aggregate()
    {
        if (meter)
            meter->cells -= std::int64_t(items.size());
    }
    Aggregate(const Aggregate&) = delete;
    Aggregate& operator=(const Aggregate&) = delete;
};

} // namespace tarvex::script
