// The in-order position that shows leave in the settings file, and the show asked to continue
// from it: a looping show in order goes on with the item after it, every other show begins as
// it always has.
#include "ShowFixture.h"
#include "platform/SettingsKeys.h"

#include <QtTest>

class ResumePositionTest : public QObject {
    Q_OBJECT
private slots:
    void firstItem_data();
    void firstItem();
    void startedPositionStored();

private:
    const QStringList m_paths{"/media/a.mp4", "/media/b.mp4", "/media/c.mp4", "/media/d.mp4",
                              "/media/e.mp4"};
};

void ResumePositionTest::firstItem_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("continuing");
    QTest::addColumn<bool>("looping");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("first");
    QTest::newRow("continued after item 3") << "3" << true << true << 1 << 4;
    QTest::newRow("continued in the sizeable window") << "2" << true << true << 2 << 3;
    QTest::newRow("continued after the last item") << "5" << true << true << 1 << 1;
    QTest::newRow("continued past the end of the list") << "9" << true << true << 1 << 1;
    QTest::newRow("continued, text stored") << "three" << true << true << 1 << 1;
    QTest::newRow("continued, a negative number stored") << "-2" << true << true << 1 << 1;
    QTest::newRow("continued, nothing stored") << "" << true << true << 1 << 1;
    QTest::newRow("not continued") << "3" << false << true << 1 << 1;
    QTest::newRow("continued, played once") << "3" << true << false << 1 << 1;
}

void ResumePositionTest::firstItem() {
    QFETCH(QString, stored);
    QFETCH(bool, continuing);
    QFETCH(bool, looping);
    QFETCH(int, mode);
    QFETCH(int, first);
    ShowFixture show(m_paths);
    show.options.setMode(mode);
    show.options.loopTicked = looping;
    if (!stored.isEmpty())
        show.settings.saveSetting(settings_key::kResumePosition, stored);
    if (continuing)
        show.controller->continueAtNextStart();
    show.controller->startSlideshow();
    QTRY_VERIFY(!show.opened.isEmpty());
    show.controller->stopAndHideWindows();
    QCOMPARE(show.opened.first(), m_paths[first - 1]);
}

void ResumePositionTest::startedPositionStored() {
    ShowFixture show(m_paths);
    show.options.loopTicked = true;
    show.settings.saveSetting(settings_key::kResumePosition, "2");
    show.controller->continueAtNextStart();
    // Items 3 and 4 play to their end; 5 is playing.
    show.onPlay = [&show](ScriptedPlayer& player) {
        if (show.opened.size() < 3)
            player.playToEnd();
    };
    show.controller->startSlideshow();
    QTRY_COMPARE(show.opened.size(), 3);
    QTRY_COMPARE(show.settings.getSetting(settings_key::kResumePosition, {}), QString("5"));
    show.controller->stopAndHideWindows();
    QTRY_VERIFY(!show.controller->isShowRunning());
    // The next show from the button begins at item 1 again, and stores that.
    show.opened.clear();
    show.onPlay = nullptr;
    show.controller->startSlideshow();
    QTRY_VERIFY(!show.opened.isEmpty());
    QCOMPARE(show.opened.first(), m_paths[0]);
    QTRY_COMPARE(show.settings.getSetting(settings_key::kResumePosition, {}), QString("1"));
    show.controller->stopAndHideWindows();
}

QTEST_MAIN(ResumePositionTest)
#include "resume_position_test.moc"
