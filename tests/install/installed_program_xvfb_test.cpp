// The program as a user gets it: installed by cmake into a prefix of its own, or unpacked from
// the Debian package. The desktop entry is valid and offers to start the saved show, the theme
// holds the icon in every size, and the installed binary starts, with no build tree to lean
// on, and finds the sample files installed beside it. The package passes lintian and is built
// from the program alone. The user unit that runs the saved show starts the installed binary,
// and systemd finds no fault in it.
#include "RunningProgram.h"
#include "TempSettings.h"
#include "medialist/Scrambler.h"
#include "platform/SettingsStore.h"

#include <QImage>
#include <QtTest>

namespace {

// Runs a tool to its end; its output, or nothing when it failed.
std::optional<QString> run(const QString& tool, const QStringList& arguments,
                           QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel) {
    QProcess process;
    process.setProcessChannelMode(channels);
    process.start(tool, arguments);
    if (!endsWithin(process, 240000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The sample files the program found at its first start, as it records them.
QStringList recordedSamples() {
    const QString stored = SettingsStore().getSetting(QStringLiteral("Snapshot"), QString());
    const QString record =
        QString::fromUtf8(UnscrambleText(stored, QStringLiteral("velmorta")).toLatin1());
    return record.split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

} // namespace

class InstalledProgramTest : public QObject {
    Q_OBJECT
private slots:
    void installedProgramRuns_data();
    void installedProgramRuns();
    void thePackageIsBuiltFromTheProgramAlone();
};

void InstalledProgramTest::installedProgramRuns_data() {
    QTest::addColumn<bool>("fromPackage");
    QTest::newRow("cmake --install") << false;
    QTest::newRow("Debian package") << true;
}

void InstalledProgramTest::installedProgramRuns() {
    QFETCH(bool, fromPackage);
    QTemporaryDir work;
    QVERIFY(work.isValid());
    QString prefix = work.path() + "/prefix";
    if (!fromPackage) {
        QVERIFY(run(KV_CMAKE, {"--install", KV_BUILD_DIR, "--prefix", prefix}));
    } else {
#ifdef KV_SANITIZED
        QSKIP("the package is built from the plain build only");
#endif
        QVERIFY(run(KV_CPACK, {"--config", KV_BUILD_DIR "/CPackConfig.cmake", "-G", "DEB", "-B",
                               work.path()}));
        const QStringList packages = QDir(work.path()).entryList({"kestrelview_*.deb"});
        QCOMPARE(packages.size(), 1);
        const QString package = work.path() + "/" + packages.first();
        const std::optional<QString> depends = run("dpkg-deb", {"-f", package, "Depends"});
        QVERIFY(depends);
        for (const char* library : {"libmpv2", "libqt6widgets6", "libsodium23"})
            QVERIFY2(depends->contains(QLatin1String(library)), qPrintable(*depends));
        // lintian fails only on errors; it prints all it finds into the test's log.
        QVERIFY2(run("lintian", {package}, QProcess::ForwardedChannels), "lintian found errors");
        QVERIFY(run("dpkg-deb", {"-x", package, work.path() + "/root"}));
        prefix = work.path() + "/root/usr";
    }

    const QString entry = prefix + "/share/applications/kestrelview.desktop";
    QVERIFY(run("desktop-file-validate", {entry}));
    QFile entryFile(entry);
    QVERIFY(entryFile.open(QIODevice::ReadOnly));
    QVERIFY(entryFile.readAll().contains("\nExec=kestrelview --start\n"));
    const QString icons = prefix + "/share/icons/hicolor/";
    QVERIFY(QFile::exists(icons + "scalable/apps/kestrelview.svg"));
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QImage icon(icons + QStringLiteral("%1x%1/apps/kestrelview.png").arg(size));
        QCOMPARE(icon.size(), QSize(size, size));
    }
    const QString unit = prefix + "/share/systemd/user/kestrelview.service";
    QFile unitFile(unit);
    QVERIFY(unitFile.open(QIODevice::ReadOnly));
    const QString unitText = QString::fromUtf8(unitFile.readAll());
    const QString program = fromPackage ? "/usr/bin/kestrelview" : prefix + "/bin/kestrelview";
    for (const QString& line : {"ExecStart=" + program + " --start", QString("Restart=on-failure"),
                                QString("After=graphical-session.target"),
                                QString("WantedBy=graphical-session.target")})
        QVERIFY2(unitText.contains("\n" + line + "\n"), qPrintable(line));
    // systemd checks the program it starts exists, which only the cmake install's does here.
    if (!fromPackage && !QStandardPaths::findExecutable("systemd-analyze").isEmpty()) {
        QProcess verify;
        QProcessEnvironment userManager = QProcessEnvironment::systemEnvironment();
        userManager.insert("XDG_RUNTIME_DIR", work.path());
        verify.setProcessEnvironment(userManager);
        verify.setProcessChannelMode(QProcess::MergedChannels);
        verify.start("systemd-analyze", {"verify", "--user", unit});
        QVERIFY(endsWithin(verify, 120000));
        const QByteArray complaints = verify.readAll();
        QVERIFY2(verify.exitCode() == 0 && complaints.isEmpty(), complaints.constData());
    }
    // The binary folder is shared with every other program: only the binary goes there.
    QCOMPARE(QDir(prefix + "/bin").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"kestrelview"});

    TempSettings settings;
    QProcessEnvironment environment = settings.programEnvironment();
    RunningProgram running(environment, prefix + "/bin/kestrelview");
    QVERIFY(running.start());
    const QString samples = prefix + "/share/kestrelview/Samples/";
    const QStringList expected{samples + "Sample Clip 1.mp4", samples + "Sample Clip 2.mkv",
                               samples + "Sample Picture.jpg"};
    QVERIFY2(QTest::qWaitFor([&] { return recordedSamples() == expected; }, 30000),
             qPrintable(recordedSamples().join(" | ")));
}

// The tests' build tree has everything built; what the package target would build is read from
// the build graph.
void InstalledProgramTest::thePackageIsBuiltFromTheProgramAlone() {
    const std::optional<QString> inputs = run("ninja", {"-C", KV_BUILD_DIR, "-t", "inputs", "deb"});
    QVERIFY(inputs);
    QVERIFY(inputs->contains(QLatin1String("src/main.cpp")));
    for (const char* foreign : {"/tests/", "/bench/"})
        QVERIFY2(!inputs->contains(QLatin1String(foreign)), foreign);
}

QTEST_MAIN(InstalledProgramTest)
#include "installed_program_xvfb_test.moc"
