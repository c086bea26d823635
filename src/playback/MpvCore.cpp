#include "playback/MpvCore.h"

#include "playback/QuietPlayerLibraries.h"

#include <QtDebug>
#include <mpv/client.h>

namespace {

mpv_handle* createCore() {
    QuietPlayerLibraries();
    return mpv_create();
}

} // namespace

MpvCore::MpvCore(Output output, Decoding decoding) : m_handle(createCore()) {
    if (!m_handle) {
        qWarning() << "libmpv could not create a player core; is LC_NUMERIC \"C\"?";
        return;
    }
    const bool headless = output == Output::Headless;
    const char* options[][2] = {
        {"vo", headless ? "null" : "libmpv"},
        // Without a sound server the core's own probing reaches SDL's output, which can crash
        // and can hang the core's teardown for good.
        {"ao", headless ? "null" : "pipewire,pulse,alsa,null"},
        {"idle", "yes"},
        // Without a sound device a video would fail at its end; play it silently instead.
        {"audio-fallback-to-null", "yes"},
        // Only decoders known to work, and back to software when no device does.
        {"hwdec", decoding == Decoding::Hardware ? "auto-safe" : "no"},
        // The render context takes a device's frames through VA-API; the interops it would load
        // otherwise include CUDA's, which prints to stderr on every machine without NVIDIA's
        // driver. Other devices' decoders copy their frames back.
        {"gpu-hwdec-interop", decoding == Decoding::Hardware ? "vaapi" : "no"},
        // An item that ends holds its last frame, and the outputs stay open, until the next one
        // replaces it: going idle in between would close both, show black and probe the sound
        // device again.
        {"keep-open", "yes"},
        // Paused by the core at an end, the next item, loaded at that moment, could open paused
        // and never play.
        {"keep-open-pause", "no"},
        // A playlist, an archive or a reference file would bring in files of its own, and the
        // item would never end as one.
        {"access-references", "no"},
        // Pictures stay until the widget's own clock ends them.
        {"image-display-duration", "inf"},
        // The scripts that come with mpv (its on-screen controller, its web-video hook, ...) run
        // for every core and wait in every load; an embedded player has no use for them.
        {"load-scripts", "no"},
        {"load-stats-overlay", "no"},
        {"load-osd-console", "no"},
        {"ytdl", "no"},
        {"input-default-bindings", "no"},
        {"input-vo-keyboard", "no"},
        {"osc", "no"},
        {"terminal", "no"},
        {"volume", "50"},
    };
    for (const auto& option : options)
        mpv_set_option_string(m_handle, option[0], option[1]);
    if (mpv_initialize(m_handle) < 0) {
        qWarning() << "libmpv could not initialise a player core";
        mpv_terminate_destroy(m_handle);
        m_handle = nullptr;
    }
}

MpvCore::~MpvCore() {
    if (!m_handle)
        return;
    setWakeup({});
    mpv_terminate_destroy(m_handle);
}

void MpvCore::onWakeup(void* self) {
    static_cast<MpvCore*>(self)->m_wakeup();
}

void MpvCore::setWakeup(std::function<void()> wakeup) {
    if (!m_handle)
        return;
    // libmpv calls the callback under a lock that this call takes too, so clearing it here waits
    // for a running call to finish.
    mpv_set_wakeup_callback(m_handle, nullptr, nullptr);
    m_wakeup = std::move(wakeup);
    if (m_wakeup)
        mpv_set_wakeup_callback(m_handle, &MpvCore::onWakeup, this);
}

int64_t MpvCore::loadFile(const QString& path) {
    if (!m_handle)
        return -1;
    const QByteArray file = path.toUtf8();
    const char* command[] = {"loadfile", file.constData(), "replace", nullptr};
    mpv_node result;
    if (mpv_command_ret(m_handle, command, &result) < 0)
        return -1;
    int64_t id = -1;
    if (result.format == MPV_FORMAT_NODE_MAP) {
        const mpv_node_list* map = result.u.list;
        for (int i = 0; i < map->num; ++i)
            if (qstrcmp(map->keys[i], "playlist_entry_id") == 0 &&
                map->values[i].format == MPV_FORMAT_INT64)
                id = map->values[i].u.int64;
    }
    mpv_free_node_contents(&result);
    return id;
}

void MpvCore::watchFlag(uint64_t watch, const char* name) {
    if (m_handle)
        mpv_observe_property(m_handle, watch, name, MPV_FORMAT_FLAG);
}

void MpvCore::unwatch(uint64_t watch) {
    if (m_handle)
        mpv_unobserve_property(m_handle, watch);
}

void MpvCore::stop() {
    if (!m_handle)
        return;
    const char* command[] = {"stop", nullptr};
    mpv_command(m_handle, command);
}

void MpvCore::beginQuit() {
    if (!m_handle)
        return;
    const char* command[] = {"quit", nullptr};
    mpv_command(m_handle, command);
}

void MpvCore::seek(double seconds) {
    if (!m_handle)
        return;
    const QByteArray target = QByteArray::number(seconds, 'f', 3);
    const char* command[] = {"seek", target.constData(), "absolute+exact", nullptr};
    mpv_command(m_handle, command);
}

void MpvCore::setFlag(const char* name, bool value) {
    if (!m_handle)
        return;
    int flag = value ? 1 : 0;
    mpv_set_property(m_handle, name, MPV_FORMAT_FLAG, &flag);
}

void MpvCore::setNumber(const char* name, double value) {
    if (!m_handle)
        return;
    mpv_set_property(m_handle, name, MPV_FORMAT_DOUBLE, &value);
}

void MpvCore::setText(const char* name, const char* value) {
    if (!m_handle)
        return;
    mpv_set_property(m_handle, name, MPV_FORMAT_STRING, &value);
}

double MpvCore::number(const char* name, double fallback) const {
    double value = fallback;
    if (!m_handle || mpv_get_property(m_handle, name, MPV_FORMAT_DOUBLE, &value) < 0)
        return fallback;
    return value;
}

bool MpvCore::flag(const char* name, bool fallback) const {
    int value = 0;
    if (!m_handle || mpv_get_property(m_handle, name, MPV_FORMAT_FLAG, &value) < 0)
        return fallback;
    return value != 0;
}

QString MpvCore::text(const char* name) const {
    if (!m_handle)
        return {};
    char* value = mpv_get_property_string(m_handle, name);
    const QString result = QString::fromUtf8(value);
    mpv_free(value);
    return result;
}

bool MpvCore::has(const char* name) const {
    if (!m_handle)
        return false;
    char* value = mpv_get_property_string(m_handle, name);
    mpv_free(value);
    return value != nullptr;
}
