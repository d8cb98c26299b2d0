#pragma once

#include "history/EstimateAccuracy.h"

#include <QWidget>

#include <functional>

class QChart;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace tarvex::history {
class HistoryStore;
}

namespace tarvex::gui {

class TChartView;

// The History window's "Accuracy" page: how close the proformas came to their closed final D/As, filtered
// by a period of issue days, vessel, vessel type, operator, tariffs file and principal, grouped by month,
// vessel type, operator or section in a table, with the months as a line chart.
class THistoryAccuracyPage final : public QWidget
{
    Q_OBJECT

public:
    // `store` must outlive the page; `openStore` opens it when need be (false after telling why).
    THistoryAccuracyPage(history::HistoryStore& store, std::function<bool()> openStore,
                         QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(THistoryAccuracyPage)

    // Reads the store again and shows the figures; false after telling why (through `showError`).
    bool refresh();
    history::AccuracyFilter filter() const;
    const history::AccuracyReport& report() const { return m_report; }
    const history::AccuracyReport& monthly() const { return m_monthly; }

    QLineEdit* efPeriod() const { return m_efPeriod; }
    QLineEdit* efVessel() const { return m_efVessel; }
    QLineEdit* efVesselType() const { return m_efVesselType; }
    QLineEdit* efOperator() const { return m_efOperator; }
    QLineEdit* efTariffs() const { return m_efTariffs; }
    QLineEdit* efPrincipal() const { return m_efPrincipal; }
    QComboBox* cbxGroupBy() const { return m_cbxGroupBy; }
    QLabel* lblSummary() const { return m_lblSummary; }
    QTableWidget* grdAccuracy() const { return m_grdAccuracy; }
    TChartView* chartView() const { return m_chartView; }

    std::function<void(const QString& message)> showError;

private:
    QLayout* makeFilters();
    void showReport();

    history::HistoryStore& m_store;
    std::function<bool()> m_openStore;
    history::AccuracyReport m_report;
    history::AccuracyReport m_monthly;
    QLineEdit* m_efPeriod = nullptr;
    QLineEdit* m_efVessel = nullptr;
    QLineEdit* m_efVesselType = nullptr;
    QLineEdit* m_efOperator = nullptr;
    QLineEdit* m_efTariffs = nullptr;
    QLineEdit* m_efPrincipal = nullptr;
    QComboBox* m_cbxGroupBy = nullptr;
    QLabel* m_lblSummary = nullptr;
    QTableWidget* m_grdAccuracy = nullptr;
    TChartView* m_chartView = nullptr;
    QChart* m_chart = nullptr;
};

} // namespace tarvex::gui
