#pragma once
#include <QByteArray>

// `size` bytes of noise, the same for the same seed at every run, for the
// files no program wrote.
QByteArray randomBytes(int size, quint32 seed);
