/*
 * Splits a record file into blocks at WaveText::blockSeparator, reading the device a chunk at a
 * time into `buffer` and taking bytes from `position`. check() is a first pass that keeps only
 * each block's sampling line and tests its index. restart() then rewinds the device and the buffer
 * for next(), which keeps whole blocks and parses them into frames. Only fill() reads the device.
 */
#include "recordreader.h"

#include "scopevalues.h"

#include <QIODevice>

#include <algorithm>
#include <cctype>
#include <limits>

namespace
{
// The separator's length, less the terminating NUL that sizeof counts.
constexpr int separatorBytes = int(sizeof WaveText::blockSeparator) - 1;

// Whitespace after the last separator makes a clean end, not an unended frame.
bool isBlank(const char *bytes, int size)
{
    return std::all_of(bytes, bytes + size, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}
}

// A chunk of 0 or less would make fill() read nothing and end the text at once.
RecordReader::RecordReader(QIODevice *device, int chunkBytes) : device(device), chunkBytes(qMax(chunkBytes, 1))
{
}

RecordReader::Check RecordReader::check(qint64 budgetBytes, QString *reason)
{
    // The budget is tested between blocks, so a call can read past it by up to one block.
    const qint64 until = bytesFilled + qMax<qint64>(budgetBytes, 1);
    while (checked == Check::Pending && bytesFilled < until) {
        // Only the sampling line is kept; the traces are passed over.
        const Take take = takeBlock(WaveText::samplingLineBytes);
        int sampling = 0;
        if (take == Take::Block && WaveText::recordSampling(block, &sampling) >= 0) {
            ++checkedFrames;
            if (sampling < 0 || sampling >= ScopeValues::timeBaseCount) {
                failure = QStringLiteral("frame %1 has the time/div index %2, outside 0..%3")
                              .arg(checkedFrames)
                              .arg(sampling)
                              .arg(ScopeValues::timeBaseCount - 1);
                checked = Check::Refused;
            }
            continue;
        }
        // The frames end here: the ones before are played, if there are any.
        if (checkedFrames > 0 && readError.isEmpty()) {
            checked = Check::Passed;
            restart();
        } else {
            // Whitespace alone gives the no-frame reason; a read error or a damaged first block is
            // named by takeFailure.
            failure = take == Take::End && readError.isEmpty() ? QStringLiteral("the file holds no frame")
                                                               : takeFailure(take, checkedFrames + 1);
            checked = Check::Refused;
        }
    }
    if (checked == Check::Refused)
        *reason = failure;
    return checked;
}

bool RecordReader::next(WaveText::RecordedFrame *frame)
{
    // Once `failure` is set, every call returns false at once.
    if (checked == Check::Refused || finished || !failure.isEmpty())
        return false;
    const int blockNumber = frames + 1;
    const Take take = takeBlock(std::numeric_limits<int>::max());
    if (take == Take::End && readError.isEmpty()) {
        finished = true;
        return false;
    }
    // The offset just past the sampling line, where the traces begin.
    const int traces = take == Take::Block ? WaveText::recordSampling(block, &frame->sampling) : -1;
    if (traces < 0) {
        failure = takeFailure(take, blockNumber);
        return false;
    }
    const QString text = QString::fromUtf8(block.constData() + traces, block.size() - traces);
    if (!WaveText::parseRecordTraces(text, blockNumber, &frame->frame, &frame->readable, &failure))
        return false;
    ++frames;
    return true;
}

RecordReader::Take RecordReader::takeBlock(int keep)
{
    block.clear();
    qint64 length = 0;
    bool blank = true;
    for (;;) {
        const int at = buffer.indexOf(WaveText::blockSeparator, position);
        // Without a separator in the buffer, its first bytes may end it.
        const int end = at >= 0 ? at
                        : atEnd ? buffer.size()
                                : qMax(position, buffer.size() - (separatorBytes - 1));
        const char *bytes = buffer.constData() + position;
        // With keep 64 and 60 bytes already kept, only 4 of 10 new bytes land in `block`.
        block.append(bytes, qMin(end - position, qMax(0, keep - block.size())));
        blank = blank && isBlank(bytes, end - position);
        // Skipped bytes count too, so TooLong measures the whole block.
        length += end - position;
        position = end;
        if (at >= 0) {
            position += separatorBytes;
            return Take::Block;
        }
        if (atEnd)
            return blank ? Take::End : Take::Unended;
        if (length > maxBlockBytes)
            return Take::TooLong;
        fill();
    }
}

void RecordReader::fill()
{
    // The unread tail moves to the front, including bytes held back as a possible separator start.
    buffer.remove(0, position);
    position = 0;
    const int kept = buffer.size();
    // Once deviceBytes reaches the byte limit, nothing is read and the text ends.
    const int wanted = int(qBound<qint64>(0, byteLimit - deviceBytes, chunkBytes));
    buffer.resize(kept + wanted);
    const qint64 got = wanted > 0 ? device->read(buffer.data() + kept, wanted) : 0;
    buffer.resize(kept + int(qMax<qint64>(got, 0)));
    if (got < 0)
        readError = device->errorString();
    if (got <= 0)
        atEnd = true;
    // deviceBytes starts over at restart() and is what the byte limit is held against;
    // bytesFilled, check()'s budget, does not.
    bytesFilled += qMax<qint64>(got, 0);
    deviceBytes += qMax<qint64>(got, 0);
    const int nul = buffer.indexOf('\0', kept);
    if (nul >= 0) {
        buffer.truncate(nul);
        atEnd = true;
    }
}

QString RecordReader::takeFailure(Take take, int blockNumber) const
{
    if (!readError.isEmpty())
        return QStringLiteral("frame %1 could not be read: ").arg(blockNumber) + readError;
    switch (take) {
    case Take::Unended:
        return QStringLiteral("frame %1 has no separator").arg(blockNumber);
    case Take::TooLong:
        return QStringLiteral("frame %1 is longer than %2 MiB").arg(blockNumber).arg(maxBlockBytes >> 20);
    case Take::Block:
    case Take::End:
        break;
    }
    return QStringLiteral("frame %1 has no time/div index").arg(blockNumber);
}

void RecordReader::restart()
{
    device->seek(0);
    deviceBytes = 0;
    buffer.clear();
    position = 0;
    atEnd = false;
    block.clear();
}
