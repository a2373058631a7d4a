#include "wholefilewrite.h"

#include <QFile>

namespace
{
// Unbuffered, so no bytes wait for a flush that close() would keep quiet
// about: each write reaches the file or says why not.
bool open(QFile &file, QIODevice::OpenMode mode, QString *reason)
{
    if (file.open(mode | QIODevice::WriteOnly | QIODevice::Unbuffered))
        return true;
    *reason = file.errorString();
    return false;
}

bool writeAndClose(QFile &file, const QByteArray &bytes, QString *reason)
{
    if (!WholeFileWrite::append(file, bytes)) {
        *reason = file.errorString();
        return false;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        *reason = file.errorString();
        return false;
    }
    return true;
}
}

namespace WholeFileWrite
{
bool write(const QString &path, const QByteArray &bytes, QString *reason)
{
    QFile file(path);
    return open(file, QIODevice::NotOpen, reason) && writeAndClose(file, bytes, reason);
}

bool createNew(const QString &path, const QByteArray &bytes, QString *reason)
{
    QFile file(path);
    // After a refused open the entry at the name is another's: left alone.
    if (!open(file, QIODevice::NewOnly, reason))
        return false;
    if (writeAndClose(file, bytes, reason))
        return true;
    file.remove();
    return false;
}

bool append(QFile &file, const QByteArray &bytes)
{
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}
}
