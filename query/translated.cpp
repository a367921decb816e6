/*
 * Looks texts up in one fixed gettext domain and fills in their values by printf rules. TrCount
 * picks the plural form and hands it to Said, which formats through SaidList.
 */
#include "query/translated.h"

#include <libintl.h>

#include <cstdarg>
#include <cstdio>

namespace {

constexpr const char* kDomain = "orbitra";

std::string SaidList(const char* pattern, std::va_list values) {
    // The measuring pass uses up `values`, so the writing pass needs its own copy.
    std::va_list again;
    va_copy(again, values);
    const int size = std::vsnprintf(nullptr, 0, pattern, values);
    std::string out(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    if (size > 0) std::vsnprintf(out.data(), out.size() + 1, pattern, again);
    va_end(again);
    return out;
}

}  // namespace

const char* Tr(const char* english) { return dgettext(kDomain, english); }

std::string TrCount(const char* one, const char* many, long n) {
    return Said(dngettext(kDomain, one, many, static_cast<unsigned long>(n < 0 ? -n : n)), n);
}

std::string Said(const char* pattern, ...) {
    std::va_list values;
    va_start(values, pattern);
    std::string out = SaidList(pattern, values);
    va_end(values);
    return out;
}
