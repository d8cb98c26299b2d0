#pragma once

#include "Sections.h"
#include "common/DateFormat.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>

namespace tarvex {
class UserPrompt;
}
namespace tarvex::tariffs {
struct RangeText;
}

namespace tarvex::calc {

class CellGrid;
class TariffTextReadings;

// What the applicability rules compare a tariff row with.
struct ApplicabilityInput
{
    QDate firstDay; // the call's initial date
    QDate lastDay;  // the call's final date
    double gt = 0.0;
    double nt = 0.0;
    double tc = 0.0; // cargo loaded + discharged
    double loa = 0.0;
    QString vesselType; // the current vessel type, trimmed ("Tanker (LPG) <mer>")
};

// Position, maximum and caption of the progress shown while the tariff rows are marked.
using MarkingProgress = std::function<void(int position, int maximum, const QString& caption)>;

// Writes "A" into the mark column of every tariff row that applies to the vessel and call (validity,
// vessel type, tonnage range, LOA range) and empties it on the others.
class ApplicabilityMarker final
{
public:
    ApplicabilityMarker(const std::array<CellGrid*, SectionCount>& sections, UserPrompt& prompt);

    void setProgress(MarkingProgress progress) { m_progress = std::move(progress); }
    // Where the row texts read before are kept (and what this marking reads goes); by default the marker
    // reads every text anew.
    void setReadings(TariffTextReadings* readings) { m_readings = readings; }
    // The format the validity dates are read in; the machine's until set.
    void setDates(const DateFormat& dates) { m_dates = dates; }

    // Empties the mark cell of every data row of the nine sections.
    void clearMarks();
    // Clears the marks, then marks the nine sections in order.
    void markApplicableTariffs(const ApplicabilityInput& input);

    // The tests of one row besides its validity (tariffs::readValidity), exposed for the tests of their
    // text forms.
    static bool testVesselType(const QString& cell, const QString& vesselType);
    // What the vessel type test compares, worked out once per marking.
    struct TypeContext
    {
        explicit TypeContext(const QString& vesselType);
        QString typeLower;
        QString base;
        bool merchant = false;  // the base type is in the merchant members text, or the type is tagged <mer>
        bool utilitary = false; // likewise for <uti>
        bool military = false;
        bool publicService = false;
    };
    static bool testVesselType(const QString& cell, const TypeContext& type);
    static bool testTonnage(const QString& cell, double gt, double nt, double tc);
    static bool testLength(const QString& cell, double loa);
    static bool passesTonnage(const tariffs::RangeText& range, double gt, double nt, double tc);

private:
    void markSection(int section, const ApplicabilityInput& input, const TypeContext& type);
    void step();

    std::array<CellGrid*, SectionCount> m_sections;
    UserPrompt& m_prompt;
    MarkingProgress m_progress;
    TariffTextReadings* m_readings = nullptr;
    DateFormat m_dates = DateFormat::machine();
    int m_position = 0;
    int m_maximum = 0;
    QString m_caption;
};

} // namespace tarvex::calc
