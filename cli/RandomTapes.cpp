/*
 * Makes test tapes that depend only on the arguments, so a seed repeats its set. Short lengths are
 * listed completely while they take up at most half of what is still wanted; the remaining tapes
 * are drawn at random from the longer lengths.
 */
#include "cli/RandomTapes.h"

#include <set>

// A SplitMix64 step: the state moves on by a constant, wrapping at 64 bits, and the result is
// mixed from it.
std::uint64_t TTapeRandom::Next() {
    std::uint64_t x = (FState += 0x9e3779b97f4a7c15u);
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9u;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebu;
    return x ^ (x >> 31);
}

std::uint64_t TTapeRandom::Below(std::uint64_t Bound) {
    // The largest multiple of Bound that fits: values above it would favour
    // the small remainders.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % Bound;
    for (;;) {
        const std::uint64_t x = Next();
        if (x < limit)
            return x % Bound;
    }
}

std::vector<std::vector<AnsiString>> RandomTapes(int Count, std::uint64_t Seed,
                                                 const std::vector<AnsiString>& Alphabet,
                                                 int MaxLength) {
    std::vector<std::vector<AnsiString>> tapes;
    if (Count <= 0 || Alphabet.empty() || MaxLength < 0)
        return tapes;
    const std::size_t wanted = static_cast<std::size_t>(Count);
    const std::uint64_t symbols = Alphabet.size();
    std::set<std::vector<AnsiString>> made;

    // Every tape of the short lengths, in the alphabet's order.
    int length = 0;
    for (; length <= MaxLength; ++length) {
        std::uint64_t all = 1;
        // Stops once past wanted, so the power can't overflow.
        for (int i = 0; i < length && all <= wanted; ++i)
            all *= symbols;
        if (all * 2 > wanted - tapes.size())
            break;
        std::vector<std::size_t> digits(static_cast<std::size_t>(length), 0);
        for (std::uint64_t n = 0; n < all; ++n) {
            std::vector<AnsiString> tape;
            for (std::size_t d : digits)
                tape.push_back(Alphabet[d]);
            made.insert(tape);
            tapes.push_back(std::move(tape));
            // Counts up like an odometer, last symbol fastest; a digit that wraps carries to the
            // left.
            for (std::size_t i = digits.size(); i-- > 0;) {
                if (++digits[i] < symbols)
                    break;
                digits[i] = 0;
            }
        }
    }
    // All possible tapes are made, perhaps fewer than Count: 2 symbols up to length 2 give only 7.
    if (length > MaxLength)
        return tapes;

    // The rest at random, lengths rising evenly from there to MaxLength; a
    // tape drawn twice is drawn again, a few times.
    TTapeRandom random(Seed);
    const std::size_t rest = wanted - tapes.size();
    const std::uint64_t lengths = static_cast<std::uint64_t>(MaxLength - length + 1);
    for (std::size_t j = 0; j < rest; ++j) {
        // With 2 symbols, Count 20 and MaxLength 5, lengths 0 to 2 give 7 tapes; the other 13
        // split into 5, 4 and 4 of lengths 3, 4 and 5.
        const int size = length + static_cast<int>(j * lengths / rest);
        // After 20 repeats the place is given up, so the result can be shorter than Count.
        for (int attempt = 0; attempt < 20; ++attempt) {
            std::vector<AnsiString> tape;
            for (int i = 0; i < size; ++i)
                tape.push_back(Alphabet[random.Below(symbols)]);
            if (made.insert(tape).second) {
                tapes.push_back(std::move(tape));
                break;
            }
        }
    }
    return tapes;
}
