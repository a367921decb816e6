// Hints for the engine's errors of a database file it cannot read.
#pragma once

#include <string>

// One or two sentences (HTML) for "file is not a database" and "database
// disk image is malformed" (and a schema the engine cannot read), whatever
// statement met them; empty for any other error.
std::string DamagedFileHint(const char* error);
