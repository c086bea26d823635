#pragma once

#include <QStringList>

class WalkMonitor;

// The acceptable files (see IsAcceptableFile) of `folder` and of all its sub-folders that match
// `mask`: folder by folder in walk order, in natural order within a folder, as normalised paths.
// A file is taken only when its path names a regular file.
QStringList AcceptableFilesInTree(const QString& folder, const QString& mask,
                                  WalkMonitor* monitor = nullptr);
