#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class Dialogs;
class QWidget;

// Runs a handler's numbered steps. A step that fails shows the "Application Error" box naming
// the handler and the step's line, and the handler goes on with its next step.
class ErrorReport {
public:
    ErrorReport(Dialogs& dialogs, QString location, QWidget* owner = nullptr);

    // From now on failures are written to stderr instead of a box: when the system ends the
    // program (logout, a signal) nobody may be there to close one, and the process must end.
    void writeToStandardError() { m_toStandardError = true; }

    const QString& location() const { return m_location; }

    void step(int line, const std::function<void()>& body);

    // A step's report and line, kept by work that the step leaves to be done later (the
    // settings store's deferred write), so that its failure is reported as the step would have.
    struct Step;
    // The innermost step running now on this thread, if any.
    static std::optional<Step> runningStep();

    // The test of an If or a loop: a failing test counts as passed, so the guarded block runs.
    bool test(int line, const std::function<bool()>& condition);

    // The exact text of the box; location is "Window.Procedure".
    static QString message(const QString& description, const QString& location, int line);

    // Shows (or writes) a failure as a step at `line` does.
    void report(const QString& description, int line) const;

private:
    Dialogs* m_dialogs;
    QString m_location;
    // A kept report may outlive its window.
    QPointer<QWidget> m_owner;
    bool m_toStandardError = false;
};

struct ErrorReport::Step {
    ErrorReport report;
    int line;
};
