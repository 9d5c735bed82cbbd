#pragma once
// Bus messages of the daily rewards.

// The next daily reward unlocked while the game runs.
struct DailyRewardRequest {};

// A day was claimed: the next one waits for its unlock (or, after the last day, day 1 does).
struct DailyRewardClaimedMessage {};
