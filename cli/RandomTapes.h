#pragma once
// Tapes to run a student's machine and the reference machine on: every tape
// of the shortest lengths, then random ones up to a longest length, shortest
// first. A seed gives the same tapes on every system: the generator is our
// own (the standard library's distributions differ between libraries).
#include "machine/AnsiString.h"

#include <cstdint>
#include <vector>

// SplitMix64: small, fast, and the same everywhere.
class TTapeRandom {
public:
    explicit TTapeRandom(std::uint64_t Seed) : FState(Seed) {}
    std::uint64_t Next();
    // A number from 0 to Bound - 1 (Bound at least 1), by rejection, so
    // that no value is likelier than another.
    std::uint64_t Below(std::uint64_t Bound);

private:
    std::uint64_t FState;
};

// Up to Count distinct tapes over Alphabet (no blank in it), at most
// MaxLength cells each: all tapes of length 0, 1, 2, ... while a length's
// tapes take no more than half of the tapes still to make, then random tapes
// of evenly rising lengths up to MaxLength. Fewer than Count when there are
// not that many distinct tapes.
std::vector<std::vector<AnsiString>> RandomTapes(int Count, std::uint64_t Seed,
                                                 const std::vector<AnsiString>& Alphabet,
                                                 int MaxLength);
