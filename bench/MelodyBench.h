#pragma once

// Prints the melody rows of the engine benchmark: the melody output under its heaviest
// settings, and the worst single blocks of phrase regeneration, a frozen chord and tonic
// change, and a stop with MPE on.
void printMelodyBenchRows();
