/*
 * Refusal reason for an existing path that is no regular file; else empty.
 */
#include "regularfile.h"

#include <QFileInfo>

namespace RegularFile
{
QString refusal(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isFile() ? QStringLiteral("not a regular file") : QString();
}
}
