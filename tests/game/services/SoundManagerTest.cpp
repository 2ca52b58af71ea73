// The sound manager through the headless recording backend: the pool (never lending its default
// source, growing with a warning), effects cut at the first frame past their segment, looping
// effects, unknown keys, registration of the atlas tables, and the controller's PlaySound.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "anvil/common/core/ProcessState.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "game/services/SoundManager.h"

using namespace Quenlit::Glyphwell;
using Kind = engine::RecordingAudioBackend::Kind;

namespace {

// Builds a file entry whose clip has the given length and a path made from its name. Each segment
// is a key, a start and an end in seconds within that clip.
AudioFileEntry file(const std::string& name, double length, std::vector<AudioSegmentEntry> segments) {
    AudioFileEntry f;
    f.AudioClip(engine::AudioClip::make(name, length, "audio/" + name + ".ogg"));
    f.m_lstSoundEntries = std::move(segments);
    return f;
}

// An atlas of three effects, a second file repeating one key, and a file of one looping effect
// whose key is its file's name.
std::vector<AudioFileEntry> testAtlas() {
    // The repeated key "short" lasts 0.4 s in the first file and 1 s in the second, so its length
    // alone tells which registration won.
    return {file("Atlas", 5.0, {{"short", 0.0f, 0.4f}, {"mid", 1.0f, 1.5f}, {"long", 2.0f, 3.0f}}),
            file("Other", 2.0, {{"short", 0.0f, 1.0f}, {"other-only", 1.0f, 2.0f}}),
            file("Whir", 1.0, {{"Whir", 0.0f, 1.0f}})};
}

class SoundManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Quenlit::Anvil::Common::Core::resetProcessState();
        engine = std::make_unique<engine::Engine>();
        // The backend is a member of the fixture and the engine gets only its address, so TearDown
        // destroys the engine while the backend still exists.
        engine->setAudioBackend(&audio);
        // The list of sounds being played that some tests look for belongs to the development
        // build.
        engine->application().setDevelopmentBuild(true);
    }
    void TearDown() override {
        engine.reset();
        Quenlit::Anvil::Common::Core::resetProcessState();
    }
    // The scene owns the manager, so the returned pointer ends with the engine. The source count
    // includes the default source, which leaves sources - 1 to lend.
    SoundManager* make(std::int32_t sources, std::vector<AudioFileEntry> files = testAtlas()) {
        return engine->scene()
            .createObject("SoundManager")
            ->addComponent<SoundManager>(std::move(files), sources);
    }
    // Returns copies, so a result kept by a test does not change when later plays are recorded.
    std::vector<engine::RecordingAudioBackend::Event> plays() const {
        std::vector<engine::RecordingAudioBackend::Event> out;
        for (const auto& e : audio.events())
            if (e.kind == Kind::Play) out.push_back(e);
        return out;
    }
    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) engine->step(dt);
    }

    // Declared before the engine, so it listens before SetUp creates one and is still there when
    // the engine goes.
    engine::ConsoleCapture console;
    engine::RecordingAudioBackend audio;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(SoundManagerTest, FirstAdditivePlayOnAFreshManagerWarnsWithCountZeroAndGrowsThePool) {
    // The only source is the default one, so nothing can be lent and the very first effect needs a
    // new source.
    SoundManager* manager = make(1);
    ASSERT_EQ(manager->AllAudioSources().size(), 1u);
    engine::AudioSource* defaultSource = manager->DefaultAudioSource();

    EXPECT_TRUE(manager->Play("short", false));
    // The warning is written before the new sound is entered, which is why it reports 0 here and 1
    // for the second effect.
    EXPECT_TRUE(
        console.contains("Audio source pool exausted, adding a new one, currently being played count: 0"));
    EXPECT_TRUE(console.contains("Total 0 sounds are being played, that are as follows.."));
    ASSERT_EQ(manager->AllAudioSources().size(), 2u);
    ASSERT_EQ(plays().size(), 1u);
    EXPECT_NE(plays()[0].source, defaultSource) << "the default source is never handed out";
    // The added source was lent at once, so only the default one is left in the pool.
    EXPECT_EQ(manager->AudioSourcePool(), std::vector<engine::AudioSource*>{defaultSource});

    // The second play lists the first in the debug build's report.
    console.clear();
    // The pool again holds nothing but the default source, so this play grows it a second time
    // while the first effect is still in the list.
    EXPECT_TRUE(manager->Play("mid", false));
    EXPECT_TRUE(console.contains("currently being played count: 1"));
    EXPECT_TRUE(console.contains("Total 1 sounds are being played, that are as follows.."));
    EXPECT_TRUE(
        console.contains("Audio: 'SoundManager', Clip: 'Atlas', start: 0, Duration: 0.4, Looping: False"));
}

TEST_F(SoundManagerTest, TwoEffectsStartedInOneFrameSoundTogetherOnTwoSources) {
    // One default source and three to lend, enough for two effects.
    SoundManager* manager = make(4);
    frames(1);
    EXPECT_TRUE(manager->Play("short", false));
    EXPECT_TRUE(manager->Play("mid", false));
    // Both plays are read before another frame runs, which shows that the sound starts inside Play
    // and not in the next update.
    const auto started = plays();
    ASSERT_EQ(started.size(), 2u);
    EXPECT_NE(started[0].source, started[1].source);
    EXPECT_DOUBLE_EQ(started[0].time, 0.0);
    EXPECT_DOUBLE_EQ(started[1].time, 1.0) << "a segment plays from its start in the file";
    frames(1);
    EXPECT_TRUE(started[0].source->isPlaying());
    EXPECT_TRUE(started[1].source->isPlaying());
    EXPECT_EQ(manager->SegmentsBeingPlayed().size(), 2u);
    EXPECT_TRUE(console.lines().empty()) << "four sources cover two effects without a warning";
}

// The cut comes at the first frame whose total time reaches 0.4 s. With 0.15 s frames that is the
// third, 0.45 s; at 144 Hz, 57 frames give 0.396 s and the 58th gives 0.403 s.
struct CutCase {
    const char* name;
    double frame;  // seconds
    int framesUntilCut;
};

class SegmentCutTest : public SoundManagerTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(SegmentCutTest, A04SecondSegmentStopsAtTheFirstFrameItHasPlayedAndItsSourceReturnsThatFrame) {
    const CutCase c = GetParam();
    SoundManager* manager = make(3);
    // One frame runs first so that the effect starts at a time other than zero, and its age has to
    // be measured from its own start.
    frames(1, c.frame);
    ASSERT_TRUE(manager->Play("short", false));
    const engine::AudioSource* source = plays().back().source;
    // Runs one frame fewer than the expected count, requiring the sound to be alive after each of
    // them, so an early cut fails as surely as a late one.
    for (int i = 1; i < c.framesUntilCut; ++i) {
        frames(1, c.frame);
        ASSERT_TRUE(source->isPlaying()) << "frame " << i;
        ASSERT_EQ(manager->SegmentsBeingPlayed().size(), 1u) << "frame " << i;
    }
    frames(1, c.frame);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(manager->SegmentsBeingPlayed().empty());
    EXPECT_TRUE(manager->AudioSourcesBeingPlayed().empty());
    EXPECT_EQ(manager->AudioSourcePool().size(), 3u);
    // A returned source is added at the end of the pool, so the others are lent again before it.
    EXPECT_EQ(manager->AudioSourcePool().back(), source) << "back in the pool in the same frame";
}

INSTANTIATE_TEST_SUITE_P(Frames, SegmentCutTest,
                         ::testing::Values(CutCase{"TenthsOfASecond", 0.1, 4},
                                           CutCase{"At60Hz", 1.0 / 60.0, 24}, CutCase{"LongFrames", 0.15, 3},
                                           CutCase{"At144Hz", 1.0 / 144.0, 58}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundManagerTest, ALoopingEffectKeepsItsSourceUntilStoppedByItsFileName) {
    SoundManager* manager = make(3);
    // The key and the clip have the same name here, which lets the test play by key and then ask
    // and stop by file name.
    ASSERT_TRUE(manager->Play("Whir", true));
    const engine::AudioSource* source = plays().back().source;
    EXPECT_TRUE(plays().back().loop);
    frames(300);  // five seconds: five times the clip
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(manager->IsSoundBeingPlayed("Whir"));
    ASSERT_EQ(manager->AudioSourcesBeingPlayed().size(), 1u);
    EXPECT_EQ(manager->AudioSourcesBeingPlayed().front(), source);

    // Stopping silences the source at once, but its entry leaves the list of playing sources only
    // with the next frame, hence the step before that list is checked.
    manager->Stop("Whir");
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(manager->IsSoundBeingPlayed("Whir"));
    frames(1);
    EXPECT_TRUE(manager->AudioSourcesBeingPlayed().empty());

    // Effects of a shared atlas are found by their file's name only.
    ASSERT_TRUE(manager->Play("long", false));
    // Play takes the segment's key while this query compares clip names, so the same effect is not
    // found as "long" but is found as "Atlas".
    EXPECT_FALSE(manager->IsSoundBeingPlayed("long"));
    EXPECT_TRUE(manager->IsSoundBeingPlayed("Atlas"));
}

TEST_F(SoundManagerTest, UnknownAndMiscasedKeysPlayNothingAndLeaveThePoolAsItWas) {
    // With a single source any additive play has to grow the pool, so an unchanged pool shows that
    // the key is looked up before a source is sought.
    SoundManager* manager = make(1);
    const auto pool = manager->AudioSourcePool();
    // "short" is a real key, so the two variants of it show that segment keys are case-sensitive.
    // Each key is tried both on a lent source and on the default one.
    for (const char* key : {"missing", "Short", "SHORT", ""}) {
        EXPECT_FALSE(manager->Play(key, false)) << key;
        EXPECT_FALSE(manager->Play(key, false, false)) << key;
    }
    EXPECT_EQ(manager->AudioSourcePool(), pool);
    EXPECT_EQ(manager->AllAudioSources().size(), 1u);
    EXPECT_TRUE(audio.events().empty());
    EXPECT_TRUE(console.lines().empty()) << "an unknown key is no reason to grow the pool";
}

TEST_F(SoundManagerTest, NonAdditivePlaysCutOffTheDefaultSourceAndAReplayRetimesItsEntry) {
    SoundManager* manager = make(2);
    frames(1);
    // The last argument turns the additive mode off: the effect goes to the default source and
    // replaces whatever that is playing.
    ASSERT_TRUE(manager->Play("long", false, false));
    EXPECT_EQ(plays().back().source, manager->DefaultAudioSource());
    frames(30);  // half a second into the one-second segment
    ASSERT_TRUE(manager->Play("short", false, false));
    ASSERT_EQ(manager->SegmentsBeingPlayed().size(), 1u) << "the same clip on the same source: one entry";
    // The reference points into the manager's list, so it is used only before the frames below can
    // remove the entry.
    const AudioSegmentsBeingPlayed& entry = manager->SegmentsBeingPlayed().front();
    // The start must be that of the replay. With the old start, 0.5 s earlier, the 0.4 s segment
    // would already count as over and be cut in the next frame.
    EXPECT_DOUBLE_EQ(entry.m_fStartTime, engine->time().time());
    EXPECT_FLOAT_EQ(entry.m_fDuration, 0.4f) << "timed by the segment now playing";
    // 23 frames are 0.383 s, still inside the segment; the 24th reaches 0.4 s.
    frames(23);
    EXPECT_TRUE(manager->DefaultAudioSource()->isPlaying());
    frames(1);
    EXPECT_FALSE(manager->DefaultAudioSource()->isPlaying()) << "cut at the replayed segment's end";
    EXPECT_EQ(manager->AudioSourcePool().front(), manager->DefaultAudioSource());
    EXPECT_TRUE(console.lines().empty());
}

TEST_F(SoundManagerTest, AnEntryIsDroppedWhenItsSourceMovesToAnotherClip) {
    SoundManager* manager = make(2);
    ASSERT_TRUE(manager->Play("long", false, false));
    // The source is changed behind the manager's back, so the entry's clip no longer matches the
    // one on the source. The manager has to notice this by itself in its next update.
    manager->DefaultAudioSource()->setClip(engine::AudioClip::make("Elsewhere", 3.0));
    manager->DefaultAudioSource()->play();
    frames(1);
    EXPECT_TRUE(manager->SegmentsBeingPlayed().empty());
    // Stopping the source here would cut off a sound that the manager did not start.
    EXPECT_TRUE(manager->DefaultAudioSource()->isPlaying()) << "the source itself is left alone";
}

TEST_F(SoundManagerTest, RegistrationFollowsTheTablesAndSaysWhatItSkips) {
    std::vector<AudioFileEntry> files = testAtlas();
    // The entry stays in the manager's table but its keys are not registered at start-up.
    files[1].m_bAutoInclude = false;  // "Other" only on request
    AudioFileEntry noClip;
    noClip.m_strEntryKey = "Broken";
    // The entry has a valid segment but no clip, so the missing clip alone is the reason for
    // skipping it.
    noClip.m_lstSoundEntries = {{"broken", 0.0f, 1.0f}};
    files.push_back(noClip);
    SoundManager* manager = make(2, files);
    EXPECT_TRUE(
        console.contains("Audio clip for AudioFileEntry was null, it will be ignored, Key was: Broken"));
    EXPECT_FLOAT_EQ(manager->GetAudioSegmentLength("short"), 0.4f);
    // A length of 0 is the answer for a key that is not registered; no error is raised.
    EXPECT_FLOAT_EQ(manager->GetAudioSegmentLength("other-only"), 0.0f) << "not auto-included";
    EXPECT_FLOAT_EQ(manager->GetAudioSegmentLength("broken"), 0.0f);

    manager->RegisterAtalsByeKey("oTHER");  // file keys ignore case
    EXPECT_FLOAT_EQ(manager->GetAudioSegmentLength("other-only"), 1.0f);
    // The late file also has a "short" of 1 s. The length staying at 0.4 s shows that registering
    // it does not replace the earlier entry.
    EXPECT_FLOAT_EQ(manager->GetAudioSegmentLength("short"), 0.4f) << "the file registered first wins";
    // A key that matches no file is accepted without effect.
    manager->RegisterAtalsByeKey("nothing-like-it");
    // The count covers the three files and the one without a clip: skipping an entry does not
    // remove it from the table.
    EXPECT_EQ(manager->FileEntriesPrivate().size(), 4u);
}

TEST_F(SoundManagerTest, ARepeatedKeyInOneFileStopsTheStartUpRegistrationThere) {
    // The faulty file stands between two good ones, which shows separately what happens to the
    // files before and after it.
    std::vector<AudioFileEntry> files = {file("First", 2.0, {{"one", 0.0f, 1.0f}}),
                                         file("Twice", 2.0, {{"dup", 0.0f, 0.5f}, {"dup", 1.0f, 1.5f}}),
                                         file("Later", 2.0, {{"later", 0.0f, 1.0f}})};
    SoundManager* manager = make(2, files);
    EXPECT_TRUE(console.contains("'Twice' has the key 'dup' more than once"));
    EXPECT_TRUE(manager->Play("one", false));
    // Neither of the two segments can be played, not even the first one listed under the repeated
    // key.
    EXPECT_FALSE(manager->Play("dup", false));
    EXPECT_FALSE(manager->Play("later", false)) << "no file after the broken one is registered";
}

TEST_F(SoundManagerTest, ASecondManagerWarnsAndLeavesTheFirstInCharge) {
    SoundManager* first = make(2);
    // The second manager gets the same table and source count, so its refusal to play comes only
    // from being second.
    auto* second = engine->scene().createObject("Extra")->addComponent<SoundManager>(testAtlas(), 2);
    EXPECT_TRUE(
        console.contains("Multiple instances of Quenlit::Glyphwell::SoundManager was found, this instance "
                         "will be ignored: Extra"));
    EXPECT_EQ(SoundManager::Instance(), first);
    EXPECT_FALSE(second->Play("short", false));
    // An ignored manager does not create its sources, so it has none to play on even for a key in
    // its table.
    EXPECT_TRUE(second->AllAudioSources().empty());
}

// A segment is plain data, so this test runs without the fixture and its engine.
TEST(AudioSegmentEntryTest, CoversAWholeClipAndMovesItsEndWithItsDuration) {
    AudioSegmentEntry whole(engine::AudioClip::make("Chime", 1.25));
    EXPECT_EQ(whole.Key(), "Chime");
    EXPECT_FLOAT_EQ(whole.Start(), 0.0f);
    EXPECT_FLOAT_EQ(whole.End(), 1.25f);
    whole.Start(0.5f);
    // Setting the duration keeps the start and moves the end: 0.5 + 0.25 = 0.75.
    whole.Duration(0.25f);
    EXPECT_FLOAT_EQ(whole.End(), 0.75f);
    const AudioSegmentEntry copy = whole;
    // The copy refers to the same clip object and does not duplicate it.
    EXPECT_EQ(copy.ParentClip(), whole.ParentClip());
    EXPECT_FLOAT_EQ(copy.Duration(), 0.25f);
}

}  // namespace
