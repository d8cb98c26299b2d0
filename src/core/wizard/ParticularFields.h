#pragma once

#include <QString>

#include <array>
#include <optional>

namespace tarvex::wizard {

// The number fields of the particulars page and of the supplies: each holds a value from 0 to its maximum
// with a fixed number of decimals.
enum class Field {
    VesselGT,
    VesselLOA,
    VesselNT,
    VesselTCL,
    VesselTCD,
    VesselCTNL,
    VesselCTND,
    VesselHP,
    VesselBEAM,
    SvcWater,
    SvcWaterBH,
    SvcPower,
    FBLength,
    ResidColl,
};
inline constexpr int FieldCount = 14;

class ParticularFields final
{
public:
    // "efVesselGT" ... "efResidColl".
    static QString name(Field field);
    static std::optional<Field> fromName(const QString& name);
    static int decimals(Field field);
    static double maximum(Field field);
    // True for the five supply fields.
    static bool isSupply(Field field);

    double value(Field field) const { return m_values.at(index(field)); }
    // Refuses (returns false, keeps the value) a value outside 0 to the maximum or not a number.
    bool set(Field field, double value);
    void clear() { m_values.fill(0.0); }

private:
    static std::size_t index(Field f) { return static_cast<std::size_t>(f); }
    std::array<double, FieldCount> m_values{};
};

} // namespace tarvex::wizard
