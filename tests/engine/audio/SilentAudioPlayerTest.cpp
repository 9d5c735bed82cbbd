/*
 * Checks the player that makes no sound but keeps a list of the calls made to it and tracks which
 * handles count as playing. Other code can thus be tested by comparing that list with the calls it
 * should have made.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/SilentAudioPlayer.h"

namespace engine {
namespace {

using Kind = AudioCall::Kind;

const AudioClip music{"Sounds/BackgroundMusic.wav"};
const AudioClip click{"Sounds/ButtonClick.wav"};

TEST(SilentAudioPlayerTest, RecordsEveryCallInOrderWithTheClipConcerned) {
  SilentAudioPlayer player;
  const AudioHandle song = player.Play(music, 0.5f, true, 1);
  const AudioHandle tap = player.Play(click, 1, false, 1.04f);
  player.SetVolume(song, 0.25f);
  player.Stop(tap);
  player.Stop(tap);  // already stopped: recorded, but no longer names a clip
  player.StopAll();

  // Fields left out keep their defaults, so the comparison also requires that a Stop carries no
  // volume or pitch, and that the second Stop and StopAll carry no clip.
  const std::vector<AudioCall> expected{
      {.kind = Kind::Play, .handle = song, .clip = music, .volume = 0.5f, .loop = true, .pitch = 1},
      {.kind = Kind::Play, .handle = tap, .clip = click, .volume = 1, .loop = false, .pitch = 1.04f},
      {.kind = Kind::SetVolume, .handle = song, .clip = music, .volume = 0.25f},
      {.kind = Kind::Stop, .handle = tap, .clip = click},
      {.kind = Kind::Stop, .handle = tap},
      {.kind = Kind::StopAll},
  };
  EXPECT_EQ(player.Played(), expected);
}

TEST(SilentAudioPlayerTest, AClipPlaysUntilItsOwnHandleIsStopped) {
  SilentAudioPlayer player;
  const AudioHandle first = player.Play(click, 1, false, 1);
  const AudioHandle second = player.Play(click, 1, false, 1);
  // Two plays of one clip need distinct handles, or stopping the first would silence both.
  ASSERT_NE(first, second);
  EXPECT_FALSE(player.IsPlaying(AudioHandle{}));

  player.Stop(first);
  EXPECT_FALSE(player.IsPlaying(first));
  EXPECT_TRUE(player.IsPlaying(second));

  // The second clip was not looped, yet it counts as playing until this call.
  player.StopAll();
  EXPECT_FALSE(player.IsPlaying(second));
}

}  // namespace
}  // namespace engine
