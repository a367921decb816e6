// A verdict by its page, as every chapter's check gives it: a pass always
// shows an "ok" page, a fail never does.
#pragma once

#include "guide/chapter_checks.h"

inline Verdict Pass(const char* page) { return Verdict{true, page, false, {}}; }
inline Verdict Fail(const char* page) { return Verdict{false, page, false, {}}; }
inline Verdict Fail(const char* page, std::string note) {
    return Verdict{false, page, false, std::move(note)};
}
