// The operations register of an account, as the documents see it: the module that
// lists the account's operations and imports bank-exchange files into it. The
// register's windows, lists and import batches fill it in.
#pragma once

#include "mainwindow/VUVModule.h"
#include "platform/Files.h"

class VUVCompteList : public VUVModule {
public:
    using VUVModule::VUVModule;

    // Imports a bank-exchange file (QIF or text) into the register's account; main
    // is true for the main file of a QIF pair, false for its cash companion and for
    // a text file. false when nothing was imported.
    virtual bool DoUserImport(const FSSpec& file, bool main) = 0;
    // Adds the operations of another account file to the register's account; false
    // when nothing was imported. The register's import actions bring it; until then
    // nothing is imported.
    virtual bool ImportVUV3CompteFile(const FSSpec& file) {
        (void)file;
        return false;
    }
};
