/*
 * Builds the tugs panel and keeps it in step with the wizard's estimate model. Each grid's
 * TTugsGridModel edits the model's incoming or outgoing tugs grid in place. Its changed signal
 * goes to tugsGridChanged for that movement and then to the page callback. The scenario box and
 * its buttons hand their actions to the wizard's scenarios object and then call the callback.
 * showEstimate goes the other way: it refreshes both grid models, shows only the grid of the
 * current tugs movement, and brings the scenario list and text up to date.
 */
#include "TTugsPanel.h"

#include "TTugsGrid.h"
#include "TTugsGridModel.h"

#include "wizard/CallWizard.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::gui {

using calc::Movement;

TTugsPanel::TTugsPanel(wizard::CallWizard& wizard, std::function<void()> changed, QWidget* parent)
    : QWidget(parent), m_wizard(wizard), m_changed(std::move(changed))
{
    auto* group = new QGroupBox(QStringLiteral("Tugs Assistance details"), this);
    m_cbfScenarioToLoad = new QComboBox(group);
    m_cbfScenarioToLoad->setObjectName(QStringLiteral("cbfScenarioToLoad"));
    m_cbfScenarioToLoad->setEditable(true);
    // Names typed in the editable box are not added as items; the list comes only from the
    // scenarios object.
    m_cbfScenarioToLoad->setInsertPolicy(QComboBox::NoInsert);
    m_btSaveScenario = new QPushButton(QStringLiteral("&Save"), group);
    m_btSaveScenario->setObjectName(QStringLiteral("btSaveScenario"));
    m_btResetScenario = new QPushButton(QStringLiteral("&Reset"), group);
    m_btResetScenario->setObjectName(QStringLiteral("btResetScenario"));
    m_xsgTugs = makeGrid(0, QStringLiteral("xsgTugs"), QStringLiteral("Incoming, Tugs Scenario !"),
                         QColor(214, 245, 214));
    m_xsgTugs2 = makeGrid(1, QStringLiteral("xsgTugs2"), QStringLiteral("Outgoing, Tugs Scenario !"),
                          QColor(214, 230, 250));
    m_xsgTugs->setParent(group);
    m_xsgTugs2->setParent(group);

    auto* pick = new QLabel(QStringLiteral("Pick up an existent scenario:"), group);
    pick->setBuddy(m_cbfScenarioToLoad);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btSaveScenario);
    buttons->addWidget(m_btResetScenario);
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(pick);
    inner->addWidget(m_cbfScenarioToLoad);
    inner->addLayout(buttons);
    inner->addWidget(new QLabel(QStringLiteral("or fill in for every tug:"), group));
    inner->addWidget(m_xsgTugs, 1);
    inner->addWidget(m_xsgTugs2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(group);

    // The lambdas below keep this reference, so the scenarios object must live as long as the
    // panel.
    wizard::TugsScenarios& scenarios = wizard.scenarios();
    // activated comes only from the operator's choice, so showEstimate's setCurrentIndex loads no
    // scenario.
    connect(m_cbfScenarioToLoad, &QComboBox::activated, this, [this, &scenarios](int index) {
        scenarios.choose(m_cbfScenarioToLoad->itemText(index));
        m_changed();
    });
    // Typing names the scenario to save; it loads nothing.
    connect(m_cbfScenarioToLoad, &QComboBox::editTextChanged, this,
            [this](const QString& text) { m_wizard.model().scenarioBoxText = text; });
    connect(m_btSaveScenario, &QPushButton::clicked, this, [this, &scenarios] {
        scenarios.saveClicked();
        m_changed();
    });
    connect(m_btResetScenario, &QPushButton::clicked, this, [this, &scenarios] {
        scenarios.resetClicked();
        m_changed();
    });
}

TTugsGrid* TTugsPanel::makeGrid(int movement, const QString& name, const QString& hint,
                                const QColor& alternate)
{
    // Any movement other than 0 gives the outgoing grid.
    const Movement m = movement == 0 ? Movement::Incoming : Movement::Outgoing;
    auto* model = new TTugsGridModel(m_wizard.model().tugsGrid(m), this);
    // The estimate model hears of the edit before the page callback runs.
    connect(model, &TTugsGridModel::changed, this, [this, m] {
        m_wizard.model().tugsGridChanged(m);
        m_changed();
    });
    auto* grid = new TTugsGrid(model, this);
    grid->setObjectName(name);
    grid->setToolTip(hint);
    QPalette pal = grid->palette();
    pal.setColor(QPalette::AlternateBase, alternate);
    grid->setPalette(pal);
    return grid;
}

void TTugsPanel::showEstimate()
{
    const wizard::EstimateModel& model = m_wizard.model();
    const bool incoming = model.tugsMovement() == Movement::Incoming;
    // Both grids are refreshed, the hidden one included, so switching the movement shows current
    // rows.
    m_xsgTugs->tugsModel()->refresh();
    m_xsgTugs2->tugsModel()->refresh();
    m_xsgTugs->setVisible(incoming);
    m_xsgTugs2->setVisible(!incoming);

    // Held for the whole update: clear() and setEditText would otherwise fire editTextChanged. Its
    // handler writes model.scenarioBoxText, which would be emptied before it is read below.
    const QSignalBlocker block(m_cbfScenarioToLoad);
    const QStringList entries = m_wizard.scenarios().entries();
    QStringList shown;
    for (int i = 0; i < m_cbfScenarioToLoad->count(); ++i)
        shown << m_cbfScenarioToLoad->itemText(i);
    if (shown != entries) {
        m_cbfScenarioToLoad->clear();
        m_cbfScenarioToLoad->addItems(entries);
    }
    if (m_cbfScenarioToLoad->currentText() != model.scenarioBoxText) {
        // A saved name selects its item. A name not found in the list, such as one typed for
        // saving, is still set as the edit text.
        const int index = static_cast<int>(entries.indexOf(model.scenarioBoxText));
        if (index >= 0)
            m_cbfScenarioToLoad->setCurrentIndex(index);
        m_cbfScenarioToLoad->setEditText(model.scenarioBoxText);
    }
}

} // namespace tarvex::gui
