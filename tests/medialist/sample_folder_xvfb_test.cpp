// The program itself, on a desktop where no file manager is registered: asked to open the sample
// folder, it says so in a box instead of showing nothing.
#include "MainWindowFixture.h"
#include "RunningProgram.h"
#include "TempSettings.h"

#include <QPushButton>
#include <QtTest>

class SampleFolderTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void folderThatCannotBeOpenedIsShownInABox();

private:
    QProcess m_windowManager;
    // The same main window as the program's, for where its controls lie.
    MainWindowFixture m_layout;
};

void SampleFolderTest::initTestCase() {
    m_layout.load();
    m_windowManager.start(QStringLiteral("openbox"), {});
    QVERIFY(m_windowManager.waitForStarted());
}

void SampleFolderTest::cleanupTestCase() {
    m_windowManager.kill();
    m_windowManager.waitForFinished();
}

void SampleFolderTest::folderThatCannotBeOpenedIsShownInABox() {
    TempSettings settings;
    QProcessEnvironment environment = settings.programEnvironment();
    // Nothing on the search path, no browser named: the desktop has nothing to open a folder.
    QTemporaryDir noPrograms;
    environment.insert(QStringLiteral("PATH"), noPrograms.path());
    for (const char* name : {"BROWSER", "DEFAULT_BROWSER"})
        environment.remove(name);
    RunningProgram program(environment);
    QVERIFY(program.start());
    const QString window = program.mainWindow();
    // The boxes carry the program's name, as its main window does: a box other than `earlier`.
    const auto newBox = [&](const QString& earlier) -> std::optional<QString> {
        QString box;
        const auto found = [&](const QStringList& windows) {
            for (const QString& shown : windows) {
                if (shown != window && shown != earlier)
                    box = shown;
            }
            return !box.isEmpty();
        };
        if (!waitForWindowsNamed(QStringLiteral("^Kestrelview$"), found, 30000))
            return std::nullopt;
        return box;
    };

    const QPushButton* samples = m_layout.form->sampleFilesButton;
    const QPoint at = samples->mapTo(samples->window(), samples->rect().center());
    QVERIFY(xdotool({"windowactivate", "--sync", window}));
    QVERIFY(xdotool({"mousemove", "--sync", "--window", window, QString::number(at.x()),
                     QString::number(at.y()), "click", "1"}));
    const std::optional<QString> question = newBox(window);
    QVERIFY2(question, "no question about opening the folder");
    QVERIFY(xdotool({"windowactivate", "--sync", *question}));
    QVERIFY(xdotool({"key", "y"}));
    QVERIFY2(newBox(*question), "nothing told that the folder could not be opened");
}

QTEST_MAIN(SampleFolderTest)
#include "sample_folder_xvfb_test.moc"
