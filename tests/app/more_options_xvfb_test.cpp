// The program itself: "More options..." opens its dialog over the main window, and a tick made
// there with the keyboard is in the settings file.
#include "MainWindowFixture.h"
#include "RunningProgram.h"
#include "TempSettings.h"

#include <QPushButton>
#include <QtTest>

class MoreOptionsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        m_windowManager.start(QStringLiteral("openbox"), {});
        QVERIFY(m_windowManager.waitForStarted());
    }
    void cleanupTestCase() {
        m_windowManager.kill();
        m_windowManager.waitForFinished();
    }

    void tickIsStored() {
        // Where the button lies in the program's window: the same window, built here.
        MainWindowFixture layout;
        const QPushButton* button = layout.load().moreOptionsButton;
        const QPoint centre = button->mapTo(button->window(), button->rect().center());

        TempSettings settings;
        RunningProgram program(settings.programEnvironment());
        QVERIFY(program.start());
        QVERIFY(xdotool({"mousemove", "--window", program.mainWindow(),
                         QString::number(centre.x()), QString::number(centre.y()), "click", "1"}));
        const std::optional<QString> dialog = waitForWindowNamed(QStringLiteral("More options$"));
        QVERIFY2(dialog, "no dialog opened");
        // The first option has the keyboard: "Play every file in listed folders".
        QVERIFY(xdotool({"windowactivate", "--sync", *dialog}));
        QVERIFY(xdotool({"key", "space"}));
        QTRY_VERIFY_WITH_TIMEOUT(settings.readRaw().contains(QStringLiteral("Play%20Every%20File=1")),
                                 30000);
        program.process().terminate();
        QVERIFY(endsWithin(program.process(), 30000));
        QVERIFY(settings.readRaw().contains(QStringLiteral("Play%20Every%20File=1")));
        QVERIFY(!settings.readRaw().contains(QStringLiteral("Show%20File%20Name=1")));
    }

private:
    QProcess m_windowManager;
};

QTEST_MAIN(MoreOptionsTest)
#include "more_options_xvfb_test.moc"
