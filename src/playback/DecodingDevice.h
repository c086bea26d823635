#pragma once

#include <QString>

// Whether the machine has a device that may decode video: a render node of the kernel's graphics
// drivers or an NVIDIA device under `devices`. Without one, asking the core for hardware decoding
// only makes the decoders' libraries print their failures to stderr on every item.
bool DecodingDeviceExists(const QString& devices = QStringLiteral("/dev"));
