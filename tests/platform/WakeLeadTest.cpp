#include "platform/WakeLead.h"

#include <gtest/gtest.h>
#include <random>

namespace {

constexpr std::int64_t Us = 1000;

// Wake-ups late by 40..120 us, evenly spread: nine in ten within 112 us.
TEST(WakeLeadTest, SettlesWhereNineWakeUpsInTenAreWithinIt) {
    TWakeLead lead;
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int64_t> lateness(40 * Us, 120 * Us);
    for (int i = 0; i < 5000; ++i)
        lead.Woke(lateness(random));
    // It moves by a step at every wake-up; on average over many it is there.
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
        lead.Woke(lateness(random));
        sum += static_cast<double>(lead.Ns());
    }
    EXPECT_NEAR(sum / 20000, 112.0 * Us, 4.0 * Us);
}

TEST(WakeLeadTest, OneSlowWakeUpMovesItLittle) {
    TWakeLead lead;
    for (int i = 0; i < 2000; ++i)
        lead.Woke(60 * Us);
    const std::int64_t settled = lead.Ns();
    lead.Woke(50000 * Us); // the program was busy for 50 ms
    EXPECT_LE(lead.Ns() - settled, 9 * TWakeLead::StepNs);
}

TEST(WakeLeadTest, StaysWithinItsBoundsAndAQuarterOfTheInterval) {
    TWakeLead lead;
    for (int i = 0; i < 2000; ++i)
        lead.Woke(10000 * Us);
    EXPECT_EQ(lead.Ns(), TWakeLead::MaxNs);
    EXPECT_EQ(lead.For(1000 * Us), 250 * Us);
    EXPECT_EQ(lead.For(200000 * Us), TWakeLead::MaxNs);
    for (int i = 0; i < 2000; ++i)
        lead.Woke(0);
    EXPECT_EQ(lead.Ns(), 0);
    EXPECT_EQ(lead.For(1000 * Us), 0);
}

} // namespace
