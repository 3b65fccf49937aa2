#pragma once
// The layouts the game cannot run without: the loading panel, the menu, the game layer and
// every dialog a round may open. A missing or damaged one stops the game at start; the
// decorative ones (effects, words) are only warned about when shown.

#include <string>

// Empty when each required layout loads and has the nodes the game finds in it; else one line
// naming the first file that does not and what is wrong with it.
std::string required_layout_fault();
