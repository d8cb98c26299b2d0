#pragma once

#include <QWidget>

class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;
class QSettings;
class QSpinBox;

namespace tarvex::gui {

// The settings window's "History" tab: the variance threshold of the final D/A and where the history of
// issued proformas lives (an SQLite file in the data folder, or a PostgreSQL server shared by the offices).
// No password is asked for or stored: the connection finds it in TARVEX_PG_PASSWORD, in a password file
// readable by its owner only, or in ~/.pgpass.
class THistoryTab final : public QWidget
{
    Q_OBJECT

public:
    explicit THistoryTab(QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(THistoryTab)

    // The data folder the default SQLite file lives in.
    void setDataFolder(const QString& folder) { m_dataFolder = folder; }
    // Shows the stored values.
    void load(const QSettings& settings);
    // Stores the values shown.
    void save(QSettings& settings) const;

    QDoubleSpinBox* sefThreshold() const { return m_threshold; }
    QRadioButton* rbSqlite() const { return m_sqlite; }
    QRadioButton* rbPostgres() const { return m_postgres; }
    QLineEdit* efHost() const { return m_host; }
    QSpinBox* sefPort() const { return m_port; }
    QLineEdit* efDatabase() const { return m_database; }
    QLineEdit* efUser() const { return m_user; }
    QLineEdit* efPasswordFile() const { return m_passwordFile; }

private:
    void showDriver();

    QString m_dataFolder;
    QString m_sqliteFile;
    QDoubleSpinBox* m_threshold = nullptr;
    QRadioButton* m_sqlite = nullptr;
    QRadioButton* m_postgres = nullptr;
    QLineEdit* m_host = nullptr;
    QSpinBox* m_port = nullptr;
    QLineEdit* m_database = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_passwordFile = nullptr;
};

} // namespace tarvex::gui
