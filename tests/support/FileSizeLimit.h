#pragma once
// Writes that fail half-way, as on a full disk: the file size limit binds
// root as well as anyone.
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

// Runs Action with files limited to Bytes; a write beyond fails with EFBIG
// instead of raising SIGXFSZ. Call it inside ASSERT_NO_FATAL_FAILURE.
template <typename TAction> void WithFileSizeLimit(rlim_t Bytes, TAction Action) {
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = Bytes;
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Action();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
}
