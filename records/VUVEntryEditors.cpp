#include "records/VUVEntryEditors.h"

namespace {
VUVEntryEditors gEntryEditors;
} // namespace

void VUVSetEntryEditors(const VUVEntryEditors& editors) {
    gEntryEditors = editors;
}

const VUVEntryEditors& VUVGetEntryEditors() {
    return gEntryEditors;
}
