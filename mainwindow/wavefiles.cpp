// Wave files, recordings, playback and screenshots of the oscilloscope page.
#include "veskinterface.h"
#include "ui_veskinterface.h"

#include "freefilename.h"
#include "playbackpace.h"
#include "protocol.h"
#include "recordreader.h"
#include "regularfile.h"
#include "scopevalues.h"
#include "wavetext.h"
#include "wholefilewrite.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTimer>

namespace
{
// A wave file is one frame: under half a MiB as the program writes it
// (ten traces of 3840 samples). Eight times that reads in a tenth of a
// second and keeps each later frame, which redraws the loaded wave, within
// a tick.
constexpr qint64 maxWaveFileBytes = 4 * 1024 * 1024;
// The first pass over a record goes on in slices of this many bytes, with
// the window's events between them.
constexpr qint64 playCheckSliceBytes = 32 * 1024 * 1024;

QString timeStampedName(const QString &prefix, const QString &suffix)
{
    return prefix + QTime::currentTime().toString(QStringLiteral("hh:mm:ss")).remove(QLatin1Char(':')) + suffix;
}

WaveText::Frame frameOf(const TraceBuilder::Traces &traces)
{
    WaveText::Frame frame;
    frame.traces[0] = traces.ch1;
    frame.traces[1] = traces.ch2;
    for (int bit = 0; bit < TraceBuilder::logicChannels; ++bit)
        frame.traces[size_t(2 + bit)] = traces.logicLevels[size_t(bit)];
    return frame;
}
}

void VeskInterface::on_saveWave_clicked()
{
    saveWaveRequest = true;
    requestReplot();
}

// Back to live traces: a running playback ends too.
void VeskInterface::on_clearWaveButton_clicked()
{
    const bool reading = playReader && !playActive;
    wavePlayEnd();
    if (reading)   // a first pass that will not play
        ui->label_13->setText(QString());
    waveLoaded = false;
    waveSetData(WaveText::Frame());
    requestReplot();
}

bool VeskInterface::waveChooseDirectory()
{
    if (waveDirectory.isEmpty())
        waveDirectory = QFileDialog::getExistingDirectory(this, tr("Choose Destination Folder"), defaultDirectory,
                                                          QFileDialog::ShowDirsOnly);
    if (waveDirectory.isEmpty())
        return false;
    defaultDirectory = waveDirectory;
    return true;
}

WaveText::Frame VeskInterface::waveData() const
{
    WaveText::Frame frame;
    frame.traces[0] = ch1WaveData;
    frame.traces[1] = ch2WaveData;
    for (int bit = 0; bit < 8; ++bit)
        frame.traces[size_t(2 + bit)] = logicWaveData[bit];
    return frame;
}

void VeskInterface::waveSetData(const WaveText::Frame &frame)
{
    ch1WaveData = frame.traces[0];
    ch2WaveData = frame.traces[1];
    for (int bit = 0; bit < 8; ++bit)
        logicWaveData[bit] = frame.traces[size_t(2 + bit)];
}

// A loaded wave stays on screen, so it is not emptied by writing it.
WaveText::Frame VeskInterface::waveTakeData()
{
    const WaveText::Frame frame = waveData();
    if (!waveLoaded)
        waveSetData(WaveText::Frame());
    return frame;
}

void VeskInterface::saveWavetoFile()
{
    const QString stamped = timeStampedName(QStringLiteral("waveFile"), QStringLiteral(".vsp"));
    if (!waveChooseDirectory())
        return;
    waveWriteFile(QStringLiteral("Wave file "), stamped, WaveText::waveFile(waveTakeData()).toUtf8());
}

void VeskInterface::waveWriteFile(const QString &kind, const QString &stamped, const QByteArray &bytes)
{
    QString reason;
    bool written = false;
    const QString name = FreeFileName::create(waveDirectory, stamped, [&](const QString &free) {
        written = WholeFileWrite::createNew(waveDirectory + QDir::separator() + free, bytes, &reason);
        return written;
    });
    if (written)
        reason.clear();
    else
        logToFile(kind + waveDirectory + QDir::separator() + name + QStringLiteral(" not written: ") + reason, 2);
    waveNotifySaved(name, reason);
}

// Said either way, so that the status line never keeps an earlier success.
void VeskInterface::waveNotifySaved(const QString &name, const QString &failure)
{
    ui->notifLabel->setText(tr("File ") + name
                            + (failure.isEmpty() ? tr(" created!") : tr(" not written: ") + failure));
}

QString VeskInterface::saveWavetoString()
{
    return WaveText::frameBlock(waveTakeData());
}

void VeskInterface::on_recordButton_clicked()
{
    if (!recording) {
        ui->recordButton->setText(tr("Stop"));
        ui->recordButton->setIcon(QIcon(QStringLiteral(":/icons/ico-record-active.png")));
        ui->label_13->setText(tr("Recording wave."));
        recording = true;
        recordFramesWritten = 0;
        const QString stamped = QStringLiteral("record")
                                + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddhh-mm-ss"))
                                + QStringLiteral(".vsp");
        // Known by its whole path from here on: a script may change the
        // current folder before the record ends. A current folder that is
        // gone has no path, and the name stays relative: nothing can be made
        // there. Unbuffered: each frame reaches the file as it comes, or
        // says why not.
        const QDir folder(QDir::currentPath());
        FreeFileName::create(folder.path(), stamped, [this, &folder](const QString &free) {
            recordFile->setFileName(folder.filePath(free));
            return recordFile->open(QIODevice::NewOnly | QIODevice::WriteOnly | QIODevice::Text
                                    | QIODevice::Unbuffered);
        });
        if (!recordFile->isOpen()) {
            recording = false;
            logToFile(QStringLiteral("Recording not started: ") + recordFile->fileName() + QStringLiteral(": ")
                          + recordFile->errorString(), 2);
            waveShowRecordIdle();
            ui->label_13->setText(tr("Recording failed: ") + recordFile->errorString());
        }
        return;
    }
    waveShowRecordIdle();
    const bool empty = recordFramesWritten == 0;
    const bool whole = closeRecordFile();
    if (empty) {
        ui->label_13->setText(tr("Recording stopped: no frame recorded"));
        return;
    }
    // Logged as well: a close that follows running code drops the box.
    const QString path = recordFile->fileName();
    logToFile(QStringLiteral("Recording stopped: ") + path
                  + (whole ? QStringLiteral(": saved") : QStringLiteral(": incomplete: ") + recordFile->errorString()),
              2);
    const QString name = QFileInfo(path).fileName();
    if (whole)
        showOutsideScript(
            [this, name] { QMessageBox::information(this, tr("Success"), tr("File ") + name + tr(" saved.")); });
    else
        waveWarnRecordIncomplete(name);
}

void VeskInterface::waveWarnRecordIncomplete(const QString &fileName)
{
    showOutsideScript([this, fileName] {
        QMessageBox::warning(this, tr("Recording"), tr("File ") + fileName + tr(" is incomplete."));
    });
}

void VeskInterface::waveShowRecordIdle()
{
    ui->recordButton->setText(tr("Record"));
    ui->recordButton->setIcon(QIcon(QStringLiteral(":/icons/ico-record.png")));
    ui->label_13->setText(QString());
}

// What is shown stays until a file gives a wave to replace it.
void VeskInterface::on_loadWave_clicked()
{
    const QString name = QFileDialog::getOpenFileName(this, tr("Open File"), defaultDirectory,
                                                      QStringLiteral("Vesk files (*.vsp)"));
    if (name.isEmpty())
        return;
    QFile file(name);
    const QString refusal = RegularFile::refusal(name);
    if (!refusal.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        const QString reason = refusal.isEmpty() ? file.errorString() : refusal;
        logToFile(QStringLiteral("Cannot read ") + name + QStringLiteral(": ") + reason, 2);
        ui->notifLabel->setText(tr("File ") + QFileInfo(name).fileName() + tr(" not loaded: ") + reason);
        return;
    }
    WaveText::Frame frame;
    QString kind = QStringLiteral("Wave file ");
    QString error;
    int sampling = 0;
    if (WaveText::recordSampling(file.peek(WaveText::samplingLineBytes), &sampling) >= 0) {
        // A recording shows its first frame; its time/div line is no trace.
        RecordReader reader(&file);
        WaveText::RecordedFrame first;
        if (!reader.next(&first)) {
            logToFile(QStringLiteral("Record file ") + name + QStringLiteral(": ") + reader.error(), 2);
            ui->notifLabel->setText(tr("File ") + QFileInfo(name).fileName() + tr(" holds no whole frame."));
            return;
        }
        frame = first.frame;
        kind = QStringLiteral("Record file ");
        // Shown, it would be a blank plot, as if loaded.
        if (!first.readable)
            error = QStringLiteral("frame 1: ") + WaveText::noNumberReason();
    } else {
        QString text;
        if (!waveReadText(file, &text))
            return;
        int missing = 0;
        frame = WaveText::parseWaveFile(text, &missing, &error);
        if (error.isEmpty() && missing > 0)
            logToFile(QStringLiteral("Wave file ") + name + QStringLiteral(": %1 of %2 traces missing, left empty")
                                                                .arg(missing)
                                                                .arg(WaveText::traceCount),
                      2);
    }
    if (!error.isEmpty()) {
        logToFile(kind + name + QStringLiteral(" not loaded: ") + error, 2);
        ui->notifLabel->setText(tr("File ") + QFileInfo(name).fileName() + tr(" not loaded: ") + error);
        return;
    }
    waveSetData(frame);
    waveLoaded = true;
    ui->notifLabel->setText(QString());   // a refusal before this file no longer stands
    requestReplot();
}

bool VeskInterface::waveReadText(QFile &file, QString *text)
{
    if (file.size() > maxWaveFileBytes) {
        logToFile(QStringLiteral("Cannot read ") + file.fileName() + QStringLiteral(": larger than %1 MiB")
                                                                  .arg(maxWaveFileBytes >> 20),
                  2);
        ui->notifLabel->setText(tr("File ") + QFileInfo(file.fileName()).fileName() + tr(" is too large."));
        return false;
    }
    QByteArray bytes = file.readAll();
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    *text = QString::fromUtf8(bytes);
    return true;
}

void VeskInterface::on_playButton_clicked()
{
    const QString status = ui->label_13->text();
    const QString waiting = tr("Reading data from file. Please wait");
    ui->label_13->setText(waiting);
    const QString name = QFileDialog::getOpenFileName(nullptr, QStringLiteral("Choose file with recorded wave"),
                                                      QString(), QStringLiteral("Vesk files (*.vsp)"));
    activateWindow();
    if (!name.isEmpty()) {
        wavePlay(name);
        return;
    }
    // Cancelled: the status of a playback or recording comes back, unless
    // another was written while the dialog was open (a first read finished
    // or refused, a playback's end).
    if (ui->label_13->text() == waiting)
        ui->label_13->setText(status);
}

void VeskInterface::wavePlay(QString fileName)
{
    wavePlayEnd();
    playSavedSampling = ui->samplingSlider->value();
    playFile.setFileName(fileName);
    const QString refusal = RegularFile::refusal(fileName);
    if (!refusal.isEmpty() || !playFile.open(QIODevice::ReadOnly)) {
        wavePlayRefuse(refusal.isEmpty() ? playFile.errorString() : refusal);
        return;
    }
    playReader = std::make_unique<RecordReader>(&playFile);
    // A record still being made grows as it is played, by the frames played:
    // what it held now is played, and the playback ends.
    playReader->setByteLimit(playFile.size());
    wavePlayCheck();
}

void VeskInterface::wavePlayCheck()
{
    QString reason;
    switch (playReader->check(playCheckSliceBytes, &reason)) {
    case RecordReader::Check::Pending:
        playTimer.start(0);
        return;
    case RecordReader::Check::Refused:
        wavePlayRefuse(reason);
        return;
    case RecordReader::Check::Passed:
        ui->label_13->setText(tr("Load recorded wave"));
        playActive = true;
        playTimer.start(dataTimerInterval);
        return;
    }
}

void VeskInterface::wavePlayRefuse(const QString &reason)
{
    logToFile(QStringLiteral("Record file ") + playFile.fileName() + QStringLiteral(" not played: ") + reason, 2);
    ui->label_13->setText(tr("Not played: ") + reason);
    wavePlayRelease();
}

void VeskInterface::wavePlayRelease()
{
    playTimer.stop();
    playReader.reset();
    playFile.close();
    playFrame = WaveText::RecordedFrame();
    // Without an instrument nothing runs once there is no playback.
    if (!libUsbDevice.connected)
        ui->stopButton->setText(tr("START"));
}

void VeskInterface::wavePlayEnd()
{
    wavePlayRelease();
    if (!playActive)
        return;
    playActive = false;
    waveSetSampling(playSavedSampling);
    // The instrument, roll mode and the sampling label follow the restored time base.
    scopeSamplingSliderChanged(playSavedSampling);
    ui->label_13->setText(QString());
}

void VeskInterface::wavePlayHold()
{
    if (playActive)   // else the first pass goes on
        playTimer.stop();
    // Said here too: without an instrument no stop request changes it.
    ui->stopButton->setText(tr("START"));
}

void VeskInterface::wavePlayResume()
{
    ui->stopButton->setText(tr("STOP"));
    // A playback still in its first pass goes on with it.
    if (playActive)
        playTimer.start(dataTimerInterval);
}

bool VeskInterface::waveLoadedStep(TraceBuilder::Traces &traces)
{
    if (!waveLoaded)
        return false;
    traces.ch1 = ch1WaveData;
    traces.ch2 = ch2WaveData;
    for (int bit = 0; bit < TraceBuilder::logicChannels; ++bit) {
        traces.logicLevels[size_t(bit)] = logicWaveData[bit];
        traces.logicBaselines[size_t(bit)].clear();
    }
    return true;
}

bool VeskInterface::wavePlayStep(TraceBuilder::Traces &traces, bool *advanced)
{
    *advanced = false;
    if (!playActive)
        return false;
    // A playback moves with the scope: while it is stopped the frame on the
    // plot stays; a playback begun then shows its first.
    const bool held = scopeStopped();
    if (!held || playReader->framesRead() == 0) {
        if (!playReader->next(&playFrame)) {
            const QString damage = playReader->error();
            const int played = playReader->framesRead();
            wavePlayEnd();
            // Damage ends the frames early: said where the playback is watched,
            // naming the damaged frame.
            if (!damage.isEmpty()) {
                logToFile(QStringLiteral("Record file ") + playFile.fileName() + QStringLiteral(": ") + damage
                              + QStringLiteral(", played the %1 frames before it").arg(played),
                          2);
                ui->label_13->setText(tr("Playback stopped: ") + damage);
            }
            return false;
        }
        *advanced = true;
        libUsbDevice.controlWriteTransfer(REQ_SET_CONFIG, CFG_SAMPLING_RATE, playFrame.sampling & 0xFF);
        waveSetSampling(playFrame.sampling);
    }
    const WaveText::Frame &frame = playFrame.frame;
    traces.ch1 = frame.traces[0];
    traces.ch2 = frame.traces[1];
    int samples = qMax(traces.ch1.size(), traces.ch2.size());
    for (int bit = 0; bit < TraceBuilder::logicChannels; ++bit) {
        traces.logicLevels[size_t(bit)] = frame.traces[size_t(2 + bit)];
        traces.logicBaselines[size_t(bit)].clear();
        samples = qMax(samples, traces.logicLevels[size_t(bit)].size());
    }
    // The captions, the cursor read-outs and the measurements take the
    // time base the frame was recorded at.
    traces.header.timeBase = uint8_t(playFrame.sampling);
    // Without a processed frame for as long as this one lasted, the next
    // comes by itself.
    if (*advanced && !held)
        playTimer.start(PlaybackPace::holdMilliseconds(samples, playFrame.sampling, dataTimerInterval));
    return true;
}

void VeskInterface::wavePlayAdvance()
{
    if (!playActive) {
        if (playReader)
            wavePlayCheck();
        return;
    }
    if (mainMode != MODE_SCOPE) {
        playTimer.start();   // on hold while another page takes the frames
        return;
    }
    requestReplot();
    scopeDataShow();
}

void VeskInterface::waveSetSampling(int value)
{
    // The recorded time base is sent by the playback itself; the caption
    // above the slider follows it all the same.
    const QSignalBlocker blocker(ui->samplingSlider);
    ui->samplingSlider->setValue(value);
    libUsbDevice.serialPort.setSamplingValue(value);
    scopeRefreshSamplingRateLabel();
}

void VeskInterface::waveSaveStep(const TraceBuilder::Traces &traces)
{
    if (!saveWaveRequest)
        return;
    saveWaveRequest = false;
    waveStoreData(traces);
    saveWavetoFile();
}

void VeskInterface::waveStoreData(const TraceBuilder::Traces &traces)
{
    if (!waveLoaded)   // else the members hold the wave on screen
        waveSetData(frameOf(traces));
}

void VeskInterface::waveRecordStep(const TraceBuilder::Traces &traces)
{
    const int frameNumber = traces.header.frameNumber;
    if (frameNumber == lastFrameValue)
        return;
    lastFrameValue = frameNumber;
    if (!recording)
        return;
    waveStoreData(traces);
    // Written as it comes, so a recording survives the program ending.
    const QString block = QString::number(ui->samplingSlider->value()) + QStringLiteral("<*>\n") + saveWavetoString();
    if (WholeFileWrite::append(*recordFile, block.toUtf8())) {
        ++recordFramesWritten;
        return;
    }
    // A disk that filled: the record ends here, what it wrote kept and
    // playable. The warning waits for the frame path to finish. Without a
    // whole frame there is nothing to keep or to warn of.
    const QString reason = recordFile->errorString();
    const QString path = recordFile->fileName();
    const bool empty = recordFramesWritten == 0;
    logToFile((empty ? QStringLiteral("Recording failed: ") : QStringLiteral("Recording stopped: ")) + path
                  + QStringLiteral(": ") + reason,
              2);
    closeRecordFile();
    const QString name = QFileInfo(path).fileName();
    waveShowRecordIdle();
    ui->label_13->setText((empty ? tr("Recording failed: ") : tr("Recording stopped: ")) + reason);
    if (!empty)
        QTimer::singleShot(0, this, [this, name] { waveWarnRecordIncomplete(name); });
}

void VeskInterface::on_screenShotButton_clicked()
{
    // Down to the row of scale labels, whole, so the image carries its scale.
    int labelsBottom = 0;
    for (const QWidget *label : {static_cast<QWidget *>(ui->ch1Label), static_cast<QWidget *>(ui->ch2Label),
                                 static_cast<QWidget *>(ui->timeLabel)})
        labelsBottom = qMax(labelsBottom, label->mapTo(ui->widget, QPoint(0, label->height())).y());
    const QPixmap shot = ui->widget->grab(QRect(0, 0, ui->widget->width(), qMin(labelsBottom, ui->widget->height())));
    const QString stamped = timeStampedName(QStringLiteral("screenShot"), QStringLiteral(".png"));
    if (!waveChooseDirectory())
        return;
    // Encoded in memory, so that the file is written, and checked, whole.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !shot.save(&buffer, "PNG")) {
        const QString name = FreeFileName::in(waveDirectory, stamped);
        const QString reason = QStringLiteral("the plot gave no picture");
        logToFile(QStringLiteral("Screenshot ") + waveDirectory + QDir::separator() + name
                      + QStringLiteral(" not written: ") + reason,
                  2);
        waveNotifySaved(name, reason);
        return;
    }
    waveWriteFile(QStringLiteral("Screenshot "), stamped, png);
}
