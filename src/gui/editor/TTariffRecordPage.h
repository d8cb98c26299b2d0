#pragma once

#include "tariffs/TariffRecordFields.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QToolButton;

namespace tarvex::gui {

// The record page of the tariff record editor: the fields of one tariff row, each checked while it is
// typed (a refused field is shown in red), and the list of building blocks that a double-click (or Enter)
// inserts into the formula or the charge base, whichever of the two last had the focus.
class TTariffRecordPage final : public QWidget
{
    Q_OBJECT
public:
    enum class Target { None, Formula, ChargeBase };

    explicit TTariffRecordPage(QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TTariffRecordPage)

    // Shows a row's fields and checks them. `vesselTypeList` is the list of the check list; `tugsSection`
    // adds the tug entries to the building blocks. The insertion target becomes the formula.
    void showFields(const tariffs::TariffRecordFields& fields, const QStringList& vesselTypeList,
                    bool tugsSection);
    // The fields as the controls hold them now.
    tariffs::TariffRecordFields fields() const;
    // Shows or hides the tugs scenario controls.
    void setTugsScenariosShown(bool shown);

    // What the checks need from the editor: the settings' currency name, and whether another row of the
    // section has a code.
    QString currency;
    std::function<bool(const QString& code)> codeTaken;

    // Whether any field whose error keeps the row from being written unasked is red.
    bool hasFillingErrors() const;
    Target insertionTarget() const { return m_target; }
    void setInsertionTarget(Target target);
    // Inserts a building block as a double-click on it does.
    void insertBlock(const QString& entry);
    // Re-runs every field check.
    void runChecks();

    // Red text marks a refused field.
    static bool isRed(const QWidget* field);

    QLineEdit* efCodeSect() const { return m_efCodeSect; }
    QLineEdit* efCodeNo() const { return m_efCodeNo; }
    QLabel* lblCodeExists() const { return m_lblCodeExists; }
    QCheckBox* cbfIsRate() const { return m_cbfIsRate; }
    QCheckBox* cbfAutoCheck() const { return m_cbfAutoCheck; }
    QCheckBox* cbfFNP() const { return m_cbfFNP; }
    QLineEdit* efValidity() const { return m_efValidity; }
    QPlainTextEdit* mmOp() const { return m_mmOp; }
    QToolButton* sbtBorrowUp() const { return m_sbtBorrowUp; }
    QToolButton* sbtBorrowDown() const { return m_sbtBorrowDown; }
    QListWidget* clbVesselType() const { return m_clbVesselType; }
    QLineEdit* efTonnRange() const { return m_efTonnRange; }
    QLineEdit* efLOARange() const { return m_efLOARange; }
    QCheckBox* cbfTugsScen() const { return m_cbfTugsScen; }
    QComboBox* cbxTugsScenIn() const { return m_cbxTugsScenIn; }
    QComboBox* cbxTugsScenOut() const { return m_cbxTugsScenOut; }
    QPlainTextEdit* mmTariff() const { return m_mmTariff; }
    QCheckBox* cbfScripting() const { return m_cbfScripting; }
    QLineEdit* efChBase() const { return m_efChBase; }
    QLineEdit* efNotLess() const { return m_efNotLess; }
    QCheckBox* cbfMinGroup() const { return m_cbfMinGroup; }
    QCheckBox* cbfMaxGroup() const { return m_cbfMaxGroup; }
    QComboBox* cbxGroupNo() const { return m_cbxGroupNo; }
    QListWidget* lbfBorrow() const { return m_lbfBorrow; }
    QLabel* panWarning() const { return m_panWarning; }
    QLabel* lblFormula() const { return m_lblFormula; }
    QLabel* lblChBase() const { return m_lblChBase; }

Q_SIGNALS:
    // The code number check passed with the script box ticked: the script's first line names the code.
    void codeAccepted(const QString& code);
    // The script box was clicked.
    void scriptingClicked(bool ticked);
    // The borrow buttons: -1 up, +1 down.
    void borrowRequested(int direction);
    // "Pick ..." was pressed.
    void validityPickRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildCodeRow();
    QWidget* buildDescription();
    QWidget* buildRanges();
    QWidget* buildFormula();
    QWidget* buildBlocks();
    void checkCode();
    void checkFormula();
    void checkNotLess();
    void groupClicked(QCheckBox* box, bool ticked);
    void vesselTypeChanged(QListWidgetItem* item);
    void blockActivated(QListWidgetItem* item);

    tariffs::TariffRecordFields m_shown; // the vessel types as the cell names them
    QStringList m_vesselTypeList;
    bool m_tugsSection = false;
    bool m_showing = false;
    Target m_target = Target::None;
    QLineEdit* m_efCodeSect = nullptr;
    QLineEdit* m_efCodeNo = nullptr;
    QLabel* m_lblCodeExists = nullptr;
    QCheckBox* m_cbfIsRate = nullptr;
    QCheckBox* m_cbfAutoCheck = nullptr;
    QCheckBox* m_cbfFNP = nullptr;
    QLineEdit* m_efValidity = nullptr;
    QPlainTextEdit* m_mmOp = nullptr;
    QToolButton* m_sbtBorrowUp = nullptr;
    QToolButton* m_sbtBorrowDown = nullptr;
    QListWidget* m_clbVesselType = nullptr;
    QLineEdit* m_efTonnRange = nullptr;
    QLineEdit* m_efLOARange = nullptr;
    QWidget* m_tugsControls = nullptr;
    QCheckBox* m_cbfTugsScen = nullptr;
    QComboBox* m_cbxTugsScenIn = nullptr;
    QComboBox* m_cbxTugsScenOut = nullptr;
    QLabel* m_lblFormula = nullptr;
    QPlainTextEdit* m_mmTariff = nullptr;
    QCheckBox* m_cbfScripting = nullptr;
    QLabel* m_lblChBase = nullptr;
    QLineEdit* m_efChBase = nullptr;
    QLineEdit* m_efNotLess = nullptr;
    QCheckBox* m_cbfMinGroup = nullptr;
    QCheckBox* m_cbfMaxGroup = nullptr;
    QComboBox* m_cbxGroupNo = nullptr;
    QLabel* m_arrowFormula = nullptr;
    QLabel* m_arrowChBase = nullptr;
    QLabel* m_panWarning = nullptr;
    QListWidget* m_lbfBorrow = nullptr;
};

} // namespace tarvex::gui
