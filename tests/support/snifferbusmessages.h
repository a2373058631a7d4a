#pragma once
#include <QByteArray>
#include <QString>
#include <QVector>

// The simulated instrument's fixed bus messages as the sniffer's panes show
// them in hex, and checks of a pane's text against them.
namespace SnifferBusMessages
{
struct PaneMessage
{
    QString pane;      // object name of the pane
    QString message;   // the text one message gives in it
    int ringSlots;     // ring slots one message fills
};

QString hexText(const QByteArray &bytes);
// One entry a pane, the fuller ring's first.
QVector<PaneMessage> ofProtocol(int protocol);
// Messages a pane text is made of, or -1 when it is anything but whole
// messages from the start of the ring: a slot the bus never wrote shows as
// a byte the message does not have at that place.
int wholeMessages(const QString &text, const QString &message);
// Whether a hex pane's text is an unbroken run of the repeated message, from
// any of its bytes on: a ring shown from its write index starts mid-message.
bool isRunOfMessages(const QString &text, const QString &message);
}
