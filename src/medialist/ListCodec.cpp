/*
 * Stores list rows as one ";"-joined string and reads them back one piece at a time. join turns
 * "%" into "%25" before it turns ";" into "%3B", and decoded undoes these in the reverse order. As
 * a result a row that already holds "%3B" is stored as "%253B" and comes back unchanged.
 */
#include "medialist/ListCodec.h"

#include "platform/ListView.h"
#include "platform/SettingsStore.h"

#include <utility>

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

namespace {

QString decoded(QString piece) {
    if (piece.contains(QLatin1Char('%')))
        piece.replace(QLatin1String("%3B"), QLatin1String(";"), Qt::CaseInsensitive)
            .replace(QLatin1String("%25"), QLatin1String("%"));
    return piece;
}

} // namespace

QString PieceReader::next() {
    qsizetype end = m_stored.indexOf(QLatin1Char(';'), m_from);
    if (end < 0)
        end = m_stored.size();
    // m_from moves past the separator. After the last piece it is size + 1, which is what atEnd
    // tests, so an empty string yields one empty piece.
    const qsizetype from = std::exchange(m_from, end + 1);
    return decoded(m_stored.sliced(from, end - from));
}

} // namespace listcodec

void SaveListSetting(SettingsStore& settings, const QString& key, const ListView& list,
                     SettingsStore::Unchanged unchanged) {
    settings.saveSetting(key, listcodec::join(list.texts()), unchanged);
}
