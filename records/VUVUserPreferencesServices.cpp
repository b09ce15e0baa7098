#include "records/VUVUserPreferencesServices.h"

VUVUserPreferencesServices* gUserPrefs = nullptr;
