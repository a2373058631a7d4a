// The dialogs that read a chosen file (Load Wave, Play, Open CSV, Open
// Python Script) refuse one that is not a regular file before opening it,
// at once and saying why: opening a named pipe waits for a writer, and a pipe
// or a device gives bytes without end, all on the window's thread. A link to
// a regular file is read as the file.
#include "testmain.h"
#include "logcapture.h"
#include "modalanswerer.h"
#include "ui_veskinterface.h"
#include "veskinterface.h"

#include "pythonconsole.h"
#include "scriptingconsole.h"
#include "wavetext.h"

#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtEndian>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Should a row still run two seconds on, a read waiting for the pipe's
// writer is let go, and the row fails on it rather than the test hanging:
// the pipe's write end is opened and closed, again each tenth of a second,
// until the row ends. Only a waiting reader lets that open succeed.
class PipeWatchdog
{
public:
    explicit PipeWatchdog(const QString &pipe)
        : path(QFile::encodeName(pipe)),
          thread([this] { watch(); })
    {
    }
    ~PipeWatchdog()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            ended = true;
        }
        endedChanged.notify_one();
        thread.join();
    }
    PipeWatchdog(const PipeWatchdog &) = delete;
    PipeWatchdog &operator=(const PipeWatchdog &) = delete;

    bool foundAReaderWaiting() const { return readerFound; }

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(mutex);
        std::chrono::milliseconds wait(2000);
        while (!endedChanged.wait_for(lock, wait, [this] { return ended; })) {
            // Without a reader waiting this fails at once.
            const int writer = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) {
                readerFound = true;
                ::close(writer);
            }
            wait = std::chrono::milliseconds(100);
        }
    }

    const QByteArray path;
    std::mutex mutex;
    std::condition_variable endedChanged;
    bool ended = false;
    std::atomic<bool> readerFound{false};
    std::thread thread;   // last: it starts once the rest is in place
};

const QString loadWave = QStringLiteral("Load Wave");
const QString play = QStringLiteral("Play");
const QString openCsv = QStringLiteral("Open CSV");
const QString openScript = QStringLiteral("Open Python Script");

// What a dialog's owner said after a choice, and what it shows besides.
struct Outcome
{
    QString said;
    QString shown;
};
}

class TestNonRegularFiles : public QObject
{
    Q_OBJECT

    std::unique_ptr<VeskInterface> window;
    QTemporaryDir folder;

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        QCOMPARE(mkfifo(QFile::encodeName(folder.filePath("pipe")).constData(), 0600), 0);
        QVERIFY(QDir(folder.path()).mkdir("folder"));
        window = std::make_unique<VeskInterface>();
        window->ui->actionConsole->trigger();
        QVERIFY(window->pythonConsoleAlive);
    }

    // Each row starts from a wave on the plot, no playback, a custom wave
    // loaded, and empty status lines.
    void init()
    {
        const LogCapture quiet;
        VeskInterface &w = *window;
        w.ui->clearWaveButton->click();
        w.ch1WaveData = {1, 2, 3};
        w.waveLoaded = true;
        QVERIFY(w.customWaveLoadFile(VeskTest::sourcePath("tests/data/customwave/signed.txt")));
        for (QLabel *status : {w.ui->notifLabel, w.ui->label_13, w.ui->infoLabel})
            status->clear();
    }

    void refusedAtOnce_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("said");   // <name> and <path> stand for the file's
        const QList<QPair<QString, QString>> dialogs = {
            {loadWave, "File <name> not loaded: not a regular file"},
            {play, "Not played: not a regular file"},
            {openCsv, "Custom wave: cannot open <name>: not a regular file"},
            {openScript, "Unable to open file: <path>: not a regular file"}};
        for (const auto &dialog : dialogs) {
            QTest::newRow(qPrintable(dialog.first + ", named pipe without a writer"))
                << dialog.first << folder.filePath("pipe") << dialog.second;
            QTest::newRow(qPrintable(dialog.first + ", endless device")) << dialog.first << "/dev/zero" << dialog.second;
            QTest::newRow(qPrintable(dialog.first + ", folder"))
                << dialog.first << folder.filePath("folder") << dialog.second;
        }
    }
    void refusedAtOnce()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, path);
        QFETCH(QString, said);
        said.replace("<name>", QFileInfo(path).fileName()).replace("<path>", path);
        const QString shownBefore = shown(dialog);
        LogCapture log;
        Outcome outcome;
        bool readerWaited = false;
        {
            const PipeWatchdog watchdog(folder.filePath("pipe"));
            choose(dialog, path, &outcome);
            readerWaited = watchdog.foundAReaderWaiting();
        }
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(!readerWaited, qPrintable("the pipe was opened for reading, then: " + outcome.said));
        QCOMPARE(outcome.said, said);
        QCOMPARE(outcome.shown, shownBefore);
        QCOMPARE(log.messages().filter("not a regular file").size(), 1);
    }

    void aLinkToARegularFileIsRead_data()
    {
        WaveText::Frame wave;
        wave.traces[0] = {7, 8, 9};
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Load Wave") << loadWave << WaveText::waveFile(wave).toUtf8() << "" << "wave 7,8,9";
        QTest::newRow("Play") << play << WaveText::recordBlock(3, wave).repeated(2).toUtf8() << "Load recorded wave"
                              << "playing";
        QTest::newRow("Open CSV") << openCsv << QByteArray("5\n6\n") << "Custom wave loaded: 2 samples"
                                  << "samples 5,6,0,0,0";
        QTest::newRow("Open Python Script") << openScript << QByteArray("linked = 1\n")
                                            << "Opening file: link ...\nEvaluated 1 line(s)." << "";
    }
    void aLinkToARegularFileIsRead()
    {
        QFETCH(QString, dialog);
        QFETCH(QByteArray, content);
        const QString target = folder.filePath("target"), link = folder.filePath("link");
        QFile::remove(target);
        QFile::remove(link);
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), qint64(content.size()));
        file.close();
        QVERIFY(QFile::link(target, link));
        Outcome outcome;
        choose(dialog, link, &outcome);
        if (QTest::currentTestFailed())
            return;
        QTEST(outcome.said, "said");
        QTEST(outcome.shown, "shown");
    }

    void cleanupTestCase()
    {
        window.reset();
    }

private:
    PythonConsole *console() const
    {
        return window->pythonConsoleAlive ? window->pythonConsole : nullptr;
    }

    QString consoleText() const
    {
        return console()->console()->toPlainText();
    }

    // Chooses `path` in the dialog as a user would.
    void choose(const QString &dialog, const QString &path, Outcome *outcome)
    {
        VeskInterface &w = *window;
        ModalAnswerer answerer;
        answerer.fileAnswers << path;
        const QString prompt = QStringLiteral(">>> ");
        const QString consoleBefore = consoleText();
        QVERIFY(consoleBefore.endsWith(prompt));
        if (dialog == loadWave)
            w.ui->loadWave->click();
        else if (dialog == play)
            w.ui->playButton->click();
        else if (dialog == openCsv)
            w.ui->openCSVButton->click();
        else
            console()->findChild<QMenuBar *>()->actions().first()->menu()->actions().first()->trigger();
        QCOMPARE(answerer.fileDialogTitles.size(), 1);
        if (dialog == loadWave) {
            outcome->said = w.ui->notifLabel->text();
        } else if (dialog == play) {
            outcome->said = w.ui->label_13->text();
        } else if (dialog == openCsv) {
            outcome->said = w.ui->infoLabel->text();
        } else {
            // Output goes above the prompt.
            const QString after = consoleText();
            const QString stem = consoleBefore.chopped(prompt.size());
            QVERIFY(after.startsWith(stem) && after.endsWith(prompt));
            outcome->said = after.mid(stem.size()).chopped(prompt.size()).trimmed();
        }
        outcome->shown = shown(dialog);
    }

    // What the dialog's owner shows besides what it says: the wave on the
    // plot, the playback, the custom wave to upload; the console's output
    // is all in what it says.
    QString shown(const QString &dialog) const
    {
        const VeskInterface &w = *window;
        if (dialog == loadWave) {
            QStringList values;
            for (double value : w.ch1WaveData)
                values << QString::number(value);
            return w.waveLoaded ? "wave " + values.join(',') : QString("no wave");
        }
        if (dialog == play)
            return w.playActive ? "playing" : w.playReader ? "reading" : "not playing";
        if (dialog == openCsv) {
            QStringList samples;
            for (int i = 0; i < 5; ++i)
                samples << QString::number(qFromLittleEndian(w.instrumentCommands.customWave.sample[i]));
            return "samples " + samples.join(',');
        }
        return QString();
    }
};

VESK_TEST_MAIN(TestNonRegularFiles)
#include "tst_nonregularfiles.moc"
