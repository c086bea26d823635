#include "platform/FileReplacement.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

namespace {

// Where the new text lands: the path itself, or the file a link there points to.
struct Destination {
    QByteArray path;
    std::optional<mode_t> keptMode; // the old file's; a new file takes the umask's
};

// The destination, or why there is none that may be replaced.
std::variant<Destination, QString> destinationOf(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        const int error = errno;
        struct stat entry {};
        // A link that points at nothing is not followed into a new file.
        if (error != ENOENT || ::lstat(name.constData(), &entry) == 0)
            return qt_error_string(error);
        return Destination{name, std::nullopt};
    }
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("Not a regular file");
    char resolved[PATH_MAX];
    if (!::realpath(name.constData(), resolved))
        return qt_error_string(errno);
    return Destination{QByteArray(resolved), info.st_mode & 07777};
}

// A new file beside `destination`, opened for writing, or -1 with errno set.
int createTemporary(const QByteArray& destination, bool replacing, QByteArray& name) {
    for (int attempt = 0;; ++attempt) {
        name = destination + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 16) +
               ".new";
        // Private until it has the old file's mode; a new file is made as any other.
        const int file = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                replacing ? 0600 : 0666);
        if (file >= 0 || errno != EEXIST || attempt == 100)
            return file;
    }
}

// Writes every byte and syncs it to the disk: the errno of the step that failed, or 0.
int writeAndSync(int file, const QByteArray& contents) {
    for (qsizetype written = 0; written < contents.size();) {
        const ssize_t count =
            ::write(file, contents.constData() + written, size_t(contents.size() - written));
        if (count < 0 && errno != EINTR)
            return errno;
        written += std::max<ssize_t>(count, 0);
    }
    return ::fsync(file) == 0 ? 0 : errno;
}

} // namespace

std::optional<QString> replaceFileContents(const QString& path, const QByteArray& contents) {
    const std::variant<Destination, QString> found = destinationOf(path);
    if (const QString* refused = std::get_if<QString>(&found))
        return *refused;
    const Destination& destination = std::get<Destination>(found);
    QByteArray temporary;
    const int file = createTemporary(destination.path, destination.keptMode.has_value(), temporary);
    if (file < 0)
        return qt_error_string(errno);
    // A file system without Unix permissions refuses this; the text matters more than the mode.
    if (destination.keptMode)
        (void)::fchmod(file, *destination.keptMode);
    int error = writeAndSync(file, contents);
    if (::close(file) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.constData(), destination.path.constData()) != 0)
        error = errno;
    if (error == 0)
        return std::nullopt;
    ::unlink(temporary.constData());
    return qt_error_string(error);
}
