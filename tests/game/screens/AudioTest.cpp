// The sound switches in the save, the audio controller's reactions and volumes, and its authored
// list.
#include "game/screens/AudioController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/SilentAudioPlayer.h"
#include "engine/data/DataError.h"
#include "engine/log/Log.h"
#include "game/core/CoreMessages.h"
#include "game/core/UserStorage.h"
#include "game/screens/ScreenMessages.h"
#include "game/core/StartupMessages.h"
#include "game/startup/ProcessState.h"
#include "tests/engine/data/TempDir.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Tests sound from the stored switches to the calls a player receives. AudioDataProvider keeps the
// switches in the process-wide save and asks for storage over the bus; AudioController turns bus
// messages into plays and stops, checking those switches; ReadAudioControllerSounds loads the list
// of sounds from JSON. SilentAudioPlayer records the calls, so the controller tests compare whole
// sequences in order. Flipping a switch alone makes no sound start or stop: the controller acts on
// the next message.
constexpr const char* kSoundsKey = "_audio_status_";
constexpr const char* kMusicKey = "_music_status_";

// A fresh save for each test, its writes counted.
class SaveFixture : public ::testing::Test {
 protected:
  // The save is static and outlives a fixture, so it is reset on both sides of a test; otherwise a
  // switch written here would leak into the next one.
  SaveFixture() { ProcessState::Reset(); }
  ~SaveFixture() override { ProcessState::Reset(); }

  // Keeps a switch never written (nullopt) apart from one stored as 0, which means off.
  static std::optional<int> Stored(const char* key) {
    const auto& values = UserStaticStorage::Current()->intValues;
    const auto found = values.find(key);
    return found == values.end() ? std::nullopt : std::optional(found->second);
  }
  // Writes straight into the map without a StorageRequest, so the counter sees only what the
  // provider asks for.
  static void Store(const char* key, int value) { UserStaticStorage::Current()->intValues[key] = value; }

  engine::Bus bus;
  int storageRequests = 0;
  // The callback uses the bus and the counter, so both are declared above it and destroyed after
  // it.
  engine::Subscription counting = bus.Subscribe<StorageRequest>([this](const StorageRequest&) { ++storageRequests; });
  AudioDataProvider audioData{bus};
};

using AudioDataProviderTest = SaveFixture;

// The getter itself writes the default: the first read stores 1 and asks for one save, the second
// finds the value and asks for none. Reading one switch leaves the other unwritten.
TEST_F(AudioDataProviderTest, ASwitchNeverWrittenIsFirstStoredAsOn) {
  EXPECT_EQ(audioData.GetSoundsStatus(), 1);
  EXPECT_EQ(Stored(kSoundsKey), 1);
  EXPECT_EQ(storageRequests, 1);
  EXPECT_EQ(audioData.GetSoundsStatus(), 1);
  EXPECT_EQ(storageRequests, 1);  // stored once
  EXPECT_EQ(Stored(kMusicKey), std::nullopt);
}

// A stored 0 counts as present, so a player who turned music off keeps it off; the single request
// is for the sounds switch.
TEST_F(AudioDataProviderTest, InitializeStoresOnlyTheMissingSwitches) {
  Store(kMusicKey, 0);
  audioData.Initialize();
  EXPECT_EQ(Stored(kSoundsKey), 1);
  EXPECT_EQ(Stored(kMusicKey), 0);
  EXPECT_EQ(storageRequests, 1);
}

struct ToggleCase {
  std::optional<int> stored;
  // The value expected after one toggle.
  int after;
};

// The new value is 1 only when the old one is 0, so 5 and -1 both give 0. A missing switch counts
// as on and therefore also toggles to 0.
TEST_F(AudioDataProviderTest, ATogglePutsOneForZeroAndZeroForAnythingElse) {
  const ToggleCase cases[] = {{0, 1}, {1, 0}, {5, 0}, {-1, 0}, {std::nullopt, 0}};
  for (const ToggleCase& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "missing");
    // Gives each case an empty save, so the missing case does not find the value left by the one
    // before.
    UserStaticStorage::Replace();
    if (c.stored) {
      Store(kSoundsKey, *c.stored);
      Store(kMusicKey, *c.stored);
    }
    storageRequests = 0;
    audioData.UpdateSoundsStatus();
    audioData.UpdateMusicStatus();
    EXPECT_EQ(Stored(kSoundsKey), c.after);
    EXPECT_EQ(Stored(kMusicKey), c.after);
    // One request for each toggle, also when the switch was missing: its default costs no extra
    // save.
    EXPECT_EQ(storageRequests, 2);
  }
}

// What the player was asked to do, as "Play <clip>" / "Stop <clip>".
std::vector<std::string> Calls(const engine::SilentAudioPlayer& player) {
  std::vector<std::string> calls;
  for (const engine::AudioCall& call : player.Played()) {
    // Any kind other than Play is written as Stop.
    const char* kind = call.kind == engine::AudioCall::Kind::Play ? "Play " : "Stop ";
    calls.push_back(kind + call.clip.path);
  }
  return calls;
}

const engine::AudioClip kMusic{"Sounds/BackgroundMusic.wav"};
const engine::AudioClip kClick{"Sounds/ButtonClick.wav"};
const engine::AudioClip kOtherClick{"Sounds/OtherClick.wav"};
const engine::AudioClip kBottle{"Sounds/BottleSpinning.wav"};

class AudioControllerTest : public SaveFixture {
 protected:
  // Hands over the switches before any message is published, since the controller consults them
  // when it plays.
  AudioControllerTest() { audio.Construct(audioData); }

  // Declared before the controller, which is built with it.
  engine::SilentAudioPlayer player;
  // ButtonClick is listed twice with different clips to show which entry wins. Types left out,
  // such as Jackpot and GiftGiven, serve the test for missing entries.
  AudioController audio{bus, player,
                        {
                            {.type = SoundType::ButtonClick, .clip = kClick, .volume = 0.5f},
                            {.type = SoundType::ButtonClick, .clip = kOtherClick},
                            {.type = SoundType::BackgroundMusic, .clip = kMusic, .volume = 0.75f, .loop = true},
                            {.type = SoundType::BottleSpinning, .clip = kBottle, .loop = true},
                        }};
};

TEST_F(AudioControllerTest, EachMessagePlaysOrStopsItsSound) {
  bus.Publish(LoadMainSceneMessage{});
  bus.Publish(ButtonClickedMessage{});
  bus.Publish(AudioPlayMessage{SoundType::BottleSpinning});
  bus.Publish(AudioStopMessage{SoundType::BottleSpinning});
  // The music already plays since the main scene loaded, so asking for it again gives a stop
  // followed by a play.
  bus.Publish(AudioPlayMessage{SoundType::BackgroundMusic});
  EXPECT_THAT(Calls(player), ElementsAre("Play " + kMusic.path, "Play " + kClick.path, "Play " + kBottle.path,
                                         "Stop " + kBottle.path, "Stop " + kMusic.path, "Play " + kMusic.path));
}

// The switch starts missing, which counts as on. The first toggle makes it 0 and the message stops
// the music; the second makes it 1 and the message starts it again. The message is needed each
// time, as the toggle only changes the save.
TEST_F(AudioControllerTest, TheMusicButtonFollowsTheMusicSwitch) {
  bus.Publish(LoadMainSceneMessage{});
  audioData.UpdateMusicStatus();
  bus.Publish(MusicButtonMessage{});
  audioData.UpdateMusicStatus();
  bus.Publish(MusicButtonMessage{});
  EXPECT_THAT(Calls(player), ElementsAre("Play " + kMusic.path, "Stop " + kMusic.path, "Play " + kMusic.path));
  // The last call is the second play, so its handle must be the live one.
  EXPECT_TRUE(player.IsPlaying(player.Played().back().handle));
}

TEST_F(AudioControllerTest, VolumesMultiplyAndTheFirstEntryOfATypePlays) {
  audio.masterVolume = 0.5f;
  audio.musicVolume = 0.5f;
  audio.sfxVolume = 0.25f;
  bus.Publish(ButtonClickedMessage{});
  bus.Publish(LoadMainSceneMessage{});
  ASSERT_EQ(player.Played().size(), 2u);
  const engine::AudioCall& click = player.Played()[0];
  EXPECT_EQ(click.clip, kClick);
  // Master times effects times the entry's own volume: 0.5 * 0.25 * 0.5 = 0.0625. The music volume
  // plays no part.
  EXPECT_FLOAT_EQ(click.volume, 0.5f * 0.25f * 0.5f);
  EXPECT_FALSE(click.loop);
  EXPECT_EQ(click.pitch, 1);
  const engine::AudioCall& music = player.Played()[1];
  // Music takes musicVolume in place of sfxVolume: 0.5 * 0.5 * 0.75 = 0.1875.
  EXPECT_FLOAT_EQ(music.volume, 0.5f * 0.5f * 0.75f);
  EXPECT_TRUE(music.loop);
}

// A second play of the same type first stops the running one, so a sound never overlaps itself.
TEST_F(AudioControllerTest, PlayingAgainStartsFromTheBeginning) {
  bus.Publish(ButtonClickedMessage{});
  bus.Publish(ButtonClickedMessage{});
  EXPECT_THAT(Calls(player), ElementsAre("Play " + kClick.path, "Stop " + kClick.path, "Play " + kClick.path));
  // Call 1 is the stop, and it must carry the handle of the first play.
  EXPECT_EQ(player.Played()[1].handle, player.Played()[0].handle);
  EXPECT_TRUE(player.IsPlaying(player.Played()[2].handle));
}

TEST_F(AudioControllerTest, StoppingWhatDoesNotPlayDoesNothing) {
  bus.Publish(AudioStopMessage{SoundType::BackgroundMusic});  // never started
  bus.Publish(ButtonClickedMessage{});
  bus.Publish(AudioStopMessage{SoundType::ButtonClick});
  // The controller forgets a sound once stopped, so the second stop never reaches the player.
  bus.Publish(AudioStopMessage{SoundType::ButtonClick});  // already stopped
  EXPECT_THAT(Calls(player), ElementsAre("Play " + kClick.path, "Stop " + kClick.path));
}

TEST_F(AudioControllerTest, ATypeWithoutEntryPlaysNothingAndRaisesNoError) {
  engine::LogCapture log;
  bus.Publish(AudioPlayMessage{SoundType::Jackpot});
  bus.Publish(AudioStopMessage{SoundType::Jackpot});
  // Called directly, as no message in these tests leads to PlayMusic with this type.
  audio.PlayMusic(SoundType::GiftGiven);
  EXPECT_THAT(player.Played(), IsEmpty());
  EXPECT_THAT(log.Texts(), IsEmpty());
}

TEST_F(AudioControllerTest, EachSwitchGatesItsOwnKind) {
  // The missing switch counts as on, so one toggle turns it off.
  audioData.UpdateSoundsStatus();  // sounds off
  bus.Publish(ButtonClickedMessage{});
  bus.Publish(AudioPlayMessage{SoundType::BottleSpinning});
  bus.Publish(LoadMainSceneMessage{});
  EXPECT_THAT(Calls(player), ElementsAre("Play " + kMusic.path));

  audioData.UpdateSoundsStatus();
  // No MusicButtonMessage follows, so the music already running is not stopped.
  audioData.UpdateMusicStatus();  // sounds on, music off
  bus.Publish(AudioPlayMessage{SoundType::BackgroundMusic});
  bus.Publish(AudioPlayMessage{SoundType::BottleSpinning});
  // The refused music request adds no stop either: the switch is checked before the running music
  // would be cut for a restart.
  EXPECT_THAT(Calls(player), ElementsAre("Play " + kMusic.path, "Play " + kBottle.path));
}

// Turning sounds off affects only what starts later.
TEST_F(AudioControllerTest, SwitchingSoundsOffLeavesAPlayingEffectAlone) {
  bus.Publish(AudioPlayMessage{SoundType::BottleSpinning});
  audioData.UpdateSoundsStatus();
  // Unlike the music button, this message stops nothing.
  bus.Publish(SoundButtonMessage{});
  EXPECT_THAT(Calls(player), ElementsAre("Play " + kBottle.path));
  EXPECT_TRUE(player.IsPlaying(player.Played()[0].handle));
}

TEST_F(AudioControllerTest, ARandomPitchStaysInItsRangeAndRepeatsForASeed) {
  // Entry 0 is the one ButtonClick plays, being the first of its type.
  audio.sounds[0].randomPitch = true;
  audio.sounds[0].minPitch = 0.9f;
  audio.sounds[0].maxPitch = 1.1f;
  const auto pitches = [&] {
    std::vector<float> drawn;
    for (int i = 0; i < 20; ++i) {
      audio.PlaySounds(SoundType::ButtonClick);
      // A replay records its stop before its play, so the last call is the new play with its
      // pitch.
      drawn.push_back(player.Played().back().pitch);
    }
    return drawn;
  };
  audio.SeedRandomPitch(7);
  const std::vector<float> first = pitches();
  for (const float pitch : first) {
    EXPECT_GE(pitch, 0.9f);
    EXPECT_LE(pitch, 1.1f);
  }
  // Guards against a constant pitch, which would pass the range checks above.
  EXPECT_NE(first.front(), first.back());
  // Seeding again restarts the sequence, so all 20 pitches must match in order.
  audio.SeedRandomPitch(7);
  EXPECT_EQ(pitches(), first);
}

// An authored list in a scratch content folder, with the clip files it names.
class AudioControllerFileTest : public ::testing::Test {
 protected:
  AudioControllerFileTest() {
    std::filesystem::create_directories(content / "Settings");
    std::filesystem::create_directories(content / "Sounds");
    // Four bytes are enough for a clip here: the reader wants the file to exist and does not
    // decode it.
    std::ofstream(content / "Sounds/Click.wav") << "RIFF";
  }

  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // reader opens it. Each write replaces the previous list.
  void Write(const std::string& text) { std::ofstream(content / "Settings/AudioController.json") << text; }
  std::string File() const { return (content / "Settings/AudioController.json").string(); }

  engine::TempDir content;
};

std::string List(const std::string& entry) { return R"({"sounds": [)" + entry + "]}"; }
// A valid entry with the first match of `replace` changed, so a case breaks just one thing:
// Entry("0.8", "1.5") only raises the volume. `replace` must occur in the entry, as
// std::string::replace throws out_of_range when find gives npos.
std::string Entry(const std::string& replace, const std::string& with) {
  std::string entry = R"({"type": "ButtonClick", "clip": "Sounds/Click.wav", "volume": 0.8, "loop": false,)"
                      R"( "randomPitch": true, "minPitch": 0.95, "maxPitch": 1.05})";
  entry.replace(entry.find(replace), replace.size(), with);
  return entry;
}

TEST_F(AudioControllerFileTest, ReadsEveryField) {
  // Loop is switched to true because an entry that leaves it out has false, which would hide a
  // field not being read.
  Write(List(Entry(R"("loop": false)", R"("loop": true)")));
  const auto sounds = ReadAudioControllerSounds(content.Path());
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].type, SoundType::ButtonClick);
  EXPECT_EQ(sounds[0].clip, engine::AudioClip{"Sounds/Click.wav"});
  EXPECT_FLOAT_EQ(sounds[0].volume, 0.8f);
  EXPECT_TRUE(sounds[0].loop);
  EXPECT_TRUE(sounds[0].randomPitch);
  EXPECT_FLOAT_EQ(sounds[0].minPitch, 0.95f);
  EXPECT_FLOAT_EQ(sounds[0].maxPitch, 1.05f);
}

struct BrokenCase {
  const char* name;
  std::string text;
  std::string problem;  // what the error names after the file
};

TEST_F(AudioControllerFileTest, ABrokenListStopsStartUpNamingFileAndField) {
  // The first three break the file or its list, so their problems name no entry; the rest break
  // one entry and are reported with its index, sounds[0]. The reversed range sets a maximum of 0.9
  // below the minimum of 0.95, though 0.9 alone would be a valid pitch.
  const BrokenCase cases[] = {
      {"not JSON", "{\"sounds\": [", "parse error"},
      {"no list", "{}", "field 'sounds': missing"},
      {"list of the wrong kind", R"({"sounds": {}})", "field 'sounds': expected array"},
      {"field missing", List(Entry(R"("loop": false,)", "")), "sounds[0]: field 'loop': missing"},
      {"unknown type", List(Entry("ButtonClick", "Drum")), "sounds[0]: field 'type': unknown name 'Drum'"},
      {"volume as text", List(Entry("0.8", "\"0.8\"")), "sounds[0]: field 'volume': expected number"},
      {"volume too loud", List(Entry("0.8", "1.5")), "sounds[0]: field 'volume': must be within 0..1"},
      {"clip not shipped", List(Entry("Click.wav", "Missing.wav")),
       "sounds[0]: field 'clip': no such file 'Sounds/Missing.wav'"},
      {"pitch of zero", List(Entry(R"("minPitch": 0.95)", R"("minPitch": 0)")),
       "sounds[0]: field 'minPitch': must be positive"},
      {"pitch range reversed", List(Entry(R"("maxPitch": 1.05)", R"("maxPitch": 0.9)")),
       "sounds[0]: field 'maxPitch': must not be below minPitch"},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.text);
    try {
      ReadAudioControllerSounds(content.Path());
      // Reached only when the reader accepts the broken list; without it such a case would pass
      // unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const engine::DataError& error) {
      EXPECT_THAT(error.what(), HasSubstr(File()));
      EXPECT_THAT(error.what(), HasSubstr(c.problem));
    }
  }
}

// The folders and the clip exist but Write is not called, so only the list itself is missing.
TEST_F(AudioControllerFileTest, AMissingFileStopsStartUp) {
  EXPECT_THROW(ReadAudioControllerSounds(content.Path()), engine::DataError);
}

TEST(AudioControllerContentTest, TheShippedListHasEveryTypeAndLoopsTheMusic) {
  const auto sounds = ReadAudioControllerSounds(HEARTLINE_CONTENT_DIR);
  // Walks the enum's names rather than the list, so a type added without an entry fails here.
  for (const auto& [type, name] : EnumNames<SoundType>::names) {
    SCOPED_TRACE(std::string(name));
    // Finds the first entry of the type, the same one the controller plays.
    const auto found = std::ranges::find(sounds, type, &AudioController::Sound::type);
    ASSERT_NE(found, sounds.end());
    // Clips are named after their type: BottleSpinning must be Sounds/BottleSpinning.wav.
    EXPECT_EQ(found->clip.path, "Sounds/" + std::string(name) + ".wav");
    // These two must loop and every other type must not, so a looping click fails as well.
    EXPECT_EQ(found->loop, type == SoundType::BackgroundMusic || type == SoundType::BottleSpinning);
  }
}

}  // namespace
