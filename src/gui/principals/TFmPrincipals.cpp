/*
 * Builds the Principals window and keeps one principal at a time, named by m_shownName, between
 * the directory's store and the form. Choosing a list entry runs onCurrentChanged, which asks
 * keepChanges() before showPrincipal() fills the fields and rule grid from
 * PrincipalDirectory::find. Edits set m_modified. save() turns the form back into a Principal
 * through shownPrincipal() and ruleAt() and writes it through history::PrincipalStore. m_filling
 * marks changes made by the code, so the grid's itemChanged handler neither rechecks them nor
 * flags them as edits. Add, rename, delete and import write through the store and then call
 * reload(), which rebuilds the list and shows the kept principal again.
 */
#include "TFmPrincipals.h"

#include "PrincipalDirectory.h"
#include "app/DialogFileChooser.h"

#include "calc/CalcText.h"
#include "common/AtomicFileWriter.h"
#include "common/InputFile.h"
#include "common/InputLimits.h"
#include "common/UserPrompt.h"
#include "history/PrincipalStore.h"
#include "principals/AgreedRates.h"
#include "principals/PrincipalTsv.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvex::gui {
namespace {

// The column order of the rule grid. ColumnCount sizes the grid and the cell arrays in addRuleRow,
// so a new column must go before it.
enum Column { Valid, Scope, Kind, Value, Remark, ColumnCount };

// Gives each button an object name, so it can be looked up by name.
QPushButton* button(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Empty for a cell that was never created; trimmed, so " 5 " reads as "5".
QString cellText(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text().trimmed() : QString();
}

} // namespace

TFmPrincipals::TFmPrincipals(UserPrompt& prompt, PrincipalDirectory& directory, QWidget* parent)
    : QDialog(parent), m_prompt(prompt), m_directory(directory)
{
    setObjectName(QStringLiteral("FmPrincipals"));
    setWindowTitle(QStringLiteral("Principals"));

    m_lstPrincipals = new QListWidget(this);
    m_lstPrincipals->setObjectName(QStringLiteral("lstPrincipals"));
    m_lstPrincipals->setMinimumWidth(180);
    auto* btAdd = button("btAdd", QStringLiteral("&Add"), this);
    m_btRename = button("btRename", QStringLiteral("&Rename"), this);
    m_btDelete = button("btDelete", QStringLiteral("&Delete"), this);
    auto* btImport = button("btImport", QStringLiteral("&Import..."), this);
    m_btExport = button("btExport", QStringLiteral("E&xport..."), this);
    auto* btSettings = button("btSettings", QStringLiteral("Se&ttings..."), this);
    auto* btClose = button("btClose", QStringLiteral("&Close"), this);

    m_efCurrency = new QLineEdit(this);
    m_efCurrency->setObjectName(QStringLiteral("efCurrency"));
    m_efCurrency->setMaxLength(10);
    m_efCurrency->setPlaceholderText(QStringLiteral("none"));
    m_efPrefunding = new QLineEdit(this);
    m_efPrefunding->setObjectName(QStringLiteral("efPrefunding"));
    m_efTerms = new QLineEdit(this);
    m_efTerms->setObjectName(QStringLiteral("efTerms"));
    // Starts with no rows; showPrincipal fills it.
    m_xsgRules = new QTableWidget(0, ColumnCount, this);
    m_xsgRules->setObjectName(QStringLiteral("xsgRules"));
    m_xsgRules->setHorizontalHeaderLabels({QStringLiteral("Valid"), QStringLiteral("Scope"),
                                           QStringLiteral("Kind"), QStringLiteral("Value"),
                                           QStringLiteral("Remark")});
    m_xsgRules->setToolTip(
        QStringLiteral("Scope: a tariff code, a section's caption or *. Kind: percent, amount or formula.\r\n"
                       "Valid: empty, or a period \"date - date\" as a tariff's validity."));
    m_xsgRules->horizontalHeader()->setStretchLastSection(true);
    m_xsgRules->setColumnWidth(Valid, 170);
    m_xsgRules->setColumnWidth(Scope, 120);
    m_xsgRules->setColumnWidth(Kind, 80);
    m_xsgRules->setColumnWidth(Value, 120);
    m_btAddRule = button("btAddRule", QStringLiteral("Add r&ule"), this);
    m_btDeleteRule = button("btDeleteRule", QStringLiteral("Delete ru&le"), this);
    m_btSave = button("btSave", QStringLiteral("&Save"), this);

    auto* left = new QVBoxLayout;
    auto* listLabel = new QLabel(QStringLiteral("&Principals:"), this);
    listLabel->setBuddy(m_lstPrincipals);
    left->addWidget(listLabel);
    left->addWidget(m_lstPrincipals, 1);
    auto* listButtons = new QGridLayout;
    listButtons->addWidget(btAdd, 0, 0);
    listButtons->addWidget(m_btRename, 0, 1);
    listButtons->addWidget(m_btDelete, 0, 2);
    listButtons->addWidget(btImport, 1, 0);
    listButtons->addWidget(m_btExport, 1, 1);
    listButtons->addWidget(btSettings, 1, 2);
    left->addLayout(listButtons);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Second curre&ncy"), m_efCurrency);
    fields->addRow(QStringLiteral("Pre-&funding %"), m_efPrefunding);
    fields->addRow(QStringLiteral("Payment ter&ms"), m_efTerms);
    auto* ruleButtons = new QHBoxLayout;
    ruleButtons->addWidget(m_btAddRule);
    ruleButtons->addWidget(m_btDeleteRule);
    ruleButtons->addStretch(1);
    ruleButtons->addWidget(m_btSave);
    auto* right = new QVBoxLayout;
    right->addLayout(fields);
    auto* rulesLabel =
        new QLabel(QStringLiteral("Agreed rules (the most specific applies: code, section, *):"), this);
    rulesLabel->setWordWrap(true);
    right->addWidget(rulesLabel);
    // Three rules in sight however small the window.
    m_xsgRules->setMinimumHeight(m_xsgRules->horizontalHeader()->sizeHint().height() +
                                 3 * m_xsgRules->verticalHeader()->defaultSectionSize() +
                                 2 * m_xsgRules->frameWidth() +
                                 m_xsgRules->horizontalScrollBar()->sizeHint().height());
    right->addWidget(m_xsgRules, 1);
    right->addLayout(ruleButtons);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 2);
    columns->addLayout(right, 5);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(bottom);
    resize(900, 480);

    // The list also changes when reload() refills it; reload blocks signals there, so only the
    // operator's choice reaches onCurrentChanged.
    connect(m_lstPrincipals, &QListWidget::currentTextChanged, this, &TFmPrincipals::onCurrentChanged);
    connect(btAdd, &QPushButton::clicked, this, &TFmPrincipals::btAddClick);
    connect(m_btRename, &QPushButton::clicked, this, &TFmPrincipals::btRenameClick);
    connect(m_btDelete, &QPushButton::clicked, this, &TFmPrincipals::btDeleteClick);
    connect(btImport, &QPushButton::clicked, this, &TFmPrincipals::btImportClick);
    connect(m_btExport, &QPushButton::clicked, this, &TFmPrincipals::btExportClick);
    connect(btSettings, &QPushButton::clicked, this, [this] {
        // settingsCommand may be left empty; the button then does nothing.
        if (settingsCommand)
            settingsCommand();
    });
    // accept() goes through done(), which asks about unsaved changes first.
    connect(btClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btSave, &QPushButton::clicked, this, &TFmPrincipals::save);
    connect(m_btAddRule, &QPushButton::clicked, this, [this] {
        // A new rule applies to any line ("*") as percent 0. addRuleRow checks it, then the cursor
        // is put on its Scope cell for typing.
        addRuleRow(principals::AgreedRule{
            {}, QStringLiteral("*"), principals::RuleKind::Percent, QStringLiteral("0"), {}});
        m_xsgRules->setCurrentCell(m_xsgRules->rowCount() - 1, Scope);
        m_modified = true;
        updateButtons();
    });
    connect(m_btDeleteRule, &QPushButton::clicked, this, [this] {
        // currentRow() is -1 when no cell is current; nothing is removed then, but the buttons are
        // still refreshed.
        if (m_xsgRules->currentRow() >= 0) {
            m_xsgRules->removeRow(m_xsgRules->currentRow());
            m_modified = true;
        }
        updateButtons();
    });
    connect(m_xsgRules, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Only the operator's edits count. showPrincipal, addRuleRow and checkRow set m_filling
        // while they change items, so checkRow's own recolouring does not run this handler again.
        if (!m_filling) {
            checkRow(item->row());
            m_modified = true;
        }
    });
    connect(m_xsgRules, &QTableWidget::currentCellChanged, this, [this] { updateButtons(); });
    for (QLineEdit* field : {m_efCurrency, m_efPrefunding, m_efTerms})
        connect(field, &QLineEdit::textEdited, this, [this] { m_modified = true; });
    // Nothing is shown yet, so Rename, Delete and Delete rule start disabled.
    updateButtons();
}

void TFmPrincipals::updateButtons()
{
    // m_shownName is empty whenever no principal is shown, because showPrincipal clears it when
    // find returns nothing.
    const bool shown = !m_shownName.isEmpty();
    m_btRename->setEnabled(shown);
    m_btDelete->setEnabled(shown);
    // Export writes every principal from the store, so it needs only a non-empty list, not a shown
    // principal.
    m_btExport->setEnabled(m_lstPrincipals->count() > 0);
    m_btDeleteRule->setEnabled(shown && m_xsgRules->currentRow() >= 0);
}

bool TFmPrincipals::keepChanges()
{
    // Nothing to lose: there are no edits, or no principal is shown.
    if (!m_modified || m_shownName.isEmpty())
        return true;
    const DialogButton answer =
        m_prompt.confirm(QStringLiteral("Save the changes to ") + m_shownName + QLatin1Char('?'),
                         DialogButton::Yes | DialogButton::No | DialogButton::Cancel, DialogButton::Yes);
    // Yes saves. A refused save (bad pre-funding, a bad rule or a store error) returns false,
    // which keeps the operator on the form just as Cancel does.
    if (answer == DialogButton::Yes)
        return save();
    // No discards the edits and lets the caller go on; Cancel returns false.
    return answer == DialogButton::No;
}

void TFmPrincipals::onCurrentChanged(const QString& name)
{
    // The same principal, by principals::sameName, needs no switch.
    if (principals::sameName(name, m_shownName))
        return;
    if (!keepChanges()) {
        // Back to the principal still being edited.
        const QSignalBlocker block(m_lstPrincipals);
        // MatchFixedString finds the shown name as a whole, case-insensitively. The blocker above
        // stops this change of selection from running onCurrentChanged and asking a second time.
        const QList<QListWidgetItem*> shown = m_lstPrincipals->findItems(m_shownName, Qt::MatchFixedString);
        if (!shown.isEmpty())
            m_lstPrincipals->setCurrentItem(shown.first());
        return;
    }
    showPrincipal(name);
}

void TFmPrincipals::done(int result)
{
    // Close, Escape, accept and reject all end here; a cancelled question keeps the window open.
    if (!keepChanges())
        return;
    // Cleared so that after No, the window closes without the edits being asked about again.
    m_modified = false;
    QDialog::done(result);
}

QString TFmPrincipals::currentName() const
{
    const QListWidgetItem* item = m_lstPrincipals->currentItem();
    return item ? item->text() : QString();
}

bool TFmPrincipals::reload()
{
    QString error;
    const QStringList names = m_directory.names(&error);
    // On a listing error the list and form keep their state.
    if (!error.isEmpty()) {
        m_prompt.inform(MessageKind::Error, error);
        return false;
    }
    const QString keep = m_shownName;
    // Defaults to the first row when the kept name is gone or empty. For example, after deleting B
    // from A, B, C, the list becomes A, C and A is shown. When several names compare the same, the
    // last match wins.
    int row = 0;
    for (int i = 0; i < names.size(); ++i) {
        if (principals::sameName(names.at(i), keep))
            row = i;
    }
    {
        // Blocking signals keeps clear, addItems and setCurrentRow from running onCurrentChanged,
        // which would ask about changes. showPrincipal is called directly below instead.
        const QSignalBlocker block(m_lstPrincipals);
        m_lstPrincipals->clear();
        m_lstPrincipals->addItems(names);
        if (!names.isEmpty())
            m_lstPrincipals->setCurrentRow(row);
    }
    // names.value(row) is empty for an empty list, so nothing is shown and the form is disabled.
    showPrincipal(names.value(row));
    return true;
}

void TFmPrincipals::run()
{
    if (!reload())
        return;
    // When reload fails, the error is already reported and the window is not opened.
    exec();
}

void TFmPrincipals::addRuleRow(const principals::AgreedRule& rule)
{
    // m_filling is saved and restored, so a call from within showPrincipal's fill leaves it set
    // for the rest of that fill.
    const bool filling = m_filling;
    m_filling = true;
    const int row = m_xsgRules->rowCount();
    m_xsgRules->insertRow(row);
    // The cells in the order of the Column enum.
    const QString cells[ColumnCount] = {rule.validity, rule.scope, principals::ruleKindName(rule.kind),
                                        rule.value, rule.remark};
    for (int c = 0; c < ColumnCount; ++c)
        m_xsgRules->setItem(row, c, new QTableWidgetItem(cells[c]));
    m_filling = filling;
    // checkRow is called after m_filling is restored; it sets the flag itself around its own
    // changes.
    checkRow(row);
}

void TFmPrincipals::showPrincipal(const QString& name)
{
    // Kept only if find returns a principal; it is cleared below otherwise.
    m_shownName = name;
    std::optional<principals::Principal> principal;
    if (!name.isEmpty()) {
        QString error;
        principal = m_directory.find(name, &error);
        // The error is reported, and the principal stays empty, so the form is cleared and
        // disabled.
        if (!error.isEmpty())
            m_prompt.inform(MessageKind::Error, error);
    }
    // Set before clearing and filling, so the grid's itemChanged does not count the fill as edits.
    m_filling = true;
    m_xsgRules->setRowCount(0);
    m_efCurrency->setText(principal ? principal->secondCurrency : QString());
    m_efPrefunding->setText(principal ? principal->prefunding : QString());
    m_efTerms->setText(principal ? principal->terms : QString());
    if (principal) {
        for (const principals::AgreedRule& rule : principal->rules)
            addRuleRow(rule);
    }
    m_filling = false;
    // A freshly shown principal has no edits, including when it comes from reload after a save.
    m_modified = false;
    if (!principal)
        m_shownName.clear();
    // The fields, grid, Save and Add rule can be used only while a principal is shown.
    for (QWidget* w : std::initializer_list<QWidget*>{m_efCurrency, m_efPrefunding, m_efTerms, m_xsgRules,
                                                      m_btSave, m_btAddRule})
        w->setEnabled(principal.has_value());
    updateButtons();
}

principals::AgreedRule TFmPrincipals::ruleAt(int row, QString* problem) const
{
    principals::AgreedRule rule;
    rule.validity = cellText(m_xsgRules, row, Valid);
    rule.scope = cellText(m_xsgRules, row, Scope);
    rule.value = cellText(m_xsgRules, row, Value);
    rule.remark = cellText(m_xsgRules, row, Remark);
    QString why;
    // The kind is checked first; only a known kind goes on to AgreedRates::problem, so an unknown
    // kind reports only the kind. The rule is returned as typed either way.
    if (!principals::ruleKindFromName(cellText(m_xsgRules, row, Kind), &rule.kind))
        why = QStringLiteral("the kind \"") + cellText(m_xsgRules, row, Kind) +
              QStringLiteral("\" is none of percent, amount, formula");
    else
        why = principals::AgreedRates::problem(rule);
    // problem may be null; shownPrincipal passes none.
    if (problem)
        *problem = why;
    return rule;
}

void TFmPrincipals::checkRow(int row)
{
    QString problem;
    // Only the problem text is used here; the rule itself is discarded.
    ruleAt(row, &problem);
    const bool filling = m_filling;
    // Setting a background or tool tip emits itemChanged. m_filling keeps that from counting as an
    // edit or calling checkRow again.
    m_filling = true;
    for (int c = 0; c < ColumnCount; ++c) {
        QTableWidgetItem* item = m_xsgRules->item(row, c);
        if (!item)
            continue;
        // A default QBrush restores the normal background once the problem is fixed.
        item->setBackground(problem.isEmpty() ? QBrush() : QBrush(QColor(255, 190, 190)));
        item->setToolTip(problem);
    }
    m_filling = filling;
}

principals::Principal TFmPrincipals::shownPrincipal() const
{
    principals::Principal p;
    p.name = m_shownName;
    // The currency is normalised, so "usd " is kept as "USD".
    p.secondCurrency = m_efCurrency->text().trimmed().toUpper();
    p.prefunding = m_efPrefunding->text().trimmed();
    p.terms = m_efTerms->text().trimmed();
    for (int row = 0; row < m_xsgRules->rowCount(); ++row)
        p.rules.append(ruleAt(row));
    return p;
}

bool TFmPrincipals::save()
{
    // No principal is shown, so there is nothing to save.
    if (m_shownName.isEmpty())
        return false;
    const principals::Principal p = shownPrincipal();
    // Empty pre-funding means 100 percent. Otherwise the text must parse as a number from 0 to
    // 100: "50" passes, while "150" or "x" is refused.
    const std::optional<double> percent =
        p.prefunding.isEmpty() ? std::optional<double>(100.0) : calc::text::parseNumber(p.prefunding);
    if (!percent || *percent < 0 || *percent > 100) {
        m_prompt.inform(MessageKind::Warning,
                        QStringLiteral("The pre-funding is a percentage from 0 to 100."));
        return false;
    }
    // The first invalid rule stops the save. Its Scope cell is selected and it is named 1-based,
    // so row 0 is reported as "Rule 1".
    for (int row = 0; row < m_xsgRules->rowCount(); ++row) {
        QString problem;
        ruleAt(row, &problem);
        if (!problem.isEmpty()) {
            m_xsgRules->setCurrentCell(row, Scope);
            m_prompt.inform(MessageKind::Warning,
                            QStringLiteral("Rule %1 cannot be kept: ").arg(row + 1) + problem);
            return false;
        }
    }
    QString error;
    history::HistoryStore* store = m_directory.store(&error);
    // Only the stored copy gets "100" for an empty pre-funding; the field on screen stays empty.
    principals::Principal saved = p;
    if (saved.prefunding.isEmpty())
        saved.prefunding = QStringLiteral("100");
    const Result<void> done =
        store ? history::PrincipalStore(*store).save(saved, m_shownName) : Result<void>::failure(error);
    if (!done) {
        m_prompt.inform(MessageKind::Error, done.message());
        return false;
    }
    // Cleared only after the write succeeds.
    m_modified = false;
    return true;
}

void TFmPrincipals::btAddClick()
{
    // Asked first, because the reload after adding shows the new principal and would drop the
    // edits.
    if (!keepChanges())
        return;
    const std::optional<QString> name = m_prompt.askText(
        {QStringLiteral("New principal"), QStringLiteral("Name of the principal:"), QString()});
    // A cancelled or blank name adds nothing.
    if (!name || name->trimmed().isEmpty())
        return;
    QString error;
    history::HistoryStore* store = m_directory.store(&error);
    // The new principal has only a name; every other field keeps its default.
    principals::Principal p;
    p.name = name->trimmed();
    const Result<void> done = store ? history::PrincipalStore(*store).save(p) : Result<void>::failure(error);
    if (!done) {
        m_prompt.inform(MessageKind::Error, done.message());
        return;
    }
    // Set before reload so reload selects and shows the new principal.
    m_shownName = p.name;
    reload();
}

void TFmPrincipals::btRenameClick()
{
    const QString from = currentName();
    if (from.isEmpty() || !keepChanges())
        return;
    const std::optional<QString> to = m_prompt.askText(
        {QStringLiteral("Rename principal"), QStringLiteral("New name of ") + from + QLatin1Char(':'), from});
    // A cancelled, blank or unchanged name leaves everything as it was.
    if (!to || to->trimmed().isEmpty() || *to == from)
        return;
    QString error;
    history::HistoryStore* store = m_directory.store(&error);
    const Result<void> done =
        store ? history::PrincipalStore(*store).rename(from, *to) : Result<void>::failure(error);
    if (!done) {
        m_prompt.inform(MessageKind::Error, done.message());
        return;
    }
    // The trimmed name, so reload can find the renamed entry in the list.
    m_shownName = to->trimmed();
    reload();
}

void TFmPrincipals::btDeleteClick()
{
    const QString name = currentName();
    if (name.isEmpty())
        return;
    // No is the default answer, so Enter does not delete.
    if (m_prompt.confirm(QStringLiteral("Delete the principal ") + name +
                             QStringLiteral(" and its agreed rules?"),
                         DialogButton::Yes | DialogButton::No, DialogButton::No) != DialogButton::Yes)
        return;
    QString error;
    history::HistoryStore* store = m_directory.store(&error);
    const Result<void> done =
        store ? history::PrincipalStore(*store).remove(name) : Result<void>::failure(error);
    // The list is reloaded even after a failure, so it matches the store.
    if (!done)
        m_prompt.inform(MessageKind::Error, done.message());
    // m_shownName still names the deleted principal, so reload finds no match and shows the first
    // row.
    reload();
}

void TFmPrincipals::btImportClick()
{
    if (!keepChanges())
        return;
    const QString path = DialogFileChooser::current().chooseOne(
        {FileRequest::Mode::Open, QStringLiteral("Import principals"),
         QStringLiteral("Tables of text (*.tsv *.txt);;All files (*)"), QString(), QString()});
    if (path.isEmpty())
        return;
    QString error;
    // The read is capped at InputLimits::TableBytes. On failure, bytes holds no value and error is
    // filled, which skips the parsing below.
    const auto bytes =
        InputFile::read(path, InputLimits::TableBytes, QStringLiteral("a table of principals"), &error);
    std::vector<principals::ImportedPrincipal> read;
    // A parse failure imports nothing; the path is put in front of the message.
    if (bytes && !principals::PrincipalTsv::read(QString::fromUtf8(*bytes), &read, &error))
        error = path + QStringLiteral(": ") + error + QStringLiteral("; nothing imported");
    // The store is opened only when reading and parsing both succeeded.
    if (error.isEmpty()) {
        history::HistoryStore* store = m_directory.store(&error);
        if (store) {
            if (const Result<void> done = history::PrincipalStore(*store).import(read, false); !done)
                error = done.message();
        }
    }
    if (!error.isEmpty()) {
        m_prompt.inform(MessageKind::Error, error);
        return;
    }
    reload();
}

void TFmPrincipals::btExportClick()
{
    // Asked first, because export reads from the store and would miss unsaved edits.
    if (!keepChanges())
        return;
    const QString path = DialogFileChooser::current().chooseOne(
        {FileRequest::Mode::Save, QStringLiteral("Export principals"),
         QStringLiteral("Tables of text (*.tsv)"), QString(), QStringLiteral("principals.tsv")});
    if (path.isEmpty())
        return;
    QString error;
    std::vector<principals::Principal> all;
    history::HistoryStore* store = m_directory.store(&error);
    if (store) {
        // All principals are listed from the store, not just the one shown.
        if (const Result<void> listed = history::PrincipalStore(*store).list(&all); !listed)
            error = listed.message();
    }
    if (error.isEmpty())
        AtomicFileWriter::write(path, principals::PrincipalTsv::write(all).toUtf8(), &error);
    if (!error.isEmpty())
        m_prompt.inform(MessageKind::Error, error);
}

} // namespace tarvex::gui
