#pragma once

// JUCE's pop-up menus and lists (MouseSourceState::checkButtonState) ignore a release this
// long after the menu window was made: until then it is the end of the click that opened it,
// let go over a row the menu put under the pointer. A musician's click on a row comes later;
// tests wait this long, plus a margin for the clock's steps, before clicking a row once.
constexpr int popupMenuIgnoresReleasesMs = 250;
constexpr int popupMenuTakesAClickAfterMs = popupMenuIgnoresReleasesMs + 50;
