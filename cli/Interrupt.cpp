/*
 * The handler only stores the signal's number in one flag, which the rest of the command polls
 * through InterruptSignal, so that stopping happens in ordinary code and not inside the handler.
 */
#include "cli/Interrupt.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t Signal = 0;

extern "C" void Caught(int Number) {
    Signal = Number;
}

} // namespace

void CatchInterrupts() {
#ifdef _WIN32
    std::signal(SIGINT, Caught);
    std::signal(SIGTERM, Caught);
#else
    struct sigaction action {};
    action.sa_handler = Caught;
    sigemptyset(&action.sa_mask);
    // The second signal finds the default action back in place.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
#endif
}

int InterruptSignal() {
    return Signal;
}

void SetInterrupt(int Number) {
    Signal = Number;
}
