#pragma once
#include <cstdio>

// The text listing that every part of the tool writes to. The driver opens it
// before anything else happens and closes it as the last step.
extern std::FILE* listing;
