#pragma once

#include <vector>

#include "song.h"

// Music is this loud on average; the effects sit a little above it in the game.
constexpr float TARGET_RMS_DBFS = -20.0f;
constexpr float PEAK_CEILING_DBFS = -1.5f;

// Plays the song once into interleaved stereo samples, one frame per sample period. Whatever
// still sounds after the last row (releases, echoes) is folded into the beginning, exactly as
// it would overlap the start when the track repeats, so the last frame joins the first.
std::vector<float> renderSong(const Song& song);
