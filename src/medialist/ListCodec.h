#pragma once

#include "platform/SettingsStore.h"

#include <QString>
#include <QStringList>

class ListView;

// The stored form of the file list and the folder list: rows joined with ";". A row holding
// ";" or "%" keeps them as "%3B" and "%25", so that it comes back as one row.
namespace listcodec {

QString join(const QStringList& rows);
// Every piece, empty ones included, decoded.
QStringList split(const QString& stored);

} // namespace listcodec

// Stores a list's rows under "Videos" or "Listview5".
void SaveListSetting(SettingsStore& settings, const QString& key, const ListView& list,
                     SettingsStore::Unchanged unchanged = SettingsStore::Unchanged::Skip);
