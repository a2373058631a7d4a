#ifndef WHOLEFILEWRITE_H
#define WHOLEFILEWRITE_H

#include <QByteArray>
#include <QString>

class QFile;

// A file is said written only once all its bytes reached it. QFile's close()
// and QPixmap::save() let a failed flush of the last buffered bytes pass (a
// disk full at the end, the file cut short); here nothing is left to a flush
// and every write's count is checked.
namespace WholeFileWrite
{
// Creates `path` as a new file holding `bytes`. Any entry at the name, a
// link too, refuses it, and is left as it was: a save never writes through
// a link into another folder. A file it created but could not fill is
// removed, so no cut-short file stays. False, with the reason, either way.
bool createNew(const QString &path, const QByteArray &bytes, QString *reason);

// Appends all of `bytes` to `file`, open unbuffered. A short write (the
// disk filled on the way) says no reason; the rest is written again, which
// fails with it. False when not all were written, file.errorString() then
// saying why.
bool append(QFile &file, const QByteArray &bytes);
}

#endif // WHOLEFILEWRITE_H
