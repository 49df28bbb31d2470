/*
 * Registers the audio source component and makes LoadAudioClip the loader of clip assets.
 */
#include "platform/audio/audio_types.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/content/fields.h"

namespace plumage {

void RegisterAudioTypes() {
    TypeRegistry::Instance().Component<AudioSource>();
    Assets::SetLoader(LoadAudioClip);
}

}  // namespace plumage
