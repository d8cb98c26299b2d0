#pragma once

#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace tarvex::gui {

class SettingsBinder;
class TSpinEdit;

// Makes the controls of the settings window's tabs: a control that shows a setting is named after it and
// bound to the model; buttons and groups carry the given captions and hints.
class SettingsControls final
{
public:
    static QCheckBox* checkBox(SettingsBinder& binder, QWidget* parent, const char* name,
                               const QString& caption, const QString& hint = {});
    static QRadioButton* radioButton(SettingsBinder& binder, QWidget* parent, const char* name,
                                     const QString& caption);
    static QLineEdit* lineEdit(SettingsBinder& binder, QWidget* parent, const char* name);
    static QPlainTextEdit* memo(SettingsBinder& binder, QWidget* parent, const char* name);
    static QComboBox* comboBox(SettingsBinder& binder, QWidget* parent, const char* name);
    // A spin edit over the limits of its setting.
    static TSpinEdit* spinEdit(SettingsBinder& binder, QWidget* parent, const char* name, int digits);

    static QPushButton* button(QWidget* parent, const char* name, const QString& caption,
                               const QString& hint = {});
    // A read-only memo that explains a tab.
    static QPlainTextEdit* explanation(QWidget* parent, const char* name, const QString& text);
    static QGroupBox* group(QWidget* parent, const QString& title);
};

} // namespace tarvex::gui
