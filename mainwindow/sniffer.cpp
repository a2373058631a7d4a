// The protocol sniffer's view of the receive buffer: the newest sniffer
// frame becomes the text of the protocol's panes and the fill bar.
#include "veskinterface.h"
#include "ui_veskinterface.h"

#include "lastlineinview.h"
#include "protocol.h"
#include "snifferframecheck.h"
#include "snifferprinter.h"

#include <QPlainTextEdit>
#include <QProgressBar>

void VeskInterface::sniffDataShow()
{
    LibUsbDevice &device = libUsbDevice;
    // Each read is looked at once: a read that stays in the buffer would
    // otherwise be judged, and logged, again on every tick.
    if (!device.dataReady)
        return;
    device.dataReady = false;

    const SnifferFrameCheck::Result result =
        SnifferFrameCheck::check(device.receiveBuffer, device.receivedCount, LibUsbDevice::ReceiveBufferSize);
    if (result.verdict != SnifferFrameCheck::Verdict::Accepted) {
        if (!result.message.isEmpty())
            logToFile(result.message, 2);
        return;
    }
    // A read that may carry a frame made before the run's start or the last
    // Clear is passed over: neither shown nor remembered as seen.
    if (!sniffRings.takesRead(device.receivedNumber))
        return;
    // Only the last frame taken since then counts as seen. The first frame
    // after the passed-over reads is shown whatever its number: a capture
    // that stopped changing among them, a full Single ring, repeats it.
    const sniffconfig_t &header = result.header;
    if (header.frameNumber == sniffLastSequence) {
        logToFile(QStringLiteral("Sniffer, same data, nothing to do"), 1);
        return;
    }
    sniffLastSequence = header.frameNumber;
    const QByteArray frame(reinterpret_cast<const char *>(device.receiveBuffer), device.receivedCount);
    // Tracked while paused too, so a wrap meanwhile is not missed.
    sniffRings.update(header.writeIndex1, header.writeIndex2, ui->checkBoxCircular->isChecked(),
                      sniffFullIndex(header.protocol));
    // Paused: the panes and the bar stay as they are; the newest frame waits
    // for Continue, as it may be the last one the run sends.
    if (ui->pauseSnifferButton->isChecked()) {
        sniffPausedFrame = frame;
        return;
    }
    sniffFrameShow(frame);
}

int VeskInterface::sniffFullIndex(int protocol) const
{
    const int ringSize = SnifferFrameCheck::ringSize(protocol);
    return ringSize > 0 ? ringSize - 1 : ui->progressBarSnifferBufferFill->maximum();
}

void VeskInterface::sniffFrameShow(const QByteArray &frame)
{
    sniffShownFrame = frame;
    sniffShownRings = sniffRings;
    // The box is locked during a run: its state now is the layout the
    // instrument gave this frame's rings.
    sniffShownSynchronised = ui->checkBoxSynchro->isChecked();
    sniffFramePrint();
    sniffconfig_t header;
    SnifferFrameCheck::dataSnifferHeaderGetData(&header, reinterpret_cast<const uint8_t *>(frame.constData()));
    // A full ring's index is one past the last slot; the bar ignores values
    // beyond its range, so it would stick short of full.
    const int fullIndex = sniffFullIndex(header.protocol);
    const int shownProgress = qMin(sniffRings.progress(), fullIndex);
    QProgressBar *bar = ui->progressBarSnifferBufferFill;
    if (SnifferFrameCheck::ringSize(header.protocol) > 0) {
        bar->setMaximum(fullIndex);
        sniffPageProgress[header.protocol] = shownProgress;
    }
    bar->setValue(shownProgress);
}

void VeskInterface::sniffTrackingRestart()
{
    sniffRings.restart(libUsbDevice.newestReadNumber());
    sniffLastSequence = -1;
    sniffPausedFrame.clear();
}

void VeskInterface::sniffFillBarShowPage(int protocol)
{
    const int ringSize = SnifferFrameCheck::ringSize(protocol);
    if (ringSize == 0)
        return;
    QProgressBar *bar = ui->progressBarSnifferBufferFill;
    bar->setMaximum(ringSize - 1);
    bar->setValue(sniffPageProgress[protocol]);
}

void VeskInterface::sniffFramePrint()
{
    if (sniffShownFrame.isEmpty())
        return;
    const auto *frame = reinterpret_cast<const uint8_t *>(sniffShownFrame.constData());
    // The frame passed this check when it was taken; the header comes from it.
    const sniffconfig_t header =
        SnifferFrameCheck::check(frame, sniffShownFrame.size(), LibUsbDevice::ReceiveBufferSize).header;
    SnifferPrinter::Format format;
    format.ascii = ui->checkBoxASCII->isChecked();
    format.synchronised = sniffShownSynchronised;
    format.circular = ui->checkBoxCircular->isChecked();

    // The check guarantees the largest layout, so every ring lies inside the read.
    switch (header.protocol) {
    case PROTOCOL_UART:
        sniffPaneShow(ui->rxTextEdit,
                      SnifferPrinter::serial(frame + SNIFF_UART_RX_OFFSET, frame + SNIFF_UART_FLAGS_OFFSET,
                                             SNIFF_UART_FLAG_RX, header.writeIndex1,
                                             sniffShownRings.ring1FromStart(), format));
        sniffPaneShow(ui->txTextEdit,
                      SnifferPrinter::serial(frame + SNIFF_UART_TX_OFFSET, frame + SNIFF_UART_FLAGS_OFFSET,
                                             SNIFF_UART_FLAG_TX, header.writeIndex2,
                                             sniffShownRings.ring2FromStart(), format));
        break;
    case PROTOCOL_SPI:
        sniffPaneShow(ui->mosiTextEdit,
                      SnifferPrinter::plain(frame + SNIFF_SPI_MOSI_OFFSET, SNIFF_SPI_RING_SIZE, header.writeIndex1,
                                            sniffShownRings.ring1FromStart(), format));
        sniffPaneShow(ui->misoTextEdit,
                      SnifferPrinter::plain(frame + SNIFF_SPI_MISO_OFFSET, SNIFF_SPI_RING_SIZE, header.writeIndex2,
                                            sniffShownRings.ring2FromStart(), format));
        break;
    case PROTOCOL_I2C:
        sniffPaneShow(ui->i2cPlainTextEdit,
                      SnifferPrinter::i2c(frame + SNIFF_I2C_DATA_OFFSET, frame + SNIFF_I2C_FLAGS_OFFSET,
                                          header.writeIndex1, format));
        break;
    case PROTOCOL_PARALLEL:
        sniffPaneShow(ui->plainTextEditParallel,
                      SnifferPrinter::plain(frame + SNIFF_PARALLEL_DATA_OFFSET, SNIFF_PARALLEL_RING_SIZE,
                                            header.writeIndex1, sniffShownRings.ring1FromStart(), format));
        break;
    default:
        break;
    }
}

void VeskInterface::sniffPaneShow(QPlainTextEdit *pane, const QString &text)
{
    // The pane always holds one frame's rings, never more, so its size stays bounded.
    pane->setPlainText(text);
    LastLineInView::bring(pane);
}
