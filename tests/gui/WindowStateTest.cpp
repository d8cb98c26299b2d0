/*
 * Tests how window position and state, control values, grid column widths and recent-text lists
 * are written to QSettings and read back. Each test saves through one object, destroys it, then
 * loads into a fresh one, so only what reached the settings survives. cleanup() clears QSettings
 * after every test so none sees another's keys. Keys given in backslash form come out in QSettings
 * as slash paths starting at "1.00", with a Position or Values group, and the tests read those
 * paths directly to pin the stored form.
 */
#include "GuiTestMain.h"
#include "settings/RegistryIni.h"
#include "settings/TFontSetting.h"
#include "settings/TFormSettings.h"
#include "tariffs/TXSGSettings.h"
#include "widgets/TRecentTextBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace tarvex::gui;
using tarvex::settings::RegistryIni;

namespace {

// A window with one control of each kept kind.
class ValuesWindow final : public QDialog
{
public:
    ValuesWindow()
    {
        // The object name yields the settings key, so every value below is stored under
        // FmSettings.
        setObjectName(QStringLiteral("FmSettings"));
        auto* layout = new QVBoxLayout(this);
        // Values are stored under each control's object name, so those names must stay stable.
        auto add = [&](QWidget* w, const char* name) {
            w->setObjectName(QString::fromLatin1(name));
            layout->addWidget(w);
        };
        add(edit = new QLineEdit(QStringLiteral("Constantza"), this), "efAgency");
        add(memo = new QPlainTextEdit(QStringLiteral("line 1"), this), "mmHeader");
        add(check = new QCheckBox(this), "cbfSaveColWidths");
        add(radioA = new QRadioButton(this), "frbA");
        add(radioB = new QRadioButton(this), "frbB");
        // radioA starts checked, so a restored radioB proves the stored choice won.
        radioA->setChecked(true);
        add(spin = new QSpinBox(this), "sefMinutes");
        // Range 0 to 120 with a start of 10, the value a rejected stored text must leave in place.
        spin->setRange(0, 120);
        spin->setValue(10);
        add(combo = new QComboBox(this), "cbxCurrency");
        // Index 2 is RON; the index is what gets stored, not the text.
        combo->addItems({QStringLiteral("USD"), QStringLiteral("EUR"), QStringLiteral("RON")});
        add(checks = new QListWidget(this), "flcbParts");
        // Each item is checkable and starts unchecked; its state is stored per item index.
        for (const char* text : {"Header", "Body", "Footer"}) {
            auto* item = new QListWidgetItem(QString::fromLatin1(text), checks);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        fonts = new TFontSetting(this);
        // This name prefixes the font keys, as in FontDialogHeader_Color.
        fonts->setObjectName(QStringLiteral("FontDialogHeader"));
        settings = new TFormSettings(this);
        settings->KeyName = RegistryIni::windowKey(objectName());
        // Both flags on, so control values are saved and loaded along with the window state.
        settings->SaveValues = true;
        settings->LoadValues = true;
    }

    QLineEdit* edit;
    QPlainTextEdit* memo;
    QCheckBox* check;
    QRadioButton* radioA;
    QRadioButton* radioB;
    QSpinBox* spin;
    QComboBox* combo;
    QListWidget* checks;
    TFontSetting* fonts;
    TFormSettings* settings;
};

} // namespace

class WindowStateTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Clears QSettings after each test so no test depends on keys left behind by another.
    void cleanup() { QSettings().clear(); }

    void maximizedWindowReopensMaximizedOnItsNormalBounds()
    {
        const QString key = RegistryIni::windowKey(QStringLiteral("FmTariffs"));
        {
            QDialog window;
            TFormSettings state(&window);
            state.KeyName = key;
            window.setGeometry(50, 60, 400, 300);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // The normal bounds are taken before maximizing, to compare against what is stored.
            const QRect normal(window.pos(), window.size());
            // Saved once in the normal state and again while maximized. The second save must keep
            // the normal width and left, not the maximized size.
            state.SaveWindowState();
            window.showMaximized();
            QTRY_VERIFY(window.isMaximized());
            state.SaveWindowState();
            QSettings settings;
            QCOMPARE(settings.value(QStringLiteral("1.00/FmTariffs/Position/WindowState")).toString(),
                     QStringLiteral("MAXIMIZED"));
            QCOMPARE(settings.value(QStringLiteral("1.00/FmTariffs/Position/Width")).toInt(), normal.width());
            QCOMPARE(settings.value(QStringLiteral("1.00/FmTariffs/Position/Left")).toInt(), normal.left());
        }
        QDialog reopened;
        TFormSettings state(&reopened);
        state.KeyName = key;
        state.LoadWindowState();
        // The maximized state is set on load, before the window is shown.
        QVERIFY(reopened.windowState() & Qt::WindowMaximized);
        reopened.show();
        QVERIFY(QTest::qWaitForWindowExposed(&reopened));
        QTRY_VERIFY(reopened.isMaximized());
        reopened.showNormal();
        // Leaving the maximized state restores the saved normal size of 400x300.
        QTRY_COMPARE(reopened.size(), QSize(400, 300));
    }

    void handWrittenStatesAndNeverWrittenKeys()
    {
        // Lowercase "maximized" is still recognised, as the expected results below show.
        QSettings().setValue(QStringLiteral("1.00/FmCallWzd/Position/WindowState"),
                             QStringLiteral("maximized"));
        QSettings().setValue(QStringLiteral("1.00/FmEditor/Position/WindowState"),
                             QStringLiteral("Minimized"));
        struct Case
        {
            const char* window;
            Qt::WindowStates expected;
        };
        // "Minimized" gives no state, so a window never comes back minimized; a window with no
        // stored key also gets no state.
        const Case cases[] = {{"FmCallWzd", Qt::WindowMaximized},
                              {"FmEditor", Qt::WindowNoState},
                              {"FmNeverSaved", Qt::WindowNoState}};
        for (const Case& c : cases) {
            QDialog window;
            window.setGeometry(11, 12, 210, 120);
            TFormSettings state(&window);
            state.KeyName = RegistryIni::windowKey(QString::fromLatin1(c.window));
            state.LoadWindowState();
            QCOMPARE(window.windowState(), c.expected);
            // With no size keys stored, loading leaves the geometry set before it untouched.
            QCOMPARE(window.size(), QSize(210, 120));
        }
    }

    void controlValuesAreKeptByName()
    {
        {
            ValuesWindow w;
            // The ampersand must round-trip as text.
            w.edit->setText(QStringLiteral("Agency & Co"));
            w.memo->setPlainText(QStringLiteral("first\nsecond"));
            w.check->setChecked(true);
            w.radioB->setChecked(true);
            w.spin->setValue(45);
            w.combo->setCurrentIndex(2);
            w.checks->item(1)->setCheckState(Qt::Checked);
            QFont font(QStringLiteral("Courier"), 14);
            font.setBold(true);
            w.fonts->font = font;
            w.fonts->color = QColor(0, 0, 128);
            w.settings->SaveWindowState();
        }
        QSettings settings;
        // A checked box is stored as the text "1".
        QCOMPARE(settings.value(QStringLiteral("1.00/FmSettings/Values/cbfSaveColWidths")).toString(),
                 QStringLiteral("1"));
        // The suffix 1 is the item's index, here Body.
        QCOMPARE(settings.value(QStringLiteral("1.00/FmSettings/Values/flcbParts_Checked1")).toString(),
                 QStringLiteral("1"));
        QCOMPARE(settings.value(QStringLiteral("1.00/FmSettings/Values/cbxCurrency")).toString(),
                 QStringLiteral("2"));

        ValuesWindow back;
        back.settings->LoadWindowState();
        QCOMPARE(back.edit->text(), QStringLiteral("Agency & Co"));
        QCOMPARE(back.memo->toPlainText(), QStringLiteral("first\nsecond"));
        QVERIFY(back.check->isChecked());
        QVERIFY(back.radioB->isChecked());
        QCOMPARE(back.spin->value(), 45);
        QCOMPARE(back.combo->currentText(), QStringLiteral("RON"));
        QCOMPARE(back.checks->item(1)->checkState(), Qt::Checked);
        QCOMPARE(back.checks->item(2)->checkState(), Qt::Unchecked);
        // The colour is stored as a decimal number in text form.
        QCOMPARE(settings.value(QStringLiteral("1.00/FmSettings/Values/FontDialogHeader_Color")).toString(),
                 QStringLiteral("8388608"));
        QCOMPARE(back.fonts->font.family(), QStringLiteral("Courier"));
        QCOMPARE(back.fonts->font.pointSize(), 14);
        QVERIFY(back.fonts->font.bold());
        QCOMPARE(back.fonts->color, QColor(0, 0, 128));

        // Values that do not fit the control leave it as it is.
        settings.setValue(QStringLiteral("1.00/FmSettings/Values/cbxCurrency"), QStringLiteral("9"));
        settings.setValue(QStringLiteral("1.00/FmSettings/Values/sefMinutes"), QStringLiteral("many"));
        ValuesWindow odd;
        odd.settings->LoadWindowState();
        QCOMPARE(odd.combo->currentIndex(), 0);
        QCOMPARE(odd.spin->value(), 10);
    }

    void gridColumnWidthsAreKeptPerGridAndColumn()
    {
        // Written in backslash form; it appears in QSettings as "1.00/Columns/Tariffs".
        const QString key = QStringLiteral("\\Software\\Brantok\\TVX\\1.00\\Columns\\Tariffs");
        auto makeWindow = [](QWidget& window, QStandardItemModel& model) {
            auto* view = new QTableView(&window);
            view->setObjectName(QStringLiteral("xsgPortAccess"));
            view->setModel(&model);
            return view;
        };
        // The model is declared outside both windows so it outlives each view that uses it.
        QStandardItemModel model(2, 3);
        {
            QWidget window;
            QTableView* view = makeWindow(window, model);
            view->setColumnWidth(0, 33);
            view->setColumnWidth(2, 250);
            TXSGSettings columns(&window);
            columns.KeyName = key;
            columns.Save();
        }
        // The stored key is the view's object name, then Column, the column index and Width.
        QCOMPARE(QSettings()
                     .value(QStringLiteral("1.00/Columns/Tariffs/Values/xsgPortAccessColumn2Width"))
                     .toInt(),
                 250);
        // A stored width of 0 is ignored on load, so column 1 keeps the view's default width.
        QSettings().setValue(QStringLiteral("1.00/Columns/Tariffs/Values/xsgPortAccessColumn1Width"),
                             QStringLiteral("0"));
        QWidget window;
        QTableView* view = makeWindow(window, model);
        const int defaultWidth = view->columnWidth(1);
        TXSGSettings columns(&window);
        columns.KeyName = key;
        columns.Load();
        QCOMPARE(view->columnWidth(0), 33);
        QCOMPARE(view->columnWidth(1), defaultWidth);
        QCOMPARE(view->columnWidth(2), 250);
    }

    void recentTextBoxKeepsItsTexts()
    {
        auto makeBox = [] {
            auto box = std::make_unique<TRecentTextBox>();
            box->setObjectName(QStringLiteral("cbxFind"));
            box->ListKey = QStringLiteral("\\Software\\Brantok\\TVX\\1.00\\MRU\\Find_list");
            // At most two texts are kept.
            box->MaxTexts = 2;
            return box;
        };
        {
            auto box = makeBox();
            // Trace: Pilotage gives [Pilotage]; quay gives [quay, Pilotage]; Pilotage again moves
            // to the front as [Pilotage, quay]; tug gives [tug, Pilotage] and drops quay.
            for (const char* text : {"Pilotage", "quay", "Pilotage", "tug"}) {
                box->setEditText(QString::fromLatin1(text));
                box->RememberText();
            }
            QCOMPARE(box->count(), 2);
            QCOMPARE(box->currentText(), QStringLiteral("tug"));
            box->SaveRecent();
        }
        auto back = makeBox();
        // The typed text is replaced by the most recent loaded text, tug.
        back->setEditText(QStringLiteral("typed"));
        back->LoadRecent();
        QCOMPARE(back->itemText(0), QStringLiteral("tug"));
        QCOMPARE(back->itemText(1), QStringLiteral("Pilotage"));
        QCOMPARE(back->currentText(), QStringLiteral("tug"));
        // Clearing also empties the stored list, so a fresh box loads nothing.
        back->ClearRecent();
        auto cleared = makeBox();
        cleared->LoadRecent();
        QCOMPARE(cleared->count(), 0);
    }
};

TARVEX_GUI_TEST_MAIN(WindowStateTest)
#include "WindowStateTest.moc"
