#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>

struct mpv_handle;

// One libmpv core, created and initialised for a player widget, and the calls the player makes
// on it. Every call is synchronous: libmpv may reorder asynchronous requests, and a stop or a
// seek overtaken by the next load would hit the new item.
class MpvCore {
public:
    enum class Output {
        Display,  // video drawn through the render API, audio on the default device
        Headless, // no video or audio output at all, same timing
    };
    enum class Decoding {
        Hardware, // a device's decoder where one works, else software
        Software,
    };

    MpvCore(Output output, Decoding decoding);
    ~MpvCore();
    MpvCore(const MpvCore&) = delete;
    MpvCore& operator=(const MpvCore&) = delete;

    // False when libmpv refused to start (for example under a locale with a decimal comma).
    bool isValid() const { return m_handle != nullptr; }
    mpv_handle* handle() const { return m_handle; }

    // Called from any of the core's threads whenever events are waiting; an empty function
    // switches it off, and no call is running once that returns.
    void setWakeup(std::function<void()> wakeup);

    // Starts the file, dropping the one before; returns the playlist entry id that its events
    // carry, or -1 when the core refused the command.
    int64_t loadFile(const QString& path);
    void stop();
    // Starts the core's teardown without waiting for it, so that many cores end together.
    void beginQuit();
    void seek(double seconds);
    void setFlag(const char* name, bool value);
    void setNumber(const char* name, double value);
    void setText(const char* name, const char* value);
    // Property changes come as events carrying the watch number. libmpv reads the value only
    // when the events are fetched, so a change and its undoing in between send nothing: a new
    // watch, which always reports the value it starts with, is the reliable way to follow a
    // property of one item.
    void watchFlag(uint64_t watch, const char* name);
    void unwatch(uint64_t watch);

    double number(const char* name, double fallback) const;
    bool flag(const char* name, bool fallback) const;
    // Empty when the property has no value.
    QString text(const char* name) const;
    bool has(const char* name) const;

private:
    static void onWakeup(void* self);

    mpv_handle* m_handle = nullptr;
    std::function<void()> m_wakeup;
};
