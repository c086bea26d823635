#pragma once

#include <QStringList>
#include <optional>

// What the command line asks for. With no argument the program starts as it always has.
struct CommandLine {
    // Start the saved show, with the saved lists and options, once the main window has loaded.
    bool startSavedShow = false;
    // Set when the program has nothing more to do: --help, --version, or an argument it does not
    // know (usage on stderr, status 2). The status to end with.
    std::optional<int> exitStatus;
};

// Reads the arguments (the program name first, as in argv) and prints what --help, --version or
// a wrong argument asks for. Needs no display, so it runs before the application is made.
CommandLine ReadCommandLine(const QStringList& arguments);
