/*
 * Builds the editors for the cells of a TXStringGrid model by reading each column's Editor kind. A
 * column can get an EllipsisEditor, whose button runs the injected period picker, or an editable
 * QComboBox filled from the column's PickItems; any other column gets Qt's default editor.
 * setEditorData and setModelData recognise the two custom editors by their type and move the
 * cell's EditRole text into and out of them; any other editor goes to the base class. helpEvent
 * shows a tooltip only when the text is wider than the cell.
 */
#include "TariffsCellDelegate.h"

#include "datafile/TXStringGrid.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QToolTip>

namespace tarvex::gui {
namespace {

// Gives the column description of a cell, or null when the model is not a TXStringGrid or the
// column lies outside 0..ColCount()-1; createEditor then falls back to the default editor.
const TXStringColumn* columnOf(const QModelIndex& index)
{
    const auto* grid = qobject_cast<const TXStringGrid*>(index.model());
    if (!grid || index.column() < 0 || index.column() >= grid->ColCount())
        return nullptr;
    return &grid->Column(index.column());
}

// A line edit with a "..." button beside it.
class EllipsisEditor final : public QWidget
{
    Q_OBJECT
public:
    // Both children are parented to the editor, so they are deleted with it; no margins and no
    // spacing make the pair fill the cell's rectangle.
    explicit EllipsisEditor(QWidget* parent)
        : QWidget(parent), edit(new QLineEdit(this)), button(new QToolButton(this))
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        button->setText(QStringLiteral("..."));
        button->setObjectName(QStringLiteral("btEllipsis"));
        row->addWidget(edit);
        row->addWidget(button);
        // Focus that the view gives the editor goes on to the line edit, so typing lands in the
        // text at once.
        setFocusProxy(edit);
    }
    QLineEdit* edit;
    QToolButton* button;
};

} // namespace

TariffsCellDelegate::TariffsCellDelegate(PeriodPicker pickPeriod, QObject* parent)
    : QStyledItemDelegate(parent), m_pickPeriod(std::move(pickPeriod))
{}

QWidget* TariffsCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const
{
    // The mark column belongs to the program: the applicability check and find write into it.
    if (index.column() == 0)
        return nullptr;
    const TXStringColumn* column = columnOf(index);
    // The picker runs only on a click, with the editor as opener and the current text; a returned
    // period replaces the line edit's text, which reaches the model only when the view commits
    // through setModelData.
    if (column && column->Editor == TXCellEditor::Ellipsis) {
        auto* editor = new EllipsisEditor(parent);
        QLineEdit* edit = editor->edit;
        connect(editor->button, &QToolButton::clicked, editor, [this, editor, edit] {
            if (const auto period = m_pickPeriod(editor, edit->text()))
                edit->setText(*period);
        });
        return editor;
    }
    if (column && column->Editor == TXCellEditor::PickList) {
        auto* box = new QComboBox(parent);
        box->setEditable(true);
        // NoInsert keeps typed text out of the item list without blocking it: the typed text still
        // reaches the model through currentText().
        box->setInsertPolicy(QComboBox::NoInsert);
        box->addItems(column->PickItems);
        return box;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void TariffsCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    // Each custom editor is matched by its own type; anything else, such as the default line edit,
    // is filled by the base class from the same index.
    if (auto* ellipsis = dynamic_cast<EllipsisEditor*>(editor))
        ellipsis->edit->setText(text);
    else if (auto* box = qobject_cast<QComboBox*>(editor))
        box->setEditText(text);
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void TariffsCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                       const QModelIndex& index) const
{
    // For an editable combo box currentText() is the typed text even when it matches no item, so a
    // new vessel type is stored as typed.
    if (auto* ellipsis = dynamic_cast<EllipsisEditor*>(editor))
        model->setData(index, ellipsis->edit->text(), Qt::EditRole);
    else if (auto* box = qobject_cast<QComboBox*>(editor))
        model->setData(index, box->currentText(), Qt::EditRole);
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}

bool TariffsCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                    const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // Only tooltip events are handled here; other help events, such as What's This, keep the base
    // class behaviour.
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    // The cell wraps at spaces and cuts what still does not fit; the tooltip shows every character.
    const int room = option.rect.width() - 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    if (text.isEmpty() || option.fontMetrics.horizontalAdvance(text) <= room) {
        // Hiding and returning true consumes the event, so a tooltip left from another cell does
        // not stay over text that fits.
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), text, view);
    return true;
}

} // namespace tarvex::gui

#include "TariffsCellDelegate.moc"
