// What the account and the group ask of an account's register once it is open: to
// show an operation and to import a file into it. The register's list implements it
// (register/VUVCompteList.h); the account reaches it through GetCompteListServices.
#pragma once

#include "records/RecordConventions.h"

struct FSSpec;

class VUVCompteListServices {
public:
    virtual ~VUVCompteListServices() = default;

    // The operation's line selected alone and shown; false without a line.
    virtual bool ShowOperation(OpRefnum number, bool select) = 0;
    // A file imported into the register's account (XMD, QIF, another account file or
    // tab-separated text); with titresCours the securities take the prices of a QIF's
    // investment lines. false when nothing was imported.
    virtual bool DoUserImport(const FSSpec& file, bool titresCours) = 0;
    // The operations of another account file added (one undo); false when nothing was imported.
    virtual bool ImportVUV3CompteFile(const FSSpec& file) = 0;
};
