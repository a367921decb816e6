// A verdict by its page, as every chapter's check gives it: a pass always
// shows an "ok" page, a fail never does.
#pragma once

#include <string>
#include <utility>

#include "guide/chapter_checks.h"
#include "query/translated.h"

inline Verdict Pass(const char* page) { return Verdict{true, page, false, {}}; }
inline Verdict Fail(const char* page) { return Verdict{false, page, false, {}}; }
inline Verdict Fail(const char* page, std::string note) {
    return Verdict{false, page, false, std::move(note)};
}

// A fail page's line of what the check saw: `what` is HTML.
inline std::string SawNote(const std::string& what) {
    return "<p><b>" + std::string(Tr("I saw")) + "</b>: " + what + "</p>";
}
