/*
 * A list of tickable items in which operator changes to a tick are reported through tickChanged,
 * while changes made by showItems are held back by the m_showing flag. showItems rebuilds the
 * items only when their texts differ, keeping the current row where it still exists, and then
 * brings each tick in line with the given list.
 */
#include "TCheckListBox.h"

namespace tarvex::gui {

TCheckListBox::TCheckListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Operations texts are long: they wrap instead of running out of sight.
    setWordWrap(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setResizeMode(QListView::Adjust);
    connect(this, &QListWidget::itemChanged, this, &TCheckListBox::itemChangedByOperator);
}

QStringList TCheckListBox::texts() const
{
    QStringList out;
    for (int r = 0; r < count(); ++r)
        out << item(r)->text();
    return out;
}

void TCheckListBox::showItems(const QStringList& texts, const QList<bool>& ticks)
{
    m_showing = true;
    // Rebuilding only on changed texts keeps the selection and scroll position when only the ticks
    // change.
    if (texts != this->texts()) {
        const int current = currentRow();
        clear();
        for (const QString& t : texts) {
            // The items are created while m_showing is set, so their first check states are not
            // reported.
            auto* it = new QListWidgetItem(t, this);
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            it->setCheckState(Qt::Unchecked);
            it->setToolTip(t);
        }
        if (current >= 0 && current < count())
            setCurrentRow(current);
    }
    for (int r = 0; r < count(); ++r) {
        // Ticks missing from the list read as false, so extra rows come out unticked.
        const Qt::CheckState state = ticks.value(r) ? Qt::Checked : Qt::Unchecked;
        if (item(r)->checkState() != state)
            item(r)->setCheckState(state);
    }
    m_showing = false;
}

bool TCheckListBox::isTicked(int row) const
{
    const QListWidgetItem* it = item(row);
    return it && it->checkState() == Qt::Checked;
}

void TCheckListBox::tick(int row, bool ticked)
{
    if (QListWidgetItem* it = item(row))
        it->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// tick() also reaches this slot through itemChanged, which is why its change is reported like an
// operator's.
void TCheckListBox::itemChangedByOperator(QListWidgetItem* item)
{
    if (m_showing)
        return;
    Q_EMIT tickChanged(row(item), item->checkState() == Qt::Checked);
}

} // namespace tarvex::gui
