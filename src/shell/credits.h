#pragma once

#include <array>
#include <string>
#include <string_view>

// The items of the title screen's credits line, in the order they scroll past.
inline constexpr std::array<std::string_view, 13> CREDITS_ITEMS = {
    "CREDITS: CODE, ART AND SFX BY TAMSIN ORRECK",
    "MUSIC BY JONAH PELLIVAR",
    "pellivar.example.org",
    "ART TIPS BY MIRA DASKOVA",
    "AFTER GLIMMERFORT BY ELKE VARN",
    "SOUND: SFXGEN BY ODO FENN",
    "sfxgen.example.org",
    "C++ WITH SDL2 AND OPENGL",
    "www.libsdl.org",
    "STUNTS: RUFUS KETT, NELL ABARD",
    "FOR MORE GAMES VISIT MY HOMEPAGE",
    "orreck.example.org",
    "THANKS FOR PLAYING!",
};

// The credits line: the items joined by " - ", then six blanks that leave a gap before the line
// starts over.
std::string buildCreditsText();
