#pragma once

#include <QDialog>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;
class QTabWidget;
class QTableView;
class QTimer;
class QVBoxLayout;

namespace tarvex {
class TXStringGrid;
class UserPrompt;
namespace settings {
class SettingsModel;
}
namespace tariffs {
class TariffsBook;
}
} // namespace tarvex

namespace tarvex::gui {

class TFmTariffEdit;
class TFormSettings;
class TXSGSettings;
class TariffsFindAction;
class TariffsPrintAction;
struct TariffsPrintSettings;

// The tariffs sections window: the subject of the tariffs, one page per section with its grid, and the
// Save and Close buttons. It shows the tariffs book that lives for the program's whole life; creating the
// window loads the current tariffs file into the book, unless the book was loaded before (`BookState`).
class TFmTariffs final : public QDialog
{
    Q_OBJECT
public:
    // Indices of the tariff columns of the current section, found by their titles.
    struct SectionColumns
    {
        int code = -1, validity = -1, operations = -1, vesselType = -1, tariff = -1, chargeBase = -1,
            tonnage = -1, loa = -1, remark = -1;
    };

    // Whether the window loads the current tariffs file into the book when it is created, or shows the
    // book as it was loaded before (by `openBook`).
    enum class BookState { LoadCurrentFile, Loaded };

    // The book, settings and prompt must outlive the window.
    TFmTariffs(UserPrompt& prompt, tariffs::TariffsBook& book, const settings::SettingsModel& settings,
               QWidget* parent = nullptr, BookState state = BookState::LoadCurrentFile);
    ~TFmTariffs() override;
    Q_DISABLE_COPY_MOVE(TFmTariffs)

    // Gives the book the settings and the built-in vessel types, and loads its current tariffs file.
    static void openBook(tariffs::TariffsBook& book, const settings::SettingsModel& settings);

    tariffs::TariffsBook& book() { return m_book; }
    QTableView* gridView(int tag) const { return m_views.at(static_cast<size_t>(tag)); }
    // The grid of the active page, and its columns.
    TXStringGrid& currentGrid();
    const SectionColumns& currentColumns() const { return m_columns; }

    // Selects the Tariff cell of the first row whose Code is `code` in every section that has one, and
    // shows its page; with `showWindow` also shows the window modally with Find and Replace disabled.
    void ShowTariffByCode(const QString& code, bool showWindow);
    // Shows the window modally with Find and Replace disabled (from the call wizard, whose estimate reads
    // every row of the grids).
    int ShowWithoutSearch();
    // Puts the default column widths back (unless `keepUserWidths`), fits columns to their content when
    // `autoSize`, and stores the widths.
    void ResetColumnWidths(bool keepUserWidths, bool autoSize);

    // The tariff record editor that "&Edit", a double-click on a row's header or mark cell, and every row
    // insertion open on the current row; until one is set, "&Edit" stays disabled.
    void setRecordEditor(TFmTariffEdit* editor);
    // "&Edit": the editor on the current row of the current section; an OK that changed the row marks the
    // tariffs modified.
    void btEditClick();

    // "&Save": saves without asking.
    void btSaveClick();
    // Set by every save made the way the Save button saves; the call wizard clears it.
    bool TariffsSavedByUser() const { return m_savedByUser; }
    void setTariffsSavedByUser(bool saved) { m_savedByUser = saved; }

    // Shows the current tariffs file in the caption and reports `tariffsPathShown` (after every load, and
    // when the settings give the tariffs another name).
    void ShowCurrentTariffsPath();

    QComboBox* cbxSubjOpName() const { return m_cbxSubjOpName; }
    QLineEdit* efSubjName() const { return m_efSubjName; }
    QPushButton* btSave() const { return m_btSave; }
    QPushButton* btOK() const { return m_btOK; }
    QPushButton* btEdit() const { return m_btEdit; }
    QPushButton* btPrintCrt() const { return m_btPrintCrt; }
    QPushButton* btFind() const { return m_btFind; }
    QPushButton* btReplace() const { return m_btReplace; }
    QPushButton* btFindPrev() const { return m_btFindPrev; }
    QPushButton* btFindNext() const { return m_btFindNext; }
    QPushButton* btFindEnd() const { return m_btFindEnd; }
    // "Compare tariffs": opens the comparison with another tariffs file; disabled until a command is set.
    QPushButton* btCompareTariffs() const { return m_btCompareTariffs; }
    void setCompareCommand(std::function<void()> command);
    // Find and replace: the dialog, the search and the count of replaced cells.
    TariffsFindAction* findAction() const { return m_findAction; }
    QLabel* lblReplaced() const { return m_lblReplaced; }
    QTabWidget* pcTariffs() const { return m_pcTariffs; }
    QTimer* autoSaveTimer() const { return m_autoSaveTimer; }
    // What "&Print" does with the sections; tests give it a previewer that renders to a file.
    TariffsPrintAction* printAction() const { return m_printAction; }
    // The logo and colour options of the sections' printing, as the settings hold them now.
    TariffsPrintSettings printSettings() const;

    // The questions this window asks.
    static QString deleteQuestion();
    static QString autoSaveQuestion();
    static QString badTitlesMessage();

    void done(int result) override;

Q_SIGNALS:
    // The tariffs file's path, shown (the main window's status bar shows it too).
    void tariffsPathShown(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbar(QVBoxLayout* layout);
    void buildPages(QVBoxLayout* layout);
    void resolveCurrentSection();
    void afterLoad();
    void showGrid(int tag);
    void armAutoSaveTimer();
    void autoSaveTimerTick();
    void modifiedChanged(bool modified);
    void beforeRowDelete(TXStringGrid& grid, int row, bool& accept);
    void showFoundCell(int section, int row, int column);
    void showSection(int section);

    UserPrompt& m_prompt;
    tariffs::TariffsBook& m_book;
    const settings::SettingsModel& m_settings;
    TFormSettings* m_formSettings;
    TXSGSettings* m_columnSettings;
    QSettings* m_printStore;
    QComboBox* m_cbxSubjOpName = nullptr;
    QLineEdit* m_efSubjName = nullptr;
    QPushButton* m_btEdit = nullptr;
    QPushButton* m_btFind = nullptr;
    QPushButton* m_btReplace = nullptr;
    QPushButton* m_btFindPrev = nullptr;
    QPushButton* m_btFindNext = nullptr;
    QPushButton* m_btFindEnd = nullptr;
    QPushButton* m_btPrintCrt = nullptr;
    QPushButton* m_btSave = nullptr;
    QPushButton* m_btOK = nullptr;
    QLabel* m_lblReplaced = nullptr;
    TariffsPrintAction* m_printAction = nullptr;
    TariffsFindAction* m_findAction = nullptr;
    TFmTariffEdit* m_recordEditor = nullptr;
    QTabWidget* m_pcTariffs = nullptr;
    std::array<QTableView*, 9> m_views{};
    QPushButton* m_btCompareTariffs = nullptr;
    std::function<void()> m_compareCommand;
    QTimer* m_autoSaveTimer;
    int m_currentTag = 0;
    SectionColumns m_columns;
    bool m_savedByUser = false;
    bool m_warningOpen = false;
    bool m_updatingSubject = false;
};

} // namespace tarvex::gui
