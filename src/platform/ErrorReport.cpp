/*
 * Runs handler steps with their failures caught and reported, either as a box or on stderr. It
 * keeps the innermost running step in thread-local state, so that deferred work can report as that
 * step. step saves and restores the outer step around each body, which lets steps nest.
 */
#include "platform/ErrorReport.h"

#include "platform/Dialogs.h"
#include "platform/Failure.h"

#include <QDebug>
#include <QWidget>

#include <utility>

namespace {

const QString kSupportAddress = QStringLiteral("support@ambertide.example");

// Each thread has its own innermost step; outside any step this is null and the line is 0.
thread_local const ErrorReport* runningReport = nullptr;
thread_local int runningLine = 0;

QString origin(const QString& location, int line) {
    return QStringLiteral("in Kestrelwing2021/08/31.") + location + QStringLiteral(" at line ") +
           QString::number(line);
}

} // namespace

ErrorReport::ErrorReport(Dialogs& dialogs, QString location, QWidget* owner)
    : m_dialogs(&dialogs), m_location(std::move(location)), m_owner(owner) {}

void ErrorReport::step(int line, const std::function<void()>& body) {
    // Saved so that a nested step gives its caller's step back when it ends.
    const ErrorReport* const outerReport = std::exchange(runningReport, this);
    const int outerLine = std::exchange(runningLine, line);
    std::optional<QString> failure;
    try {
        body();
    } catch (const Failure& error) {
        // A Failure gives its own description, and other standard exceptions give their what()
        // text.
        failure = error.description();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    // The box's own event loop belongs to no step.
    runningReport = outerReport;
    runningLine = outerLine;
    if (failure)
        report(*failure, line);
}

std::optional<ErrorReport::Step> ErrorReport::runningStep() {
    if (!runningReport)
        return std::nullopt;
    // The report is copied into the Step, so the caller can keep it after the step ends.
    return Step{*runningReport, runningLine};
}

bool ErrorReport::test(int line, const std::function<bool()>& condition) {
    // Starts true, so a condition that throws counts as passed.
    bool result = true;
    step(line, [&] { result = condition(); });
    return result;
}

QString ErrorReport::message(const QString& description, const QString& location, int line) {
    // CR LF separates the description from the origin, and two CRs come before the closing
    // sentence.
    return description + QStringLiteral("\r\n") + origin(location, line) +
           QStringLiteral("\r\rPlease email screenshot of this message to ") + kSupportAddress;
}

void ErrorReport::report(const QString& description, int line) const {
    if (m_toStandardError) {
        qWarning().noquote() << QStringLiteral("Application Error:") << description
                             << origin(m_location, line);
        return;
    }
    m_dialogs->messageBox(m_owner, message(description, m_location, line), MessageButtons::Ok,
                         MessageIcon::Exclamation, QStringLiteral("Application Error"));
}
