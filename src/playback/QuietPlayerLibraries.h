#pragma once

// Libraries that libmpv loads print to stderr on their own, past the core's log (which prints
// nothing): without a sound server every item with sound added a dozen lines of device probing,
// about 50 MB a day on a kiosk. Silences them for the whole process (a PipeWire log level the
// user has set stays); call before a core is made.
void QuietPlayerLibraries();
