#pragma once

#include <QStyledItemDelegate>

#include <functional>

namespace tarvex::gui {

// The cell editors of a section grid: the "Validity" column edits its period with a "..." button that opens
// the period picker, the "Vessel type" column offers the vessel types in an editable drop-down list (a user
// adds a type by typing a name and a tag), every other column a line edit; the mark column has none.
// A text too long for its cell (a long formula) shows whole in a tooltip.
//
// Each view needs its own delegate: a delegate hands its editors back to every view that uses it.
class TariffsCellDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // `pickPeriod` opens the period picker on a text and gives the picked period, or nothing.
    using PeriodPicker = std::function<std::optional<QString>(QWidget* opener, const QString& period)>;

    TariffsCellDelegate(PeriodPicker pickPeriod, QObject* parent);
    Q_DISABLE_COPY_MOVE(TariffsCellDelegate)

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    PeriodPicker m_pickPeriod;
};

} // namespace tarvex::gui
