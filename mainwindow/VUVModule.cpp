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
