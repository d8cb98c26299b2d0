/*
 * Creates each settings control under its parent, names it after the setting it shows and hands it
 * to the binder, whose lookups are by object name. Buttons, explanations and groups are made here
 * too but are not bound.
 */
#include "SettingsControls.h"

#include "SettingsBinder.h"
#include "widgets/TSpinEdit.h"

#include "settings/SettingsModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tarvex::gui {

namespace {

// The name must be set before binding, because every bind overload reads it as the setting's name.
template <typename Control>
Control* named(Control* control, const char* name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

} // namespace

QCheckBox* SettingsControls::checkBox(SettingsBinder& binder, QWidget* parent, const char* name,
                                      const QString& caption, const QString& hint)
{
    auto* box = named(new QCheckBox(caption, parent), name);
    box->setToolTip(hint);
    binder.bind(box);
    return box;
}

QRadioButton* SettingsControls::radioButton(SettingsBinder& binder, QWidget* parent, const char* name,
                                            const QString& caption)
{
    auto* button = named(new QRadioButton(caption, parent), name);
    // The binder turns off auto-exclusivity, so radio buttons sharing a parent do not uncheck each
    // other.
    binder.bind(button);
    return button;
}

QLineEdit* SettingsControls::lineEdit(SettingsBinder& binder, QWidget* parent, const char* name)
{
    auto* edit = named(new QLineEdit(parent), name);
    binder.bind(edit);
    return edit;
}

QPlainTextEdit* SettingsControls::memo(SettingsBinder& binder, QWidget* parent, const char* name)
{
    auto* memo = named(new QPlainTextEdit(parent), name);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    binder.bind(memo);
    return memo;
}

QComboBox* SettingsControls::comboBox(SettingsBinder& binder, QWidget* parent, const char* name)
{
    auto* box = named(new QComboBox(parent), name);
    binder.bind(box);
    return box;
}

TSpinEdit* SettingsControls::spinEdit(SettingsBinder& binder, QWidget* parent, const char* name, int digits)
{
    // Limits come from the setting's definition; a name without one gets limits of 0 and 0.
    const settings::SettingsModel::Definition* d =
        settings::SettingsModel::definition(QString::fromLatin1(name));
    auto* spin = named(new TSpinEdit(d ? d->minimum : 0, d ? d->maximum : 0, digits, parent), name);
    binder.bind(spin);
    return spin;
}

QPushButton* SettingsControls::button(QWidget* parent, const char* name, const QString& caption,
                                      const QString& hint)
{
    auto* button = named(new QPushButton(caption, parent), name);
    button->setToolTip(hint);
    // An auto-default button takes Enter while it has focus; turning it off leaves Enter to the
    // dialog's default button.
    button->setAutoDefault(false);
    // Some room around the caption, which the style's own size leaves tight.
    button->setMinimumWidth(button->sizeHint().width() + 12);
    return button;
}

QPlainTextEdit* SettingsControls::explanation(QWidget* parent, const char* name, const QString& text)
{
    auto* memo = named(new QPlainTextEdit(text, parent), name);
    memo->setReadOnly(true);
    // NoFocus keeps Tab from stopping on the read-only text.
    memo->setFocusPolicy(Qt::NoFocus);
    return memo;
}

QGroupBox* SettingsControls::group(QWidget* parent, const QString& title)
{
    return new QGroupBox(title, parent);
}

} // namespace tarvex::gui
