/*
 * Builds the History settings tab: a variance threshold and a choice between an SQLite file and a
 * PostgreSQL server with its fields. load copies the HistoryConnection read from the settings into
 * the widgets, and save builds one from them and stores it. showDriver enables the server fields
 * only while PostgreSQL is checked; it runs on every toggle, at construction and after load. The
 * SQLite file path has no widget: it is carried from load to save in m_sqliteFile. load passes
 * m_dataFolder to fromSettings, so setDataFolder belongs before load.
 */
#include "THistoryTab.h"

#include "history/HistoryConnection.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tarvex::gui {
namespace {

QLineEdit* edit(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

} // namespace

THistoryTab::THistoryTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsHistory"));
    m_threshold = new QDoubleSpinBox(this);
    m_threshold->setObjectName(QStringLiteral("sefVarianceThreshold"));
    // 0 to 1000 percent with one decimal. The 10 shown holds only until load replaces it.
    m_threshold->setRange(0, 1000);
    m_threshold->setDecimals(1);
    m_threshold->setSuffix(QStringLiteral(" %"));
    m_threshold->setValue(10);
    auto* variance = new QFormLayout;
    variance->addRow(QStringLiteral("Mark variance lines beyond &threshold"), m_threshold);

    auto* store = new QGroupBox(QStringLiteral("Where the issued proformas are kept"), this);
    m_sqlite = new QRadioButton(QStringLiteral("This computer (S&QLite file in the data folder)"), store);
    m_sqlite->setObjectName(QStringLiteral("rbHistorySqlite"));
    m_postgres = new QRadioButton(QStringLiteral("A &PostgreSQL server shared by the offices"), store);
    m_postgres->setObjectName(QStringLiteral("rbHistoryPostgres"));
    m_host = edit("efHistoryHost", store);
    m_port = new QSpinBox(store);
    m_port->setObjectName(QStringLiteral("sefHistoryPort"));
    // The TCP port range; 0 is excluded.
    m_port->setRange(1, 65535);
    m_database = edit("efHistoryDatabase", store);
    m_user = edit("efHistoryUser", store);
    m_passwordFile = edit("efHistoryPasswordFile", store);
    m_passwordFile->setPlaceholderText(QStringLiteral("optional"));
    auto* server = new QFormLayout;
    server->addRow(QStringLiteral("&Host"), m_host);
    server->addRow(QStringLiteral("P&ort"), m_port);
    server->addRow(QStringLiteral("&Database"), m_database);
    server->addRow(QStringLiteral("&User"), m_user);
    server->addRow(QStringLiteral("Password &file"), m_passwordFile);
    auto* note = new QLabel(QStringLiteral("No password is stored in the settings: it is read from the "
                                           "environment variable TARVEX_PG_PASSWORD, else from the password "
                                           "file (readable by its owner only), else from ~/.pgpass."),
                            store);
    note->setWordWrap(true);
    auto* storeLayout = new QVBoxLayout(store);
    storeLayout->addWidget(m_sqlite);
    storeLayout->addWidget(m_postgres);
    storeLayout->addLayout(server);
    storeLayout->addWidget(note);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(variance);
    layout->addWidget(store);
    layout->addStretch(1);
    // One signal covers both buttons: the two radio buttons share a parent and are auto-exclusive,
    // so checking either one toggles m_postgres.
    connect(m_postgres, &QRadioButton::toggled, this, [this] { showDriver(); });
    m_sqlite->setChecked(true);
    // The explicit call is needed here: checking m_sqlite while m_postgres is already unchecked
    // emits no toggled from m_postgres, so the server fields would otherwise stay enabled.
    showDriver();
}

void THistoryTab::showDriver()
{
    // The server fields are disabled rather than cleared, so their values survive switching back
    // and forth and are saved under either driver.
    for (QWidget* w : std::initializer_list<QWidget*>{m_host, m_port, m_database, m_user, m_passwordFile})
        w->setEnabled(m_postgres->isChecked());
}

void THistoryTab::load(const QSettings& settings)
{
    m_threshold->setValue(history::HistorySettings::varianceThreshold(settings));
    const history::HistoryConnection c = history::HistoryConnection::fromSettings(settings, m_dataFolder);
    m_sqliteFile = c.sqliteFile;
    (c.driver == history::HistoryConnection::Driver::Postgres ? m_postgres : m_sqlite)->setChecked(true);
    m_host->setText(c.host);
    m_port->setValue(c.port);
    m_database->setText(c.database);
    m_user->setText(c.user);
    m_passwordFile->setText(c.passwordFile);
    // Called again because setChecked on a button that is already checked emits no toggled.
    showDriver();
}

void THistoryTab::save(QSettings& settings) const
{
    // The threshold is stored apart from the connection.
    history::HistorySettings::setVarianceThreshold(settings, m_threshold->value());
    history::HistoryConnection c;
    c.driver = m_postgres->isChecked() ? history::HistoryConnection::Driver::Postgres
                                       : history::HistoryConnection::Driver::Sqlite;
    // Returned as load read it; without a prior load it is empty.
    c.sqliteFile = m_sqliteFile;
    // The text fields are stored trimmed. Only the password file's path is kept, never a password.
    c.host = m_host->text().trimmed();
    c.port = m_port->value();
    c.database = m_database->text().trimmed();
    c.user = m_user->text().trimmed();
    c.passwordFile = m_passwordFile->text().trimmed();
    c.save(settings);
}

} // namespace tarvex::gui
