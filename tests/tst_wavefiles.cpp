// Saving, loading, recording and playing traces, and screenshots, through
// the window without an instrument.
#include "testmain.h"
#include "displayedreading.h"
#include "logcapture.h"
#include "modalanswerer.h"
#include "pythonconsole.h"
#include "pythonengine.h"
#include "scopeframefeeder.h"
#include "ui_veskinterface.h"
#include "veskinterface.h"
#include "freefilename.h"
#include "diskfullat.h"
#include "filepermissionsenforced.h"
#include "randombytes.h"
#include "recordframes.h"
#include "wavetext.h"
#include "wholefilewrite.h"
#include "scopevalues.h"
#include "fftspectrum.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

using namespace ScopeFrameFeeder;

namespace
{
QVector<double> valuesOf(const QCPGraph *graph)
{
    QVector<double> values;
    for (auto it = graph->data()->constBegin(); it != graph->data()->constEnd(); ++it)
        values << it->value;
    return values;
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("<unreadable>");
}

QString readText(const QString &path)
{
    return QString::fromUtf8(readBytes(path));
}

// A save's name for each second of the next ten minutes, this one first:
// the save falls among them however slow the machine.
QStringList namesOfTheComingSeconds(const QString &stem, const QString &timeFormat, const QString &extension)
{
    const QDateTime now = QDateTime::currentDateTime();
    QStringList names;
    for (int second = 0; second < 600; ++second)
        names << stem + now.addSecs(second).toString(timeFormat) + extension;
    return names;
}

// Files of the folder with the given suffix.
QStringList filesIn(const QString &folder, const QString &pattern)
{
    return QDir(folder).entryList({pattern}, QDir::Files);
}

void writeText(const QString &path, const QString &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// A frame of CH1 whose samples are its frame number, so each one is recognisable.
QByteArray numberedFrame(int number)
{
    FrameRecipe recipe;
    recipe.frameNumber = number;
    recipe.ch1Sample = [number](int) { return number; };
    return makeFrame(recipe);
}

void show(VeskInterface &w, const QByteArray &frame)
{
    deliver(w, frame);
    tick(w);
}

// Within 1 %, or the last of the two decimals a volt display shows.
bool near(double value, double expected)
{
    return qAbs(value - expected) <= qMax(qAbs(expected) * 0.01, 0.006);
}

using RawSamples = std::vector<signed char>;
using Points = QVector<QPair<double, double>>;

// The graph's points in key order, equal keys by value.
Points pointsOf(const QCPGraph *graph)
{
    Points points;
    for (auto it = graph->data()->constBegin(); it != graph->data()->constEnd(); ++it)
        points << qMakePair(it->key, it->value);
    std::sort(points.begin(), points.end());
    return points;
}

// The trace an analog channel draws of raw samples, its zero line at the centre.
QVector<double> plottedAtCentre(const RawSamples &samples)
{
    QVector<double> values;
    for (signed char s : samples)
        values << 640 + 1.5625 * s;
    return values;
}

// Frames at the time base 5 of the largest buffer with every trace on, each
// value of twelve characters (few frames make up a size), written until the
// file holds more than `bytes`; gives the number of frames.
int writeLargeRecord(QFile &file, qint64 bytes)
{
    WaveText::Frame frame;
    for (int trace = 0; trace < WaveText::traceCount; ++trace) {
        for (int i = 0; i < 3840; ++i)
            frame.traces[size_t(trace)].append(-1234567.0 * (1 + (i + trace) % 7));
    }
    const QByteArray block = WaveText::recordBlock(5, frame).toUtf8();
    int frames = 0;
    for (; file.size() <= bytes; ++frames) {
        if (file.write(block) != block.size())
            return -1;
    }
    return frames;
}

// A square of `period` samples between raw -amplitude and +amplitude, as
// CH1 draws it at the centre.
QVector<double> squareTrace(int samples, int period, int amplitude)
{
    QVector<double> values;
    for (int i = 0; i < samples; ++i)
        values << 640 + 1.5625 * (i % period < period / 2 ? amplitude : -amplitude);
    return values;
}
}

class TestWaveFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

    // Where a record of this name is made, as the log names it: the current
    // folder's path has its links resolved.
    QString recordMadeAt(const QString &name) const
    {
        return QDir(folder.path()).canonicalPath() + "/" + name;
    }

    // Puts `file` on the plot: loaded as a wave, or played as a record of
    // `frames` copies of it at `timeBase`, with START pressed.
    void putOnThePlot(VeskInterface &w, const WaveText::Frame &file, bool played, int timeBase, int frames)
    {
        if (played) {
            const QString path = folder.filePath("played.vsp");
            writeText(path, WaveText::recordBlock(timeBase, file).repeated(frames));
            w.wavePlay(path);
            QVERIFY(w.playActive);
            w.ui->stopButton->click();
        } else {
            const QString path = folder.filePath("loaded.vsp");
            writeText(path, WaveText::waveFile(file));
            ModalAnswerer answerer;
            answerer.fileAnswers << path;
            w.ui->loadWave->click();
            QVERIFY(w.waveLoaded);
        }
    }

private slots:
    void init()
    {
        QVERIFY(folder.isValid());
        QVERIFY(QDir::setCurrent(folder.path()));
        for (const QString &name : QDir(folder.path()).entryList(QDir::Files))
            QFile::remove(folder.filePath(name));
    }

    void saveAsksForTheFolderOnce()
    {
        VeskInterface w;
        configure(w, FrameRecipe());
        ModalAnswerer answerer;
        answerer.fileAnswers << folder.path();
        const QByteArray frame = numberedFrame(1);
        show(w, frame);
        const QVector<double> shown = valuesOf(w.ch1Graph);

        w.ui->saveWave->click();
        tick(w);   // the redraw the button asks for saves the frame on screen
        QCOMPARE(answerer.fileDialogTitles, QStringList{"Choose Destination Folder"});
        QStringList files = filesIn(folder.path(), "waveFile*.vsp");
        QCOMPARE(files.size(), 1);
        QVERIFY(QRegularExpression("^waveFile\\d{6}\\.vsp$").match(files.first()).hasMatch());
        QCOMPARE(w.ui->notifLabel->text(), "File " + files.first() + " created!");
        WaveText::Frame expected;
        expected.traces[0] = shown;
        QCOMPARE(readText(folder.filePath(files.first())), WaveText::waveFile(expected));
        QVERIFY(w.ch1WaveData.isEmpty());
        QCOMPARE(w.defaultDirectory, folder.path());

        // The folder is kept for the life of the window.
        QTest::qWait(1100);
        w.ui->saveWave->click();
        tick(w);
        QCOMPARE(answerer.fileDialogTitles.size(), 1);
        QCOMPARE(filesIn(folder.path(), "waveFile*.vsp").size(), 2);
    }

    // Names by the time of day repeat: whatever second the saves fall in,
    // their names are taken, and both files are written beside the old ones.
    void takenNamesGetANumber()
    {
        VeskInterface w;
        configure(w, FrameRecipe());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ModalAnswerer answerer;
        answerer.fileAnswers << folder.path();
        const QStringList kept = namesOfTheComingSeconds("waveFile", "hhmmss", ".vsp")
                                 + namesOfTheComingSeconds("screenShot", "hhmmss", ".png");
        for (const QString &name : kept)
            writeText(folder.filePath(name), "kept");
        for (int save = 0; save < 2; ++save) {
            show(w, numberedFrame(1 + save));
            w.ui->saveWave->click();
            tick(w);
            QVERIFY(w.ui->notifLabel->text().contains(QRegularExpression("^File waveFile\\d{6}-[23]\\.vsp created!$")));
            w.ui->screenShotButton->click();
            QVERIFY(w.ui->notifLabel->text().contains(QRegularExpression("^File screenShot\\d{6}-[23]\\.png created!$")));
        }
        QCOMPARE(filesIn(folder.path(), "waveFile*-*.vsp").size(), 2);
        QCOMPARE(filesIn(folder.path(), "screenShot*-*.png").size(), 2);
        for (const QString &name : kept)
            QCOMPARE(readText(folder.filePath(name)), QString("kept"));
    }

    // An entry "name->target" is a link.
    void freeNames_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free") << QStringList{"other.vsp"} << "waveFile090507.vsp" << "waveFile090507.vsp";
        QTest::newRow("taken") << QStringList{"waveFile090507.vsp"} << "waveFile090507.vsp" << "waveFile090507-2.vsp";
        QTest::newRow("taken twice") << QStringList{"waveFile090507.vsp", "waveFile090507-2.vsp"}
                                     << "waveFile090507.vsp" << "waveFile090507-3.vsp";
        QTest::newRow("a gap is used") << QStringList{"a.png", "a-3.png"} << "a.png" << "a-2.png";
        QTest::newRow("dots in the stem") << QStringList{"record2024-03-0114-02-09.vsp"}
                                          << "record2024-03-0114-02-09.vsp" << "record2024-03-0114-02-09-2.vsp";
        QTest::newRow("no extension") << QStringList{"shot"} << "shot" << "shot-2";
        QTest::newRow("a dangling link") << QStringList{"a.png->gone/a.png"} << "a.png" << "a-2.png";
        QTest::newRow("a link to a file") << QStringList{"a.png->other.png", "other.png"} << "a.png" << "a-2.png";
        QTest::newRow("a link after a file") << QStringList{"a.png", "a-2.png->gone.png"} << "a.png" << "a-3.png";
    }
    void freeNames()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QTemporaryDir here;   // links are no files to init()
        for (const QString &entry : present) {
            const QStringList link = entry.split("->");
            if (link.size() == 2)
                QVERIFY(QFile::link(here.filePath(link[1]), here.filePath(link[0])));
            else
                writeText(here.filePath(entry), "x");
        }
        QCOMPARE(FreeFileName::in(here.path(), name), expected);
    }

    // Another program may take the name found free before the file is made
    // there: the next free name is tried, a few times; a failure that is
    // not about the name is not tried again.
    void nameTakenMeanwhile_data()
    {
        QTest::addColumn<int>("takenTimes");   // of the names tried, by a link
        QTest::addColumn<bool>("folderGone");
        QTest::addColumn<QString>("written");   // "" for none
        QTest::newRow("free") << 0 << false << "shot.png";
        QTest::newRow("taken once") << 1 << false << "shot-2.png";
        QTest::newRow("taken twice") << 2 << false << "shot-3.png";
        QTest::newRow("taken every time") << 1000 << false << "";
        QTest::newRow("folder gone") << 0 << true << "";
    }
    void nameTakenMeanwhile()
    {
        QFETCH(int, takenTimes);
        QFETCH(bool, folderGone);
        QFETCH(QString, written);
        QTemporaryDir here, elsewhere;
        const QString folder = folderGone ? here.filePath("gone") : here.path();
        QStringList tried;
        bool created = false;
        const QString name = FreeFileName::create(folder, "shot.png", [&](const QString &free) {
            const QString path = QDir(folder).filePath(free);
            if (tried.size() < takenTimes)
                QFile::link(elsewhere.filePath(free), path);
            tried << free;
            QString reason;
            created = WholeFileWrite::createNew(path, "new", &reason);
            return created;
        });
        QCOMPARE(name, tried.last());
        QCOMPARE(created, !written.isEmpty());
        if (created) {
            QCOMPARE(name, written);
            QCOMPARE(readText(QDir(folder).filePath(name)), QString("new"));
            QCOMPARE(tried.size(), takenTimes + 1);
        } else {
            QVERIFY2(tried.size() <= (folderGone ? 1 : 5), qPrintable(tried.join(' ')));
            QVERIFY(folderGone || tried.size() >= 3);
        }
        QVERIFY(QDir(elsewhere.path()).isEmpty());
    }

    // Save Wave, Screenshot and the record make a new regular file in their
    // folder, under the next free name, whatever stands at the name: a link
    // (dangling or to a file elsewhere) is not written through, a file is
    // not replaced; the status line names the file made.
    void savesMakeANewFile_data()
    {
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("entry");
        for (const char *save : {"wave", "screenshot", "record"})
            for (const char *entry : {"dangling link", "link to a file", "regular file"})
                QTest::addRow("%s, %s", save, entry) << QString(save) << QString(entry);
    }
    void savesMakeANewFile()
    {
        QFETCH(QString, save);
        QFETCH(QString, entry);
        QTemporaryDir here, elsewhere;   // links are no files to init()
        QVERIFY(QDir::setCurrent(here.path()));   // the record's folder
        VeskInterface w;
        configure(w, FrameRecipe());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ModalAnswerer answerer;
        answerer.fileAnswers << here.path();
        const QString stem = save == "wave" ? "waveFile" : save == "screenshot" ? "screenShot" : "record";
        const QString extension = save == "screenshot" ? ".png" : ".vsp";
        const QString timeFormat = save == "record" ? "yyyy-MM-ddhh-mm-ss" : "hhmmss";
        const QStringList planted = namesOfTheComingSeconds(stem, timeFormat, extension);
        for (const QString &name : planted) {
            const QString target = elsewhere.filePath(name);
            if (entry == "regular file")
                writeText(here.filePath(name), "kept");
            if (entry == "link to a file")
                writeText(target, "kept");
            if (entry.contains("link"))
                QVERIFY(QFile::link(target, here.filePath(name)));
        }

        show(w, numberedFrame(1));
        QString said;
        if (save == "wave") {
            w.ui->saveWave->click();
            tick(w);
            said = w.ui->notifLabel->text();
        } else if (save == "screenshot") {
            w.ui->screenShotButton->click();
            said = w.ui->notifLabel->text();
        } else {
            w.ui->recordButton->click();
            QVERIFY(w.recording);
            show(w, numberedFrame(2));
            w.ui->recordButton->click();
            QTRY_COMPARE(answerer.messages.size(), 1);
            said = answerer.messages.first();
        }
        const QRegularExpressionMatch made =
            QRegularExpression("^(?:Success / )?File (" + stem + "[-\\d]+-2\\" + extension + ") (?:created|saved)[!.]$")
                .match(said);
        QVERIFY2(made.hasMatch(), qPrintable(said));
        const QFileInfo file(here.filePath(made.captured(1)));
        QVERIFY(file.isFile() && !file.isSymLink());
        QVERIFY(file.size() > 0);
        if (save == "record")
            QCOMPARE(recordFrames(readBytes(file.filePath()), &said).size(), 1);
        QCOMPARE(QDir(here.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size(),
                 planted.size() + 1);
        for (const QString &name : planted) {
            const QFileInfo kept(here.filePath(name));
            QCOMPARE(kept.isSymLink(), entry != "regular file");
            if (kept.isSymLink())
                QCOMPARE(kept.symLinkTarget(), elsewhere.filePath(name));
            else
                QCOMPARE(readText(kept.filePath()), QString("kept"));
        }
        // Nothing written elsewhere: a dangling link's target is still absent.
        const QStringList targets = QDir(elsewhere.path()).entryList(QDir::Files);
        QCOMPARE(targets.size(), entry == "link to a file" ? planted.size() : 0);
        for (const QString &name : targets)
            QCOMPARE(readText(elsewhere.filePath(name)), QString("kept"));
    }

    void cancelledFolderWritesNothing()
    {
        VeskInterface w;
        configure(w, FrameRecipe());
        ModalAnswerer answerer;
        answerer.fileAnswers << QString();
        const QByteArray frame = numberedFrame(1);
        show(w, frame);
        w.ui->saveWave->click();
        tick(w);
        QCOMPARE(answerer.fileDialogTitles.size(), 1);
        QVERIFY(QDir(folder.path()).entryList(QDir::Files).isEmpty());
        QVERIFY(w.ui->notifLabel->text().isEmpty());
        QVERIFY(!w.saveWaveRequest);
    }

    // The folder chosen once is gone by the next save, or the disk fills a
    // byte before the file's end (its last bytes, kept in Qt's write buffer
    // to the close, are never written): the status line says the file was
    // not written and why, not the last success, and so does the log.
    void saveNotWrittenSaysSo_data()
    {
        QTest::addColumn<QString>("stem");
        QTest::addColumn<bool>("diskFull");   // else the folder is removed
        QTest::addColumn<QString>("reason");
        QTest::newRow("wave, folder removed") << "waveFile" << false << "No such file or directory";
        QTest::newRow("screenshot, folder removed") << "screenShot" << false << "No such file or directory";
        QTest::newRow("wave, disk full") << "waveFile" << true << "File too large";
        QTest::newRow("screenshot, disk full") << "screenShot" << true << "File too large";
    }
    void saveNotWrittenSaysSo()
    {
        QFETCH(QString, stem);
        QFETCH(bool, diskFull);
        QFETCH(QString, reason);
        VeskInterface w;
        configure(w, FrameRecipe());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QString chosen = folder.filePath("chosen");
        QDir(chosen).removeRecursively();   // what an earlier row saved there
        QVERIFY(QDir().mkpath(chosen));
        ModalAnswerer answerer;
        answerer.fileAnswers << chosen;
        show(w, numberedFrame(1));
        const auto save = [&] {
            if (stem == QLatin1String("waveFile")) {
                w.ui->saveWave->click();
                tick(w);
            } else {
                w.ui->screenShotButton->click();
            }
        };
        save();
        const QRegularExpressionMatch created =
            QRegularExpression("^File (" + stem + "\\d{6}\\.(vsp|png)) created!$").match(w.ui->notifLabel->text());
        QVERIFY2(created.hasMatch(), qPrintable(w.ui->notifLabel->text()));
        const qint64 bytes = QFileInfo(QDir(chosen).filePath(created.captured(1))).size();

        LogCapture log;
        if (diskFull) {
            const DiskFullAt full(bytes - 1);
            save();
        } else {
            QVERIFY(QDir(chosen).removeRecursively());
            save();
        }
        const QRegularExpressionMatch notWritten =
            QRegularExpression("^File (" + stem + "\\d{6}(-2)?\\.(vsp|png)) not written: " + reason + "$")
                .match(w.ui->notifLabel->text());
        QVERIFY2(notWritten.hasMatch(), qPrintable(w.ui->notifLabel->text()));
        if (diskFull) {
            // The file cut short is removed, and only that one.
            const QFileInfo cut(QDir(chosen).filePath(notWritten.captured(1)));
            QVERIFY(!cut.exists() && !cut.isSymLink());
            QCOMPARE(QFileInfo(QDir(chosen).filePath(created.captured(1))).size(), bytes);
            QCOMPARE(QDir(chosen).entryList(QDir::Files).size(), 1);
        }
        const QStringList warnings = log.messages().filter(QStringLiteral(" not written"));
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().endsWith(": " + reason), qPrintable(warnings.first()));
        QCOMPARE(answerer.fileDialogTitles.size(), 1);
    }

    void loadedWaveReplacesLiveTraces()
    {
        VeskInterface w;
        configure(w, FrameRecipe());
        const QString path = folder.filePath("loaded.vsp");
        WaveText::Frame stored;
        stored.traces[0] = {700, 640.5};
        stored.traces[3] = {1, 2, 3};
        writeText(path, WaveText::waveFile(stored));
        ModalAnswerer answerer;
        answerer.fileAnswers << path;
        w.ui->loadWave->click();
        QCOMPARE(answerer.messages, QStringList());
        QCOMPARE(answerer.fileDialogTitles, QStringList{"Open File"});
        QVERIFY(w.waveLoaded);
        QCOMPARE(w.ch1WaveData, stored.traces[0]);
        QCOMPARE(w.logicWaveData[1], stored.traces[3]);

        const QByteArray live = numberedFrame(5);
        show(w, live);
        QCOMPARE(valuesOf(w.ch1Graph), stored.traces[0]);

        // A cancelled Load leaves it, and so does a file that cannot be read, with the reason shown.
        const QString locked = folder.filePath("locked.vsp");
        writeText(locked, WaveText::waveFile(WaveText::Frame()));
        QVERIFY(QFile::setPermissions(locked, QFileDevice::WriteOwner));
        answerer.fileAnswers << QString() << locked;
        w.ui->loadWave->click();
        QCOMPARE(answerer.fileDialogTitles.size(), 2);
        QVERIFY(w.ui->notifLabel->text().isEmpty());
        {
            const FilePermissionsEnforced modes;
            w.ui->loadWave->click();
        }
        QVERIFY2(w.ui->notifLabel->text().startsWith("File locked.vsp not loaded: "),
                 qPrintable(w.ui->notifLabel->text()));
        QVERIFY(w.waveLoaded);
        show(w, live);
        QCOMPARE(valuesOf(w.ch1Graph), stored.traces[0]);

        // Saving the loaded wave keeps it on screen.
        answerer.fileAnswers << folder.path();
        w.ui->saveWave->click();
        tick(w);
        QCOMPARE(filesIn(folder.path(), "waveFile*.vsp").size(), 1);
        QCOMPARE(w.ch1WaveData, stored.traces[0]);
        show(w, live);
        QCOMPARE(valuesOf(w.ch1Graph), stored.traces[0]);

        w.ui->clearWaveButton->click();
        QVERIFY(!w.waveLoaded);
        QVERIFY(w.ch1WaveData.isEmpty() && w.logicWaveData[1].isEmpty());
        show(w, live);
        QCOMPARE(valuesOf(w.ch1Graph).size(), 256);
    }

    // A recording opened with Load shows its first frame, each trace on its channel.
    void loadedRecordShowsItsFirstFrame()
    {
        VeskInterface w;
        configure(w, FrameRecipe());
        WaveText::Frame first, second;
        first.traces[0] = {10, 20};
        first.traces[1] = {30, 40, 50};
        first.traces[9] = {1, 0};
        second.traces[0] = {99};
        const QString path = folder.filePath("record.vsp");
        writeText(path, WaveText::recordBlock(5, first) + WaveText::recordBlock(6, second));
        ModalAnswerer answerer;
        answerer.fileAnswers << path;
        w.ui->loadWave->click();
        QVERIFY(w.waveLoaded);
        QCOMPARE(w.ch1WaveData, first.traces[0]);
        QCOMPARE(w.ch2WaveData, first.traces[1]);
        QCOMPARE(w.logicWaveData[7], first.traces[9]);
    }

    // A wave file is one frame, and one too large to be a frame is refused;
    // a record of any length shows its first frame, read alone.
    void loadBoundsOnlyWaveFiles()
    {
        VeskInterface w;
        configure(w, FrameRecipe());
        WaveText::Frame first, other;
        first.traces[0] = {10, 20};
        other.traces[0] = QVector<double>(3840, 640.5);
        QString record = WaveText::recordBlock(5, first);
        while (record.size() <= 4 << 20)
            record += WaveText::recordBlock(6, other);
        const QString recordPath = folder.filePath("record.vsp");
        writeText(recordPath, record);
        const QString wavePath = folder.filePath("wave.vsp");
        writeText(wavePath, "CH1," + QString("640.5,").repeated((4 << 20) / 6 + 1));
        ModalAnswerer answerer;
        answerer.fileAnswers << wavePath << recordPath;
        w.ui->loadWave->click();
        QVERIFY(!w.waveLoaded);
        QCOMPARE(w.ui->notifLabel->text(), QString("File wave.vsp is too large."));
        w.ui->loadWave->click();
        QVERIFY(w.waveLoaded);
        QCOMPARE(w.ch1WaveData, first.traces[0]);
    }

    // A wave or reference of another length than the live frame is drawn
    // where both coordinates exist, without a word in the log each frame.
    void otherLengthsDrawQuietly()
    {
        VeskInterface w;
        FrameRecipe recipe;
        recipe.ch2 = true;
        configure(w, recipe);
        QVector<double> longWave(300);
        for (int i = 0; i < longWave.size(); ++i)
            longWave[i] = 600 + i;
        WaveText::Frame stored;
        stored.traces[0] = longWave;
        const QString path = folder.filePath("long.vsp");
        writeText(path, WaveText::waveFile(stored));
        ModalAnswerer answerer;
        answerer.fileAnswers << path;
        w.ui->loadWave->click();
        w.ui->refCH1->setChecked(true);
        w.ui->captureButton->click();
        LogCapture log;
        recipe.frameNumber = 1;
        const QByteArray live = makeFrame(recipe);
        show(w, live);
        QCOMPARE(valuesOf(w.ch1Graph), longWave.mid(0, 256));
        QCOMPARE(valuesOf(w.ch2Graph).size(), 0);
        // Captured from the wave shown, the reference is as long as the wave.
        QCOMPARE(valuesOf(w.ch1RefGraph), longWave.mid(0, 256));
        recipe.blocks = 2;
        configure(w, recipe);
        recipe.frameNumber = 2;
        const QByteArray longer = makeFrame(recipe);
        show(w, longer);
        QCOMPARE(valuesOf(w.ch1Graph), longWave);
        QCOMPARE(log.messages().filter("sizes"), QStringList());
        QCOMPARE(valuesOf(w.ch1RefGraph), longWave);
    }

    void truncatedWaveFileLoadsWhatItHas()
    {
        VeskInterface w;
        const QString path = folder.filePath("short.vsp");
        writeText(path, "CH1,1,2,<*>\nCH2,3,");
        ModalAnswerer answerer;
        answerer.fileAnswers << path;
        LogCapture log;
        w.ui->loadWave->click();
        QVERIFY(w.waveLoaded);
        QCOMPARE(w.ch1WaveData, (QVector<double>{1, 2}));
        QCOMPARE(w.ch2WaveData, QVector<double>{3});
        QCOMPARE(log.count("Wave file " + path + ": 8 of 10 traces missing, left empty"), 1);
    }

    // Each new frame once, written as it comes, so nothing is lost if the
    // program ends while recording.
    void recordingWritesEachNewFrameOnce()
    {
        VeskInterface w;
        configure(w, FrameRecipe());
        w.ui->samplingSlider->setValue(9);
        w.ui->recordButton->click();
        QCOMPARE(w.ui->recordButton->text(), QString("Stop"));
        QCOMPARE(w.ui->label_13->text(), QString("Recording wave."));
        const QStringList files = filesIn(folder.path(), "record*.vsp");
        QCOMPARE(files.size(), 1);
        QVERIFY(QRegularExpression("^record\\d{4}-\\d\\d-\\d{4}-\\d\\d-\\d\\d\\.vsp$")
                    .match(files.first())
                    .hasMatch());

        // Samples whose plot values need no more than six digits.
        const QByteArray first = numberedFrame(2), second = numberedFrame(4);
        show(w, first);
        const QVector<double> firstShown = valuesOf(w.ch1Graph);
        w.replotRequest = true;   // a redraw of the same frame is not recorded again
        tick(w);
        show(w, second);
        const QVector<double> secondShown = valuesOf(w.ch1Graph);

        QString error;
        QList<WaveText::RecordedFrame> frames = recordFrames(readBytes(folder.filePath(files.first())), &error);
        QCOMPARE(frames.size(), 2);

        ModalAnswerer answerer;
        w.ui->recordButton->click();
        QTRY_COMPARE(answerer.messages, QStringList{"Success / File " + files.first() + " saved."});
        QCOMPARE(w.ui->recordButton->text(), QString("Record"));
        QVERIFY(w.ui->label_13->text().isEmpty());
        frames = recordFrames(readBytes(folder.filePath(files.first())), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(frames.size(), 2);
        QCOMPARE(frames[0].sampling, 9);
        QCOMPARE(frames[0].frame.traces[0], firstShown);
        QCOMPARE(frames[1].frame.traces[0], secondShown);

        show(w, numberedFrame(6));
        QCOMPARE(recordFrames(readBytes(folder.filePath(files.first())), &error).size(), 2);
    }

    void recordingThatCannotStartSaysSo()
    {
        VeskInterface w;
        {
            QTemporaryDir gone;
            QVERIFY(QDir::setCurrent(gone.path()));
        }
        LogCapture log;
        w.ui->recordButton->click();
        QVERIFY(!w.recording);
        QCOMPARE(w.ui->recordButton->text(), QString("Record"));
        QVERIFY(w.ui->label_13->text().startsWith("Recording failed: "));
        QCOMPARE(log.messages().size(), 1);
    }

    // Played while it is being made, the record grows by each frame played:
    // the playback plays the frames it held when opened and ends; once
    // Record is stopped the file grows no more.
    void playingTheRecordBeingMadeEnds()
    {
        VeskInterface w;
        configure(w, FrameRecipe());
        w.ui->recordButton->click();
        QVERIFY(w.recording);
        const QString path = folder.filePath(filesIn(folder.path(), "record*.vsp").value(0));
        QList<QVector<double>> recorded;
        for (int frame = 2; frame <= 6; frame += 2) {   // values of six digits, kept exact
            show(w, numberedFrame(frame));
            recorded << valuesOf(w.ch1Graph);
        }
        const qint64 held = QFileInfo(path).size();

        w.wavePlay(path);
        QVERIFY(w.playActive);
        w.ui->stopButton->click();   // START: it plays on
        QList<QVector<double>> played;
        for (int frame = 10; w.playActive && played.size() < 10; ++frame) {
            show(w, numberedFrame(frame));
            if (w.playActive)
                played << valuesOf(w.ch1Graph);
        }
        QVERIFY(!w.playActive);
        QCOMPARE(played, recorded);
        QVERIFY(w.ui->label_13->text().isEmpty());   // ended as any playback ends
        QVERIFY(QFileInfo(path).size() > held);      // the frames played were recorded

        ModalAnswerer answerer;
        w.ui->recordButton->click();
        QTRY_COMPARE(answerer.messages.size(), 1);
        const qint64 stopped = QFileInfo(path).size();
        for (int frame = 30; frame < 33; ++frame)
            show(w, numberedFrame(frame));
        QCOMPARE(QFileInfo(path).size(), stopped);
        QString error;
        QCOMPARE(recordFrames(readBytes(path), &error).size(), 3 + played.size() + 1);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // The disk fills while recording: the record ends at the frame that did
    // not fit, saying why on the status line and in the log; the warning
    // that the file is incomplete waits for the frame to be drawn, not
    // opened inside it; the whole frames written play.
    void recordOnAFillingDiskEnds_data()
    {
        QTest::addColumn<int>("fullInFrame");   // bytes of the third frame that fit
        QTest::addColumn<QString>("playError");
        QTest::newRow("full at a frame's end") << 0 << "";
        QTest::newRow("full inside a frame") << 700 << "frame 3 has no separator";
    }
    void recordOnAFillingDiskEnds()
    {
        QFETCH(int, fullInFrame);
        QFETCH(QString, playError);
        VeskInterface w;
        configure(w, FrameRecipe());
        w.ui->recordButton->click();
        const QString name = filesIn(folder.path(), "record*.vsp").value(0);
        const QString path = folder.filePath(name);
        show(w, numberedFrame(1));
        show(w, numberedFrame(2));
        const qint64 two = QFileInfo(path).size();
        QVERIFY(two > 2 * fullInFrame);

        LogCapture log;
        ModalAnswerer answerer;
        {
            const DiskFullAt full(two + fullInFrame);
            show(w, numberedFrame(3));
        }
        QCOMPARE(answerer.messages, QStringList());
        QVERIFY(!w.recording);
        QVERIFY(!w.recordFile->isOpen());
        QCOMPARE(w.ui->recordButton->text(), QString("Record"));
        QCOMPARE(w.ui->label_13->text(), QString("Recording stopped: File too large"));
        QCOMPARE(log.count("Recording stopped: " + recordMadeAt(name) + ": File too large"), 1);
        QTRY_COMPARE(answerer.messages, QStringList{"Recording / File " + name + " is incomplete."});
        QCOMPARE(w.ui->label_13->text(), QString("Recording stopped: File too large"));

        const qint64 ended = QFileInfo(path).size();
        QCOMPARE(ended, two + fullInFrame);
        show(w, numberedFrame(4));
        QCOMPARE(QFileInfo(path).size(), ended);
        QString error;
        QCOMPARE(recordFrames(readBytes(path), &error).size(), 2);
        QCOMPARE(error, playError);
    }

    // A record that holds no whole frame, its first one refused by a full
    // disk or none taken before Stop or a close (the scope stopped: the
    // frame on screen is drawn again, not recorded), leaves no file and no
    // box, and says why; one that took a frame is kept and saved. What is
    // removed is the record where it was made, whatever folder is current
    // by then (a script's, say), and the log says whether it went.
    void recordWithoutAWholeFrameLeavesNoFile_data()
    {
        QTest::addColumn<QString>("firstFrame");   // "cut" by a full disk, "whole", or "none" taken
        QTest::addColumn<int>("fits");             // bytes of a cut frame the disk takes
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("meanwhile");   // before the end
        for (const QString meanwhile : {"nothing", "another folder made current"}) {
            const QByteArray at = meanwhile.toUtf8();
            QTest::addRow("first frame finds the disk full, %s", at.data())
                << "cut" << 0 << "" << "Recording failed: File too large" << meanwhile;
            QTest::addRow("first frame cut by the disk, %s", at.data())
                << "cut" << 700 << "" << "Recording failed: File too large" << meanwhile;
            QTest::addRow("stopped before a frame, %s", at.data())
                << "none" << 0 << "stop" << "Recording stopped: no frame recorded" << meanwhile;
            QTest::addRow("window closed before a frame, %s", at.data()) << "none" << 0 << "close" << "" << meanwhile;
            QTest::addRow("a frame, then stopped, %s", at.data()) << "whole" << 0 << "stop" << "" << meanwhile;
        }
        QTest::newRow("stopped before a frame, the record deleted by another program")
            << "none" << 0 << "stop" << "Recording stopped: no frame recorded" << "record deleted";
    }
    void recordWithoutAWholeFrameLeavesNoFile()
    {
        QFETCH(QString, firstFrame);
        QFETCH(int, fits);
        QFETCH(QString, end);
        QFETCH(QString, status);
        QFETCH(QString, meanwhile);
        VeskInterface w;
        configure(w, FrameRecipe());
        show(w, numberedFrame(1));
        LogCapture log;
        ModalAnswerer answerer;
        w.ui->recordButton->click();
        QVERIFY(w.recording);
        const QString name = filesIn(folder.path(), "record*.vsp").value(0);
        QVERIFY(!name.isEmpty());
        const QString path = recordMadeAt(name);
        // Another folder holding a file of the record's name.
        QTemporaryDir other;
        const QString othersFile = other.filePath(name);
        if (meanwhile == "another folder made current") {
            writeText(othersFile, "not a record");
            QVERIFY(QDir::setCurrent(other.path()));
        } else if (meanwhile == "record deleted") {
            QVERIFY(QFile::remove(path));
        }
        if (firstFrame == "cut") {
            const DiskFullAt full(fits);
            show(w, numberedFrame(2));
        } else if (firstFrame == "whole") {
            show(w, numberedFrame(2));
        } else {
            w.replotRequest = true;
            tick(w);
        }
        if (end == "stop")
            w.ui->recordButton->click();
        else if (end == "close")
            w.close();
        QVERIFY(!w.recording);
        if (end != "close")
            QCOMPARE(w.ui->recordButton->text(), QString("Record"));
        QCoreApplication::processEvents();   // a box posted for later would open here
        if (meanwhile == "another folder made current")
            QCOMPARE(readText(othersFile), QString("not a record"));
        if (firstFrame == "whole") {
            QTRY_COMPARE(answerer.messages, QStringList{"Success / File " + name + " saved."});
            QCOMPARE(log.count("Recording stopped: " + path + ": saved"), 1);
            QString error;
            QCOMPARE(recordFrames(readBytes(path), &error).size(), 1);
            return;
        }
        QCOMPARE(answerer.messages, QStringList());
        QCOMPARE(filesIn(folder.path(), "record*.vsp"), QStringList());
        if (!status.isEmpty())
            QCOMPARE(w.ui->label_13->text(), status);
        const QString removal = meanwhile == "record deleted" ? "not removed: No such file or directory" : "file removed";
        QCOMPARE(log.count("Recording stopped: " + path + ": no frame recorded, " + removal), 1);
        QCOMPARE(log.messages().filter(name).size(), firstFrame == "cut" ? 2 : 1);
    }

    // Console code that records and stops meets no box, and may start the
    // next record at once: the first record's "saved" waits for the code
    // to return, naming that record; the log says it at once.
    void recordStoppedUnderAScriptSaysSoOnceItEnds()
    {
        VeskInterface w;
        configure(w, FrameRecipe());
        show(w, numberedFrame(1));
        w.ui->actionConsole->trigger();
        QVERIFY(w.pythonConsole);
        // A real timer: only the script's refreshes serve it, so the frame
        // comes once the script has pressed Record.
        QTimer frameTimer;
        frameTimer.setSingleShot(true);
        connect(&frameTimer, &QTimer::timeout, &w, [&w] { show(w, numberedFrame(2)); });
        frameTimer.start(0);
        LogCapture log;
        ModalAnswerer answerer;
        QStringList output;
        const QMetaObject::Connection printed =
            connect(PythonEngine::instance(), &PythonEngine::output,
                    [&output](const QString &text, bool) { output << text; });
        w.pythonConsole->evaluateScript("import glob, os, time\n"
                                        "record = vesk.findChild(None, 'recordButton')\n"
                                        "record.click()\n"
                                        "for _ in range(500):\n"
                                        "    vesk.refresh()\n"
                                        "    if any(os.path.getsize(f) for f in glob.glob('record*.vsp')):\n"
                                        "        break\n"
                                        "    time.sleep(0.01)\n"
                                        "first = glob.glob('record*.vsp')\n"
                                        "record.click()\n"
                                        "record.click()\n"
                                        "stopped = True\n",
                                        false);
        disconnect(printed);
        QVERIFY2(PythonEngine::instance()->runCode("assert stopped and len(first) == 1", "<test>"),
                 qPrintable(output.join("")));
        QCOMPARE(answerer.messages, QStringList());
        QVERIFY(w.recording);   // the next record
        QStringList recorded;   // the next record holds nothing yet
        for (const QString &file : filesIn(folder.path(), "record*.vsp")) {
            if (QFileInfo(folder.filePath(file)).size() > 0)
                recorded << file;
        }
        QCOMPARE(recorded.size(), 1);
        const QString name = recorded.first();
        QCOMPARE(log.count("Recording stopped: " + recordMadeAt(name) + ": saved"), 1);
        QTRY_COMPARE(answerer.messages, QStringList{"Success / File " + name + " saved."});
        QString error;
        QCOMPARE(recordFrames(readBytes(folder.filePath(name)), &error).size(), 1);
        w.ui->recordButton->click();   // the next, empty, goes
        QCOMPARE(filesIn(folder.path(), "record*.vsp"), QStringList{name});
        w.pythonConsole->close();
    }

    // A script serves the window's events while the disk fills: the record
    // stops at once, and its warning waits for the script to finish, as a
    // box opened while the script serves its console alone takes no input.
    void recordFailingUnderAScriptWarnsOnceItEnds()
    {
        VeskInterface w;
        configure(w, FrameRecipe());
        w.ui->recordButton->click();
        const QString name = filesIn(folder.path(), "record*.vsp").value(0);
        show(w, numberedFrame(1));
        const qint64 one = QFileInfo(folder.filePath(name)).size();
        w.ui->actionConsole->trigger();
        QVERIFY(w.pythonConsole);
        ModalAnswerer answerer;
        QStringList output;
        const QMetaObject::Connection printed =
            connect(PythonEngine::instance(), &PythonEngine::output,
                    [&output](const QString &text, bool) { output << text; });
        // Served by the script's first refresh.
        QMetaObject::invokeMethod(
            &w,
            [&w, one] {
                const DiskFullAt full(one);
                show(w, numberedFrame(2));
            },
            Qt::QueuedConnection);
        w.pythonConsole->evaluateScript("import time\n"
                                        "for _ in range(10):\n"
                                        "    vesk.refresh()\n"
                                        "    time.sleep(0.1)\n"
                                        "print('ran to the end')\n",
                                        false);
        disconnect(printed);
        QVERIFY2(output.contains("ran to the end"), qPrintable(output.join("")));
        QVERIFY(!w.recording);
        QCOMPARE(w.ui->label_13->text(), QString("Recording stopped: File too large"));
        QCOMPARE(answerer.messages, QStringList());
        QTRY_COMPARE(answerer.messages, QStringList{"Recording / File " + name + " is incomplete."});
        QString error;
        QCOMPARE(recordFrames(readBytes(folder.filePath(name)), &error).size(), 1);
        w.pythonConsole->close();
    }

    void playbackShowsRecordedFramesThenRestores()
    {
        VeskInterface w;
        configure(w, FrameRecipe());
        w.ui->samplingSlider->setValue(7);
        WaveText::Frame a, b;
        a.traces[0] = {10, 20};
        b.traces[0] = {30};
        b.traces[9] = {1, 0};
        const QString path = folder.filePath("played.vsp");
        writeText(path, WaveText::recordBlock(3, a) + WaveText::recordBlock(12, b));

        w.wavePlay(path);
        QVERIFY(w.playActive);
        QCOMPARE(w.ui->label_13->text(), QString("Load recorded wave"));
        // Without an instrument the scope is stopped: START lets the playback go on.
        w.ui->stopButton->click();
        // The time-base captions and the time cursors' read-out follow the frame on the plot.
        w.ui->checkBoxCursorVertical->setChecked(true);
        w.cursorsVerticalChanged(true);
        const int buffer = w.ui->comboBoxADCBuffer->currentIndex();
        const auto captionsAt = [&](int timeBase, const QString &deltaUnit) {
            QCOMPARE(w.ui->timeLabel->text(), "Time = " + ScopeValues::timeBaseText(timeBase));
            QCOMPARE(w.ui->labelSamplingRate->text(), ScopeValues::samplingRateText(timeBase, buffer));
            QCOMPARE(w.cursorTimeBaseIndex, timeBase);
            QVERIFY2(w.vCursorDeltaLabel->text().endsWith(" " + deltaUnit), qPrintable(w.vCursorDeltaLabel->text()));
        };
        const QByteArray live = numberedFrame(4);
        show(w, live);
        QCOMPARE(valuesOf(w.ch1Graph), a.traces[0]);
        QCOMPARE(w.ui->samplingSlider->value(), 3);
        captionsAt(3, QString::fromUtf8("\u00b5s"));
        show(w, live);
        QCOMPARE(valuesOf(w.ch1Graph), b.traces[0]);
        QCOMPARE(w.ui->samplingSlider->value(), 12);
        captionsAt(12, "ms");
        show(w, live);
        QVERIFY(!w.playActive);
        QCOMPARE(w.ui->samplingSlider->value(), 7);
        QVERIFY(w.ui->label_13->text().isEmpty());
        QCOMPARE(valuesOf(w.ch1Graph).size(), 256);
        captionsAt(7, "ms");
    }

    // While a file's traces are on the plot, the page reads them: the
    // measurement displays, both automatic cursors and the fading traces,
    // however the live frames are measured; after Clear, the live frames again.
    void fileTracesAreWhatThePageReads_data()
    {
        QTest::addColumn<bool>("played");
        QTest::addColumn<bool>("meterOnDevice");
        QTest::newRow("loaded wave") << false << false;
        QTest::newRow("loaded wave, Meter on Dev") << false << true;
        QTest::newRow("played record") << true << false;
        QTest::newRow("played record, Meter on Dev") << true << true;
    }
    void fileTracesAreWhatThePageReads()
    {
        QFETCH(bool, played);
        QFETCH(bool, meterOnDevice);
        constexpr int gain = 4;         // 0.4V/div
        constexpr int liveTimeBase = 7; // 1ms/div
        constexpr int playedTimeBase = 15;
        VeskInterface w;
        // Live: a square of 32 samples, raw -60 to 60, as the device reports it too.
        FrameRecipe recipe;
        recipe.timeBase = liveTimeBase;
        recipe.ch1Sample = [](int i) { return i % 32 < 16 ? 60 : -60; };
        channela_t device = ScopeFrame::defaultRecord();
        device.gain = gain;
        device.max = 60;
        device.min = -60;
        device.rms = 60 * 128;
        device.average = 0;
        device.period = 3200;
        device.firstCrossing = 16;
        device.secondCrossing = 48;
        device.timeBase = liveTimeBase;
        recipe.ch1Record = device;
        configure(w, recipe);
        Ui_VeskInterface *ui = w.ui;
        ui->ch1GainSlider->setValue(gain);
        ui->checkBoxmeterondev->setChecked(meterOnDevice);
        ui->decaySlider->setValue(3);
        ui->comboBoxScopeCursorsChannel->setCurrentIndex(0);
        ui->comboBoxScopeCursorsHorizontalType->setCurrentIndex(1); // Automatic
        ui->checkBoxScopeCursorsHorizontal->setChecked(true);
        w.cursorsHorizontalChanged(true);

        const QByteArray live = makeFrame(recipe);
        const QVector<double> liveTrace = squareTrace(256, 32, 60);
        // The file: a square of 64 samples, raw -20 to 20.
        const QVector<double> fileTrace = squareTrace(256, 64, 20);
        const auto readsLike = [&](const QVector<double> &trace, int amplitude, int period, int timeBase) {
            QTRY_VERIFY(!w.replotPacer.pending());
            const double vpp = VeskTest::displayedReading(ui->multimeterdisplayVppCh1);
            const double frequency = VeskTest::displayedReading(ui->multimeterdisplayFreqCh1);
            QVERIFY2(near(vpp, ScopeValues::int8ToVolt_f(gain, amplitude, -amplitude)), qPrintable(QString::number(vpp)));
            QVERIFY2(near(frequency, ScopeValues::samplex100ToFrequency_f(100 * period, timeBase)),
                     qPrintable(QString::number(frequency)));
            QVERIFY(near(VeskTest::displayedReading(ui->multimeterdisplayMaxCh1), ScopeValues::int8ToVolt_f(gain, amplitude)));
            QCOMPARE(w.vCursorBPosition - w.vCursorAPosition, 2 * period);
            // The trace's highest and lowest plot units over its zero line, truncated.
            QCOMPARE(w.hCursorCh1AValue, int(1.5625 * amplitude));
            QCOMPARE(w.hCursorCh1BValue, -int(std::ceil(1.5625 * amplitude)));
            QVERIFY(w.ch1History.size() > 0);
            for (const QVector<double> &frame : w.ch1History.frames())
                QCOMPARE(frame, trace);
        };
        for (int f = 0; f < 3; ++f)
            show(w, live);
        readsLike(liveTrace, 60, 32, liveTimeBase);

        WaveText::Frame file;
        file.traces[0] = fileTrace;
        putOnThePlot(w, file, played, playedTimeBase, 2);
        show(w, live);
        QCOMPARE(valuesOf(w.ch1Graph), fileTrace);
        readsLike(fileTrace, 20, 64, played ? playedTimeBase : liveTimeBase);

        ui->clearWaveButton->click();
        QVERIFY(!w.playActive && !w.waveLoaded);
        show(w, live);
        readsLike(liveTrace, 60, 32, liveTimeBase);
    }

    // While a file's traces are shown, the spectrum, the XY picture and what
    // Capture takes are the file's, not the hidden live signal's; once the
    // file is cleared or played out, the spectrum and XY follow the live
    // frames again, and a reference taken from the file stays until the next
    // Capture.
    void spectrumXyAndCaptureTakeTheFile_data()
    {
        QTest::addColumn<bool>("played");
        QTest::addColumn<QString>("view");
        QTest::addColumn<int>("ch1Values");
        QTest::addColumn<int>("ch2Values");
        for (const bool played : {false, true})
            for (const char *view : {"spectrum", "XY", "capture"})
                QTest::addRow("%s, %s", played ? "played record" : "loaded wave", view)
                    << played << QString(view) << 256 << 256;
        QTest::newRow("loaded wave, spectrum of fewer than 256 values") << false << "spectrum" << 100 << 180;
        QTest::newRow("played record, XY without CH1") << true << "XY" << 0 << 256;
        QTest::newRow("loaded wave, IQ") << false << "IQ" << 256 << 256;
        QTest::newRow("played record, IQ without CH2") << true << "IQ" << 200 << 0;
    }
    void spectrumXyAndCaptureTakeTheFile()
    {
        QFETCH(bool, played);
        QFETCH(QString, view);
        QFETCH(int, ch1Values);
        QFETCH(int, ch2Values);
        VeskInterface w;
        Ui_VeskInterface *ui = w.ui;
        // A signal as raw samples and as the plot draws them.
        struct Signal
        {
            RawSamples ch1, ch2;
            QVector<double> ch1Values, ch2Values;
        };
        // Live: a fast square on CH1, a ramp on CH2.
        FrameRecipe recipe;
        recipe.ch2 = true;
        recipe.ch1Sample = [](int i) { return i % 32 < 16 ? 60 : -60; };
        recipe.ch2Sample = [](int i) { return i % 50 - 25; };
        configure(w, recipe);
        const QByteArray liveFrame = makeFrame(recipe);
        Signal live;
        for (int i = 0; i < 256; ++i) {
            live.ch1.push_back(static_cast<signed char>(recipe.ch1Sample(i)));
            live.ch2.push_back(static_cast<signed char>(recipe.ch2Sample(i)));
        }
        live.ch1Values = plottedAtCentre(live.ch1);
        live.ch2Values = plottedAtCentre(live.ch2);
        // The file: a slow sine on CH1 and a larger cosine on CH2, drawn as
        // the file's text gives them back.
        const auto wave = [](int count, double phase, int amplitude) {
            RawSamples samples;
            for (int i = 0; i < count; ++i)
                samples.push_back(static_cast<signed char>(std::lround(amplitude * std::sin(2 * M_PI * i / 64 + phase))));
            return samples;
        };
        Signal file;
        file.ch1 = wave(ch1Values, 0, 40);
        file.ch2 = wave(ch2Values, M_PI / 2, 50);
        WaveText::Frame written;
        written.traces[0] = plottedAtCentre(file.ch1);
        written.traces[1] = plottedAtCentre(file.ch2);
        int missing = 0;
        QString error;
        const WaveText::Frame readBack = WaveText::parseWaveFile(WaveText::waveFile(written), &missing, &error);
        QVERIFY(error.isEmpty());
        file.ch1Values = readBack.traces[0];
        file.ch2Values = readBack.traces[1];

        const bool spectrum = view == "spectrum" || view == "IQ";
        if (spectrum) {
            ui->checkBoxFFTTrace->click();
            ui->checkBoxFFTCH1->setChecked(true);
            ui->checkBoxFFTCH2->setChecked(true);
            ui->checkBoxIQFFT->setChecked(view == "IQ");
        }
        ui->xyMode->setChecked(view == "XY");
        ui->refCH1->setChecked(view == "capture");
        ui->refCH2->setChecked(view == "capture");
        const auto showsTheSignalOf = [&](const Signal &signal) {
            if (spectrum) {
                Spectrum::Settings settings;
                settings.complexInput = view == "IQ";
                FftWindow window(w.fftWindow.type());
                const auto expected = Spectrum::compute({signal.ch1.data(), int(signal.ch1.size())},
                                                        {signal.ch2.data(), int(signal.ch2.size())}, window, settings);
                QCOMPARE(valuesOf(w.fftCh1Graph), expected.ch1);
                QCOMPARE(valuesOf(w.fftCh2Graph), expected.ch2);
            }
            if (view == "XY") {
                Points expected;
                for (std::size_t k = 0; k < qMin(signal.ch1.size(), signal.ch2.size()); ++k)
                    expected << qMakePair(w.xyZeroKey() + signal.ch1[k] * (1.5625 * w.xyKeysPerPlotY()),
                                          signal.ch2Values.at(int(k)));
                std::sort(expected.begin(), expected.end());
                QCOMPARE(pointsOf(w.ch1Graph), expected);
            }
        };
        const auto referencesAre = [&](const Signal &signal) {
            QCOMPARE(valuesOf(w.ch1RefGraph), signal.ch1Values);
            QCOMPARE(valuesOf(w.ch2RefGraph), signal.ch2Values);
        };
        show(w, liveFrame);
        show(w, liveFrame);
        showsTheSignalOf(live);

        putOnThePlot(w, written, played, recipe.timeBase, 3);
        show(w, liveFrame);
        showsTheSignalOf(file);
        if (view == "capture") {
            ui->captureButton->click();
            show(w, liveFrame);
            referencesAre(file);
        }

        if (played) {
            for (int f = 0; f < 5 && w.playActive; ++f)
                show(w, liveFrame);
            QVERIFY(!w.playActive);
        } else {
            ui->clearWaveButton->click();
        }
        show(w, liveFrame);
        showsTheSignalOf(live);
        if (view == "capture") {
            referencesAre(file);
            ui->captureButton->click();
            show(w, liveFrame);
            referencesAre(live);
        }
    }

    // STOP holds a running playback on its frame: redraws and frames show
    // it again and add nothing to what persistence gathered, however long
    // it is held; START goes on from there, without an instrument too;
    // Play cancelled changes nothing; Clear ends the playback, the user's
    // time base given back.
    void playbackIsHeldResumedAndEnded()
    {
        VeskInterface w;
        configure(w, FrameRecipe());
        Ui_VeskInterface *ui = w.ui;
        ui->samplingSlider->setValue(7);
        ui->decaySlider->setValue(5);
        ui->checkBoxPersistence->setChecked(true);
        // Frames of a block at 10ms/div: 160 ms each.
        QList<QVector<double>> traces;
        QString text;
        for (int f = 0; f < 8; ++f) {
            WaveText::Frame frame;
            frame.traces[0] = QVector<double>(256, 600 + 10 * f);
            traces << frame.traces[0];
            text += WaveText::recordBlock(10, frame);
        }
        const QString path = folder.filePath("played.vsp");
        writeText(path, text);
        const QByteArray live = numberedFrame(4);
        w.wavePlay(path);
        show(w, live);
        QCOMPARE(valuesOf(w.ch1Graph), traces.at(0));
        // No instrument: the scope is stopped, and the playback holds its
        // first frame. The button offers START, which lets the playback go
        // on, says that no instrument is connected, and then offers STOP.
        QCOMPARE(ui->stopButton->text(), QString("START"));
        QTest::qWait(500);
        show(w, live);
        QCOMPARE(w.playReader->framesRead(), 1);
        QCOMPARE(valuesOf(w.ch1Graph), traces.at(0));
        ui->notConnectedNotice->hide();
        ui->stopButton->click();
        QCOMPARE(ui->stopButton->text(), QString("STOP"));
        QVERIFY(ui->notConnectedNotice->isVisibleTo(&w));
        QVERIFY(w.playActive);
        ui->stopButton->click();
        QCOMPARE(ui->stopButton->text(), QString("START"));
        const int held = w.playReader->framesRead();
        const QVector<double> heldTrace = traces.at(held - 1);
        QTest::qWait(1000);
        QCOMPARE(w.playReader->framesRead(), held);
        QCOMPARE(valuesOf(w.ch1Graph), heldTrace);
        QTRY_VERIFY(!w.replotPacer.pending());
        w.persistenceImage->refresh();
        const QImage gathered = w.persistenceImage->image();
        const int historySize = w.ch1History.size();
        show(w, live);
        w.replotRequest = true;
        tick(w);
        QTRY_VERIFY(!w.replotPacer.pending());
        QCOMPARE(w.playReader->framesRead(), held);
        QCOMPARE(valuesOf(w.ch1Graph), heldTrace);
        QCOMPARE(w.ch1History.size(), historySize);
        QCOMPARE(w.ch1History.frames().last(), heldTrace);
        w.persistenceImage->refresh();
        QCOMPARE(w.persistenceImage->image(), gathered);
        QCOMPARE(ui->samplingSlider->value(), 10);

        ModalAnswerer answerer;
        answerer.fileAnswers << QString();
        ui->playButton->click();
        QCOMPARE(answerer.fileDialogTitles, QStringList{"Choose file with recorded wave"});
        QCOMPARE(ui->label_13->text(), QString("Load recorded wave"));
        QVERIFY(w.playActive);
        QCOMPARE(w.playReader->framesRead(), held);

        ui->stopButton->click();
        QCOMPARE(ui->stopButton->text(), QString("STOP"));
        QTRY_VERIFY(w.playReader->framesRead() > held);
        QCOMPARE(valuesOf(w.ch1Graph), traces.at(w.playReader->framesRead() - 1));

        ui->clearWaveButton->click();
        QVERIFY(!w.playActive);
        QVERIFY(!w.playTimer.isActive());
        QVERIFY(ui->label_13->text().isEmpty());
        QCOMPARE(ui->samplingSlider->value(), 7);
        QCOMPARE(ui->stopButton->text(), QString("START"));
        show(w, live);
        QCOMPARE(valuesOf(w.ch1Graph), QVector<double>(256, 640 + 1.5625 * 4));
    }

    // A file that cannot be played leaves no playback behind, nor the one
    // that ran before it: every index goes to the instrument, so one it
    // cannot take refuses the file, wherever it lies.
    void refusedRecordLeavesNoPlayback_data()
    {
        WaveText::Frame a;
        a.traces[0] = {10, 20};
        const QByteArray good = WaveText::recordBlock(3, a).toUtf8();
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("playing");
        for (int sampling : {22, 99, -5})
            QTest::addRow("index %d", sampling) << good + WaveText::recordBlock(sampling, a).toUtf8()
                                                << QString("frame 2 has the time/div index %1, outside 0..21").arg(sampling)
                                                << false;
        QTest::newRow("bad index, while playing") << good + good + WaveText::recordBlock(22, a).toUtf8()
                                                  << "frame 3 has the time/div index 22, outside 0..21" << true;
        QTest::newRow("no file") << QByteArray() << "No such file or directory" << false;
        QTest::newRow("no file, while playing") << QByteArray() << "No such file or directory" << true;
        QTest::newRow("empty") << QByteArray("") << "the file holds no frame" << false;
        QTest::newRow("a wave file") << WaveText::waveFile(a).toUtf8() << "frame 1 has no separator" << false;
    }
    void refusedRecordLeavesNoPlayback()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, reason);
        QFETCH(bool, playing);
        VeskInterface w;
        configure(w, FrameRecipe());
        w.ui->samplingSlider->setValue(7);
        const QByteArray live = numberedFrame(4);
        if (playing) {
            WaveText::Frame b;
            b.traces[0] = {30};
            const QString before = folder.filePath("before.vsp");
            writeText(before, WaveText::recordBlock(12, b) + WaveText::recordBlock(12, b));
            w.wavePlay(before);
            show(w, live);
            QCOMPARE(w.ui->samplingSlider->value(), 12);
        }
        const QString path = folder.filePath("refused.vsp");
        if (!text.isNull())
            writeText(path, QString::fromUtf8(text));
        LogCapture log;
        w.wavePlay(path);
        QVERIFY(!w.playActive);
        QVERIFY(!w.playReader);
        QVERIFY(!w.playTimer.isActive());
        QCOMPARE(w.ui->label_13->text(), "Not played: " + reason);
        QCOMPARE(log.count("Record file " + path + " not played: " + reason), 1);
        QCOMPARE(w.ui->samplingSlider->value(), 7);
        show(w, live);
        QCOMPARE(w.ui->samplingSlider->value(), 7);
        QCOMPARE(valuesOf(w.ch1Graph).size(), 256);
        QCOMPARE(w.ui->label_13->text(), "Not played: " + reason);
    }

    // With no frames coming (not connected), START lets a playback go on by
    // itself to its end, a frame of the slowest time base within seconds
    // (recorded, it lasted 800 s).
    void playbackWithoutFramesReachesItsEnd_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("slowTimeBase");
        QTest::newRow("short frames") << 2 << 2;
        QTest::newRow("a block at 50s/div") << 256 << 21;
    }
    void playbackWithoutFramesReachesItsEnd()
    {
        QFETCH(int, samples);
        QFETCH(int, slowTimeBase);
        VeskInterface w;
        configure(w, FrameRecipe());
        w.ui->samplingSlider->setValue(12);
        WaveText::Frame a, b;
        a.traces[0] = {10, 20};
        b.traces[0] = QVector<double>(samples, 30);
        const QString path = folder.filePath("played.vsp");
        writeText(path, WaveText::recordBlock(0, a) + WaveText::recordBlock(slowTimeBase, b));
        w.wavePlay(path);
        w.ui->stopButton->click();
        QTRY_VERIFY_WITH_TIMEOUT(!w.playActive, 15000);
        QCOMPARE(w.ui->samplingSlider->value(), 12);
        QVERIFY(w.ui->label_13->text().isEmpty());
    }

    // Play cancelled gives the status line back as it found it, unless a
    // status was written while the file dialog was open: a first read
    // finished or refused, a playback's end, its early stop at damage.
    void cancelledPlayLeavesATrueStatus_data()
    {
        QTest::addColumn<QString>("running");   // when Play is pressed
        QTest::addColumn<QString>("status");
        QTest::newRow("nothing playing") << "nothing" << "";
        QTest::newRow("a recording") << "recording" << "Recording wave.";
        QTest::newRow("a first read passes") << "first read" << "Load recorded wave";
        QTest::newRow("a first read refuses") << "refused first read"
                                              << "Not played: frame %1 has the time/div index 22, outside 0..21";
        QTest::newRow("a playback ends") << "playback" << "";
        QTest::newRow("a playback stops at damage") << "damaged playback"
                                                    << "Playback stopped: frame 3 has no separator";
    }
    void cancelledPlayLeavesATrueStatus()
    {
        QFETCH(QString, running);
        QFETCH(QString, status);
        VeskInterface w;
        configure(w, FrameRecipe());
        const QString path = folder.filePath("played.vsp");
        std::function<bool()> whileOpen;   // what happens while the dialog is open
        if (running == "recording") {
            w.ui->recordButton->click();
            QVERIFY(w.recording);
        } else if (running.endsWith("first read")) {
            // Two slices of the first pass: the second one comes while the dialog is open.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            const int frames = writeLargeRecord(file, qint64(40) << 20);
            QVERIFY(frames > 0);
            if (running.startsWith("refused")) {
                QVERIFY(file.write(WaveText::recordBlock(22, WaveText::Frame()).toUtf8()) > 0);
                status = status.arg(frames + 1);
            }
            file.close();
            ModalAnswerer answerer;
            answerer.fileAnswers << path;
            w.ui->playButton->click();
            QVERIFY(w.playReader && !w.playActive);
            QCOMPARE(w.ui->label_13->text(), QString("Reading data from file. Please wait"));
            whileOpen = [&w] { return !w.playReader || w.playActive; };
        } else if (running.endsWith("playback")) {
            WaveText::Frame a, b, c;
            a.traces[0] = {10, 20};
            b.traces[0] = {30};
            c.traces[0] = {40};
            QString text = WaveText::recordBlock(0, a) + WaveText::recordBlock(0, b);
            if (running.startsWith("damaged")) {
                const QString third = WaveText::recordBlock(0, c);
                text += third.left(third.size() / 2);
            }
            writeText(path, text);
            w.wavePlay(path);
            w.ui->stopButton->click();   // START: without an instrument it plays on by itself
            QVERIFY(w.playActive);
            QCOMPARE(w.ui->label_13->text(), QString("Load recorded wave"));
            whileOpen = [&w] { return !w.playActive; };
        }

        ModalAnswerer answerer;
        answerer.answerFileDialogWhen = whileOpen;
        w.ui->playButton->click();
        QCOMPARE(answerer.fileDialogTitles, QStringList{"Choose file with recorded wave"});
        QCOMPARE(w.ui->label_13->text(), status);
    }

    // A file given to Load or Play: a load that finds no wave says why and
    // leaves the wave shown before; a playback plays the whole frames before
    // any damage and says where it stopped.
    void damagedFilesLoadAndPlay_data()
    {
        WaveText::Frame a, b, c;
        a.traces[0] = {10, 20};
        b.traces[0] = {30};
        c.traces[0] = {40};
        const QString first = WaveText::recordBlock(3, a), second = WaveText::recordBlock(5, b),
                      third = WaveText::recordBlock(6, c);
        QString brokenSeparator = first + second + third;
        brokenSeparator.replace(first.size() + second.size() - 5, 0, " ");
        const QByteArray random = randomBytes(4096, 27);
        const QString noNumber = "no trace holds a readable number";

        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("refusal");           // why Load refuses it, if it does
        QTest::addColumn<QVector<double>>("loaded");   // CH1 shown after the load
        QTest::addColumn<QList<QVector<double>>>("played");
        QTest::addColumn<QString>("playMessage");
        QTest::addColumn<QString>("playLog");
        const QVector<double> before{1, 2, 3};
        QTest::newRow("empty") << QByteArray("") << noNumber << before
                               << QList<QVector<double>>() << "Not played: the file holds no frame"
                               << " not played: the file holds no frame";
        QTest::newRow("random bytes") << random << noNumber << before
                                      << QList<QVector<double>>() << "Not played: frame 1 has no separator"
                                      << " not played: frame 1 has no separator";
        QTest::newRow("CH1 only") << QByteArray("CH1,700,640.5,") << QString() << QVector<double>{700, 640.5}
                                  << QList<QVector<double>>() << "Not played: frame 1 has no separator"
                                  << " not played: frame 1 has no separator";
        QTest::newRow("cut mid-frame") << (first + second + third.left(third.size() / 2)).toUtf8() << QString()
                                       << a.traces[0] << QList<QVector<double>>{a.traces[0], b.traces[0]}
                                       << "Playback stopped: frame 3 has no separator"
                                       << ": frame 3 has no separator, played the 2 frames before it";
        QTest::newRow("record, no number in frame 1") << (WaveText::recordBlock(2, WaveText::Frame()) + first
                                                          + second.left(second.size() / 2)).toUtf8()
                                                      << "frame 1: " + noNumber << before
                                                      << QList<QVector<double>>{{}, a.traces[0]}
                                                      << "Playback stopped: frame 3 has no separator"
                                                      << ": frame 3 has no separator, played the 2 frames before it";
        QTest::newRow("broken separator") << brokenSeparator.toUtf8() << QString() << a.traces[0]
                                          << QList<QVector<double>>{a.traces[0]}
                                          << "Playback stopped: frame 2 has 20 traces instead of 10"
                                          << ": frame 2 has 20 traces instead of 10, played the 1 frames before it";
    }
    void damagedFilesLoadAndPlay()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, refusal);
        QFETCH(QVector<double>, loaded);
        QFETCH(QList<QVector<double>>, played);
        QFETCH(QString, playMessage);
        QFETCH(QString, playLog);
        VeskInterface w;
        configure(w, FrameRecipe());
        w.ui->samplingSlider->setValue(7);
        WaveText::Frame before;
        before.traces[0] = {1, 2, 3};
        const QString beforePath = folder.filePath("before.vsp");
        writeText(beforePath, WaveText::waveFile(before));
        const QString path = folder.filePath("damaged.vsp");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(text), qint64(text.size()));
        file.close();
        ModalAnswerer answerer;
        answerer.fileAnswers << beforePath << path << path;
        const QByteArray live = numberedFrame(4);

        w.ui->loadWave->click();
        show(w, live);
        LogCapture log;
        w.ui->loadWave->click();
        QCOMPARE(w.ui->notifLabel->text(), refusal.isEmpty() ? QString() : "File damaged.vsp not loaded: " + refusal);
        const QString refusalLog = path + " not loaded: " + refusal;
        QCOMPARE(log.count("Wave file " + refusalLog) + log.count("Record file " + refusalLog), refusal.isEmpty() ? 0 : 1);
        QVERIFY(w.waveLoaded);
        show(w, live);
        QCOMPARE(valuesOf(w.ch1Graph), loaded);

        w.ui->clearWaveButton->click();
        w.ui->playButton->click();
        w.ui->stopButton->click();
        for (const QVector<double> &frame : played) {
            QVERIFY(w.playActive);
            QCOMPARE(w.ui->label_13->text(), QString("Load recorded wave"));
            show(w, live);
            QCOMPARE(valuesOf(w.ch1Graph), frame);
        }
        show(w, live);
        QVERIFY(!w.playActive);
        QCOMPARE(w.ui->label_13->text(), playMessage);
        QCOMPARE(log.count("Record file " + path + playLog), 1);
        // Live frames again, on the user's time base, and the message stays.
        QCOMPARE(valuesOf(w.ch1Graph).size(), 256);
        QCOMPARE(w.ui->samplingSlider->value(), 7);
        show(w, live);
        QCOMPARE(w.ui->label_13->text(), playMessage);
    }

    // A record past the size a whole read could take plays to its end, a
    // chunk and a frame in memory at a time; a bad index in its last frame
    // refuses it before anything plays.
    void largeRecordPlaysToItsEnd()
    {
        VeskInterface w;
        configure(w, FrameRecipe());
        w.ui->samplingSlider->setValue(7);
        const QString path = folder.filePath("large.vsp");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const int frames = writeLargeRecord(file, qint64(256) << 20);
        QVERIFY(frames > 0);
        const qint64 size = file.size();
        WaveText::Frame frame;
        frame.traces[0] = {10, 20};
        QVERIFY(file.write(WaveText::recordBlock(22, frame).toUtf8()) > 0);
        file.close();

        LogCapture log;
        w.wavePlay(path);
        // The first pass goes on between the window's events.
        QVERIFY(w.playReader);
        QTRY_VERIFY_WITH_TIMEOUT(!w.playReader, 60000);
        QVERIFY(!w.playActive);
        QCOMPARE(w.ui->label_13->text(),
                 QString("Not played: frame %1 has the time/div index 22, outside 0..21").arg(frames + 1));
        QCOMPARE(w.ui->samplingSlider->value(), 7);

        QVERIFY(QFile::resize(path, size));
        w.wavePlay(path);
        w.ui->stopButton->click();
        QTRY_VERIFY_WITH_TIMEOUT(w.playActive, 60000);
        QCOMPARE(w.ui->label_13->text(), QString("Load recorded wave"));
        const QByteArray live = numberedFrame(4);
        int played = 0;
        qint64 buffered = 0;
        while (w.playActive) {
            played = w.playReader->framesRead();
            buffered = qMax(buffered, w.playReader->bufferedBytes());
            show(w, live);
        }
        QCOMPARE(played, frames);
        QCOMPARE(log.messages().filter("Record file"), QStringList{"Record file " + path + " not played: "
                                                                    + QString("frame %1 has the time/div index 22, outside 0..21").arg(frames + 1)});
        QCOMPARE(valuesOf(w.ch1Graph).size(), 256);
        QCOMPARE(w.ui->samplingSlider->value(), 7);
        // A chunk of the file and one frame: a few MiB of a file of 256.
        QVERIFY2(buffered < 4 << 20, qPrintable(QString::number(buffered)));
        QVERIFY(QFile::remove(path));
    }

    void screenshotOfThePlotArea()
    {
        VeskInterface w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ModalAnswerer answerer;
        answerer.fileAnswers << folder.path();
        w.ui->screenShotButton->click();
        const QStringList files = filesIn(folder.path(), "screenShot*.png");
        QCOMPARE(files.size(), 1);
        QVERIFY(QRegularExpression("^screenShot\\d{6}\\.png$").match(files.first()).hasMatch());
        QCOMPARE(w.ui->notifLabel->text(), "File " + files.first() + " created!");
        const QImage shot(folder.filePath(files.first()));
        QCOMPARE(shot.width(), w.ui->widget->width());
        // The scale labels below the plot are in it whole.
        for (const QLabel *label : {w.ui->ch1Label, w.ui->ch2Label, w.ui->timeLabel})
            QVERIFY(label->mapTo(w.ui->widget, QPoint(0, label->height())).y() <= shot.height());
        QVERIFY(shot.height() <= w.ui->widget->height());
    }
};

VESK_TEST_MAIN(TestWaveFiles)
#include "tst_wavefiles.moc"
