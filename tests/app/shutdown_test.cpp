#include "Form1Fixture.h"
#include "ScriptedPlayer.h"
#include "platform/ListView.h"
#include "player/Form2.h"
#include "player/Form4.h"
#include "slideshow/SlideshowState.h"

#include <QCloseEvent>
#include <QProcess>
#include <QtTest>

namespace {

// Records what the store and the stop request held when the main window closed a window.
class CloseProbe : public QObject {
public:
    CloseProbe(QWidget* window, SettingsStore& settings) : m_settings(settings) {
        window->installEventFilter(this);
    }
    bool closed = false;
    bool stopRequestedFirst = false;
    QString videosAtClose;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            closed = true;
            stopRequestedFirst = Slideshow().bStopSlideshow;
            videosAtClose = m_settings.getSetting(QStringLiteral("Videos"), QString());
        }
        return false;
    }

private:
    SettingsStore& m_settings;
};

} // namespace

class ShutdownTest : public QObject {
    Q_OBJECT
private slots:
    void closingSavesBothListsThenStopsAndClosesEveryPlayerWindow() {
        Form1Fixture fx;
        fx.createPlayer = [](QWidget* parent) { return new ScriptedPlayer(parent); };
        Form1& form = fx.load();
        form.ListView1->addItems({"/v/b.mp4", "/v/a.mp4", "/v/with;semicolon.mp4"});
        form.ListView5->addItems({"/f/one/", " /f/two/"});
        Slideshow().bStopSlideshow = false;
        // The password lock does not keep the program from closing its own windows.
        fx.settings().saveSetting(QStringLiteral("Password Mouse Move"), QStringLiteral("1"));
        QPointer<Form2> fullscreenWindow = new Form2(form);
        QPointer<Form4> sizeableWindow = new Form4(form, Form4::Driver::Itself);
        QWidget other;
        other.setObjectName(QStringLiteral("Form3"));
        CloseProbe fullscreen(fullscreenWindow, fx.settings());
        CloseProbe sizeable(sizeableWindow, fx.settings());
        CloseProbe otherProbe(&other, fx.settings());
        for (QWidget* window :
             std::initializer_list<QWidget*>{fullscreenWindow, sizeableWindow, &other})
            window->show();

        form.show();
        QVERIFY(form.close());
        QVERIFY(fx.dialogs.modals.isEmpty());

        QCOMPARE(fx.stored("Videos"), QStringLiteral("/v/b.mp4;/v/a.mp4;/v/with%3Bsemicolon.mp4"));
        QCOMPARE(fx.stored("Listview5"), QStringLiteral("/f/one/; /f/two/"));
        QVERIFY(Slideshow().bStopSlideshow);
        for (CloseProbe* player : {&fullscreen, &sizeable}) {
            QVERIFY(player->closed);
            QVERIFY(player->stopRequestedFirst);
            QCOMPARE(player->videosAtClose, fx.stored("Videos"));
        }
        QVERIFY(!otherProbe.closed);
        QTRY_VERIFY(!fullscreenWindow && !sizeableWindow);
    }

    void emptyListsAreStoredEmpty() {
        Form1Fixture fx;
        fx.settingsFolder.writeRaw(QStringLiteral("Videos=/v/a.mp4\nListview5=/f/"));
        Form1& form = fx.load();
        form.ListView1->clearItems();
        form.ListView5->clearItems();
        form.close();
        QCOMPARE(fx.stored("Videos"), QString());
        QCOMPARE(fx.stored("Listview5"), QString());
    }

    void listThatCannotBeWrittenIsReported() {
        Form1Fixture fx;
        Form1& form = fx.load();
        form.ListView1->addItem(QStringLiteral("/v/a.mp4"));
        // A folder where the file should be makes every write of the store fail.
        QFile::remove(fx.settingsFolder.fileName());
        QVERIFY(QDir().mkpath(fx.settingsFolder.fileName()));
        form.close();
        const QStringList boxes = fx.dialogs.boxTexts();
        QCOMPARE(boxes.size(), 2);
        QVERIFY(boxes[0].contains(QStringLiteral("Form1.Form_QueryUnload at line 110")));
        QVERIFY(boxes[1].contains(QStringLiteral("Form1.Form_QueryUnload at line 122")));
        QVERIFY(Slideshow().bStopSlideshow);
    }

    void terminationSignalClosesTheWindowAndSavesTheLists() {
        TempSettings settingsFolder;
        settingsFolder.writeRaw(
            QStringLiteral("Videos=\"/v/a.mp4;;/v/b.mp4\"\nListview5=\"/f/; ;/g/\""));
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settingsFolder.folder());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(KV_PROGRAM), {});
        QVERIFY(program.waitForStarted());
        // Start-up has run once the restored options were stored back.
        QTRY_VERIFY_WITH_TIMEOUT(settingsFolder.readRaw().contains(QStringLiteral("Option5=")),
                                 20000);
        program.terminate();
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        const QString saved = settingsFolder.readRaw();
        QVERIFY2(saved.contains(QStringLiteral("Videos=\"/v/a.mp4;/v/b.mp4\"")), qPrintable(saved));
        QVERIFY2(saved.contains(QStringLiteral("Listview5=\"/f/;/g/\"")), qPrintable(saved));
    }
};

QTEST_MAIN(ShutdownTest)
#include "shutdown_test.moc"
