// The first frame of an animated WebP as a still WebP of its own, from animations that ffmpeg
// makes in each kind of frame (lossy, lossy with an alpha plane, lossless): the still decodes, at
// the frame's size, in the first frame's colour. Files that are no animation give nothing.
#include "playback/WebpFirstFrame.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs ffmpeg with `arguments`; what it wrote to its standard output, empty when it failed.
QByteArray ffmpegOutput(const QStringList& arguments) {
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments);
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitStatus() != QProcess::NormalExit ||
        ffmpeg.exitCode() != 0) {
        qWarning() << "ffmpeg failed:" << ffmpeg.readAllStandardError();
        return {};
    }
    return ffmpeg.readAllStandardOutput();
}

// A 160x120 picture: red, then blue from the second frame on, in `encoder`'s arguments.
QByteArray makeFile(const QString& path, const QString& colourFormat, const QStringList& encoder) {
    ffmpegOutput(QStringList{"-f", "lavfi", "-i",
                             "color=c=red@0.5:s=160x120:r=4:d=0.5,format=" + colourFormat, "-vf",
                             "drawbox=enable='gte(n,1)':w=iw:h=ih:t=fill:color=blue@0.5"} +
                 encoder + QStringList{path});
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class WebpFirstFrameTest : public QObject {
    Q_OBJECT
private slots:
    void firstFrameOfAnAnimation_data();
    void firstFrameOfAnAnimation();
    void nothingFromOtherFiles_data();
    void nothingFromOtherFiles();

private:
    QTemporaryDir m_dir;
};

void WebpFirstFrameTest::firstFrameOfAnAnimation_data() {
    QTest::addColumn<QString>("colourFormat");
    QTest::addColumn<QStringList>("encoder");
    const QStringList animated = {"-c:v", "libwebp_anim", "-loop", "0"};
    QTest::newRow("lossy") << "yuv420p" << animated;
    QTest::newRow("lossy with alpha") << "rgba" << animated;
    QTest::newRow("lossless") << "rgba" << animated + QStringList{"-lossless", "1"};
}

void WebpFirstFrameTest::firstFrameOfAnAnimation() {
    QFETCH(QString, colourFormat);
    QFETCH(QStringList, encoder);
    const QString name = QTest::currentDataTag();
    const QByteArray animation = makeFile(m_dir.filePath(name + ".webp"), colourFormat, encoder);
    QVERIFY(!animation.isEmpty());

    const QByteArray still = WebpFirstFrame(animation);
    QVERIFY(!still.isEmpty());
    const QString stillPath = m_dir.filePath(name + "-first.webp");
    QFile file(stillPath);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(still) == still.size());
    file.close();
    // The whole still shrunk to one pixel, as ffmpeg's own WebP decoder reads it.
    const QByteArray pixel = ffmpegOutput(
        {"-i", stillPath, "-vf", "scale=1:1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
    QCOMPARE(pixel.size(), 3);
    QVERIFY2(quint8(pixel[0]) > 100 && quint8(pixel[2]) < 60, pixel.toHex().constData());
}

void WebpFirstFrameTest::nothingFromOtherFiles_data() {
    QTest::addColumn<QByteArray>("file");
    const QByteArray animation =
        makeFile(m_dir.filePath("cut.webp"), "yuv420p", {"-c:v", "libwebp_anim", "-loop", "0"});
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("still webp") << makeFile(m_dir.filePath("still.webp"), "yuv420p",
                                            {"-frames:v", "1"});
    QTest::newRow("png") << makeFile(m_dir.filePath("still.png"), "rgb24", {"-frames:v", "1"});
    QTest::newRow("animation cut in its first frame") << animation.left(60);
}

void WebpFirstFrameTest::nothingFromOtherFiles() {
    QFETCH(QByteArray, file);
    QCOMPARE(WebpFirstFrame(file), QByteArray());
}

QTEST_APPLESS_MAIN(WebpFirstFrameTest)
#include "webp_first_frame_test.moc"
