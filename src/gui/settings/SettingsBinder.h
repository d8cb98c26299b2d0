#pragma once

#include <QFont>
#include <QObject>
#include <QString>

#include <functional>
#include <map>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace tarvex::settings {
class SettingsModel;
struct FontSetting;
} // namespace tarvex::settings

namespace tarvex::gui {

class TSpinEdit;

// Binds the settings window's controls to the settings model by their object names, which are the names
// the model keeps the values under (`efCurrName`, `cbfPrintNOTE`...). A control shows the model's value;
// every change the operator makes goes to the model at once, so the rest of the program reads it from
// there; a value the model changes (Back to Default, a value set by the command line) shows in its
// control.
//
// A spin edit value outside its limits does not reach the model: it stays in the control until it is
// mended, and `firstRefused` names that control so that "&OK" can refuse it.
class SettingsBinder final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsBinder)

public:
    // The model must outlive the binder.
    SettingsBinder(settings::SettingsModel& model, QObject* parent);

    settings::SettingsModel& model() { return m_model; }

    void bind(QCheckBox* box);
    void bind(QRadioButton* button);
    void bind(QLineEdit* edit);
    // A memo: lines end with "\r\n" in the model, as the default texts do.
    void bind(QPlainTextEdit* memo);
    void bind(TSpinEdit* spin);
    // A drop-down list (its items are the model's), or an editable box over a list of names.
    void bind(QComboBox* box);
    // The "Font..." button of a font setting: shows "%s %d pt" drawn in that font; a click opens the font
    // dialog on the current font, and a font chosen there becomes the setting's font.
    void bindFont(QPushButton* button, const QString& fontName);

    // Shows every bound value again.
    void refreshAll();
    // Takes what is typed in the spin edits, as leaving them would.
    void commitTyped();
    // The first spin edit holding a value outside its limits, or null.
    TSpinEdit* firstRefused() const;

    static QFont toFont(const settings::FontSetting& font);
    // The name, size and styles of `font` over `kept` (its colour stays).
    static settings::FontSetting fromFont(const QFont& font, const settings::FontSetting& kept);

private:
    void add(const QString& name, std::function<void()> refresh);
    void refresh(const QString& name);
    void chooseFont(QPushButton* button, const QString& fontName);
    // Runs a change of the operator's into the model without echoing it back into the control.
    void write(const std::function<void()>& change);

    settings::SettingsModel& m_model;
    std::map<QString, std::function<void()>> m_refreshers;
    std::map<QString, TSpinEdit*> m_spins;
    bool m_writing = false;
};

} // namespace tarvex::gui
