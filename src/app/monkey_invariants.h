#pragma once
#include <string>

namespace plumage {

// What must hold after every event of play, whatever was played: the balance never negative, the
// stored ranking reads whole, every stored unlock list in its canonical form. Empty when all hold,
// else what broke.
std::string BrokenGameInvariant();

}  // namespace plumage
