#pragma once

#include <QComboBox>

namespace tarvex::gui {

// An editable drop-down box that keeps its recently used texts in the settings store under `ListKey`, a
// backslash and its object name (settings::RecentTexts).
class TRecentTextBox final : public QComboBox
{
    Q_OBJECT
public:
    explicit TRecentTextBox(QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TRecentTextBox)

    // For instance "\Software\Brantok\TVX\1.00\MRU\Find_list".
    QString ListKey;
    // Texts are kept sorted instead of most recent first.
    bool Sorted = false;
    int MaxTexts = 16;

    QString registryKey() const;
    // Replaces the texts with the kept ones (nothing kept: the box stays as it is).
    void LoadRecent();
    // Writes the texts and the chosen index.
    void SaveRecent();
    // Puts the current text at the top of the list (the owner calls this when the text is used).
    void RememberText();
    // Deletes the texts, here and in the store.
    void ClearRecent();
};

} // namespace tarvex::gui
