#pragma once

#include "RecordingScreenSaver.h"
#include "ScriptedDialogs.h"
#include "ScriptedPlayer.h"
#include "ScriptedShowOptions.h"
#include "TempSettings.h"
#include "medialist/PlayList.h"
#include "platform/AppServices.h"
#include "platform/SettingsStore.h"
#include "platform/WindowPointer.h"
#include "player/PlayerWindow.h"
#include "slideshow/Show.h"
#include "slideshow/ShowState.h"
#include "slideshow/SlideshowController.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

// The show engine with no main window: scripted options, a play list set directly, scripted
// dialogs, a fresh settings file, and player windows that get scripted players (or those
// `makePlayer` makes). Options a test does not set: fullscreen, in order, play once, whole
// items, sound on. The test acts through `onPlay`: it runs each time an item starts playing,
// once the show has done its own work at that moment, and stands in for the user and the clock.
struct ShowFixture {
    TempSettings settingsFolder;
    QTemporaryDir programFolder;
    ScriptedDialogs dialogs;
    SettingsStore settings;
    RecordingScreenSaver screenSaver;
    AppServices services;
    ScriptedShowOptions options;
    PlayList playList;
    QWidget owner; // stands for the main window: it owns the show's message boxes
    WindowPointer* pointer = new WindowPointer(&owner);
    std::unique_ptr<SlideshowController> controller;
    QList<QPointer<ScriptedPlayer>> players;
    std::function<void(ScriptedPlayer&)> script;
    std::function<void(ScriptedPlayer&)> onPlay;
    QStringList opened; // every path any player began to open, in order

    // A show that can play nothing rests between its passes long enough to tell from no rest
    // at all, yet briefly enough not to hold the test.
    static constexpr BackoffWaits kShortFailureWaits{std::chrono::milliseconds(200),
                                                     std::chrono::milliseconds(1600)};

    explicit ShowFixture(const QStringList& paths, MediaPlayerFactory makePlayer = {},
                         BackoffWaits failureWaits = kShortFailureWaits)
        : services{dialogs, settings, programFolder.path(), {}, screenSaver}, playList(paths) {
        options.settings = &settings;
        static const bool quiet = (passOn() = qInstallMessageHandler(quietRaise), true);
        Q_UNUSED(quiet);
        services.createPlayer = [this, makePlayer](QWidget* parent) {
            MediaPlayer* player = makePlayer ? makePlayer(parent) : makeScripted(parent);
            QObject::connect(player, &MediaPlayer::PlayStateChange, player, [this, player](int s) {
                if (s == PlayStateTransitioning)
                    opened << player->URL();
            });
            return player;
        };
        controller = std::make_unique<SlideshowController>(services, options, playList, &owner,
                                                           *pointer, failureWaits);
    }

    // Start Slideshow. A single-window show is then served until it is over (at most
    // `timeoutMs`), so the test looks at the whole show afterwards; the several-windows mode
    // returns once its windows are started.
    bool start(int timeoutMs = 30000) {
        controller->startSlideshow();
        return QTest::qWaitFor([this] { return !controller->isSingleWindowShowRunning(); },
                               timeoutMs);
    }

    // The state of the show started last.
    const ShowState& state() const { return *controller->lastShowState(); }
    // The in-order position, which the shows share.
    std::int32_t& inOrderPosition() const { return controller->inOrderPosition(); }

    // The offscreen platform cannot raise a window, and says so each time a show brings its
    // window to the front; every other message goes on to the test's handler.
    static QtMessageHandler& passOn() {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void quietRaise(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (text != QLatin1String("This plugin does not support raise()") && passOn())
            passOn()(type, context, text);
    }

    MediaPlayer* makeScripted(QWidget* parent) {
        auto* player = new ScriptedPlayer(parent);
        players << player;
        if (script)
            script(*player);
        callWhenPlaying(player, onPlay);
        return player;
    }

    // Runs `onPlay` (if set by then) each time the player starts playing an item, once the
    // show's own handlers of that moment have run.
    static void callWhenPlaying(ScriptedPlayer* player,
                                const std::function<void(ScriptedPlayer&)>& onPlay) {
        QObject::connect(player, &MediaPlayer::PlayStateChange, player, [player, &onPlay](int s) {
            if (s != PlayStatePlaying)
                return;
            QTimer::singleShot(0, player, [player, &onPlay] {
                if (onPlay && player->playState() == PlayStatePlaying)
                    onPlay(*player);
            });
        });
    }

    // Paths folder/1.mp4 to folder/count.mp4, which no player needs to find.
    static QStringList numbered(int count, const QString& folder = QStringLiteral("/m")) {
        QStringList paths;
        for (int i = 1; i <= count; ++i)
            paths << QStringLiteral("%1/%2.mp4").arg(folder).arg(i);
        return paths;
    }
    static QString windowName(int mode) { return mode == 1 ? "Form2" : "Form4"; }
    // A "mode" column with a row for each of the first `modes` play modes.
    static void addModeRows(int modes) {
        QTest::addColumn<int>("mode");
        const char* names[] = {"fullscreen", "sizeable", "several windows"};
        for (int mode = 1; mode <= modes; ++mode)
            QTest::newRow(names[mode - 1]) << mode;
    }

    // The player windows of that name that are still loaded.
    QList<PlayerWindow*> loadedWindows(const QString& name) const {
        QList<PlayerWindow*> windows;
        for (PlayerWindow* window : controller->loadedWindows())
            if (window->objectName() == name)
                windows << window;
        return windows;
    }

    static PlayerWindow* windowOf(MediaPlayer& player) {
        return qobject_cast<PlayerWindow*>(player.parentWidget());
    }
    // The show that plays in the player's window.
    Show& showOf(MediaPlayer& player) const { return *controller->showOf(*windowOf(player)); }
    // The timer that cuts the player's items, and the position it cuts them at.
    const QTimer& cutTimerOf(MediaPlayer& player) const {
        return *showOf(player).cutTimerOf(*windowOf(player));
    }
    std::int32_t stopPositionOf(MediaPlayer& player) const {
        return *showOf(player).stopPositionOf(*windowOf(player));
    }
};
