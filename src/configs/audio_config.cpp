/*
 * Reads the music and the sound sources from a JSON file and turns each into a template object
 * that playing sources are copied from. Load works in two phases: all members are first read and
 * checked into SourceEntry values, and only then does Clips open the audio files. A malformed
 * member therefore throws, while a clip that cannot be loaded is logged and leaves a null
 * template, for the music as well as for a kind of sound.
 */
#include "configs/audio_config.h"

#include <locale>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "configs/config_error.h"
#include "configs/json_asset.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source_component.h"
#include "platform/core/log.h"

namespace Configs {

namespace {

using Kiln::AudioMixerGroup;
using Services::Audio::AudioSourceType;

// The number as written in the file ("1.5", not "1.500000").
std::string Text(const JsonValue& number) {
  std::ostringstream text;
  // Keeps the decimal point a dot whatever the global locale is.
  text.imbue(std::locale::classic());
  text << number.Float();
  return text.str();
}

// Matching is exact, so "music" is rejected. Fail throws, which is why no return follows it.
AudioMixerGroup GroupOf(const JsonValue& value) {
  const std::string name = value.String();
  if (name == "Music") return AudioMixerGroup::Music;
  if (name == "SFX") return AudioMixerGroup::SFX;
  value.Fail("expected \"Music\" or \"SFX\", found \"" + name + "\"");
}

// Clips by their path under the assets folder, each loaded once; none for one that failed.
class Clips {
 public:
  Clips(std::string file, std::filesystem::path assetsDir) : _file(std::move(file)), _assetsDir(std::move(assetsDir)) {}

  // A failed clip is cached as null, so it is not tried again. The error is still logged for each
  // source that uses it, because the check sits outside the lookup branch.
  std::shared_ptr<const Kiln::AudioClip> Load(const std::string& clip, const std::string& user) {
    auto found = _loaded.find(clip);
    if (found == _loaded.end()) {
      std::shared_ptr<const Kiln::AudioClip> loaded;
      // Only AudioClipError counts as a missing sound; other exceptions leave Load.
      try {
        loaded = Kiln::AudioClip::LoadWav(_assetsDir / clip);
      } catch (const Kiln::AudioClipError& error) {
        _errors.emplace(clip, error.what());
      }
      found = _loaded.emplace(clip, std::move(loaded)).first;
    }
    if (!found->second) {
      Kiln::Log::Error(_file + ": clip \"" + clip + "\" of " + user + " cannot be loaded (" + _errors[clip] +
                           "); " + user + " plays no sound");
    }
    return found->second;
  }

 private:
  std::string _file;
  std::filesystem::path _assetsDir;
  // Keyed by the path as written in the file, so two spellings of one path are loaded separately.
  std::map<std::string, std::shared_ptr<const Kiln::AudioClip>> _loaded;
  // The message of each caught failure, kept so that later users of the same clip can log it too.
  std::map<std::string, std::string> _errors;
};

// What one source's members say, read before any clip is loaded, so that a malformed file fails
// the same way whether its clips exist or not.
struct SourceEntry {
  std::string name;
  Kiln::AudioSource settings;
  std::string clip;
};

// Checks clip, group, volume, pitch and loop in that order, and the first bad one ends the read.
// PathInside is called for its check alone; the entry keeps the clip path as written.
SourceEntry ReadSource(const JsonValue& source, std::string name, bool playOnAwake,
                       const std::filesystem::path& assetsDir, const std::shared_ptr<Kiln::AudioSystem>& audio) {
  SourceEntry entry{std::move(name), Kiln::AudioSource(audio), source.Member("clip").String()};
  // Clips live in the assets folder; a path that climbs out of it is an authoring error.
  source.Member("clip").PathInside(assetsDir);
  entry.settings.SetGroup(GroupOf(source.Member("group")));
  const JsonValue volume = source.Member("volume");
  // Both ends are allowed: 0 and 1 pass, while 1.2 fails with "found 1.2".
  if (volume.Float() < 0.0f || volume.Float() > 1.0f)
    volume.Fail("expected a volume within 0..1, found " + Text(volume));
  entry.settings.SetVolume(volume.Float());
  const JsonValue pitch = source.Member("pitch");
  // The negated comparison also rejects NaN, which a test for `<= 0` would let through.
  if (!(pitch.Float() > 0.0f)) pitch.Fail("expected a pitch above 0, found " + Text(pitch));
  entry.settings.SetPitch(pitch.Float());
  entry.settings.SetLoop(source.Member("loop").Bool());
  // Not a member of the file: Load passes true for the music and false for the other sources.
  entry.settings.SetPlayOnAwake(playOnAwake);
  return entry;
}

// The entry's template; none when its clip cannot be loaded.
std::shared_ptr<const Kiln::GameObject> Build(SourceEntry& entry, Clips& clips) {
  auto clip = clips.Load(entry.clip, entry.name);
  if (!clip) return nullptr;
  // The clip has to be set before MakeTemplate, which builds the component from these settings.
  entry.settings.SetClip(std::move(clip));
  return AudioConfig::MakeTemplate(entry.name, entry.settings);
}

}  // namespace

AudioConfig::AudioConfig(std::shared_ptr<Kiln::AudioSystem> audio, std::vector<AudioSourceItem> audioSources,
                         std::shared_ptr<const Kiln::GameObject> music)
    : _audio(std::move(audio)), _audioSources(std::move(audioSources)), _music(std::move(music)) {}

std::shared_ptr<AudioConfig> AudioConfig::Load(const std::filesystem::path& file,
                                               const std::filesystem::path& assetsDir,
                                               std::shared_ptr<Kiln::AudioSystem> audio) {
  const JsonAsset asset = JsonAsset::Load(file);
  const JsonValue root = asset.Root();
  root.ExpectOnlyMembers({"music", "audioSources"});

  const JsonValue music = root.Member("music");
  music.ExpectOnlyMembers({"clip", "group", "volume", "pitch", "loop"});
  // The music has no "type" member, so its name for the template and for log messages is given
  // here.
  SourceEntry musicEntry = ReadSource(music, "Music", true, assetsDir, audio);

  const std::vector<JsonValue> values = root.Member("audioSources").Array();
  std::vector<std::pair<AudioSourceType, SourceEntry>> entries;
  for (size_t i = 0; i < values.size(); ++i) {
    const JsonValue& item = values[i];
    item.ExpectOnlyMembers({"type", "clip", "group", "volume", "pitch", "loop"});
    const JsonValue typeName = item.Member("type");
    AudioSourceType type{};
    if (!Services::Audio::ParseAudioSourceType(typeName.String(), type)) {
      typeName.Fail("expected a kind of sound (WaterSplash0..WaterSplash6, BallExplosion0..BallExplosion3, InterfaceTap, Launch, WinJingle, LoseSting, StarPop), found \"" +
                    typeName.String() + "\"");
    }
    // Repeated types are accepted: two "Launch" entries become two items, in file order.
    entries.emplace_back(type, ReadSource(item, Services::Audio::AudioSourceTypeName(type), false, assetsDir, audio));
  }

  // One cache serves the whole load, so the music and the sources share a clip they both name.
  Clips clips(file.string(), assetsDir);
  auto musicTemplate = Build(musicEntry, clips);
  std::vector<AudioSourceItem> items;
  // A null template is pushed as well, so the result has one item per listed entry.
  for (auto& [type, entry] : entries) items.push_back({type, Build(entry, clips)});
  // The audio system is moved only now, since ReadSource needed it for every entry above.
  return std::make_shared<AudioConfig>(std::move(audio), std::move(items), std::move(musicTemplate));
}

std::shared_ptr<const Kiln::GameObject> AudioConfig::MakeTemplate(const std::string& name,
                                                                      const Kiln::AudioSource& source) {
  std::shared_ptr<Kiln::GameObject> prototype = Kiln::GameObject::CreateTemplate(name);
  prototype->AddComponent<Kiln::AudioSourceComponent>(source);
  return prototype;
}

}  // namespace Configs
