// Two copies of the program on one settings file, used by a person one after the other: the
// copy closed last leaves its lists and options in the file, whatever the other wrote meanwhile.
#include "MainWindowFixture.h"
#include "RunningProgram.h"
#include "TempSettings.h"
#include "platform/ListView.h"

#include <QCheckBox>
#include <QtTest>

namespace {

QString stored(const QString& key) {
    return SettingsStore().getSetting(key, QStringLiteral("<absent>"));
}

bool clickIn(const QString& window, const QWidget* control, const QPoint& at) {
    const QPoint inWindow = control->mapTo(control->window(), at);
    return xdotool({"windowactivate", "--sync", window}) &&
           xdotool({"mousemove", "--sync", "--window", window, QString::number(inWindow.x()),
                    QString::number(inWindow.y()), "click", "1"});
}

bool closeAndWait(RunningProgram& program) {
    program.process().terminate(); // closes as at a logout, storing the lists
    return program.process().waitForFinished(30000) &&
           program.process().exitStatus() == QProcess::NormalExit;
}

} // namespace

class TwoCopiesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void copyClosedLastWins();

private:
    QProcess m_windowManager;
    // The same main window as the program's, for where its controls lie.
    MainWindowFixture m_layout;
};

void TwoCopiesTest::initTestCase() {
    m_layout.load();
    m_windowManager.start(QStringLiteral("openbox"), {});
    QVERIFY(m_windowManager.waitForStarted());
}

void TwoCopiesTest::cleanupTestCase() {
    m_windowManager.kill();
    m_windowManager.waitForFinished();
}

void TwoCopiesTest::copyClosedLastWins() {
    TempSettings settings;
    settings.writeRaw(QStringLiteral("Videos=/clips/1.mp4;/clips/2.mp4;/clips/3.mp4\n"));
    RunningProgram first(settings.programEnvironment());
    QVERIFY(first.start());
    RunningProgram second(settings.programEnvironment());
    QVERIFY(second.start());
    // Both windows have the same name: the second copy's is the other.
    const std::optional<QStringList> secondWindows =
        waitForWindowsNamed(QStringLiteral("^Kestrelview$"),
                            [](const QStringList& found) { return found.size() == 2; });
    QVERIFY(secondWindows);
    const QString firstWindow = first.mainWindow();
    const QString secondWindow =
        secondWindows->at(0) == firstWindow ? secondWindows->at(1) : secondWindows->at(0);
    // Side by side, so that each click lands in the copy it is meant for.
    QVERIFY(xdotool({"windowmove", "--sync", firstWindow, "0", "0"}));
    QVERIFY(xdotool({"windowmove", "--sync", secondWindow, "0", "540"}));
    const auto* fileList = m_layout.form->findChild<ListView*>(QStringLiteral("ListView1"));
    const auto* mute = m_layout.form->findChild<QCheckBox*>(QStringLiteral("Check2"));
    QVERIFY(fileList && mute);

    // The first copy removes the first entry.
    QVERIFY(clickIn(firstWindow, fileList->viewport(), QPoint(20, 5)));
    QVERIFY(xdotool({"key", "Delete"}));
    QTRY_COMPARE_WITH_TIMEOUT(stored("Videos"), QStringLiteral("/clips/2.mp4;/clips/3.mp4"), 30000);
    // The second, which still lists it, mutes the audio and is closed.
    QVERIFY(clickIn(secondWindow, mute, QPoint(8, mute->height() / 2)));
    QTRY_COMPARE_WITH_TIMEOUT(stored("Check2"), QStringLiteral("1"), 30000);
    QVERIFY(closeAndWait(second));

    QVERIFY(closeAndWait(first));
    QCOMPARE(stored("Videos"), QStringLiteral("/clips/2.mp4;/clips/3.mp4"));
    QCOMPARE(stored("Check2"), QStringLiteral("0"));
}

QTEST_MAIN(TwoCopiesTest)
#include "two_copies_xvfb_test.moc"
