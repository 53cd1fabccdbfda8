#pragma once

#include <cstdint>

#include "entities/state_hasher.h"

// A fingerprint of the game's state: every entity in world-list order with every field of its
// class, as the entity hashes them (an entity it follows counts by its place in the world list),
// then the class-level state of the paratroopers, the game mode and the score, as each class
// hashes it. Two runs that hash alike after every step played the same game, and a change of
// behaviour shows in the first step whose state it touches.
uint64_t worldHash();
