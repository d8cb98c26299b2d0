#pragma once

#include <QFlags>
#include <QObject>
#include <QString>

class QWidget;

namespace tarvex::gui {

// Keeps a window's position, size and state, and optionally the values of its controls, under the window's
// key in the settings store (section "Position" and section "Values", see settings::WindowPlacement and
// settings::RegistryIni).
//
// Controls are found by their object names below `rootControl` (the owner window when not set):
//   svEdit         line edits and spin boxes: the text (spin boxes: the value as text)
//   svMemo         plain and rich text edits: the whole plain text
//   svCheckBox     check boxes: checked ("1"/"0")
//   svRadioButton  radio buttons: checked
//   svListBox      list widgets without checkable items: the selected row; an "_Items" value, when present,
//                  first replaces the items
//   svChecklistBox list widgets with checkable items: "_Items" (one per line) and "_Checked<n>"
//   svComboBox     combo boxes: the selected index; editable ones also "_Items" and "_Duplicates"
//   svFontDialog   font settings (TFontSetting): "_Name", "_Size" (points), "_Color", "_Bold", "_Italic",
//                  "_Underline", "_StrikeOut"; the colour as the number red + green*256 + blue*65536
// A missing value leaves the control as it is.
class TFormSettings final : public QObject
{
    Q_OBJECT
public:
    enum SaveValueOption {
        svEdit = 0x01,
        svMemo = 0x02,
        svCheckBox = 0x04,
        svRadioButton = 0x08,
        svListBox = 0x10,
        svChecklistBox = 0x20,
        svComboBox = 0x40,
        svFontDialog = 0x80,
    };
    Q_DECLARE_FLAGS(SaveValueOptionSet, SaveValueOption)

    // `owner` is the window whose state is kept; it owns this object.
    explicit TFormSettings(QWidget* owner);
    Q_DISABLE_COPY_MOVE(TFormSettings)

    QString KeyName;
    bool SavePosition = true;
    bool SaveValues = false;
    bool LoadValues = false;
    SaveValueOptionSet SaveValueOptions = SaveValueOptionSet(0xff);
    QWidget* RootControl = nullptr;

    // Reads the kept state and applies it; does nothing when the key name is empty or the key was never
    // written. A kept minimized state opens the window in its normal state (a modal window that opened
    // minimized would leave the program seemingly frozen).
    void LoadWindowState();
    // Writes the state: the bounds only while the window is in its normal state, the state always.
    void SaveWindowState();

private:
    void loadValues();
    void saveValues();
    void loadFonts();
    void saveFonts();

    QWidget* m_owner;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TFormSettings::SaveValueOptionSet)

} // namespace tarvex::gui
