#include "wholefilewrite.h"

#include <QFile>

namespace WholeFileWrite
{
bool write(const QString &path, const QByteArray &bytes, QString *reason)
{
    QFile file(path);
    // Unbuffered, so no bytes wait for a flush that close() would keep quiet
    // about: each write reaches the file or says why not.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *reason = file.errorString();
        return false;
    }
    // A short write (the disk filled on the way) loses its reason; the rest
    // is written again, which fails with it.
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            *reason = file.errorString();
            return false;
        }
        done += written;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        *reason = file.errorString();
        return false;
    }
    return true;
}
}
