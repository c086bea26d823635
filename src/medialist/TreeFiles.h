#pragma once

#include <QStringList>

// The acceptable files (see IsAcceptableFile) of `folder` and of all its sub-folders that match
// `mask`: folder by folder in walk order, in natural order within a folder, as normalised paths.
QStringList AcceptableFilesInTree(const QString& folder, const QString& mask);
