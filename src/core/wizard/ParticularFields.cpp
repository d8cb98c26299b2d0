/*
 * Holds the particulars page's number fields in one array indexed by the Field enum, with a fixed
 * table giving each field's name, decimals and maximum; set checks and rounds a value before
 * storing it.
 */
#include "ParticularFields.h"

#include <cmath>

namespace tarvex::wizard {
namespace {

struct FieldInfo
{
    const char* name;
    int decimals;
    double maximum;
};

// Indexed by Field's value, so the entries must follow the enum's order, and isSupply needs the
// supply fields to stay last.
constexpr std::array<FieldInfo, FieldCount> Fields{{
    {"efVesselGT", 2, 450000},
    {"efVesselLOA", 2, 1000},
    {"efVesselNT", 2, 450000},
    {"efVesselTCL", 2, 450000},
    {"efVesselTCD", 2, 450000},
    {"efVesselCTNL", 0, 450000},
    {"efVesselCTND", 0, 450000},
    {"efVesselHP", 2, 450000},
    {"efVesselBEAM", 2, 1000},
    {"efSvcWater", 2, 450000},
    {"efSvcWaterBH", 2, 450000},
    {"efSvcPower", 2, 450000},
    {"efFBLength", 2, 450000},
    {"efResidColl", 2, 450000},
}};

} // namespace

QString ParticularFields::name(Field field)
{
    return QLatin1String(Fields.at(index(field)).name);
}

std::optional<Field> ParticularFields::fromName(const QString& name)
{
    for (int i = 0; i < FieldCount; ++i) {
        if (name == QLatin1String(Fields.at(static_cast<std::size_t>(i)).name))
            return static_cast<Field>(i);
    }
    return std::nullopt;
}

int ParticularFields::decimals(Field field)
{
    return Fields.at(index(field)).decimals;
}

double ParticularFields::maximum(Field field)
{
    return Fields.at(index(field)).maximum;
}

bool ParticularFields::isSupply(Field field)
{
    return index(field) >= index(Field::SvcWater);
}

bool ParticularFields::set(Field field, double value)
{
    if (!std::isfinite(value) || value < 0.0 || value > maximum(field))
        return false;
    // E.g. 7.125 with 2 decimals: 712.5 rounds away from zero to 713, stored as 7.13. The range
    // check runs on the unrounded value.
    const double scale = std::pow(10.0, decimals(field));
    m_values.at(index(field)) = std::round(value * scale) / scale;
    return true;
}

} // namespace tarvex::wizard
