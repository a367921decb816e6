#include "guide/learner_text.h"

bool Multiplies(const std::string& sql) {
    for (size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        size_t end = std::string::npos;
        if (c == '\'' || c == '"' || c == '`') {
            end = sql.find(c, i + 1);
        } else if (c == '[') {
            end = sql.find(']', i + 1);
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            end = sql.find('\n', i);
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            end = sql.find("*/", i + 2);
            if (end != std::string::npos) ++end;
        } else if (c == '*') {
            return true;
        } else {
            continue;
        }
        // A doubled quote inside a string ends it and opens the next one:
        // the scan goes on from there as from a new string.
        if (end == std::string::npos) return false;
        i = end;
    }
    return false;
}
