#pragma once
// SIGTERM and SIGINT (a logout, a supervisor, systemctl stop, Ctrl+C) end zel-host as its "Sair"
// does: every window closed, each module's screen disconnecting its databases on the way, the
// database engine shut down, exit code 0. The engine's client library installs handlers of its
// own for both once it attaches a database, and they end nothing; so the two signals are blocked
// in every thread and taken by a thread of their own (sigwait), which tells the user-interface
// thread through a pipe.

// Blocks both signals for this thread and every thread started after it, and starts the thread
// that takes them. Call before the application object, which starts Qt's threads.
void takeEndSignals();

// Once the application object exists: the first signal (also one that came before) closes
// every window and leaves every event loop, so that exec() returns 0.
void endOnSignals();

// Whether a signal asked for the end.
bool endSignalled();

// Shuts the database engine down, when a module loaded its client library.
void shutDownDatabaseEngine();
