#include "guide/learner_text.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <iterator>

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

std::string FirstWord(const std::string& statement) {
    size_t at = 0;
    while (at < statement.size()) {
        if (std::isspace(static_cast<unsigned char>(statement[at]))) {
            ++at;
        } else if (statement.compare(at, 2, "--") == 0) {
            at = statement.find('\n', at);
        } else if (statement.compare(at, 2, "/*") == 0) {
            at = statement.find("*/", at);
            if (at != std::string::npos) at += 2;
        } else {
            break;
        }
        if (at == std::string::npos) return "";
    }
    std::string word;
    for (; at < statement.size() && std::isalpha(static_cast<unsigned char>(statement[at])); ++at) {
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(statement[at])));
    }
    return word;
}

std::vector<std::string> Statements(const std::string& text) {
    std::vector<std::string> statements;
    std::string statement;
    for (const char c : text) {
        statement += c;
        if (c != ';' || !sqlite3_complete(statement.c_str())) continue;
        statements.push_back(statement);
        statement.clear();
    }
    statements.push_back(statement);
    return statements;
}

bool RunsAgainSafely(const std::string& text) {
    static const char* const kRefused[] = {"BEGIN",   "COMMIT", "END",    "ROLLBACK", "SAVEPOINT",
                                           "RELEASE", "PRAGMA", "ATTACH", "DETACH",   "VACUUM"};
    const std::vector<std::string> statements = Statements(text);
    return std::none_of(statements.begin(), statements.end(), [](const std::string& statement) {
        const std::string word = FirstWord(statement);
        return std::find(std::begin(kRefused), std::end(kRefused), word) != std::end(kRefused);
    });
}
