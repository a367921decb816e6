// The learner's texts in the display-free libraries, in the desktop's
// language: GNU gettext of the C library, text domain "orbitra". The
// application binds the domain to its catalogues; unbound, or with no
// catalogue for the language, every text stays the English one given here.
#pragma once

#include <string>

// The translation of `english`.
const char* Tr(const char* english) __attribute__((format_arg(1)));

// "1 row", "3 rows": `one` or `many` (each holding "%ld") in the plural form
// the language takes for `n`, with `n` put in.
std::string TrCount(const char* one, const char* many, long n);

// `pattern` (a printf pattern, usually from Tr) with its values put in.
std::string Said(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// Marks a text for the catalogue where it is kept untranslated (in a table),
// to be given to Tr where it is shown.
constexpr const char* TrMark(const char* english) { return english; }
