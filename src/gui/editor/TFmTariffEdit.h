#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class QTabWidget;

namespace tarvex {
class TXStringGrid;
class UserPrompt;
namespace settings {
class SettingsModel;
}
namespace tariffscripts {
class TariffScriptHost;
} // namespace tariffscripts
namespace tariffs {
class TariffsBook;
}
} // namespace tarvex

namespace tarvex::gui {

class TFormSettings;
class TTariffRecordPage;
class TTariffScriptPage;

// The tariff record editor "Tariff - Editor Assistant": one tariff row of the current section, field by
// field, with its checks, and the row's script on the "Tariff Script" page. The tariffs sections window
// hands it the section grid, whose current row is the edited row, and shows it modally; "&OK" writes the
// fields back into the row's cells and stores, re-keys or deletes the row's script in the scripts grid.
class TFmTariffEdit final : public QDialog
{
    Q_OBJECT
public:
    // What the editor works on, all outliving it: the prompt answers its questions; the settings give the
    // currency name and the library address; the book holds the scripts grid and the vessel types the
    // section grids add; `host` runs the tests (the
    // estimate's host, so a test sees the values of the last estimate); `dataFolder` holds the script
    // files; `dataFilesFolder` the program's installed data files (the scripting reference).
    TFmTariffEdit(UserPrompt& prompt, const settings::SettingsModel& settings, tariffs::TariffsBook& book,
                  tariffscripts::TariffScriptHost& host, const QString& dataFolder,
                  const QString& dataFilesFolder, QWidget* parent = nullptr);
    ~TFmTariffEdit() override;
    Q_DISABLE_COPY_MOVE(TFmTariffEdit)

    // The grid whose current row the next opening edits, and its section's tag (0 Port Access .. 8 Agency).
    void setEditedGrid(TXStringGrid* grid, int sectionTag);
    // The tugs scenario controls are shown only for the tugs and mooring section.
    void setTugsScenariosShown(bool shown);
    // After "&OK": whether the row's cells or its script changed.
    bool rowChanged() const { return m_rowChanged; }

    TTariffRecordPage* recordPage() const { return m_recordPage; }
    TTariffScriptPage* scriptPage() const { return m_scriptPage; }
    QTabWidget* pcEdit() const { return m_pcEdit; }
    QPushButton* btOK() const { return m_btOK; }
    QPushButton* btCancel() const { return m_btCancel; }

    // "There  are  some filling errors ..." asked by "&OK" while a field is red.
    static QString fillingErrorsQuestion();
    // Asked by "C&ancel" (and Esc, and closing the window) when the record or its script was changed.
    static QString discardChangesQuestion();

    void done(int result) override;
    // Cancel: changes to the record or its script are dropped only when the user agrees ("&No" the
    // default keeps the editor open).
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void btOKClick();
    void cbfScriptingClick(bool ticked);
    void borrow(int direction);
    void pickValidity();
    void storeScript(const QString& newCode);
    QStringList rowSnapshot() const;
    // The record as the fields and the script page would write it now.
    QStringList shownRecord() const;
    QString sectionPrefix() const;

    UserPrompt& m_prompt;
    const settings::SettingsModel& m_settings;
    tariffs::TariffsBook& m_book;
    TFormSettings* m_formSettings;
    TTariffRecordPage* m_recordPage = nullptr;
    TTariffScriptPage* m_scriptPage = nullptr;
    QTabWidget* m_pcEdit = nullptr;
    QPushButton* m_btOK = nullptr;
    QPushButton* m_btCancel = nullptr;
    TXStringGrid* m_grid = nullptr;
    int m_sectionTag = 0;
    int m_editedRow = -1;
    // Editor state, reset at every opening.
    int m_borrowOffset = 0;
    QString m_savedDescription;
    QStringList m_snapshot;
    QString m_openingCode;
    QString m_openingScript;
    QStringList m_openingRecord;
    bool m_rowChanged = false;
};

} // namespace tarvex::gui
