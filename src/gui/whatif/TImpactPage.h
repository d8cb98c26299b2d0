#pragma once

#include "tariffs/TariffsDifference.h"
#include "tariffs/TariffsFileImage.h"
#include "wizard/EstimateSettings.h"
#include "wizard/MatrixCall.h"

#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tarvex::gui {

class MatrixRun;

// The "Impact" page of the tariffs comparison: the calls of the profiles folder or of the history estimated
// over the old and the new tariffs, with a progress bar and Cancel; a row a call with its old and new total,
// the difference and its percent, and a summary.
class TImpactPage final : public QWidget
{
    Q_OBJECT
public:
    explicit TImpactPage(QWidget* parent = nullptr);
    ~TImpactPage() override;
    Q_DISABLE_COPY_MOVE(TImpactPage)

    // The two tariffs (old, new) and their difference; the page can run once they are given.
    void setTariffs(std::vector<tariffs::TariffsFileImage> images, tariffs::TariffsDifference difference);
    void setEstimateSettings(const wizard::EstimateSettings& settings, const QString& dataFolder);

    // "&Run" and "&Cancel".
    void run();
    void cancel();
    bool running() const;

    QRadioButton* rbProfiles() const { return m_rbProfiles; }
    QRadioButton* rbHistory() const { return m_rbHistory; }
    QPushButton* btRun() const { return m_btRun; }
    QPushButton* btCancel() const { return m_btCancel; }
    QProgressBar* pbImpact() const { return m_pbImpact; }
    QTableWidget* twImpact() const { return m_twImpact; }
    QLabel* lblSummary() const { return m_lblSummary; }

Q_SIGNALS:
    // After every run, cancelled or not.
    void runFinished();

private:
    QList<wizard::MatrixCall> chosenCalls(QString* error) const;
    void showResult(bool cancelled);
    void setRunning(bool running);

    QRadioButton* m_rbProfiles = nullptr;
    QRadioButton* m_rbHistory = nullptr;
    QPushButton* m_btRun = nullptr;
    QPushButton* m_btCancel = nullptr;
    QProgressBar* m_pbImpact = nullptr;
    QTableWidget* m_twImpact = nullptr;
    QLabel* m_lblSummary = nullptr;
    MatrixRun* m_run = nullptr;
    std::vector<tariffs::TariffsFileImage> m_images;
    tariffs::TariffsDifference m_difference;
    wizard::EstimateSettings m_settings;
    QString m_dataFolder;
};

} // namespace tarvex::gui
