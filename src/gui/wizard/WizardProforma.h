#pragma once

#include "print/ProformaExportRunner.h"
#include "print/ProformaPrinter.h"

#include "history/IssuedProforma.h"
#include "proforma/ExportTempFiles.h"
#include "proforma/Proforma.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QSettings;
class QWidget;

namespace tarvex {
class UserPrompt;
}
namespace tarvex::wizard {
class EstimateModel;
} // namespace tarvex::wizard
namespace tarvex::settings {
class SettingsModel;
}
namespace tarvex::tariffs {
class TariffsBook;
}

namespace tarvex::gui {

class HistoryRecorder;

// The call wizard's proforma: composed afresh from the estimate, the settings and the tariffs' subject for
// each print or export, printed through the preview of the proforma's print component (`ProformaPrint`,
// options read from the store at each print), or exported and opened. Exported temporary files live until
// this object is destroyed at the end of the program; PDF files go to the data folder. Each proforma issued
// (printed, exported) is recorded in the history.
class WizardProforma final
{
public:
    // Everything given must outlive the object.
    WizardProforma(const wizard::EstimateModel& model, const settings::SettingsModel& settings,
                   const tariffs::TariffsBook& book, UserPrompt& prompt, const QString& dataFolder);
    ~WizardProforma();
    WizardProforma(const WizardProforma&) = delete;
    WizardProforma& operator=(const WizardProforma&) = delete;

    // `sectionNames`: the nine totals page labels; `profileName`: the name in the profile name box;
    // `second`: the second currency of the totals page (unset: none).
    proforma::Proforma compose(const QStringList& sectionNames, const QString& profileName,
                               const proforma::SecondCurrency& second = proforma::SecondCurrency()) const;

    // Shows the proforma in the print preview (modally) and, once the operator printed it from there,
    // records it in the history; true when printed.
    bool print(const proforma::Proforma& proforma, QWidget* parent);
    // Lays the proforma out and shows the print preview modally; true when the operator printed from it.
    // Nothing is recorded.
    bool preview(const proforma::Proforma& proforma, QWidget* parent);
    // The proforma's print options dialog, profile "Proforma".
    void editPrintOptions(QWidget* parent);
    // Exports in the format of an export code (1 to 6; 0 does nothing) and opens the result.
    Result<QString> exportAs(int code, const proforma::Proforma& proforma);
    // Exports as exportAs() does and, once written, records the proforma in the history as issued by
    // `method` (the same proforma issued again in this call is recorded once).
    Result<QString> issueAs(int code, const proforma::Proforma& proforma, history::IssueMethod method);
    HistoryRecorder& recorder() { return *m_recorder; }

    // What the proforma's printing and export take from the settings now.
    ProformaPrintSettings printSettings() const;
    proforma::PrintOptions printOptions() const;
    proforma::ExportOptions exportOptions() const;

    ProformaExportRunner& exportRunner() { return m_runner; }
    // Shows the laid-out proforma; the print preview unless replaced (tests). Returns the preview's result:
    // QDialog::Accepted once the operator printed from it, QDialog::Rejected when closed without printing.
    std::function<int(ProformaPrinter& printer, QWidget* parent)> showPreview;

private:
    const wizard::EstimateModel& m_model;
    const settings::SettingsModel& m_settings;
    const tariffs::TariffsBook& m_book;
    std::unique_ptr<QSettings> m_store;
    proforma::ExportTempFiles m_tempFiles;
    ProformaExportRunner m_runner;
    std::unique_ptr<HistoryRecorder> m_recorder;
};

} // namespace tarvex::gui
