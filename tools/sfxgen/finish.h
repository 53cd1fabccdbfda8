#pragma once

#include <vector>

// Every effect is brought to this loudness, so that no event drowns another.
constexpr float TARGET_RMS_DBFS = -18.0f;
// No sample comes closer to full scale than this.
constexpr float PEAK_CEILING_DBFS = -1.0f;

// RMS of the active part: the 10 ms windows no more than 20 dB below the loudest window.
// Quiet tails and gaps then do not pull a short, loud effect down.
float activeRms(const std::vector<float>& samples);

// Removes any offset, trims the silent tail, fades both ends so they start and stop at zero,
// and brings the active part to TARGET_RMS_DBFS + levelDb under PEAK_CEILING_DBFS.
void finish(std::vector<float>& samples, float levelDb);
