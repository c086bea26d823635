#pragma once

#include "Form1Fixture.h"
#include "ScriptedPlayer.h"
#include "platform/ControlValues.h"
#include "platform/ListView.h"
#include "player/PlayerWindow.h"
#include "slideshow/SlideshowController.h"
#include "slideshow/SlideshowState.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <functional>

// A main window whose player windows get scripted players (or those `makePlayer` makes), over
// a play list set directly. Start Slideshow does not return while a single-window show runs, so the
// test acts through `onPlay`: it runs each time an item starts playing, once the show has done its
// own work at that moment, and stands in for the user and the clock.
struct ShowFixture {
    Form1Fixture fx;
    Form1* form = nullptr;
    QList<QPointer<ScriptedPlayer>> players;
    std::function<void(ScriptedPlayer&)> script;
    std::function<void(ScriptedPlayer&)> onPlay;
    QStringList opened; // every path any player began to open, in order

    explicit ShowFixture(const QStringList& playList, MediaPlayerFactory makePlayer = {}) {
        static const bool quiet = (passOn() = qInstallMessageHandler(quietRaise), true);
        Q_UNUSED(quiet);
        Slideshow() = SlideshowState{};
        fx.createPlayer = [this, makePlayer](QWidget* parent) {
            MediaPlayer* player = makePlayer ? makePlayer(parent) : makeScripted(parent);
            QObject::connect(player, &MediaPlayer::PlayStateChange, player, [this, player](int s) {
                if (s == PlayStateTransitioning)
                    opened << player->URL();
            });
            return player;
        };
        form = &fx.load();
        form->ListView2->addItems(playList);
        // Options a test does not name: in order, play once, whole items, sound on.
        choose(form->Option5);
        tick(form->Check1, false);
        tick(form->Check2, false);
        tick(form->Check3, false);
        tick(form->Check4, false);
    }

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
        QObject::connect(player, &MediaPlayer::PlayStateChange, player, [this, player](int s) {
            if (s != PlayStatePlaying)
                return;
            QTimer::singleShot(0, player, [this, player] {
                if (onPlay && player->playState() == PlayStatePlaying)
                    onPlay(*player);
            });
        });
        return player;
    }

    static void choose(QRadioButton* option) { SetOptionValue(option, true); }

    // The play modes by the number of their option: 1 fullscreen, 2 sizeable, 3 several windows.
    void chooseMode(int mode) {
        choose(mode == 1 ? form->Option1 : mode == 2 ? form->Option2 : form->Option3);
    }
    static QString windowName(int mode) { return mode == 1 ? "Form2" : "Form4"; }
    // A "mode" column with a row for each of the first `modes` play modes.
    static void addModeRows(int modes) {
        QTest::addColumn<int>("mode");
        const char* names[] = {"fullscreen", "sizeable", "several windows"};
        for (int mode = 1; mode <= modes; ++mode)
            QTest::newRow(names[mode - 1]) << mode;
    }
    static void tick(QCheckBox* box, bool ticked) { SetCheckValue(box, ticked ? 1 : 0); }

    void start() { form->PushButton2->click(); }
    SlideshowController& controller() { return form->slideshow(); }

    // The player windows of that name that are still loaded.
    static QList<PlayerWindow*> loadedWindows(const QString& name) {
        QList<PlayerWindow*> windows;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<PlayerWindow*>(widget);
            if (window && window->objectName() == name && window->isLoaded())
                windows << window;
        }
        return windows;
    }

    static PlayerWindow* windowOf(MediaPlayer& player) {
        return qobject_cast<PlayerWindow*>(player.parentWidget());
    }
};
