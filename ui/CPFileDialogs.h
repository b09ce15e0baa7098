// The standard file dialogs: a file to open, a file in general, a folder, and the
// name and place of a file to write. They are the engine's questions (core/CPQuestions.h).
#pragma once

#include "core/CPQuestions.h"
