#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/core/Log.h"
#include "platform/sound/SdlMixerBackend.h"
#include "platform/sound/SoundManager.h"
#include "platform/store/Store.h"

namespace fs = std::filesystem;
using platform::LogCapture;
using platform::Value;
using namespace platform::sound;
using platform::store::Stores;

namespace {

// A mono 8-bit WAV of silence. Long enough that no play ends by itself
// while a test runs on the real mixer.
std::vector<std::uint8_t> wavBytes(double seconds = 30.0) {
    const std::uint32_t rate = 44100;  // the mixer's own rate: no resampling
    const auto n = static_cast<std::uint32_t>(seconds * rate);
    std::vector<std::uint8_t> b(44 + n, 128);
    std::size_t at = 0;
    auto text = [&](const char* s) { for (int i = 0; i < 4; ++i) b[at++] = static_cast<std::uint8_t>(s[i]); };
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b[at++] = static_cast<std::uint8_t>(v >> (8 * i)); };
    auto u16 = [&](std::uint16_t v) { b[at++] = v & 0xff; b[at++] = static_cast<std::uint8_t>(v >> 8); };
    text("RIFF"); u32(36 + n); text("WAVE");
    text("fmt "); u32(16); u16(1); u16(1); u32(rate); u32(rate); u16(1); u16(8);
    text("data"); u32(n);
    return b;
}

std::shared_ptr<Sound> testSound(const std::string& name = "tone") { return Sound::fromBytes(wavBytes(), name); }

// A mixer whose voices end only when the test says so.
class ScriptedMixer : public MixerBackend {
public:
    struct VoiceState {
        bool active = false, looped = false, held = false;
        double volume = 0;
    };
    std::map<int, VoiceState> voices;

    bool open() override { _session = nextSession(); return true; }
    void close() override { voices.clear(); }
    const std::string& error() const override { return _error; }
    std::uint64_t session() const override { return _session; }
    std::shared_ptr<const void> decode(const std::vector<std::uint8_t>& bytes) override {
        return std::make_shared<std::vector<std::uint8_t>>(bytes);
    }
    int start(const std::shared_ptr<const void>&, bool looped, double volume, bool held) override {
        int v = 0;
        while (voices[v].active) ++v;
        voices[v] = {true, looped, held, volume};
        return v;
    }
    void stop(int v) override { voices[v].active = false; }
    void setHeld(int v, bool held) override { voices[v].held = held; }
    void setVolume(int v, double volume) override { voices[v].volume = volume; }
    bool isActive(int v) const override { return voices.count(v) && voices.at(v).active; }
    // The voice reaches its end.
    void finish(int v) { voices[v].active = false; }

private:
    std::string _error;
    std::uint64_t _session = 0;
};

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::string tmpl = (fs::temp_directory_path() / "qd-sound-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        restart();
    }
    void TearDown() override {
        SoundManager::resetForTests();
        SoundManager::setBackendForTests(nullptr);
        Stores::resetForTests();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // A new start of the program: a new sound manager, the same stores on disk.
    SoundManager& restart() {
        SoundManager::resetForTests();
        Stores::resetForTests();
        Stores::instance().setDataDirectory(dir.string());
        return SoundManager::instance();
    }
    // The groups as the game sets them up.
    SoundManager& setUpGroups() {
        auto& sm = SoundManager::instance();
        sm.group("music").setMuteId("music");
        for (const char* sub : {"common", "Map", "Minigame"}) sm.group("sounds").group(sub).setMuteId("sounds");
        return sm;
    }
    SoundGroup& sub(const char* name) { return SoundManager::instance().group("sounds").group(name); }

    fs::path dir;
};

TEST_F(SoundTest, RealMixerOpensOnTheDummyDriver) { EXPECT_TRUE(SoundManager::instance().hasDevice()); }

TEST_F(SoundTest, StoppingOrRemovingOneSubgroupLeavesTheOthers) {
    auto& sm = setUpGroups();
    for (const char* g : {"common", "Map", "Minigame"}) {
        sub(g).addSound("fx", testSound());
        ASSERT_TRUE(sub(g).play("fx").isValid()) << g;
    }
    EXPECT_EQ(sm.group("sounds").instanceCount(), 3u);

    sub("Map").stopAll();
    EXPECT_EQ(sub("Map").instanceCount(), 0u);
    EXPECT_EQ(sub("common").instanceCount("fx"), 1u);
    EXPECT_EQ(sub("Minigame").instanceCount("fx"), 1u);
    EXPECT_TRUE(sub("Map").hasSound("fx"));

    sub("Minigame").removeAll();
    EXPECT_FALSE(sub("Minigame").hasSound("fx"));
    EXPECT_FALSE(sub("Minigame").isPlaying("fx"));
    EXPECT_TRUE(sub("common").isPlaying("fx"));
    EXPECT_FALSE(sub("Minigame").play("fx").isValid());

    // Removing the parent's sounds reaches into every subgroup, but the
    // subgroups and their mute ids stay.
    sm.group("sounds").removeAll();
    EXPECT_EQ(sm.instanceCount(), 0u);
    EXPECT_FALSE(sub("common").hasSound("fx"));
    EXPECT_EQ(sm.findGroup("sounds/common"), &sub("common"));
    EXPECT_EQ(sub("common").muteId(), "sounds");
}

TEST_F(SoundTest, InstancesOfOneSoundOverlapAndStopOneByOne) {
    auto& fx = sub("Minigame");
    fx.addSound("deal", testSound());
    // More plays at once than the mixer has channels at the start.
    std::vector<SoundInstance> plays;
    for (int i = 0; i < 40; ++i) plays.push_back(fx.play("deal"));
    for (const auto& p : plays) ASSERT_TRUE(p.isPlaying());
    EXPECT_EQ(fx.instanceCount("deal"), 40u);
    EXPECT_NE(plays[0].id(), plays[1].id());

    plays[3].stop();
    EXPECT_FALSE(plays[3].isPlaying());
    EXPECT_TRUE(plays[4].isPlaying());
    EXPECT_EQ(fx.instanceCount("deal"), 39u);

    // A replaced sound stops the plays of the old one.
    fx.addSound("deal", testSound());
    EXPECT_EQ(fx.instanceCount("deal"), 0u);
    EXPECT_FALSE(plays[0].isPlaying());
}

TEST_F(SoundTest, PauseAndResumeOfEverything) {
    auto& sm = setUpGroups();
    sm.group("music").addSound("theme", testSound());
    sub("common").addSound("click", testSound());
    auto music = sm.group("music").loop("theme");
    auto click = sub("common").play("click");

    sm.pauseAll();
    EXPECT_TRUE(music.isHeld());
    EXPECT_TRUE(click.isHeld());
    EXPECT_TRUE(click.isPlaying());  // held, not ended
    auto late = sub("common").play("click");
    EXPECT_TRUE(late.isHeld());

    sm.resumeAll();
    for (const auto* s : {&music, &click, &late}) EXPECT_FALSE(s->isHeld());

    // A group paused on its own is let go by the resume of everything too.
    sub("common").pause();
    EXPECT_TRUE(click.isHeld());
    EXPECT_FALSE(music.isHeld());
    sm.resumeAll();
    EXPECT_FALSE(click.isHeld());
}

TEST_F(SoundTest, MutingAnIdMutesEveryGroupCarryingIt) {
    auto& sm = setUpGroups();
    sm.group("music").addSound("theme", testSound());
    for (const char* g : {"common", "Map", "Minigame"}) sub(g).addSound("fx", testSound());
    auto music = sm.group("music").loop("theme");
    auto mapFx = sub("Map").play("fx");

    sub("common").setMuted(true);  // through one group: the whole id
    for (const char* g : {"common", "Map", "Minigame"}) EXPECT_TRUE(sub(g).isMuted()) << g;
    EXPECT_TRUE(sm.isMuted("sounds"));
    EXPECT_FALSE(mapFx.isPlaying());            // a sounding effect stops
    EXPECT_FALSE(sub("Minigame").play("fx").isValid());  // and none starts
    EXPECT_FALSE(music.isHeld());               // the music goes on

    // Muted music keeps its place and goes on from there.
    sm.setMuted("music", true);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(music.isHeld());
    sm.setMuted("music", false);
    EXPECT_FALSE(music.isHeld());

    // A loop started while muted waits for the unmute.
    sm.setMuted("music", true);
    sm.group("music").stopAll();
    auto next = sm.group("music").loop("theme");
    EXPECT_TRUE(next.isValid());
    EXPECT_TRUE(next.isHeld());

    // Pause and mute hold together: the music waits for both to end.
    sm.pauseAll();
    sm.setMuted("music", false);
    EXPECT_TRUE(next.isHeld());
    sm.resumeAll();
    EXPECT_FALSE(next.isHeld());
    sm.setMuted("sounds", false);
    EXPECT_TRUE(sub("Map").play("fx").isValid());
}

TEST_F(SoundTest, MuteStatesAreRestoredAfterARestartOnlyOnceSaved) {
    {
        auto& sm = setUpGroups();
        ASSERT_TRUE(sm.restoreMuteStates());
        sm.setMuted("music", true);
    }
    // Not saved: the next start knows nothing of it.
    restart();
    auto& second = setUpGroups();
    ASSERT_TRUE(second.restoreMuteStates());
    EXPECT_FALSE(second.group("music").isMuted());
    second.setMuted("music", true);
    ASSERT_TRUE(second.saveMuteStates());

    restart();
    auto& third = SoundManager::instance();
    // Groups set up before or after the restore both follow the record.
    third.group("music").setMuteId("music");
    ASSERT_TRUE(third.restoreMuteStates());
    sub("Map").setMuteId("sounds");
    EXPECT_TRUE(third.group("music").isMuted());
    EXPECT_FALSE(sub("Map").isMuted());
}

TEST_F(SoundTest, UnreadableMuteRecordsAreSkipped) {
    auto store = Stores::instance().open(SoundManager::DEFAULT_MUTE_STORE);
    store->set("muted", Value::object({{"music", "yes"}, {"sounds", true}}));
    ASSERT_TRUE(store->flush());
    auto& sm = restart();
    LogCapture log;
    EXPECT_TRUE(sm.restoreMuteStates());
    EXPECT_FALSE(sm.isMuted("music"));
    EXPECT_TRUE(sm.isMuted("sounds"));
    EXPECT_TRUE(log.contains("'music'"));
}

TEST_F(SoundTest, MissingDeviceLogsOnceAndPlaysNothing) {
    SoundManager::setBackendForTests(std::make_shared<SdlMixerBackend>("no-such-driver"));
    LogCapture log;
    auto& sm = restart();
    setUpGroups();
    EXPECT_FALSE(sm.hasDevice());
    sm.group("music").addSound("theme", testSound());
    EXPECT_FALSE(sm.group("music").loop("theme").isValid());
    EXPECT_FALSE(sm.group("music").play("theme").isValid());
    EXPECT_EQ(sm.instanceCount(), 0u);
    std::size_t warnings = 0;
    for (const auto& l : log.lines()) warnings += l.channel == "sound";
    EXPECT_EQ(warnings, 1u) << log.joined();

    // The mute bookkeeping still works without a device.
    ASSERT_TRUE(sm.restoreMuteStates());
    sm.setMuted("sounds", true);
    EXPECT_TRUE(sub("common").isMuted());
    EXPECT_TRUE(sm.saveMuteStates());
}

TEST_F(SoundTest, SoundDataThatCannotBeDecodedPlaysNothing) {
    LogCapture log;
    auto& fx = sub("common");
    fx.addSound("broken", Sound::fromBytes({'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o'}, "broken.mp3"));
    EXPECT_FALSE(fx.play("broken").isValid());
    EXPECT_FALSE(fx.play("broken").isValid());
    EXPECT_TRUE(log.contains("broken.mp3"));
    EXPECT_EQ(Sound::fromFile((dir / "missing.mp3").string()), nullptr);
    EXPECT_EQ(Sound::fromBytes({}), nullptr);
}

TEST_F(SoundTest, GeneratedMp3AssetsPlay) {
    // The game's sounds are MP3 files; any one of those the build generated.
    std::vector<fs::path> mp3s;
    for (const auto& e : fs::recursive_directory_iterator(QD_TEST_APP_DIR))
        if (e.path().extension() == ".mp3") mp3s.push_back(e.path());
    ASSERT_FALSE(mp3s.empty());
    std::sort(mp3s.begin(), mp3s.end());
    auto sound = Sound::fromFile(mp3s.front().string());
    ASSERT_NE(sound, nullptr);
    LogCapture log;
    sub("common").addSound("asset", sound);
    EXPECT_TRUE(sub("common").loop("asset").isPlaying()) << mp3s.front() << log.joined();
}

class ScriptedSoundTest : public SoundTest {
protected:
    void SetUp() override {
        mixer = std::make_shared<ScriptedMixer>();
        SoundManager::setBackendForTests(mixer);
        SoundTest::SetUp();
    }
    std::shared_ptr<ScriptedMixer> mixer;
};

TEST_F(ScriptedSoundTest, AnEndedPlayIsForgottenAndItsVoiceGivenOut) {
    auto& fx = sub("Minigame");
    fx.addSound("match", testSound());
    auto first = fx.play("match");
    auto second = fx.play("match");
    ASSERT_EQ(fx.instanceCount("match"), 2u);

    mixer->finish(0);
    EXPECT_FALSE(first.isPlaying());
    EXPECT_TRUE(second.isPlaying());
    EXPECT_EQ(fx.instanceCount("match"), 1u);

    // The next play takes the freed voice; the old handle must not reach it.
    auto third = fx.play("match");
    ASSERT_TRUE(mixer->voices[0].active);
    first.stop();
    EXPECT_TRUE(third.isPlaying());
    EXPECT_TRUE(mixer->voices[0].active);
}

TEST_F(ScriptedSoundTest, VolumesMultiplyDownTheGroups) {
    auto& sm = SoundManager::instance();
    sm.group("sounds").setVolume(0.5);
    sub("Map").setVolume(0.5);
    sub("Map").addSound("tab", testSound());
    auto play = sub("Map").play("tab", 0.8);
    EXPECT_DOUBLE_EQ(mixer->voices[0].volume, 0.2);
    sm.group("sounds").setVolume(1.0);
    EXPECT_DOUBLE_EQ(mixer->voices[0].volume, 0.4);
    play.setVolume(2.0);  // clamped
    EXPECT_DOUBLE_EQ(mixer->voices[0].volume, 0.5);
}

}  // namespace
