// Return in the program's main window, pressed as a person presses it: it ends a typed value or
// a pick in a list without starting the show, and starts the show from anywhere else.
#include "GeneratedMedia.h"
#include "MainWindowFixture.h"
#include "RunningProgram.h"
#include "TempSettings.h"
#include "platform/ListView.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>

namespace {

QPoint inWindow(const QWidget* control, const QPoint& at) {
    return control->mapTo(control->window(), at);
}

bool clickAt(const QString& window, const QPoint& at) {
    return xdotool({"mousemove", "--sync", "--window", window, QString::number(at.x()),
                    QString::number(at.y()), "click", "1"})
        .has_value();
}

QString stored(const QString& key) {
    return SettingsStore().getSetting(key, QStringLiteral("<absent>"));
}

} // namespace

class ReturnKeyTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void returnStartsTheShowOnlyAwayFromBoxesAndLists_data();
    void returnStartsTheShowOnlyAwayFromBoxesAndLists();

private:
    QProcess m_windowManager;
    // The same main window as the program's, for where its controls lie.
    MainWindowFixture m_layout;
};

void ReturnKeyTest::initTestCase() {
    m_layout.load();
    m_windowManager.start(QStringLiteral("openbox"), {});
    QVERIFY(m_windowManager.waitForStarted());
}

void ReturnKeyTest::cleanupTestCase() {
    m_windowManager.kill();
    m_windowManager.waitForFinished();
}

void ReturnKeyTest::returnStartsTheShowOnlyAwayFromBoxesAndLists_data() {
    QTest::addColumn<QString>("control"); // the object name of the control clicked first
    QTest::addColumn<QString>("typed");   // typed into it before Return
    QTest::addColumn<bool>("startsShow");
    QTest::newRow("file list") << "ListView1"
                               << "" << false;
    QTest::newRow("folder list") << "ListView5"
                                 << "" << false;
    QTest::newRow("picture-time box") << "Text4"
                                      << "3" << false;
    QTest::newRow("check box") << "Check2"
                               << "" << true;
}

void ReturnKeyTest::returnStartsTheShowOnlyAwayFromBoxesAndLists() {
    QFETCH(QString, control);
    QFETCH(QString, typed);
    QFETCH(bool, startsShow);
    QTemporaryDir media;
    const QString clip =
        generateMedia(media.path(), QStringLiteral("clip.mp4"), {.seconds = 30, .audio = false});
    QVERIFY(!clip.isEmpty());
    TempSettings settings;
    // The sizeable window: a show that starts is seen by its caption.
    settings.writeRaw(QStringLiteral("Videos=%1\nListview5=%2\nOption1=False\nOption2=True\n")
                          .arg(clip, media.path()));
    RunningProgram program(settings.programEnvironment());
    QVERIFY(program.start());
    const QString window = program.mainWindow();

    const QWidget* clicked = m_layout.form->findChild<QWidget*>(control);
    QVERIFY(clicked);
    const auto* list = qobject_cast<const ListView*>(clicked);
    // A list is clicked on its first row, the other controls in their middle.
    const QPoint at = list ? inWindow(list->viewport(), QPoint(20, 5))
                           : inWindow(clicked, clicked->rect().center());
    // The first click may only activate the window.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return clickAt(window, at) &&
                   xdotool({"getactivewindow"}).value_or(QStringList()).contains(window);
        },
        30000));
    if (!typed.isEmpty()) {
        QVERIFY(xdotool({"key", "ctrl+a"}));
        QVERIFY(xdotool({"type", typed}));
    }
    QVERIFY(xdotool({"key", "Return"}));
    if (startsShow) {
        QVERIFY2(waitForWindowNamed(QStringLiteral("^Now playing "), 30000),
                 "Return started no show");
        return;
    }
    // Typed after Return, into the main window: once it is stored, Return has been handled.
    const QLineEdit* windowCount = m_layout.form->findChild<QLineEdit*>(QStringLiteral("Text3"));
    QVERIFY(clickAt(window, inWindow(windowCount, windowCount->rect().center())));
    QVERIFY(xdotool({"key", "ctrl+a"}));
    QVERIFY(xdotool({"type", "7"}));
    QTRY_COMPARE_WITH_TIMEOUT(stored(QStringLiteral("Number Of Videos")), QStringLiteral("7"),
                              30000);
    QVERIFY2(!xdotool({"search", "--onlyvisible", "--name", "^Now playing "}),
             "Return started a show");
}

QTEST_MAIN(ReturnKeyTest)
#include "return_key_xvfb_test.moc"
