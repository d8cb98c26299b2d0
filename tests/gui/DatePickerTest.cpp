/*
 * Checks the date-period picker dialog under a fixed clock and a dotted day.month.year short date
 * format, so every expected text is known in advance. The clock is pinned once for the whole test
 * case to 10:30 on kToday. The regional settings are replaced before each test function and
 * dropped after it. Tests build the picker on a scripted prompt whose log they read, then compare
 * the two date fields, the window caption and the logged messages. The static pickPeriod entry
 * blocks in a modal loop, so zero-delay timers queued beforehand act on the dialog from inside
 * that loop.
 */
#include "GuiTestMain.h"
#include "TestEnvironment.h"
#include "app/DialogPrompt.h"
#include "common/Clock.h"
#include "common/RegionalSettings.h"
#include "common/ScriptedPrompt.h"
#include "widgets/TFmDatePicker.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace tarvex;
using namespace tarvex::gui;

namespace {

// Starts from the machine's regional settings and changes only the short date format and its
// separator, so every other field stays as the machine has it; fmt below writes dates in the same
// pattern.
RegionalSettings dotted()
{
    RegionalSettings r = RegionalSettings::machine();
    r.shortDateFormat = QStringLiteral("dd.MM.yyyy");
    r.dateSeparator = QLatin1Char('.');
    return r;
}

// The day the tests run on, whatever the machine's date.
const QDate kToday(2025, 3, 14);

// Writes a date in the same dd.MM.yyyy pattern that dotted() sets, e.g. 14 March 2025 becomes
// 14.03.2025, so expected texts match what the picker shows.
QString fmt(const QDate& d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

class DatePickerTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Pinned once for the whole case, before any picker is built, so "today" in every expected row
    // is kToday; it ends only when cleanupTestCase resets the pointer.
    void initTestCase() { m_clock = std::make_unique<ScopedClock>(QDateTime(kToday, QTime(10, 30))); }
    void cleanupTestCase() { m_clock.reset(); }
    // Set per test function and released in cleanup, so each test starts from the dotted format
    // whatever an earlier test did.
    void init() { m_regional = std::make_unique<ScopedRegionalSettings>(dotted()); }
    void cleanup() { m_regional.reset(); }

    // Each row gives the period text handed to the picker and the expected initial field, final
    // field and window caption.
    void opensOnTheHandedPeriod_data()
    {
        const QDate today = kToday;
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("final");
        QTest::addColumn<QString>("caption");
        QTest::newRow("today's period")
            << PeriodTextToday() << fmt(today) << fmt(today) << QStringLiteral("Period: 1 days");
        // Dates equal to today keep the text as typed; others are rewritten in the machine's format.
        const QString shortToday = today.toString(QStringLiteral("d.M.yy"));
        // Typed as d.M.yy, e.g. 14.3.25; because both dates equal today, the fields keep this
        // short form rather than being rewritten as 14.03.2025.
        QTest::newRow("today typed short") << shortToday + QStringLiteral(" - ") + shortToday << shortToday
                                           << shortToday << QStringLiteral("Period: 1 days");
        // Dates other than today are rewritten, so 1.2.2025 comes back as 01.02.2025; 1 to 5
        // February counts both ends, giving 5 days.
        QTest::newRow("five days") << QStringLiteral("1.2.2025 - 5.2.2025") << QStringLiteral("01.02.2025")
                                   << QStringLiteral("05.02.2025") << QStringLiteral("Period: 5 days");
        // A reversed period is kept as given, not swapped, and 5 February back to 1 February shows
        // as 0 days rather than a negative count.
        QTest::newRow("reversed") << QStringLiteral("05.02.2025 - 01.02.2025") << QStringLiteral("05.02.2025")
                                  << QStringLiteral("01.02.2025") << QStringLiteral("Period: 0 days");
        // Without the " - " separator the text is not split, so both fields fall back to today and
        // the caption shows 1 day.
        QTest::newRow("no separator") << QStringLiteral("01.02.2025-05.02.2025") << fmt(today) << fmt(today)
                                      << QStringLiteral("Period: 1 days");
        // When the separator opens the text, the final date 05.02.2025 is dropped as well, and
        // both fields fall back to today.
        QTest::newRow("separator first") << QStringLiteral(" - 05.02.2025") << fmt(today) << fmt(today)
                                         << QStringLiteral("Period: 1 days");
        // 31 February cannot be a date, so only the initial field falls back to today, while the
        // final keeps today plus two days (16.03.2025); today to that date inclusive is 3 days.
        QTest::newRow("not a date") << QStringLiteral("31.02.2025 - ") + fmt(today.addDays(2)) << fmt(today)
                                    << fmt(today.addDays(2)) << QStringLiteral("Period: 3 days");
    }

    // Builds the picker without showing it and reads the fields and caption straight after
    // construction.
    void opensOnTheHandedPeriod()
    {
        QFETCH(QString, period);
        QFETCH(QString, initial);
        QFETCH(QString, final);
        QFETCH(QString, caption);
        ScriptedPrompt prompt;
        TFmDatePicker picker(prompt, period);
        QCOMPARE(picker.DateIni()->text(), initial);
        QCOMPARE(picker.DateFin()->text(), final);
        QCOMPARE(picker.windowTitle(), caption);
    }

    // Picking in a calendar rewrites the matching field and recounts the caption: 1 to 28 February
    // gives 28 days, and moving the initial date to 2 March, past the final, gives 0. Typing into
    // the initial field afterwards changes neither that calendar's selection nor the caption.
    void calendarsCountTheDaysAndTypingDoesNot()
    {
        ScriptedPrompt prompt;
        TFmDatePicker picker(prompt, QStringLiteral("01.02.2025 - 05.02.2025"));
        picker.dcFinalDate()->setSelectedDate(QDate(2025, 2, 28));
        QCOMPARE(picker.DateFin()->text(), QStringLiteral("28.02.2025"));
        QCOMPARE(picker.windowTitle(), QStringLiteral("Period: 28 days"));
        picker.dcInitialDate()->setSelectedDate(QDate(2025, 3, 2));
        QCOMPARE(picker.windowTitle(), QStringLiteral("Period: 0 days"));

        picker.DateIni()->setText(QStringLiteral("10.02.2025"));
        QCOMPARE(picker.dcInitialDate()->selectedDate(), QDate(2025, 3, 2));
        QCOMPARE(picker.windowTitle(), QStringLiteral("Period: 0 days"));
    }

    // Pressing OK with the initial date (9 February) after the final date (5 February) logs one
    // warning offering only Ok, and leaves the dialog visible.
    void finalBeforeInitialWarnsAndStaysOpen()
    {
        ScriptedPrompt prompt;
        TFmDatePicker picker(prompt, QStringLiteral("01.02.2025 - 05.02.2025"));
        picker.show();
        picker.dcInitialDate()->setSelectedDate(QDate(2025, 2, 9));
        QTest::mouseClick(picker.btOK(), Qt::LeftButton);
        QVERIFY(picker.isVisible());
        QCOMPARE(prompt.messageTexts(),
                 QStringList{
                     QStringLiteral("Final date after the initial date.\r\n       Please correct them !")});
        QCOMPARE(prompt.log().back().message.buttons, DialogButtons(DialogButton::Ok));

        // A double click on the final calendar runs the same check.
        Q_EMIT picker.dcFinalDate()->activated(QDate(2025, 2, 5));
        QVERIFY(picker.isVisible());
        // The log now holds two entries, one for each refused attempt.
        QCOMPARE(prompt.log().size(), size_t(2));

        // A typed date that cannot be read keeps the dialog open as well.
        picker.DateIni()->setText(QStringLiteral("32.01.2025"));
        QTest::mouseClick(picker.btOK(), Qt::LeftButton);
        QVERIFY(picker.isVisible());
        // The message quotes the text as typed and spells the expected format in capitals,
        // DD.MM.YYYY, matching the dotted format set in init.
        QCOMPARE(prompt.messageTexts().last(),
                 QStringLiteral("'32.01.2025' is not a valid date.\r\nThe correct "
                                "format (on this computer) is:\r\nDD.MM.YYYY"));

        // With a readable 3 February before the 5 February final date, activating the final
        // calendar accepts and closes the dialog.
        picker.DateIni()->setText(QStringLiteral("3.2.2025"));
        Q_EMIT picker.dcFinalDate()->activated(QDate(2025, 2, 5));
        QVERIFY(!picker.isVisible());
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        // The accepted period keeps the initial date as it was typed, 3.2.2025, while the final
        // date comes from the calendar in the machine's format.
        QCOMPARE(picker.periodText(), QStringLiteral("3.2.2025 - 05.02.2025"));
    }

    // The picker stays on top of every window: its messages belong to it and come in front of it, as the
    // program shows them (a prompt of its own, without a parent).
    void messagesComeInFrontOfThePicker()
    {
        // A DialogPrompt shows real message boxes, so the test finds each one as the application's
        // active modal widget.
        DialogPrompt prompt;
        QWidget opener;
        opener.show();
        bool ownedByThePicker = false;
        bool onTop = false;
        QString text;
        // Queued before pickPeriod, so it runs inside the picker's modal loop: it types a date
        // that cannot be read and presses OK.
        QTimer::singleShot(0, [&] {
            auto* picker = dynamic_cast<TFmDatePicker*>(QApplication::activeModalWidget());
            QVERIFY(picker);
            picker->DateIni()->setText(QStringLiteral("32.01.2025"));
            // Queued before OK is clicked, so it fires inside the message box's own modal loop. It
            // records the box's parent, its stay-on-top flag and its text, then closes it with the
            // default button.
            QTimer::singleShot(0, [&, picker] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                ownedByThePicker = box->parentWidget() == picker;
                onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                text = box->text();
                box->defaultButton()->click();
            });
            picker->btOK()->click();
            // Once the box has closed, rejecting the picker makes pickPeriod return no period,
            // although the opener was given as the parent.
            picker->reject();
        });
        const auto picked = TFmDatePicker::pickPeriod(&opener, QStringLiteral("01.02.2025 - 05.02.2025"),
                                                      TFmDatePicker::EmptyField::AsIs, &prompt);
        QCOMPARE(picked, std::nullopt);
        QVERIFY(ownedByThePicker);
        QVERIFY(onTop);
        QCOMPARE(text, QStringLiteral("'32.01.2025' is not a valid date.\r\nThe correct format (on this "
                                      "computer) is:\r\nDD.MM.YYYY"));
    }

    // Each pickPeriod call blocks in the dialog's modal loop. pressLater therefore queues a
    // zero-delay timer first, which finds the dialog through the application, types into the field
    // named DateIni and clicks the button with the given object name.
    void staticEntryReturnsTheNewPeriodOrNothing()
    {
        ScriptedPrompt prompt;
        auto pressLater = [](const char* button, const QString& typedInitial) {
            QTimer::singleShot(0, [button, typedInitial] {
                auto* picker = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                QVERIFY(picker);
                picker->findChild<QLineEdit*>(QStringLiteral("DateIni"))->setText(typedInitial);
                picker->findChild<QPushButton*>(QString::fromLatin1(button))->click();
            });
        };
        // Cancel with an unreadable initial date returns nothing and logs no message.
        pressLater("btCancel", QStringLiteral("not a date"));
        QCOMPARE(TFmDatePicker::pickPeriod(nullptr, QStringLiteral("01.02.2025 - 05.02.2025"),
                                           TFmDatePicker::EmptyField::AsIs, &prompt),
                 std::nullopt);
        QVERIFY2(prompt.log().empty(), "Cancel closes without any check");

        // OK takes the typed 04.02.2025 as the initial date and keeps the handed final date.
        pressLater("btOK", QStringLiteral("04.02.2025"));
        QCOMPARE(TFmDatePicker::pickPeriod(nullptr, QStringLiteral("01.02.2025 - 05.02.2025"),
                                           TFmDatePicker::EmptyField::AsIs, &prompt),
                 QStringLiteral("04.02.2025 - 05.02.2025"));

        // An empty field of the wizard or the editor opens on today; the tariffs window hands it as it is.
        const QString today = fmt(kToday);
        pressLater("btOK", today);
        // Two spaces count as an empty field here, so the picker opens on today and OK returns
        // today - today.
        QCOMPARE(TFmDatePicker::pickPeriod(nullptr, QStringLiteral("  "), TFmDatePicker::EmptyField::Today,
                                           &prompt),
                 today + QStringLiteral(" - ") + today);
    }

private:
    // Full period text for a one-day period on kToday, e.g. 14.03.2025 - 14.03.2025.
    static QString PeriodTextToday()
    {
        const QString t = fmt(kToday);
        return t + QStringLiteral(" - ") + t;
    }

    // Each override lasts only while its pointer holds it: regional settings from init to cleanup,
    // the clock from initTestCase to cleanupTestCase.
    std::unique_ptr<ScopedRegionalSettings> m_regional;
    std::unique_ptr<ScopedClock> m_clock;
};

TARVEX_GUI_TEST_MAIN(DatePickerTest)
#include "DatePickerTest.moc"
