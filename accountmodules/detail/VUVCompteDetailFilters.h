// The detail filters over one account: what a detail window of an account lists.
#pragma once

#include "mainwindow/VUVDetailFilter.h"

class VUVSelectionFilterAddOn;

// Builds a selection add-on from saved criteria, taking them over (the caller's handle
// is set to null).
VUVSelectionFilterAddOn* VUVMakeSelectionAddOn(Handle* criteria, const CPDataEncoding& encoding,
                                               const unsigned char* name);

// The operations of one account; closes the window when the account closes.
class VUVCompteDetailFilter : public VUVDetailFilter {
public:
    VUVCompteDetailFilter(VUVCompte& compte, bool tvaSplit, bool sousOps, short statusMask,
                          MontantType montantType, TvaFilter tvaFilter);
    ~VUVCompteDetailFilter() override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    void Preload() override;
    unsigned char* GetOwnerName(unsigned char* name) override;
    VUVCompte& GetCompte() const { return *mCompte; }

protected:
    VUVCompte* mCompte;
};

// Saved criteria over one account: the lines they admit, split lines when they ask for them.
class VUVCompteSelectionDetailFilter : public VUVCompteDetailFilter {
public:
    // Takes the criteria over (the caller's handle is set to null).
    VUVCompteSelectionDetailFilter(VUVCompte& compte, bool tvaSplit, short statusMask, MontantType montantType,
                                   Handle* criteria, const CPDataEncoding& encoding, const unsigned char* name);
    ~VUVCompteSelectionDetailFilter() override;

private:
    VUVSelectionFilterAddOn* mSelection;
};
