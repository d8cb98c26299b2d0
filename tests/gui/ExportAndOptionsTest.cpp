/*
 * Checks two parts of printing and export, each writing under a temporary folder that lives as
 * long as the test object. The options dialog reads and writes print options through a store
 * backed by an INI file, and the test reloads that store after accept or reject to see what was
 * kept. The export runner writes a sample proforma in each format, either to fresh files in a temp
 * folder or into a data folder, and passes each file to an opener callback that the test replaces
 * with one recording the paths. On X11 and Wayland desktops a small xdg-open script put first on
 * PATH decides whether opening succeeds.
 */
#include "GuiTestMain.h"
#include "SampleProforma.h"

#include "common/ScriptedPrompt.h"
#include "print/PrintOptionsDialog.h"
#include "print/ProformaExportRunner.h"
#include "proforma/ExportTempFiles.h"
#include "proforma/PrintOptionsStore.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvex;
using proforma::ExportFormat;

class ExportAndOptionsTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The temporary folder is made on construction; every test writes beneath it, so nothing else
    // can run if it is not valid.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // "OK" stores the options in force and the profile; "Cancel" stores nothing; changing the units
    // converts the distances shown.
    void optionsDialogStoresUnderTheComponent()
    {
        QSettings settings(m_dir.filePath(QStringLiteral("print.ini")), QSettings::IniFormat);
        // Keyed by the proforma component with the proforma defaults, so over an empty INI file
        // the dialog opens on exactly those defaults.
        proforma::PrintOptionsStore store(settings, proforma::PrintOptionsStore::proformaComponent(),
                                          proforma::PrintOptions::proformaDefaults());
        {
            // Focus::HeaderText opens the dialog on tab index 1; Focus::PageNumberText below opens
            // it on index 2.
            gui::PrintOptionsDialog dialog(QStringLiteral("Proforma D/A - Printing options"), store,
                                           QStringLiteral("Proforma"),
                                           gui::PrintOptionsDialog::Focus::HeaderText);
            QCOMPARE(dialog.options(), proforma::PrintOptions::proformaDefaults());
            QCOMPARE(dialog.findChild<QTabWidget*>()->currentIndex(), 1);
            dialog.findChild<QLineEdit*>(QStringLiteral("headerText"))->setText(QStringLiteral("D/A"));
            // Units index 1 is inches, and switching converts the margin shown: 2.5 cm divided by
            // 2.54 is about 0.984, shown as 0.98.
            dialog.findChild<QComboBox*>(QStringLiteral("units"))->setCurrentIndex(1);
            QCOMPARE(dialog.findChild<QDoubleSpinBox*>(QStringLiteral("marginLeft"))->value(),
                     0.98); // 2.5 cm
            // Index 2 is stored as PageNumberPosition::TopCenter.
            dialog.findChild<QComboBox*>(QStringLiteral("pageNumberPosition"))->setCurrentIndex(2);
            // accept stores both the options and the named profile; the block ends the dialog
            // before the store is read back.
            dialog.accept();
        }
        const proforma::PrintOptions stored = store.load();
        QCOMPARE(stored.headerText, QStringLiteral("D/A"));
        QCOMPARE(stored.units, proforma::MeasureUnits::Inches);
        QCOMPARE(stored.leftMargin, 0.98);
        QCOMPARE(stored.pageNumberPosition, proforma::PageNumberPosition::TopCenter);
        // A field never touched, such as the header font, keeps its default value.
        QCOMPARE(stored.headerFont, proforma::PrintOptions::proformaDefaults().headerFont);
        QCOMPARE(store.profileNames(), QStringList{QStringLiteral("Proforma")});
        QCOMPARE(store.loadProfile(QStringLiteral("Proforma")), stored);

        // Opened with an empty profile name; the changed header text must not reach the store on
        // reject.
        gui::PrintOptionsDialog cancelled(QStringLiteral("t"), store, QString(),
                                          gui::PrintOptionsDialog::Focus::PageNumberText);
        // A new dialog starts from what the store now holds, not from the defaults.
        QCOMPARE(cancelled.options(), stored);
        QCOMPARE(cancelled.findChild<QTabWidget*>()->currentIndex(), 2);
        cancelled.findChild<QLineEdit*>(QStringLiteral("headerText"))->setText(QStringLiteral("changed"));
        cancelled.reject();
        QCOMPARE(store.load(), stored);
    }

    void exportRunnerOpensFilesAndFillsTheClipboard()
    {
        ScriptedPrompt prompt;
        QStringList opened;
        const QString tempFolder = m_dir.filePath(QStringLiteral("temp"));
        const QString dataFolder = m_dir.filePath(QStringLiteral("data"));
        // Both folders must exist before the runner writes into them; the runner called broken
        // below uses a data folder that is never created.
        QVERIFY(QDir().mkpath(tempFolder) && QDir().mkpath(dataFolder));
        proforma::ExportTempFiles files(tempFolder);
        gui::ProformaExportRunner runner(files, prompt, dataFolder);
        // Takes the place of launching a desktop application; returning true reports every file as
        // opened.
        runner.setOpener([&opened](const QUrl& url) {
            opened.append(url.toLocalFile());
            return true;
        });
        const proforma::Proforma sample = test::sampleProforma();
        const proforma::ExportOptions options;

        // Each text export gets its own temp file, so opened[0] and opened[1] differ, while both
        // PDF exports go to the same path in the data folder, so opened[3] equals opened[2].
        // ExportFormat::None succeeds without opening anything, which leaves four paths in all.
        QVERIFY(runner.run(ExportFormat::Txt, sample, options).ok());
        QVERIFY(runner.run(ExportFormat::Txt, sample, options).ok());
        QVERIFY(runner.run(ExportFormat::Pdf, sample, options).ok());
        QVERIFY(runner.run(ExportFormat::Pdf, sample, options).ok());
        QVERIFY(runner.run(ExportFormat::None, sample, options).ok());
        QCOMPARE(opened.size(), 4);
        QVERIFY(opened[0] != opened[1]);
        QCOMPARE(QFileInfo(opened[0]).absolutePath(), QFileInfo(tempFolder).absoluteFilePath());
        QCOMPARE(opened[2], QDir(dataFolder).filePath(QStringLiteral("31250.00.190.00.0.00.B.Carrier.pdf")));
        QCOMPARE(opened[3], opened[2]);
        QVERIFY(prompt.log().empty());

        // A clipboard export opens no file: the clipboard holds the proforma's lines joined by
        // newlines, and the only message is the copy notice.
        QVERIFY(runner.run(ExportFormat::Clipboard, sample, options).ok());
        QCOMPARE(opened.size(), 4);
        QCOMPARE(QGuiApplication::clipboard()->text().split(QLatin1Char('\n')), sample.texts());
        QCOMPARE(prompt.messageTexts(), QStringList{QStringLiteral("Proforma D/A is copied to Clipboard")});

        // With a data folder that was never created, the PDF export fails with an error message
        // and the opener is never called.
        gui::ProformaExportRunner broken(files, prompt, m_dir.filePath(QStringLiteral("missing/folder")));
        broken.setOpener([&opened](const QUrl& url) {
            opened.append(url.toLocalFile());
            return true;
        });
        QVERIFY(!broken.run(ExportFormat::Pdf, sample, options).ok());
        QCOMPARE(opened.size(), 4);
        QCOMPARE(prompt.log().back().message.kind, MessageKind::Error);
    }

    // Without a desktop application for the file (xdg-open fails), the export says so and where the file
    // went; a viewer that opens, or one xdg-open keeps running, is taken as opened.
    void exportRunnerSaysWhenNoApplicationOpensTheFile()
    {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
        // Put first on PATH so the script written there is found before any other xdg-open; the
        // old PATH is restored at the end.
        const QString bin = m_dir.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin) + ':' + path);
        // Rewrites the script with the given shell body and marks it executable for its owner.
        const auto fakeXdgOpen = [&bin](const QByteArray& body) {
            QFile script(QDir(bin).filePath(QStringLiteral("xdg-open")));
            QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
            script.write("#!/bin/sh\n" + body + '\n');
            script.close();
            script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        };
        ScriptedPrompt prompt;
        const QString tempFolder = m_dir.filePath(QStringLiteral("viewer-temp"));
        QVERIFY(QDir().mkpath(tempFolder));
        proforma::ExportTempFiles files(tempFolder);
        gui::ProformaExportRunner runner(files, prompt, m_dir.path());
        const proforma::Proforma sample = test::sampleProforma();

        // exit 4 makes xdg-open report failure: the export still succeeds, but a warning names the
        // file's path in native separators.
        fakeXdgOpen("exit 4");
        const Result<QString> result = runner.run(ExportFormat::Txt, sample, {});
        QVERIFY(result.ok());
        QCOMPARE(prompt.messageTexts(), QStringList{gui::ProformaExportRunner::notOpenedMessage(*result)});
        QCOMPARE(prompt.log().back().message.kind, MessageKind::Warning);
        QVERIFY(
            gui::ProformaExportRunner::notOpenedMessage(*result).contains(QDir::toNativeSeparators(*result)));

        prompt.clearLog();
        // test -f exits with 0 because the export has written the file, and exec sleep 20 keeps
        // the script running; neither run may log a message, and any message that appears is
        // joined into the failure text.
        fakeXdgOpen("test -f \"$1\"");
        QVERIFY(runner.run(ExportFormat::Txt, sample, {}).ok());
        fakeXdgOpen("exec sleep 20");
        QVERIFY(runner.run(ExportFormat::Txt, sample, {}).ok());
        QVERIFY2(prompt.log().empty(), qPrintable(prompt.messageTexts().join(QLatin1Char('|'))));
        qputenv("PATH", path);
#else
        QSKIP("xdg-open is the opener of X11 and Wayland desktops");
#endif
    }

private:
    QTemporaryDir m_dir;
};

TARVEX_GUI_TEST_MAIN(ExportAndOptionsTest)

#include "ExportAndOptionsTest.moc"
