// The filter of a sub-window opened from a detail window on one of its totals: the
// parent window's lines that pass narrower criteria.
#pragma once

#include "account/VUVDetailFilter.h"

#include <unordered_map>

class VUVSubDetailFilter : public VUVDetailFilter {
public:
    enum : short { kKind = kDetailFilterSub };

    // Split modes from the parent's filter; the status mask within the parent's.
    VUVSubDetailFilter(VUVDetail& parent, short statusMask, MontantType montantType, TvaFilter tvaFilter);
    ~VUVSubDetailFilter() override;

    // Follows the parent's lines as they come, go and load again, so that it always
    // lists what opening it now would, and never a line whose operation is gone; it
    // closes when an account it lists closes.
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    // The parent's lines that pass, with the amounts they brought to the parent.
    void Preload() override;
    uint32_t GetDevise(VUVCompte& compte) override { return GetCompteDeviseCode(compte); }
    virtual uint32_t GetCompteDeviseCode(VUVCompte& compte);
    virtual bool ItemIsConcerned(DetailItemType type, OpStatus status, double amount) const;

    // The parent's names, kept from when the sub-window opened, with the criteria that
    // differ from the parent's.
    unsigned char* GetOwnerName(unsigned char* name) override;
    unsigned char* GetSubName(unsigned char* name) override;
    unsigned char* GetFilterName(unsigned char* name) override;
    unsigned char* GetName(unsigned char* name) override;
    VUVDetail* GetParent() const { return ParentAlive() ? mParent : nullptr; }

private:
    bool ParentAlive() const;
    // A 'DETL' message of the parent window.
    void FollowParent(uint32_t code, void* data);

    VUVDetail* mParent;
    short mParentMask;
    MontantType mParentType;
    TvaFilter mParentTva;
    Str255 mParentOwner;
    Str255 mParentSubName;
    Str255 mParentName;
    // The currency of each account the window lists, as the parent answered it.
    std::unordered_map<const VUVCompte*, uint32_t> mDevises;
};
