#include "platform/SettingsStore.h"

#include "platform/ErrorReport.h"
#include "platform/FileReplacement.h"
#include "platform/IniFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <optional>
#include <sys/stat.h>
#include <tuple>

namespace {

const QString kSection = QStringLiteral("Kestrelview/");

QString settingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Ambertide/Ambertide.ini");
}

// What tells one version of the file (or of what a link points to) from another: a
// replacement gives a new inode.
struct FileStamp {
    bool exists = false;
    bool regular = false;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modifiedNs = 0;

    static FileStamp of(const QString& path) {
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            return {};
        return {true, S_ISREG(info.st_mode), info.st_ino, info.st_size,
                std::int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
    }
    bool operator==(const FileStamp& other) const {
        return std::tie(exists, regular, inode, size, modifiedNs) ==
               std::tie(other.exists, other.regular, other.inode, other.size, other.modifiedNs);
    }
};

// The whole file in one pass: the lines of values that have none yet are made here. Runs on the
// writer thread too, over copies.
struct Written {
    std::optional<QString> failure; // the system's reason
    QMap<QString, QByteArray> lines;
    FileStamp stamp;
};

Written writeWholeFile(const QString& path, const QMap<QString, QString>& values,
                       QMap<QString, QByteArray> lines) {
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!lines.contains(it.key())) {
            const qsizetype slash = it.key().indexOf(u'/');
            lines.insert(it.key(),
                         ini::settingLine(QStringView(it.key()).sliced(slash + 1), it.value()));
        }
    }
    const QByteArray text = ini::fileText(lines);
    QDir().mkpath(QFileInfo(path).path());
    if (std::optional<QString> failure = replaceFileContents(path, text))
        return {std::move(failure), {}, {}};
    return {std::nullopt, std::move(lines), FileStamp::of(path)};
}

} // namespace

// The timer's writes run on a thread of their own: replacing a file waits for the disk, which
// would hold the window for milliseconds per megabyte. flush() writes on the caller's thread.
class SettingsStore::File {
public:
    explicit File(QString path) : m_path(std::move(path)) {
        read();
        m_delay.setSingleShot(true);
        m_delay.setInterval(kWriteDelayMs);
        QObject::connect(&m_delay, &QTimer::timeout, [this] { startWriting(); });
    }

    // The last store has gone: nobody is left to show a box.
    ~File() {
        takeWriterResult(); // what it failed to write is tried again here
        if (const std::optional<QString> failure = writeNow())
            qWarning("%s", qPrintable(failureText(*failure)));
        openFiles().remove(m_path);
    }

    // One shared state per file, as long as a store holds it.
    static std::shared_ptr<File> open(const QString& path) {
        std::shared_ptr<File> file = openFiles().value(path).lock();
        if (file) {
            file->takeChangesOnDisk();
            return file;
        }
        file = std::make_shared<File>(path);
        openFiles().insert(path, file);
        return file;
    }

    const QString& path() const { return m_path; }

    QString value(const QString& key, const QString& defaultText) const {
        return m_values.value(key, defaultText);
    }

    void save(const QString& key, const QString& value, Unchanged unchanged) {
        const auto known = m_values.constFind(key);
        if (known != m_values.cend() && *known == value && unchanged == Unchanged::Skip)
            return;
        m_values.insert(key, value);
        m_lines.remove(key);
        m_unsaved.insert(key);
        if (!m_reporter)
            m_reporter = ErrorReport::runningStep();
        if (!m_delay.isActive())
            m_delay.start();
    }

    // Writes the unsaved changes now; a failure goes to `reporter`, else to the step that made
    // them.
    void flush(std::optional<ErrorReport::Step> reporter) {
        m_delay.stop();
        m_writeAgain = false;
        finishWriting();
        const std::optional<ErrorReport::Step> changedBy = std::exchange(m_reporter, std::nullopt);
        if (const std::optional<QString> failure = writeNow())
            report(*failure, reporter ? reporter : changedBy);
    }

private:
    static QHash<QString, std::weak_ptr<File>>& openFiles() {
        static QHash<QString, std::weak_ptr<File>> files;
        return files;
    }

    QString failureText(const QString& reason) const {
        return QStringLiteral("Cannot write the settings file %1: %2").arg(m_path, reason);
    }

    void report(const QString& reason, const std::optional<ErrorReport::Step>& reporter) const {
        if (reporter)
            reporter->report.report(failureText(reason), reporter->line);
        else
            qWarning("%s", qPrintable(failureText(reason)));
    }

    void read() {
        m_stamp = FileStamp::of(m_path);
        QSettings::SettingsMap map;
        // Only a regular file is opened: reading a FIFO waits for a writer for ever, and opening
        // a device can set it to work.
        QFile file(m_path);
        if (m_stamp.regular && file.open(QIODevice::ReadOnly))
            ini::read(file, map);
        m_values.clear();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            m_values.insert(it.key(), it.value().toString());
        m_lines.clear();
    }

    // Another program (or an editor) may have changed the file since it was read: its values
    // are taken, and the unsaved changes go on top, as QSettings does.
    void takeChangesOnDisk() {
        if (m_writer || FileStamp::of(m_path) == m_stamp)
            return;
        QHash<QString, QString> unsaved;
        for (const QString& key : std::as_const(m_unsaved))
            unsaved.insert(key, m_values.value(key));
        read();
        for (auto it = unsaved.cbegin(); it != unsaved.cend(); ++it)
            m_values.insert(it.key(), it.value());
    }

    // Why the write failed, if it did.
    std::optional<QString> writeNow() {
        if (m_unsaved.isEmpty())
            return std::nullopt;
        takeChangesOnDisk();
        const QSet<QString> keys = std::exchange(m_unsaved, {});
        return adopt(writeWholeFile(m_path, m_values, m_lines), m_values, keys);
    }

    // Records a write of `values` that was to save the changes of `keys`; why it failed, if it
    // did, and they are unsaved again.
    std::optional<QString> adopt(Written written, const QMap<QString, QString>& values,
                                 const QSet<QString>& keys) {
        if (written.failure) {
            m_unsaved.unite(keys);
            return written.failure;
        }
        m_stamp = written.stamp;
        // Lines of values that have not changed since are kept for the next write.
        for (auto it = written.lines.cbegin(); it != written.lines.cend(); ++it) {
            if (!m_lines.contains(it.key()) && m_values.value(it.key()) == values.value(it.key()))
                m_lines.insert(it.key(), it.value());
        }
        return std::nullopt;
    }

    void startWriting() {
        if (m_writer) {
            m_writeAgain = true; // once the running write ends
            return;
        }
        if (m_unsaved.isEmpty())
            return;
        takeChangesOnDisk();
        m_writing = {m_values, std::exchange(m_unsaved, {}), std::exchange(m_reporter, {}), {}};
        m_writer.reset(QThread::create(
            [this, path = m_path, values = m_values, lines = m_lines] {
                m_writing.result = writeWholeFile(path, values, lines);
            }));
        QThread* const writer = m_writer.get();
        QObject::connect(writer, &QThread::finished, &m_delay, [this, writer] {
            if (m_writer.get() == writer)
                finishWriting();
        });
        writer->start();
    }

    // Waits for the writer thread, if one runs; why its write failed, if it did.
    std::optional<QString> takeWriterResult() {
        if (!m_writer)
            return std::nullopt;
        m_writer->wait();
        m_writer.reset();
        return adopt(std::move(m_writing.result), m_writing.values, m_writing.keys);
    }

    void finishWriting() {
        if (const std::optional<QString> failure = takeWriterResult())
            report(*failure, m_writing.reporter);
        if (std::exchange(m_writeAgain, false))
            startWriting();
    }

    const QString m_path;
    QMap<QString, QString> m_values; // keys "Section/key"
    QMap<QString, QByteArray> m_lines; // each value's line, made when the file is next written
    QSet<QString> m_unsaved;
    std::optional<ErrorReport::Step> m_reporter; // the first unsaved change made in a step
    FileStamp m_stamp;
    QTimer m_delay;
    // The write on the writer thread: what it writes, and its result once the thread has ended.
    struct {
        QMap<QString, QString> values;
        QSet<QString> keys;
        std::optional<ErrorReport::Step> reporter;
        Written result;
    } m_writing;
    std::unique_ptr<QThread> m_writer;
    bool m_writeAgain = false;
};

SettingsStore::SettingsStore() : m_file(File::open(settingsPath())) {}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::getSetting(const QString& key, const QString& defaultText) const {
    return m_file->value(kSection + key, defaultText);
}

void SettingsStore::saveSetting(const QString& key, const QString& value, Unchanged unchanged) {
    m_file->save(kSection + key, value, unchanged);
}

bool SettingsStore::isOn(const QString& key) const {
    return getSetting(key, QStringLiteral("0")) == QLatin1String("1");
}

void SettingsStore::flush() {
    m_file->flush(ErrorReport::runningStep());
}

QString SettingsStore::fileName() const {
    return m_file->path();
}
