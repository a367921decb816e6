/*
 * Replaces SQLite's like(), glob() and instr() on one connection with versions whose cost is
 * limited. InstallBoundedFunctions registers the callbacks, and the engine then calls them as it
 * evaluates SQL. Like and Glob share one path: PatternArguments fetches and checks the two texts,
 * OverBudget weighs their lengths, and only then does the engine's own matcher run. Instr searches
 * with memmem and turns the byte it finds into a position. The callbacks keep no state between
 * calls, and one that returns without setting a result yields NULL.
 */
#include "galaxy/bounded_functions.h"

#include <sqlite3.h>
#include <string.h>

#include <cstddef>

namespace {

constexpr const char* kTooComplex = "LIKE or GLOB pattern too complex for a value this long";

bool Continuation(unsigned char byte) { return (byte & 0xc0) == 0x80; }

// The work of matching `value` against a pattern of `patternBytes` bytes that
// holds the wildcard `matchAll` or not.
bool OverBudget(const char* pattern, int patternBytes, int valueBytes, char matchAll) {
    // Without the wildcard the matcher has nothing to backtrack over, so the call passes whatever
    // its lengths.
    if (!memchr(pattern, matchAll, static_cast<std::size_t>(patternBytes))) return false;
    // Widened before multiplying, since the product of two ints can overflow an int. A pattern of
    // 1,000 bytes against a value of 100,000 makes 100,000,000, which still passes; one more byte
    // on either side does not.
    return static_cast<long long>(patternBytes) * valueBytes > kMaxPatternWork;
}

// The checks of the engine's own like() and glob(), in its order.
bool PatternArguments(sqlite3_context* context, sqlite3_value** argv, const unsigned char*& pattern,
                      const unsigned char*& value) {
    // The operator hands over its right side first: x LIKE y calls like(y, x), so argv[0] is the
    // pattern. The text is fetched before any byte count is asked for, so that sqlite3_value_bytes
    // gives the length of the UTF-8 form.
    pattern = sqlite3_value_text(argv[0]);
    value = sqlite3_value_text(argv[1]);
    if (!pattern || !value) return false;
    // Passing -1 reads the connection's current limit without changing it.
    const int limit =
        sqlite3_limit(sqlite3_context_db_handle(context), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1);
    if (sqlite3_value_bytes(argv[0]) > limit) {
        sqlite3_result_error(context, "LIKE or GLOB pattern too complex", -1);
        return false;
    }
    return true;
}

void Like(sqlite3_context* context, int argc, sqlite3_value** argv) {
    const unsigned char* pattern = nullptr;
    const unsigned char* value = nullptr;
    unsigned int escape = 0;
    if (argc == 3) {
        // The escape character, as the engine takes it: one character.
        const unsigned char* text = sqlite3_value_text(argv[2]);
        // A NULL escape makes the whole expression NULL.
        if (!text) return;
        const int bytes = sqlite3_value_bytes(argv[2]);
        int characters = 0;
        // Counts the bytes that start a character, so a two-byte letter counts once and an empty
        // string gives zero, which is refused below.
        for (int i = 0; i < bytes; ++i) characters += !Continuation(text[i]);
        if (characters != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = text[0];
        if (escape >= 0xc0) {
            // Its code point, from the UTF-8 bytes.
            const int length = escape >= 0xf0 ? 4 : escape >= 0xe0 ? 3 : 2;
            // The lead byte keeps only its payload bits, and each byte after it adds six more. For
            // é, bytes c3 a9, 0xc3 & 0x1f is 3 and (3 << 6) | 0x29 gives 0xe9.
            escape &= length == 2 ? 0x1f : length == 3 ? 0x0f : 0x07;
            for (int i = 1; i < length && i < bytes; ++i) escape = (escape << 6) | (text[i] & 0x3f);
        }
    }
    if (!PatternArguments(context, argv, pattern, value)) return;
    if (OverBudget(reinterpret_cast<const char*>(pattern), sqlite3_value_bytes(argv[0]),
                   sqlite3_value_bytes(argv[1]), '%')) {
        sqlite3_result_error(context, kTooComplex, -1);
        return;
    }
    // The matcher returns 0 for a match, hence the comparison. An escape still at 0 means that
    // there is none.
    sqlite3_result_int(context, sqlite3_strlike(reinterpret_cast<const char*>(pattern),
                                                reinterpret_cast<const char*>(value), escape) == 0);
}

void Glob(sqlite3_context* context, int, sqlite3_value** argv) {
    const unsigned char* pattern = nullptr;
    const unsigned char* value = nullptr;
    if (!PatternArguments(context, argv, pattern, value)) return;
    if (OverBudget(reinterpret_cast<const char*>(pattern), sqlite3_value_bytes(argv[0]),
                   sqlite3_value_bytes(argv[1]), '*')) {
        sqlite3_result_error(context, kTooComplex, -1);
        return;
    }
    sqlite3_result_int(context, sqlite3_strglob(reinterpret_cast<const char*>(pattern),
                                                reinterpret_cast<const char*>(value)) == 0);
}

// The engine's instr() looks for the needle at every character in turn,
// comparing it whole each time; memmem finds the same first place in linear
// time.
void Instr(sqlite3_context* context, int, sqlite3_value** argv) {
    const int haystackType = sqlite3_value_type(argv[0]);
    const int needleType = sqlite3_value_type(argv[1]);
    if (haystackType == SQLITE_NULL || needleType == SQLITE_NULL) return;
    // Only two blobs are compared as bytes; a blob paired with text or a number is read as text.
    const bool text = !(haystackType == SQLITE_BLOB && needleType == SQLITE_BLOB);
    const unsigned char* haystack = nullptr;
    const unsigned char* needle = nullptr;
    if (text) {
        haystack = sqlite3_value_text(argv[0]);
        needle = sqlite3_value_text(argv[1]);
    } else {
        haystack = static_cast<const unsigned char*>(sqlite3_value_blob(argv[0]));
        needle = static_cast<const unsigned char*>(sqlite3_value_blob(argv[1]));
    }
    const int haystackBytes = sqlite3_value_bytes(argv[0]);
    const int needleBytes = sqlite3_value_bytes(argv[1]);
    // An empty needle is found at position 1, even in an empty haystack. This comes before the
    // null check because an empty blob has a null pointer without memory having run out.
    if (needleBytes == 0) {
        sqlite3_result_int(context, 1);
        return;
    }
    if (!needle || (haystackBytes > 0 && !haystack)) {
        sqlite3_result_error_nomem(context);
        return;
    }
    if (haystackBytes < needleBytes) {
        sqlite3_result_int(context, 0);
        return;
    }
    const auto* from = haystack;
    const auto* end = haystack + haystackBytes;
    for (;;) {
        const auto* found = static_cast<const unsigned char*>(
            memmem(from, static_cast<std::size_t>(end - from), needle,
                   static_cast<std::size_t>(needleBytes)));
        if (!found) {
            sqlite3_result_int(context, 0);
            return;
        }
        // Text is looked at only where a character starts (and at its very
        // first byte), as the engine looks.
        if (!text || found == haystack || !Continuation(*found)) {
            // Positions count from 1. For "b" in "aéb" the match is at byte offset 3: the loop
            // passes c3, a9 and b, counts two of them, and gives 3. As blobs the same bytes give
            // 4.
            long long position = 1;
            if (text) {
                for (const auto* p = haystack + 1; p <= found; ++p) position += !Continuation(*p);
            } else {
                position += found - haystack;
            }
            sqlite3_result_int64(context, position);
            return;
        }
        // The match began inside a character. The search resumes one byte on, not past the whole
        // match, because the next one may overlap it.
        from = found + 1;
    }
}

}  // namespace

int InstallBoundedFunctions(sqlite3* db) {
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    int rc = sqlite3_create_function(db, "like", 2, flags, nullptr, &Like, nullptr, nullptr);
    // LIKE with ESCAPE calls like() with three arguments, which is a separate registration. The
    // first failure skips the rest, and those already made stay in place.
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "like", 3, flags, nullptr, &Like, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "glob", 2, flags, nullptr, &Glob, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "instr", 2, flags, nullptr, &Instr, nullptr, nullptr);
    return rc;
}
