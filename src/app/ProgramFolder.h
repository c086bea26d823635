#pragma once

#include <QString>

// The folder that holds the program's own files (the Samples folder, the pointer's cursor).
// Installed, they live in <prefix>/share/kestrelview beside <prefix>/bin, which holds only the
// binary; in a build tree they sit beside the binary.
QString ProgramFolder(const QString& binaryFolder);
