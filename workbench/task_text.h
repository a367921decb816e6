// The short task of a chapter page: the box near its top that starts with
// "Your task" and ends with a link to the full task further down.
#pragma once

#include <string>

// The HTML inside that box, without the link to the full task; empty when
// the page has no such box.
std::string ShortTask(const std::string& page);
