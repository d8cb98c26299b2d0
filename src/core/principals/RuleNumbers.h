#pragma once

#include "tariffs/TariffText.h"

#include <QString>

#include <optional>

namespace tarvex::principals {

// A number of an agreement (a percent, an amount, a prefunding share) as the tariffs write their numbers;
// nothing when the text is not one.
inline std::optional<double> ruleNumber(const QString& text)
{
    if (!tariffs::isNumber(text))
        return std::nullopt;
    return tariffs::readNumber(text);
}

} // namespace tarvex::principals
