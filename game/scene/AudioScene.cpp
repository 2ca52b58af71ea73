/*
 * Reads the audio table and turns it into a clip list and two sound objects. The caller loads the
 * table once, then passes that same table to the list and to the build. A failed load gives no
 * value and a reason in `error`, before any object is created.
 */
#include "game/scene/AudioScene.h"

#include "engine/GameObject.h"
#include "game/services/BGMusic.h"
#include "game/services/SoundManager.h"

namespace Quenlit::Glyphwell::Scene {

std::optional<AudioAtlasTable> AudioScene::LoadTable(const engine::Resources& resources, std::string& error,
                                                     const AudioLook& look) {
    const std::optional<std::string> text = resources.loadText(look.tableResource);
    if (!text) {
        error = std::string("no audio atlas table (") + look.tableResource + ")";
        return std::nullopt;
    }
    return AudioAtlasTable::Read(*text, error);
}

std::vector<engine::AudioClipPtr> AudioScene::AudioList(const AudioAtlasTable& table) {
    // A copy, so adding the effects leaves the table's own music list unchanged. Music clips come
    // first.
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
    auto* source = musicObject->addComponent<engine::AudioSource>();
    // With play on awake off, adding the source starts no sound by itself.
    source->setPlayOnAwake(false);
    source->setLoop(true);
    source->setVolume(look.musicVolume);
    objects.music = musicObject->addComponent<Utilities::BGMusic>(source);
    return objects;
}

}  // namespace Quenlit::Glyphwell::Scene
