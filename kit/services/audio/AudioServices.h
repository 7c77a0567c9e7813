#pragma once
// System sounds. Nothing plays here: each sound is recorded by its id, in the order played, so
// that the device can show it and tests can read it. Main thread only.

#include <cstdint>
#include <vector>

using SystemSoundID = std::uint32_t;

// The vibration.
inline constexpr SystemSoundID kSystemSoundID_Vibrate = 4095;

// Starts the sound and returns at once.
void AudioServicesPlaySystemSound(SystemSoundID inSystemSoundID);

// Every sound played since the last clear, oldest first.
const std::vector<SystemSoundID>& AudioServicesPlayedSystemSounds();
void AudioServicesClearPlayedSystemSounds();
