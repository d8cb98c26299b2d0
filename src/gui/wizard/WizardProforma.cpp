/*
 * Builds the call wizard's proforma and prints or exports it. compose() assembles a Proforma value
 * from the estimate model, the settings and the tariffs book's subject. preview() lays that value
 * out with printSettings() (fonts and logo from the settings) and printOptions() (loaded from the
 * owned QSettings store at each call), then hands it to the replaceable showPreview. exportAs()
 * sends the proforma to the export runner with exportOptions(). print() and issueAs() record in
 * the history only after they succeed, and the one QSettings store is shared by the print options,
 * the export options and the options dialog.
 */
#include "WizardProforma.h"

#include "history/HistoryRecorder.h"
#include "print/PrintOptionsDialog.h"

#include "proforma/ExportSettings.h"
#include "proforma/PrintOptionsStore.h"
#include "proforma/ProformaText.h"
#include "settings/SettingsModel.h"
#include "tariffs/TariffsBook.h"

#include <QDialog>
#include <QSettings>

namespace tarvex::gui {
namespace {

// Turns a stored font setting into the proforma's font description, widening the size to double.
proforma::FontSpec fontSpec(const settings::FontSetting& font)
{
    return proforma::FontSpec{font.name, double(font.size), font.bold, font.italic};
}

} // namespace

// m_tempFiles is declared before m_runner, so it is already built when its reference is handed to
// the runner; the default showPreview is the printer's own preview dialog.
WizardProforma::WizardProforma(const wizard::EstimateModel& model, const settings::SettingsModel& settings,
                               const tariffs::TariffsBook& book, UserPrompt& prompt,
                               const QString& dataFolder)
    : showPreview([](ProformaPrinter& printer, QWidget* parent) { return printer.preview(parent); }),
      m_model(model), m_settings(settings), m_book(book), m_store(std::make_unique<QSettings>()),
      m_runner(m_tempFiles, prompt, dataFolder),
      m_recorder(std::make_unique<HistoryRecorder>(model, settings, book, prompt, dataFolder))
{}

WizardProforma::~WizardProforma() = default;

proforma::Proforma WizardProforma::compose(const QStringList& sectionNames, const QString& profileName,
                                           const proforma::SecondCurrency& second) const
{
    // The model and settings are read at this call, so each proforma reflects the estimate as it
    // stands now and not as it was at an earlier print.
    proforma::ProformaText::Context context;
    context.subjectOperation = m_book.subjectOperation();
    context.subjectName = m_book.subjectName();
    context.sectionNames = sectionNames;
    context.profileName = profileName;
    context.secondCurrency = second;
    return proforma::ProformaText::compose(m_model, m_settings, context);
}

ProformaPrintSettings WizardProforma::printSettings() const
{
    ProformaPrintSettings s;
    s.introductionFont = fontSpec(m_settings.font(settings::keys::IntroductionFont));
    s.itemFont = fontSpec(m_settings.font(settings::keys::ItemFont));
    s.sectionFont = fontSpec(m_settings.font(settings::keys::SectionFont));
    s.noteFont = fontSpec(m_settings.font(settings::keys::NoteFont));
    s.endingFont = fontSpec(m_settings.font(settings::keys::EndingFont));
    s.sectionRightAlign = m_settings.isChecked(settings::keys::SectionRightAlign);
    s.printLogo = m_settings.isChecked(settings::keys::ProformaPrintLogo);
    // The logo sits in the header unless the footer setting is checked.
    s.logoOnHeader = !m_settings.isChecked(settings::keys::ProformaLogoFooter);
    // Read from its file at every print; without a readable file the built-in logo is drawn.
    const QString logoPath = m_settings.text(settings::keys::ProformaLogoPath);
    if (s.printLogo && !logoPath.isEmpty())
        s.logo = QImage(logoPath);
    return s;
}

proforma::PrintOptions WizardProforma::printOptions() const
{
    // A store view is built over the shared QSettings at every call, so options saved through
    // editPrintOptions() apply at the next print; proformaDefaults() fills whatever was never
    // stored.
    const proforma::PrintOptionsStore store(*m_store, proforma::PrintOptionsStore::proformaComponent(),
                                            proforma::PrintOptions::proformaDefaults());
    return store.load();
}

proforma::ExportOptions WizardProforma::exportOptions() const
{
    return proforma::ExportSettings::proformaOptions(m_settings, *m_store);
}

bool WizardProforma::print(const proforma::Proforma& proforma, QWidget* parent)
{
    // A preview closed without printing issued nothing.
    if (!preview(proforma, parent))
        return false;
    // Reached only when the preview was not rejected.
    m_recorder->record(proforma, history::IssueMethod::Print);
    return true;
}

bool WizardProforma::preview(const proforma::Proforma& proforma, QWidget* parent)
{
    proforma::PrintOptions options = printOptions();
    // Another document printed the proforma's way (the request for funds) is headed by its own title.
    if (proforma.title != proforma::Proforma().title)
        options.headerText = proforma.title;
    ProformaPrinter printer(proforma, printSettings(), options);
    // Any result other than Rejected counts as printed, so a replaced showPreview returning some
    // other code also leads print() to record.
    return showPreview(printer, parent) != QDialog::Rejected;
}

void WizardProforma::editPrintOptions(QWidget* parent)
{
    // Writes to the same store that printOptions() and exportOptions() read.
    PrintOptionsDialog::editProformaOptions(*m_store, QStringLiteral("Proforma"),
                                            PrintOptionsDialog::Focus::None, parent);
}

Result<QString> WizardProforma::exportAs(int code, const proforma::Proforma& proforma)
{
    return m_runner.run(proforma::exportFormatFromCode(code), proforma, exportOptions());
}

Result<QString> WizardProforma::issueAs(int code, const proforma::Proforma& proforma,
                                        history::IssueMethod method)
{
    Result<QString> result = exportAs(code, proforma);
    // A code whose format is None writes nothing, so even an ok result is not recorded for it.
    if (result.ok() && proforma::exportFormatFromCode(code) != proforma::ExportFormat::None)
        m_recorder->record(proforma, method);
    return result;
}

} // namespace tarvex::gui
