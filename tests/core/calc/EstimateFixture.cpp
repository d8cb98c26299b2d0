/*
 * Builds a whole estimate session over empty section grids and a scratch folder, and keeps
 * pointers to its wizard, model and flow for tests to drive. Tests replace a section with
 * setSection and enter a call with enterCall, which ends in refreshInputValues.
 */
#include "EstimateFixture.h"

namespace tarvex::calc::test {

Estimate::Estimate()
{
    for (TextGrid& g : grids)
        g = sectionGrid({});
    session = std::make_unique<wizard::EstimateSession>(grids, scripts, prompt, wizard::EstimateSettings{},
                                                        folder.path());
    wizard = &session->wizard();
    model = &wizard->model();
    flow = &wizard->flow();
    flow->show();
}

void Estimate::setSection(int section, const QList<Row>& rows)
{
    grids.at(static_cast<std::size_t>(section)) = sectionGrid(rows);
    // Refilling lets the model's vessel types include those the new rows name.
    model->refillVesselTypes();
}

void Estimate::enterCall(const QString& period, double gt, double loa, double nt, const QString& type)
{
    model->callPeriod = period;
    model->setField(wizard::Field::VesselGT, gt);
    model->setField(wizard::Field::VesselLOA, loa);
    model->setField(wizard::Field::VesselNT, nt);
    model->setTypeTicked(typeIndex(type), true);
    model->refreshInputValues();
}

int Estimate::typeIndex(const QString& type) const
{
    // indexOf gives -1 for a type that is not in the list.
    return static_cast<int>(model->vesselTypes().indexOf(type));
}

} // namespace tarvex::calc::test
