#include "receivehandoff.h"

#include <algorithm>
#include <cstring>

ReceiveHandoff::ReceiveHandoff()
    : counts{0, 0, 0}
    , numbers{0, 0, 0}
    , producerIndex(0)
    , consumerIndex(2)
    , middle(1)
    , published(0)
{
    std::memset(buffers, 0, sizeof(buffers));
}

unsigned char *ReceiveHandoff::producerBuffer() const
{
    return const_cast<unsigned char *>(buffers[producerIndex]);
}

unsigned char *ReceiveHandoff::publish(int count)
{
    counts[producerIndex] = std::clamp(count, 0, BufferSize);
    // Counted before it can be taken: whoever notes the newest number is
    // never behind a read already waiting for the consumer.
    numbers[producerIndex] = published.fetch_add(1, std::memory_order_seq_cst) + 1;
    // Release: the bytes, the count and the number become visible with the index.
    const unsigned previous = middle.exchange(producerIndex | FreshBit, std::memory_order_acq_rel);
    producerIndex = previous & IndexMask;
    return buffers[producerIndex];
}

bool ReceiveHandoff::take()
{
    if (!(middle.load(std::memory_order_relaxed) & FreshBit))
        return false;
    const unsigned latest = middle.exchange(consumerIndex, std::memory_order_acq_rel);
    consumerIndex = latest & IndexMask;
    return true;
}

const unsigned char *ReceiveHandoff::consumerBuffer() const
{
    return buffers[consumerIndex];
}

int ReceiveHandoff::consumerCount() const
{
    return counts[consumerIndex];
}

quint64 ReceiveHandoff::consumerNumber() const
{
    return numbers[consumerIndex];
}

quint64 ReceiveHandoff::numberReadArrivedElsewhere()
{
    return published.fetch_add(1, std::memory_order_seq_cst) + 1;
}

void ReceiveHandoff::clearConsumerBuffer()
{
    std::memset(buffers[consumerIndex], 0, BufferSize);
}

quint64 ReceiveHandoff::publishedCount() const
{
    return published.load(std::memory_order_seq_cst);
}
