#include "medialist/MediaTypes.h"

const QString kFolderVideoTypes = QStringLiteral("mkv;ogg;wmv;flv;avi;mpg;mpeg;mov;mp4");

const QString kAddFilesFilter =
    QStringLiteral("Video Files (*.avi;*.wmv;*.mpg;*.mpeg;*.flv;*.mkv;*.ogg;*.mp4)|"
                   "*.avi;*.wmv;*.mpg;*.mpeg;*.flv;*.mkv;*.ogg;*.mp4|All Files (*.*)|*.*|");
