/*
 * Turns the audio atlas table into a clip list and two persistent scene objects. LoadTable comes
 * first, because its table feeds both AudioList and Build; it reports failure through an empty
 * result and a message in the error argument, and creates nothing on the scene.
 */
#include "game/scene/AudioScene.h"

#include "engine/GameObject.h"
#include "game/services/BGMusic.h"
#include "game/services/SoundManager.h"

namespace Quenlit::Glyphwell::Scene {

std::optional<AudioAtlasTable> AudioScene::LoadTable(const engine::Resources& resources, std::string& error,
                                                     const AudioLook& look) {
    // A table of a few dozen effects is a few kilobytes of shallow JSON.
    static constexpr engine::FileKind kAudioListFile{"audio atlas table", std::size_t(1) << 20, 8};
    // The kind caps the file at 1 MiB (1 << 20 bytes).
    const engine::FileRead read = resources.readText(look.tableResource, kAudioListFile);
    if (read.missing()) {
        error = std::string("no audio atlas table (") + look.tableResource + ")";
        return std::nullopt;
    }
    if (!read.ok()) {
        error = std::string("the audio atlas table ") + look.tableResource + " " + read.reason;
        return std::nullopt;
    }
    auto table = AudioAtlasTable::Read(read.bytes, error);
    // The right-hand side is built in full before the assignment, so the parser's reason survives
    // inside the longer message.
    if (!table) error = std::string("the audio atlas table ") + look.tableResource + " is refused: " + error;
    return table;
}

std::vector<engine::AudioClipPtr> AudioScene::AudioList(const AudioAtlasTable& table) {
    // Starts from a copy of the music clips, so music comes first and the table stays unchanged.
    // Duplicates are not removed.
    std::vector<engine::AudioClipPtr> clips = table.music;
    for (const AudioFileEntry& file : table.files) clips.push_back(file.m_audioClip);
    return clips;
}

AudioSceneObjects AudioScene::Build(engine::Engine& engine, const AudioAtlasTable& table,
                                    const AudioLook& look) {
    AudioSceneObjects objects;
    engine::GameObject* sounds = engine.scene().createObject("SoundManager");
    sounds->setDontDestroyOnLoad(true);
    objects.soundManager = sounds->addComponent<SoundManager>(table.files, look.initialAudioSources);

    engine::GameObject* musicObject = engine.scene().createObject("BGMusic");
    musicObject->setDontDestroyOnLoad(true);
    // The source has to exist first, because BGMusic receives it on construction. With
    // play-on-awake off, the music does not start merely because the object was created.
    auto* source = musicObject->addComponent<engine::AudioSource>();
    source->setPlayOnAwake(false);
    source->setLoop(true);
    source->setVolume(look.musicVolume);
    objects.music = musicObject->addComponent<Utilities::BGMusic>(source);
    return objects;
}

}  // namespace Quenlit::Glyphwell::Scene
