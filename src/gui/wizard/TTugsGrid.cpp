#include "TTugsGrid.h"

#include "TTugsGridModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

#include <algorithm>

namespace tarvex::gui {
namespace {

// Numbers only, with "." as the decimal point as the grid stores them.
class NumericDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            static const QRegularExpression number(QStringLiteral("[0-9]*\\.?[0-9]*"));
            line->setValidator(new QRegularExpressionValidator(number, line));
            line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        return editor;
    }
};

} // namespace

TTugsGrid::TTugsGrid(TTugsGridModel* model, QWidget* parent) : QTableView(parent), m_model(model)
{
    setModel(model);
    setItemDelegate(new NumericDelegate(this));
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // The four columns share the width (designed 45, 45, 64 and 40 pixels) so that none is cut off.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // However small the wizard, every title ("Minutes" the widest) stays whole.
    int widest = 40;
    for (int c = 0; c < model->columnCount(); ++c)
        widest = std::max(widest, horizontalHeader()->sectionSizeHint(c));
    horizontalHeader()->setMinimumSectionSize(widest);
    // The row numbers' column takes its part too (two digits: a grid of ten tugs and more).
    const int numbers = std::max(verticalHeader()->sizeHint().width(),
                                 fontMetrics().horizontalAdvance(QStringLiteral("99")) + 10);
    setMinimumWidth(widest * model->columnCount() + numbers + 2 * frameWidth());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Typing over a cell edits it; a cell reached with the keyboard is not opened by itself, so that Tab
    // leaves the grid instead of walking its cells for ever.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
}

void TTugsGrid::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    const int row = currentIndex().isValid() ? currentIndex().row() : 0;
    if (event->key() == Qt::Key_Insert && mods == Qt::ControlModifier) {
        m_model->insertTugRow(row + 1);
        setCurrentIndex(m_model->index(row + 1, 0));
        return;
    }
    if (event->key() == Qt::Key_Insert && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        m_model->insertTugRow(row);
        setCurrentIndex(m_model->index(row, 0));
        return;
    }
    if (event->key() == Qt::Key_Delete && mods == Qt::ControlModifier) {
        m_model->deleteTugRow(row);
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace tarvex::gui

#include "TTugsGrid.moc"
