/*
 * Splits SQL text into tokens in one pass from left to right, so that questions about the text are
 * answered from tokens and a character inside a string, a quoted name or a comment is not taken
 * for an operator. Every branch of the loop moves forward, so the scan also ends on a quote or
 * comment that is left open.
 */
#include "guide/learner_text.h"

#include <algorithm>

namespace {

// Bytes from 0x80 up count as letters, which keeps a UTF-8 name in one word without decoding it.
bool WordStart(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}
bool WordPart(unsigned char c) { return WordStart(c) || (c >= '0' && c <= '9') || c == '$'; }

std::string AsciiUpper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}
// The end of a quoted run that starts at `at` with `close` as its closing
// quote; a doubled closing quote is part of the run.
size_t QuotedEnd(const std::string& sql, size_t at, char close) {
    size_t end = at + 1;
    while (true) {
        end = sql.find(close, end);
        if (end == std::string::npos) return sql.size();
        // In 'it''s' the search stops at the second quote, sees another right behind it and goes
        // on past both. Brackets have no doubled form, so the first ] ends the run.
        if (close != ']' && end + 1 < sql.size() && sql[end + 1] == close) {
            end += 2;
            continue;
        }
        return end + 1;
    }
}

}  // namespace

std::vector<Token> Tokens(const std::string& sql) {
    std::vector<Token> tokens;
    size_t at = 0;
    while (at < sql.size()) {
        const unsigned char c = static_cast<unsigned char>(sql[at]);
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            ++at;
        } else if (sql.compare(at, 2, "--") == 0) {
            // Without a newline, find gives npos, the largest size_t, and min turns it into the
            // end of the text.
            at = std::min(sql.find('\n', at), sql.size());
        } else if (sql.compare(at, 2, "/*") == 0) {
            const size_t end = sql.find("*/", at + 2);
            at = end == std::string::npos ? sql.size() : end + 2;
        } else if (c == '\'') {
            const size_t end = QuotedEnd(sql, at, '\'');
            tokens.push_back({Token::Kind::Literal, sql.substr(at, end - at)});
            at = end;
        } else if (c == '"' || c == '`' || c == '[') {
            const size_t end = QuotedEnd(sql, at, c == '[' ? ']' : static_cast<char>(c));
            // For "ab" at 0, end is 4 and inner is 2. A lone quote at the end of the text gives
            // end == at + 1, where the subtraction would wrap around.
            const size_t inner = end > at + 1 ? end - at - 2 : 0;
            tokens.push_back({Token::Kind::Name, sql.substr(at + 1, inner)});
            at = end;
        } else if (WordStart(c)) {
            size_t end = at;
            while (end < sql.size() && WordPart(static_cast<unsigned char>(sql[end]))) ++end;
            tokens.push_back({Token::Kind::Word, AsciiUpper(sql.substr(at, end - at))});
            at = end;
        } else if ((c >= '0' && c <= '9') ||
                   (c == '.' && at + 1 < sql.size() && sql[at + 1] >= '0' && sql[at + 1] <= '9')) {
            // Letters are taken too, so 1e5 and 0x1F each stay one literal.
            size_t end = at;
            while (end < sql.size() &&
                   (WordPart(static_cast<unsigned char>(sql[end])) || sql[end] == '.')) {
                ++end;
            }
            tokens.push_back({Token::Kind::Literal, sql.substr(at, end - at)});
            at = end;
        } else {
            tokens.push_back({Token::Kind::Symbol, std::string(1, static_cast<char>(c))});
            ++at;
        }
    }
    return tokens;
}

bool Multiplies(const std::string& sql) {
    const std::vector<Token> tokens = Tokens(sql);
    return std::any_of(tokens.begin(), tokens.end(), [](const Token& token) {
        return token.kind == Token::Kind::Symbol && token.text == "*";
    });
}
