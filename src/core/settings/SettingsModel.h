#pragma once

#include "ProformaTemplates.h"
#include "SettingsKeys.h"

#include "common/Result.h"

#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <memory>
#include <vector>

namespace tarvex::settings {

// A font as the settings keep it (the core has no QFont): name, size in points, colour as a 0xBBGGRR
// number, and style flags.
struct FontSetting
{
    QString name = QStringLiteral("Arial");
    int size = 10;
    int color = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    bool operator==(const FontSetting&) const = default;
};

// A most-recently-used list of names (operator, agency): sorted, each text once, with a selected item.
struct NameList
{
    QStringList items;
    int index = -1;
    QString text; // the text typed in the box, added to the list by accept()

    QString selectedItem() const { return index >= 0 && index < items.size() ? items.at(index) : QString(); }
};

// Every option of the program, each under the name of the settings window's control that shows it
// (`efTariffsPath`, `cbfTSAutoSave`, ...). The other parts of the program read the values by that name.
//
// Stored in the program's settings store (QSettings, organisation "Brantok", application "TVX") below
// "1.00/FmSettings/Values", one text per control: edits and memos their text, check boxes and radio buttons
// "1" or "0", spin edits the number, drop-down lists the selected index, fonts as name + "_Name", "_Size",
// "_Color", "_Bold", "_Italic",
// "_Underline", "_StrikeOut". The two name lists live below "1.00/MRU/CrtUser/cbxCrtUser" and
// "1.00/MRU/CrtWorkpt/cbxCrtWorkpt" as "ItemCount", "0".."n-1" and "ItemIndex".
class SettingsModel final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsModel)

public:
    enum class Kind { Edit, Memo, CheckBox, RadioButton, SpinEdit, DropDownList, FontDialog, NameList };

    struct Definition
    {
        QString name;
        Kind kind;
        QVariant defaultValue; // text, bool, int (spin edit value or selected index); fonts and lists: none
        int minimum = 0;       // spin edits
        int maximum = 0;
        QStringList items;    // drop-down lists
        QString radioPartner; // the other radio button of the pair
        QString mruKey;       // name lists: the key below "1.00/MRU"
    };
    static const std::vector<Definition>& definitions();
    static const Definition* definition(const QString& name);
    // The limits of a spin edit in words ("a whole number from 1 to 15"); empty for the other settings.
    static QString limitsText(const QString& name);
    // Whether `value` lies within the limits of the spin edit `name` (true for the other settings). The
    // window and the command line refuse a value outside them with `limitsText`.
    static bool withinLimits(const QString& name, int value);

    explicit SettingsModel(QObject* parent = nullptr);
    ~SettingsModel() override;

    // --- Values by control name. Unknown names read as an invalid QVariant / empty / false / 0 / -1.
    QVariant value(const QString& name) const;
    // Sets a value: spin edits are held to their limits, list indices outside the items become -1, setting
    // a radio button unchecks its partner. False for an unknown name.
    bool setValue(const QString& name, const QVariant& value);
    bool isChecked(const QString& name) const;
    QString text(const QString& name) const;
    int number(const QString& name) const;
    int itemIndex(const QString& name) const;
    QString itemText(const QString& name) const; // the selected item of a drop-down list
    FontSetting font(const QString& name) const;
    void setFont(const QString& name, const FontSetting& font);
    NameList nameList(const QString& name) const;
    void setNameList(const QString& name, const NameList& texts);

    // --- The same through the typed keys of SettingsKeys.h.
    QString text(SettingKey<QString> key) const { return text(key.key()); }
    bool isChecked(SettingKey<bool> key) const { return isChecked(key.key()); }
    int number(SettingKey<int> key) const { return number(key.key()); }
    int itemIndex(SettingKey<Choice> key) const { return itemIndex(key.key()); }
    QString itemText(SettingKey<Choice> key) const { return itemText(key.key()); }
    FontSetting font(SettingKey<FontSetting> key) const { return font(key.key()); }
    NameList nameList(SettingKey<NameList> key) const { return nameList(key.key()); }
    void set(SettingKey<QString> key, const QString& text) { setValue(key.key(), text); }
    void set(SettingKey<bool> key, bool checked) { setValue(key.key(), checked); }
    void set(SettingKey<int> key, int number) { setValue(key.key(), number); }
    void setItemIndex(SettingKey<Choice> key, int index) { setValue(key.key(), index); }
    void setFont(SettingKey<FontSetting> key, const FontSetting& font) { setFont(key.key(), font); }
    void setNameList(SettingKey<NameList> key, const NameList& texts) { setNameList(key.key(), texts); }

    // --- The window's actions.

    // Creation at start-up: start values, stored values, the fallbacks for unselected lists and empty
    // templates, the tariffs file to open (`efTariffsPath`, a missing file replaced by
    // `dataFolder`/Default.trf), the name lists and the template copies. Returns the tariffs file path.
    QString create(const QString& dataFolder);
    // "&OK": adds the typed names to their lists, copies the templates, stores everything. Fails with what
    // kept the values from being stored: they stay in force for this run all the same.
    Result<void> accept();
    // "Back to &Default": default templates, print and section boxes, Arial 10 fonts (section bold).
    void backToDefault();
    // The name list buttons: empties the list and its stored items.
    void clearNameList(const QString& name);

    // The template copies the proforma uses: taken at creation and at every accept().
    const ProformaTemplates& templates() const { return m_templates; }

    // Reads or writes every value (without the side rules of create()).
    void load();
    // Fails with the reason the store could not be written, with its path.
    Result<void> save() const;

    // The place of the values: "1.00/FmSettings".
    static QString groupPath();

Q_SIGNALS:
    void valueChanged(const QString& name);

private:
    std::unique_ptr<QSettings> openSettings() const;
    void loadNameList(const Definition& definition);
    bool saveNameList(QSettings& settings, const Definition& definition) const;
    void copyTemplates();

    std::map<QString, QVariant> m_values;
    std::map<QString, FontSetting> m_fonts;
    std::map<QString, NameList> m_recent;
    ProformaTemplates m_templates;
};

} // namespace tarvex::settings
