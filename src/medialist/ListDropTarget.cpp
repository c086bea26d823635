#include "medialist/ListDropTarget.h"

#include "platform/ListView.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <algorithm>

namespace {

// The name with each byte that is not part of a UTF-8 character shown as \xFF, so that the user
// can tell which file is meant.
QString readableName(QByteArrayView raw) {
    QString text;
    for (qsizetype i = 0; i < raw.size();) {
        const auto lead = static_cast<unsigned char>(raw[i]);
        const qsizetype length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
        const QByteArrayView character = raw.sliced(i, std::min(length, raw.size() - i));
        if (!character.isValidUtf8()) {
            text += QStringLiteral("\\x") +
                    QString::number(lead, 16).toUpper().rightJustified(2, QLatin1Char('0'));
            ++i;
        } else {
            text += QString::fromUtf8(character);
            i += character.size();
        }
    }
    return text;
}

} // namespace

ListDropTarget::ListDropTarget(ListView* list) : QObject(list) {
    list->setAcceptDrops(true);
    list->viewport()->setAcceptDrops(true);
    list->viewport()->installEventFilter(this);
}

QStringList ListDropTarget::localPaths(const QMimeData* data) {
    QStringList paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            return {};
        paths << url.toLocalFile();
    }
    return paths;
}

bool ListDropTarget::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (localPaths(drag->mimeData()).isEmpty())
            drag->ignore();
        else
            drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        // Qt delivers a drop only to the target that took the drag's entry.
        auto* drop = static_cast<QDropEvent*>(event);
        drop->acceptProposedAction();
        QStringList paths;
        QStringList refused;
        for (const QUrl& url : drop->mimeData()->urls()) {
            // A name that is not UTF-8 reaches the path with U+FFFD in place of its bytes.
            const QByteArray raw = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
            if (raw.isValidUtf8())
                paths << url.toLocalFile();
            else
                refused << readableName(raw);
        }
        emit dropped(paths, refused);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
