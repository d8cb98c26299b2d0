/*
 * Tests the two what-if windows: one compares the current tariffs with another file and runs an
 * impact over saved scenarios, the other compares one call's costs across several tariffs files.
 * initTestCase prepares the shared data folder with sample scenarios, a copy of the default
 * tariffs with one rate raised, and two vessel profiles saved through the estimate wizard.
 * Expected figures follow from those fixtures, so changing the sample data or the raise changes
 * them. shoot does nothing unless TARVEX_SHOTS_DIR is set, and in that case main also keeps the
 * real display.
 */
#include "GuiTestMain.h"
#include "SampleData.h"
#include "app/DialogFileChooser.h"
#include "whatif/TFmComparePorts.h"
#include "whatif/TFmCompareTariffs.h"
#include "whatif/TImpactPage.h"

#include "TestEnvironment.h"
#include "TestText.h"
#include "common/RegionalSettings.h"
#include "common/ScriptedFileChooser.h"
#include "common/ScriptedPrompt.h"
#include "datafile/TXStringGrid.h"
#include "settings/SettingsModel.h"
#include "tariffs/TariffRecordFields.h"
#include "tariffs/TariffsBook.h"
#include "wizard/CallDescription.h"
#include "wizard/EstimateSession.h"

#include <QBarSeries>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace tarvex;

namespace {

using tarvex::testtext::s;

// Copies `source` to `target` with PA10's rate raised from 0.26 to 0.286.
bool plantRaise(const QString& source, const QString& target)
{
    // QFile::copy refuses to overwrite, so a leftover target file makes this fail.
    if (!QFile::copy(source, target))
        return false;
    // QFile::copy carries the source's permissions, so the copy is made writable for the save
    // below.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    ScriptedPrompt prompt;
    tariffs::TariffsBook book(prompt);
    book.setCurrentTariffsPath(target);
    if (!book.LoadTariffsFile())
        return false;
    TXStringGrid& grid = book.sectionGrid(0);
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) {
        // Every row coded PA10 gets the new rate, not just the first one found.
        tariffs::TariffRowCells cells = tariffs::readRowCells(grid, r);
        if (cells.code == QLatin1String("PA10")) {
            cells.tariff = s("0.286");
            tariffs::writeRowCells(grid, r, cells);
        }
    }
    // Both flags are set so the save writes even though the edit went straight into the grid.
    book.setForceSave(true);
    book.setTariffsModified(true);
    return book.SaveTariffsFile();
}

// With TARVEX_SHOTS_DIR set (a real display), pictures the whole screen as NAME.png there.
void shoot(QWidget& window, const QString& name)
{
    const QString folder = qEnvironmentVariable("TARVEX_SHOTS_DIR");
    if (folder.isEmpty())
        return;
    // The window is brought to the front and given 600 ms to draw before the capture.
    window.raise();
    window.activateWindow();
    QTest::qWait(600);
    // ImageMagick's import captures the root window, which means the whole screen and not only
    // this window.
    QProcess::execute(s("import"), {s("-window"), s("root"), folder + QLatin1Char('/') + name + s(".png")});
}

} // namespace

class WhatIfWindowsTest final : public QObject
{
    Q_OBJECT

private:
    // Fixes a day-month-year regional format for the test object's whole life, so the shown dates
    // and numbers do not depend on the machine.
    ScopedRegionalSettings m_regional{test::dayMonthYear()};
    QTemporaryDir m_data;
    QString m_defaults = s(TARVEX_DEFAULTS_DIR) + s("/Default.trf");
    // Path of the copy carrying the raised PA10 rate, shared by both tests.
    QString m_raised;
    QList<QJsonObject> m_calls;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QFile::exists(m_defaults));
        const QString samples = calc::test::sampleFolder();
        QVERIFY(!samples.isEmpty());
        calc::test::writeSampleScenarios(samples, m_data.path());
        m_raised = m_data.filePath(s("Raised.trf"));
        QVERIFY(plantRaise(m_defaults, m_raised));
        m_calls = calc::test::sampleCalls(samples);
        // Two vessel profiles in the data folder, kept as the wizard's Finish keeps them.
        ScriptedPrompt prompt;
        tariffs::TariffsBook book(prompt);
        book.setCurrentTariffsPath(m_defaults);
        QVERIFY(book.LoadTariffsFile());
        // Calls 0 and 2 of the sample calls become profiles.
        for (int i : {0, 2}) {
            wizard::EstimateSession session(book, prompt, wizard::EstimateSettings{}, m_data.path());
            session.wizard().start();
            QVERIFY(wizard::CallDescription::apply(m_calls.at(i), session.wizard()).isEmpty());
            // Each profile is saved under its call's vessel name.
            session.wizard().flow().profileToSave = m_calls.at(i).value(s("efVesselName")).toString();
            QCOMPARE(session.wizard().profiles().saveProfile(), wizard::VesselProfiles::SaveResult::Saved);
        }
    }

    void compareTariffsShowsTheChangedRowAndItsImpact()
    {
        ScriptedPrompt prompt;
        settings::SettingsModel settings;
        tariffs::TariffsBook book(prompt);
        QTemporaryDir work;
        const QString current = work.filePath(s("Current.trf"));
        QVERIFY(QFile::copy(m_defaults, current));
        QFile::setPermissions(current, QFile::ReadOwner | QFile::WriteOwner);
        book.setCurrentTariffsPath(current);
        QVERIFY(book.LoadTariffsFile());
        gui::TFmCompareTariffs window(prompt, book, settings, m_data.path());
        window.show();
        QVERIFY(test::settled(window));
        QVERIFY(window.compareWith(m_raised));

        QTreeWidget* tree = window.tvDifferences();
        // The raise is the only difference, so exactly one row is shown.
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem* row = tree->topLevelItem(0);
        QCOMPARE(row->text(0), s("changed"));
        QCOMPARE(row->text(1), s("Port Access"));
        QCOMPARE(row->text(2), s("PA10"));
        QCOMPARE(row->background(0).color(), gui::TFmCompareTariffs::changedColour());
        QCOMPARE(row->childCount(), 1);
        QCOMPARE(row->child(0)->text(3), s("Tariff"));
        // The child row shows the Tariff field going from 0.26 to 0.286.
        QCOMPARE(row->child(0)->text(4), s("0.26"));
        QCOMPARE(row->child(0)->text(5), s("0.286"));
        shoot(window, s("compare-tariffs-default"));

        // A file that is no tariffs file is refused with a message.
        const QString garbage = work.filePath(s("garbage.trf"));
        QFile f(garbage);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("garbage");
        f.close();
        QVERIFY(!window.compareWith(garbage));
        // The refusal comes with exactly one message.
        QCOMPARE(prompt.messageTexts().size(), 1);

        gui::TImpactPage* impact = window.impactPage();
        window.pages()->setCurrentWidget(impact);
        QVERIFY(impact->btRun()->isEnabled());
        // run() returns before the work ends; Cancel is enabled while the run is in progress.
        impact->run();
        QVERIFY(impact->btCancel()->isEnabled());
        // Waits up to 60 s for the run to finish.
        QTRY_VERIFY_WITH_TIMEOUT(!impact->running(), 60000);
        QCOMPARE(impact->twImpact()->rowCount(), 2);
        QCOMPARE(impact->twImpact()->item(0, 0)->text(), s("Aegean Star.vdt"));
        // The first scenario changes by 812.50, while the second, at 0.00, is untouched by the
        // raise.
        QCOMPARE(impact->twImpact()->item(0, 3)->text(), s("812.50"));
        QCOMPARE(impact->twImpact()->item(1, 3)->text(), s("0.00"));
        QCOMPARE(impact->pbImpact()->value(), 4);
        QVERIFY(impact->lblSummary()->text().startsWith(s("2 calls, 1 changed")));
        shoot(window, s("compare-tariffs-impact-default"));

        window.resize(window.minimumSize());
        QTest::qWait(50);
        shoot(window, s("compare-tariffs-impact-smallest"));
        window.pages()->setCurrentIndex(0);
        shoot(window, s("compare-tariffs-smallest"));

        // Cancel: the run ends, with what was done.
        impact->run();
        impact->cancel();
        QTRY_VERIFY_WITH_TIMEOUT(!impact->running(), 10000);
        QVERIFY(impact->btRun()->isEnabled());
        window.reject();
    }

    void comparePortsPutsThePortsSideBySide()
    {
        const QJsonObject call = m_calls.at(0); // Aegean Star
        gui::TFmComparePorts window(call, s("Aegean Star"), m_defaults, wizard::EstimateSettings{},
                                    m_data.path());
        ScriptedFileChooser files;
        // Installs the scripted chooser for this scope, so the file dialog behind btAdd returns
        // the raised file.
        const gui::ScopedFileChooser useFiles(files);
        files.addAnswer(QStringList{m_raised});
        window.show();
        QVERIFY(test::settled(window));
        window.btAdd()->click();
        // Two entries: the defaults passed to the constructor and the added file.
        QCOMPARE(window.lwTariffs()->count(), 2);
        // The spy is attached before compare() because the comparison finishes later, inside the
        // event loop.
        QSignalSpy shown(&window, &gui::TFmComparePorts::comparisonShown);
        window.compare();
        QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 30000);
        QTableWidget* table = window.twPorts();
        QCOMPARE(table->columnCount(), 2);
        QCOMPARE(table->rowCount(), 11);
        // Row 0 differs by 9466.25 - 8653.75 = 812.50, and row 9 by 29109.52 - 28297.02 = 812.50,
        // the same change the impact run found.
        QCOMPARE(table->item(0, 0)->text(), s("8653.75"));
        QCOMPARE(table->item(0, 1)->text(), s("9466.25"));
        QCOMPARE(table->item(9, 0)->text(), s("28297.02"));
        QCOMPARE(table->item(9, 1)->text(), s("29109.52"));
        auto* series = qobject_cast<QBarSeries*>(window.chartView()->chart()->series().value(0));
        QVERIFY(series);
        QCOMPARE(series->count(), 2);
        shoot(window, s("compare-ports-default"));
        window.resize(window.minimumSize());
        QTest::qWait(50);
        shoot(window, s("compare-ports-smallest"));
        window.reject();
    }
};

// Has its own main so the platform can be chosen from the environment before the application
// exists.
int main(int argc, char** argv)
{
    tarvex::test::isolateProcess();
    // Offscreen, unless the pictures are wanted on a real display.
    if (qEnvironmentVariableIsEmpty("TARVEX_SHOTS_DIR"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application is built only after the platform choice above, because that choice is read
    // when the application starts.
    tarvex::gui::TarvexApplication app(argc, argv);
    WhatIfWindowsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WhatIfWindowsTest.moc"
