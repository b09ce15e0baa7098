#include "script/mail/VUVSendMailForm.h"

namespace {
VUVSendMailFormFunction gSendMailForm = nullptr;
} // namespace

void VUVSetSendMailForm(VUVSendMailFormFunction form) {
    gSendMailForm = form;
}

VUVSendMailFormFunction VUVGetSendMailForm() {
    return gSendMailForm;
}
