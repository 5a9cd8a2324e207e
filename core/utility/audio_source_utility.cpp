/*
 * Configures engine sound sources, either by carrying the settings of one over to another object
 * or by building a temporary object that plays a clip once. Both calls check their pointers before
 * touching the scene and return the source they prepared. The one-shot source is fully configured
 * before Play, and its object is then scheduled for destruction, so callers must not keep the raw
 * pointer past the clip's end.
 */
#include "core/utility/audio_source_utility.h"

#include <algorithm>

#include "core/utility/scene_object_utility.h"
#include "engine/audio/audio_source.h"
#include "engine/runtime/runtime.h"

namespace vexmold {

using engine::AudioSource;
using engine::AudioSourceCurveType;

AudioSource* AudioSourceUtility::CopyAudioSource(const AudioSource* source, engine::GameObject* target) {
    if (!source || !target) return nullptr;
    // A source already on the target is reused and its settings are overwritten, so repeated
    // copies do not pile up components.
    AudioSource* copy = SceneObjectUtility::GetOrAddComponent<AudioSource>(target);
    if (copy == source) return copy;
    // Settings only: Play is not called and the playback position is not carried over. A setting
    // added to the engine class has to be added to this list by hand.
    copy->SetClip(source->Clip());
    copy->SetOutputAudioMixerGroup(source->OutputAudioMixerGroup());
    copy->SetMute(source->Mute());
    copy->SetBypassEffects(source->BypassEffects());
    copy->SetBypassListenerEffects(source->BypassListenerEffects());
    copy->SetBypassReverbZones(source->BypassReverbZones());
    copy->SetPlayOnAwake(source->PlayOnAwake());
    copy->SetLoop(source->Loop());
    copy->SetPriority(source->Priority());
    copy->SetVolume(source->Volume());
    copy->SetPitch(source->Pitch());
    copy->SetPanStereo(source->PanStereo());
    copy->SetSpatialBlend(source->SpatialBlend());
    copy->SetReverbZoneMix(source->ReverbZoneMix());
    copy->SetDopplerLevel(source->DopplerLevel());
    copy->SetSpread(source->Spread());
    copy->SetRolloffMode(source->RolloffMode());
    copy->SetMinDistance(source->MinDistance());
    copy->SetMaxDistance(source->MaxDistance());
    copy->SetVelocityUpdateMode(source->VelocityUpdateMode());
    copy->SetIgnoreListenerVolume(source->IgnoreListenerVolume());
    copy->SetIgnoreListenerPause(source->IgnoreListenerPause());
    // Curves are copied whatever the rolloff mode is, and an empty one is passed on too.
    for (AudioSourceCurveType type : {AudioSourceCurveType::CustomRolloff, AudioSourceCurveType::SpatialBlend,
                                      AudioSourceCurveType::ReverbZoneMix, AudioSourceCurveType::Spread}) {
        copy->SetCustomCurve(type, source->GetCustomCurve(type));
    }
    return copy;
}

AudioSource* AudioSourceUtility::PlayClipAt(engine::SceneHost& host, const engine::AudioClipPtr& clip,
                                            std::optional<engine::Vec3> position, float volume,
                                            engine::AudioMixerGroupPtr mixerGroup) {
    if (!clip) return nullptr;
    engine::GameObject* object = engine::GameObject::Create(host, "One shot audio");
    object->GetTransform()->SetPosition(position.value_or(engine::Vec3(0.0f)));
    auto* source = object->AddComponent<AudioSource>();
    // Without a group the new source keeps the output it was created with.
    if (mixerGroup) source->SetOutputAudioMixerGroup(std::move(mixerGroup));
    source->SetClip(clip);
    // The position decides the blend as well as the place: a given one makes the sound fully
    // positional.
    source->SetSpatialBlend(position ? 1.0f : 0.0f);
    source->SetVolume(volume);
    source->Play();
    engine::Runtime& runtime = object->GetRuntime();
    // Game time runs slower or faster than the clip, which plays in real time.
    const float scale = std::max(runtime.GetTime().TimeScale(), 0.01f);
    // A 2 s clip at half speed gets a delay of 2 * 0.5 = 1 s of game time, which lasts 2 s in real
    // time. The scale is the one in force at this call.
    engine::Destroy(object, clip->Length() * scale);
    return source;
}

}  // namespace vexmold
