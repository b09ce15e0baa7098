#include "group/VUVUserPreferencesServices.h"

VUVUserPreferencesServices* gUserPrefs = nullptr;
