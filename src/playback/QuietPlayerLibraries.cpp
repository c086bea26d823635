#include "playback/QuietPlayerLibraries.h"

#include <cstdlib>
#include <dlfcn.h>

namespace {

// ALSA's snd_lib_error_handler_t.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);
using SetFfmpegLogLevel = void (*)(int level);
constexpr int kFfmpegLogQuiet = -8; // AV_LOG_QUIET

void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// Both libraries come with libmpv (ALSA's when libmpv has that sound output), so their functions
// are looked up rather than linked.
template <typename Function> Function loaded(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

} // namespace

void QuietPlayerLibraries() {
    // PipeWire's client library reads its log level when a core first connects.
    setenv("PIPEWIRE_DEBUG", "0", 0);
    // ALSA's library prints each failed look-up of a card unless it is given a handler.
    if (const auto setHandler = loaded<SetAlsaErrorHandler>("snd_lib_error_set_handler"))
        setHandler(&dropAlsaMessage);
    // FFmpeg logs through the first core while it lives; once that core has gone, libmpv gives
    // FFmpeg back its own printer, which prints decoder errors to stderr until a new core is
    // made. The level filters only that printer.
    if (const auto setLevel = loaded<SetFfmpegLogLevel>("av_log_set_level"))
        setLevel(kFfmpegLogQuiet);
}
