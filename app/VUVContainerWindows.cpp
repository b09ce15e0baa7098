#include "app/VUVContainerWindows.h"

#include "account/VUVDocumentHooks.h"

CPModelObject* VUVGetModuleObject(VUVModule* module) {
    return module && gDocumentHooks.container.moduleObject ? gDocumentHooks.container.moduleObject(module)
                                                           : nullptr;
}
