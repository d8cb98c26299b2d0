#pragma once

#include "principals/Principal.h"

#include <QList>
#include <QString>

namespace tarvex::calc {

// A fee line whose amount a principal's agreed rule changed: the fees grid row (1 for the first line, which
// is also the applied-tariffs record 0), the tariffs' amount and the agreed one ("0.00"), and the rule.
struct AgreedLine
{
    int row = 0;
    QString code;
    QString tariffFee;
    QString agreedFee;
    principals::AgreedRule rule;

    bool operator==(const AgreedLine&) const = default;
};

// The agreed line of fees grid row `row`, or nullptr.
inline const AgreedLine* agreedLineAt(const QList<AgreedLine>& lines, int row)
{
    for (const AgreedLine& line : lines) {
        if (line.row == row)
            return &line;
    }
    return nullptr;
}

} // namespace tarvex::calc
