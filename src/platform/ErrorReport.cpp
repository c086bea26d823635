#include "platform/ErrorReport.h"

#include "platform/Dialogs.h"
#include "platform/Failure.h"

#include <QDebug>

namespace {

const QString kSupportAddress = QStringLiteral("support@ambertide.example");

QString origin(const QString& location, int line) {
    return QStringLiteral("in Kestrelwing2021/08/31.") + location + QStringLiteral(" at line ") +
           QString::number(line);
}

} // namespace

ErrorReport::ErrorReport(Dialogs& dialogs, QString location, QWidget* owner)
    : m_dialogs(dialogs), m_location(std::move(location)), m_owner(owner) {}

void ErrorReport::step(int line, const std::function<void()>& body) {
    try {
        body();
    } catch (const Failure& failure) {
        report(failure.description(), line);
    } catch (const std::exception& error) {
        report(QString::fromUtf8(error.what()), line);
    }
}

bool ErrorReport::test(int line, const std::function<bool()>& condition) {
    bool result = true;
    step(line, [&] { result = condition(); });
    return result;
}

QString ErrorReport::message(const QString& description, const QString& location, int line) {
    return description + QStringLiteral("\r\n") + origin(location, line) +
           QStringLiteral("\r\rPlease email screenshot of this message to ") + kSupportAddress;
}

void ErrorReport::report(const QString& description, int line) {
    if (m_toStandardError) {
        qWarning().noquote() << QStringLiteral("Application Error:") << description
                             << origin(m_location, line);
        return;
    }
    m_dialogs.messageBox(m_owner, message(description, m_location, line), MessageButtons::Ok,
                         MessageIcon::Exclamation, QStringLiteral("Application Error"));
}
