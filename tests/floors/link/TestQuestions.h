// The questions the engine asks, answered for the programs that link the engine without
// the user interface: each is noted and answered no (cancel, nothing typed).
#pragma once

#include <string>
#include <vector>

// What was asked, in order: "alert 261/3", "ask 259/2", … or the text when one was given.
std::vector<std::string>& TestQuestionsAsked();
