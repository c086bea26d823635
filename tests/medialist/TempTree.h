#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

// A real folder tree in a temporary folder; paths are given relative to its root.
class TempTree {
public:
    // Folders and files that others may read, whatever the caller's mask, so that a test can
    // read the tree as an unprivileged user.
    TempTree() { ::umask(022); }
    // Names that are not valid UTF-8 cannot be removed through QDir.
    ~TempTree() {
        for (const QByteArray& path : std::as_const(m_raw))
            ::remove(path.constData());
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    QString root() const { return m_dir.path(); }
    QString path(const QString& relative) const { return m_dir.filePath(relative); }

    void files(const QStringList& relatives) const {
        for (const QString& relative : relatives) {
            QDir().mkpath(QFileInfo(path(relative)).path());
            QFile file(path(relative));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }
    void folders(const QStringList& relatives) const {
        for (const QString& relative : relatives)
            QVERIFY(QDir().mkpath(path(relative)));
    }
    void link(const QString& relative, const QString& target) const {
        QVERIFY(QFile::link(target, path(relative)));
    }
    // Names given as raw bytes, such as ones that are not valid UTF-8.
    void rawFolder(const QString& parent, const QByteArray& name) {
        QCOMPARE(::mkdir(raw(parent, name).constData(), 0755), 0);
    }
    void rawFile(const QString& parent, const QByteArray& name) {
        const int file = ::creat(raw(parent, name).constData(), 0644);
        QVERIFY(file >= 0);
        ::close(file);
    }
    void setMode(const QString& relative, int mode) const {
        QCOMPARE(::chmod(QFile::encodeName(path(relative)).constData(), mode), 0);
    }

private:
    QByteArray raw(const QString& parent, const QByteArray& name) {
        m_raw << QFile::encodeName(path(parent)) + '/' + name;
        return m_raw.last();
    }

    QTemporaryDir m_dir;
    QList<QByteArray> m_raw;
};

// Makes permission checks apply for as long as it lives, also to a test that runs as root: the
// file-system user becomes an unprivileged one, which also drops root's override of permissions.
class UnprivilegedAccess {
public:
    explicit UnprivilegedAccess(const TempTree& tree) {
        // The tree's root is private to its creator; the unprivileged user must pass through it.
        ::chmod(QFile::encodeName(tree.root()).constData(), 0755);
        if (::geteuid() == 0)
            ::setfsuid(65534);
    }
    ~UnprivilegedAccess() {
        if (::geteuid() == 0)
            ::setfsuid(0);
    }
    UnprivilegedAccess(const UnprivilegedAccess&) = delete;
    UnprivilegedAccess& operator=(const UnprivilegedAccess&) = delete;
};
