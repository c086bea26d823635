#include "medialist/ListCodec.h"

#include "platform/ListView.h"
#include "platform/SettingsStore.h"

namespace listcodec {

QString join(const QStringList& rows) {
    QStringList encoded;
    encoded.reserve(rows.size());
    for (QString row : rows) {
        if (row.contains(QLatin1Char(';')) || row.contains(QLatin1Char('%')))
            row.replace(QLatin1String("%"), QLatin1String("%25"))
                .replace(QLatin1String(";"), QLatin1String("%3B"));
        encoded << row;
    }
    return encoded.join(QLatin1Char(';'));
}

QStringList split(const QString& stored) {
    QStringList pieces = stored.split(QLatin1Char(';'));
    for (QString& piece : pieces) {
        if (piece.contains(QLatin1Char('%')))
            piece.replace(QLatin1String("%3B"), QLatin1String(";"), Qt::CaseInsensitive)
                .replace(QLatin1String("%25"), QLatin1String("%"));
    }
    return pieces;
}

} // namespace listcodec

void SaveListSetting(SettingsStore& settings, const QString& key, const ListView& list,
                     SettingsStore::Unchanged unchanged) {
    settings.saveSetting(key, listcodec::join(list.texts()), unchanged);
}
