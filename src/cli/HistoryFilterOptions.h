#pragma once

#include "history/HistoryStore.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDate>
#include <QString>

#include <optional>

namespace tarvex::cli {

// The filters of the history list, as options: --vessel TEXT, --operator NAME, --from DATE, --to DATE and
// --text TEXT.
class HistoryFilterOptions final
{
public:
    // Adds the options to `parser`.
    explicit HistoryFilterOptions(QCommandLineParser& parser);

    // Sets the filters the options give (the order is left as it is); false, with `why`, for a date that is
    // not one.
    bool read(const QCommandLineParser& parser, history::HistoryFilter* filter, QString* why) const;
    // A day written YYYY-MM-DD, the whole text (Qt's ISO reading stops after the day and ignores the rest).
    static std::optional<QDate> readDate(const QString& text);

private:
    QCommandLineOption m_vessel;
    QCommandLineOption m_operator;
    QCommandLineOption m_from;
    QCommandLineOption m_to;
    QCommandLineOption m_text;
};

} // namespace tarvex::cli
