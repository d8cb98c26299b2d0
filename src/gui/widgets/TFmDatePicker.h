#pragma once

#include <QDate>
#include <QDialog>

#include <optional>

class QCalendarWidget;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvex {
class UserPrompt;
}

namespace tarvex::gui {

// Picks a period of days on two calendars: the initial and the final date, both included. The period is
// text: initial date, " - ", final date, in the machine's short date format (Period).
//
// The caption counts the days ("Period: 5 days") from the calendars whenever a calendar's date changes;
// typing in a date edit changes neither calendar nor caption. On closing, the period is taken from the two
// edits; unless cancelled, a date that cannot be read, or a final date earlier than the initial one, is
// reported and the dialog stays open.
class TFmDatePicker final : public QDialog
{
    Q_OBJECT
public:
    // How an opener's empty field is handed in: as today's one-day period (the wizard's call period and the
    // tariff editor's validity), or as it is (the tariffs window's cells).
    enum class EmptyField { Today, AsIs };

    // Opens the picker modally on `fieldText`, centred on `opener`. Returns the new period text on OK,
    // nothing on Cancel. `prompt` answers the dialog's warnings (the program's dialogs when null).
    static std::optional<QString> pickPeriod(QWidget* opener, const QString& fieldText,
                                             EmptyField emptyField = EmptyField::Today,
                                             UserPrompt* prompt = nullptr);

    // `periodText` is the period handed in; without one both dates start on today.
    TFmDatePicker(UserPrompt& prompt, std::optional<QString> periodText, QWidget* parent = nullptr);
    ~TFmDatePicker() override;
    Q_DISABLE_COPY_MOVE(TFmDatePicker)

    // The period rebuilt from the edits when the dialog closed (also after Cancel).
    QString periodText() const { return m_periodText; }

    QLineEdit* DateIni() const { return m_dateIni; }
    QLineEdit* DateFin() const { return m_dateFin; }
    QCalendarWidget* dcInitialDate() const { return m_dcInitialDate; }
    QCalendarWidget* dcFinalDate() const { return m_dcFinalDate; }
    QPushButton* btOK() const { return m_btOK; }
    QPushButton* btCancel() const { return m_btCancel; }

    void done(int result) override;

private:
    void dcInitialDateChange(const QDate& date);
    void dcFinalDateChange(const QDate& date);
    void showDays(const QDate& initial, const QDate& last);
    void placeDates();
    void setDate(QLineEdit* edit, QCalendarWidget* calendar, const QString& text);

    UserPrompt& m_prompt;
    std::optional<QString> m_givenPeriod;
    QString m_periodText;
    QDate m_today;
    QLabel* m_lblIniDate = nullptr;
    QLabel* m_lblFinDate = nullptr;
    QLineEdit* m_dateIni = nullptr;
    QLineEdit* m_dateFin = nullptr;
    QCalendarWidget* m_dcInitialDate = nullptr;
    QCalendarWidget* m_dcFinalDate = nullptr;
    QPushButton* m_btOK = nullptr;
    QPushButton* m_btCancel = nullptr;
};

} // namespace tarvex::gui
