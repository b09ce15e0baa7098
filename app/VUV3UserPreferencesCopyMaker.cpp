#include "app/VUV3UserPreferencesCopyMaker.h"

#include "core/CPException.h"
#include "core/CPFileAlias.h"
#include "records/FactureTotals.h"
#include "records/VUVCompteSettingsSets.h"

// ---- the file-bound layer

void VUVMacUserPrefsCopyMaker::Copy(VUVMacUserPreferences& target, uint32_t devise, uint32_t) {
    mMacTarget = &target;
    VUVUserPrefsCopyMaker::Copy(target, devise, 0);
}

void VUVMacUserPrefsCopyMaker::CopyResources() {
    VUVUserPrefsCopyMaker::CopyResources();
    // Note styles, aliases (of the accounts, relative to the group file) and file
    // references, record by record.
    for (uint32_t type : {kVUVCompteNotesStyleType, kCPAliasDataType, kCPAliasResourceType}) {
        CPResourceSet from(mMacSource.GetResourceStorage(), type, kCPVariableResourceSize);
        CPResourceSet to(mMacTarget->GetResourceStorage(), type, kCPVariableResourceSize);
        const short count = from.GetResourcesCount();
        for (short n = 1; n <= count && n > 0; ++n) {
            const short id = from.GetNthResource(n, false);
            if (id != 0 && !from.CopyResource(id, to)) throw CPException(kParamErr);
        }
    }
}

// ---- the version-3 layer

void VUV3UserPrefsCopyMaker::Copy(VUV3UserPreferences& target, uint32_t devise, uint32_t cutDate) {
    mTarget3 = &target;
    mCutDate = cutDate;
    mRecentCount = mCount = 0;
    mFirstRecent = mEnd = 0;
    {
        // The copy is a new file, of no use before it is whole: its records reach the
        // disk together, with one sync, rather than with one sync each.
        MacResourceBatch batch(target.mStorage);
        VUVMacUserPrefsCopyMaker::Copy(target, devise, cutDate);
    }
    VUVProUserPrefs& prefs = target.mProUserPrefs;
    if (cutDate != 0) {
        if (mCount == 0) {
            prefs.historiqueDate = 0;
            prefs.historiqueOffset = 0;
        } else {
            const int32_t cut = mRecentCount > 0 ? mFirstRecent : mEnd;
            prefs.historiqueDate = cutDate;
            prefs.historiqueOffset = uint32_t(cut - kVUV3UserHeaderSize);
            prefs.nbOfFactures = mRecentCount;
            // The open copy keeps only what lies after its archived part.
            target.mArea.erase(target.mArea.begin(),
                               target.mArea.begin() + std::min<long>(long(prefs.historiqueOffset),
                                                                     long(target.mArea.size())));
        }
    }
    prefs.reload = 1;
    target.WriteInformations();
    // Every block was written through: one flush makes the copy durable.
    if (int16_t err = PlatformFlushFile(target.mStream->GetFileRef())) throw CPException(err);
}

void VUV3UserPrefsCopyMaker::LoadSource() {
    if (mLoaded) return;
    CMacFileStream& stream = *mSource3.mStream;
    const int32_t length = stream.GetLength();
    const int32_t size = length > kVUV3UserHeaderSize
                             ? (length - kVUV3UserHeaderSize) / kVUV3UserBlocSize * kVUV3UserBlocSize
                             : 0;
    mData.assign(size_t(size), 0);
    if (size > 0) {
        stream.SetMarker(kVUV3UserHeaderSize, kCPFromStart);
        int32_t got = size;
        stream.ReadData(mData.data(), &got);
        if (got != size) throw CPException(kVUVGroupFileStrings, 3);
    }
    mLoaded = true;
}

bool VUV3UserPrefsCopyMaker::GetFirstFacture(FactureHeader* header, int32_t* key) {
    LoadSource();
    *key = kVUV3UserHeaderSize - kVUV3UserBlocSize;
    return GetNextFacture(header, key);
}

bool VUV3UserPrefsCopyMaker::GetNextFacture(FactureHeader* header, int32_t* key) {
    LoadSource();
    return VUV3UserPreferences::NextFactureIn(mData, kVUV3UserHeaderSize, header, key);
}

void VUV3UserPrefsCopyMaker::GetFacture(int32_t key, Facture* facture) {
    LoadSource();
    VUV3UserPreferences::ReadFactureIn(mData, kVUV3UserHeaderSize, key, facture);
}

void VUV3UserPrefsCopyMaker::AddFacture(Facture& facture, int32_t* key) {
    mTarget3->AddFacture(facture, key, true);
    if (mCutDate != 0 && GetDate(facture) >= mCutDate && mRecentCount++ == 0) mFirstRecent = *key;
    ++mCount;
    mEnd = *key + kVUV3UserBlocSize;
}

// ---- the group's entry points

void VUV3UserPreferences::CopyToUserPrefs(VUVUserPreferences& target, CPProgress* dialog, uint32_t devise,
                                          uint32_t cutDate) {
    if (auto* file = dynamic_cast<VUV3UserPreferences*>(&target)) {
        VUV3UserPrefsCopyMaker maker(*this, dialog);
        maker.Copy(*file, devise, cutDate);
    } else {
        VUVUserPreferences::CopyToUserPrefs(target, dialog, devise, cutDate);
    }
}

void VUV3UserPreferences::CopyToFile(const FSSpec& file, CPProgress* dialog, uint32_t devise, uint32_t cutDate) {
    // The group's own file is never the place of its copy.
    if (PlatformEqualSpecs(file, mFileSpec)) throw CPException(kParamErr);
    CPFileStream existing(file);
    if (existing.Exists()) existing.Delete();
    VUV3UserPreferences target(file);
    target.IUserPreferences(true, false, false, false);
    CopyToUserPrefs(target, dialog, devise, cutDate);
}
