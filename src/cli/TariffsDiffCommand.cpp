/*
 * Compares two tariffs files. Each file is read whole through CliFiles::readTariffs and loaded
 * into a throwaway book in a scratch folder, and the book is then reduced to a TariffsContent.
 * TariffsDifference::between compares the old content with the new, and its text or JSON form is
 * printed.
 */
#include "TariffsDiffCommand.h"

#include "CliFiles.h"

#include "common/ScratchFolder.h"
#include "common/ScriptedPrompt.h"
#include "tariffs/TariffsBook.h"
#include "tariffs/TariffsDifference.h"
#include "tariffs/TariffsFileImage.h"

#include <QCommandLineParser>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace tarvex::cli {

std::optional<tariffs::TariffsContent>
TariffsDiffCommand::readContent(const QString& path, const QString& prefix, QTextStream& err)
{
    const auto image = CliFiles::readTariffs(path, prefix, err);
    if (!image)
        return std::nullopt;
    QString error;
    ScriptedPrompt prompt;
    tariffs::TariffsBook book(prompt);
    // The scratch folder holds the file loaded from the image and is removed on return, after
    // fromBook has taken the content.
    const QTemporaryDir scratch(ScratchFolder::pattern());
    if (!image->loadInto(book, scratch, QStringLiteral("tariffs.trf"), &error)) {
        err << prefix << ": " << error << '\n';
        return std::nullopt;
    }
    return tariffs::TariffsContent::fromBook(book);
}

int TariffsDiffCommand::run(const QStringList& arguments, CliContext& context)
{
    const QString prefix = QStringLiteral("tarvex-cli tariffs diff");
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("OLD.trf"), QStringLiteral("the former tariffs"));
    parser.addPositionalArgument(QStringLiteral("NEW.trf"), QStringLiteral("the new tariffs"));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print the difference as JSON."));
    parser.addOption(json);
    if (!parser.parse(arguments)) {
        context.err << prefix << ": " << parser.errorText() << '\n';
        return ExitUsage;
    }
    if (parser.positionalArguments().size() != 2) {
        context.err << "Usage: tarvex-cli tariffs diff OLD.trf NEW.trf [--json]\n";
        return ExitUsage;
    }
    // The old file is read first. If it cannot be read, the new one is never opened, and the
    // reason is already on `err`.
    const auto older = readContent(parser.positionalArguments().at(0), prefix, context.err);
    if (!older)
        return ExitUsage;
    const auto newer = readContent(parser.positionalArguments().at(1), prefix, context.err);
    if (!newer)
        return ExitUsage;
    const tariffs::TariffsDifference difference = tariffs::TariffsDifference::between(*older, *newer);
    if (parser.isSet(json))
        context.out << QString::fromUtf8(QJsonDocument(difference.toJson()).toJson(QJsonDocument::Indented));
    else
        context.out << difference.toText();
    // Exit 0 when nothing differs and 1 when anything does. Unreadable files returned ExitUsage
    // above.
    context.out.flush();
    return difference.isEmpty() ? ExitOk : ExitRunFailed;
}

} // namespace tarvex::cli
