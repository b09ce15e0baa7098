#include "records/VUVQuotavia.h"

VUVQuotaviaValeur::VUVQuotaviaValeur(const unsigned char* c, const unsigned char* n) {
    if (c) CPStrCopy(c, code);
    if (n) CPStrCopy(n, name);
}

bool VUVQuotaviaIsPresent() {
    return false;
}

bool VUVQuotaviaGetCotation(const VUVQuotaviaValeur&, unsigned long, bool, VUVQuotaviaCotation*) {
    return false;
}
