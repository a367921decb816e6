// The query editor's undo and redo, as the editor reports its text.
#include "ui/edit_history.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// `start` is the text the history begins with; each step is a text the
// editor reported, or "<undo>" / "<redo>"; `expected` is the text undo and
// redo gave last.
struct HistoryCase {
    const char* name;
    const char* start;
    std::vector<std::string> steps;
    std::string expected;
    bool canUndo, canRedo;
};

const HistoryCase kCases[] = {
    {"a_typed_word_is_one_step", "", {"S", "SE", "SEL", "<undo>"}, "", false, true},
    {"a_blank_starts_a_step", "", {"a", "ab", "ab ", "ab c", "<undo>"}, "ab", true, true},
    {"a_blank_starts_a_step_back_to_start",
     "",
     {"a", "ab", "ab ", "ab c", "<undo>", "<undo>"},
     "",
     false,
     true},
    {"select_all_and_delete",
     "SELECT * FROM stars",
     {"", "<undo>"},
     "SELECT * FROM stars",
     false,
     true},
    {"canned_statement_replaces_the_text",
     "my query",
     {"SELECT count(*) FROM stars", "<undo>"},
     "my query",
     false,
     true},
    {"redo_after_undo", "a", {"b", "<undo>", "<redo>"}, "b", true, false},
    {"a_change_after_undo_drops_redo", "", {"a", "<undo>", "b", "<undo>"}, "", false, true},
    {"a_change_after_undo_drops_redo_for_good",
     "",
     {"a", "<undo>", "b", "<redo>"},
     "b",
     true,
     false},
    {"typing_elsewhere_starts_a_step", "ab", {"abc", "Xabc", "<undo>"}, "abc", true, true},
    {"a_deleted_character_is_a_step", "abc", {"ab", "a", "<undo>"}, "ab", true, true},
    {"typing_after_undo_starts_a_step", "", {"ab", "<undo>", "c", "cd", "<undo>"}, "", false, true},
    // Characters of two and three bytes are one character each.
    {"a_word_with_accents_is_one_step",
     "x ",
     {"x \xC3\xA9", "x \xC3\xA9t", "x \xC3\xA9t\xE2\x98\x85", "<undo>"},
     "x ",
     false,
     true},
    {"nothing_to_undo", "same", {"same", "<undo>"}, "same", false, false},
    {"nothing_to_redo", "", {"a", "<redo>"}, "a", true, false},
};

void PrintTo(const HistoryCase& c, std::ostream* os) { *os << c.name; }

class History : public testing::TestWithParam<HistoryCase> {};

TEST_P(History, UndoesAndRedoes) {
    const HistoryCase& c = GetParam();
    EditHistory history(c.start);
    std::string shown = c.start;
    for (const std::string& step : c.steps) {
        if (step == "<undo>") {
            shown = history.Undo();
        } else if (step == "<redo>") {
            shown = history.Redo();
        } else {
            history.Record(step);
        }
    }
    EXPECT_EQ(shown, c.expected);
    EXPECT_EQ(history.CanUndo(), c.canUndo);
    EXPECT_EQ(history.CanRedo(), c.canRedo);
}

INSTANTIATE_TEST_SUITE_P(Steps, History, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Undoes every step kept; returns how many there were, with the oldest text
// kept in `oldest`.
int UndoAll(EditHistory& history, std::string& oldest) {
    int undone = 0;
    for (; history.CanUndo(); ++undone) oldest = history.Undo();
    return undone;
}

// The oldest steps beyond the limit are forgotten; the newest stay.
TEST(History, KeepsTwoHundredSteps) {
    EditHistory history("text 0");
    for (int i = 1; i <= 250; ++i) history.Record("text " + std::to_string(i) + " .");
    std::string shown;
    const int undone = UndoAll(history, shown);
    EXPECT_EQ(undone, 200);
    EXPECT_EQ(shown, "text 50 .");
}

// Large texts (a loaded file) keep fewer steps: at most 8 MB in all.
TEST(History, KeepsAtMostEightMegabytes) {
    EditHistory history;
    for (char c = 'a'; c <= 't'; ++c) history.Record(std::string(1000000, c));
    std::string shown;
    const int undone = UndoAll(history, shown);
    EXPECT_EQ(undone, 7);
    EXPECT_EQ(shown, std::string(1000000, 'm'));
}

}  // namespace
