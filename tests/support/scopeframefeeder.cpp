/*
 * Helpers for tests that feed scope frames into the interface by hand. makeFrame builds the wire
 * bytes from a recipe, and storeBlocks and configure set the buffer size and channels to match it.
 * deliver passes the bytes in as if received over USB, and tick runs the display step once.
 */
#include "scopeframefeeder.h"

#include "scopeframe.h"
#include "scopeframecheck.h"
#include "ui_veskinterface.h"
#include "veskinterface.h"

#include <QSettings>
#include <QSignalBlocker>
#include <QtTest>
#include <vector>

namespace ScopeFrameFeeder
{
QByteArray makeFrame(const FrameRecipe &recipe)
{
    // The header takes the buffer index, one less than the block count, the same value storeBlocks
    // saves.
    frameconfig_t header = ScopeFrameCheck::emptyHeader(recipe.ch1, recipe.ch2, recipe.logic, recipe.blocks - 1,
                                                        recipe.timeBase);
    header.startIndex = uint16_t(recipe.startIndex);
    header.frameNumber = uint16_t(recipe.frameNumber);
    const int n = header.samplesPerChannel;
    std::vector<unsigned char> bytes(ScopeFrame::frameLength(std::size_t(n), header.channelMask));
    unsigned char *data = bytes.data();
    ScopeFrame::writeHeader(header, data);
    // Each sample is stored at its channel's block offset plus i. Channels the recipe leaves off
    // get no bytes and no offset.
    for (int i = 0; i < n; ++i) {
        if (recipe.ch1)
            data[ScopeFrame::ch1BlockOffset() + i] = uint8_t(recipe.ch1Sample(i));
        if (recipe.ch2)
            data[ScopeFrame::ch2BlockOffset(n, header.channelMask) + i] = uint8_t(recipe.ch2Sample(i));
        if (recipe.logic)
            data[ScopeFrame::logicBlockOffset(n, header.channelMask) + i] = uint8_t(recipe.logicByte(i));
    }
    // A record is written only when its channel is on and the recipe holds one.
    if (recipe.ch1 && recipe.ch1Record)
        ScopeFrame::writeRecord(*recipe.ch1Record, data + ScopeFrame::ch1RecordOffset(std::size_t(n), header.channelMask));
    if (recipe.ch2 && recipe.ch2Record)
        ScopeFrame::writeRecord(*recipe.ch2Record, data + ScopeFrame::ch2RecordOffset(std::size_t(n), header.channelMask));
    return QByteArray(reinterpret_cast<const char *>(data), int(bytes.size()));
}

void storeBlocks(int blocks)
{
    QSettings settings;
    // The settings hold an index, so 3 blocks are stored as 2. sync() writes the value out now, so
    // a reader that opens the settings afterwards sees it.
    settings.setValue(QStringLiteral("Buffers/ADC"), blocks - 1);
    settings.sync();
}

void configure(VeskInterface &w, const FrameRecipe &recipe)
{
    w.mainMode = 0;
    w.ui->checkBoxCH1Trace->setChecked(recipe.ch1);
    w.ui->checkBoxCH2Trace->setChecked(recipe.ch2);
    w.ui->checkBoxCHDTrace->setChecked(recipe.logic);
    QComboBox *buffer = w.ui->comboBoxADCBuffer;
    // The blocker keeps the added items and the new index from reaching the interface's slots.
    const QSignalBlocker blocker(buffer);
    // Items are labelled in samples, so 3 blocks give "256", "512" and "768" with index 2
    // selected.
    while (buffer->count() < recipe.blocks)
        buffer->addItem(QString::number(256 * (buffer->count() + 1)));
    buffer->setCurrentIndex(recipe.blocks - 1);
    for (bool &enabled : w.chdBitEnabled)
        enabled = true;
    w.ui->ch1PositionSlider->setValue(0);
    w.ui->ch2PositionSlider->setValue(0);
    // Start-up asks for one redraw of the empty cache; the tests start idle.
    w.replotRequest = false;
}

void deliver(VeskInterface &w, const QByteArray &bytes)
{
    // The bytes take the same path on the GUI thread as data received from the device.
    w.libUsbDevice.receiveOnGuiThread(reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size());
}

void tick(VeskInterface &w)
{
    // QVERIFY fails the test and returns if the interface has no invokable dataShow.
    QVERIFY(QMetaObject::invokeMethod(&w, "dataShow", Qt::DirectConnection));
}
}
