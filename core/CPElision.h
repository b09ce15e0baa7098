// Names put into French texts.
#pragma once

// As CPStrInsertVar for a name written after "de": before a vowel French elides it,
// so "Trésorerie de ^1" with "Exemple" reads "Trésorerie d’Exemple".
unsigned char* CPStrInsertName(unsigned char* dst, short n, const unsigned char* name);
