#include "records/VUVProSynchroChannelInfos.h"

#include "core/CPFiles.h"

bool VUVProSynchroChannelInfos::GetByFileFolder(FSSpec* folder) const {
    return CPFullPathToFileSpec(dossier, folder);
}
