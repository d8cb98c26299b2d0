#pragma once

#include "EstimateMatrix.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace tarvex::wizard {

// One call over several ports' tariffs side by side: each port's section subtotals, total and cost per GT,
// and the fee lines that some ports charge and others do not.
struct PortComparison
{
    struct Port
    {
        QString tariffs; // the tariffs file as given
        QString subject; // the tariffs' subject name
        QString error;   // the call could not be estimated over these tariffs
        QStringList problems;
        std::array<double, calc::SectionCount> sections{};
        double total = 0;
        double perGrossTon = 0; // total / GT, 0 without a GT
    };
    struct OnlyIn
    {
        int section = 0;
        QString code;
        std::vector<double> fees; // one a port; 0 where the port has no such line
    };

    QString call;
    std::vector<Port> ports;
    std::vector<OnlyIn> lines; // lines present in some ports and not in others, by section and code

    // From the cells of a matrix of one call over `tariffsPaths`.
    static PortComparison from(const MatrixCall& call, const QStringList& tariffsPaths,
                               const std::vector<MatrixCell>& cells);

    QJsonObject toJson() const;
    QString toText() const;
    QString toCsv() const;
    QString toHtml() const;
};

} // namespace tarvex::wizard
