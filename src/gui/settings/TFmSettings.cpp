/*
 * Builds the settings dialog from five tabs that share one SettingsBinder, and wires the tab
 * buttons to file choosers, the print options dialogs and the tariffs window. Values reach the
 * model as the controls change. showEvent refreshes every bound control and the tab-specific
 * displays each time the dialog opens. accept first checks the spin edits, then asks the model to
 * accept and stores history and window position. TFormSettings keeps only the window's position
 * here, and the tariffs buttons stay disabled until setTariffsWindow gives a window.
 */
#include "TFmSettings.h"

#include "SettingsBinder.h"
#include "TFormSettings.h"
#include "TMiscellaneousTab.h"
#include "TPageFormatsTab.h"
#include "TProcessingOptionsTab.h"
#include "TProformaContentTab.h"
#include "app/DialogFileChooser.h"
#include "history/THistoryTab.h"
#include "tariffs/TFmTariffs.h"
#include "widgets/TSpinEdit.h"

#include "common/UserPrompt.h"
#include "settings/RegistryIni.h"
#include "settings/SettingsModel.h"
#include "tariffs/TariffsBook.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvex::gui {

namespace {

QString imagesFilter()
{
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("Pictures (") + patterns.join(QLatin1Char(' ')) + QStringLiteral(");;Any file (*)");
}

// A stored path that no longer names a file becomes empty, so the chooser does not start on it.
QString existingOrEmpty(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

} // namespace

TFmSettings::TFmSettings(settings::SettingsModel& settings, UserPrompt& prompt, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_prompt(prompt), m_binder(new SettingsBinder(settings, this)),
      m_formSettings(new TFormSettings(this)), m_printStore(new QSettings(this))
{
    setObjectName(QStringLiteral("FmSettings"));
    setWindowTitle(QStringLiteral("Settings"));
    auto* layout = new QVBoxLayout(this);
    m_pcSettings = new QTabWidget(this);
    m_pcSettings->setObjectName(QStringLiteral("pcSettings"));
    m_processing = new TProcessingOptionsTab(*m_binder, m_pcSettings);
    m_proforma = new TProformaContentTab(*m_binder, m_pcSettings);
    m_pageFormats = new TPageFormatsTab(*m_binder, m_pcSettings);
    m_miscellaneous = new TMiscellaneousTab(m_pcSettings);
    m_pcSettings->addTab(m_processing, QStringLiteral("Processing options"));
    m_pcSettings->addTab(m_proforma, QStringLiteral("Proforma content"));
    m_pcSettings->addTab(m_pageFormats, QStringLiteral("Page Formats"));
    m_pcSettings->addTab(m_miscellaneous, QStringLiteral("Miscellaneous"));
    // The history's settings live in the program's settings store, beside the print options.
    m_history = new THistoryTab(m_pcSettings);
    m_pcSettings->addTab(m_history, QStringLiteral("History"));
    layout->addWidget(m_pcSettings, 1);
    buildButtons();
    wireTabs();
    // Must follow the tab construction, since it reaches the buttons through m_processing; with a
    // null window it disables them.
    setTariffsWindow(nullptr);
    resize(660, 540);

    // The position only: the values are the model's.
    m_formSettings->KeyName = settings::RegistryIni::windowKey(objectName());
    m_formSettings->SavePosition = true;
    // Returns without effect while no key for this window is stored, so the first start keeps the
    // size set above.
    m_formSettings->LoadWindowState();
}

TFmSettings::~TFmSettings() = default;

QString TFmSettings::tariffsFilter()
{
    return QStringLiteral("Tariffs files (*.trf);;Any file (*)");
}

void TFmSettings::buildButtons()
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    m_btOK = new QPushButton(QStringLiteral("&OK"), this);
    m_btOK->setObjectName(QStringLiteral("btOK"));
    m_btOK->setDefault(true);
    m_btCancel = new QPushButton(QStringLiteral("C&ancel"), this);
    m_btCancel->setObjectName(QStringLiteral("btCancel"));
    m_btCancel->setAutoDefault(false);
    row->addWidget(m_btOK);
    row->addWidget(m_btCancel);
    // The cast relies on the constructor having installed a QVBoxLayout before calling
    // buildButtons.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    connect(m_btOK, &QPushButton::clicked, this, &TFmSettings::accept);
    connect(m_btCancel, &QPushButton::clicked, this, &TFmSettings::reject);
}

void TFmSettings::wireTabs()
{
    connect(m_processing->btGetTariffsPath(), &QPushButton::clicked, this,
            &TFmSettings::btGetTariffsPathClick);
    connect(m_processing->btTariffsSaveAs(), &QPushButton::clicked, this, &TFmSettings::btTariffsSaveAsClick);
    connect(m_processing->btResetColWidths(), &QPushButton::clicked, this,
            &TFmSettings::btResetColWidthsClick);

    using Focus = PrintOptionsDialog::Focus;
    // The title click opens the "Proforma" profile at the header text; the page number click
    // passes an empty profile and focuses the page number text.
    connect(m_proforma, &TProformaContentTab::titleClicked, this,
            [this] { editProformaPrintOptions(QStringLiteral("Proforma"), Focus::HeaderText); });
    connect(m_proforma, &TProformaContentTab::pageNumberClicked, this,
            [this] { editProformaPrintOptions(QString(), Focus::PageNumberText); });
    connect(m_pageFormats->btDAPrintOpt(), &QPushButton::clicked, this,
            [this] { editProformaPrintOptions(QStringLiteral("Proforma"), Focus::None); });
    connect(m_pageFormats->btTSPrintOpt(), &QPushButton::clicked, this,
            [this] { PrintOptionsDialog::editTariffsOptions(*m_printStore, this); });
    connect(m_pageFormats->browseButton(TPageFormatsTab::Logo::Tariffs), &QPushButton::clicked, this,
            [this] { browseLogo(true); });
    connect(m_pageFormats->browseButton(TPageFormatsTab::Logo::Proforma), &QPushButton::clicked, this,
            [this] { browseLogo(false); });
}

void TFmSettings::setTariffsWindow(TFmTariffs* window)
{
    m_tariffs = window;
    for (QPushButton* b : {m_processing->btGetTariffsPath(), m_processing->btTariffsSaveAs(),
                           m_processing->btResetColWidths()})
        b->setEnabled(window != nullptr);
}

void TFmSettings::showEvent(QShowEvent* event)
{
    // The values as the model holds them now: a value refused last time is gone.
    m_binder->refreshAll();
    // Logos, labels and history are not held by the binder, so they are reloaded separately on
    // every show; history is read from the same store accept saves it to.
    m_pageFormats->refreshLogos();
    m_proforma->refreshLabels();
    m_history->load(*m_printStore);
    QDialog::showEvent(event);
}

void TFmSettings::accept()
{
    // "&OK" pressed by its mnemonic leaves the focus where it was: what is typed there counts too.
    m_binder->commitTyped();
    // Only the first refused spin edit is reported and focused; the dialog stays open and nothing
    // is stored.
    if (TSpinEdit* refused = m_binder->firstRefused()) {
        m_prompt.inform(
            MessageKind::Warning,
            QStringLiteral("%1 must be %2.")
                .arg(refused->accessibleName(), settings::SettingsModel::limitsText(refused->objectName())));
        // Walks up from the spin edit to the ancestor that is a page of the tab widget and shows
        // that page, so a value refused on a hidden tab comes into view.
        for (QWidget* tab = refused->parentWidget(); tab; tab = tab->parentWidget()) {
            if (m_pcSettings->indexOf(tab) >= 0)
                m_pcSettings->setCurrentWidget(tab);
        }
        refused->setFocus();
        refused->selectAll();
        return;
    }
    // A store the model reports as failed is shown, but the dialog still saves history and
    // position and closes.
    if (const Result<void> stored = m_settings.accept(); !stored)
        m_prompt.inform(MessageKind::Error, stored.message());
    m_history->save(*m_printStore);
    m_formSettings->SaveWindowState();
    QDialog::accept();
}

QString TFmSettings::chooseFile(const FileRequest& request)
{
    return DialogFileChooser::current().chooseOne(request);
}

void TFmSettings::btGetTariffsPathClick()
{
    const QString path = m_settings.text(QStringLiteral("efTariffsPath"));
    const QString chosen =
        chooseFile({FileRequest::Mode::Open, QStringLiteral("Choose the file for current tariffs"),
                    tariffsFilter(), QStringLiteral("trf"), existingOrEmpty(path)});
    // A cancelled chooser returns empty; without a tariffs window the chosen path is dropped and
    // the setting stays.
    if (chosen.isEmpty() || !m_tariffs)
        return;
    tariffs::TariffsBook& book = m_tariffs->book();
    // Loading drops the tariffs in memory: changes a save could not write are offered once more.
    if (book.TariffsModified())
        book.SaveTariffsFile();
    m_settings.setValue(QStringLiteral("efTariffsPath"), chosen);
    // The setting and the book's path change before loading, so the book loads the chosen file.
    book.setCurrentTariffsPath(chosen);
    book.LoadTariffsFile();
}

void TFmSettings::btTariffsSaveAsClick()
{
    if (!m_tariffs)
        return;
    tariffs::TariffsBook& book = m_tariffs->book();
    const QString chosen = chooseFile({FileRequest::Mode::Save, QStringLiteral("Save the tariffs file as"),
                                       tariffsFilter(), QStringLiteral("trf"), book.CurrentTariffsPath()});
    if (chosen.isEmpty())
        return;
    // The setting follows the new name before the save is tried.
    m_settings.setValue(QStringLiteral("efTariffsPath"), chosen);
    book.setCurrentTariffsPath(chosen);
    // The new name shows at once, whether or not the save below writes.
    m_tariffs->ShowCurrentTariffsPath();
    book.SaveTariffsFile();
}

void TFmSettings::btResetColWidthsClick()
{
    // Passes the checkbox values the model holds now, not the last stored ones.
    if (m_tariffs)
        m_tariffs->ResetColumnWidths(m_settings.isChecked(QStringLiteral("cbfSaveColWidths")),
                                     m_settings.isChecked(QStringLiteral("cbfAutoSizeColWidths")));
}

void TFmSettings::browseLogo(bool tariffs)
{
    const QString pathName = tariffs ? QStringLiteral("efTSLogoPath") : QStringLiteral("efDALogoPath");
    const QString chosen =
        chooseFile({FileRequest::Mode::Open, QStringLiteral("Choose a logo image for printing"),
                    imagesFilter(), QString(), existingOrEmpty(m_settings.text(pathName))});
    if (chosen.isEmpty())
        return;
    // A file that holds no picture would print the built-in logo without a word: refused here.
    if (QImage(chosen).isNull()) {
        m_prompt.inform(MessageKind::Error,
                        QStringLiteral("The file holds no picture that can be printed:\r\n") + chosen);
        return;
    }
    m_settings.setValue(pathName, chosen);
}

void TFmSettings::editProformaPrintOptions(const QString& profile, PrintOptionsDialog::Focus focus)
{
    // Print options are kept in m_printStore, the QSettings this window created, not in the
    // settings model.
    PrintOptionsDialog::editProformaOptions(*m_printStore, profile, focus, this);
}

} // namespace tarvex::gui
