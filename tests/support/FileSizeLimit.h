#pragma once
// Writes that fail half-way, as on a full disk: the file size limit binds
// root as well as anyone.
#include <csignal>
#include <cstdint>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#ifdef _WIN32
// Windows has no file size limit of a process, and nothing else that makes
// a write fail half-way without a full disk.
#define SKIP_WITHOUT_FILE_SIZE_LIMIT()                                                             \
    GTEST_SKIP() << "Windows has no file size limit that makes a write fail half-way"

template <typename TAction> void WithFileSizeLimit(std::uint64_t, TAction) {
    FAIL() << "no file size limit on Windows";
}
#else
#define SKIP_WITHOUT_FILE_SIZE_LIMIT() (void)0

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
#endif
