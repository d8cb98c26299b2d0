#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace tarvex {
class UserPrompt;
namespace settings {
class SettingsModel;
}
namespace tariffs {
class TariffsBook;
struct TariffsDifference;
} // namespace tariffs
} // namespace tarvex

namespace tarvex::gui {

class TFormSettings;
class TImpactPage;

// "Compare tariffs": the tariffs in the tariffs window (the old ones) against another tariffs file (the new
// ones). The "Differences" page lists the rows added, removed and changed, section by section, each changed
// field with its old and new text, and the script lines that changed; the "Impact" page estimates the calls
// of the profiles folder or of the history over the saved tariffs file and the other one.
class TFmCompareTariffs final : public QDialog
{
    Q_OBJECT
public:
    // The book and settings must outlive the window.
    TFmCompareTariffs(UserPrompt& prompt, const tariffs::TariffsBook& book,
                      const settings::SettingsModel& settings, const QString& dataFolder,
                      QWidget* parent = nullptr);
    ~TFmCompareTariffs() override;
    Q_DISABLE_COPY_MOVE(TFmCompareTariffs)

    // Compares with the tariffs file at `path`; false (after a message) when it cannot be read.
    bool compareWith(const QString& path);

    QLineEdit* efOtherTariffs() const { return m_efOther; }
    QPushButton* btBrowse() const { return m_btBrowse; }
    QPushButton* btCompare() const { return m_btCompare; }
    QTabWidget* pages() const { return m_pages; }
    QTreeWidget* tvDifferences() const { return m_tvDifferences; }
    QLabel* lblSummary() const { return m_lblSummary; }
    TImpactPage* impactPage() const { return m_impact; }

    // The background of a row added, removed and changed.
    static QColor addedColour();
    static QColor removedColour();
    static QColor changedColour();

    void done(int result) override;

private:
    void showDifference(const tariffs::TariffsDifference& difference);

    UserPrompt& m_prompt;
    const tariffs::TariffsBook& m_book;
    QString m_dataFolder;
    QLineEdit* m_efOther = nullptr;
    QPushButton* m_btBrowse = nullptr;
    QPushButton* m_btCompare = nullptr;
    QTabWidget* m_pages = nullptr;
    QTreeWidget* m_tvDifferences = nullptr;
    QLabel* m_lblSummary = nullptr;
    TImpactPage* m_impact = nullptr;
    std::unique_ptr<TFormSettings> m_formSettings;
};

} // namespace tarvex::gui
