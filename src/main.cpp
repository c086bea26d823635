#include "platform/AppServices.h"
#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "app/ProgramFolder.h"
#include "app/TerminationSignals.h"
#include "platform/QtDialogs.h"
#include "platform/SessionScreenSaver.h"
#include "platform/SettingsStore.h"
#include "playback/MpvPlayer.h"
#include "player/PasswordLock.h"

#include <QApplication>
#include <QIcon>
#include <QProcessEnvironment>
#include <clocale>

int main(int argc, char* argv[]) {
    // Read before the application is made, so that --help and --version need no display.
    QStringList arguments;
    for (int k = 0; k < argc; ++k)
        arguments << QString::fromLocal8Bit(argv[k]);
    const CommandLine commandLine = ReadCommandLine(arguments);
    if (commandLine.exitStatus)
        return *commandLine.exitStatus;

    QApplication app(argc, argv);
    // The resources live in the program library, which nothing else makes the linker keep.
    Q_INIT_RESOURCE(resources);
    // libmpv refuses to start under a locale whose decimal separator is not ".".
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kestrelview.png")));
    // Wayland sessions find the window's icon and name through the desktop entry of this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("kestrelview"));

    QtDialogs dialogs;
    SettingsStore settings;
    // Nobody may be there to answer a box on a screen that started its show by itself or is
    // locked.
    dialogs.setUnattended([&] { return commandLine.startSavedShow || PasswordLockIsOn(settings); },
                          QtDialogs::unattendedWait(QProcessEnvironment::systemEnvironment()));
    SessionScreenSaver screenSaver;
    AppServices services{dialogs, settings, ProgramFolder(QCoreApplication::applicationDirPath()),
                         [](QWidget* parent) { return new MpvPlayer(parent); }, screenSaver};

    MainWindow window(services);
    // Before start-up, so that a logout while it runs still closes through the window.
    CloseOnTerminationSignals(&window, [&window] { window.closeForSystem(); });
    // Whatever ends the event loop, no save waits for a timer that will not fire.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&settings] { settings.flush(); });
    window.load(MainWindow::StartupLists::OnceShown);
    if (commandLine.startSavedShow)
        window.startSlideshowOnceLoaded();
    window.show();
    return QApplication::exec();
}
