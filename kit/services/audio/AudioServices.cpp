/*
 * Records each played sound id in one function-local vector, oldest first, for tests to read and
 * clear.
 */
#include "services/audio/AudioServices.h"

namespace {

std::vector<SystemSoundID>& played()
{
    static std::vector<SystemSoundID> sounds;
    return sounds;
}

}

void AudioServicesPlaySystemSound(SystemSoundID inSystemSoundID) { played().push_back(inSystemSoundID); }

const std::vector<SystemSoundID>& AudioServicesPlayedSystemSounds() { return played(); }

void AudioServicesClearPlayedSystemSounds() { played().clear(); }
