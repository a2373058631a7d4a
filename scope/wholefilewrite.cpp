#include "wholefilewrite.h"

#include <QFile>

namespace WholeFileWrite
{
bool createNew(const QString &path, const QByteArray &bytes, QString *reason)
{
    QFile file(path);
    // Unbuffered, so no bytes wait for a flush that close() would keep quiet
    // about: each write reaches the file or says why not. After a refused
    // open the entry at the name is another's: left alone.
    if (!file.open(QIODevice::NewOnly | QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *reason = file.errorString();
        return false;
    }
    if (append(file, bytes)) {
        file.close();
        if (file.error() == QFileDevice::NoError)
            return true;
    }
    *reason = file.errorString();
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
