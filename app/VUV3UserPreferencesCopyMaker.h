// The group copy between two groups kept in files. VUVMacUserPrefsCopyMaker adds the
// raw records of the resource fork that no typed set covers (styles, aliases, file
// references); VUV3UserPrefsCopyMaker reads the source's invoices from its whole
// block area (the archived part included) and can leave the invoices dated before a
// cut date in the archived part of the copy.
#pragma once

#include "app/VUV3UserPreferences.h"
#include "group/VUVUserPrefsCopyMaker.h"

#include <vector>

class VUVMacUserPrefsCopyMaker : public VUVUserPrefsCopyMaker {
public:
    VUVMacUserPrefsCopyMaker(VUVMacUserPreferences& source, CPProgress* dialog)
        : VUVUserPrefsCopyMaker(source, dialog), mMacSource(source) {}

    // The cut date is the version-3 copy's.
    virtual void Copy(VUVMacUserPreferences& target, uint32_t devise, uint32_t cutDate);
    using VUVUserPrefsCopyMaker::Copy;

protected:
    void CopyResources() override;

    VUVMacUserPreferences& mMacSource;
    VUVMacUserPreferences* mMacTarget = nullptr;
};

class VUV3UserPrefsCopyMaker : public VUVMacUserPrefsCopyMaker {
public:
    VUV3UserPrefsCopyMaker(VUV3UserPreferences& source, CPProgress* dialog)
        : VUVMacUserPrefsCopyMaker(source, dialog), mSource3(source) {}

    void Copy(VUV3UserPreferences& target, uint32_t devise, uint32_t cutDate);
    using VUVMacUserPrefsCopyMaker::Copy;

protected:
    bool GetFirstFacture(FactureHeader* header, int32_t* key) override;
    bool GetNextFacture(FactureHeader* header, int32_t* key) override;
    void GetFacture(int32_t key, Facture* facture) override;
    void AddFacture(Facture& facture, int32_t* key) override;

private:
    void LoadSource();

    VUV3UserPreferences& mSource3;
    VUV3UserPreferences* mTarget3 = nullptr;
    std::vector<unsigned char> mData; // the source's blocks from offset 2048
    bool mLoaded = false;
    uint32_t mCutDate = 0;
    uint32_t mRecentCount = 0;
    int32_t mFirstRecent = 0;
    uint32_t mCount = 0;
    int32_t mEnd = 0;
};
