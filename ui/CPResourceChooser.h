// The record choosers of the record sets: the records in a standard choice dialog,
// optionally with a first row for no record (id 0). They are the engine's questions
// (core/CPQuestions.h).
#pragma once

#include "core/CPQuestions.h"
