// The group's printed trial balance, general ledger and journals live on the module
// floor (accounting/), which puts their makers here at start-up: the group builds them
// for given settings through these. Without a maker the group makes nothing.
#pragma once

#include <cstdint>

class CPPrintable;
class CPPrintFormat;
class VUVUserPreferences;
struct VUVExportComptableInfos;

enum class VUVUserLedgerKind : uint8_t { kBalance, kGrandLivre, kJournaux };

// A new printable over the group, the settings and the format; the caller owns it.
using VUVUserLedgerMaker = CPPrintable* (*)(VUVUserPreferences& group, const VUVExportComptableInfos& settings,
                                            CPPrintFormat& format);
