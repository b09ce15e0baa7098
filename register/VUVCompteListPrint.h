// The printed register's layout: where the bands of a page go, and what each list
// page holds (its lines, why it starts, and the totals brought and carried forward).
#pragma once

#include "graphics/CPGraphicEnv.h"
#include "records/MontantSet.h"
#include "records/Operation.h"

#include <cstdint>

// The vertical layout of a page, in page coordinates.
struct ListPrintInfos {
    Rect headerRect{};
    short soldesTop = 0;
    short soldesBottom = 0;
    short columnsTop = 0;
    short columnsBottom = 0;
    short linesPerPage = 0;
    short linesTop = 0;
    short linesBottom = 0;
    short lineHeight = 0;
    short totauxTop = 0;
    short totauxBottom = 0;
    Rect footerRect{};
};

// Why a list page starts.
enum : short { kListPageContinues = 0, kListPageBreak1 = 1, kListPageBreak2 = 2 };

// One printed list page. Lines count from 1 in 32 bits: a register holds more lines
// than 16 bits count.
struct ListPageInfos {
    uint32_t firstLine = 0;
    uint32_t lastLine = 0;
    short lineHeight = 0;
    short breakKind = kListPageContinues;
    // The values of the operation the page's break test compares with.
    CPResID categorie = 0;
    CPResID affectation = 0;
    CPResID tiers = 0;
    CPResID affaire = 0;
    CPResID tva = 0;
    CPResID mode = 0;
    CPMonth mois = 0;
    // The totals of the lines before the page, and up to its end.
    MontantSet broughtForward;
    ExtMontantSet carriedForward;
    TvaMontant tvaCarriedForward;
};
