#pragma once

#include <QColor>
#include <QList>
#include <QSize>
#include <QString>

// Solid-colour media that ffmpeg makes at test set-up, so no binary fixture lives in the repo.
struct MediaOptions {
    double seconds = 1.0; // ignored for still pictures
    QColor colour = Qt::red;
    QSize size{160, 120};
    bool audio = true; // a quiet tone under a video; pictures have none
    int framesPerSecond = 25;
    QString videoFilter{}; // an ffmpeg filter chain over the picture, e.g. to mark chosen frames
    // A gif or webp picture that is an animation: one frame of each colour, `seconds` long in
    // all, instead of a still in `colour`.
    QList<QColor> frames{};
};

// Makes folder/fileName; its extension picks the format: videos mp4, mov, mkv, webm, avi, ogv,
// wmv, mpg; pictures png, jpg, jpeg, gif, bmp, tif, tiff, ico, webp, avif, in any letter case.
// Returns the full path, or an empty string (with a warning naming ffmpeg's complaint) when the
// file could not be made.
QString generateMedia(const QString& folder, const QString& fileName,
                      const MediaOptions& options = {});

// Makes folder/fileName, a PNG of 20000 x 20000 pixels, more than image decoders take, yet small
// on disk (one colour). Returns the full path, or an empty string when it could not be written.
QString generateOversizedPicture(const QString& folder, const QString& fileName);
