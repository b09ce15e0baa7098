#include "core/CPAddressBook.h"

namespace {
CPAddressBookBackEnds* sBackEnds = nullptr;
}

CPAddressBookBackEnds* CPGetAddressBookBackEnds() {
    return sBackEnds;
}

void CPSetAddressBookBackEnds(CPAddressBookBackEnds* backEnds) {
    sBackEnds = backEnds;
}
