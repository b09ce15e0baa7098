#include "account/VUVCompteModuleCreator.h"

#include "account/VUVCompte.h"
#include "app/VUVContainerWindows.h"
#include "records/VUVModelObjects.h"

VUVCompteModuleCreatorObject::VUVCompteModuleCreatorObject(VUVCompte& compte)
    : CPCustomModelObject(&compte, kVUVModuleClass), mCompte(compte) {}

bool VUVCompteModuleCreatorObject::SetObjectProperty(uint32_t property, const CPModelValue& value) {
    if (property != kVUVModuleCodeProperty) return false;
    return VUVModuleCodeFromValue(value, mCode);
}

CPNullObject* VUVCompteModuleCreatorObject::GetPlatformModelObject() {
    VUVModule* shown = nullptr;
    switch (mCode) {
    case CPFourCC("eLis"): mCompte.DoUserShowListe(0); shown = mCompte.GetCompteList(); break;
    case CPFourCC("eBil"): mCompte.DoUserShowBilan(0); shown = mCompte.GetCompteBilan(0); break;
    case CPFourCC("eBiD"): mCompte.DoUserShowBilan(1); shown = mCompte.GetCompteBilan(1); break;
    case CPFourCC("eBiR"): mCompte.DoUserShowBilan(2); shown = mCompte.GetCompteBilan(2); break;
    case CPFourCC("eBiE"): mCompte.DoUserShowBilan(3); shown = mCompte.GetCompteBilan(3); break;
    case CPFourCC("eBiA"): mCompte.DoUserShowAffectations(); shown = mCompte.GetCompteAffectations(); break;
    case CPFourCC("eFil"): mCompte.DoUserShowFiltres(); shown = mCompte.GetCompteFiltres(); break;
    case CPFourCC("eTre"): mCompte.DoUserShowTresorerie(); shown = mCompte.GetCompteTresor(); break;
    case CPFourCC("eTel"): mCompte.DoUserShowInternet(); shown = mCompte.GetCompteInternet(); break;
    case CPFourCC("eWeb"): mCompte.DoUserShowWeb(); shown = mCompte.GetCompteWeb(); break;
    case CPFourCC("eNot"): mCompte.DoUserShowNotes(); shown = mCompte.GetCompteNotes(); break;
    case CPFourCC("eRel"): mCompte.DoUserShowReleves(); shown = mCompte.GetCompteReleves(); break;
    case CPFourCC("ePor"): mCompte.DoUserShowPortefeuille(); shown = mCompte.GetCompteTitres(); break;
    default: return nullptr;
    }
    CPModelObject* object = VUVGetModuleObject(shown);
    return object ? object->GetPlatformModelObject() : nullptr;
}
