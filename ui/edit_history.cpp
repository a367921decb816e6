/*
 * Keeps whole copies of the editor's text in a list, with an index marking the present one. Record
 * compares the new text with that copy to decide whether to overwrite it or append a step, while
 * Undo and Redo only move the index. Typing "ab cd" leaves "", "ab" and "ab cd", since the blank
 * starts a step that the next word joins.
 */
#include "ui/edit_history.h"

#include <utility>

namespace {

struct Insertion {
    std::size_t at = std::string::npos;  // npos: the change is no one character typed
    std::size_t length = 0;
};

// Where `after` is `before` with one character (one to four bytes of UTF-8)
// put in.
Insertion OneCharacterInserted(const std::string& before, const std::string& after) {
    if (after.size() <= before.size() || after.size() > before.size() + 4) return {};
    const std::size_t length = after.size() - before.size();
    std::size_t at = 0;
    while (at < before.size() && before[at] == after[at]) ++at;
    // Back to the start of a character the two texts share the beginning of.
    while (at > 0 && (static_cast<unsigned char>(after[at]) & 0xC0) == 0x80) --at;
    // The rest must match exactly, or this was a replacement rather than an insertion.
    if (after.compare(at + length, std::string::npos, before, at) != 0) return {};
    if ((static_cast<unsigned char>(after[at]) & 0xC0) == 0x80) return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(after[at + i]) & 0xC0) != 0x80) return {};
    }
    return {at, length};
}

bool IsWordByte(char c) { return c != ' ' && c != '\t' && c != '\n' && c != '\r'; }

}  // namespace

EditHistory::EditHistory(std::string text) { m_texts.push_back(std::move(text)); }

void EditHistory::Record(const std::string& text) {
    // An unchanged text must return here, before the next line drops the steps that Redo could
    // reach.
    if (text == m_texts[m_current]) return;
    m_texts.resize(m_current + 1);
    const Insertion typed = OneCharacterInserted(m_texts[m_current], text);
    // A blank ends the word.
    const bool continuesTyping = typed.at != std::string::npos && m_current > 0 &&
                                 typed.at == m_typedAt && IsWordByte(text[typed.at]);
    m_typedAt = typed.at == std::string::npos ? std::string::npos : typed.at + typed.length;
    if (continuesTyping) {
        m_texts[m_current] = text;
        return;
    }
    m_texts.push_back(text);
    std::size_t bytes = 0;
    for (const std::string& kept : m_texts) bytes += kept.size();
    // The oldest texts go first, but one is kept even if it alone exceeds the byte limit.
    while (m_texts.size() > kMaxSteps + 1 || (bytes > kMaxBytes && m_texts.size() > 1)) {
        bytes -= m_texts.front().size();
        m_texts.erase(m_texts.begin());
    }
    m_current = m_texts.size() - 1;
}

const std::string& EditHistory::Undo() {
    // Forgetting the typing place makes the next character start a new step.
    m_typedAt = std::string::npos;
    if (CanUndo()) --m_current;
    return m_texts[m_current];
}

const std::string& EditHistory::Redo() {
    m_typedAt = std::string::npos;
    if (CanRedo()) ++m_current;
    return m_texts[m_current];
}
