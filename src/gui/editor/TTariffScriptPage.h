#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QsciScintilla;

namespace tarvex {
class UserPrompt;
}
namespace tarvex::tariffscripts {
class TariffScriptHost;
} // namespace tarvex::tariffscripts

namespace tarvex::gui {

// The "Tariff Script" page of the tariff record editor: the script's code editor, the output pane, "&New"
// from the template, "&Test the script", the user-area buttons, saving to and loading from script files
// (".spt" in the data folder) and "&Library". The page only hands the text to the script host and shows what
// comes back.
class TTariffScriptPage final : public QWidget
{
    Q_OBJECT
public:
    // The user areas of the template that the buttons "Types", "Var", "Methods" and "Main" go to.
    enum class Area { Types, Variables, Methods, Main };

    // `host` runs the tests; `scriptsFolder` holds the script files. Both must outlive the page.
    TTariffScriptPage(UserPrompt& prompt, tariffscripts::TariffScriptHost& host, QString scriptsFolder,
                      QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TTariffScriptPage)

    // The script editor's text, line ends as they are.
    QString scriptText() const;
    // Replaces the text; the change flag is cleared.
    void loadScript(const QString& text);
    // Whether the text was changed since it was loaded.
    bool scriptChanged() const { return m_changed; }
    // Sets the first line ("program PA12;"); an empty script becomes that line.
    void setFirstLine(const QString& line);
    void clearOutput();
    QStringList outputLines() const;

    // "&New": the template for the tariff `prefix` + `number`, with the tugs part for the tugs and mooring
    // section.
    void newScript(const QString& prefix, const QString& number, bool tugsSection);
    // "&Test the script": runs the script; the output pane shows the result, the caret goes to an error.
    bool testScript();
    // Puts the caret into a user area of the template and gives the editor the focus; nothing when the
    // script has no such area.
    void goToArea(Area area);
    // Re-lists the script files, keeping the selection when it is still there.
    void refreshScriptFiles();
    // "&Test the script" is enabled while the page is shown and the script is not empty.
    void updateTestEnabling(bool pageShown);

    // What "&Save as" proposes: the section prefix and code number of the tariff.
    std::function<QString()> proposedFileName;
    // Test seam: the system's open action for "&Library" (returns whether the address was handed over).
    std::function<bool(const QUrl& address)> openAddress;
    // The address "&Library" opens.
    std::function<QUrl()> libraryAddress;

    QsciScintilla* mmScript() const { return m_mmScript; }
    QPlainTextEdit* mmDebug() const { return m_mmDebug; }
    QPushButton* btNew() const { return m_btNew; }
    QPushButton* btCompile() const { return m_btCompile; }
    QPushButton* btSaveAs() const { return m_btSaveAs; }
    QPushButton* btLoad() const { return m_btLoad; }
    QPushButton* btLibrary() const { return m_btLibrary; }
    QComboBox* cbxScriptFiles() const { return m_cbxScriptFiles; }
    QPushButton* areaButton(Area area) const { return m_areaButtons[static_cast<int>(area)]; }

    // Saves the script to a file of the scripts folder as "&Save as" does after its dialog.
    bool saveTo(const QString& path);
    // "&Load from >": loads the selected script file.
    void loadSelected();
    // "&Library".
    void openLibrary();

private:
    void buildEditor();
    void buildButtons();
    void showOutput();
    void moveCaret(int line, int column);

    UserPrompt& m_prompt;
    tariffscripts::TariffScriptHost& m_host;
    QString m_scriptsFolder;
    bool m_changed = false;
    bool m_loading = false;
    bool m_pageShown = false;
    QsciScintilla* m_mmScript = nullptr;
    QPlainTextEdit* m_mmDebug = nullptr;
    QPushButton* m_btNew = nullptr;
    QPushButton* m_btCompile = nullptr;
    QPushButton* m_btSaveAs = nullptr;
    QPushButton* m_btLoad = nullptr;
    QPushButton* m_btLibrary = nullptr;
    QComboBox* m_cbxScriptFiles = nullptr;
    QPushButton* m_areaButtons[4] = {};
};

} // namespace tarvex::gui
