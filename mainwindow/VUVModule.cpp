#include "mainwindow/VUVModule.h"

VUVModule::VUVModule(CPModelObject* parent, short id) : CPCustomModelObject(parent, kVUVModuleClass), mID(id) {}

VUVModule::~VUVModule() {
    DeleteAllDependants();
}

void VUVModule::SetShowStatus(bool prevu, bool engage, bool pointe) {
    mShowPrevu = prevu;
    mShowEngage = engage;
    mShowPointe = pointe;
}

bool VUVModule::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    switch (command) {
    case 12: case 13: case 14: case 15: case 16: case 18: case 500: case 501:
        *enabled = false;
        *checked = false;
        return true;
    default:
        return false;
    }
}

bool VUVModule::DoCommand(uint32_t) {
    return false;
}

bool VUVModule::GetStatusCommandState(uint32_t command, bool* enabled, bool* checked) {
    switch (command) {
    case kVUVShowPrevuCommand:
    case kVUVShowEngageCommand:
    case kVUVShowPointeCommand:
        *enabled = true;
        *checked = command == kVUVShowPrevuCommand   ? ShowPrevu()
                   : command == kVUVShowEngageCommand ? ShowEngage()
                                                      : ShowPointe();
        return true;
    case kVUVShowAllCommand:
        *enabled = !(ShowPrevu() && ShowEngage() && ShowPointe());
        *checked = false;
        return true;
    case 18:
        *enabled = true;
        *checked = false;
        return true;
    default:
        return false;
    }
}

bool VUVModule::DoStatusCommand(uint32_t command) {
    switch (command) {
    case kVUVShowPrevuCommand:
        SetShowStatus(!ShowPrevu(), ShowEngage(), ShowPointe());
        return true;
    case kVUVShowEngageCommand:
        SetShowStatus(ShowPrevu(), !ShowEngage(), ShowPointe());
        return true;
    case kVUVShowPointeCommand:
        SetShowStatus(ShowPrevu(), ShowEngage(), !ShowPointe());
        return true;
    case kVUVShowAllCommand:
        SetShowStatus(true, true, true);
        return true;
    default:
        return false;
    }
}
