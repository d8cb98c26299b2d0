/*
 * Shows two issued proformas' sheet texts side by side in a dialog. The constructor lines both
 * sheets up with LineDiff, comparing copies without the second-currency amounts. sheetView then
 * turns each side into a read-only, fixed-width QTextEdit with one text block per diff row. It
 * counts the highlighted rows into m_leftChanges and m_rightChanges. The two views' vertical and
 * horizontal scroll bars are cross-connected so they move as one, and a label under them reports
 * both counts.
 */
#include "TFmHistoryCompare.h"

#include "LineDiff.h"

#include "history/HistoryStore.h"
#include "proforma/ProformaText.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>

namespace tarvex::gui {
namespace {

// Heading over each side: the record's number, vessel and issue time, converted to local time and
// shown year first down to the minute.
QString caption(const history::IssuedProforma& issued)
{
    return QStringLiteral("No. ") + QString::number(issued.id) + QStringLiteral(", ") + issued.vessel +
           QStringLiteral(", issued ") +
           issued.issuedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// One side of the comparison, row by row: the side's line, or an empty line where only the other side has
// one; the side's lines without a counterpart highlighted.
QTextEdit* sheetView(const QStringList& lines, const LineDiff& diff, bool leftSide, int* changes,
                     QWidget* parent)
{
    auto* view = new QTextEdit(parent);
    view->setReadOnly(true);
    view->setLineWrapMode(QTextEdit::NoWrap);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QStringList shown;
    std::vector<bool> marked;
    for (const LineDiff::Row& row : diff.rows) {
        // A negative index means this side has no line at this row. It is shown as an empty line,
        // so both views get the same number of rows and matching rows stay level.
        const int index = leftSide ? row.left : row.right;
        shown.append(index >= 0 ? lines.at(index) : QString());
        // The changed flags are indexed by the side's own line number, not by row, hence the
        // lookup through index. Padding rows are never marked.
        marked.push_back(index >= 0 && (leftSide ? diff.leftChanged : diff.rightChanged)[std::size_t(index)]);
    }
    // Joining with '\n' gives one text block per row, which the block walk below relies on to pair
    // marked[i] with the i-th block.
    view->setPlainText(shown.join(QLatin1Char('\n')));
    QList<QTextEdit::ExtraSelection> marks;
    QTextBlock block = view->document()->firstBlock();
    // Flags and blocks advance together; the isValid check ends the walk if the document holds
    // fewer blocks than there are flags.
    for (std::size_t i = 0; i < marked.size() && block.isValid(); ++i, block = block.next()) {
        if (!marked[i])
            continue;
        QTextEdit::ExtraSelection mark;
        // FullWidthSelection paints the whole width of the view, past the text's end, so short and
        // empty lines still show the highlight.
        mark.cursor = QTextCursor(block);
        mark.format.setBackground(TFmHistoryCompare::changedColour());
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        marks.append(mark);
        // The caller's counter is incremented, not set, so it must start at zero; the members do.
        ++*changes;
    }
    // Extra selections colour the lines without touching the document text, so the text stays
    // exactly as issued.
    view->setExtraSelections(marks);
    return view;
}

} // namespace

QColor TFmHistoryCompare::changedColour()
{
    // A pale yellow, given as RGB. It is a static so the views and any caller share one value.
    return QColor(255, 236, 153);
}

TFmHistoryCompare::TFmHistoryCompare(const history::IssuedProforma& left,
                                     const history::IssuedProforma& right, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FmHistoryCompare"));
    setWindowTitle(QStringLiteral("Compare issued proformas"));
    // The full texts are shown; only the comparable copies built below go into the diff.
    const QStringList leftLines = left.sheet().texts();
    const QStringList rightLines = right.sheet().texts();
    const auto codeOf = [](const history::IssuedProforma& issued) {
        // A proforma with no second currency passes an empty code.
        return issued.secondCurrency ? issued.secondCurrency->code() : QString();
    };
    // The amounts in a second currency follow from the amounts and the rate: compared without them.
    const LineDiff diff = LineDiff::compare(LineDiff::comparable(leftLines, codeOf(left)),
                                            LineDiff::comparable(rightLines, codeOf(right)));
    m_left = sheetView(leftLines, diff, true, &m_leftChanges, this);
    m_left->setObjectName(QStringLiteral("memLeft"));
    m_right = sheetView(rightLines, diff, false, &m_rightChanges, this);
    m_right->setObjectName(QStringLiteral("memRight"));
    // The links run both ways without looping: QScrollBar emits valueChanged only when the value
    // actually changes.
    connect(m_left->verticalScrollBar(), &QScrollBar::valueChanged, m_right->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(m_right->verticalScrollBar(), &QScrollBar::valueChanged, m_left->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(m_left->horizontalScrollBar(), &QScrollBar::valueChanged, m_right->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(m_right->horizontalScrollBar(), &QScrollBar::valueChanged, m_left->horizontalScrollBar(),
            &QScrollBar::setValue);

    // The counts can differ, since a line with no counterpart adds to one side only. The label is
    // built after both sheetView calls so both counts are final.
    auto* summary = new QLabel(QString::number(m_leftChanges) + QStringLiteral(" line(s) on the left and ") +
                                   QString::number(m_rightChanges) +
                                   QStringLiteral(" on the right differ (highlighted)."),
                               this);
    summary->setObjectName(QStringLiteral("lblSummary"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close maps to the rejected signal, so the dialog always ends through reject.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(caption(left), this), 0, 0);
    grid->addWidget(new QLabel(caption(right), this), 0, 1);
    grid->addWidget(m_left, 1, 0);
    grid->addWidget(m_right, 1, 1);
    grid->addWidget(summary, 2, 0, 1, 2);
    grid->addWidget(buttons, 3, 0, 1, 2);
    resize(1100, 640);
}

} // namespace tarvex::gui
