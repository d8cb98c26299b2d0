#pragma once

#include "common/RegionalSettings.h"
#include "script/ScriptEngine.h"

#include <QHash>
#include <QStringList>

#include <memory>

namespace tarvex {
class UserPrompt;
}

namespace tarvex::tariffscripts {

// Runs tariff scripts the way the tariff record editor does: the host variables (gt, nt, ... tthp), the
// routines Writeln, Readln, ReadValue and ImportTest, and the objects Application, Self, mmScript and
// mmDebug. The script editor and the output pane are lists of lines here; the editor window shows them.
//
// Members offered to scripts:
//   TStrings (mmScript.Lines, mmDebug.Lines): function Add(const S: string): Integer; procedure Clear;
//     procedure Delete(Index: Integer); function IndexOf(const S: string): Integer; property Count: Integer;
//     property Text: string (read and write).
//   TMemo (mmScript, mmDebug): property Lines: TStrings; procedure Clear; property Text: string.
//   TForm (Self): property Caption: string.
//   TApplication (Application): property Title: string; procedure ProcessMessages (does nothing).
class TariffScriptHost final : public script::HostContext
{
public:
    explicit TariffScriptHost(UserPrompt* prompt = nullptr);
    ~TariffScriptHost();
    TariffScriptHost(const TariffScriptHost&) = delete;
    TariffScriptHost& operator=(const TariffScriptHost&) = delete;

    // The host variables' names in the order of the table, with their calculation variable.
    static QStringList variableNames();
    // Sets the value a host variable gets at the next run, by its name or its calculation variable's
    // (case-insensitive); false for an unknown name.
    bool setVariable(const QString& name, double value);
    double variable(const QString& name) const;

    void setPrompt(UserPrompt* prompt);
    // The regional settings the scripts run in (the machine's until set).
    const RegionalSettings& regional() const { return m_regional; }
    void setRegional(const RegionalSettings& regional) { m_regional = regional; }
    void setLimits(const script::ScriptLimits& limits) { m_engine.setLimits(limits); }
    script::ScriptEngine& engine() { return m_engine; }

    // The script editor's text (lines joined by CR LF) and the output pane.
    QString scriptText() const { return m_script.join(QStringLiteral("\r\n")); }
    void setScriptText(const QString& text);
    const QStringList& scriptLines() const { return m_script; }
    const QStringList& output() const { return m_output; }

    // Compiles and runs the script of the editor, or `text` after putting it into the editor. The output
    // pane gets the "Compiler: " lines, then what the script writes; on failure "Script error(s)" or the
    // run-time error line. Returns whether the run succeeded.
    bool RunScript(const QString* text = nullptr);
    // The last line the script wrote after a successful run; "0" after a failed one.
    const QString& resultText() const { return m_result; }
    // Where the editor's caret goes after a failed run (the first compiler error or the failing
    // statement); line 0 when there is none.
    script::SourcePos caret() const { return m_caret; }

    struct Objects;

private:
    void registerHost();
    // The script compiled, or the result of its last compile.
    const script::ScriptEngine::CompileResult& compiledScript(const QString& text);

    script::ScriptEngine m_engine;
    RegionalSettings m_regional = RegionalSettings::machine();
    QStringList m_script;
    QStringList m_output;
    QString m_result = QStringLiteral("0");
    script::SourcePos m_caret{0, 0};
    QHash<QString, int> m_slots;     // lower-case host variable name -> slot
    QHash<QString, double> m_values; // lower-case host variable name -> value
    std::unique_ptr<Objects> m_objects;
    UserPrompt* m_prompt = nullptr;
    QHash<QString, std::shared_ptr<const script::ScriptEngine::CompileResult>> m_compiled;
};

} // namespace tarvex::tariffscripts
