/*
 * Edits a period as an initial and a final date, each shown in a line edit above a calendar.
 * pickPeriod is the usual entry point: it opens the dialog on the field's text and returns the
 * joined period text, or nothing when cancelled. Selecting a date in a calendar rewrites its edit
 * in the machine's date format and updates the day count in the title. Typing in an edit does not
 * move its calendar, because only done reads the edits, and on acceptance it keeps the dialog open
 * until both dates parse and the final date is not before the initial one.
 */
#include "TFmDatePicker.h"

#include "app/DialogPrompt.h"
#include "common/Clock.h"
#include "common/DateFormat.h"
#include "common/Period.h"
#include "common/UserPrompt.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCharFormat>

namespace tarvex::gui {

namespace {

const QString kCalendarHint = QStringLiteral("Click on Month title to choose the month !");

} // namespace

// With EmptyField::Today, a blank field opens as today to today. When no prompt is given, messages
// go through a DialogPrompt on the opener. That prompt is declared before the picker, so it
// outlives the picker, which holds a reference to it.
std::optional<QString> TFmDatePicker::pickPeriod(QWidget* opener, const QString& fieldText,
                                                 EmptyField emptyField, UserPrompt* prompt)
{
    QString period = fieldText;
    if (emptyField == EmptyField::Today && fieldText.trimmed().isEmpty())
        period = Period{Clock::today(), Clock::today()}.write();
    DialogPrompt dialogs(opener);
    TFmDatePicker picker(prompt ? *prompt : dialogs, period, opener);
    if (picker.exec() != QDialog::Accepted)
        return std::nullopt;
    return picker.periodText();
}

TFmDatePicker::TFmDatePicker(UserPrompt& prompt, std::optional<QString> periodText, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_prompt(prompt), m_givenPeriod(std::move(periodText)), m_today(Clock::today())
{
    setObjectName(QStringLiteral("FmDatePicker"));
    setWindowTitle(QStringLiteral("Period:"));

    auto makeCalendar = [this](const char* name) {
        auto* calendar = new QCalendarWidget(this);
        calendar->setObjectName(QString::fromLatin1(name));
        calendar->setToolTip(kCalendarHint);
        calendar->setGridVisible(true);
        calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        QTextCharFormat todayFormat;
        todayFormat.setFontWeight(QFont::Bold);
        todayFormat.setFontUnderline(true);
        // Today is marked bold and underlined in both calendars whatever date is selected.
        calendar->setDateTextFormat(m_today, todayFormat);
        calendar->setSelectedDate(m_today);
        return calendar;
    };
    auto makeEdit = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setAlignment(Qt::AlignCenter);
        // The edits get a fixed width of a sample date text plus 16 pixels, so they do not stretch
        // with the calendars.
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 16);
        return edit;
    };
    m_lblIniDate = new QLabel(QStringLiteral("Initial date (including):"), this);
    m_lblIniDate->setObjectName(QStringLiteral("lblIniDate"));
    m_lblFinDate = new QLabel(QStringLiteral("Final date (including):"), this);
    m_lblFinDate->setObjectName(QStringLiteral("lblFinDate"));
    m_dateIni = makeEdit("DateIni");
    m_dateFin = makeEdit("DateFin");
    m_dcInitialDate = makeCalendar("dcInitialDate");
    m_dcFinalDate = makeCalendar("dcFinalDate");
    m_btCancel = new QPushButton(QStringLiteral("C&ancel"), this);
    m_btCancel->setObjectName(QStringLiteral("btCancel"));
    m_btCancel->setAutoDefault(false);
    m_btOK = new QPushButton(QStringLiteral("&OK"), this);
    m_btOK->setObjectName(QStringLiteral("btOK"));
    m_btOK->setDefault(true);

    // Labels and edits centred over their calendars; "C&ancel" ends 2 pixels inside the initial calendar's
    // right edge, "&OK" starts 2 pixels right of the final calendar's left edge.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(5, 5, 5, 5);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);
    grid->addWidget(m_lblIniDate, 0, 0, Qt::AlignHCenter);
    grid->addWidget(m_lblFinDate, 0, 1, Qt::AlignHCenter);
    grid->addWidget(m_dateIni, 1, 0, Qt::AlignHCenter);
    grid->addWidget(m_dateFin, 1, 1, Qt::AlignHCenter);
    grid->addWidget(m_dcInitialDate, 2, 0);
    grid->addWidget(m_dcFinalDate, 2, 1);
    auto* cancelRow = new QHBoxLayout;
    cancelRow->setContentsMargins(0, 2, 2, 0);
    cancelRow->addStretch();
    cancelRow->addWidget(m_btCancel);
    auto* okRow = new QHBoxLayout;
    okRow->setContentsMargins(2, 2, 0, 0);
    okRow->addWidget(m_btOK);
    okRow->addStretch();
    grid->addLayout(cancelRow, 3, 0);
    grid->addLayout(okRow, 3, 1);
    // The dialog takes the size of its contents and cannot be resized.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_dcInitialDate, &QCalendarWidget::selectionChanged, this,
            [this] { dcInitialDateChange(m_dcInitialDate->selectedDate()); });
    connect(m_dcFinalDate, &QCalendarWidget::selectionChanged, this,
            [this] { dcFinalDateChange(m_dcFinalDate->selectedDate()); });
    // Activating a date in the final calendar accepts through done, so the same checks as for OK
    // apply.
    connect(m_dcFinalDate, &QCalendarWidget::activated, this, [this] { done(QDialog::Accepted); });
    connect(m_btOK, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    // Rejecting also passes through done, which stores the period text but skips the checks.
    connect(m_btCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The dates are placed after the connections so that moving a calendar also rewrites its edit
    // and the title.
    placeDates();
}

TFmDatePicker::~TFmDatePicker() = default;

// An empty text, or one the machine format cannot read, puts today in both the edit and the
// calendar.
void TFmDatePicker::setDate(QLineEdit* edit, QCalendarWidget* calendar, const QString& text)
{
    // A date that cannot be read starts on today.
    const std::optional<QDate> date = text.isEmpty() ? std::nullopt : DateFormat::machine().parse(text);
    edit->setText(date ? text : DateFormat::machine().toString(m_today));
    // Moving the calendar rewrites the edit in the machine's format, unless it already shows that date.
    calendar->setSelectedDate(date.value_or(m_today));
}

void TFmDatePicker::placeDates()
{
    // A period without " - ", or with " - " at its very start, opens on today for both dates.
    Period::Texts texts;
    if (const auto given = m_givenPeriod ? Period::split(*m_givenPeriod) : std::nullopt;
        given && !given->first.isEmpty())
        texts = {given->first.trimmed(), given->last.trimmed()};
    setDate(m_dateIni, m_dcInitialDate, texts.first);
    setDate(m_dateFin, m_dcFinalDate, texts.last);
    // The title's day count is taken from the calendars, which already hold the dates placed
    // above.
    showDays(m_dcInitialDate->selectedDate(), m_dcFinalDate->selectedDate());
}

void TFmDatePicker::showDays(const QDate& initial, const QDate& last)
{
    setWindowTitle(QStringLiteral("Period: %1 days").arg(Period{initial, last}.dayCount()));
}

void TFmDatePicker::dcInitialDateChange(const QDate& date)
{
    m_dateIni->setText(DateFormat::machine().toString(date));
    showDays(date, m_dcFinalDate->selectedDate());
}

void TFmDatePicker::dcFinalDateChange(const QDate& date)
{
    m_dateFin->setText(DateFormat::machine().toString(date));
    showDays(m_dcInitialDate->selectedDate(), date);
}

void TFmDatePicker::done(int result)
{
    // The period text is stored before any check, so periodText reflects the last attempt even
    // after Cancel or a refused date.
    m_periodText = Period::join(m_dateIni->text(), m_dateFin->text());
    if (result != QDialog::Rejected) {
        for (QLineEdit* edit : {m_dateIni, m_dateFin}) {
            // The first edit that cannot be read gets the focus with its text selected, and the
            // dialog stays open.
            if (!DateFormat::machine().parse(edit->text())) {
                m_prompt.inform(MessageKind::Error,
                                QStringLiteral("'%1' is not a valid date.\r\nThe correct format (on this "
                                               "computer) is:\r\n%2")
                                    .arg(edit->text().trimmed(), DateFormat::machine().readableForm()));
                edit->setFocus();
                edit->selectAll();
                return;
            }
        }
        // Both parses succeeded in the loop above, so these optionals hold values. Equal dates
        // pass because the comparison is strict.
        if (*DateFormat::machine().parse(m_dateFin->text()) <
            *DateFormat::machine().parse(m_dateIni->text())) {
            UserMessage warning;
            warning.kind = MessageKind::Warning;
            warning.text =
                QStringLiteral("Final date after the initial date.\r\n       Please correct them !");
            warning.buttons = DialogButton::Ok;
            // After the warning the dialog stays open so that the dates can be corrected.
            m_prompt.ask(warning);
            return;
        }
    }
    QDialog::done(result);
}

} // namespace tarvex::gui
