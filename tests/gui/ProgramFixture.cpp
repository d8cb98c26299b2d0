/*
 * Builds the program's windows for GUI tests over a temporary data folder, with the sample
 * scenarios written into it, and gives helpers that drive those windows. The constructor replaces
 * the formula check window's modal showing and the export's file opener with recorders:
 * checkWindowCaptions collects window titles and opened collects file paths. commandLineEstimate
 * runs the separate command-line tool over the same tariffs and folder and returns its JSON
 * report. The key helpers always send events to whichever widget has the focus at that moment.
 */
#include "ProgramFixture.h"

#include "EstimateFixture.h"
#include "SampleData.h"
#include "WizardFixture.h"

#include "app/TFmMain.h"
#include "app/TMruMenu.h"
#include "print/ProformaExportRunner.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace tarvex::gui::test {

// Members are initialised in declaration order, so the regional settings, the temporary folder and
// the scripted prompt all exist before windows receives data.path() and prompt.
Program::Program() : regional(calc::test::dayMonthYear()), windows(prompt, data.path(), {})
{
    windows.create();
    calc::test::writeSampleScenarios(calc::test::sampleFolder(), data.path());
    // The title is recorded before the optional callback runs, so captions are logged even when
    // onCheckWindow is empty.
    windows.FmExprParser()->showModal = [this](TFmExprParser& w) {
        checkWindowCaptions << w.windowTitle();
        if (onCheckWindow)
            onCheckWindow(w);
    };
    // Reports success without opening anything; only the local path is kept.
    proforma().exportRunner().setOpener([this](const QUrl& url) {
        opened << url.toLocalFile();
        return true;
    });
}

QString Program::tariffsPath() const
{
    return data.filePath(QStringLiteral("Default.trf"));
}

bool defaultTariffsBuilt()
{
    // Looks in the program's defaults folder, not in a test's data folder.
    return QFileInfo::exists(QDir(AppWindows::defaultsFolder()).filePath(QStringLiteral("Default.trf")));
}

QJsonObject commandLineEstimate(const Program& program, const QStringList& input)
{
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Fixes the tool's date and number formats through its environment, whatever the host's locale
    // is.
    env.insert(QStringLiteral("TARVEX_REGIONAL"),
               QStringLiteral("shortdate=dd.MM.yyyy;datesep=.;decimal=.;thousands=,"));
    cli.setProcessEnvironment(env);
    const QStringList arguments{QStringLiteral("estimate"), QStringLiteral("--tariffs"),
                                program.tariffsPath(),      QStringLiteral("--data-dir"),
                                program.data.path(),        QStringLiteral("--json")};
    cli.start(QStringLiteral(TARVEX_CLI), arguments + input);
    // After 60 s the result is an empty object, so the caller sees missing keys instead of waiting
    // forever.
    if (!cli.waitForFinished(60000))
        return {};
    // A failing exit only warns; stdout is still parsed, and output that is not a JSON object
    // gives an empty object.
    if (cli.exitCode() != 0)
        qWarning("tarvex-cli: %s", cli.readAllStandardError().constData());
    return QJsonDocument::fromJson(cli.readAllStandardOutput()).object();
}

QString calculateDA(Program& p, const std::function<void()>& steps)
{
    // The zero timer fires only once events are processed while the wizard is up; steps is copied
    // into the lambda.
    QTimer::singleShot(0, &p.wizard(), [&p, steps] {
        if (!QTest::qWaitForWindowActive(&p.wizard()))
            qWarning("the wizard is not active");
        steps();
        if (p.wizard().isVisible())
            p.wizard().reject();
    });
    p.windows.FmMain()->sbtCalcNewCallClick();
    // Gives an empty string when the recent files list is empty.
    return p.windows.FmMain()->mruMenu().files().value(0);
}

bool tabTo(QWidget* target, int steps)
{
    for (int i = 0; i < steps; ++i) {
        // The focus is checked before each press, so a target that already has the focus costs no
        // key.
        if (QApplication::focusWidget() == target)
            return true;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return QApplication::focusWidget() == target;
}

void key(Qt::Key k, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(QApplication::focusWidget(), k, modifiers);
    // Delivers the events posted by the key, so a grid's editor commits before the next step.
    QCoreApplication::processEvents();
}

void keys(const QString& text)
{
    // The focus is read again for each character, so the editor that a grid opens on the first key
    // receives the rest.
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

void mnemonic(Qt::Key k)
{
    // The window is taken before the key, since the mnemonic can move the focus.
    QWidget* window = QApplication::focusWidget() ? QApplication::focusWidget()->window() : nullptr;
    key(k, Qt::AltModifier);
    if (window)
        waitForAnimatedClicks(window);
}

} // namespace tarvex::gui::test
