// A verdict's own lines, put into the archive page that shows it.
#pragma once

#include <string>

// `page` with `note` right under its heading (the first </h3>), or at the top
// of its body when it has none; `page` as it is for an empty note.
std::string WithNote(const std::string& page, const std::string& note);
