// What the group and the container read of an account document. The account
// document derives from it; the group keeps its list of accounts, caches their
// figures and follows their broadcasts through this interface alone.
#pragma once

#include "records/MontantSet.h"
#include "records/RecordConventions.h"
#include "records/VUVCompteServices.h"

struct VUVUserAddress;
struct VUVCompteBanqueInfos;
struct VUVUserEcheancierItem;
template <class T> class CPArray_T;
class CPProgress;
struct FSSpec;

class VUVUserCompteServices : public VUVCompteServices {
public:
    // A copy of the account in a new file at that place (devise 0: same currency);
    // an account without a file refuses (kParamErr).
    virtual void CopyToFile(const FSSpec& file, CPProgress* dialog, uint32_t devise, uint32_t historyDate);
    // true once the storage has finished opening the account.
    virtual bool IsLoaded() = 0;
    // true from the first closing broadcast on.
    virtual bool IsBeingClosed() = 0;
    // The account's display name (its file's name).
    virtual unsigned char* GetName(unsigned char* name) = 0;
    // The account's currency as a four-char code ('EUR ').
    virtual uint32_t GetCompteDevise() = 0;
    virtual void GetSumsValues(MontantSet* values) = 0;
    virtual void GetPlusValues(MontantSet* values) = 0;
    virtual CPDate GetHistoriqueDate() = 0;
    virtual CPDate GetLockDate() = 0;
    // The clear password into the caller's string; false when there is none.
    virtual bool GetPassword(unsigned char* password) = 0;
    virtual VUVTypeOfCompte GetType() = 0;
    virtual void GetUserAddress(VUVUserAddress* address) = 0;
    virtual void GetBanqueInfos(VUVCompteBanqueInfos* infos) = 0;
    // The balance last downloaded from the bank.
    virtual Montant GetSoldeInternet() = 0;
    // The outstanding card amount.
    virtual Montant GetEncours() = 0;
    // The scheduled events the group's calendar shows; the list is cleared first.
    virtual void GetEcheancierEvents(CPArray_T<VUVUserEcheancierItem>& events) = 0;
    // Both of the above, for the group's record of the account when it closes; an
    // account may find them in one walk of its operations.
    virtual Montant GetEcheancierEventsAndEncours(CPArray_T<VUVUserEcheancierItem>& events) {
        GetEcheancierEvents(events);
        return GetEncours();
    }
};
