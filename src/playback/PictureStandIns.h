#pragma once

#include "playback/DecodedPictureCache.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

// Pictures the player's core cannot read (HEIC and HEIF photos) play as a decoded copy, the
// stand-in, made on a worker thread of its own and kept in the cache. A stand-in can be made
// ahead, before its picture is due, so that a switch to it costs what a switch to a JPEG does.
class PictureStandIns : public QObject {
    Q_OBJECT
public:
    explicit PictureStandIns(DecodedPictureCache cache = DecodedPictureCache(),
                             QObject* parent = nullptr);
    // Waits for the decoding under way.
    ~PictureStandIns() override;

    // By the extension: heic, heif or hif, in any letter case.
    static bool needsStandIn(const QString& path);

    // Starts making the stand-in of `path`, if it needs one, unless that is under way.
    void prepare(const QString& path);
    // Asks for the stand-in of `path`: `ready` follows, on a later turn of the event loop, once
    // it has been found in the cache or made.
    void request(const QString& path);

signals:
    // `standIn` is the file to play in place of `path`; empty when it could not be made, and
    // `failure` says why.
    void ready(const QString& path, const QString& standIn, const QString& failure);

private:
    void startMaking(const QString& path);
    void made(const QString& path, const QString& standIn, const QString& failure);

    const DecodedPictureCache m_cache;
    QSet<QString> m_underWay;
    QSet<QString> m_requested;
    QThreadPool m_worker;
};
