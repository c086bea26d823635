// The password dialog of a locked show, on a real display with the program's own dialogs and
// player: a click on the picture opens it, and left alone it closes as Cancel while the show
// goes on. Clicks and keys come from outside the program, through xdotool.
#include "GeneratedMedia.h"
#include "PasswordScript.h"
#include "RecordingScreenSaver.h"
#include "ScriptedShowOptions.h"
#include "TempSettings.h"
#include "medialist/PlayList.h"
#include "platform/AppServices.h"
#include "platform/QtDialogs.h"
#include "platform/SettingsStore.h"
#include "platform/WindowPointer.h"
#include "playback/MpvPlayer.h"
#include "player/PlayerWindow.h"
#include "slideshow/ShowState.h"
#include "slideshow/SlideshowController.h"

#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <clocale>
#include <optional>

using namespace std::chrono_literals;

namespace {

// A show of one looping clip in one window of the several-windows mode, with the real dialogs
// and libmpv players and the password lock on.
struct LockedShow {
    TempSettings settingsFolder;
    QTemporaryDir programFolder;
    QtDialogs dialogs;
    SettingsStore settings;
    RecordingScreenSaver screenSaver;
    AppServices services{dialogs, settings, programFolder.path(),
                         [](QWidget* parent) { return new MpvPlayer(parent); }, screenSaver};
    ScriptedShowOptions options;
    PlayList playList;
    QWidget owner; // stands for the main window
    WindowPointer* pointer = new WindowPointer(&owner);
    SlideshowController controller{services, options, playList, &owner, *pointer, BackoffWaits{}};

    explicit LockedShow(const QString& clip) : playList({clip}) {
        SetPasswordLock(settings, QStringLiteral("1"), QStringLiteral("pw"));
        options.settings = &settings;
        options.setMode(3);
        options.order = ScriptedShowOptions::Order::InOrder;
        options.muteTicked = true;
        options.loopTicked = true;
        options.windowCountBox = QStringLiteral("1");
    }
    ~LockedShow() {
        for (PlayerWindow* window : controller.loadedWindows())
            window->unload();
    }
};

void xdotool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 0);
}

// What happens to the password dialog from the moment it is shown: it is given a shorter wait
// for tests, the show is probed while it is open, a key may be typed into it, and if it is still
// open long after it should have closed, the watch closes it so that the test cannot hang.
class DialogWatch : public QObject {
public:
    DialogWatch(MediaPlayer& player, std::chrono::milliseconds timeout,
                std::optional<std::chrono::milliseconds> keyAt)
        : m_player(player), m_timeout(timeout), m_keyAt(keyAt) {
        qApp->installEventFilter(this);
    }

    QPointer<PasswordDialog> dialog;
    QWidget* owner = nullptr;
    bool modal = false;
    std::chrono::milliseconds ownTimeout{0};
    bool playedWhileOpen = false;
    bool openAfterTimeout = false; // still open a quarter of the wait after it would have ended
    QString typed;
    std::optional<int> result;
    bool accepted = false; // the dialog took the password
    bool closedByWatch = false;
    double positionAtClose = 0;

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* shown = qobject_cast<PasswordDialog*>(watched);
        if (event->type() == QEvent::Show && shown && !dialog)
            watch(*shown);
        return false;
    }

private:
    void watch(PasswordDialog& shown) {
        dialog = &shown;
        owner = shown.parentWidget();
        modal = shown.isModal();
        ownTimeout = shown.idleTimeout();
        shown.setIdleTimeout(m_timeout);
        const double positionAtShow = m_player.currentPosition();
        connect(&shown, &QDialog::finished, this, [this](int code) {
            result = code;
            accepted = dialog && dialog->passwordAccepted();
            positionAtClose = m_player.currentPosition();
        });
        QTimer::singleShot(m_timeout / 2, this, [this, positionAtShow] {
            playedWhileOpen = dialog && m_player.playState() == PlayStatePlaying &&
                              m_player.currentPosition() > positionAtShow;
        });
        if (m_keyAt)
            QTimer::singleShot(*m_keyAt, this, [] { xdotool({"type", "pw"}); });
        QTimer::singleShot(m_timeout * 5 / 4, this, [this] {
            openAfterTimeout = dialog && dialog->isVisible();
            if (dialog)
                typed = dialog->passwordEdit->text();
        });
        QTimer::singleShot(m_timeout * 5, this, [this] {
            closedByWatch = dialog && dialog->isVisible();
            if (closedByWatch)
                dialog->reject();
        });
    }

    MediaPlayer& m_player;
    std::chrono::milliseconds m_timeout;
    std::optional<std::chrono::milliseconds> m_keyAt;
};

} // namespace

class PasswordDialogTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void leftAloneItClosesAsCancel_data();
    void leftAloneItClosesAsCancel();
    void theWindowGoesUnderTheBoxOfAWrongPassword();

private:
    QTemporaryDir m_media;
    QString m_clip;
};

void PasswordDialogTest::initTestCase() {
    std::setlocale(LC_NUMERIC, "C");
    QVERIFY(m_media.isValid());
    m_clip = generateMedia(m_media.path(), QStringLiteral("long.mp4"), {.seconds = 20});
    QVERIFY(!m_clip.isEmpty());
}

void PasswordDialogTest::leftAloneItClosesAsCancel_data() {
    QTest::addColumn<bool>("keyBeforeTimeout");
    QTest::newRow("no key") << false;
    // The right password, typed but never confirmed.
    QTest::newRow("a key just before the timeout") << true;
}

void PasswordDialogTest::leftAloneItClosesAsCancel() {
    QFETCH(bool, keyBeforeTimeout);
    constexpr std::chrono::milliseconds timeout = 2s;
    LockedShow show(m_clip);
    show.controller.startSlideshow();
    const QList<PlayerWindow*> windows = show.controller.loadedWindows();
    QCOMPARE(windows.size(), 1);
    MediaPlayer& player = *windows[0]->player;
    QTRY_COMPARE(player.playState(), PlayStatePlaying);

    DialogWatch watch(player, timeout,
                      keyBeforeTimeout ? std::optional(timeout * 7 / 10) : std::nullopt);
    const QPoint centre = player.mapToGlobal(player.rect().center());
    xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "1"});
    QTRY_VERIFY_WITH_TIMEOUT(watch.result.has_value(), 20000);

    QCOMPARE(watch.owner, windows[0]);
    QVERIFY(watch.modal);
    QCOMPARE(watch.ownTimeout.count(), 30000);
    QVERIFY2(watch.playedWhileOpen, "the show held still while the dialog was open");
    QCOMPARE(watch.openAfterTimeout, keyBeforeTimeout);
    QCOMPARE(watch.typed, keyBeforeTimeout ? QStringLiteral("pw") : QString());
    QVERIFY2(!watch.closedByWatch, "the dialog did not close by itself");
    QCOMPARE(*watch.result, int(QDialog::Rejected));
    QVERIFY(!watch.accepted);
    QVERIFY(!show.controller.lastShowState()->stopRequested);
    QVERIFY(IsWindowShown(windows[0]));
    QCOMPARE(player.URL(), m_clip);
    QCOMPARE(player.playState(), PlayStatePlaying);
    QTRY_VERIFY(player.currentPosition() > watch.positionAtClose);
}

// The show's window goes, as at the end of a show, while the box of a wrong password stands
// over the dialog over it: the box and the dialog go with it.
void PasswordDialogTest::theWindowGoesUnderTheBoxOfAWrongPassword() {
    LockedShow show(m_clip);
    show.controller.startSlideshow();
    const QList<PlayerWindow*> windows = show.controller.loadedWindows();
    QCOMPARE(windows.size(), 1);
    const QPointer<PlayerWindow> window = windows[0];
    MediaPlayer& player = *window->player;
    QTRY_COMPARE(player.playState(), PlayStatePlaying);

    // What follows runs inside the dialog's and the box's own event loops.
    bool typed = false;
    bool boxSeen = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (qobject_cast<PasswordDialog*>(modal) && !typed) {
            typed = true;
            xdotool({"type", "wrong"});
            xdotool({"key", "Return"});
        } else if (qobject_cast<QMessageBox*>(modal) && window) {
            boxSeen = true;
            window->unload();
        }
    });
    watch.start(50ms);
    const QPoint centre = player.mapToGlobal(player.rect().center());
    xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "1"});
    QTRY_VERIFY_WITH_TIMEOUT(boxSeen && !window, 30000);
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(PasswordDialogTest)
#include "password_dialog_xvfb_test.moc"
