/*
 * Builds the proforma content settings tab. On the left is a white framed page drawing whose
 * clickable labels stand for the printed parts. On the right is a stacked editor that shows one
 * part's memo, font button and options at a time. kParts ties each Part value, by its index, to
 * the object names of that part's print box, memo, font button, font dialog, small button and
 * title, so the page rows, the editors and the label colouring all read the same entry. A click on
 * a part label or its small button calls showPart, while the title and page-number rows emit
 * signals instead. Model changes to "cbfPrint..." settings recolour the labels through
 * refreshLabels.
 */
#include "TProformaContentTab.h"

#include "SettingsBinder.h"
#include "SettingsControls.h"
#include "widgets/TClickLabel.h"

#include "settings/SettingsModel.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::gui {

using C = SettingsControls;

namespace {

// The names and texts of one part. refreshLabels reads printBox back from the model as a setting
// name, so it has to be the same name that the part's check box is bound under.
struct PartInfo
{
    const char* printBox;
    const char* printHint;
    const char* memo;
    const char* fontButton;
    const char* fontDialog;
    const char* smallButton;
    const char* smallHint;
    const char* title;
};

// In the order of TProformaContentTab::Part.
const PartInfo kParts[5] = {
    {"cbfPrintINTR", "Enables printing the Introduction", "mmINTR", "btIntrFont", "IntrFontDlg", "bbtDAIntr",
     "Set the Introduction text", "Introduction"},
    {"cbfPrintITEM", "Enables printing all the tariffs used in calculation", "mmITEM", "btItemFont",
     "ItemFontDlg", "bbtDAItem", "Set the text of every tariff applied", "Every tariff applied"},
    {"cbfPrintSECT", "Enables printing every tariff section sub-total", "mmSECT", "btSectFont", "SectFontDlg",
     "bbtDASect", "Set the text of the section sub-totals and the Grand Total",
     "Tariffs section sub-total and Grand Total"},
    {"cbfPrintNOTE", "Enables printing the Note text", "mmNOTE", "btNoteFont", "NoteFontDlg", "bbtDANote",
     "Set the Note text", "Note text"},
    {"cbfPrintENDG", "Enables printing the Ending text", "mmENDG", "btEndgFont", "EndgFontDlg", "bbtDAEndg",
     "Set the Ending text", "Ending"},
};

// Used both for parts whose print box is checked and for the title and page-number rows, which are
// always shown as printed.
const QColor kPrintedColour(0, 0, 128); // navy

// Finds a descendant of `parent` by object name, or returns null when there is none.
// buildPageDrawing uses it to reach the small buttons that addPrintOptionsRow created without
// returning them.
template <typename T>
T* child(QWidget* parent, const char* name)
{
    return parent->findChild<T*>(QString::fromLatin1(name));
}

// The explanation shown across the bottom of the tab, under both the page drawing and the part
// editor.
const QString kInfo = QStringLiteral(
    "Click on a part of the page (or on its small button) to edit its text, its font and its options; the "
    "box "
    "beside a part prints it (navy: printed, grey: not printed). Click on \"Proforma D/A\" for the title "
    "printed on every page and on \"page #\" for the page number format. The texts between << and >>, such "
    "as <<VESSEL_NAME>>, <<USER_NAME>> or <<AGENCY_NAME>>, are replaced by the values of the calculation.");

} // namespace

TProformaContentTab::TProformaContentTab(SettingsBinder& binder, QWidget* parent)
    : QWidget(parent), m_binder(binder)
{
    setObjectName(QStringLiteral("tsProformaContent"));
    auto* layout = new QGridLayout(this);

    // The page drawing is built first because addPartRows fills m_partLabels, and refreshLabels
    // below colours those labels.
    layout->addWidget(buildPageDrawing(), 0, 0);
    auto* editor = new QVBoxLayout;
    m_partTitle = new QLabel(this);
    m_partTitle->setObjectName(QStringLiteral("lblPartShown"));
    QFont bold = m_partTitle->font();
    bold.setBold(true);
    m_partTitle->setFont(bold);
    editor->addWidget(m_partTitle);
    // m_parts must exist before buildPartEditor runs, because every editor is created as its
    // child.
    m_parts = new QStackedWidget(this);
    m_parts->setObjectName(QStringLiteral("pnlParts"));
    // One stack page per Part, added in enum order, so the stack index equals
    // static_cast<int>(Part). showPart and shownPart rely on this.
    for (int part = 0; part < 5; ++part)
        m_parts->addWidget(buildPartEditor(part));
    editor->addWidget(m_parts, 1);
    layout->addLayout(editor, 0, 1);

    m_btBackDefault = C::button(this, "btBackDefault", QStringLiteral("Back to &Default"),
                                QStringLiteral("The default texts, fonts and printed parts"));
    connect(m_btBackDefault, &QPushButton::clicked, this, [this] { m_binder.model().backToDefault(); });
    layout->addWidget(m_btBackDefault, 1, 0);
    QPlainTextEdit* info = C::explanation(this, "mmInfoPDA", kInfo);
    info->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Room for six text lines plus both frame edges and 8 pixels. For example, a line spacing of
    // 16 and a frame of 1 gives 96 + 2 + 8 = 106.
    info->setFixedHeight(info->fontMetrics().lineSpacing() * 6 + 2 * info->frameWidth() + 8);
    layout->addWidget(info, 2, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(0, 1);

    // Only the print boxes change label colours, so other settings changes are ignored here.
    connect(&m_binder.model(), &settings::SettingsModel::valueChanged, this, [this](const QString& name) {
        if (name.startsWith(QLatin1String("cbfPrint")))
            refreshLabels();
    });
    // The first colouring comes straight from the model, because no valueChanged signal has
    // arrived yet.
    refreshLabels();
    showPart(Part::Introduction);
}

TClickLabel* TProformaContentTab::partLabel(QWidget* parent, const char* name, const QString& caption)
{
    auto* label = new TClickLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// A "..." button sized to the width of four dots plus 10 and to the font height plus 6, so it
// stays small beside the labels.
QPushButton* TProformaContentTab::smallButton(QWidget* parent, const char* name, const QString& hint)
{
    QPushButton* button = C::button(parent, name, QStringLiteral("..."), hint);
    button->setFixedSize(button->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 10,
                         button->fontMetrics().height() + 6);
    return button;
}

// Rows of the page grid: the title goes in row 0, and the seven part labels go in rows 1 to 7.
// addPartRows returns 8; that empty row 8 takes the stretch, which pushes "page #" down to row 9.
// Column 0 holds print boxes, column 1 labels and column 2 small buttons.
QWidget* TProformaContentTab::buildPageDrawing()
{
    auto* page = new QFrame(this);
    page->setObjectName(QStringLiteral("pnlPage"));
    page->setFrameShape(QFrame::Box);
    // Auto-fill with a white Window colour makes the frame look like paper, whatever the style's
    // background is.
    page->setAutoFillBackground(true);
    QPalette paper = page->palette();
    paper.setColor(QPalette::Window, Qt::white);
    page->setPalette(paper);
    auto* grid = new QGridLayout(page);
    grid->setVerticalSpacing(10);

    TClickLabel* title = addPrintOptionsRow(grid, 0, "lblTITLE", QStringLiteral("Proforma D/A"), "bbtDATitle",
                                            QStringLiteral("Set Proforma title"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSize(titleFont.pointSize() + 2);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    connect(title, &TClickLabel::clicked, this, &TProformaContentTab::titleClicked);
    // child() finds the button because addPrintOptionsRow parents it to this page.
    connect(child<QPushButton>(page, "bbtDATitle"), &QPushButton::clicked, this,
            &TProformaContentTab::titleClicked);

    const int last = addPartRows(grid, 1);
    grid->setRowStretch(last, 1);

    TClickLabel* pageNo = addPrintOptionsRow(grid, last + 1, "lblPageNo", QStringLiteral("page #"),
                                             "bbtDAPageNo", QStringLiteral("Set Page Number format"));
    pageNo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(pageNo, &TClickLabel::clicked, this, &TProformaContentTab::pageNumberClicked);
    connect(child<QPushButton>(page, "bbtDAPageNo"), &QPushButton::clicked, this,
            &TProformaContentTab::pageNumberClicked);
    grid->setColumnStretch(1, 1);
    return page;
}

// "Proforma D/A" and "page #": always printed (navy), with their small buttons.
TClickLabel* TProformaContentTab::addPrintOptionsRow(QGridLayout* grid, int row, const char* name,
                                                     const QString& caption, const char* buttonName,
                                                     const QString& hint)
{
    // The grid was created on the page frame, so its parent widget is the page that owns every
    // label and button of the row.
    QWidget* page = grid->parentWidget();
    TClickLabel* label = partLabel(page, name, caption);
    QPalette navy = label->palette();
    navy.setColor(QPalette::WindowText, kPrintedColour);
    label->setPalette(navy);
    grid->addWidget(label, row, 1);
    grid->addWidget(smallButton(page, buttonName, hint), row, 2);
    return label;
}

// The parts from the introduction to the ending, one row per label, from `firstRow`: the part's print box
// and small button beside its first label. Returns the row after them.
int TProformaContentTab::addPartRows(QGridLayout* grid, int firstRow)
{
    QWidget* page = grid->parentWidget();
    // Items and Sections each take two labels. Only the row marked `first` gets the print box and
    // the small button, but every label of a part goes into m_partLabels, so both labels are
    // recoloured together.
    const struct
    {
        Part part;
        const char* name;
        const char* caption;
        bool first; // the row that carries the part's box and button
    } rows[] = {{Part::Introduction, "lblINTR", "Introduction", true},
                {Part::Items, "lblITEM1", "every tariff applied", true},
                {Part::Items, "lblITEM2", "... other tariffs applied", false},
                {Part::Sections, "lblSECT1", "Tariffs section/sub-total", true},
                {Part::Sections, "lblSECT2", "Grand Total", false},
                {Part::Note, "lblNOTE", "Note text", true},
                {Part::Ending, "lblENDG", "Ending", true}};
    int r = firstRow;
    for (const auto& row : rows) {
        const int p = static_cast<int>(row.part);
        // kParts is indexed by the Part value, so kParts has to stay in the enum's order.
        const PartInfo& info = kParts[p];
        TClickLabel* label = partLabel(page, row.name, QString::fromLatin1(row.caption));
        connect(label, &TClickLabel::clicked, this, [this, part = row.part] { showPart(part); });
        m_partLabels.at(static_cast<size_t>(p)).append(label);
        grid->addWidget(label, r, 1);
        if (row.first) {
            // The print box has no caption: its label is the part label in column 1 of the same
            // row.
            grid->addWidget(
                C::checkBox(m_binder, page, info.printBox, QString(), QString::fromLatin1(info.printHint)), r,
                0);
            QPushButton* button = smallButton(page, info.smallButton, QString::fromLatin1(info.smallHint));
            connect(button, &QPushButton::clicked, this, [this, part = row.part] { showPart(part); });
            grid->addWidget(button, r, 2);
        }
        ++r;
    }
    return r;
}

// Each editor holds the part's memo, which takes all the spare height, then a font row. Items and
// Sections also get their extra option boxes.
QWidget* TProformaContentTab::buildPartEditor(int part)
{
    const PartInfo& info = kParts[part];
    auto* editor = new QWidget(m_parts);
    auto* layout = new QVBoxLayout(editor);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(C::memo(m_binder, editor, info.memo), 1);

    auto* fontRow = new QHBoxLayout;
    auto* fontLabel = new QLabel(QStringLiteral("Font:"), editor);
    QPushButton* font =
        C::button(editor, info.fontButton, QString(), QStringLiteral("Choose the font of this part"));
    fontLabel->setBuddy(font);
    // The font button is handed to the binder under the part's fontDialog name, such as
    // "IntrFontDlg" for the Introduction.
    m_binder.bindFont(font, QString::fromLatin1(info.fontDialog));
    fontRow->addWidget(fontLabel);
    fontRow->addWidget(font);
    fontRow->addStretch(1);
    layout->addLayout(fontRow);

    if (static_cast<Part>(part) == Part::Items) {
        layout->addWidget(C::checkBox(m_binder, editor, "cbfExplicitFormula",
                                      QStringLiteral("Explicit formula terms values")));
        layout->addWidget(
            C::checkBox(m_binder, editor, "cbfPrintBasis", QStringLiteral("Print the basis of each line")));
    } else if (static_cast<Part>(part) == Part::Sections) {
        layout->addWidget(
            C::checkBox(m_binder, editor, "cbfSectAsTitle", QStringLiteral("Print section as title")));
        layout->addWidget(
            C::checkBox(m_binder, editor, "cbfSectRightAlign", QStringLiteral("Print align to right")));
        layout->addWidget(
            C::checkBox(m_binder, editor, "cbfSectPrintZero", QStringLiteral("Print zero sub-totals")));
        layout->addWidget(
            C::checkBox(m_binder, editor, "cbfPrintChart", QStringLiteral("Print the cost breakdown chart")));
    }
    return editor;
}

// Switches the stack page and the bold title together, so the title always names the part being
// edited.
void TProformaContentTab::showPart(Part part)
{
    const int p = static_cast<int>(part);
    m_parts->setCurrentIndex(p);
    m_partTitle->setText(QString::fromLatin1(kParts[p].title));
}

TProformaContentTab::Part TProformaContentTab::shownPart() const
{
    // Casts the stack index straight back, which holds because the pages were added in enum order.
    return static_cast<Part>(m_parts->currentIndex());
}

// For each part, a checked print box gives every label of that part navy. Otherwise the labels
// take the page's Dark colour, so unchecking "cbfPrintSECT" greys both "Tariffs section/sub-total"
// and "Grand Total".
void TProformaContentTab::refreshLabels()
{
    const settings::SettingsModel& model = m_binder.model();
    for (int p = 0; p < 5; ++p) {
        const bool printed = model.isChecked(QString::fromLatin1(kParts[p].printBox));
        for (QLabel* label : m_partLabels.at(static_cast<size_t>(p))) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText,
                             printed ? kPrintedColour
                                     : label->parentWidget()->palette().color(QPalette::Dark));
            label->setPalette(palette);
        }
    }
}

} // namespace tarvex::gui
