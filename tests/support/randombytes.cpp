/*
 * Fills a byte array with noise from a generator seeded with `seed`.
 */
#include "randombytes.h"

#include <QRandomGenerator>

QByteArray randomBytes(int size, quint32 seed)
{
    QByteArray bytes(size, 0);
    QRandomGenerator generator(seed);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}
