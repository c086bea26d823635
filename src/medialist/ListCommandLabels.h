#pragma once

// The line labels of the steps that several list commands share, the numbers an error report
// shows its reader. Each command names its own in a table of these; no label is computed.

// The folder browser: the folder it opens at, the choice, the rebuild on a cancel, the choice
// stored.
struct FolderChoiceLabels {
    int readStart;
    int browse;
    int rebuildOnCancel;
    int storeChoice;
};

// An addition to a list under the busy pointer, the list saved, and the rebuild.
struct ListAdditionLabels {
    int enterBusy;
    int addAndSave;
    int leaveBusy;
    int rebuild;
};
