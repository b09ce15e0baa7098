#include "app/VUVContainer.h"

VUVContainer* gContainer = nullptr;
