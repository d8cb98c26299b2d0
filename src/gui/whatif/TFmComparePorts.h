#pragma once

#include "wizard/EstimateSettings.h"

#include <QDialog>
#include <QJsonObject>

#include <functional>
#include <memory>

class QChartView;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace tarvex::gui {

class MatrixRun;
class TFormSettings;

// "Compare ports": the wizard's call over the current tariffs and other ports' tariffs files side by side:
// a table of the section subtotals, the total and the cost per GT, one column a port, and a bar chart of the
// section subtotals per port.
class TFmComparePorts final : public QDialog
{
    Q_OBJECT
public:
    // `call` is the call as a call description; `currentTariffs` the tariffs file it was estimated over.
    TFmComparePorts(const QJsonObject& call, const QString& callName, const QString& currentTariffs,
                    const wizard::EstimateSettings& settings, const QString& dataFolder,
                    QWidget* parent = nullptr);
    ~TFmComparePorts() override;
    Q_DISABLE_COPY_MOVE(TFmComparePorts)

    // Adds a tariffs file to compare; "&Add..." asks for files (DialogFileChooser).
    void addTariffs(const QString& path);
    // "&Compare": estimates the call over every tariffs file of the list; "&Cancel" stops it.
    void compare();
    bool running() const;

    QListWidget* lwTariffs() const { return m_lwTariffs; }
    QPushButton* btAdd() const { return m_btAdd; }
    QPushButton* btRemove() const { return m_btRemove; }
    QPushButton* btCompare() const { return m_btCompare; }
    QPushButton* btCancel() const { return m_btCancel; }
    QProgressBar* pbCompare() const { return m_pbCompare; }
    QTableWidget* twPorts() const { return m_twPorts; }
    QChartView* chartView() const { return m_chartView; }
    QLabel* lblNotes() const { return m_lblNotes; }

    void done(int result) override;

Q_SIGNALS:
    void comparisonShown();

private:
    void showResult(bool cancelled);
    void setRunning(bool running);

    QJsonObject m_call;
    QString m_callName;
    wizard::EstimateSettings m_settings;
    QString m_dataFolder;
    QListWidget* m_lwTariffs = nullptr;
    QPushButton* m_btAdd = nullptr;
    QPushButton* m_btRemove = nullptr;
    QPushButton* m_btCompare = nullptr;
    QPushButton* m_btCancel = nullptr;
    QProgressBar* m_pbCompare = nullptr;
    QTableWidget* m_twPorts = nullptr;
    QChartView* m_chartView = nullptr;
    QLabel* m_lblNotes = nullptr;
    MatrixRun* m_run = nullptr;
    std::unique_ptr<TFormSettings> m_formSettings;
};

} // namespace tarvex::gui
