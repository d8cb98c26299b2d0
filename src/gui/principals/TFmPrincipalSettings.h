#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSettings;
class QSpinBox;

namespace tarvex::gui {

// The settings of work for principals: how the proforma marks an agreed line, the agency's bank details
// and the due date of a fund request, and the e-mail's subject and body (with the proforma texts'
// placeholders). "&OK" writes them into the program's settings.
class TFmPrincipalSettings final : public QDialog
{
    Q_OBJECT
public:
    explicit TFmPrincipalSettings(QSettings& settings, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TFmPrincipalSettings)

    // Shows the stored values.
    void load();
    // Writes the values shown.
    void store();

    QRadioButton* rbfMark() const { return m_rbfMark; }
    QRadioButton* rbfSideBySide() const { return m_rbfSideBySide; }
    QLineEdit* efBank(int index) const { return m_bank[index]; }
    QSpinBox* seDueDays() const { return m_seDueDays; }
    QLineEdit* efMailSubject() const { return m_efMailSubject; }
    QPlainTextEdit* meMailBody() const { return m_meMailBody; }

private:
    QSettings& m_settings;
    QRadioButton* m_rbfMark = nullptr;
    QRadioButton* m_rbfSideBySide = nullptr;
    QLineEdit* m_bank[5] = {};
    QSpinBox* m_seDueDays = nullptr;
    QLineEdit* m_efMailSubject = nullptr;
    QPlainTextEdit* m_meMailBody = nullptr;
};

} // namespace tarvex::gui
