// The detail filter families the account and the group both have, written once over the
// document side. A side is VUVCompteDetailFilter (one account, in its currency) or
// VUVUserModuleDetailFilter (the accounts of a group module, in the group's currency);
// it supplies
//   VUVCompte* ListedCompte(CPBroadcaster* sender): the listed account a message comes
//     from, null when the window does not list it (the group also makes it the current
//     account, whose currency the amounts are turned from);
//   InWindowDevise(const MontantSet&): amounts of the current account in the window's
//     currency;
// and its PreloadCompte makes the account it loads the current one.
#pragma once

#include "account/VUVDetailFilter.h"
#include "account/VUVDetailFilterAddOn.h"
#include "records/MontantSet.h"
#include "records/VUVCompteMessages.h"

#include <utility>

// Builds a selection add-on from saved criteria, taking them over (the caller's handle
// is set to null).
VUVSelectionFilterAddOn* VUVMakeSelectionAddOn(Handle* criteria, const CPDataEncoding& encoding,
                                               const unsigned char* name);
// The same two steps for a filter that is its own selection add-on.
Handle VUVTakeCriteria(Handle* criteria);
const unsigned char* VUVNameOrEmpty(const unsigned char* name);

// ---------------------------------------------------------------- pieces of both sides

// A detail filter with an add-on of its own, for the account and the group alike: the
// add-on is made from the filter's account or group and its key (a category, a post,
// a saved filter...), the filter from the same owner and the rest, and the filter then
// tests its lines with the add-on.
template <class AddOn, class Filter> class VUVAddOnDetailFilter_T : public AddOn, public Filter {
protected:
    template <class Owner, class Key, class... FilterArgs>
    VUVAddOnDetailFilter_T(Owner& owner, Key key, FilterArgs&&... args)
        : AddOn(owner, key), Filter(owner, std::forward<FilterArgs>(args)...) {
        this->SetFilterAddOn(*this);
    }
};

// Whether an accounting month, placed in a year by the operation's date, is that month
// of that year, or lies in the range of months (both ends included).
bool VUVMonthIsConcerned(CPMonth mois, uint32_t date, uint16_t month, uint16_t year);
bool VUVMonthsAreConcerned(CPMonth mois, uint32_t date, uint16_t firstMonth, uint16_t firstYear,
                           uint16_t lastMonth, uint16_t lastYear);
// Month texts after a title's criteria: ", March 08"; ", November 07..February 08".
unsigned char* VUVAddMonthToFilterName(unsigned char* title, uint16_t month, uint16_t year);
unsigned char* VUVAddMonthsToFilterName(unsigned char* title, uint16_t firstMonth, uint16_t firstYear,
                                        uint16_t lastMonth, uint16_t lastYear);
// The balance titles: list 350 item 31, 34 or 37 for status mask 7, 6 or 4, else empty.
unsigned char* VUVSoldeFilterName(unsigned char* title, short statusMask);

// The carried-forward lines (first kind kDetailReportPointe) or capital-gains lines
// (kDetailPlusValuesPointe) of the statuses in the mask, reconciled first; added or
// taken out whatever their amounts.
void VUVAddReportLines(VUVDetailFeed& detail, VUVCompte& compte, short statusMask, DetailItemType firstKind,
                       const MontantSet& values);
void VUVRemoveReportLines(VUVDetailFeed& detail, VUVCompte& compte, short statusMask, DetailItemType firstKind,
                          const MontantSet& values);

// The account's carried-forward amounts and capital gains, by status.
MontantSet VUVReportValues(VUVCompte& compte);
MontantSet VUVPlusValues(VUVCompte& compte);

// ---------------------------------------------------------------- totals and balances

// Carried-forward and capital-gains lines over a side.
template <class Base> class VUVReportLines_T : public Base {
public:
    using Base::Base;

protected:
    // The account's lines from firstKind on (kDetailReportPointe or
    // kDetailPlusValuesPointe), for the current account.
    void AddReportLines(VUVCompte& compte, DetailItemType firstKind, const MontantSet& values) {
        if (this->mDetail)
            VUVAddReportLines(*this->mDetail, compte, this->mStatusMask, firstKind, this->InWindowDevise(values));
    }
    // A change of those amounts of a listed account ('CPTE' 11, and 13 with plusValues)
    // replaces its lines. True when the message was one, listed or not.
    bool FollowReport(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data, bool plusValues) {
        if (broadcastClass != kVUVCompteMessage || !data ||
            !(code == kVUVCompteReportChanged || (plusValues && code == kVUVComptePlusValuesChanged)))
            return false;
        VUVCompte* compte = this->ListedCompte(sender);
        if (!compte || !this->mDetail) return true;
        auto* m = static_cast<VUVCompteMontantSetMessage*>(data);
        const DetailItemType kind = code == kVUVCompteReportChanged ? kDetailReportPointe : kDetailPlusValuesPointe;
        VUVRemoveReportLines(*this->mDetail, *compte, this->mStatusMask, kind, this->InWindowDevise(m->oldValues));
        VUVAddReportLines(*this->mDetail, *compte, this->mStatusMask, kind, this->InWindowDevise(*m->newValues));
        return true;
    }
};

// The side's lines with each account's carried-forward amounts and capital gains.
template <class Base> class VUVTotalFilter_T : public VUVReportLines_T<Base> {
public:
    using VUVReportLines_T<Base>::VUVReportLines_T;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override {
        if (!this->FollowReport(sender, broadcastClass, code, data, true))
            Base::ListenTo(sender, broadcastClass, code, data);
    }
    // The account's own lines first: the side then knows the account's currency.
    void PreloadCompte(VUVCompte& compte) override {
        if (!this->mDetail) return;
        VUVDetailFeed::LoadBracket load(*this->mDetail);
        Base::PreloadCompte(compte);
        this->AddReportLines(compte, kDetailReportPointe, VUVReportValues(compte));
        this->AddReportLines(compte, kDetailPlusValuesPointe, VUVPlusValues(compte));
    }
};

// A balance: titled with the statuses it sums (VUVSoldeFilterName).
template <class Base> class VUVSoldeFilter_T : public Base {
public:
    using Base::Base;
    unsigned char* GetFilterName(unsigned char* name) override {
        return VUVSoldeFilterName(name, this->mStatusMask);
    }
};

// The side's lines whose value date lies in [first, last]; a range from 0 also shows
// each account's carried-forward amounts. Titled as a balance, then the dates.
template <class Base> class VUVTresorFilter_T : public VUVDatesFilterAddOn, public VUVReportLines_T<Base> {
public:
    template <class... BaseArgs>
    VUVTresorFilter_T(uint32_t first, uint32_t last, BaseArgs&&... args)
        : VUVDatesFilterAddOn(first, last), VUVReportLines_T<Base>(std::forward<BaseArgs>(args)...) {
        this->mKind = kDetailKindTresor;
        this->SetFilterAddOn(*this);
    }
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override {
        // A bounded range has no carried-forward lines to follow.
        if (broadcastClass == kVUVCompteMessage && code == kVUVCompteReportChanged && mFirst != 0) return;
        if (!this->FollowReport(sender, broadcastClass, code, data, false))
            Base::ListenTo(sender, broadcastClass, code, data);
    }
    void PreloadCompte(VUVCompte& compte) override {
        if (!this->mDetail) return;
        VUVDetailFeed::LoadBracket load(*this->mDetail);
        Base::PreloadCompte(compte);
        if (mFirst == 0) this->AddReportLines(compte, kDetailReportPointe, VUVReportValues(compte));
    }
    unsigned char* GetFilterName(unsigned char* name) override {
        VUVSoldeFilterName(name, this->mStatusMask);
        return AddToFilterName(name);
    }
};

// ---------------------------------------------------------------- months

// The four concern tests of a month filter: the line's accounting month (a split line's
// own, with its operation's date) must lie in the filter's period, then the base's tests.
template <class Base> class VUVMonthConcern_T : public Base {
public:
    using Base::Base;
    bool OperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op) override {
        return InPeriod(compte, op.mois, op.date) && Base::OperationIsConcerned(compte, id, op);
    }
    bool OperationTvaIsConcerned(VUVCompte& compte, int32_t id, Operation& op) override {
        return InPeriod(compte, op.mois, op.date) && Base::OperationTvaIsConcerned(compte, id, op);
    }
    bool SousOperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                  SousOperation& sousOp) override {
        return InPeriod(compte, sousOp.mois, op.date) && Base::SousOperationIsConcerned(compte, id, op, sousOpId, sousOp);
    }
    bool SousOperationTvaIsConcerned(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                     SousOperation& sousOp) override {
        return InPeriod(compte, sousOp.mois, op.date) &&
               Base::SousOperationTvaIsConcerned(compte, id, op, sousOpId, sousOp);
    }

protected:
    virtual bool InPeriod(VUVCompte& compte, CPMonth mois, uint32_t date) = 0;
};

// The lines of one accounting month of one year, over the accounts the base reads (its
// CompteIsConcerned); the month follows the base's title. The account and group
// filters share it.
template <class Base> class VUVMonthFilter_T : public VUVMonthConcern_T<Base> {
public:
    template <class... BaseArgs>
    VUVMonthFilter_T(uint16_t month, uint16_t year, BaseArgs&&... args)
        : VUVMonthConcern_T<Base>(std::forward<BaseArgs>(args)...), mMonth(month), mYear(year) {}
    unsigned char* GetFilterName(unsigned char* name) override {
        Base::GetFilterName(name);
        return VUVAddMonthToFilterName(name, mMonth, mYear);
    }
    bool GetMonthsSpan(uint16_t* firstMonth, uint16_t* firstYear, uint16_t* lastMonth,
                       uint16_t* lastYear) const override {
        *firstMonth = *lastMonth = mMonth;
        *firstYear = *lastYear = mYear;
        return true;
    }

protected:
    bool InPeriod(VUVCompte& compte, CPMonth mois, uint32_t date) override {
        return VUVMonthIsConcerned(mois, date, mMonth, mYear) && this->CompteIsConcerned(compte);
    }
    uint16_t mMonth, mYear;
};

// The lines of a range of accounting months, both ends included, in the same way.
template <class Base> class VUVMonthsFilter_T : public VUVMonthConcern_T<Base> {
public:
    template <class... BaseArgs>
    VUVMonthsFilter_T(uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear,
                      BaseArgs&&... args)
        : VUVMonthConcern_T<Base>(std::forward<BaseArgs>(args)...), mFirstMonth(firstMonth),
          mFirstYear(firstYear), mLastMonth(lastMonth), mLastYear(lastYear) {}
    unsigned char* GetFilterName(unsigned char* name) override {
        Base::GetFilterName(name);
        return VUVAddMonthsToFilterName(name, mFirstMonth, mFirstYear, mLastMonth, mLastYear);
    }
    bool GetMonthsSpan(uint16_t* firstMonth, uint16_t* firstYear, uint16_t* lastMonth,
                       uint16_t* lastYear) const override {
        *firstMonth = mFirstMonth;
        *firstYear = mFirstYear;
        *lastMonth = mLastMonth;
        *lastYear = mLastYear;
        return true;
    }

protected:
    bool InPeriod(VUVCompte& compte, CPMonth mois, uint32_t date) override {
        return VUVMonthsAreConcerned(mois, date, mFirstMonth, mFirstYear, mLastMonth, mLastYear) &&
               this->CompteIsConcerned(compte);
    }
    uint16_t mFirstMonth, mFirstYear, mLastMonth, mLastYear;
};

// Saved criteria over a side's whole span, with an add-on of their own. The split-line
// mode is the caller's: from the criteria (HasSousOperations) or fixed.
template <class Base> class VUVSelectionDetailFilter_T : public Base {
public:
    ~VUVSelectionDetailFilter_T() override { delete mSelection; }

protected:
    // Takes the criteria over (the caller's handle is set to null).
    template <class... BaseArgs>
    VUVSelectionDetailFilter_T(short kind, Handle* criteria, const CPDataEncoding& encoding,
                               const unsigned char* name, BaseArgs&&... args)
        : Base(std::forward<BaseArgs>(args)...), mSelection(VUVMakeSelectionAddOn(criteria, encoding, name)) {
        this->mKind = kind;
        this->SetFilterAddOn(*mSelection);
    }
    VUVSelectionFilterAddOn* mSelection;
};

// Saved criteria over a period of either side (Base: a month or months filter): the
// lines they admit, split lines when they ask for them. Takes the criteria over (the
// caller's handle is set to null).
template <class Base> class VUVSelectionPeriodFilter_T : public VUVSelectionFilterAddOn, public Base {
public:
    template <class... BaseArgs>
    VUVSelectionPeriodFilter_T(short kind, Handle* criteria, const CPDataEncoding& encoding,
                               const unsigned char* name, BaseArgs&&... args)
        : VUVSelectionFilterAddOn(VUVNameOrEmpty(name), VUVTakeCriteria(criteria), encoding),
          Base(std::forward<BaseArgs>(args)...) {
        this->mKind = kind;
        this->mSousOps = HasSousOperations();
        this->SetFilterAddOn(*this);
    }
};
