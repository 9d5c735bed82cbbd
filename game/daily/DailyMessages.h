#pragma once
// Bus messages of the daily rewards.

// The next daily reward unlocked while the game runs.
struct DailyRewardRequest {};
