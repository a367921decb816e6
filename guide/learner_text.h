// Reading the text of the learner's SQL, as the judges of the chapters that
// care how a result was found read it.
#pragma once

#include <string>
#include <vector>

// One token of an SQL text, read as the engine's tokenizer would split it:
// past blanks and comments, with strings and quoted names whole.
struct Token {
    enum class Kind { Word, Name, Literal, Symbol };
    Kind kind;
    // A word upper-cased; a quoted name without its quotes.
    std::string text;
};

std::vector<Token> Tokens(const std::string& sql);

// Whether the text multiplies: a * outside its strings, quoted names and
// comments. Chapter 2 asks for the seconds of a day worked out, not typed in.
bool Multiplies(const std::string& sql);
