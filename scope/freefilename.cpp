/*
 * Picks a name not yet taken in a folder by adding -2, -3, ... before the extension, and creates a
 * file under it, retrying when the chosen name is taken first.
 */
#include "freefilename.h"

#include <QDir>
#include <QFileInfo>

namespace
{
// Past these, whatever keeps taking the names is no race.
constexpr int createAttempts = 4;

bool taken(const QDir &dir, const QString &name)
{
    const QFileInfo entry(dir.filePath(name));
    // A dangling link counts as taken, since exists() follows links.
    return entry.exists() || entry.isSymLink();
}
}

namespace FreeFileName
{
QString in(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    if (!taken(dir, name))
        return name;
    // Only the last dot splits, so "a.tar.gz" becomes "a.tar-2.gz".
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? name : name.left(dot);
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    for (int number = 2;; ++number) {
        const QString numbered = stem + QLatin1Char('-') + QString::number(number) + extension;
        if (!taken(dir, numbered))
            return numbered;
    }
}

QString create(const QString &folder, const QString &name, const std::function<bool(const QString &)> &make)
{
    QString tried;
    for (int attempt = 0; attempt < createAttempts; ++attempt) {
        tried = in(folder, name);
        // A failure on a still-free name ends the loop, since retrying would not help.
        if (make(tried) || !taken(QDir(folder), tried))
            break;
    }
    return tried;
}
}
