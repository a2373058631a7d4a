/*
 * Builds the text each sniffer pane shows for one message from the simulated instrument on a given
 * bus. It also checks a pane's text against repeats of that message, either from the start of the
 * ring or from any byte on.
 */
#include "snifferbusmessages.h"

#include "protocol.h"

namespace SnifferBusMessages
{
QString hexText(const QByteArray &bytes)
{
    QString text;
    // Each byte becomes two lowercase hex digits and a blank, so the six bytes of "ping\r\n" give
    // 18 characters.
    for (char byte : bytes)
        text += QString::asprintf("%02x ", uint8_t(byte));
    return text;
}

QVector<PaneMessage> ofProtocol(int protocol)
{
    switch (protocol) {
    case PROTOCOL_UART:
        return {{"rxTextEdit", hexText("pong from VESKSIM\r\n"), 19}, {"txTextEdit", hexText("ping\r\n"), 6}};
    case PROTOCOL_SPI:
        return {{"mosiTextEdit", QStringLiteral("9f 00 00 00 "), 4}, {"misoTextEdit", QStringLiteral("ff 56 53 4d "), 4}};
    case PROTOCOL_I2C:
        return {{"i2cPlainTextEdit", QStringLiteral("<Start> <Address:>50<W><A> 1f<A> 00<A> <Stop>\n"), 5}};
    default:
        return {{"plainTextEditParallel", hexText("VESKSIM parallel port\n"), 22}};
    }
}

int wholeMessages(const QString &text, const QString &message)
{
    // Integer division drops a trailing part of a message, and the comparison then fails for it
    // just as for a wrong byte. Empty text gives 0.
    const int count = text.size() / message.size();
    return text == message.repeated(count) ? count : -1;
}

bool isRunOfMessages(const QString &text, const QString &message)
{
    // Three characters a byte: "xx ".
    const QString repeats = message.repeated(text.size() / message.size() + 2);
    // Two spare copies let a window that begins at any byte of the first message still span the
    // whole text.
    for (int start = 0; start < message.size(); start += 3) {
        if (repeats.midRef(start, text.size()) == text)
            return true;
    }
    return false;
}
}
