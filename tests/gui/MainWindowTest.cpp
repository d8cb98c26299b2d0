/*
 * Qt Test suite that drives the program's main window and the windows around it through an
 * AppWindows set built afresh for each test slot. init() creates a temporary directory, a
 * ScriptedPrompt that answers message boxes from queued answers and keeps a log of them, and the
 * windows on that directory, and points the application's crash reporter at the prompt. cleanup()
 * undoes this in reverse order and clears QSettings, so no test sees another's stored values. Each
 * test works buttons, menu actions, the recent-files menu, handed-over files or the debugging-info
 * command, then checks the outcome through the windows, the tariffs book, the wizard model and the
 * prompt's log.
 */
#include "GuiTestMain.h"
#include "HandedFiles.h"
#include "TestText.h"
#include "app/AppWindows.h"
#include "app/DialogFileChooser.h"
#include "app/TFmAbout.h"
#include "app/TFmMain.h"
#include "app/TFmSplash.h"
#include "app/TMruMenu.h"
#include "common/ScriptedFileChooser.h"
#include "common/ScriptedPrompt.h"
#include "history/TFmHistory.h"
#include "settings/TFmSettings.h"
#include "tariffs/TFmTariffs.h"
#include "tariffs/TariffsBook.h"
#include "wizard/CallWizard.h"
#include "wizard/TFmCallWzd.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <map>
#include <stdexcept>

using namespace tarvex;
using namespace tarvex::gui;

namespace {

// Throws from its event handler, as a faulty window would.
class FaultyObject final : public QObject
{
protected:
    // Throws for QEvent::User and passes every other event to QObject::event, so a test can push
    // an error through QCoreApplication::sendEvent to reach the crash reporter.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("list index out of bounds (7)");
        return QObject::event(e);
    }
};

using tarvex::testtext::s;

// Whether a command is one of `window`'s own: not one of a window it parents, nor a tab bar's scroll button.
bool ownCommand(const QObject* command, const QWidget* window)
{
    // Walks up the parent chain from the command and stops at the window: a QDialog on the way
    // means the command is part of a child window that is collected on its own, and a QTabBar
    // means it is one of the bar's scroll buttons. A command that is not under the window at all
    // runs out to a null parent and also counts as its own.
    for (const QObject* o = command->parent(); o && o != window; o = o->parent()) {
        if (qobject_cast<const QDialog*>(o) || qobject_cast<const QTabBar*>(o))
            return false;
    }
    return true;
}

// Searches every descendant of the menu by object name, not only its direct actions, and gives
// null if no action has that name.
QAction* item(QMenu* menu, const char* name)
{
    return menu->findChild<QAction*>(QString::fromLatin1(name));
}

// Separators become "-", so a menu's whole layout, separators included, compares as one string
// list.
QStringList captions(const QList<QAction*>& actions)
{
    QStringList out;
    for (const QAction* a : actions)
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

} // namespace

class MainWindowTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test slot. The temporary directory is made first because its path goes to
    // AppWindows, and the reporter gets the prompt so error dialogs raised during the test are
    // answered from the script and logged.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_prompt = std::make_unique<ScriptedPrompt>();
        m_windows = std::make_unique<AppWindows>(*m_prompt, m_dir->path(), QStringList());
        m_windows->create();
        TarvexApplication::instance()->crashReporter().setPrompt(m_prompt.get());
    }

    // The reporter lets go of the prompt first because the prompt is destroyed below. The windows
    // go before the prompt, which AppWindows takes by reference, and the directory goes last.
    void cleanup()
    {
        TarvexApplication::instance()->crashReporter().setPrompt(nullptr);
        m_windows.reset();
        m_prompt.reset();
        m_dir.reset();
        QSettings().clear();
    }

    // The splash is up before the main window is shown and goes after it; QTRY_VERIFY polls until
    // the splash pointer turns null.
    void startsWithItsButtonsMenusAndDisabledCommands()
    {
        TFmMain* main = m_windows->FmMain();
        QCOMPARE(AppWindows::current(), m_windows.get());
        QCOMPARE(main->windowTitle(), QStringLiteral("Tarvex"));
        QVERIFY(main->splash() && main->splash()->isVisible());
        QCOMPARE(main->splash()->windowTitle(), QStringLiteral("Loading ..."));
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QTRY_VERIFY(main->splash() == nullptr);

        // Six adjacent buttons, the hidden one's slot taken by "History", "Principals", "Settings" and
        // "Exit".
        struct Button
        {
            const char* name;
            const char* caption;
            int width;
            bool enabled;
        };
        // Name, caption, width and enabled state per button, in left-to-right order; every height
        // is 50 and only "Exit" is 97 wide.
        const Button buttons[] = {
            {"sbtUpdateTariffs", "Tariffs", 96, true}, {"sbtCalcNewCall", "Calculate D/A", 96, true},
            {"sbtHistory", "History", 96, true},       {"sbtPrincipals", "Principals", 96, true},
            {"sbtOptions", "Settings", 96, true},      {"sbtClose", "Exit", 97, true}};
        // -1 skips the adjacency check for the first button; after each button, left holds its
        // right edge, so a button at x with width 96 makes the next one start at x+96. After the
        // loop it is the right edge of "Exit".
        int left = -1;
        for (const Button& b : buttons) {
            auto* button = main->findChild<QToolButton*>(QString::fromLatin1(b.name));
            QVERIFY2(button, b.name);
            QCOMPARE(button->text(), QString::fromLatin1(b.caption));
            QCOMPARE(button->size(), QSize(b.width, 50));
            QCOMPARE(button->isEnabled(), b.enabled);
            QVERIFY(!button->icon().isNull());
            if (left >= 0)
                QCOMPARE(button->x(), left);
            left = button->x() + button->width();
        }
        QVERIFY(!main->findChild<QToolButton*>(QStringLiteral("sbtEMailViewer"))->isVisible());
        QVERIFY(!main->statusBar()->isSizeGripEnabled());

        // Captions compare exactly, so the two trailing spaces in "Help  " are part of what is
        // checked.
        const QList<QAction*> menus = main->menuBar()->actions();
        QCOMPARE(captions(menus),
                 (QStringList{QStringLiteral("&Agency operations"), QStringLiteral("Help  ")}));
        QMenu* agency = menus.at(0)->menu();
        QMenu* help = menus.at(1)->menu();
        QCOMPARE(captions(agency->actions()),
                 (QStringList{QStringLiteral("&Update tariff rules"),
                              QStringLiteral("&Calculate new call - vessel"),
                              QStringLiteral("&History of issued proformas"), QStringLiteral("&Principals"),
                              QStringLiteral("-"), QStringLiteral("&Settings"), QStringLiteral("-"),
                              QStringLiteral("E&xit")}));
        QCOMPARE(captions(help->actions()),
                 (QStringList{QStringLiteral("Help"), QStringLiteral("&Send debugging info"),
                              QStringLiteral("&About")}));
        // Status tips are checked word for word as the window sets them.
        QCOMPARE(item(agency, "mopUpdateTariffs")->statusTip(), QStringLiteral("Open an existing file"));
        QCOMPARE(item(agency, "mopCalcNewCall")->statusTip(),
                 QStringLiteral("Save the current loading plan"));
        QCOMPARE(item(agency, "mopSettings")->statusTip(), QStringLiteral("Set up the program"));
        QCOMPARE(item(help, "mopAbout")->statusTip(), QStringLiteral("Show program information"));
        QCOMPARE(item(help, "mopHelp")->shortcut(), QKeySequence(Qt::Key_F1));
        QVERIFY(item(agency, "mopUpdateTariffs")->isEnabled());
        QVERIFY(item(agency, "mopSettings")->isEnabled());
        QVERIFY(item(agency, "mopCalcNewCall")->isEnabled());
        QVERIFY(item(agency, "mopExit")->isEnabled());
        QVERIFY(item(help, "mopSendBugReport")->isEnabled());
        QVERIFY(item(help, "mopAbout")->isEnabled());
        QCOMPARE(m_windows->FmAbout()->windowTitle(), QStringLiteral("About"));
        // The program's own icon, from its SVG, on every window.
        QVERIFY(!QApplication::windowIcon().isNull());
        // Rendering a 32x32 pixmap checks that the icon actually draws at that size, not only that
        // one is set.
        QVERIFY(!main->windowIcon().pixmap(32, 32).isNull());

        // A path longer than the status bar is shortened in its middle; the tool tip holds it whole.
        auto* path = main->findChild<QLabel*>(QStringLiteral("lblTariffsPath"));
        // A path that fits is shown unchanged.
        main->setTariffsPath(QStringLiteral("/data/Default.trf"));
        QCOMPARE(path->text(), QStringLiteral("/data/Default.trf"));
        // The long path has 11 characters of prefix, 280 from forty "/deeper" and 15 for the file
        // name, 306 in all, far more than the status bar can show.
        const QString longPath = QStringLiteral("/home/agent") + QStringLiteral("/deeper").repeated(40) +
                                 QStringLiteral("/Constantza.trf");
        main->setTariffsPath(longPath);
        QCOMPARE(path->toolTip(), longPath);
        QVERIFY(path->text().endsWith(QStringLiteral("Constantza.trf")));
        QVERIFY(path->text().size() < longPath.size());
        // Long path text must not widen the window: its width still ends 5 pixels past the right
        // edge of "Exit" found by the button loop.
        QCOMPARE(main->width(), left + 5); // the window keeps its size: border 5 right of "Exit"
    }

    // The main window as the program builds it, and the windows that stay up from start-up, have every
    // command enabled that has a working window or action behind it. The commands listed below stay
    // disabled on purpose, each for its reason. A command left unwired fails here, and so does a listed one
    // that has come to work (take it off the list then). The call wizard's buttons follow its pages and are
    // tested with the wizard.
    void everyCommandWithAWorkingWindowIsEnabled()
    {
        // Keys use the same "window/name" form that collect builds; each value is the reason given
        // in a failure message.
        const std::map<QString, QString> disabledOnPurpose = {
            {s("FmSettings/btGetTSLogo"), s("works while the tariffs sections' logo is printed")},
            {s("FmSettings/btGetDALogo"), s("works while the proforma's logo is printed")},
            {s("FmTariffs/btFindPrev"), s("works while a search runs")},
            {s("FmTariffs/btFindNext"), s("works while a search runs")},
            {s("FmTariffs/btFindEnd"), s("works while a search runs")},
            {s("FmTariffs/btSave"), s("works while there are unsaved changes")},
            {s("FmHistory/btOpen"), s("works on a selected issued proforma")},
            {s("FmHistory/btExport"), s("works on a selected issued proforma")},
            {s("FmHistory/btFinalDA"), s("works on a selected issued proforma")},
            {s("FmHistory/btFunds"), s("works on a selected issued proforma")},
            {s("FmHistory/btSendMail"), s("works on a selected issued proforma")},
            {s("FmHistory/btCompare"), s("works on two selected issued proformas")},
        };
        std::map<QString, bool> commands; // window/name -> enabled
        // Keys each command as window object name, "/" and command object name. Unnamed and "qt_"
        // buttons, checkable ones, hidden ones and those under a dialog or tab bar are skipped;
        // actions are skipped when unnamed, "_q_" prefixed, separators or not the window's own.
        const auto collect = [&commands](QWidget* window) {
            for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
                // Check boxes and radio buttons hold settings; unnamed buttons belong to other controls.
                if (b->objectName().isEmpty() || b->objectName().startsWith(QLatin1String("qt_")) ||
                    b->isCheckable() || b->isHidden() || !ownCommand(b, window))
                    continue;
                commands[window->objectName() + QLatin1Char('/') + b->objectName()] = b->isEnabled();
            }
            for (QAction* a : window->findChildren<QAction*>()) {
                if (!a->objectName().isEmpty() && !a->objectName().startsWith(QLatin1String("_q_")) &&
                    !a->isSeparator() && ownCommand(a, window))
                    commands[window->objectName() + QLatin1Char('/') + a->objectName()] = a->isEnabled();
            }
        };
        QWidget* windows[] = {m_windows->FmMain(), m_windows->FmAbout(), m_windows->FmSettings(),
                              m_windows->FmTariffs(), m_windows->FmHistory()};
        for (QWidget* window : windows)
            collect(window);
        // Guards against a vacuous pass: if collect found nothing, the loops below would check
        // nothing, so one menu action and one settings button must be present.
        QVERIFY(commands.count(s("FmMain/mopSettings")) && commands.count(s("FmSettings/btResetColWidths")));
        // Each collected command must be enabled unless it is listed, and each listed one must
        // still be disabled.
        for (const auto& [name, enabled] : commands) {
            const auto listed = disabledOnPurpose.find(name);
            if (listed == disabledOnPurpose.end())
                QVERIFY2(enabled, qPrintable(name + s(" is disabled: wire it or list it with the reason")));
            else
                QVERIFY2(!enabled, qPrintable(name + s(" works now: take it off the list (") +
                                              listed->second + s(")")));
        }
        // Every listed name must still exist, so a renamed or removed command cannot hide on the
        // list.
        for (const auto& [name, reason] : disabledOnPurpose)
            QVERIFY2(commands.count(name), qPrintable(s("no command ") + name));
    }

    // Any other window shown during start-up, here a plain dialog, makes the splash go even though
    // the main window itself was never shown.
    void splashGoesAtTheFirstMessageOfTheStartUp()
    {
        TFmMain* main = m_windows->FmMain();
        QVERIFY(main->splash() && main->splash()->isVisible());
        QDialog message;
        message.show();
        QTRY_VERIFY(main->splash() == nullptr);
        QVERIFY(!main->isVisible());
    }

    void exitClosesTheWindowAndKeepsItsPosition()
    {
        TFmMain* main = m_windows->FmMain();
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        // The position is set before the click so the stored value can be compared; Exit hides the
        // window and writes its position under "1.00/FmMain/Position", stored as strings.
        main->move(40, 30);
        QTest::mouseClick(main->findChild<QToolButton*>(QStringLiteral("sbtClose")), Qt::LeftButton);
        QVERIFY(!main->isVisible());
        QSettings settings;
        QCOMPARE(settings.value(QStringLiteral("1.00/FmMain/Position/Left")).toString(),
                 QStringLiteral("40"));
        QCOMPARE(settings.value(QStringLiteral("1.00/FmMain/Position/WindowState")).toString(),
                 QStringLiteral("NORMAL"));
    }

    // Both commands are handed in as callables: the tariffs one counts its calls, and the new-call
    // one returns the saved profile path, an empty string meaning the wizard closed without
    // saving.
    void commandsWorkOnceTheirWindowsJoin()
    {
        TFmMain* main = m_windows->FmMain();
        int tariffsShown = 0;
        QString profile;
        main->setTariffsCommand([&] { ++tariffsShown; });
        main->setNewCallCommand([&] { return profile; });
        auto* tariffs = main->findChild<QToolButton*>(QStringLiteral("sbtUpdateTariffs"));
        QVERIFY(tariffs->isEnabled());
        QTest::mouseClick(tariffs, Qt::LeftButton);
        QCOMPARE(tariffsShown, 1);

        // A wizard closed without saving a profile adds nothing to the recent files; a saved one is added.
        auto* calc = main->findChild<QToolButton*>(QStringLiteral("sbtCalcNewCall"));
        QTest::mouseClick(calc, Qt::LeftButton);
        QVERIFY(main->mruMenu().files().isEmpty());
        profile = m_dir->filePath(QStringLiteral("MV Aurora.vdt"));
        QTest::mouseClick(calc, Qt::LeftButton);
        QCOMPARE(main->mruMenu().files(), QStringList{profile});
    }

    // Ten files go in, newest first on display: "R&D", v9 down to v3 make eight entries after the
    // separator, so v1 and v2 drop off. The "&" in the name is doubled so it shows literally
    // rather than as a shortcut marker.
    void recentFilesAreListedAndKept()
    {
        TFmMain* main = m_windows->FmMain();
        TMruMenu& mru = main->mruMenu();
        for (int i = 1; i <= 9; ++i)
            mru.AddRecentFile(QStringLiteral("/ships/v%1.vdt").arg(i));
        mru.AddRecentFile(QStringLiteral("/ships/R&D.vdt"));
        const QStringList shown = captions(mru.entries());
        QCOMPARE(shown.size(), 9);
        QCOMPARE(shown.at(0), QStringLiteral("-"));
        QCOMPARE(shown.at(1), QStringLiteral("&1 /ships/R&&D.vdt"));
        QCOMPARE(shown.at(8), QStringLiteral("&8 /ships/v3.vdt"));
        for (QAction* entry : mru.entries())
            QVERIFY2(entry->isEnabled(), qPrintable(entry->text()));

        // The list outlives the window in the INI file and comes back with the next main window.
        const QStringList kept = mru.files();
        const QString ini = mru.iniPath();
        // Destroying the windows must write the INI file; a second AppWindows on the same
        // directory must read the same list back. The local set is destroyed at the end of the
        // slot, and cleanup then resets an empty pointer.
        m_windows.reset();
        QVERIFY(QFile::exists(ini));
        AppWindows again(*m_prompt, m_dir->path(), {});
        again.create();
        QCOMPARE(again.FmMain()->mruMenu().files(), kept);
    }

    // Entry 0 is the separator, entry 1 the newest file ("other") and entry 2 the profile; files()
    // has no separator, so profile is files().at(1).
    void pickingARecentFileOpensIt()
    {
        TFmMain* main = m_windows->FmMain();
        TMruMenu& mru = main->mruMenu();
        const QString other = m_dir->filePath(QStringLiteral("Other.trf"));
        const QString profile = m_dir->filePath(QStringLiteral("Aegean Star.vdt"));
        QVERIFY(test::copyDefaultTariffs(other));
        test::writeProfile(profile, QStringLiteral("Aegean Star"), DateFormat::machine());
        mru.AddRecentFile(profile);
        mru.AddRecentFile(other);

        // A tariffs file becomes the current one.
        mru.entries().at(1)->trigger();
        QCOMPARE(m_windows->tariffsBook()->CurrentTariffsPath(), other);
        QCOMPARE(main->tariffsPath(), other);
        // Flushes objects queued by deleteLater before the next pick.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // A vessel profile opens the call wizard on it, every time it is picked.
        for (int pick = 0; pick < 2; ++pick) {
            QCOMPARE(mru.files().at(1), profile);
            QString shownVessel;
            QTimer::singleShot(0, m_windows->FmCallWzd(), [&] {
                shownVessel = m_windows->callWizard()->model().vesselName;
                m_windows->FmCallWzd()->reject();
            });
            mru.entries().at(2)->trigger();
            QCOMPARE(shownVessel, QStringLiteral("Aegean Star"));
            QVERIFY(!m_windows->FmCallWzd()->isVisible());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            mru.AddRecentFile(other);
        }
        // An empty log means no message box came up; on failure the shown texts are printed joined
        // by "|".
        QVERIFY2(m_prompt->log().empty(), qPrintable(m_prompt->messageTexts().join(QLatin1Char('|'))));
    }

    // The timer runs once the wizard is open from sbtCalcNewCallClick. It starts on an empty
    // model, a handed profile loads "Aegean Star" into it, and the same profile handed again keeps
    // the hand-typed name with the wizard still shown ("1").
    void aProfileHandedWhileTheWizardIsOpenResetsIt()
    {
        const QString profile = m_dir->filePath(QStringLiteral("Aegean Star.vdt"));
        test::writeProfile(profile, QStringLiteral("Aegean Star"), DateFormat::machine());
        TFmMain* main = m_windows->FmMain();
        wizard::EstimateModel& model = m_windows->callWizard()->model();
        QStringList seen;
        QTimer::singleShot(0, m_windows->FmCallWzd(), [&] {
            seen << model.vesselName;
            main->RunParamOtherInstance({profile});
            seen << model.vesselName;
            // The same profile again while the wizard is still open on it: nothing is reloaded.
            model.vesselName = QStringLiteral("typed by hand");
            main->RunParamOtherInstance({profile});
            seen << model.vesselName << QString::number(m_windows->FmCallWzd()->isVisible());
            m_windows->FmCallWzd()->reject();
        });
        main->sbtCalcNewCallClick();
        QCOMPARE(seen, (QStringList{QString(), QStringLiteral("Aegean Star"), QStringLiteral("typed by hand"),
                                    QStringLiteral("1")}));
        QVERIFY2(m_prompt->log().empty(), qPrintable(m_prompt->messageTexts().join(QLatin1Char('|'))));
    }

    // A handed file that is no whole profile (noise here, or one bit flipped) is refused with its name and
    // reason; the wizard opens on a fresh estimate, not on an estimate of nothing taken for the profile.
    void aDamagedProfileHandedOverIsRefusedWithItsReason()
    {
        const QString profile = m_dir->filePath(QStringLiteral("Noise.vdt"));
        QFile noise(profile);
        QVERIFY(noise.open(QIODevice::WriteOnly));
        noise.write(QByteArray(2048, '\x5A'));
        noise.close();
        QString shownVessel = QStringLiteral("<not shown>");
        QTimer::singleShot(0, m_windows->FmCallWzd(), [&] {
            shownVessel = m_windows->callWizard()->model().vesselName;
            m_windows->FmCallWzd()->reject();
        });
        m_windows->FmMain()->RunParamOtherInstance({profile});
        QCOMPARE(shownVessel, QString());
        const QStringList texts = m_prompt->messageTexts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.first().startsWith(
                     QStringLiteral("The vessel profile \"%1\" cannot be read:").arg(profile)),
                 qPrintable(texts.first()));
    }

    // Renaming the subject makes the book unsaved, so handing another file asks the save question
    // once; "Yes" saves before "Other.trf" loads its own subject. Handing the first file back
    // shows the saved "Mangalia", and the log size of 1 shows no second question was asked.
    void unsavedTariffsAreOfferedForSavingBeforeAnotherFileIsLoaded()
    {
        tariffs::TariffsBook& book = *m_windows->tariffsBook();
        const QString first = book.CurrentTariffsPath();
        const QString other = m_dir->filePath(QStringLiteral("Other.trf"));
        QVERIFY(test::copyDefaultTariffs(other));
        book.setSubjectName(QStringLiteral("Mangalia"));
        m_prompt->addAnswer(QStringLiteral("Yes"));
        m_windows->FmMain()->RunParamOtherInstance({other});
        QCOMPARE(m_prompt->messageTexts(), QStringList{tariffs::TariffsBook::saveQuestion()});
        QCOMPARE(book.CurrentTariffsPath(), other);
        QCOMPARE(book.subjectName(), QStringLiteral("Constantza"));
        m_windows->FmMain()->RunParamOtherInstance({first});
        QCOMPARE(book.subjectName(), QStringLiteral("Mangalia"));
        QCOMPARE(m_prompt->log().size(), size_t(1));
    }

    // The windows are rebuilt with parameters. The first parameter is not loaded at creation but
    // only once the main window is shown, which QTRY_COMPARE waits for, and the hand-over records
    // it as the last handed file.
    void firstParameterIsOpenedAtTheFirstActivation()
    {
        const QString other = m_dir->filePath(QStringLiteral("Other.trf"));
        QVERIFY(test::copyDefaultTariffs(other));
        m_windows.reset();
        AppWindows windows(*m_prompt, m_dir->path(), {other, QStringLiteral("x")});
        windows.create();
        QVERIFY(windows.tariffsBook()->CurrentTariffsPath() != other);
        windows.FmMain()->show();
        QTRY_COMPARE(windows.tariffsBook()->CurrentTariffsPath(), other);
        QCOMPARE(windows.FmMain()->tariffsPath(), other);
        QCOMPARE(windows.FmMain()->handOver().LastHandedFile, other);
    }

    // Reporting previous reports is off at the start; the scripted file chooser, in force for this
    // scope, answers the save dialog with reportPath.
    void sendDebuggingInfoRaisesTheSimulatedErrorThroughTheReporter()
    {
        CrashReporter& reporter = TarvexApplication::instance()->crashReporter();
        const QString reportPath = m_dir->filePath(QStringLiteral("report.txt"));
        ScriptedFileChooser files;
        const ScopedFileChooser useFiles(files);
        files.addAnswer(reportPath);
        reporter.setIncludePreviousReports(false);

        // An earlier error of this run, let through and reported without saving.
        m_prompt->addAnswer(QStringLiteral("No"));
        // The first "No" declines saving for this earlier error, which the reporter still records
        // as report 1.
        FaultyObject faulty;
        QEvent user(QEvent::User);
        QCoreApplication::sendEvent(&faulty, &user);
        QCOMPARE(reporter.reports().size(), qsizetype(1));

        // Declined: nothing is raised.
        m_prompt->addAnswer(QStringLiteral("No"));
        m_windows->FmMain()->mopSendBugReportClick();
        QCOMPARE(reporter.reports().size(), qsizetype(1));

        m_prompt->addAnswer(QStringLiteral("Yes")); // the confirmation
        m_prompt->addAnswer(QStringLiteral("Yes")); // save a report
        m_windows->FmMain()->mopSendBugReportClick();
        QCOMPARE(reporter.reports().size(), qsizetype(2));
        // The command turns on previous reports only while it runs, which is why the saved file
        // also holds the earlier error.
        QVERIFY2(!reporter.includePreviousReports(), "the reporter's setting is put back");

        // The log holds, in order, the first error, the declined confirmation, the accepted
        // confirmation and the simulated error.
        const auto& log = m_prompt->log();
        QCOMPARE(log.size(), size_t(4));
        QCOMPARE(
            log[1].message.text,
            QStringLiteral("In order to send the debugging info to our\r\nSupport department, please press "
                           "[ Yes ].\r\nAn error will be simulated so that previous\r\nbug reports will also "
                           "be sent over together."));
        QCOMPARE(log[1].message.kind, MessageKind::Confirmation);
        QCOMPARE(log[1].message.buttons, DialogButton::Yes | DialogButton::No);
        QCOMPARE(log[3].message.kind, MessageKind::Error);
        QVERIFY(log[3].message.text.contains(QStringLiteral("Send debugging info only !")));

        // The saved report holds both the simulated error and the earlier one.
        QFile file(reportPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString report = QString::fromUtf8(file.readAll());
        QVERIFY(report.contains(QStringLiteral("Error: Send debugging info only !")));
        QVERIFY2(report.contains(QStringLiteral("list index out of bounds (7)")), "earlier reports go along");
    }

    // The chosen path lies in a directory that does not exist, so saving after "Yes" fails, and
    // the last message shown must say so.
    void unwritableReportFileIsReported()
    {
        ScriptedFileChooser files;
        const ScopedFileChooser useFiles(files);
        files.addAnswer(m_dir->filePath(QStringLiteral("no/such/dir/r.txt")));
        m_prompt->addAnswer(QStringLiteral("Yes"));
        FaultyObject faulty;
        QEvent user(QEvent::User);
        QCoreApplication::sendEvent(&faulty, &user);
        QVERIFY(
            m_prompt->messageTexts().last().startsWith(QStringLiteral("The bug report could not be saved")));
    }

private:
    // Each test gets its own objects from init and loses them in cleanup, which resets them in an
    // explicit order instead of relying on member destruction.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompt> m_prompt;
    std::unique_ptr<AppWindows> m_windows;
};

TARVEX_GUI_TEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
