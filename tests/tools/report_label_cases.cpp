// Read by check-report-labels-test, never compiled: each line marked "flagged" gives an error
// report a bare or computed label, and the check must name exactly those lines. The cases keep
// the spacing they are written with.
// clang-format off

namespace rebuild_label {
constexpr int kEnterBusy = 100;
constexpr FolderChoiceLabels kChooseFolder{
    .readStart = 104, .browse = 106, .rebuildOnCancel = 108, .storeChoice = 110};
} // namespace rebuild_label

void Handler::run(ErrorReport& report, const StopLabels& labels, const int* label, int line) {
    report.step(100, [&] { load(); });                             // flagged
    if (report.test(102, [&] { return ready(); }))                 // flagged
        report.step(line + 2, [&] { load(); });                    // flagged
    report.step(line+4, [&] { load(); });                          // flagged
    report.step(labels.playLength - 1, [&] { load(); });           // flagged
    report.step(2 * line, [&] { load(); });                        // flagged
    report.step(line + kOffset, [&] { load(); });                  // flagged
    report.step(kFirst*kStep, [&] { load(); });                    // flagged
    report.test(++line, [&] { return ready(); });                  // flagged
    pane->report->step(0x70, [&] { load(); });                     // flagged
    report.step(                                                   // flagged
        112, [&] { load(); });
    report.report(text, 114);                                      // flagged
    chooseFolder(report, 116, key);                                // flagged
    addWhileBusy(report, {.enterBusy = 118, .addAndSave = 120}, list, add); // flagged
    hideInstruction(*report, line + 2);                            // flagged
    ErrorReport::Step{report, 122};                                // flagged
    const ErrorReport::Step kept{.report = report, .line = 124};   // flagged
    kept.line = line - 2;                                          // flagged

    report.step(label::kPickItem, [&] { pick(); });
    report.step(rebuild_label::kEnterBusy, [&] { load(1, 2 + 3); });
    report.test(rebuild_label::kEnterBusy, [&] { return count() > 100; });
    report.step(labels.playLength, [&] { target = start + 100; });
    report.step(*label, [&] { seek(-5); });
    report.step(line, [&] { load(); });
    reporter->report.report(failureText(), reporter->line);
    chooseFolder(report, rebuild_label::kChooseFolder, key);
    limitItem(report, pane, 3, false);
    ErrorReport::Step{*runningReport, runningLine};
    // report.step(100, [&] { load(); });
    /* report.test(102, ...) */
    const QString shown = QStringLiteral("report.step(104, ...) at line 106");
    const QRegularExpression pattern(QStringLiteral(R"(report\.step\(108, "x"\))"));
    const char quote = '(';
    const qint64 nanoseconds = seconds * 1'000'000'000 + rest;
    mode.step(kNextItem, [&] { walk(); });
}

struct ErrorReport::Step {
    ErrorReport report;
    int line;
};
