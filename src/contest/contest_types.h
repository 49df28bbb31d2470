#pragma once

namespace plumage {

// The ranking, the contest and the leaderboard, for the content loader.
void RegisterContestTypes();

}  // namespace plumage
