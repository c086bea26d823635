#include "platform/AppServices.h"
#include "app/MainWindow.h"
#include "app/TerminationSignals.h"
#include "platform/MpvPlayer.h"
#include "platform/QtDialogs.h"
#include "platform/SessionScreenSaver.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QIcon>
#include <clocale>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The resources live in the program library, which nothing else makes the linker keep.
    Q_INIT_RESOURCE(resources);
    // libmpv refuses to start under a locale whose decimal separator is not ".".
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kestrelview.png")));

    QtDialogs dialogs;
    SettingsStore settings;
    SessionScreenSaver screenSaver;
    AppServices services{dialogs, settings, QCoreApplication::applicationDirPath(),
                         [](QWidget* parent) { return new MpvPlayer(parent); }, screenSaver};

    MainWindow window(services);
    // Before start-up, so that a logout while it runs still closes through the window.
    CloseOnTerminationSignals(&window, [&window] { window.closeForSystem(); });
    // Whatever ends the event loop, no save waits for a timer that will not fire.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&settings] { settings.flush(); });
    window.load(MainWindow::StartupLists::OnceShown);
    window.show();
    return QApplication::exec();
}
