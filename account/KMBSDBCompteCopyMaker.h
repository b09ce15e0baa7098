// Copies an open version-5 account into another, new and open, version-5 account: the
// generic copy (information, settings, record sets, every operation with its number and
// its split lines) reading the source's records straight from its file, as one bulk
// change of the target; then the target's carried-forward values are set so that it
// ends with the source's balance, and it rebuilds its totals at its next opening.
#pragma once

#include "account/KMBSDBCompte.h"
#include "account/VUVCompteCopyMaker.h"

class KMBSDBCompteCopyMaker : public VUVCompteCopyMaker {
public:
    explicit KMBSDBCompteCopyMaker(KMBSDBCompte& source, CPProgress* dialog = nullptr)
        : VUVCompteCopyMaker(source, dialog), mSource(source) {}

    // devise: the copy's currency (0: the source's); a copy into another currency marks
    // the source as converted. A failure of the generic copy is shown and thrown as 0.
    void Copy(KMBSDBCompte& target, uint32_t devise, uint32_t historyDate);
    using VUVCompteCopyMaker::Copy;

private:
    KMBSDBCompte& mSource;
};
