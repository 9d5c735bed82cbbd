/*
 * Turns a clip's path and pitch into a decoded chunk, kept in a cache, and starts it on a free
 * mixer channel. The handle returned is noted against that channel, and later calls find their
 * channel by searching those notes. Open has to succeed first: it fills `mix`, the table of
 * functions through which the player and its chunk deleter reach SDL_mixer. That table, the device
 * and `deviceOpen` belong to the process, so a player must be destroyed before Open can give out
 * another.
 */
#include "engine/audio/MixerAudioPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/Resample.h"
#include "engine/audio/SilentAudioPlayer.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

constexpr int SampleRate = 44100;
constexpr int UnitPitch = 100;  // pitch 1 in hundredths
// True from a successful Open until that player's destructor has closed the device.
bool deviceOpen = false;

// SDL_mixer, loaded when a player first opens rather than with the program: it brings some twenty
// libraries of decoders and synthesisers, a third of the start-up of a run that plays no sound
// (headless, automation, the tests).
struct MixerLibrary {
  // decltype takes only the types from the SDL_mixer header and never refers to the functions
  // themselves, so the program needs no link to the library.
  decltype(&Mix_Init) Init;
  decltype(&Mix_Quit) Quit;
  decltype(&Mix_OpenAudioDevice) OpenAudioDevice;
  decltype(&Mix_CloseAudio) CloseAudio;
  decltype(&Mix_QuerySpec) QuerySpec;
  decltype(&Mix_AllocateChannels) AllocateChannels;
  decltype(&Mix_GroupAvailable) GroupAvailable;
  decltype(&Mix_Volume) Volume;
  decltype(&Mix_PlayChannel) PlayChannel;
  decltype(&Mix_HaltChannel) HaltChannel;
  decltype(&Mix_Playing) Playing;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
  decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW;
  decltype(&Mix_FreeChunk) FreeChunk;
};

// Stores the symbol with the type of the field it is given. The compiler cannot check that name
// and field belong together, so a wrong pair compiles and fails only when called.
template <class Function>
bool Resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

// The library, once loaded; nullptr (and why, in `error`) when it cannot be.
const MixerLibrary* LoadMixer(std::string& error) {
  // A failed load leaves `library` null, so the next call tries again from the start. The table
  // may then be half filled, but its address is returned only after every symbol was found.
  static MixerLibrary mixer{};
  static void* library = nullptr;
  if (library) return &mixer;
  // RTLD_NOW makes an unresolved function in the library fail here, where it can be reported, and
  // not at some later call. RTLD_LOCAL keeps its symbols out of the lookups of libraries loaded
  // afterwards.
  void* opened = dlopen(HEARTLINE_MIXER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (!opened) {
    error = dlerror();
    return nullptr;
  }
  // The chain stops at the first missing symbol, so the dlerror text read below is about that one.
  const bool resolved =
      Resolve(opened, "Mix_Init", mixer.Init) && Resolve(opened, "Mix_Quit", mixer.Quit) &&
      Resolve(opened, "Mix_OpenAudioDevice", mixer.OpenAudioDevice) &&
      Resolve(opened, "Mix_CloseAudio", mixer.CloseAudio) && Resolve(opened, "Mix_QuerySpec", mixer.QuerySpec) &&
      Resolve(opened, "Mix_AllocateChannels", mixer.AllocateChannels) &&
      Resolve(opened, "Mix_GroupAvailable", mixer.GroupAvailable) && Resolve(opened, "Mix_Volume", mixer.Volume) &&
      Resolve(opened, "Mix_PlayChannel", mixer.PlayChannel) && Resolve(opened, "Mix_HaltChannel", mixer.HaltChannel) &&
      Resolve(opened, "Mix_Playing", mixer.Playing) && Resolve(opened, "Mix_LoadWAV_RW", mixer.LoadWAV_RW) &&
      Resolve(opened, "Mix_QuickLoad_RAW", mixer.QuickLoad_RAW) && Resolve(opened, "Mix_FreeChunk", mixer.FreeChunk);
  if (!resolved) {
    // Read before dlclose, which may replace the message.
    error = dlerror();
    dlclose(opened);
    return nullptr;
  }
  library = opened;  // kept for the process: chunks and the device outlive any one player
  return &mixer;
}

const MixerLibrary* mix = nullptr;  // set by Open, before any player exists

// Frees through `mix`, so a chunk must be released while the library is loaded. For a chunk made
// by QuickLoad_RAW this frees only the Mix_Chunk, not the samples it points to.
struct ChunkDeleter {
  void operator()(Mix_Chunk* chunk) const { mix->FreeChunk(chunk); }
};

// Empty when the device opened, else why not. Only the sample format is fixed: the rate and the
// channel count are the device's, and SDL_mixer converts every clip to them as it loads.
std::string OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
  mix->Init(MIX_INIT_OGG);  // WAV needs no decoder; without the OGG one only OGG clips fail
  // The null name asks for the default device. A buffer of 1024 frames is about 23 ms at 44100 Hz.
  if (mix->OpenAudioDevice(SampleRate, AUDIO_S16SYS, 2, 1024, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) == 0) {
    return {};
  }
  // Copied before the shutdown calls, which may change SDL's error text. They undo the steps
  // above, so that OpenDevice can be called again with another driver.
  std::string reason = Mix_GetError();
  mix->Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return reason;
}

// Pitch in whole hundredths, the form used in cache keys: 1.257 gives 126, 1.004 gives 100 and
// shares the original clip, 9 gives 400. NaN is caught first because clamp would let it through to
// lround, which has no defined result for it.
int PitchStep(float pitch) {
  if (std::isnan(pitch)) return UnitPitch;
  return static_cast<int>(std::lround(std::clamp(pitch, 0.25f, 4.f) * UnitPitch));
}

// Scales 0..1 to SDL_mixer's 0..128: 0.5 gives 64, and 3 is cut to 128.
int MixerVolume(float volume) {
  if (!(volume > 0)) return 0;  // NaN too
  return static_cast<int>(std::lround(std::min(volume, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace

// Member order matters: the chunk of a resampled copy points into `pcm`, and being declared last
// it is destroyed first. `pcm` must not be resized once the chunk exists.
struct MixerAudioPlayer::Sound {
  std::vector<Sint16> pcm;  // the samples of a resampled copy; SDL_mixer owns a loaded clip's
  std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
};

std::unique_ptr<MixerAudioPlayer> MixerAudioPlayer::Open(std::filesystem::path contentDir) {
  if (deviceOpen) {
    Log::Warning("Audio not opened: another player holds the device");
    return nullptr;
  }
  if (std::string error; !(mix = LoadMixer(error))) {
    Log::Warning(fmt::format("Audio not available (SDL_mixer not loaded: {}): sounds are off", error));
    return nullptr;
  }
  if (const std::string reason = OpenDevice(); !reason.empty()) {
    // SDL reads the hint while the audio subsystem starts, inside OpenDevice, so it can be reset
    // straight afterwards. The override priority makes it win over an SDL_AUDIODRIVER environment
    // variable.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const std::string dummyReason = OpenDevice();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!dummyReason.empty()) {
      Log::Warning(
          fmt::format("Audio not available ({}; dummy driver: {}): sounds are off", reason, dummyReason));
      return nullptr;
    }
    Log::Warning(fmt::format("No audio device ({}): sounds play on the silent dummy driver", reason));
  }
  int frequency = 0;
  Uint16 format = 0;
  int outputChannels = 0;
  // The device may have been opened with another channel count than the 2 requested, and Resample
  // needs the real one to cut the samples into frames.
  mix->QuerySpec(&frequency, &format, &outputChannels);
  // The same number sizes `_owners`, so a mixer channel is also a valid index there.
  mix->AllocateChannels(Channels);
  deviceOpen = true;
  // The constructor is private, out of make_unique's reach.
  return std::unique_ptr<MixerAudioPlayer>(new MixerAudioPlayer(std::move(contentDir), outputChannels));
}

MixerAudioPlayer::MixerAudioPlayer(std::filesystem::path contentDir, int outputChannels)
    : _contentDir(std::move(contentDir)), _outputChannels(outputChannels), _owners(Channels) {}

// The order matters: channels are halted so that no chunk is freed while playing, and the chunks
// go before the mixer closes. `deviceOpen` is cleared last, when the device is free again.
MixerAudioPlayer::~MixerAudioPlayer() {
  mix->HaltChannel(-1);
  _sounds.clear();
  mix->CloseAudio();
  mix->Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  deviceOpen = false;
}

AudioHandle MixerAudioPlayer::Play(const AudioClip& clip, float volume, bool loop, float pitch) {
  Mix_Chunk* chunk = Chunk(clip.path, PitchStep(pitch));
  if (!chunk) return {};
  // The first idle channel of them all, or -1. A playing sound is never cut off to make room.
  const int channel = mix->GroupAvailable(-1);
  if (channel < 0) {
    Log::Warning("Sound not played, every channel is busy: " + clip.path);
    return {};
  }
  mix->Volume(channel, MixerVolume(volume));  // before it starts, so no frame plays at the old volume
  // The argument counts repeats after the first pass: -1 repeats forever, 0 plays once.
  if (mix->PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    Log::Error(fmt::format("Sound not played: {} ({})", clip.path, Mix_GetError()));
    return {};
  }
  // Replacing the old owner is what makes the handle of an earlier, finished playback unknown. Ids
  // start at 1, since 0 marks the invalid handle.
  _owners[channel] = AudioHandle{++_lastId};
  return _owners[channel];
}

// A clip that ended by itself still owns its channel until the next Play there, and halting an
// idle channel does no harm.
void MixerAudioPlayer::Stop(AudioHandle handle) {
  if (const int channel = ChannelOf(handle); channel >= 0) {
    mix->HaltChannel(channel);
    _owners[channel] = {};
  }
}

void MixerAudioPlayer::StopAll() {
  mix->HaltChannel(-1);
  std::fill(_owners.begin(), _owners.end(), AudioHandle{});
}

void MixerAudioPlayer::SetVolume(AudioHandle handle, float volume) {
  if (const int channel = ChannelOf(handle); channel >= 0) mix->Volume(channel, MixerVolume(volume));
}

// Owning a channel is not enough, because the owner stays noted after its clip has run out; the
// mixer is asked as well.
bool MixerAudioPlayer::IsPlaying(AudioHandle handle) const {
  const int channel = ChannelOf(handle);
  return channel >= 0 && mix->Playing(channel) != 0;
}

// The validity test has to come first: unused channels hold the default handle, so a search for
// that one would find a channel nobody owns.
int MixerAudioPlayer::ChannelOf(AudioHandle handle) const {
  if (!handle.IsValid()) return -1;
  const auto found = std::find(_owners.begin(), _owners.end(), handle);
  return found == _owners.end() ? -1 : static_cast<int>(found - _owners.begin());
}

// Finds or makes the chunk for one pitch. For step 150 it calls itself with 100, which loads and
// caches the original, then stores the resampled copy under its own key. A failure is stored as
// null, so the file is not read again. Entries stay until the destructor, which keeps the returned
// pointer valid while a channel plays it.
Mix_Chunk* MixerAudioPlayer::Chunk(const std::string& path, int pitchStep) {
  const SoundKey key{path, pitchStep};
  auto found = _sounds.find(key);
  if (found == _sounds.end()) {
    std::unique_ptr<Sound> sound;
    if (pitchStep == UnitPitch) {
      sound = Load(path);
    } else if (const Mix_Chunk* original = Chunk(path, UnitPitch)) {
      sound = Resample(*original, pitchStep);
    }
    found = _sounds.emplace(key, std::move(sound)).first;
  }
  return found->second ? found->second->chunk.get() : nullptr;
}

std::unique_ptr<MixerAudioPlayer::Sound> MixerAudioPlayer::Load(const std::string& path) const {
  SDL_RWops* file = SDL_RWFromFile((_contentDir / path).string().c_str(), "rb");
  // The 1 hands the file over: SDL_mixer closes it whether or not decoding succeeds.
  Mix_Chunk* chunk = file ? mix->LoadWAV_RW(file, 1) : nullptr;
  if (!chunk) {
    Log::Error(fmt::format("Sound not loaded: {} ({})", path, Mix_GetError()));
    return nullptr;
  }
  auto sound = std::make_unique<Sound>();
  sound->chunk.reset(chunk);
  return sound;
}

std::unique_ptr<MixerAudioPlayer::Sound> MixerAudioPlayer::Resample(const Mix_Chunk& original,
                                                                    int pitchStep) const {
  // `alen` counts bytes, and the loader has already converted the clip to the device's 16-bit
  // format. The copy gives ResamplePcm properly typed samples instead of a cast byte buffer.
  std::vector<Sint16> samples(original.alen / sizeof(Sint16));
  std::memcpy(samples.data(), original.abuf, samples.size() * sizeof(Sint16));
  auto sound = std::make_unique<Sound>();
  sound->pcm = ResamplePcm(samples, static_cast<std::size_t>(_outputChannels),
                           pitchStep / static_cast<double>(UnitPitch));
  if (sound->pcm.empty())
    sound->pcm.resize(static_cast<std::size_t>(_outputChannels));  // SDL_mixer refuses no samples
  // QuickLoad_RAW does not copy the samples, so `pcm` has to live as long as the chunk.
  sound->chunk.reset(mix->QuickLoad_RAW(reinterpret_cast<Uint8*>(sound->pcm.data()),
                                       static_cast<Uint32>(sound->pcm.size() * sizeof(Sint16))));
  return sound;
}

std::unique_ptr<AudioPlayer> OpenAudioPlayer(const std::filesystem::path& contentDir) {
  if (auto mixer = MixerAudioPlayer::Open(contentDir)) return mixer;
  return std::make_unique<SilentAudioPlayer>();
}

}  // namespace engine
