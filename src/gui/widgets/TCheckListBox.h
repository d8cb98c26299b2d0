#pragma once

#include <QListWidget>

namespace tarvex::gui {

// A list of items with a tick box each. The owner keeps the items and their ticks in its model: a tick the
// operator gives is reported by `tickChanged` and the owner then shows the model again with
// `showItems`, which sends no report. Space ticks or unticks the current item.
class TCheckListBox final : public QListWidget
{
    Q_OBJECT
public:
    explicit TCheckListBox(QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TCheckListBox)

    // Replaces the items when their texts changed; otherwise only sets the ticks.
    void showItems(const QStringList& texts, const QList<bool>& ticks);
    bool isTicked(int row) const;
    // Ticks or unticks an item as the operator does (reported).
    void tick(int row, bool ticked);
    QStringList texts() const;

Q_SIGNALS:
    void tickChanged(int row, bool ticked);

private:
    void itemChangedByOperator(QListWidgetItem* item);

    bool m_showing = false;
};

} // namespace tarvex::gui
