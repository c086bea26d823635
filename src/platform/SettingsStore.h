#pragma once

#include <QString>

#include <memory>

// The per-user store: application "Ambertide", section "Kestrelview", in
// $XDG_CONFIG_HOME/Ambertide/Ambertide.ini. Values are texts; a read of an absent key yields the
// caller's default. A line of the file that cannot be parsed is skipped: it is no failure.
//
// The file is read once. A save changes the value at once and starts a write of the whole file
// within kWriteDelayMs, so that a burst of saves (typing in a box, the restores of start-up)
// costs one write; every line is escaped once after its value changes, and that write runs on a
// thread of its own, so the window does not wait for the disk however long the lists are. A
// write replaces the file only with a complete new one, synced to the disk first: a full disk or
// any other failure leaves the old file as it was, byte for byte. A symbolic link is written
// through to its target. A path that names anything but a regular file (a device, a FIFO, a
// folder) is never opened, read as an empty file, and never replaced: its writes fail. flush()
// writes at once, on the caller's thread: before a show starts and before the program ends.
// Stores open on one file share its values, as QSettings objects do.
//
// A write that fails ("Cannot write the settings file <path>: <the system's reason>") is
// reported by the error report step that runs flush(), if any; a write that nobody asked for
// (the timer's, or a flush outside any step) is reported by the step that made the first of its
// changes, in that step's box or on stderr as the step reports, and is only logged when no step
// made them (the option handlers have no report). The changes stay unsaved, so the next write
// tries again; a write that succeeds reports nothing.
class SettingsStore {
public:
    static constexpr int kWriteDelayMs = 250;

    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Whether a save of the value this store already holds is written again: a value another
    // program has written since is then replaced by this one.
    enum class Unchanged { Skip, Write };

    QString getSetting(const QString& key, const QString& defaultText) const;
    void saveSetting(const QString& key, const QString& value,
                     Unchanged unchanged = Unchanged::Skip);
    void flush();

    // True when the key holds exactly "1": how every on/off option beyond the first ones is kept.
    bool isOn(const QString& key) const;

    QString fileName() const;

private:
    class File;
    std::shared_ptr<File> m_file;
};
