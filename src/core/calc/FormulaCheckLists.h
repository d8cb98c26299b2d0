#pragma once

#include "DeferredFeeBases.h"
#include "FeeBasis.h"
#include "TextGrid.h"

#include <QList>
#include <QString>

namespace tarvex::calc {

// The two lists of the formula check window: the tariffs whose fee was not computed, and the computed
// fees (a copy of the fees grid made for the debrief).
class FormulaCheckLists final
{
public:
    struct Error
    {
        QString code;
        QString message;    // " Incorrect syntax", "Script error(s)", "Incorrect currency" ...
        QString expression; // upper case
        bool operator==(const Error&) const = default;
    };
    struct Value
    {
        QString code;
        QString fee;
        QString notLess;
        QString remark;
        QString expression;
        bool operator==(const Value&) const = default;
    };

    void clear();
    void addError(const Error& error) { m_errors.append(error); }
    const QList<Error>& errors() const { return m_errors; }
    // The debrief's value list: the rows of the fees grid that have a code.
    void copyValuesFrom(const CellGrid& feesGrid);
    const QList<Value>& values() const { return m_values; }
    // The basis of each fee row of the calculation, in the order of the fees grid's rows.
    void addBasis(const FeeBasis& basis) { m_bases.append(basis); }
    // A line whose reader-only parts are filled in when first read.
    void addBasis(DeferredFeeBases::SharedLine line) { m_bases.append(std::move(line)); }
    const QList<FeeBasis>& bases() const { return m_bases.list(); }

private:
    QList<Error> m_errors;
    QList<Value> m_values;
    DeferredFeeBases m_bases;
};

} // namespace tarvex::calc
