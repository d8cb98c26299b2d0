/*
 * Each test shrinks a window as far as it will go and then checks, from viewport geometry, that
 * what it shows still fits. The windows are the tariffs window, the expression parser's error
 * window and the call wizard, and the checks cover rows, columns, header sections and a currency
 * box. Every test builds its own Program. cleanup wipes QSettings afterwards, so a window
 * placement saved by one test never reaches the next. The tariffs test also stores a placement
 * shorter than one row and then opens a second Program, so the window must grow that stored size
 * when it reopens.
 */
#include "GuiTestMain.h"
#include "ProgramFixture.h"
#include "WizardFixture.h"

#include "editor/TFmExprParser.h"
#include "tariffs/TFmTariffs.h"
#include "wizard/TSectionPage.h"
#include "wizard/TTotalsPage.h"
#include "wizard/TTugsGrid.h"
#include "wizard/TTugsPanel.h"

#include "settings/RegistryIni.h"
#include "settings/WindowPlacement.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

using namespace tarvex;
using namespace tarvex::gui;
using namespace tarvex::gui::test;

namespace {

// Whether the first data row of the shown section lies whole inside the view (row 0 holds the titles and
// is hidden), with room for the next one to start.
bool firstRowsReadable(QTableView* view)
{
    // A negative position means row 1 has scrolled above the top. The sum asks for row 1 whole
    // plus half of row 2: with 20 px rows starting at y = 0, the viewport must be at least 30 px
    // high.
    return view->rowViewportPosition(1) >= 0 &&
           view->rowViewportPosition(1) + view->rowHeight(1) + view->rowHeight(2) / 2 <=
               view->viewport()->height();
}

// Made as small as the window allows.
void shrink(QWidget& window)
{
    // A 40x40 request is below any minimum, so Qt clamps it to the window's minimum size.
    // processEvents lets layouts and resize events finish before any geometry is read.
    window.resize(40, 40);
    QCoreApplication::processEvents();
}

} // namespace

// However small the operator drags a window, what it shows stays readable, and it reopens so.
class SmallestSizeTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!defaultTariffsBuilt())
            QSKIP("the default tariffs are not built");
    }
    // Without this, the FmTariffs placement written in the tariffs test would stay in QSettings
    // for the tests that follow.
    void cleanup() { QSettings().clear(); }

    void theTariffsWindowKeepsRowsInSight()
    {
        {
            // The inner block destroys the first Program before the placement below is written and
            // a second Program opens.
            Program p;
            TFmTariffs& window = *p.windows.FmTariffs();
            window.show();
            QVERIFY(tarvex::test::settled(window));
            shrink(window);
            // On failure, the message gives the size the window actually reached.
            QVERIFY2(firstRowsReadable(window.gridView(0)),
                     qPrintable(QStringLiteral("%1x%2").arg(window.width()).arg(window.height())));
            window.close();
        }
        // A size kept from before (less than one row) reopens readable.
        settings::WindowPlacement::save(settings::RegistryIni::windowKey(QStringLiteral("FmTariffs")),
                                        {QRect(20, 20, 793, 178), settings::WindowShowState::Normal});
        Program p;
        TFmTariffs& window = *p.windows.FmTariffs();
        window.show();
        QVERIFY(tarvex::test::settled(window));
        // 178 is the stored height, and the reopened window must have grown past it.
        QVERIFY(window.height() > 178);
        QVERIFY(firstRowsReadable(window.gridView(0)));
    }

    void theErrorWindowKeepsItsColumnsInSight()
    {
        Program p;
        TFmExprParser& window = *p.windows.FmExprParser();
        window.show();
        QVERIFY(tarvex::test::settled(window));
        // This is a fixed small size rather than shrink, so the checks below apply at 188x120.
        window.resize(188, 120);
        QCoreApplication::processEvents();
        QTableWidget* errors = window.findChild<QTableWidget*>(QStringLiteral("xsgErrors"));
        QVERIFY(errors);
        const int expression = errors->columnCount() - 1;
        QVERIFY(errors->columnViewportPosition(expression) + 100 <= errors->viewport()->width());
        QVERIFY(errors->viewport()->height() >= 2 * errors->rowHeight(0));
        window.close();
    }

    // At the wizard's smallest size the tugs titles and the second currency box are whole.
    void theWizardsSmallestSizeCutsNothing()
    {
        Program p;
        calculateDA(p, [&] {
            TFmCallWzd& w = p.wizard();
            // The fourth sample vessel is typed in. The five N mnemonics must land on page 5, as
            // the QCOMPARE checks.
            typeCall(w, sampleVessels().at(3));
            for (int i = 0; i < 5; ++i)
                pressMnemonic(&w, Qt::Key_N);
            QCOMPARE(w.pageIndex(), 5);
            shrink(w);
            // In each dimension, the window may not go below the larger of minimumSize and
            // minimumSizeHint.
            QCOMPARE(w.size(), w.minimumSize().expandedTo(w.minimumSizeHint()));
            for (TTugsGrid* grid : {w.sectionPage(calc::section::TugsMooring)->tugsPanel()->xsgTugs()}) {
                QHeaderView* header = grid->horizontalHeader();
                for (int c = 0; c < header->count(); ++c) {
                    const QString title = grid->model()->headerData(c, Qt::Horizontal).toString();
                    // Each column must be at least as wide as its header's size hint, and its
                    // right edge must lie inside the viewport. The column title in the message
                    // names the one that fails.
                    QVERIFY2(header->sectionSize(c) >= header->sectionSizeHint(c), qPrintable(title));
                    QVERIFY2(header->sectionViewportPosition(c) + header->sectionSize(c) <=
                                 grid->viewport()->width(),
                             qPrintable(title));
                }
            }
            walkToTotals(w);
            shrink(w);
            QLineEdit* second = w.totalsPage()->efSecondCurrency();
            // The box must be at least as wide as four W characters in its own font.
            QVERIFY2(second->width() >= second->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")),
                     qPrintable(QString::number(second->width())));
        });
    }
};

TARVEX_GUI_TEST_MAIN(SmallestSizeTest)
#include "SmallestSizeTest.moc"
