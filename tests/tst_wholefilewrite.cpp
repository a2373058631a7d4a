// A save is written whole or said not written: a flush that fails on the
// last buffered bytes, which QFile's close() and QPixmap::save() let pass,
// is a failure like a folder that is gone. A save made as a new file
// refuses any entry at its name, a link too, and leaves no cut-short file.
#include "testmain.h"
#include "diskfullat.h"
#include "randombytes.h"

#include "wholefilewrite.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <optional>

namespace
{
// A picture of noise, which PNG does not shrink, encoded as a screenshot is.
QByteArray png(int side)
{
    const QByteArray noise = randomBytes(side * side * 3, side);
    const QImage image(reinterpret_cast<const uchar *>(noise.constData()), side, side, side * 3,
                       QImage::Format_RGB888);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
}

class TestWholeFileWrite : public QObject
{
    Q_OBJECT

private slots:
    void failuresAreSaid_data()
    {
        // Qt's write buffer holds 16 KiB: a smaller file meets the full disk
        // only when it is flushed.
        const QByteArray small = png(24), large = png(128);
        QVERIFY(small.size() < 16 * 1024);
        QVERIFY(large.size() > 16 * 1024);
        QTest::addColumn<QString>("path");   // a device is appended to, any other is made new
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("diskFullAt");   // bytes, 0 for no limit
        QTest::addColumn<QString>("reason");
        QTest::newRow("full device, a picture in the buffer") << "/dev/full" << small << qint64(0)
                                                              << "No space left on device";
        QTest::newRow("full device, a picture past the buffer") << "/dev/full" << large << qint64(0)
                                                                << "No space left on device";
        QTest::newRow("disk filling, a picture in the buffer")
            << "filling.png" << small << qint64(100) << "File too large";
        QTest::newRow("disk filling, a picture past the buffer")
            << "filling.png" << large << qint64(20000) << "File too large";
        QTest::newRow("folder gone") << "gone/shot.png" << small << qint64(0) << "No such file or directory";
    }
    void failuresAreSaid()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, diskFullAt);
        QFETCH(QString, reason);
        QTemporaryDir folder;   // a row's own: a file another row left is no entry here
        QVERIFY(folder.isValid());
        const bool device = path.startsWith(QLatin1String("/dev/"));
        if (!device)
            path = folder.filePath(path);
        QString said;
        bool written;
        {
            std::optional<DiskFullAt> full;
            if (diskFullAt > 0)
                full.emplace(diskFullAt);
            if (device) {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
                written = WholeFileWrite::append(file, bytes);
                said = file.errorString();
            } else {
                written = WholeFileWrite::createNew(path, bytes, &said);
            }
        }
        QVERIFY(!written);
        QCOMPARE(said, reason);
        // The file it made, cut short, is gone.
        if (!device)
            QVERIFY(!QFileInfo::exists(path));
    }

    // Only a free name is created; whatever stands at a taken one, and what
    // a link there points to, is left as it was.
    void createNewTakesOnlyAFreeName_data()
    {
        QTest::addColumn<QString>("entry");   // at the name: "" none, "file", "dangling link", "link to a file"
        QTest::newRow("free name") << "";
        QTest::newRow("a regular file") << "file";
        QTest::newRow("a dangling link") << "dangling link";
        QTest::newRow("a link to a file") << "link to a file";
    }
    void createNewTakesOnlyAFreeName()
    {
        QFETCH(QString, entry);
        QTemporaryDir here, elsewhere;
        QVERIFY(here.isValid() && elsewhere.isValid());
        const QString path = here.filePath("shot.png");
        const QString target = elsewhere.filePath("target.png");
        const QByteArray kept("kept");
        const auto plant = [](const QString &at, const QByteArray &bytes) {
            QFile file(at);
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        if (entry == "file")
            QVERIFY(plant(path, kept));
        if (entry == "link to a file")
            QVERIFY(plant(target, kept));
        if (entry.contains("link"))
            QVERIFY(QFile::link(target, path));
        const QByteArray bytes = png(8);
        QString reason;
        const bool created = WholeFileWrite::createNew(path, bytes, &reason);
        QCOMPARE(created, entry.isEmpty());
        const QFileInfo atName(path);
        if (created) {
            QVERIFY(atName.isFile() && !atName.isSymLink());
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), bytes);
            return;
        }
        QCOMPARE(reason, QString("File exists"));
        QCOMPARE(atName.isSymLink(), entry != "file");
        if (atName.isSymLink())
            QCOMPARE(atName.symLinkTarget(), target);
        QFile file(entry == "file" ? path : target);
        if (entry == "dangling link") {
            QVERIFY(!file.exists());
        } else {
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), kept);
        }
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(),
                 entry == "link to a file" ? 1 : 0);
    }
};

VESK_TEST_MAIN(TestWholeFileWrite)
#include "tst_wholefilewrite.moc"
