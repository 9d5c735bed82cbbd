/*
 * Runs the SDL mixer player on real sound files and checks what it plays, what its handles refer
 * to and what it logs when a clip, a channel or a device is not to be had. Tests share the
 * process, its environment and the audio device, which one player holds at a time. Each test
 * therefore keeps its player in a local pointer, whose end frees the device for the next test, and
 * SetUp sets the driver variable anew.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/MixerAudioPlayer.h"
#include "engine/audio/SilentAudioPlayer.h"
#include "engine/data/TextFile.h"
#include "engine/log/Log.h"
#include "tests/engine/data/TempDir.h"

namespace engine {
namespace {

const std::filesystem::path contentDir = HEARTLINE_CONTENT_DIR;
const AudioClip music{"Sounds/BackgroundMusic.wav"};
const AudioClip click{"Sounds/ButtonClick.wav"};

// Every test runs on SDL's dummy driver: no sound card needed, nothing heard.
class MixerAudioPlayerTest : public ::testing::Test {
 protected:
  // The final 1 overwrites an existing value, including the unknown driver name that one test
  // below leaves behind.
  void SetUp() override { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }

  // ASSERT macros need a void function, so a failed open is recorded here and null returned;
  // callers follow with ASSERT_TRUE to stop before using it.
  static std::unique_ptr<MixerAudioPlayer> OpenOn(const std::filesystem::path& dir) {
    auto player = MixerAudioPlayer::Open(dir);
    if (!player) ADD_FAILURE() << "the mixer did not open on the dummy driver";
    return player;
  }
};

// RTLD_NOLOAD only looks for a library already in the process, so asking does not load it. A
// successful lookup still adds a reference, which dlclose gives back.
bool MixerLoaded() {
  void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
  if (library) dlclose(library);
  return library != nullptr;
}

// Its decoders and synthesisers are a third of the start-up of a run that never plays a sound.
// In a process of its own, so that no other test has opened a player first.
TEST_F(MixerAudioPlayerTest, TheLibraryIsLoadedOnlyWhenAPlayerOpens) {
  // The "threadsafe" style runs the binary afresh for the child; a plain fork would inherit
  // libraries that earlier tests had loaded.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Exit code 1 means the library was there before any player opened, 2 that opening failed or did
  // not load it.
  EXPECT_EXIT(
      {
        if (MixerLoaded()) std::_Exit(1);
        if (!MixerAudioPlayer::Open(contentDir) || !MixerLoaded()) std::_Exit(2);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// Looping, so that no clip ends by itself while the test looks.
TEST_F(MixerAudioPlayerTest, PlaysEveryShippedClip) {
  // Captured before the player opens, so a warning from opening fails the test too.
  const LogCapture log;
  auto player = OpenOn(contentDir);
  ASSERT_TRUE(player);
  std::vector<AudioHandle> handles;
  // The clips loop and stay on together, each holding a channel, so the folder may not contain
  // more of them than the player has channels.
  for (const auto& entry : std::filesystem::directory_iterator(contentDir / "Sounds")) {
    if (entry.path().extension() != ".wav") continue;
    const AudioClip clip{"Sounds/" + entry.path().filename().string()};
    handles.push_back(player->Play(clip, 0.8f, true, 1));
    EXPECT_TRUE(player->IsPlaying(handles.back())) << clip.path;
  }
  // A floor on the count, so that an empty or nearly empty folder cannot pass unnoticed.
  EXPECT_GE(handles.size(), 8u);
  EXPECT_TRUE(log.Texts().empty()) << log.Texts().front();

  player->StopAll();
  EXPECT_TRUE(
      std::none_of(handles.begin(), handles.end(), [&](AudioHandle h) { return player->IsPlaying(h); }));
}

TEST_F(MixerAudioPlayerTest, AHandleNamesOnlyItsOwnPlayback) {
  auto player = OpenOn(contentDir);
  ASSERT_TRUE(player);
  const AudioHandle song = player->Play(music, 0.5f, true, 1);
  const AudioHandle tap = player->Play(click, 1, true, 1.05f);  // a resampled copy
  ASSERT_TRUE(player->IsPlaying(song));
  ASSERT_TRUE(player->IsPlaying(tap));

  player->Stop(song);
  EXPECT_FALSE(player->IsPlaying(song));
  EXPECT_TRUE(player->IsPlaying(tap));

  // The freed channel goes to the next clip; the old handle must not reach it.
  const AudioHandle next = player->Play(click, 1, true, 0.95f);
  // Even on a reused channel the handle must be new, or the stale Stop and SetVolume below would
  // act on the wrong clip.
  ASSERT_NE(next, song);
  player->Stop(song);
  player->SetVolume(song, 0);
  EXPECT_TRUE(player->IsPlaying(next));
  EXPECT_FALSE(player->IsPlaying(AudioHandle{}));
}

TEST_F(MixerAudioPlayerTest, AClipThatCannotLoadIsLoggedOnceAndPlaysNothing) {
  // A content folder of its own, with one undecodable file and one good clip copied from the
  // shipped content.
  const TempDir dir;
  std::filesystem::create_directories(dir / "Sounds");
  WriteFileAtomically(dir / "Sounds" / "Broken.wav", "not a sound at all");
  std::filesystem::copy_file(contentDir / click.path, dir / click.path);
  auto player = OpenOn(dir.Path());
  ASSERT_TRUE(player);

  for (const std::string path : {"Sounds/Missing.wav", "Sounds/Broken.wav", ""}) {
    // A fresh capture for each path: two plays must leave one message although their pitches
    // differ, so a failure is remembered by clip and not by clip and pitch.
    const LogCapture log;
    EXPECT_FALSE(player->Play({path}, 1, false, 1).IsValid()) << path;
    EXPECT_FALSE(player->Play({path}, 1, false, 1.1f).IsValid()) << path;
    ASSERT_EQ(log.Texts().size(), 1u) << path;
    EXPECT_TRUE(log.Contains("Error: Sound not loaded: " + path + " (")) << log.Texts().front();
  }
  // Earlier failures must not keep a good clip from playing.
  EXPECT_TRUE(player->IsPlaying(player->Play(click, 1, true, 1)));
}

TEST_F(MixerAudioPlayerTest, WhenEveryChannelIsBusyTheNextClipIsDroppedWithAWarning) {
  auto player = OpenOn(contentDir);
  ASSERT_TRUE(player);
  // Looping keeps every channel taken; a clip that ended by itself could free one before the extra
  // Play.
  for (int i = 0; i < MixerAudioPlayer::Channels; ++i) ASSERT_TRUE(player->Play(click, 1, true, 1).IsValid());

  const LogCapture log;
  EXPECT_FALSE(player->Play(click, 1, true, 1).IsValid());
  EXPECT_TRUE(log.Contains("Sound not played, every channel is busy: Sounds/ButtonClick.wav"));

  player->StopAll();
  EXPECT_TRUE(player->Play(click, 1, true, 1).IsValid());
}

TEST_F(MixerAudioPlayerTest, WithoutAWorkingDriverItFallsBackToTheDummyOneWithOneWarning) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  // Exactly one message may cover the whole fallback, and the player that results must still
  // accept clips.
  const LogCapture log;
  auto player = MixerAudioPlayer::Open(contentDir);
  ASSERT_TRUE(player);
  ASSERT_EQ(log.Texts().size(), 1u);
  EXPECT_TRUE(log.Contains("No audio device (")) << log.Texts().front();
  EXPECT_TRUE(player->IsPlaying(player->Play(music, 1, true, 1)));
}

TEST_F(MixerAudioPlayerTest, OnePlayerHoldsTheDeviceAndTheGameThenGetsTheSilentOne) {
  auto player = OpenOn(contentDir);
  ASSERT_TRUE(player);
  EXPECT_FALSE(MixerAudioPlayer::Open(contentDir));
  // Open gives null while another player lives, and OpenAudioPlayer turns that into a silent
  // player, so its caller still gets an object to call.
  const std::unique_ptr<AudioPlayer> fallback = OpenAudioPlayer(contentDir);
  EXPECT_NE(dynamic_cast<SilentAudioPlayer*>(fallback.get()), nullptr);

  player.reset();  // closing gives the device back
  const std::unique_ptr<AudioPlayer> reopened = OpenAudioPlayer(contentDir);
  EXPECT_NE(dynamic_cast<MixerAudioPlayer*>(reopened.get()), nullptr);
}

}  // namespace
}  // namespace engine
