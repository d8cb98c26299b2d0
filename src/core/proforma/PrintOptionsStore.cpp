/*
 * Stores print options in a QSettings tree, one key per field under the component's group, and
 * named profiles in a "Profiles" subgroup below it. Every read starts from a copy of the defaults
 * given at construction and takes each stored value only when it passes a check, so missing,
 * unparsable or out-of-range entries fall back field by field. Every write sets all stored fields.
 * load(), save() and the profile methods differ only in the group they pass to read() and write().
 */
#include "PrintOptionsStore.h"

#include <QSettings>

#include <utility>

namespace tarvex::proforma {
namespace {

// Profile names become settings groups: keep them clear of the group separator.
QString profileKey(QString name)
{
    // Both separators become '_', so "A/B", "A\B" and "A_B" name the same profile.
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return name;
}

FontSpec readFont(const QSettings& s, const QString& key, const FontSpec& fallback)
{
    FontSpec f;
    f.family = s.value(key + QStringLiteral("/Name"), fallback.family).toString();
    // A size of zero or below, which includes a stored text that is not a number, falls back to
    // the default's size.
    f.pointSize = s.value(key + QStringLiteral("/Size"), fallback.pointSize).toDouble();
    if (f.pointSize <= 0)
        f.pointSize = fallback.pointSize;
    f.bold = s.value(key + QStringLiteral("/Bold"), fallback.bold).toBool();
    f.italic = s.value(key + QStringLiteral("/Italic"), fallback.italic).toBool();
    return f;
}

void writeFont(QSettings& s, const QString& key, const FontSpec& f)
{
    s.setValue(key + QStringLiteral("/Name"), f.family);
    s.setValue(key + QStringLiteral("/Size"), f.pointSize);
    s.setValue(key + QStringLiteral("/Bold"), f.bold);
    s.setValue(key + QStringLiteral("/Italic"), f.italic);
}

template <typename E>
E readEnum(const QSettings& s, const QString& key, E fallback, int last)
{
    bool ok = false;
    // `last` is the enum's highest value (1 for two-valued enums, 2 for alignments, 6 for page
    // number positions); a stored 7 or -1, or a non-integer, gives the fallback.
    const int v = s.value(key, int(fallback)).toInt(&ok);
    return ok && v >= 0 && v <= last ? E(v) : fallback;
}

double readDouble(const QSettings& s, const QString& key, double fallback)
{
    bool ok = false;
    const double v = s.value(key, fallback).toDouble(&ok);
    // Margins and distances may be zero but not negative; a non-number also gives the fallback.
    return ok && v >= 0 ? v : fallback;
}

} // namespace

// The store keeps a reference to the settings, which must outlive it.
PrintOptionsStore::PrintOptionsStore(QSettings& settings, QString component, PrintOptions defaults)
    : m_settings(settings), m_component(std::move(component)), m_defaults(std::move(defaults))
{}

QString PrintOptionsStore::group() const
{
    // For the proforma component the group is "1.00/Print/ProformaPrint", and its left margin is
    // at "1.00/Print/ProformaPrint/MarginLeft".
    return QStringLiteral("1.00/Print/") + m_component;
}

PrintOptions PrintOptionsStore::load() const
{
    return read(group());
}

void PrintOptionsStore::save(const PrintOptions& options)
{
    write(group(), options);
}

QStringList PrintOptionsStore::profileNames() const
{
    // The group must be ended before returning, or later keys read or written through the shared
    // settings object would be taken relative to it.
    m_settings.beginGroup(group() + QStringLiteral("/Profiles"));
    QStringList names = m_settings.childGroups();
    m_settings.endGroup();
    // The names are the stored keys, with separators already replaced, sorted without regard to
    // letter case.
    names.sort(Qt::CaseInsensitive);
    return names;
}

bool PrintOptionsStore::hasProfile(const QString& name) const
{
    // The lookup is by the sanitised key and is case-sensitive; an empty name is never a profile.
    return !name.isEmpty() && profileNames().contains(profileKey(name));
}

PrintOptions PrintOptionsStore::loadProfile(const QString& name) const
{
    if (!hasProfile(name))
        return load();
    return read(group() + QStringLiteral("/Profiles/") + profileKey(name));
}

void PrintOptionsStore::saveProfile(const QString& name, const PrintOptions& options)
{
    // Empty names are ignored, matching hasProfile, which never reports one.
    if (!name.isEmpty())
        write(group() + QStringLiteral("/Profiles/") + profileKey(name), options);
}

void PrintOptionsStore::removeProfile(const QString& name)
{
    if (!name.isEmpty())
        m_settings.remove(group() + QStringLiteral("/Profiles/") + profileKey(name));
}

PrintOptions PrintOptionsStore::read(const QString& g) const
{
    const PrintOptions& d = m_defaults;
    const QSettings& s = m_settings;
    const QString p = g + QLatin1Char('/');
    // Starting from the defaults keeps every field not read below, such as wrapChar, at its
    // default value.
    PrintOptions o = d;
    o.orientation = readEnum(s, p + QStringLiteral("Orientation"), d.orientation, 1);
    // Copies are clamped rather than refused: 0, or a text toInt() cannot read, gives 1, and 5000
    // gives 999.
    o.copies = qBound(1, s.value(p + QStringLiteral("Copies"), d.copies).toInt(), 999);
    o.units = readEnum(s, p + QStringLiteral("Units"), d.units, 1);
    o.leftMargin = readDouble(s, p + QStringLiteral("MarginLeft"), d.leftMargin);
    o.topMargin = readDouble(s, p + QStringLiteral("MarginTop"), d.topMargin);
    o.rightMargin = readDouble(s, p + QStringLiteral("MarginRight"), d.rightMargin);
    o.bottomMargin = readDouble(s, p + QStringLiteral("MarginBottom"), d.bottomMargin);
    o.headerText = s.value(p + QStringLiteral("HeaderText"), d.headerText).toString();
    o.headerFont = readFont(s, p + QStringLiteral("HeaderFont"), d.headerFont);
    o.headerMargin = readDouble(s, p + QStringLiteral("HeaderMargin"), d.headerMargin);
    o.headerAlignment = readEnum(s, p + QStringLiteral("HeaderAlignment"), d.headerAlignment, 2);
    o.headerFirstPageOnly =
        s.value(p + QStringLiteral("HeaderFirstPageOnly"), d.headerFirstPageOnly).toBool();
    o.headerWrap = s.value(p + QStringLiteral("HeaderWrap"), d.headerWrap).toBool();
    o.footerText = s.value(p + QStringLiteral("FooterText"), d.footerText).toString();
    o.footerFont = readFont(s, p + QStringLiteral("FooterFont"), d.footerFont);
    o.footerMargin = readDouble(s, p + QStringLiteral("FooterMargin"), d.footerMargin);
    o.footerAlignment = readEnum(s, p + QStringLiteral("FooterAlignment"), d.footerAlignment, 2);
    o.footerFirstPageOnly =
        s.value(p + QStringLiteral("FooterFirstPageOnly"), d.footerFirstPageOnly).toBool();
    o.pageNumberPosition = readEnum(s, p + QStringLiteral("PageNumberPosition"), d.pageNumberPosition, 6);
    o.pageNumberText = s.value(p + QStringLiteral("PageNumberText"), d.pageNumberText).toString();
    o.pageNumberFont = readFont(s, p + QStringLiteral("PageNumberFont"), d.pageNumberFont);
    o.bodyFont = readFont(s, p + QStringLiteral("BodyFont"), d.bodyFont);
    // Negative page bounds become 0, meaning all pages.
    o.fromPage = qMax(0, s.value(p + QStringLiteral("FromPage"), d.fromPage).toInt());
    o.toPage = qMax(0, s.value(p + QStringLiteral("ToPage"), d.toPage).toInt());
    o.previewZoom = readEnum(s, p + QStringLiteral("PreviewZoom"), d.previewZoom, 1);
    return o;
}

void PrintOptionsStore::write(const QString& g, const PrintOptions& o)
{
    QSettings& s = m_settings;
    const QString p = g + QLatin1Char('/');
    // Enums are stored as their integer values, the form readEnum() checks against the range.
    s.setValue(p + QStringLiteral("Orientation"), int(o.orientation));
    s.setValue(p + QStringLiteral("Copies"), o.copies);
    s.setValue(p + QStringLiteral("Units"), int(o.units));
    s.setValue(p + QStringLiteral("MarginLeft"), o.leftMargin);
    s.setValue(p + QStringLiteral("MarginTop"), o.topMargin);
    s.setValue(p + QStringLiteral("MarginRight"), o.rightMargin);
    s.setValue(p + QStringLiteral("MarginBottom"), o.bottomMargin);
    s.setValue(p + QStringLiteral("HeaderText"), o.headerText);
    writeFont(s, p + QStringLiteral("HeaderFont"), o.headerFont);
    s.setValue(p + QStringLiteral("HeaderMargin"), o.headerMargin);
    s.setValue(p + QStringLiteral("HeaderAlignment"), int(o.headerAlignment));
    s.setValue(p + QStringLiteral("HeaderFirstPageOnly"), o.headerFirstPageOnly);
    s.setValue(p + QStringLiteral("HeaderWrap"), o.headerWrap);
    s.setValue(p + QStringLiteral("FooterText"), o.footerText);
    writeFont(s, p + QStringLiteral("FooterFont"), o.footerFont);
    s.setValue(p + QStringLiteral("FooterMargin"), o.footerMargin);
    s.setValue(p + QStringLiteral("FooterAlignment"), int(o.footerAlignment));
    s.setValue(p + QStringLiteral("FooterFirstPageOnly"), o.footerFirstPageOnly);
    s.setValue(p + QStringLiteral("PageNumberPosition"), int(o.pageNumberPosition));
    s.setValue(p + QStringLiteral("PageNumberText"), o.pageNumberText);
    writeFont(s, p + QStringLiteral("PageNumberFont"), o.pageNumberFont);
    writeFont(s, p + QStringLiteral("BodyFont"), o.bodyFont);
    s.setValue(p + QStringLiteral("FromPage"), o.fromPage);
    s.setValue(p + QStringLiteral("ToPage"), o.toPage);
    s.setValue(p + QStringLiteral("PreviewZoom"), int(o.previewZoom));
}

} // namespace tarvex::proforma
