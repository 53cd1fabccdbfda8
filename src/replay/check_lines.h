#pragma once

#include <cstdint>
#include <string>

// The lines a replay's check prints: "step N hash H" every so many steps, and at the end "end
// step N state G score S best B wave W hash H". Two builds that play the same game print the
// same lines.
std::string checkpointLine(uint32_t step);
std::string endLine(uint32_t step);

// Where two sets of check lines part: "" when they agree, else "at step N (agreed up to step M)"
// followed by the expected and the produced line, each on a line of its own.
std::string firstDifference(const std::string& expected, const std::string& produced);
