/*
 * Shows a formula check result as one of two read-only tables: the errors table or the values
 * table, with a read-only text box under the values table that explains the current row's fee.
 * setErrors and setValues refill their table and leave column 0 blank and the code in column 1.
 * setBases stores one basis per value row, and showBasisOfRow shows the matching one whenever the
 * values table's current cell changes. markAgreed rewrites remarks of rows that already exist, so
 * it must follow setValues. "&View tariff" and a double-click pass the current row's code of
 * whichever table showList last showed to the viewer given to setTariffViewer.
 */
#include "TFmExprParser.h"

#include "calc/FeeBasisText.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::gui {
namespace {

// A column never narrower than its title.
void fitTitles(QTableWidget* list)
{
    // sectionSizeHint is the width the title text needs, so a set width narrower than its title is
    // raised and a wider one is kept; the "N" column's 20 px grows only if "N" needs more.
    QHeaderView* header = list->horizontalHeader();
    for (int c = 0; c < list->columnCount(); ++c)
        header->resizeSection(c, std::max(header->sectionSize(c), header->sectionSizeHint(c)));
}

// Row 1, column 1 current, nothing selected: a selected row would draw its texts in the selection's colours
// and hide the red of the error message.
void makeFirstRowCurrent(QTableWidget* list)
{
    list->clearSelection();
    // NoUpdate makes the cell current without selecting it; column 1 is the code column that
    // currentCode reads.
    list->setCurrentCell(0, 1, QItemSelectionModel::NoUpdate);
}

// The flags leave out ItemIsEditable, so a cell is read-only even apart from the table's edit
// triggers. Callers pass only the horizontal alignment, and vertical centring is always added.
QTableWidgetItem* cellItem(const QString& text, bool bold = false, Qt::Alignment align = Qt::AlignLeft)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(align | Qt::AlignVCenter);
    if (bold) {
        QFont f = item->font();
        f.setBold(true);
        item->setFont(f);
    }
    return item;
}

} // namespace

TFmExprParser::TFmExprParser(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FmExprParser"));
    setWindowTitle(QStringLiteral("Expression Parser"));
    m_xsgErrors = makeList(QStringLiteral("xsgErrors"),
                           {QStringLiteral("N"), QStringLiteral("Tariff code"),
                            QStringLiteral("Error message"), QStringLiteral("Expression before parsing")},
                           {12, 65, 145, 396});
    m_xsgValues = makeList(QStringLiteral("xsgValues"),
                           {QStringLiteral("N"), QStringLiteral("Tariff code"), QStringLiteral("Value"),
                            QStringLiteral("Min/Max"), QStringLiteral("Remark"),
                            QStringLiteral("Expression before parsing")},
                           {12, 65, 73, 97, 160, 396});
    // Only showList(true) makes the values table and the basis box visible.
    m_xsgValues->hide();
    m_memoBasis = new QPlainTextEdit(this);
    m_memoBasis->setObjectName(QStringLiteral("memoBasis"));
    m_memoBasis->setReadOnly(true);
    m_memoBasis->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memoBasis->setToolTip(QStringLiteral("How the fee of the line under the cursor was reached"));
    // Room for every line of a basis without a scroll bar.
    m_memoBasis->setFixedHeight(m_memoBasis->fontMetrics().lineSpacing() * 10 +
                                2 * m_memoBasis->frameWidth() + 8);
    m_memoBasis->hide();
    m_btViewTariff = new QPushButton(QStringLiteral("&View tariff"), this);
    m_btViewTariff->setObjectName(QStringLiteral("btViewTariff"));
    m_btViewTariff->setToolTip(QStringLiteral("Or double-click on tariff code to view the tariff formula."));
    // Stays disabled until setTariffViewer supplies a non-empty viewer.
    m_btViewTariff->setEnabled(false);
    m_btClose = new QPushButton(QStringLiteral("Cl&ose"), this);
    m_btClose->setObjectName(QStringLiteral("btClose"));
    m_btClose->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_btViewTariff);
    buttons->addStretch(1);
    buttons->addWidget(m_btClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_xsgErrors, 1);
    layout->addWidget(m_xsgValues, 1);
    layout->addWidget(m_memoBasis);
    layout->addLayout(buttons);
    resize(760, 320);

    connect(m_btClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btViewTariff, &QPushButton::clicked, this, &TFmExprParser::btViewTariffClick);
    for (QTableWidget* list : {m_xsgErrors, m_xsgValues})
        connect(list, &QTableWidget::cellDoubleClicked, this, [this] { btViewTariffClick(); });
    connect(m_xsgValues, &QTableWidget::currentCellChanged, this, [this](int row) { showBasisOfRow(row); });
    // Both tables start with one empty row whose code cell is current.
    setErrors({});
    setValues({});
}

QTableWidget* TFmExprParser::makeList(const QString& name, const QStringList& titles,
                                      const QList<int>& widths)
{
    auto* list = new QTableWidget(1, static_cast<int>(titles.size()), this);
    list->setObjectName(name);
    list->setHorizontalHeaderLabels(titles);
    list->verticalHeader()->hide();
    list->setAlternatingRowColors(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    list->horizontalHeader()->setStretchLastSection(true);
    for (int c = 0; c < widths.size(); ++c)
        list->setColumnWidth(c, widths.at(c) + (c == 0 ? 8 : 0));
    fitTitles(list);
    // The window is never made smaller than the columns before the expression, a part of the
    // expression and three rows.
    int before = 0;
    // Stops before the last column, the stretched expression column; with the given widths the
    // errors table adds 20+65+145 = 230, and its minimum width is 390 plus two frames.
    for (int c = 0; c + 1 < list->columnCount(); ++c)
        before += list->columnWidth(c);
    const int row = list->verticalHeader()->defaultSectionSize();
    list->setMinimumSize(before + 160 + 2 * list->frameWidth(),
                         list->horizontalHeader()->sizeHint().height() + 3 * row + 2 * list->frameWidth());
    return list;
}

void TFmExprParser::setErrors(const QList<calc::FormulaCheckLists::Error>& errors)
{
    m_xsgErrors->clearContents();
    // clearContents drops the items but keeps the titles; the row count never goes below 1, so no
    // errors gives one empty row and three errors give three rows.
    m_xsgErrors->setRowCount(qMax(1, static_cast<int>(errors.size())));
    for (int r = 0; r < errors.size(); ++r) {
        const calc::FormulaCheckLists::Error& e = errors.at(r);
        m_xsgErrors->setItem(r, 1, cellItem(e.code, true));
        QTableWidgetItem* message = cellItem(e.message);
        message->setForeground(Qt::red);
        m_xsgErrors->setItem(r, 2, message);
        m_xsgErrors->setItem(r, 3, cellItem(e.expression));
    }
    makeFirstRowCurrent(m_xsgErrors);
}

void TFmExprParser::setValues(const QList<calc::FormulaCheckLists::Value>& values)
{
    m_xsgValues->clearContents();
    m_xsgValues->setRowCount(qMax(1, static_cast<int>(values.size())));
    for (int r = 0; r < values.size(); ++r) {
        const calc::FormulaCheckLists::Value& v = values.at(r);
        m_xsgValues->setItem(r, 1, cellItem(v.code, true));
        // The fee is bold and right-aligned; column 0 is never filled.
        m_xsgValues->setItem(r, 2, cellItem(v.fee, true, Qt::AlignRight));
        m_xsgValues->setItem(r, 3, cellItem(v.notLess));
        m_xsgValues->setItem(r, 4, cellItem(v.remark));
        m_xsgValues->setItem(r, 5, cellItem(v.expression));
    }
    makeFirstRowCurrent(m_xsgValues);
}

void TFmExprParser::setBases(const QList<calc::FeeBasis>& bases)
{
    m_bases = bases;
    // Bases can arrive after the rows, so the basis of the row already current is shown again at
    // once.
    showBasisOfRow(m_xsgValues->currentRow());
}

void TFmExprParser::showBasisOfRow(int row)
{
    // The one empty row of an empty table has no code item, which gives a null here.
    const QTableWidgetItem* code = row < 0 ? nullptr : m_xsgValues->item(row, 1);
    // A row's basis is the one of its code in the same position; nothing when they disagree.
    if (!code || row >= m_bases.size() || m_bases.at(row).code != code->text()) {
        m_memoBasis->setPlainText(QString());
        return;
    }
    // Each detail line of the basis is one line of the box, which does not wrap.
    m_memoBasis->setPlainText(calc::FeeBasisText::details(m_bases.at(row)).join(QLatin1Char('\n')));
}

QString TFmExprParser::agreedText(const calc::AgreedLine& line)
{
    QString text = QStringLiteral("agreed: ") + line.rule.scope + QLatin1Char(' ') +
                   principals::ruleKindName(line.rule.kind) + QLatin1Char(' ') + line.rule.value;
    // The validity is added in brackets only when it is not empty.
    if (!line.rule.validity.isEmpty())
        text += QStringLiteral(" (") + line.rule.validity + QLatin1Char(')');
    return text + QStringLiteral(", tariff ") + line.tariffFee;
}

void TFmExprParser::markAgreed(const QList<calc::AgreedLine>& lines)
{
    for (int r = 0; r < m_xsgValues->rowCount(); ++r) {
        const QTableWidgetItem* code = m_xsgValues->item(r, 1);
        // Rows without a code item, such as the empty row, are skipped.
        if (!code)
            continue;
        for (const calc::AgreedLine& line : lines) {
            if (line.code != code->text())
                continue;
            const QTableWidgetItem* remark = m_xsgValues->item(r, 4);
            const QString before = remark ? remark->text() : QString();
            // An existing remark is kept and the agreed text is appended after "; ". Calling this
            // again on the same rows appends a second mark, because the first one is now part of
            // `before`.
            QTableWidgetItem* marked = cellItem(
                before.isEmpty() ? agreedText(line) : before + QStringLiteral("; ") + agreedText(line));
            marked->setForeground(QColor(0, 0, 160));
            marked->setToolTip(agreedText(line));
            m_xsgValues->setItem(r, 4, marked);
            // Only the first agreed line with the row's code is applied.
            break;
        }
    }
}

void TFmExprParser::showList(bool values, const QString& caption)
{
    setWindowTitle(caption);
    // currentCode reads this flag to decide which table's current row it uses.
    m_valuesShown = values;
    m_xsgValues->setVisible(values);
    m_memoBasis->setVisible(values);
    // The value list keeps its rows beside the basis below it.
    if (values && height() < m_memoBasis->height() + 320)
        resize(width(), m_memoBasis->height() + 320);
    m_xsgErrors->setVisible(!values);
    QTableWidget* shown = values ? m_xsgValues : m_xsgErrors;
    // The table is polished before fitTitles so that the title size hints are measured with its
    // style applied.
    shown->ensurePolished();
    fitTitles(shown);
    shown->setFocus();
    // showModal, when set, replaces the blocking exec.
    if (showModal)
        showModal(*this);
    else
        exec();
}

void TFmExprParser::ShowErrors(const QString& caption)
{
    showList(false, caption);
}

void TFmExprParser::ShowValues(const QString& caption)
{
    showList(true, caption);
}

void TFmExprParser::setTariffViewer(std::function<void(const QString&)> viewer)
{
    m_viewer = std::move(viewer);
    m_btViewTariff->setEnabled(bool(m_viewer));
}

QString TFmExprParser::currentCode() const
{
    // An empty row, or no current row, gives an empty code; the viewer is still called with it.
    const QTableWidget* list = m_valuesShown ? m_xsgValues : m_xsgErrors;
    const int row = list->currentRow();
    const QTableWidgetItem* item = row < 0 ? nullptr : list->item(row, 1);
    return item ? item->text() : QString();
}

void TFmExprParser::btViewTariffClick()
{
    if (m_viewer)
        m_viewer(currentCode());
}

} // namespace tarvex::gui
