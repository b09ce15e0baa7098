#include "group/VUVUserModuleCreator.h"

#include "app/VUVContainerWindows.h"
#include "group/VUVUserPreferences.h"
#include "records/VUVModelObjects.h"

VUVUserModuleCreatorObject::VUVUserModuleCreatorObject(VUVUserPreferences& group, CPModelObject* parent)
    : CPCustomModelObject(parent, kVUVModuleClass), mGroup(group) {}

bool VUVUserModuleCreatorObject::SetObjectProperty(uint32_t property, const CPModelValue& value) {
    return property == kVUVModuleCodeProperty && VUVModuleCodeFromValue(value, mCode);
}

CPNullObject* VUVUserModuleCreatorObject::GetPlatformModelObject() {
    // The group's show command of each module, then where the group keeps it.
    struct Entry {
        uint32_t code;
        uint32_t command;
        VUVModule* (*shown)(VUVUserPreferences&);
    };
    static const Entry kModules[] = {
        {CPFourCC("eSol"), 2010, [](VUVUserPreferences& g) { return g.GetUserSoldes(); }},
        {CPFourCC("eBil"), 2012, [](VUVUserPreferences& g) { return g.GetUserBilan(0); }},
        {CPFourCC("eBiD"), 2017, [](VUVUserPreferences& g) { return g.GetUserBilan(1); }},
        {CPFourCC("eBiR"), 2018, [](VUVUserPreferences& g) { return g.GetUserBilan(2); }},
        {CPFourCC("eBiE"), 2019, [](VUVUserPreferences& g) { return g.GetUserBilan(3); }},
        {CPFourCC("eFil"), 2013, [](VUVUserPreferences& g) { return g.GetUserFiltres(); }},
        {CPFourCC("eTre"), 2011, [](VUVUserPreferences& g) { return g.GetUserTresor(); }},
        {CPFourCC("ePor"), 2015, [](VUVUserPreferences& g) { return g.GetUserTitres(); }},
        {CPFourCC("eBud"), 2016, [](VUVUserPreferences& g) { return g.GetUserBudget(); }},
        {CPFourCC("eTva"), 2106, [](VUVUserPreferences& g) { return g.GetUserTVA(); }},
        {CPFourCC("eImo"), 2112, [](VUVUserPreferences& g) { return g.GetUserImmos(); }},
    };
    for (const Entry& e : kModules) {
        if (e.code != mCode) continue;
        mGroup.DoCommand(e.command);
        CPModelObject* object = VUVGetModuleObject(e.shown(mGroup));
        return object ? object->GetPlatformModelObject() : nullptr;
    }
    return nullptr;
}
