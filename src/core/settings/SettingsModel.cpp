/*
 * Keeps the settings window's values in memory: plain values, fonts and name lists sit in three
 * maps seeded from one static table of definitions. setValue coerces each value to its kind and
 * signals only real changes. load reads the "Values" group with the current value as each default,
 * and save writes every value back as text, then reports why the store failed, if it did. create
 * seeds the start values, loads, repairs them and picks the tariffs file. accept tidies the name
 * lists, refreshes the template copy and saves, so it is the path the settings window's
 * confirmation takes.
 */
#include "SettingsModel.h"

#include "RecentTexts.h"
#include "RegistryIni.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>

#include <algorithm>

namespace tarvex::settings {
namespace {

using Kind = SettingsModel::Kind;
using Definition = SettingsModel::Definition;

// The settings store reports only that a write failed; the reason is read off the file and its folder.
QString storeProblem(const QString& path)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    QString reason;
    // The checks run in order: a folder in the file's place, then permission on the file or its
    // folder, then no free blocks on the folder's disk, then a general reason.
    if (file.isDir())
        reason = QStringLiteral("a folder has the file's name");
    else if ((file.exists() && !file.isWritable()) || !folder.isWritable())
        reason = QString::fromLocal8Bit(std::strerror(EACCES));
    else if (struct statvfs disk{};
             statvfs(QFile::encodeName(folder.absoluteFilePath()).constData(), &disk) == 0 &&
             disk.f_bavail == 0)
        reason = QString::fromLocal8Bit(std::strerror(ENOSPC));
    else
        reason = QStringLiteral("the file could not be written");
    // The path is shown with native separators, and the note that the values still apply goes on a
    // new line.
    return QStringLiteral(
               "The settings could not be saved in \"%1\": %2.\r\nThey are in force until the program "
               "closes.")
        .arg(QDir::toNativeSeparators(path), reason);
}

// The subgroup below groupPath that holds every value except the name lists' texts.
const QString kValues = QStringLiteral("Values");
// A font's seven parts are stored as separate values named by the dialog name plus a suffix, for
// instance "IntrFontDlg_Size". load and save both pair the suffixes with the font's parts by
// index, in this order.
const QLatin1String kFontSuffixes[] = {
    QLatin1String("_Name"),   QLatin1String("_Size"),      QLatin1String("_Color"),    QLatin1String("_Bold"),
    QLatin1String("_Italic"), QLatin1String("_Underline"), QLatin1String("_StrikeOut")};

// The helpers fill a Definition in field order: name, kind, default, minimum, maximum, items,
// radio partner and list key. Only a spin edit sets limits, so the rest pass 0, 0.
Definition edit(const char* name, const QString& value = {})
{
    return {QString::fromLatin1(name), Kind::Edit, value, 0, 0, {}, {}, {}};
}
Definition memo(const char* name)
{
    return {QString::fromLatin1(name), Kind::Memo, QString(), 0, 0, {}, {}, {}};
}
Definition check(const char* name, bool checked)
{
    return {QString::fromLatin1(name), Kind::CheckBox, checked, 0, 0, {}, {}, {}};
}
Definition radio(const char* name, bool checked, const char* partner)
{
    // The partner is the other button of the pair; checking this one unchecks the partner in
    // setValue.
    return {
        QString::fromLatin1(name), Kind::RadioButton, checked, 0, 0, {}, QString::fromLatin1(partner), {}};
}
Definition list(const char* name, int index, const QStringList& items)
{
    // The default is the selected index into items, which are the fixed texts of the list.
    return {QString::fromLatin1(name), Kind::DropDownList, index, 0, 0, items, {}, {}};
}
Definition fontDialog(const char* name)
{
    // No default value is given here; the constructor seeds the font.
    return {QString::fromLatin1(name), Kind::FontDialog, {}, 0, 0, {}, {}, {}};
}
Definition recent(const char* name, const char* key)
{
    // The key names the list's store below "MRU"; nameListKey appends the box name to it.
    return {QString::fromLatin1(name), Kind::NameList, {}, 0, 0, {}, {}, QString::fromLatin1(key)};
}

QString boolText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Stored texts read back with the current value as default: a Boolean is "1"/"0" (also "true"/"false"),
// an integer decimal digits; anything else leaves the current value.
bool readBool(const QVariant& stored, bool current)
{
    // Unlike RegistryIni::readBool, a number other than 0 or 1, such as "2", keeps current. Case
    // and spaces are ignored, so " TRUE " reads true.
    const QString text = stored.toString().trimmed().toLower();
    if (text == QLatin1String("1") || text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("0") || text == QLatin1String("false"))
        return false;
    return current;
}

int readInt(const QVariant& stored, int current)
{
    bool ok = false;
    // A missing value is an invalid QVariant whose text is empty, so toInt fails and current is
    // kept.
    const int value = stored.toString().trimmed().toInt(&ok);
    return ok ? value : current;
}

// These lists let backToDefault loop over the five proforma parts.
const SettingKey<FontSetting> kFontDialogs[] = {keys::IntroductionFont, keys::ItemFont, keys::SectionFont,
                                                keys::NoteFont, keys::EndingFont};
const SettingKey<bool> kPrintBoxes[] = {keys::PrintIntroduction, keys::PrintItems, keys::PrintSections,
                                        keys::PrintNote, keys::PrintEnding};

} // namespace

const std::vector<Definition>& SettingsModel::definitions()
{
    // The table is built once, on the first call. Its order is the order in which load and save
    // visit the settings.
    static const std::vector<Definition> all = [] {
        std::vector<Definition> d{
            // Tab "Processing options".
            edit(keys::TariffsPath.name),
            check(keys::TariffsAutoSave.name, true),
            {keys::MinutesAutoSave.key(), Kind::SpinEdit, 5, 1, 15, {}, {}, {}},
            check(keys::SaveColumnWidths.name, true),
            check(keys::AutoSizeColumnWidths.name, false),
            edit(keys::CurrencyName.name, QStringLiteral("Euro")),
            // The address "&Library" of the tariff record editor opens: the scripting reference installed
            // with the program's data files unless the user names another page.
            edit(keys::ScriptLibraryUrl.name, QStringLiteral("ScriptReference.html")),
            list(keys::UniqueIdPattern.name, 2,
                 {QStringLiteral("MM.DD.YYYY.HH.MM.TYPE"), QStringLiteral("DD.MM.YYYY.HH.MM.TYPE"),
                  QStringLiteral("GT.LOA.TC.TYPE")}),
            recent(keys::Operators.name, "CrtUser"),
            recent(keys::Agencies.name, "CrtWorkpt"),
            // Tab "Proforma content".
            check(keys::PrintIntroduction.name, true),
            check(keys::PrintItems.name, true),
            check(keys::PrintSections.name, true),
            check(keys::PrintNote.name, true),
            check(keys::PrintEnding.name, true),
            memo(keys::IntroductionTemplate.name),
            memo(keys::ItemTemplate.name),
            memo(keys::SectionTemplate.name),
            memo(keys::NoteTemplate.name),
            memo(keys::EndingTemplate.name),
            fontDialog(keys::IntroductionFont.name),
            fontDialog(keys::ItemFont.name),
            fontDialog(keys::SectionFont.name),
            fontDialog(keys::NoteFont.name),
            fontDialog(keys::EndingFont.name),
            check(keys::ExplicitFormula.name, true),
            check(keys::SectionAsTitle.name, false),
            check(keys::SectionRightAlign.name, true),
            check(keys::SectionPrintZero.name, false),
            // Under each fee line, how its amount was reached.
            check(keys::PrintBasis.name, false),
            // After the grand total, where the money goes: the section subtotals as bars.
            check(keys::PrintChart.name, false),
            // Tab "Page Formats".
            check(keys::TariffsPrintLogo.name, false),
            edit(keys::TariffsLogoPath.name),
            radio(keys::TariffsLogoHeader.name, true, keys::TariffsLogoFooter.name),
            radio(keys::TariffsLogoFooter.name, false, keys::TariffsLogoHeader.name),
            check(keys::TariffsPrintBlackWhite.name, true),
            check(keys::ProformaPrintLogo.name, false),
            edit(keys::ProformaLogoPath.name),
            radio(keys::ProformaLogoHeader.name, true, keys::ProformaLogoFooter.name),
            radio(keys::ProformaLogoFooter.name, false, keys::ProformaLogoHeader.name),
            list(keys::DefaultExport.name, 1,
                 {QStringLiteral("TXT,    Plain Text Format"), QStringLiteral("PDF,    Portable Doc.Format"),
                  QStringLiteral("HTML, Web Page Format "), QStringLiteral("DOC,   Microsoft Word"),
                  QStringLiteral("RTF,    Rich Text Format"), QStringLiteral("Clipboard (as text)")}),
            check(keys::ExportOnFinish.name, false),
            list(keys::ExportFont.name, 0,
                 {QStringLiteral("Arial (Helvetica)"), QStringLiteral("Times New Roman (Times)"),
                  QStringLiteral("Courier New (Courier)")}),
            list(keys::ExportFontSize.name, 2,
                 {QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"),
                  QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16")}),
        };
        return d;
    }();
    return all;
}

const Definition* SettingsModel::definition(const QString& name)
{
    const auto& all = definitions();
    // A linear search by name; an unknown name gives nullptr.
    const auto it = std::find_if(all.begin(), all.end(), [&](const Definition& d) { return d.name == name; });
    return it == all.end() ? nullptr : &*it;
}

QString SettingsModel::limitsText(const QString& name)
{
    const Definition* d = definition(name);
    // Only a spin edit has limits. For MinutesAutoSave the text reads "a whole number from 1 to
    // 15"; other kinds give an empty text.
    if (!d || d->kind != Kind::SpinEdit)
        return {};
    return QStringLiteral("a whole number from %1 to %2").arg(d->minimum).arg(d->maximum);
}

bool SettingsModel::withinLimits(const QString& name, int value)
{
    const Definition* d = definition(name);
    // Unknown names and kinds other than spin edit always pass. For MinutesAutoSave, 0 fails and
    // 15 passes.
    return !d || d->kind != Kind::SpinEdit || (value >= d->minimum && value <= d->maximum);
}

QString SettingsModel::groupPath()
{
    return QStringLiteral("1.00/FmSettings");
}

SettingsModel::SettingsModel(QObject* parent) : QObject(parent)
{
    // Every definition gets an entry in exactly one map, so value, font and nameList find each
    // known name after construction.
    for (const Definition& d : definitions()) {
        switch (d.kind) {
        case Kind::FontDialog: {
            FontSetting f;
            // Only the section font starts bold.
            f.bold = d.name == keys::SectionFont.key();
            m_fonts[d.name] = f;
            break;
        }
        case Kind::NameList:
            m_recent[d.name] = NameList{};
            break;
        default:
            m_values[d.name] = d.defaultValue;
            break;
        }
    }
}

SettingsModel::~SettingsModel() = default;

QVariant SettingsModel::value(const QString& name) const
{
    const auto it = m_values.find(name);
    // Fonts, name lists and unknown names have no entry here and give an invalid QVariant.
    return it == m_values.end() ? QVariant() : it->second;
}

bool SettingsModel::setValue(const QString& name, const QVariant& value)
{
    const Definition* d = definition(name);
    // Fonts and name lists have their own setters, so false is returned and nothing changes.
    if (!d || d->kind == Kind::FontDialog || d->kind == Kind::NameList)
        return false;
    QVariant stored;
    switch (d->kind) {
    case Kind::Edit:
    case Kind::Memo:
        stored = value.toString();
        break;
    case Kind::CheckBox:
    case Kind::RadioButton:
        stored = value.toBool();
        break;
    case Kind::SpinEdit:
        // Out-of-range numbers are clamped rather than refused: for MinutesAutoSave, 20 is stored
        // as 15 and 0 as 1.
        stored = std::clamp(value.toInt(), d->minimum, d->maximum);
        break;
    case Kind::DropDownList: {
        const int index = value.toInt();
        // An index outside the items becomes -1 (nothing chosen); DefaultExport has six items, so
        // 6 becomes -1.
        stored = index >= 0 && index < d->items.size() ? index : -1;
        break;
    }
    default:
        break;
    }
    // The constructor already seeded this name, so operator[] adds no entry. The signal is sent
    // only when the stored value differs.
    if (m_values[name] != stored) {
        m_values[name] = stored;
        Q_EMIT valueChanged(name);
    }
    // Checking a radio button unchecks its partner, but unchecking one leaves the partner alone.
    // The nested call sets false, so it does not recurse again.
    if (d->kind == Kind::RadioButton && stored.toBool())
        setValue(d->radioPartner, false);
    return true;
}

bool SettingsModel::isChecked(const QString& name) const
{
    return value(name).toBool();
}

QString SettingsModel::text(const QString& name) const
{
    return value(name).toString();
}

int SettingsModel::number(const QString& name) const
{
    return value(name).toInt();
}

int SettingsModel::itemIndex(const QString& name) const
{
    const QVariant v = value(name);
    // Names with no value give -1, the same as a list with nothing chosen.
    return v.isValid() ? v.toInt() : -1;
}

QString SettingsModel::itemText(const QString& name) const
{
    const Definition* d = definition(name);
    const int index = itemIndex(name);
    // The index is checked against the definition's items, so -1 or an index past the end gives an
    // empty text.
    if (!d || index < 0 || index >= d->items.size())
        return {};
    return d->items.at(index);
}

FontSetting SettingsModel::font(const QString& name) const
{
    const auto it = m_fonts.find(name);
    return it == m_fonts.end() ? FontSetting{} : it->second;
}

void SettingsModel::setFont(const QString& name, const FontSetting& font)
{
    const auto it = m_fonts.find(name);
    // Unknown names are ignored, and an equal font sends no signal.
    if (it == m_fonts.end() || it->second == font)
        return;
    it->second = font;
    Q_EMIT valueChanged(name);
}

NameList SettingsModel::nameList(const QString& name) const
{
    const auto it = m_recent.find(name);
    return it == m_recent.end() ? NameList{} : it->second;
}

void SettingsModel::setNameList(const QString& name, const NameList& texts)
{
    const auto it = m_recent.find(name);
    if (it == m_recent.end())
        return;
    // Unlike setValue and setFont, this replaces the list and signals without comparing.
    it->second = texts;
    Q_EMIT valueChanged(name);
}

std::unique_ptr<QSettings> SettingsModel::openSettings() const
{
    // The program's own store: organisation "Brantok", application "TVX", in its default format.
    return std::make_unique<QSettings>();
}

void SettingsModel::load()
{
    // Name lists are read from their own keys through RecentTexts. Every other value is read
    // inside the "Values" group, which is opened and closed for each definition.
    const auto settings = openSettings();
    for (const Definition& d : definitions()) {
        if (d.kind == Kind::NameList) {
            loadNameList(d);
            continue;
        }
        settings->beginGroup(groupPath() + QLatin1Char('/') + kValues);
        if (d.kind == Kind::FontDialog) {
            FontSetting f = font(d.name);
            const auto read = [&](QLatin1String suffix) { return settings->value(d.name + suffix); };
            // A missing font name keeps the current one; the numbers and flags keep theirs through
            // the read helpers' defaults.
            f.name = read(kFontSuffixes[0]).isValid() ? read(kFontSuffixes[0]).toString() : f.name;
            f.size = readInt(read(kFontSuffixes[1]), f.size);
            f.color = readInt(read(kFontSuffixes[2]), f.color);
            f.bold = readBool(read(kFontSuffixes[3]), f.bold);
            f.italic = readBool(read(kFontSuffixes[4]), f.italic);
            f.underline = readBool(read(kFontSuffixes[5]), f.underline);
            f.strikeOut = readBool(read(kFontSuffixes[6]), f.strikeOut);
            setFont(d.name, f);
        } else if (settings->contains(d.name)) {
            const QVariant stored = settings->value(d.name);
            switch (d.kind) {
            case Kind::Edit:
            case Kind::Memo:
                setValue(d.name, stored.toString());
                break;
            case Kind::CheckBox:
            case Kind::RadioButton:
                setValue(d.name, readBool(stored, isChecked(d.name)));
                break;
            default:
                // This branch covers spin edits and drop-down lists, both of which are stored as
                // decimal numbers.
                setValue(d.name, readInt(stored, number(d.name)));
                break;
            }
        }
        settings->endGroup();
    }
}

Result<void> SettingsModel::save() const
{
    const auto settings = openSettings();
    bool listsStored = true;
    for (const Definition& d : definitions()) {
        if (d.kind == Kind::NameList) {
            // The save is called before the && so that every list is written even after an earlier
            // one failed; one failure keeps the flag false.
            listsStored = saveNameList(*settings, d) && listsStored;
            continue;
        }
        settings->beginGroup(groupPath() + QLatin1Char('/') + kValues);
        switch (d.kind) {
        case Kind::FontDialog: {
            const FontSetting f = font(d.name);
            const QString values[] = {f.name,
                                      QString::number(f.size),
                                      QString::number(f.color),
                                      boolText(f.bold),
                                      boolText(f.italic),
                                      boolText(f.underline),
                                      boolText(f.strikeOut)};
            // Seven values pair with the seven suffixes by index.
            for (int i = 0; i < 7; ++i)
                settings->setValue(d.name + kFontSuffixes[i], values[i]);
            break;
        }
        case Kind::CheckBox:
        case Kind::RadioButton:
            settings->setValue(d.name, boolText(isChecked(d.name)));
            break;
        case Kind::Edit:
        case Kind::Memo:
            settings->setValue(d.name, text(d.name));
            break;
        default:
            // Spin values and list indexes are stored as decimal text, so a list with nothing
            // chosen is stored as "-1".
            settings->setValue(d.name, QString::number(number(d.name)));
            break;
        }
        settings->endGroup();
    }
    // A single sync writes everything this object set. Its status, together with the lists' own
    // results, decides between success and a failure whose message comes from storeProblem.
    settings->sync();
    if (listsStored && settings->status() == QSettings::NoError)
        return {};
    return Result<void>::failure(storeProblem(settings->fileName()));
}

namespace {

// "\Software\Brantok\TVX\1.00\MRU\CrtUser\cbxCrtUser".
QString nameListKey(const Definition& d)
{
    // For Operators this gives the program key, then "\MRU\CrtUser", then "\cbxCrtUser" added by
    // boxKey.
    return RecentTexts::boxKey(RegistryIni::programKey() + QStringLiteral("\\MRU\\") + d.mruKey, d.name);
}

} // namespace

void SettingsModel::loadNameList(const Definition& d)
{
    const RecentTexts stored = RecentTexts::load(nameListKey(d));
    NameList list;
    // Duplicate texts are dropped and the first one is kept.
    for (const QString& text : stored.texts) {
        if (!list.items.contains(text))
            list.items.append(text);
    }
    // The stored index is mapped through its text onto the deduplicated list. For example, texts
    // A, B, A, C with index 3 give the list A, B, C with index 2.
    list.index =
        stored.itemIndex >= 0 ? static_cast<int>(list.items.indexOf(stored.texts.at(stored.itemIndex))) : -1;
    list.text = list.selectedItem();
    setNameList(d.name, list);
}

bool SettingsModel::saveNameList(QSettings& settings, const Definition& d) const
{
    const NameList list = nameList(d.name);
    // The list is written sorted. accept sorts the items and recomputes the index before save, so
    // the index matches the written order.
    const bool stored = RecentTexts::save(nameListKey(d), RecentTexts{list.items, list.index}, true);
    // The box also keeps its selected index among the window's values.
    settings.setValue(groupPath() + QLatin1Char('/') + kValues + QLatin1Char('/') + d.name,
                      QString::number(list.index));
    // Only the RecentTexts result is returned; the index value written above is covered by the
    // status check in save.
    return stored;
}

void SettingsModel::copyTemplates()
{
    // Refreshes the line lists kept for the five proforma parts; create and accept call this so
    // that the lists follow the texts in force.
    m_templates.introduction = ProformaTemplates::linesOf(text(keys::IntroductionTemplate));
    m_templates.item = ProformaTemplates::linesOf(text(keys::ItemTemplate));
    m_templates.section = ProformaTemplates::linesOf(text(keys::SectionTemplate));
    m_templates.note = ProformaTemplates::linesOf(text(keys::NoteTemplate));
    m_templates.ending = ProformaTemplates::linesOf(text(keys::EndingTemplate));
}

QString SettingsModel::create(const QString& dataFolder)
{
    // Start values the stored ones may replace.
    setItemIndex(keys::UniqueIdPattern, 2);
    setItemIndex(keys::DefaultExport, 1);
    setItemIndex(keys::ExportFont, 0);
    setItemIndex(keys::ExportFontSize, 2);
    // load replaces only stored values, and a stored index outside a list's items arrives here as
    // -1, which the checks below repair.
    load();
    if (itemIndex(keys::DefaultExport) < 0)
        setItemIndex(keys::DefaultExport, 1);
    // An invalid export font resets the size as well, so the font and its size return to their
    // start pair.
    if (itemIndex(keys::ExportFont) < 0) {
        setItemIndex(keys::ExportFont, 0);
        setItemIndex(keys::ExportFontSize, 2);
    }
    // A font without a size would leave exported documents without one.
    if (itemIndex(keys::ExportFontSize) < 0)
        setItemIndex(keys::ExportFontSize, 2);
    // When the first three templates are all empty, the templates, print boxes, fonts and section
    // options return to their defaults. The note and ending templates are not tested.
    if (text(keys::IntroductionTemplate).isEmpty() && text(keys::ItemTemplate).isEmpty() &&
        text(keys::SectionTemplate).isEmpty())
        backToDefault();

    const QString path = text(keys::TariffsPath);
    // A missing or non-file path falls back to the data folder's Default.trf; a data folder of
    // "/opt/x" gives "/opt/x/Default.trf".
    if (path.isEmpty() || !QFileInfo(path).isFile())
        set(keys::TariffsPath, QString(dataFolder + QStringLiteral("/Default.trf")));
    copyTemplates();
    return text(keys::TariffsPath);
}

Result<void> SettingsModel::accept()
{
    // Each name list gets the typed text added when it is new. The items are then sorted and the
    // selection is found again by its text.
    for (const Definition& d : definitions()) {
        if (d.kind != Kind::NameList)
            continue;
        NameList texts = nameList(d.name);
        const QString typed = texts.text.trimmed();
        if (!typed.isEmpty() && !texts.items.contains(typed))
            texts.items.append(typed);
        // Sorted in the machine's collation, as the stored list is.
        QCollator collator;
        // stable_sort keeps texts that collate equal in their present order.
        std::stable_sort(
            texts.items.begin(), texts.items.end(),
            [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
        // The selected item is kept by its text.
        const QString selected = typed.isEmpty() ? texts.selectedItem() : typed;
        // For example, items b, a with b chosen and nothing typed sort to a, b with index 1. An
        // empty selection gives -1.
        texts.index = static_cast<int>(texts.items.indexOf(selected));
        texts.text = texts.selectedItem();
        setNameList(d.name, texts);
    }
    // The templates are copied before saving, and the save result is returned as it stands.
    copyTemplates();
    return save();
}

void SettingsModel::backToDefault()
{
    set(keys::IntroductionTemplate, ProformaTemplates::defaultIntroduction());
    set(keys::ItemTemplate, ProformaTemplates::defaultItem());
    set(keys::SectionTemplate, ProformaTemplates::defaultSection());
    set(keys::NoteTemplate, ProformaTemplates::defaultNote());
    set(keys::EndingTemplate, ProformaTemplates::defaultEnding());
    set(keys::SectionAsTitle, false);
    set(keys::SectionRightAlign, true);
    // Every proforma part is printed again.
    for (const SettingKey<bool> box : kPrintBoxes)
        set(box, true);
    // Each part's font becomes Arial 10. The section font is made bold; the other fonts keep their
    // bold setting and any other parts.
    for (const SettingKey<FontSetting> dialog : kFontDialogs) {
        FontSetting f = font(dialog);
        f.name = QStringLiteral("Arial");
        f.size = 10;
        if (dialog.key() == keys::SectionFont.key())
            f.bold = true;
        setFont(dialog, f);
    }
}

void SettingsModel::clearNameList(const QString& name)
{
    const Definition* d = definition(name);
    if (!d || d->kind != Kind::NameList)
        return;
    // The list is emptied in memory first and then in the store, so the window shows an empty list
    // at once.
    setNameList(name, NameList{});
    RecentTexts::clear(nameListKey(*d));
}

} // namespace tarvex::settings
