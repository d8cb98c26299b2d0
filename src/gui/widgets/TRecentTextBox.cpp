/*
 * Keeps a combo box's texts in the settings store under the key that registryKey builds from
 * ListKey and the object name. LoadRecent and SaveRecent move the texts and the chosen index
 * between the box and the store, and ClearRecent empties both. Without a ListKey or an object
 * name, the key is empty and the store is never touched, while RememberText still reorders the
 * box's own list.
 */
#include "TRecentTextBox.h"

#include "settings/RecentTexts.h"
#include "settings/RegistryIni.h"

namespace tarvex::gui {

using settings::RecentTexts;

TRecentTextBox::TRecentTextBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // Enter does not add the typed text to the list; texts are added only through RememberText.
    setInsertPolicy(QComboBox::NoInsert);
}

QString TRecentTextBox::registryKey() const
{
    return ListKey.isEmpty() || objectName().isEmpty() ? QString()
                                                       : RecentTexts::boxKey(ListKey, objectName());
}

void TRecentTextBox::LoadRecent()
{
    const QString key = registryKey();
    if (key.isEmpty() || !settings::RegistryIni(key).keyExists())
        return;
    const RecentTexts kept = RecentTexts::load(key);
    // clear() also empties the edit text, so the typed text is kept here and put back when no
    // stored index is chosen (itemIndex below zero).
    const QString typed = currentText();
    clear();
    addItems(kept.texts);
    if (kept.itemIndex >= 0)
        setCurrentIndex(kept.itemIndex);
    else
        setEditText(typed);
}

void TRecentTextBox::SaveRecent()
{
    const QString key = registryKey();
    if (key.isEmpty())
        return;
    RecentTexts list;
    for (int i = 0; i < count(); ++i)
        list.texts << itemText(i);
    list.itemIndex = currentIndex();
    // Sorted is passed on to the store's save.
    RecentTexts::save(key, list, Sorted);
}

void TRecentTextBox::RememberText()
{
    const QString text = currentText();
    RecentTexts list;
    for (int i = 0; i < count(); ++i)
        list.texts << itemText(i);
    list.remember(text, MaxTexts);
    if (Sorted)
        list.texts.sort(Qt::CaseSensitive);
    clear();
    addItems(list.texts);
    // The text is looked up after sorting, because sorting may have moved it away from the top.
    setCurrentIndex(findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void TRecentTextBox::ClearRecent()
{
    clear();
    if (!registryKey().isEmpty())
        RecentTexts::clear(registryKey());
}

} // namespace tarvex::gui
