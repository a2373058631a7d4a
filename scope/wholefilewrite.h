#ifndef WHOLEFILEWRITE_H
#define WHOLEFILEWRITE_H

#include <QByteArray>
#include <QString>

// A file is said written only once all its bytes reached it. QFile's close()
// and QPixmap::save() let a failed flush of the last buffered bytes pass (a
// disk full at the end, the file cut short); here nothing is left to a flush
// and every write's count is checked.
namespace WholeFileWrite
{
// Creates or replaces `path` with `bytes`. False, with the reason in
// `reason`, when the file could not be opened or took fewer bytes.
bool write(const QString &path, const QByteArray &bytes, QString *reason);
}

#endif // WHOLEFILEWRITE_H
