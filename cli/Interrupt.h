#pragma once
// Ctrl+C (SIGINT) and SIGTERM: the first asks the command to stop at the
// next step or file, so that it ends its reports well-formed and removes
// what it had half-written; a second one ends the process at once.

// Installs the handlers; for the command's main only.
void CatchInterrupts();

// The signal that asked to stop, or 0.
int InterruptSignal();
// As if Signal had come (for tests), or no more (Signal 0).
void SetInterrupt(int Signal);

// Thrown where a step or a file finds that the command is to stop.
struct TInterrupted {};
inline void StopIfInterrupted() {
    if (InterruptSignal() != 0)
        throw TInterrupted{};
}

// The exit status of a command stopped by Signal, as a shell gives it.
inline int InterruptedStatus(int Signal) {
    return 128 + Signal;
}
