// An account bound to a file: its name is the file's name, its identity the file's
// reference (folder and name), its records live in the file's resource fork. It reads
// the balance of another account file, and leaves transfer events ('VRMT') in the
// file of an account that is not open, which that account applies when it next opens.
#pragma once

#include "account/VUVCompte.h"
#include "app/CMacFileStream.h"
#include "app/MacResourceStorage.h"
#include "core/CPFiles.h"

#include <memory>

class VUVCompteNotesStyleSet;

class VUVMacCompte : public VUVCompte {
public:
    explicit VUVMacCompte(const FSSpec& file) : mFile(file) {}
    ~VUVMacCompte() override = default;

    unsigned char* GetName(unsigned char* name) override;
    void GetCompteIdentifier(FSSpec& file) override { file = mFile; }
    virtual void GetFileSpec(FSSpec& file) const { file = mFile; }
    void GetAliasRelativeFileSpec(FSSpec* file) override { *file = mFile; }
    bool IsTheSameCompte(const FSSpec& file) override { return CPEqualFileSpec(file, mFile); }
    CPResourceStorage* GetResourceStorage() override { return &mStore; }
    virtual CMacFileStream* GetFileStream() { return mStream.get(); }
    virtual void OpenBankAccessScript() {}
    virtual VUVCompteNotesStyleSet* GetCompteNotesStyle() = 0;

    // The account's notes pages: the text record of that id in the notes text set,
    // its style in the notes style set.
    using VUVCompte::GetNote;
    using VUVCompte::SetNote;
    void GetNote(short id, unsigned char* name, CPText& text) override;
    // An empty text removes the page; a style record follows the text's style. false
    // when the store refused a write.
    bool SetNote(short id, const unsigned char* name, const CPText& text) override;
    void DeleteNote(short id) override;

    // The base's answer for open accounts, else the header sums of a closed
    // version-3 account file. Never throws: errors are shown and answer false.
    bool ReadReportValues(const FSSpec& file, MontantSet* values) override;

    // Each opens the target's resource fork, leaves or merges the event, and closes
    // the fork (which makes it durable). Errors pass to the caller.
    void PostVirementCreateEventToCompte(const FSSpec& file, int32_t opId, const Operation& op,
                                         bool reverse) override;
    void PostVirementUpdateEventToCompte(const FSSpec& file, int32_t opId, const Operation& op,
                                         bool reverse) override;
    void PostVirementConvertEventToCompte(const FSSpec& file, const Operation& op, bool reverse) override;
    void PostVirementKillEventToCompte(const FSSpec& file, const Operation& op) override;

    // Drops the old version record ('vers' 2) from the fork, then saves the settings.
    void SavePreferences();

protected:
    FSSpec mFile;
    std::unique_ptr<CMacFileStream> mStream;
    MacResourceStorage mStore;
};

// The record name of a transfer event: the letter (A creation, M modification,
// C conversion, D deletion) and the transfer key in decimal.
unsigned char* VUVVirementEventName(char letter, uint32_t key, unsigned char* name);
