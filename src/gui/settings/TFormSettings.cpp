/*
 * Saves and restores a window's position and, optionally, the values of its named controls and
 * TFontSetting children under a RegistryIni key. LoadWindowState and SaveWindowState do nothing
 * without an owner that is a window and a KeyName, and loading also stops while the key does not
 * exist. Control values go in the "Values" section keyed by object name, with suffixes such as
 * "_Items", "_Checked<i>" and "_Duplicates" for list contents. The SaveValueOptions bits choose
 * which control kinds take part, and RootControl, when set, limits the search to its subtree.
 */
#include "TFormSettings.h"

#include "TFontSetting.h"

#include "settings/RegistryIni.h"
#include "settings/WindowPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QWidget>

namespace tarvex::gui {
namespace {

using settings::RegistryIni;
using settings::WindowPlacement;
using settings::WindowShowState;

// The one section under the window's key that holds every control and font value.
const QString kValues = QStringLiteral("Values");

// The controls kept: named, and not the inner parts of another control (a spin box's or combo box's edit).
QList<QWidget*> keptControls(QWidget* root)
{
    QList<QWidget*> out;
    const QList<QWidget*> all = root->findChildren<QWidget*>();
    for (QWidget* w : all) {
        const QString name = w->objectName();
        // Qt's internal child widgets carry names starting with "qt_".
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        QWidget* parent = w->parentWidget();
        // A spin box or combo box parent marks an inner edit, whose text is already kept through
        // its owner.
        if (qobject_cast<QAbstractSpinBox*>(parent) || qobject_cast<QComboBox*>(parent))
            continue;
        out.append(w);
    }
    return out;
}

// One user-checkable item among any number is enough; an empty list is never a check list.
bool isCheckList(const QListWidget* list)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->flags() & Qt::ItemIsUserCheckable)
            return true;
    }
    return false;
}

QStringList itemsOf(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

QStringList itemsOf(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

QStringList lines(const QString& text)
{
    // An empty string gives no items, where split alone would give one empty item; "a\nb" gives
    // two.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

} // namespace

TFormSettings::TFormSettings(QWidget* owner) : QObject(owner), m_owner(owner)
{
    setObjectName(QStringLiteral("FormSettings"));
}

void TFormSettings::LoadWindowState()
{
    if (!m_owner || !m_owner->isWindow() || KeyName.isEmpty())
        return;
    // On first use nothing is stored, so the window keeps its built-in geometry and values.
    if (!RegistryIni(KeyName).keyExists())
        return;
    if (SavePosition) {
        const WindowPlacement current{QRect(m_owner->pos(), m_owner->size()), WindowShowState::Normal};
        // An empty result from load leaves the window as it is.
        if (const auto placement = WindowPlacement::load(KeyName, current)) {
            m_owner->move(placement->bounds.topLeft());
            // A size kept from a narrower layout (an older version, another font) is not restored below what
            // the window needs to show its controls whole.
            m_owner->resize(placement->bounds.size().expandedTo(m_owner->minimumSizeHint()));
            // Maximized and minimized are cleared first so only the stored state applies; a stored
            // Minimized comes back as normal.
            Qt::WindowStates state = m_owner->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized);
            if (placement->state == WindowShowState::Maximized)
                state |= Qt::WindowMaximized;
            m_owner->setWindowState(state);
        }
    }
    // Fonts load only when values do, and only with svFontDialog set.
    if (LoadValues) {
        loadValues();
        if (SaveValueOptions & svFontDialog)
            loadFonts();
    }
}

void TFormSettings::SaveWindowState()
{
    if (!m_owner || !m_owner->isWindow() || KeyName.isEmpty())
        return;
    if (SavePosition) {
        WindowPlacement placement;
        placement.bounds = QRect(m_owner->pos(), m_owner->size());
        // Minimized wins when both flags are set.
        const Qt::WindowStates state = m_owner->windowState();
        placement.state = state.testFlag(Qt::WindowMinimized)   ? WindowShowState::Minimized
                          : state.testFlag(Qt::WindowMaximized) ? WindowShowState::Maximized
                                                                : WindowShowState::Normal;
        WindowPlacement::save(KeyName, placement);
    }
    if (SaveValues) {
        saveValues();
        if (SaveValueOptions & svFontDialog)
            saveFonts();
    }
    RegistryIni(KeyName).flush();
}

void TFormSettings::loadValues()
{
    RegistryIni ini(KeyName);
    const auto opts = SaveValueOptions;
    // Each branch needs both its cast and its option bit; a control whose bit is off falls through
    // to the later branches.
    for (QWidget* w : keptControls(RootControl ? RootControl : m_owner)) {
        const QString n = w->objectName();
        if (auto* edit = qobject_cast<QLineEdit*>(w); edit && opts & svEdit) {
            // The control's current value is the default, so a missing entry leaves it as built.
            edit->setText(ini.readString(kValues, n, edit->text()));
        } else if (auto* spin = qobject_cast<QSpinBox*>(w); spin && opts & svEdit) {
            spin->setValue(ini.readInteger(kValues, n, spin->value()));
        } else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(w); dspin && opts & svEdit) {
            if (ini.valueExists(kValues, n))
                dspin->setValue(dspin->valueFromText(ini.readString(kValues, n, QString())));
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w); plain && opts & svMemo) {
            if (ini.valueExists(kValues, n))
                plain->setPlainText(ini.readString(kValues, n, QString()));
        } else if (auto* rich = qobject_cast<QTextEdit*>(w); rich && opts & svMemo) {
            if (ini.valueExists(kValues, n))
                rich->setPlainText(ini.readString(kValues, n, QString()));
        } else if (auto* check = qobject_cast<QCheckBox*>(w); check && opts & svCheckBox) {
            check->setChecked(ini.readBool(kValues, n, check->isChecked()));
        } else if (auto* radio = qobject_cast<QRadioButton*>(w); radio && opts & svRadioButton) {
            radio->setChecked(ini.readBool(kValues, n, radio->isChecked()));
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            const bool checkList = isCheckList(list);
            if (!(opts & (checkList ? svChecklistBox : svListBox)))
                continue;
            const QString itemsIdent = n + QStringLiteral("_Items");
            if (ini.valueExists(kValues, itemsIdent)) {
                list->clear();
                list->addItems(lines(ini.readString(kValues, itemsIdent, QString())));
            }
            if (checkList) {
                for (int i = 0; i < list->count(); ++i) {
                    QListWidgetItem* item = list->item(i);
                    // Items added from text are not checkable, so the flag is set again before
                    // each state is read.
                    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                    const bool was = item->checkState() == Qt::Checked;
                    // Each state is kept under its index, e.g. "lbX_Checked2" for the third item
                    // of a list named lbX.
                    const bool on = ini.readBool(kValues, n + QStringLiteral("_Checked%1").arg(i), was);
                    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
                }
            } else {
                const int row = ini.readInteger(kValues, n, list->currentRow());
                // A stored row outside 0..count-1, say 5 in a three-item list, clears the
                // selection instead of being clamped.
                list->setCurrentRow(row >= 0 && row < list->count() ? row : -1);
            }
        } else if (auto* combo = qobject_cast<QComboBox*>(w); combo && opts & svComboBox) {
            const QString itemsIdent = n + QStringLiteral("_Items");
            if (ini.valueExists(kValues, itemsIdent)) {
                combo->clear();
                combo->addItems(lines(ini.readString(kValues, itemsIdent, QString())));
            }
            if (combo->isEditable())
                combo->setDuplicatesEnabled(
                    ini.readBool(kValues, n + QStringLiteral("_Duplicates"), combo->duplicatesEnabled()));
            const int index = ini.readInteger(kValues, n, combo->currentIndex());
            // -1 clears the selection; any index below -1 or at count or above is ignored and the
            // current index stays.
            if (index >= -1 && index < combo->count())
                combo->setCurrentIndex(index);
        }
    }
}

void TFormSettings::saveValues()
{
    RegistryIni ini(KeyName);
    const auto opts = SaveValueOptions;
    for (QWidget* w : keptControls(RootControl ? RootControl : m_owner)) {
        const QString n = w->objectName();
        if (auto* edit = qobject_cast<QLineEdit*>(w); edit && opts & svEdit) {
            ini.writeString(kValues, n, edit->text());
        } else if (auto* spin = qobject_cast<QSpinBox*>(w); spin && opts & svEdit) {
            ini.writeInteger(kValues, n, spin->value());
        } else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(w); dspin && opts & svEdit) {
            // Stored as text so the spin box's own format and decimals round-trip through
            // valueFromText.
            ini.writeString(kValues, n, dspin->textFromValue(dspin->value()));
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w); plain && opts & svMemo) {
            ini.writeString(kValues, n, plain->toPlainText());
        } else if (auto* rich = qobject_cast<QTextEdit*>(w); rich && opts & svMemo) {
            ini.writeString(kValues, n, rich->toPlainText());
        } else if (auto* check = qobject_cast<QCheckBox*>(w); check && opts & svCheckBox) {
            ini.writeBool(kValues, n, check->isChecked());
        } else if (auto* radio = qobject_cast<QRadioButton*>(w); radio && opts & svRadioButton) {
            ini.writeBool(kValues, n, radio->isChecked());
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            if (isCheckList(list)) {
                if (!(opts & svChecklistBox))
                    continue;
                ini.writeString(kValues, n + QStringLiteral("_Items"), itemsOf(list).join(QLatin1Char('\n')));
                for (int i = 0; i < list->count(); ++i)
                    ini.writeBool(kValues, n + QStringLiteral("_Checked%1").arg(i),
                                  list->item(i)->checkState() == Qt::Checked);
            } else if (opts & svListBox) {
                ini.writeInteger(kValues, n, list->currentRow());
            }
        } else if (auto* combo = qobject_cast<QComboBox*>(w); combo && opts & svComboBox) {
            // Only editable boxes save items and the duplicates flag; every box saves its current
            // index.
            if (combo->isEditable()) {
                ini.writeString(kValues, n + QStringLiteral("_Items"),
                                itemsOf(combo).join(QLatin1Char('\n')));
                ini.writeBool(kValues, n + QStringLiteral("_Duplicates"), combo->duplicatesEnabled());
            }
            ini.writeInteger(kValues, n, combo->currentIndex());
        }
    }
}

void TFormSettings::loadFonts()
{
    RegistryIni ini(KeyName);
    QWidget* root = RootControl ? RootControl : m_owner;
    for (TFontSetting* setting : root->findChildren<TFontSetting*>()) {
        const QString n = setting->objectName();
        if (n.isEmpty())
            continue;
        QFont& font = setting->font;
        font.setFamily(ini.readString(kValues, n + QStringLiteral("_Name"), font.family()));
        const int size = ini.readInteger(kValues, n + QStringLiteral("_Size"), font.pointSize());
        // A stored size of 0 or less, or the -1 pointSize of a pixel-sized font used as default,
        // leaves the size unchanged.
        if (size > 0)
            font.setPointSize(size);
        font.setBold(ini.readBool(kValues, n + QStringLiteral("_Bold"), font.bold()));
        font.setItalic(ini.readBool(kValues, n + QStringLiteral("_Italic"), font.italic()));
        font.setUnderline(ini.readBool(kValues, n + QStringLiteral("_Underline"), font.underline()));
        font.setStrikeOut(ini.readBool(kValues, n + QStringLiteral("_StrikeOut"), font.strikeOut()));
        const QColor& c = setting->color;
        // The colour is one integer, with red in the low byte, then green, then blue: red 255,
        // green 128, blue 0 is 255 + 128*256 = 33023.
        const int stored = ini.readInteger(kValues, n + QStringLiteral("_Color"),
                                           c.red() + c.green() * 256 + c.blue() * 65536);
        setting->color = QColor(stored & 0xff, (stored >> 8) & 0xff, (stored >> 16) & 0xff);
    }
}

void TFormSettings::saveFonts()
{
    RegistryIni ini(KeyName);
    QWidget* root = RootControl ? RootControl : m_owner;
    for (const TFontSetting* setting : root->findChildren<TFontSetting*>()) {
        const QString n = setting->objectName();
        if (n.isEmpty())
            continue;
        const QFont& font = setting->font;
        const QColor& c = setting->color;
        ini.writeString(kValues, n + QStringLiteral("_Name"), font.family());
        // pointSize is -1 for a pixel-sized font; loadFonts skips such a size when reading.
        ini.writeInteger(kValues, n + QStringLiteral("_Size"), font.pointSize());
        ini.writeInteger(kValues, n + QStringLiteral("_Color"), c.red() + c.green() * 256 + c.blue() * 65536);
        ini.writeBool(kValues, n + QStringLiteral("_Bold"), font.bold());
        ini.writeBool(kValues, n + QStringLiteral("_Italic"), font.italic());
        ini.writeBool(kValues, n + QStringLiteral("_Underline"), font.underline());
        ini.writeBool(kValues, n + QStringLiteral("_StrikeOut"), font.strikeOut());
    }
}

} // namespace tarvex::gui
