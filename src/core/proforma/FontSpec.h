#pragma once

#include <QString>

namespace tarvex::proforma {

// A font described without the GUI's font type, so the core can store and pass it around.
struct FontSpec
{
    QString family = QStringLiteral("Arial");
    double pointSize = 10.0;
    bool bold = false;
    bool italic = false;

    bool operator==(const FontSpec&) const = default;
};

} // namespace tarvex::proforma
