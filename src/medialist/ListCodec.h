#pragma once

#include "platform/SettingsStore.h"

#include <QString>
#include <QStringList>

class ListView;

// The stored form of the file list and the folder list: rows joined with ";". A row holding
// ";" or "%" keeps them as "%3B" and "%25", so that it comes back as one row.
namespace listcodec {

QString join(const QStringList& rows);
// Takes the pieces of a stored list one at a time, decoded: every piece between separators,
// empty ones included, so that a long list can be read in parts.
class PieceReader {
public:
    explicit PieceReader(QString stored) : m_stored(std::move(stored)) {}
    bool atEnd() const { return m_from > m_stored.size(); }
    // The next piece, decoded; call only before the end.
    QString next();

private:
    QString m_stored;
    qsizetype m_from = 0;
};

} // namespace listcodec

// Stores a list's rows under "Videos" or "Listview5".
void SaveListSetting(SettingsStore& settings, const QString& key, const ListView& list,
                     SettingsStore::Unchanged unchanged = SettingsStore::Unchanged::Skip);
