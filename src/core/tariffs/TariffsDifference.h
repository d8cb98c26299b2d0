#pragma once

#include "LineDifference.h"
#include "TariffsContent.h"

#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

namespace tarvex::tariffs {

// What changed from one tariffs book to another, section by section. Rows are matched by code and
// validity; a row of the same code whose validity changed is one changed row, not a removed and an added
// one. Where a code has several rows, they pair in their order. The order of rows is no difference.
// Scripts are compared by their text, line by line.
struct TariffsDifference
{
    struct FieldChange
    {
        QString field; // the column title, "Tariff"
        QString oldText;
        QString newText;
    };
    struct RowChange
    {
        enum class Kind { Added, Removed, Changed };
        Kind kind;
        int section = 0; // the section's tag
        QString code;
        std::optional<TariffsContent::Row> oldRow; // removed and changed rows
        std::optional<TariffsContent::Row> newRow; // added and changed rows
        std::vector<FieldChange> fields;           // changed rows

        // The field `title`'s change, or nullptr.
        const FieldChange* field(const QString& title) const;
    };
    struct ScriptChange
    {
        QString code;
        std::vector<LineChange> lines;
    };

    std::vector<RowChange> rows;       // section by section, removed and changed in the old order, then added
    std::vector<ScriptChange> scripts; // by code

    bool isEmpty() const { return rows.empty() && scripts.empty(); }
    std::vector<const RowChange*> ofKind(RowChange::Kind kind) const;
    // The change of the row `code` in `section` (matched in either book), or nullptr.
    const RowChange* find(int section, const QString& code) const;

    static TariffsDifference between(const TariffsContent& older, const TariffsContent& newer);

    // {"added": [...], "removed": [...], "changed": [...], "scripts": [...]}: every row item with "section"
    // (the caption), "code", "validity"; added and removed ones with "row" and "cells" (column title ->
    // text), changed ones with "oldRow", "newRow" and "fields" (column title -> {"old", "new"}); every
    // script with "code" and "lines" ([{"change": "removed" | "added", "line", "text"}]).
    QJsonObject toJson() const;
    // The same as text, one change a line, for people.
    QString toText() const;
};

} // namespace tarvex::tariffs
