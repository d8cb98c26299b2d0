#include "EstimateFixture.h"

#include "calc/DatafileRecordFile.h"

namespace tarvex::calc::test {

RegionalSettings dayMonthYear()
{
    RegionalSettings s;
    s.shortDateFormat = QStringLiteral("dd.MM.yyyy");
    s.dateSeparator = QLatin1Char('.');
    s.decimalSeparator = QLatin1Char('.');
    s.thousandsSeparator = QLatin1Char(',');
    return s;
}

Estimate::Estimate()
{
    for (TextGrid& g : grids)
        g = sectionGrid({});
    EstimateModel::Services services;
    for (int s = 0; s < SectionCount; ++s)
        services.sections.at(static_cast<std::size_t>(s)) = &grids.at(static_cast<std::size_t>(s));
    services.evaluator = &evaluator;
    services.scripts = &scripts;
    services.prompt = &prompt;
    wizard = std::make_unique<CallWizard>(services, EstimateSettings{}, folder.path(),
                                          DatafileRecordFile::factory());
    model = &wizard->model();
    flow = &wizard->flow();
    flow->show();
}

void Estimate::setSection(int section, const QList<Row>& rows)
{
    grids.at(static_cast<std::size_t>(section)) = sectionGrid(rows);
    model->refillVesselTypes();
}

void Estimate::enterCall(const QString& period, double gt, double loa, double nt, const QString& type)
{
    model->callPeriod = period;
    model->setField(Field::VesselGT, gt);
    model->setField(Field::VesselLOA, loa);
    model->setField(Field::VesselNT, nt);
    model->setTypeTicked(typeIndex(type), true);
    model->refreshInputValues();
}

int Estimate::typeIndex(const QString& type) const
{
    return static_cast<int>(model->vesselTypes().indexOf(type));
}

} // namespace tarvex::calc::test
