/*
 * Builds the scripting reference page from live engines. A bare ScriptEngine supplies the built-in
 * routines, types and constants, and a TariffScriptHost supplies the host variables, routines and
 * classes. Routines whose lowercased name appears in the bare engine are kept out of the host's
 * routine list. Small helpers turn routine signatures into Pascal-style headings and wrap lists
 * into escaped HTML sections. libraryAddress separately turns the library setting into a URL.
 */
#include "ScriptReference.h"

#include "ScriptTemplate.h"
#include "TariffScriptHost.h"

#include <QDir>
#include <QSet>
#include <QStringList>

namespace tarvex::tariffscripts {
namespace {

QString escaped(const QString& text)
{
    // Every name and heading passes through here, so "<", ">", "&" and quotes in them show as
    // text.
    return text.toHtmlEscaped();
}

QString typeName(const script::ScriptType* type)
{
    // A null type yields an empty name.
    return type ? type->displayName() : QString();
}

// "function Name(const A: string; B: Integer): Double;"
QString heading(const script::HostRoutine& routine)
{
    // Each parameter gets its passing-mode prefix, and parameters are joined with "; ". A routine
    // with no parameters gets no parentheses, so a procedure Clear renders as "procedure Clear;".
    QStringList params;
    for (const script::HostRoutine::Param& p : routine.params) {
        const char* mode = p.passing == script::ParamPassing::Var     ? "var "
                           : p.passing == script::ParamPassing::Const ? "const "
                           : p.passing == script::ParamPassing::Out   ? "out "
                                                                      : "";
        params.append(QString::fromLatin1(mode) + p.name + QStringLiteral(": ") + typeName(p.type));
    }
    // A routine with a result type is written as a function; one without is written as a
    // procedure.
    QString text =
        (routine.result ? QStringLiteral("function ") : QStringLiteral("procedure ")) + routine.name;
    if (!params.isEmpty())
        text += QLatin1Char('(') + params.join(QStringLiteral("; ")) + QLatin1Char(')');
    if (routine.result)
        text += QStringLiteral(": ") + typeName(routine.result);
    return text + QLatin1Char(';');
}

QString codeList(const QStringList& lines)
{
    // Each line becomes one list item in code type. An empty list still yields an empty list
    // element.
    QString html = QStringLiteral("<ul>\n");
    for (const QString& line : lines)
        html += QStringLiteral("<li><code>") + escaped(line) + QStringLiteral("</code></li>\n");
    return html + QStringLiteral("</ul>\n");
}

QString section(const QString& title, const QString& intro, const QString& body)
{
    QString html = QStringLiteral("<h2>") + escaped(title) + QStringLiteral("</h2>\n");
    if (!intro.isEmpty())
        html += QStringLiteral("<p>") + escaped(intro) + QStringLiteral("</p>\n");
    return html + body;
}

QStringList routineHeadings(const script::SystemScope& scope, const QSet<QString>& leaveOut)
{
    QStringList lines;
    for (const script::HostRoutine& routine : scope.routines()) {
        // The leave-out set holds lowercased names, so this check ignores letter case, as the
        // script language does.
        if (!leaveOut.contains(routine.name.toLower()))
            lines.append(heading(routine));
    }
    // Sorting ignores case, so headings sort by keyword first: every "function" line comes before
    // every "procedure" line.
    lines.sort(Qt::CaseInsensitive);
    return lines;
}

QString objectsSection(const script::SystemScope& scope)
{
    QString body;
    for (const script::SystemScope::Variable& v : scope.variables()) {
        // Only object-typed variables get a heading here; the others are listed among the
        // calculation values.
        if (v.type->kind != script::ScriptType::Kind::Object)
            continue;
        body += QStringLiteral("<h3><code>") + escaped(v.name + QStringLiteral(": ") + v.type->name) +
                QStringLiteral("</code></h3>\n");
    }
    for (const script::HostClass& cls : scope.classes()) {
        QStringList members;
        for (const script::HostRoutine& method : cls.methods())
            members.append(heading(method));
        // Properties without a setter are marked read only.
        for (const script::HostClass::Property& property : cls.properties()) {
            members.append(QStringLiteral("property ") + property.name + QStringLiteral(": ") +
                           typeName(property.type) +
                           (property.setter ? QStringLiteral(";") : QStringLiteral(" (read only);")));
        }
        body += QStringLiteral("<h3>") + escaped(cls.name()) + QStringLiteral("</h3>\n") + codeList(members);
    }
    return body;
}

} // namespace

QByteArray ScriptReference::html()
{
    // A bare engine holds only the built-ins, so its routine names mark what does not belong to
    // the host.
    const script::ScriptEngine bare;
    QSet<QString> builtIn;
    for (const script::HostRoutine& routine : bare.system().routines())
        builtIn.insert(routine.name.toLower());

    TariffScriptHost host;
    const script::SystemScope& scope = host.engine().system();
    QSet<QString> hostRoutines;
    for (const script::HostRoutine& routine : scope.routines()) {
        if (!builtIn.contains(routine.name.toLower()))
            hostRoutines.insert(routine.name.toLower());
    }

    QStringList variables;
    // Non-object variables are the calculation values. The memo, form and application variables
    // are listed under Objects instead.
    for (const script::SystemScope::Variable& v : scope.variables()) {
        if (v.type->kind != script::ScriptType::Kind::Object)
            variables.append(v.name + QStringLiteral(": ") + typeName(v.type) + QLatin1Char(';'));
    }
    QStringList types;
    for (const auto& type : bare.system().types())
        types.append(type->name);
    QStringList constants = bare.system().constantNames();

    QString page = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>Tarvex tariff scripts: reference</title>\n"
        "<style>body{font-family:sans-serif;max-width:60em;margin:auto;padding:1em}"
        "code,pre{font-family:monospace}li{margin:0.15em 0}</style>\n</head>\n<body>\n"
        "<h1>Tariff scripts: reference</h1>\n"
        "<p>A tariff whose formula is SCRIPT is computed by its script, written in a Pascal-like language on "
        "the \"Tariff Script\" page of the tariff record editor. The last line the script writes with "
        "Writeln is the tariff's value; the charge base is applied to it afterwards. Names are not "
        "case-sensitive.</p>\n");
    page += section(QStringLiteral("Calculation values"),
                    QStringLiteral("Set from the call before the script runs (the same values the formulas "
                                   "see under these names)."),
                    codeList(variables));
    // Host routines are the host scope's routines minus the bare built-ins.
    page += section(QStringLiteral("Routines of the program"), {}, codeList(routineHeadings(scope, builtIn)));
    page += section(QStringLiteral("Objects"),
                    QStringLiteral("mmDebug is the output pane, mmScript the script itself."),
                    objectsSection(scope));
    page += section(QStringLiteral("Built-in routines"), {}, codeList(routineHeadings(bare.system(), {})));
    page +=
        section(QStringLiteral("Built-in routines with free arguments"),
                QStringLiteral("Inc(X), Inc(X, N), Length(S or array), Format(Fmt, [Args]) and the like."),
                codeList(script::SystemScope::intrinsicRoutineNames()));
    page += section(QStringLiteral("Types"), {}, codeList(types));
    page += section(QStringLiteral("Constants"), {}, codeList(constants));
    page +=
        section(QStringLiteral("The template of a new script"), QStringLiteral("What \"&New\" writes."),
                QStringLiteral("<pre>") + escaped(ScriptTemplate::templateLines().join(QLatin1Char('\n'))) +
                    QStringLiteral("</pre>\n"));
    page += QStringLiteral("</body>\n</html>\n");
    // The page is returned as UTF-8 bytes, matching the charset its head declares.
    return page.toUtf8();
}

QUrl ScriptReference::libraryAddress(const QString& setting, const QString& dataFilesFolder)
{
    // A setting of only whitespace falls back to the reference page's file name.
    const QString text = setting.trimmed().isEmpty() ? fileName() : setting.trimmed();
    const QUrl url(text);
    // A drive letter ("C:/...") parses as a one-letter scheme.
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    // Reached by drive-letter paths and by texts whose scheme is empty or one letter.
    if (QDir::isAbsolutePath(text))
        return QUrl::fromLocalFile(text);
    // A relative name, such as the default "ScriptReference.html", resolves to that file inside
    // the data files folder.
    return QUrl::fromLocalFile(QDir(dataFilesFolder).absoluteFilePath(text));
}

} // namespace tarvex::tariffscripts
