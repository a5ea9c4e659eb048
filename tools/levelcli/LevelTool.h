// The work of qd-level: read the seed configuration of an application
// folder, deal one of its levels with a seed through the level controller
// and the headless board view, print the deal, and play a list of taps on a
// virtual clock, printing what each one did.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace levelcli {

struct Options {
    std::string appDir;
    std::string area = "area1";
    int level = 1;
    std::uint64_t seed = 1;
    // "b3,d,b7,j,e,q,B1:b4,B3": board card by its deal index, deck, joker,
    // END GAME, quit, a booster on a board card, a booster that fires at once.
    std::string taps;
    // Points, extra cards, extra joker, extra time.
    std::vector<bool> softBoosters = {false, false, false, false};
    bool verbose = false;
};

// Exit codes of run().
constexpr int EXIT_OK = 0;
constexpr int EXIT_BAD_INPUT = 2;

int run(const Options& options, std::ostream& out, std::ostream& err);

// "b3, d ,j" -> {"b3", "d", "j"}; empty items are dropped.
std::vector<std::string> splitList(const std::string& text);

}  // namespace levelcli
