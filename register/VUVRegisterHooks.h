// What the register asks of the modules above it. Every hook the floor reads is a member
// of this one registry; the installers of the window floors fill it at start-up
// (program/VUVInstallWindows.h). An empty member is a module not installed: the register
// does without it (no conversion, no bank data, the command disabled).
#pragma once

class VUVCompte;
class VUVCompteList;
struct FSSpec;

// The converter of multi-account exports: whether a text file reads like such an
// export, and the conversion with its own dialogs (true when the person went ahead).
struct VUVAccountExportHooks {
    bool (*isExport)(const FSSpec& file) = nullptr;
    bool (*convert)(const FSSpec& file) = nullptr;
};

// The bank statements the account's bank data reads: the name of the format a file is
// in ("QIF", "OFX"…; null when no statement reader knows it), and the bank data brought
// to front with the file loaded into it (false when it could not be: the bank data has
// said why).
struct VUVStatementFileHooks {
    const char* (*format)(const FSSpec& file) = nullptr;
    bool (*load)(VUVCompte& compte, const FSSpec& file) = nullptr;
};

// The register's accounting export (command 1029); without it the command stays disabled.
using VUVCompteListExportComptaOpener = void (*)(VUVCompteList& list);

struct VUVRegisterHooks {
    // Multi-account exports recognised and converted in the register's import (import/).
    VUVAccountExportHooks accountExport;
    // Bank statements recognised in the register's import and loaded into the bank data (import/).
    VUVStatementFileHooks statementFile;
    // The accounting export assistant over the register (accounting/).
    VUVCompteListExportComptaOpener exportCompta = nullptr;
};

inline VUVRegisterHooks gRegisterHooks;
