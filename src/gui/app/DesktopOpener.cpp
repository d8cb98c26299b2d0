#include "DesktopOpener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

namespace tarvex::gui {

bool DesktopOpener::open(const QString& path, int waitMs)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!xdgOpen.isEmpty()) {
        // A shell starts xdg-open in the background and reports its exit status, or success when it is still
        // running after the wait (a viewer it started in the foreground); the shell then ends and leaves it
        // running, so the viewer outlives neither this call nor the program's end badly.
        const QString script = QStringLiteral(
            "\"$1\" \"$2\" >/dev/null 2>&1 & pid=$!; n=0\n"
            "while kill -0 $pid 2>/dev/null; do n=$((n+1)); [ $n -gt $3 ] && exit 0; sleep 0.1; done\n"
            "wait $pid");
        QProcess shell;
        shell.setStandardOutputFile(QProcess::nullDevice());
        shell.setStandardErrorFile(QProcess::nullDevice());
        shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, QStringLiteral("sh"), xdgOpen,
                                                path, QString::number(std::max(1, waitMs / 100))});
        if (shell.waitForFinished(waitMs + 3000))
            return shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0;
        shell.kill();
        shell.waitForFinished(1000);
        return true;
    }
#else
    Q_UNUSED(waitMs)
#endif
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace tarvex::gui
