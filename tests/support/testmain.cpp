/*
 * Sets up the process for tests: a temporary settings folder, a runtime folder where none is set,
 * and the program's identity. It also fixes the C locale. Relative names become paths under the
 * source or artefact folder, and an environment variable can point each folder elsewhere.
 */
#include "testmain.h"
#include "common.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include <clocale>

namespace VeskTest {

void prepareEnvironment()
{
    // Static, so the folder, which is removed when its object is destroyed, lasts until the
    // process ends.
    static QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        static QTemporaryDir runtimeDir;
        // Only the owner may use the folder, as a runtime folder requires.
        QFile::setPermissions(runtimeDir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    }
    applyApplicationIdentity();
}

void pinLocale()
{
    std::setlocale(LC_MESSAGES, "C");
    QLocale::setDefault(QLocale::c());
}

QString sourcePath(const QString &relative)
{
    const QString root = qEnvironmentVariable("VESK_SOURCE_DIR", QStringLiteral(VESK_DEFAULT_SOURCE_DIR));
    return QDir(root).filePath(relative);
}

QString artifactPath(const QString &fileName)
{
    const QString root = qEnvironmentVariable("VESK_ARTIFACTS", QDir::tempPath());
    QDir().mkpath(root);
    return QDir(root).filePath(fileName);
}

} // namespace VeskTest
