#include "platform/AppServices.h"
#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "app/ProgramFolder.h"
#include "app/ProgramStatus.h"
#include "app/ShowMediaControls.h"
#include "app/TerminationSignals.h"
#include "app/WarningWatch.h"
#include "platform/CrossfadeSetting.h"
#include "platform/MprisControls.h"
#include "platform/QtDialogs.h"
#include "platform/SessionScreenSaver.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/StartRequestChannel.h"
#include "playback/DecodingDevice.h"
#include "playback/MpvPlayer.h"
#include "player/PasswordLock.h"
#include "slideshow/SlideshowController.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QProcessEnvironment>
#include <clocale>
#include <cstdio>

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

    SettingsStore settings;
    // One show per settings folder: an autostart entry and a service may both run --start.
    StartRequestChannel startRequests(QFileInfo(settings.fileName()).absolutePath());
    if (startRequests.join(commandLine.startSavedShow) == StartRequestChannel::Joined::HandedOver) {
        std::fputs("Kestrelview already runs with these settings: it was asked to start the "
                   "saved show, if none runs there.\n",
                   stderr);
        return 0;
    }

    QtDialogs dialogs;
    // Nobody may be there to answer a box on a screen that started its show by itself or is
    // locked.
    dialogs.setUnattended([&] { return commandLine.startSavedShow || PasswordLockIsOn(settings); },
                          QtDialogs::unattendedWait(QProcessEnvironment::systemEnvironment()));
    SessionScreenSaver screenSaver;
    const bool hardwareDecoding =
        settings.getSetting(settings_key::kHardwareDecoding, QString()).trimmed() != "0";
    const MpvPlayer::Decoding decoding = hardwareDecoding && DecodingDeviceExists()
                                             ? MpvPlayer::Decoding::Hardware
                                             : MpvPlayer::Decoding::Software;
    AppServices services{dialogs, settings, ProgramFolder(QCoreApplication::applicationDirPath()),
                         [decoding, &settings](QWidget* parent) {
                             auto* player =
                                 new MpvPlayer(parent, MpvPlayer::Output::Display, decoding);
                             player->setCrossfade(CrossfadeLength(settings));
                             return player;
                         },
                         screenSaver};

    MainWindow window(services);
    ProgramStatus status(ProgramStatus::defaultPath(), window.slideshow(), window);
    QObject::connect(&window, &MainWindow::waitingForMediaChanged, &status,
                     &ProgramStatus::setWaitingForMedia);
    const ShowMediaControls mediaControls(window, [](MediaControlHandler& handler) {
        return std::make_unique<MprisControls>(handler);
    });
    // Queued: a warning may come from any thread, and the status is written on this one.
    WarningWatch warnings([&status](const QString& line) {
        QMetaObject::invokeMethod(
            &status, [&status, line] { status.setLastError(line); }, Qt::QueuedConnection);
    });
    // Before start-up, so that a logout while it runs still closes through the window.
    CloseOnTerminationSignals(&window, [&window] { window.closeForSystem(); });
    // Whatever ends the event loop, no save waits for a timer that will not fire.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&settings] { settings.flush(); });
    window.load(MainWindow::StartupLists::OnceShown);
    const auto startSavedShow = [&window] {
        window.slideshow().continueAtNextStart();
        window.startSlideshowOnceLoaded();
    };
    if (commandLine.startSavedShow)
        startSavedShow();
    QObject::connect(&startRequests, &StartRequestChannel::startRequested, &window,
                     [&window, startSavedShow] {
                         if (window.slideshow().isShowRunning()) {
                             qInfo("Another start asked for the saved show, which runs already.");
                             return;
                         }
                         qInfo("Another start asked for the saved show: starting it.");
                         startSavedShow();
                     });
    window.show();
    return QApplication::exec();
}
