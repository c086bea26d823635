/*
 * Relays one player window's keys, clicks, closing and resizes, and its player's play-state
 * changes, to the show as calls that pass this link, so the show can tell which of its windows
 * spoke.
 */
#include "slideshow/ShowWindowLink.h"

#include "playback/MediaPlayer.h"
#include "player/PlayerWindow.h"
#include "slideshow/Show.h"

ShowWindowLink::ShowWindowLink(Show& show, PlayerWindow* window)
    : QObject(window), m_show(&show), m_window(window) {
    connect(window->player, &MediaPlayer::PlayStateChange, this, [this](int newState) {
        if (m_show)
            m_show->windowItemStateChanged(*this, newState);
    });
    connect(window, &PlayerWindow::keyTyped, this, [this](int keyAscii) {
        if (m_show)
            m_show->windowKeyTyped(*this, keyAscii);
    });
    connect(window, &PlayerWindow::clicked, this, [this] {
        if (m_show)
            m_show->windowClicked(*this);
    });
    connect(window, &PlayerWindow::closing, this, [this] {
        if (m_show)
            m_show->windowClosing(*this);
    });
    connect(window, &PlayerWindow::resized, this, [this] {
        if (m_show)
            m_show->windowResized(*this);
    });
}

MediaPlayer& ShowWindowLink::player() const {
    return *m_window->player;
}
