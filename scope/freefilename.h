#ifndef FREEFILENAME_H
#define FREEFILENAME_H

#include <QString>

#include <functional>

// Names made from the time of day repeat (two saves in one second, the same
// time another day): a name already taken in the folder gets "-2", "-3", ...
// before its extension, so a save never replaces an earlier file. Any entry
// takes a name, a link too, whether or not what it points to exists: a file
// made under it would land where the link points.
namespace FreeFileName
{
// `name` itself when `folder` has no entry of that name, else the first free
// numbered form of it.
QString in(const QString &folder, const QString &name);

// Makes a new file in `folder` under the first free form of `name`:
// `make` is given the form and says whether it made the file there. When
// it did not because the name was taken meanwhile (by another program), the
// next free form is tried, a few times at most. Gives the form last tried.
QString create(const QString &folder, const QString &name, const std::function<bool(const QString &)> &make);
}

#endif // FREEFILENAME_H
