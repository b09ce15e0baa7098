// The operations register of an account, as the documents see it: the account's
// module that holds the register's lines (one item per operation, split, remainder
// or group header), their totals, VAT totals and count, and that imports
// bank-exchange files into the account. The register's windows, sorting and
// grouping fill it in.
#pragma once

#include "accountmodules/VUVCompteModule.h"
#include "core/CPBroadcastArray.h"
#include "platform/Files.h"
#include "records/MontantSet.h"
#include "records/VUVCompteListGroupPref.h"

constexpr uint32_t kVUVCompteListMessage = CPFourCC("LIST");
constexpr uint32_t kVUVCompteListTvaTotauxChanged = 9; // TvaMontant*
constexpr short kVUVCompteListModuleID = 1000;
enum : ListDataType {
    kVUVListOperationItem = 1,
    kVUVListSousOperationItem = 2,
    kVUVListRemainderItem = 3,
    kVUVListGroupItem = 4,
};

class VUVCompteList : public VUVCompteModule {
public:
    // Becomes the account's register when it has none.
    explicit VUVCompteList(VUVCompte& compte);
    ~VUVCompteList() override;

    // Every live operation of the account as a line, in the account's order (the
    // register sorts and groups them), with their totals, VAT totals and count,
    // then 'CMOD' 2.
    void Preload() override;
    // The lines emptied, then the module's count and totals.
    void Reset() override;
    void GetTvaTotaux(TvaMontant* totaux) const { *totaux = mTvaTotaux; }
    void SetTvaTotaux(const TvaMontant& totaux);
    CPBroadcastArray& GetLines() { return mLines; }

    // A line follows each operation the account adds or deletes, so the lines
    // handed on stay true to the account.
    void AddOperation(int32_t id, Operation& op) override;
    void ModifyOperation(int32_t id, Operation& oldOp, Operation& newOp) override;
    void DeleteOperation(int32_t id, Operation& op) override;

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

protected:
    // The line of an operation (the number of an operation line, else of the
    // operation a split or remainder line belongs to).
    static OpRefnum LineOperation(const ListDataItem& item);

    CPBroadcastArray mLines{sizeof(ListDataItem)};
    TvaMontant mTvaTotaux;
};
