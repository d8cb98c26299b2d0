/*
 * Builds the "Miscellaneous" tab as one group box with a prompt across the top, a column of six
 * disabled push buttons on the left and an explanatory memo on the right. The buttons are made
 * from a table, so their order there is the order kept in m_buttons and returned by buttons().
 * Nothing here connects them to any command.
 */
#include "TMiscellaneousTab.h"

#include "SettingsControls.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::gui {

using C = SettingsControls;

namespace {

// Shown in the memo beside the buttons. Each "\n" starts a new paragraph, and wrapping within a
// paragraph is left to the memo's width.
const QString kExplanation = QStringLiteral(
    "A file type made known to the desktop opens with this program on a double click and shows the "
    "program's icon for its type.\n"
    "A tariffs file (.trf) opened from the file manager is handed to the program and replaces the tariffs "
    "loaded; a vessel profile (.vdt) is handed to the program, which calculates its proforma again with the "
    "tariffs loaded.\n"
    "Tugs scenarios (.tdt) and tariff scripts (.spt) are made known only to be recognised by their icons: "
    "the program does not open them when they are handed to it.");

} // namespace

TMiscellaneousTab::TMiscellaneousTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsMiscellaneous"));
    auto* layout = new QVBoxLayout(this);
    QGroupBox* group = C::group(this, QStringLiteral("  File associations && icons  "));
    auto* grid = new QGridLayout(group);
    grid->addWidget(
        new QLabel(
            QStringLiteral("Press on the button to (re)establish the file type association (and icon):"),
            group),
        0, 0, 1, 2);
    // Each entry gives a button's object name and caption. Adding a row adds one more disabled
    // button at the end of both the column and m_buttons.
    const struct
    {
        const char* name;
        const char* caption;
    } buttons[] = {{"btTariffAssocFile", "Tariffs - file type"},
                   {"btVesselAssocFile", "Vessel profile - file type"},
                   {"btTugsAssocFile", "Tugs Scenario - file type"},
                   {"btScriptAssocFile", "Tariff Script - file type"},
                   {"btProgShortcut", "Create program's shortcut on Desktop"},
                   {"btExploreOwnFolder", "Explore content of program folder"}};
    auto* column = new QVBoxLayout;
    for (const auto& b : buttons) {
        QPushButton* button = C::button(group, b.name, QString::fromLatin1(b.caption));
        button->setEnabled(false);
        m_buttons.append(button);
        column->addWidget(button);
    }
    // The stretch keeps the buttons packed at the top of their column when the memo is taller.
    column->addStretch(1);
    grid->addLayout(column, 1, 0);
    QPlainTextEdit* memo = C::explanation(group, "mmExplainFileAssoc", kExplanation);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    grid->addWidget(memo, 1, 1);
    // Only the memo's column grows with the window, so the button column keeps its natural width.
    grid->setColumnStretch(1, 1);
    // A stretch of 1 lets the group take the tab's full height instead of only its natural height.
    layout->addWidget(group, 1);
}

} // namespace tarvex::gui
