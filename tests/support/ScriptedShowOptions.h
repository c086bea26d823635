#pragma once

#include "player/PasswordLock.h"
#include "slideshow/ShowOptions.h"

// Options a test sets directly; a show reads them as they stand at each call, as it reads the
// main window's controls.
struct ScriptedShowOptions : ShowOptions {
    enum class Mode { None, Fullscreen, Sizeable, SeveralWindows };
    enum class Order { None, Random, InOrder };

    Mode mode = Mode::Fullscreen;
    Order order = Order::InOrder;
    bool randomStartTicked = false;
    bool muteTicked = false;
    bool loopTicked = false;
    int playLengthCheckValue = 0; // 0 unticked, 1 ticked, 2 greyed
    QString playLengthBox = QStringLiteral("10");
    QString pictureTimeBox = QStringLiteral("5");
    QString windowCountBox = QStringLiteral("4");
    QScreen* monitor = nullptr;
    // Where the lock is read, as the main window reads it; none: the lock is off.
    const SettingsStore* settings = nullptr;
    bool shuffleWithoutRepeatsTicked = false;
    bool showFileNameTicked = false;
    bool fitWallTicked = false;
    bool everyMonitorTicked = false;

    // The play modes by the number of their option: 1 fullscreen, 2 sizeable, 3 several windows.
    void setMode(int number) { mode = static_cast<Mode>(number); }
    void setPlayLength(bool ticked) { playLengthCheckValue = ticked ? 1 : 0; }

    bool fullscreenMode() const override { return mode == Mode::Fullscreen; }
    bool sizeableMode() const override { return mode == Mode::Sizeable; }
    bool severalWindowsMode() const override { return mode == Mode::SeveralWindows; }
    bool randomOrder() const override { return order == Order::Random; }
    bool inOrder() const override { return order == Order::InOrder; }
    bool randomStart() const override { return randomStartTicked; }
    bool mute() const override { return muteTicked; }
    bool loop() const override { return loopTicked; }
    int playLengthValue() const override { return playLengthCheckValue; }
    QString playLengthText() const override { return playLengthBox; }
    QString pictureTimeText() const override { return pictureTimeBox; }
    QString windowCountText() const override { return windowCountBox; }
    QScreen* showScreen() const override { return monitor; }
    bool passwordLock() const override { return settings && PasswordLockIsOn(*settings); }
    bool shuffleWithoutRepeats() const override { return shuffleWithoutRepeatsTicked; }
    bool showFileName() const override { return showFileNameTicked; }
    bool fitWallToScreen() const override { return fitWallTicked; }
    bool showOnEveryMonitor() const override { return everyMonitorTicked; }
};
