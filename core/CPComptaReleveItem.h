// One line of bank data downloaded by a statement script or read from a bank's file.
#pragma once

#include "core/CPString.h"

#include <cstdint>

using CPComptaDevise = unsigned char[4];      // length-prefixed, 3 characters
using CPComptaNoPiece = unsigned char[15];    // length-prefixed, up to 14 characters

// Made empty.
struct CPComptaReleveItem {
    uint8_t nature = 0; // 1 balance, 2 operation, 3 pending card operation; 0 not set
    int32_t reserve = 0;
    uint32_t date = 0;
    Str255 libelle = {};
    CPComptaDevise devise = {};
    double montant = 0; // the balance for a balance line
    double montantEuro = 0;
    CPComptaNoPiece noPiece = {};
    uint8_t marque = 0;
};
