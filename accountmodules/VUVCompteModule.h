// The account module base stands below the register, which derives its list from it
// (mainwindow/VUVCompteModule.h); the object through which scripts open an account's
// modules belongs to the account (account/VUVCompteModuleCreator.h).
#pragma once

#include "account/VUVCompteModuleCreator.h"
#include "mainwindow/VUVCompteModule.h"
