#pragma once
// Writes that fail half-way, as on a full disk: the file size limit binds
// root as well as anyone.
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

// Runs Action with files limited to Bytes. A write beyond fails with EFBIG
// only because the application object ignores SIGXFSZ, as the program's does;
// otherwise the signal would end the test program. Call it inside
// ASSERT_NO_FATAL_FAILURE.
template <typename TAction> void WithFileSizeLimit(rlim_t Bytes, TAction Action) {
    struct sigaction current {};
    ASSERT_EQ(sigaction(SIGXFSZ, nullptr, &current), 0);
    ASSERT_EQ(current.sa_handler, SIG_IGN) << "SIGXFSZ would end the program";
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = Bytes;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Action();
    setrlimit(RLIMIT_FSIZE, &saved);
}
