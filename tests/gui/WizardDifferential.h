#pragma once

#include "ProgramFixture.h"

#include "common/ScriptedPrompt.h"

#include <QJsonObject>
#include <QMap>
#include <QRandomGenerator>
#include <QStringList>

#include <memory>

namespace tarvex::wizard {
class EstimateModel;
class EstimateSession;
} // namespace tarvex::wizard
namespace tarvex::tariffs {
class TariffsBook;
}

namespace tarvex::gui::test {

// The engine on the window's inputs: a session of its own over the program's tariffs file, given the call
// that the window's estimate holds (particulars, type, every tick as it stands, tugs, "Pays", movements
// counted, efr_AG) and calculated from scratch. Its figures are what the window must show.
class EngineReference
{
public:
    explicit EngineReference(Program& program);
    ~EngineReference();
    EngineReference(const EngineReference&) = delete;
    EngineReference& operator=(const EngineReference&) = delete;

    // Where the window differs from the engine: every page's subtotal and fee lines once the page was
    // calculated, the subtotal label of every section page, and on the totals page every total box (and
    // every page calculated). On the vessel page, where the figures wait for the page to be left, only the
    // enabling rule of the particulars is checked. Empty when the two agree.
    QStringList differences(const TFmCallWzd& window);

private:
    Program& m_program;
    ScriptedPrompt m_prompt;
    std::unique_ptr<tariffs::TariffsBook> m_book;
    std::unique_ptr<wizard::EstimateSession> m_session;
};

// What an operator does with the wizard, chosen at random among what the page shown offers: particulars
// typed (NT emptied too), thrusters and types switched, items ticked and unticked, "Pays", movements, tug
// cells, rows and scenarios, supplies, the counted movements and efr_AG, moves between pages ("&Next >",
// "< &Back", "&End page >>", "<< St&art page", the totals labels), a profile reloaded, Finish then the
// profile reloaded, a saved profile handed over while nothing is unsaved, and new calls of the samples.
class WizardOperator
{
public:
    WizardOperator(Program& program, quint32 seed);

    // A new call: the wizard started afresh, shown and a sample call typed.
    void newCall();
    // One action; returns what was done. Faults of the saving and reloading (a reloaded profile that
    // differs from what was saved) are added to `faults`.
    QString step(QStringList& faults);

private:
    struct Saved
    {
        QJsonObject call;
        QJsonObject totals;
    };
    int pick(int n) { return n <= 0 ? 0 : static_cast<int>(m_random.bounded(n)); }
    double factor() { return 0.5 + m_random.generateDouble(); }
    TFmCallWzd& window() { return m_program.wizard(); }
    QString onVesselPage(QStringList& faults);
    QString onSectionPage(int section);
    QString onTugs();
    QString onTotals(QStringList& faults);
    QString move();
    QString reloadProfile(QStringList& faults);
    QString finishThenReload(QStringList& faults);
    QString handOver(QStringList& faults);
    // The reloaded estimate against what was saved under that name.
    void compareWithSaved(const QString& name, QStringList& faults);

    Program& m_program;
    QRandomGenerator m_random;
    QList<QStringList> m_vessels; // the sample calls
    QStringList m_types;          // the types the operator switches between
    QStringList m_vessel;
    QMap<QString, Saved> m_saved;
    int m_profiles = 0;
};

} // namespace tarvex::gui::test
