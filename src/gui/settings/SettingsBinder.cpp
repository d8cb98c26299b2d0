/*
 * Keeps each settings control and the model value of the same name in step, in both directions.
 * Each bind overload registers a refresher under the control's object name and connects the
 * control's change signal to a write into the model. A refresher copies the model's value into the
 * control with the control's signals blocked. The model's valueChanged runs the refresher of that
 * name, except while write runs, so the operator's own edit is not pushed back into its control.
 * Spin edits are also kept in a second map, which commitTyped and firstRefused walk.
 */
#include "SettingsBinder.h"

#include "widgets/TSpinEdit.h"

#include "settings/SettingsModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <algorithm>

namespace tarvex::gui {

using settings::FontSetting;
using settings::NameList;
using settings::SettingsModel;

namespace {

// The font buttons show the font itself, though not so large that the tab's layout breaks.
constexpr int kLargestShownPointSize = 14;

// Gives the "\n" line ends that QPlainTextEdit holds; storedText is its inverse, so a stored
// "a\r\nb" shows as "a\nb" and is written back as "a\r\nb".
QString memoText(const QString& stored)
{
    return QString(stored).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

QString storedText(const QString& memo)
{
    return QString(memo).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

} // namespace

SettingsBinder::SettingsBinder(SettingsModel& model, QObject* parent) : QObject(parent), m_model(model)
{
    // A model change made elsewhere, such as a restored default, reaches the control here;
    // m_writing keeps the binder's own write from re-running the refresher inside the control's
    // change signal.
    connect(&m_model, &SettingsModel::valueChanged, this, [this](const QString& name) {
        if (!m_writing)
            refresh(name);
    });
}

void SettingsBinder::add(const QString& name, std::function<void()> refresh)
{
    // Run once at once so the control starts out showing the model's value; a later bind under the
    // same name replaces this refresher, so only the last control bound to a name follows the
    // model.
    refresh();
    m_refreshers[name] = std::move(refresh);
}

void SettingsBinder::refresh(const QString& name)
{
    const auto it = m_refreshers.find(name);
    if (it != m_refreshers.end())
        it->second();
}

void SettingsBinder::refreshAll()
{
    for (const auto& [name, refresh] : m_refreshers)
        refresh();
}

void SettingsBinder::write(const std::function<void()>& change)
{
    m_writing = true;
    change();
    m_writing = false;
}

void SettingsBinder::bind(QCheckBox* box)
{
    const QString name = box->objectName();
    add(name, [this, box, name] {
        const QSignalBlocker blocker(box);
        box->setChecked(m_model.isChecked(name));
    });
    connect(box, &QCheckBox::toggled, this,
            [this, name](bool checked) { write([&] { m_model.setValue(name, checked); }); });
}

void SettingsBinder::bind(QRadioButton* button)
{
    const QString name = button->objectName();
    // Pairs of radio buttons are told apart by the model, not by their parents.
    button->setAutoExclusive(false);
    add(name, [this, button, name] {
        const QSignalBlocker blocker(button);
        button->setChecked(m_model.isChecked(name));
    });
    // The model unchecks the other button of the pair, which then shows it; a click on the checked button
    // leaves it checked.
    connect(button, &QRadioButton::clicked, this, [this, name] {
        // Not wrapped in write, so valueChanged refreshes both buttons of the pair; the explicit
        // refresh covers an unchanged value, where the click has already flipped the non-exclusive
        // button and no signal arrives.
        m_model.setValue(name, true);
        refresh(name);
    });
}

void SettingsBinder::bind(QLineEdit* edit)
{
    const QString name = edit->objectName();
    add(name, [this, edit, name] {
        // Comparing first keeps the cursor and selection when the text is unchanged, since setText
        // would move them.
        if (edit->text() != m_model.text(name)) {
            const QSignalBlocker blocker(edit);
            edit->setText(m_model.text(name));
        }
    });
    connect(edit, &QLineEdit::textChanged, this,
            [this, name](const QString& text) { write([&] { m_model.setValue(name, text); }); });
}

void SettingsBinder::bind(QPlainTextEdit* memo)
{
    const QString name = memo->objectName();
    add(name, [this, memo, name] {
        const QString shown = memoText(m_model.text(name));
        if (memo->toPlainText() != shown) {
            const QSignalBlocker blocker(memo);
            memo->setPlainText(shown);
        }
    });
    connect(memo, &QPlainTextEdit::textChanged, this,
            [this, memo, name] { write([&] { m_model.setValue(name, storedText(memo->toPlainText())); }); });
}

void SettingsBinder::bind(TSpinEdit* spin)
{
    const QString name = spin->objectName();
    m_spins[name] = spin;
    add(name, [this, spin, name] {
        const QSignalBlocker blocker(spin);
        spin->setValue(m_model.number(name));
    });
    // Only values for which withinLimits holds reach the model; otherwise the model keeps its last
    // value while the control shows the typed one.
    connect(spin, &QSpinBox::valueChanged, this, [this, spin, name](int value) {
        if (spin->withinLimits())
            write([&] { m_model.setValue(name, value); });
    });
}

void SettingsBinder::bind(QComboBox* box)
{
    const QString name = box->objectName();
    const SettingsModel::Definition* definition = SettingsModel::definition(name);
    if (!definition)
        return;
    // Every other kind becomes a fixed drop-down whose items come from the definition and whose
    // model value is the selected index.
    if (definition->kind != SettingsModel::Kind::NameList) {
        box->setEditable(false);
        box->clear();
        box->addItems(definition->items);
        add(name, [this, box, name] {
            const QSignalBlocker blocker(box);
            box->setCurrentIndex(m_model.itemIndex(name));
        });
        connect(box, &QComboBox::currentIndexChanged, this,
                [this, name](int index) { write([&] { m_model.setValue(name, index); }); });
        return;
    }
    // A list of names: the items are the model's list; the typed text is the one "&OK" adds to it, and the
    // selected item is the list's item equal to that text (none while it equals none).
    box->setEditable(true);
    // NoInsert keeps Enter from adding the typed name to the items; the list grows only through
    // the model.
    box->setInsertPolicy(QComboBox::NoInsert);
    add(name, [this, box, name] {
        const QSignalBlocker blocker(box);
        const NameList list = m_model.nameList(name);
        box->clear();
        box->addItems(list.items);
        box->setCurrentIndex(list.index);
        // Must come after setCurrentIndex, which replaces the edit text with the item's text; this
        // shows the model's typed text even when it matches no item.
        box->setEditText(list.text);
    });
    connect(box, &QComboBox::editTextChanged, this, [this, name](const QString& text) {
        write([&] {
            // Example: items {"alpha","beta"} with typed "beta" gives index 1, and typed "bet"
            // gives -1, since indexOf matches whole strings, case-sensitively.
            NameList list = m_model.nameList(name);
            list.text = text;
            list.index = static_cast<int>(list.items.indexOf(text));
            m_model.setNameList(name, list);
        });
    });
}

void SettingsBinder::bindFont(QPushButton* button, const QString& fontName)
{
    add(fontName, [this, button, fontName] {
        const FontSetting font = m_model.font(fontName);
        button->setText(QStringLiteral("%1 %2 pt").arg(font.name).arg(font.size));
        QFont shown = toFont(font);
        // A 20 pt font is drawn at 14 pt while the caption still reads "20 pt".
        shown.setPointSize(std::min(shown.pointSize(), kLargestShownPointSize));
        button->setFont(shown);
    });
    connect(button, &QPushButton::clicked, this, [this, button, fontName] { chooseFont(button, fontName); });
}

void SettingsBinder::chooseFont(QPushButton* button, const QString& fontName)
{
    const FontSetting current = m_model.font(fontName);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, toFont(current), button->window());
    if (ok)
        m_model.setFont(fontName, fromFont(chosen, current));
}

void SettingsBinder::commitTyped()
{
    for (const auto& [name, spin] : m_spins)
        spin->interpretText();
}

TSpinEdit* SettingsBinder::firstRefused() const
{
    // Walks in name order, so with several refused values the first by name is reported, not the
    // first on screen.
    for (const auto& [name, spin] : m_spins) {
        if (!spin->withinLimits())
            return spin;
    }
    return nullptr;
}

QFont SettingsBinder::toFont(const FontSetting& font)
{
    QFont result(font.name);
    result.setPointSize(std::max(1, font.size));
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    result.setStrikeOut(font.strikeOut);
    return result;
}

FontSetting SettingsBinder::fromFont(const QFont& font, const FontSetting& kept)
{
    // Starting from kept keeps the fields QFont lacks, such as the colour; a point size of 13.6 is
    // stored as 14, and 0.3 as 1.
    FontSetting result = kept;
    result.name = font.family();
    // A font given in pixels has no point size: the size stays.
    if (font.pointSizeF() > 0)
        result.size = std::max(1, qRound(font.pointSizeF()));
    result.bold = font.bold();
    result.italic = font.italic();
    result.underline = font.underline();
    result.strikeOut = font.strikeOut();
    return result;
}

} // namespace tarvex::gui
