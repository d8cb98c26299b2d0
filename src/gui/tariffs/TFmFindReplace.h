#pragma once

#include "tariffs/TariffsSearch.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tarvex::gui {

class TFormSettings;
class TRecentTextBox;

// The find and replace dialog of the tariffs sections window: where to search, which columns, the text to
// find with its options, and in replace mode the replacement text and whether to ask before each
// replacement. It stays open (hidden) while a search runs, so that every step reads its options.
//
// Its position and the states of its check boxes and radio buttons are kept under
// "\Software\Brantok\TVX\1.00\FmFindReplace" (read when it is created, written by "&OK"); the recent texts
// under "...\MRU\Find_list" and "...\MRU\Replace_list".
class TFmFindReplace final : public QDialog
{
    Q_OBJECT
public:
    using Mode = tariffs::TariffsSearchOptions::Mode;
    static constexpr int ColumnBoxes = 9;

    // Centred on `parent` (the tariffs window), unless a kept position says otherwise.
    explicit TFmFindReplace(QWidget* parent);
    ~TFmFindReplace() override;
    Q_DISABLE_COPY_MOVE(TFmFindReplace)

    // The mode's look: in find mode the replace group is greyed and filtering may be chosen; in replace mode
    // the replace group is live and filtering is not offered.
    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    // The choices as the search reads them.
    tariffs::TariffsSearchOptions options() const;

    QComboBox* cbxWhere() const { return m_cbxWhere; }
    QRadioButton* rbSrcAllCols() const { return m_rbSrcAllCols; }
    QRadioButton* rbSrcSelCols() const { return m_rbSrcSelCols; }
    // The box of column n (1 "Code" .. 9 "Remark").
    QCheckBox* columnBox(int n) const { return m_columnBoxes.at(static_cast<size_t>(n - 1)); }
    QPushButton* btCheckAll() const { return m_btCheckAll; }
    QPushButton* btUncheckAll() const { return m_btUncheckAll; }
    TRecentTextBox* cbxFind() const { return m_cbxFind; }
    QCheckBox* cbFindCase() const { return m_cbFindCase; }
    QCheckBox* cbFindWhole() const { return m_cbFindWhole; }
    QCheckBox* cbFindFilter() const { return m_cbFindFilter; }
    QToolButton* sbtClearFind() const { return m_sbtClearFind; }
    QGroupBox* fgbReplace() const { return m_fgbReplace; }
    TRecentTextBox* cbxReplace() const { return m_cbxReplace; }
    QRadioButton* rbReplPrompt() const { return m_rbReplPrompt; }
    QRadioButton* rbReplNoConf() const { return m_rbReplNoConf; }
    QToolButton* sbtClearReplace() const { return m_sbtClearReplace; }
    QPushButton* btOK() const { return m_btOK; }
    QPushButton* btCancel() const { return m_btCancel; }

    // "All the sections", "Port Access only", ... "Agency Fees only".
    static QStringList whereItems();

private:
    QWidget* buildWhere();
    QWidget* buildColumns();
    QWidget* buildFind();
    QWidget* buildReplace();
    void checkAllColumns(bool checked);
    void updateOK();
    void btOKClick();

    TFormSettings* m_formSettings;
    Mode m_mode = Mode::Find;
    QComboBox* m_cbxWhere = nullptr;
    QRadioButton* m_rbSrcAllCols = nullptr;
    QRadioButton* m_rbSrcSelCols = nullptr;
    std::array<QCheckBox*, ColumnBoxes> m_columnBoxes{};
    QPushButton* m_btCheckAll = nullptr;
    QPushButton* m_btUncheckAll = nullptr;
    TRecentTextBox* m_cbxFind = nullptr;
    QCheckBox* m_cbFindCase = nullptr;
    QCheckBox* m_cbFindWhole = nullptr;
    QCheckBox* m_cbFindFilter = nullptr;
    QToolButton* m_sbtClearFind = nullptr;
    QGroupBox* m_fgbReplace = nullptr;
    TRecentTextBox* m_cbxReplace = nullptr;
    QRadioButton* m_rbReplPrompt = nullptr;
    QRadioButton* m_rbReplNoConf = nullptr;
    QToolButton* m_sbtClearReplace = nullptr;
    QPushButton* m_btOK = nullptr;
    QPushButton* m_btCancel = nullptr;
};

} // namespace tarvex::gui
