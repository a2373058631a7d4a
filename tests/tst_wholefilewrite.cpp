// A save is written whole or said not written: a flush that fails on the
// last buffered bytes, which QFile's close() and QPixmap::save() let pass,
// is a failure like a folder that is gone.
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

    QTemporaryDir folder;

private slots:
    void failuresAreSaid_data()
    {
        // Qt's write buffer holds 16 KiB: a smaller file meets the full disk
        // only when it is flushed.
        const QByteArray small = png(24), large = png(128);
        QVERIFY(small.size() < 16 * 1024);
        QVERIFY(large.size() > 16 * 1024);
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("diskFullAt");   // bytes, 0 for no limit
        QTest::addColumn<QString>("reason");
        QTest::newRow("full device, a picture in the buffer") << "/dev/full" << small << qint64(0)
                                                              << "No space left on device";
        QTest::newRow("full device, a picture past the buffer") << "/dev/full" << large << qint64(0)
                                                                << "No space left on device";
        QTest::newRow("disk filling, a picture in the buffer") << "filling.png" << small << qint64(100)
                                                               << "File too large";
        QTest::newRow("disk filling, a picture past the buffer") << "filling.png" << large << qint64(20000)
                                                                 << "File too large";
        QTest::newRow("folder gone") << "gone/shot.png" << small << qint64(0) << "No such file or directory";
    }
    void failuresAreSaid()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, diskFullAt);
        QFETCH(QString, reason);
        QVERIFY(folder.isValid());
        if (QDir::isRelativePath(path))
            path = folder.filePath(path);
        QString said;
        bool written;
        {
            std::optional<DiskFullAt> full;
            if (diskFullAt > 0)
                full.emplace(diskFullAt);
            written = WholeFileWrite::write(path, bytes, &said);
        }
        QVERIFY(!written);
        QCOMPARE(said, reason);
    }
};

VESK_TEST_MAIN(TestWholeFileWrite)
#include "tst_wholefilewrite.moc"
