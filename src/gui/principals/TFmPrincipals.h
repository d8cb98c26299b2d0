#pragma once

#include "principals/Principal.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace tarvex {
class UserPrompt;
}

namespace tarvex::gui {

class PrincipalDirectory;

// The "Principals" window: the agency's principals (add, rename, delete, import, export) and, for the one
// chosen, its second currency, pre-funding and payment terms and its agreed rules in a grid. Each rule's
// cells are checked as the tariffs' cells are (a formula with the formula evaluator): a rule that cannot be
// kept is shown red with the reason as its tool tip, and "&Save" refuses while one is. Leaving a changed
// principal (another one chosen, the window closed) asks whether to save it first.
class TFmPrincipals final : public QDialog
{
    Q_OBJECT
public:
    // `prompt` and `directory` must outlive the window.
    TFmPrincipals(UserPrompt& prompt, PrincipalDirectory& directory, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TFmPrincipals)

    // Lists the principals again (the current one kept when it still exists); false after telling why not.
    bool reload();
    // Shows the window modally, the list reloaded.
    void run();

    // The rule of a grid row as typed; `problem` receives why it cannot be kept (empty when it can).
    principals::AgreedRule ruleAt(int row, QString* problem = nullptr) const;
    // The principal as the window shows it (name, fields and rules).
    principals::Principal shownPrincipal() const;
    // Saves the principal shown; false after telling why not.
    bool save();

    void btAddClick();
    void btRenameClick();
    void btDeleteClick();
    void btImportClick();
    void btExportClick();

    QListWidget* lstPrincipals() const { return m_lstPrincipals; }
    QLineEdit* efCurrency() const { return m_efCurrency; }
    QLineEdit* efPrefunding() const { return m_efPrefunding; }
    QLineEdit* efTerms() const { return m_efTerms; }
    QTableWidget* xsgRules() const { return m_xsgRules; }
    QPushButton* btSave() const { return m_btSave; }
    QPushButton* btAddRule() const { return m_btAddRule; }
    QPushButton* btDeleteRule() const { return m_btDeleteRule; }
    QPushButton* btRename() const { return m_btRename; }
    QPushButton* btDelete() const { return m_btDelete; }
    QPushButton* btExport() const { return m_btExport; }
    // Whether the principal shown was changed since it was shown or saved.
    bool isModified() const { return m_modified; }

    // The settings dialog of work for principals (bank details, mail templates, marking).
    std::function<void()> settingsCommand;

protected:
    void done(int result) override;

private:
    void showPrincipal(const QString& name);
    // Asks whether to save the changes of the principal shown, if any; false when the operator cancels
    // or the save is refused.
    bool keepChanges();
    void onCurrentChanged(const QString& name);
    void updateButtons();
    void checkRow(int row);
    void addRuleRow(const principals::AgreedRule& rule);
    QString currentName() const;

    UserPrompt& m_prompt;
    PrincipalDirectory& m_directory;
    QString m_shownName;
    bool m_filling = false;
    bool m_modified = false;
    QListWidget* m_lstPrincipals = nullptr;
    QLineEdit* m_efCurrency = nullptr;
    QLineEdit* m_efPrefunding = nullptr;
    QLineEdit* m_efTerms = nullptr;
    QTableWidget* m_xsgRules = nullptr;
    QPushButton* m_btSave = nullptr;
    QPushButton* m_btAddRule = nullptr;
    QPushButton* m_btDeleteRule = nullptr;
    QPushButton* m_btRename = nullptr;
    QPushButton* m_btDelete = nullptr;
    QPushButton* m_btExport = nullptr;
};

} // namespace tarvex::gui
