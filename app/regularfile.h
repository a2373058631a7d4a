#ifndef REGULARFILE_H
#define REGULARFILE_H

#include <QString>

// Only a regular file is opened for reading: opening a named pipe waits for
// a writer and a device or a pipe may never end, on the window's thread.
namespace RegularFile
{
// Empty when `path`, its symbolic links followed, is a regular file or
// nothing at all (opening then says why); else the reason it is refused.
QString refusal(const QString &path);
}

#endif // REGULARFILE_H
