#include "records/CPComptaEcriture.h"

#include "platform/Clock.h"

CPComptaEcriture::CPComptaEcriture() : date(PlatformNow()) {}

CPComptaDepenseRecette::CPComptaDepenseRecette() : date(PlatformNow()) {}
