/*
 * Sets up and reports the sandbox the test process runs in. isolateProcess creates one temporary
 * root, held in a function-local static so it lasts until the process exits. It makes home,
 * config, data, cache and runtime folders under that root. It then points the environment, Qt's
 * standard-paths test mode and QSettings at them. The remaining helpers locate the source tree and
 * its data.
 */
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace tarvex::test {
namespace {

std::unique_ptr<QTemporaryDir>& root()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

void setEnv(const char* name, const QString& value)
{
    qputenv(name, value.toLocal8Bit());
}

} // namespace

void isolateProcess()
{
    // A second call keeps the first root and its environment, so isolation happens at most once
    // per process.
    if (root())
        return;
    root() = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tarvex-test-XXXXXX"));
    const QString base = root()->path();
    for (const char* sub : {"home", "config", "data", "cache", "runtime"})
        QDir(base).mkpath(QString::fromLatin1(sub));
    setEnv("HOME", base + QStringLiteral("/home"));
    setEnv("XDG_CONFIG_HOME", base + QStringLiteral("/config"));
    setEnv("XDG_DATA_HOME", base + QStringLiteral("/data"));
    setEnv("XDG_CACHE_HOME", base + QStringLiteral("/cache"));
    setEnv("XDG_RUNTIME_DIR", base + QStringLiteral("/runtime"));
    // The runtime folder is recreated and restricted to its owner, as XDG_RUNTIME_DIR is expected
    // to be private to the user.
    QDir(base + QStringLiteral("/runtime")).removeRecursively();
    QDir(base).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(base + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    // Both formats and both scopes are redirected, so settings written either way land under the
    // root, with system-scope ones kept in a folder of their own.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, base + QStringLiteral("/config"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, base + QStringLiteral("/config"));
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, base + QStringLiteral("/config-system"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope,
                       base + QStringLiteral("/config-system"));
}

QString isolatedRoot()
{
    return root() ? root()->path() : QString();
}

QString sourceDir()
{
    const QByteArray env = qgetenv("TARVEX_TEST_SOURCE_DIR");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    // Without the environment variable, the path built in as TARVEX_SOURCE_DIR is used.
    return QStringLiteral(TARVEX_SOURCE_DIR);
}

QString samplesDir()
{
    return QDir(sourceDir() + QStringLiteral("/../shared/samples")).absolutePath();
}

QString testDataDir()
{
    return sourceDir() + QStringLiteral("/tests/data");
}

RegionalSettings dayMonthYear()
{
    RegionalSettings r;
    r.shortDateFormat = QStringLiteral("dd.MM.yyyy");
    r.dateSeparator = QLatin1Char('.');
    r.decimalSeparator = QLatin1Char('.');
    r.thousandsSeparator = QLatin1Char(',');
    return r;
}

} // namespace tarvex::test
