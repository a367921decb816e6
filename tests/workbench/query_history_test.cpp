// The query history: what it keeps, what it makes of a bad file, and the walk
// through it, on real files.
#include "workbench/query_history.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

using Texts = std::vector<std::string>;

// Puts a history file in place byte for byte. The bytes come as a std::string so that they may
// hold a NUL, and the stream closes before the call returns, so a history opened next sees all of
// them.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(QueryHistory, KeepsTheTextsRunAcrossARestart) {
    support::TempDir dir;
    const std::string path = dir / "orbitra-history.txt";
    // Texts with line feeds and lines of digits look like the file's own length lines, as
    // "\n3\nabc" does. They come back whole only if the reader goes by the stored length and not
    // by line breaks.
    const Texts texts = {"SELECT 1", "SELECT 'größe ★'\nFROM stars\n\n12\n", "x\n", "\n3\nabc",
                         "SELECT 2"};
    {
        // This history is gone at the end of the block, so the next one can know the texts only
        // from the file.
        QueryHistory history(path);
        EXPECT_EQ(history.Note(), "");
        EXPECT_TRUE(history.Entries().empty());
        for (const std::string& text : texts) EXPECT_TRUE(history.Record(text));
    }
    QueryHistory again(path);
    EXPECT_EQ(again.Note(), "");
    EXPECT_EQ(again.Entries(), texts);
    // Only the history's own file is left in the folder.
    int files = 0;
    // Every save must clear up after itself: a temporary file left in the folder would be counted
    // here.
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        ++files;
        EXPECT_EQ(entry.path().filename(), "orbitra-history.txt");
    }
    EXPECT_EQ(files, 1);
}

TEST(QueryHistory, KeepsOnlyTextsWorthKeeping) {
    support::TempDir dir;
    QueryHistory history(dir / "h.txt");
    for (const char* text : {"SELECT 1", "SELECT 1", "", "  \n\t", "SELECT 2", "SELECT 1"})
        history.Record(text);
    // Blanks are not kept, nor the same text run twice in a row.
    EXPECT_EQ(history.Entries(), (Texts{"SELECT 1", "SELECT 2", "SELECT 1"}));
    // One byte over the bound for the whole history, so this text could never fit. The next is not
    // valid UTF-8, and a file holding such bytes is read as damaged, which would cost the good
    // entries too.
    history.Record(std::string(QueryHistory::kMaxBytes + 1, 'x'));
    history.Record("SELECT '\xff'");
    EXPECT_EQ(history.Entries().size(), 3u);
    EXPECT_EQ(QueryHistory(dir / "h.txt").Entries(), history.Entries());
}

TEST(QueryHistory, KeepsTheNewestTwoHundred) {
    support::TempDir dir;
    QueryHistory history(dir / "h.txt");
    // The oldest go first: of 250 texts the last 200 stay, which are numbers 51 to 250.
    for (int i = 1; i <= 250; ++i) history.Record("SELECT " + std::to_string(i));
    ASSERT_EQ(history.Entries().size(), 200u);
    EXPECT_EQ(history.Entries().front(), "SELECT 51");
    EXPECT_EQ(history.Entries().back(), "SELECT 250");
    EXPECT_EQ(QueryHistory(dir / "h.txt").Entries(), history.Entries());
}

TEST(QueryHistory, KeepsEightMegabytesInAll) {
    support::TempDir dir;
    QueryHistory history(dir / "h.txt");
    // Ten texts of a million bytes each, from a to j. Eight fit, so a and b are dropped and c
    // becomes the oldest.
    for (char c = 'a'; c <= 'j'; ++c) history.Record(std::string(1000000, c));
    ASSERT_EQ(history.Entries().size(), 8u);
    EXPECT_EQ(history.Entries().front(), std::string(1000000, 'c'));
    // A history at its bound must still be read back without a note, though the file also holds
    // the header and the length lines.
    const QueryHistory again(dir / "h.txt");
    EXPECT_EQ(again.Note(), "");
    EXPECT_EQ(again.Entries().size(), 8u);
}

TEST(QueryHistory, ADamagedFileGivesAnEmptyHistoryAndANote) {
    // A sound file has the header line, then for each entry its length in bytes, a line feed, the
    // text and another line feed, such as "8\nSELECT 1\n". Each case breaks one of these rules.
    // The last has a good entry before the cut, and that is given up too. The NUL case needs its
    // length of 35 spelled out: 24 bytes of header, 2 of length line, 8 of text and a line feed.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"garbage", "\x89PNG\r\n\x1a\n garbage"},
        {"no header", "8\nSELECT 1\n"},
        {"a length too long", "Orbitra query history 1\n50\nSELECT 1\n"},
        {"a length that is no number", "Orbitra query history 1\nx\nSELECT 1\n"},
        {"no line break after the text", "Orbitra query history 1\n8\nSELECT 1"},
        {"a NUL byte", std::string("Orbitra query history 1\n8\nSELECT \0\n", 35)},
        {"not UTF-8", "Orbitra query history 1\n4\n\xff\xfe\xfd\xfc\n"},
        {"a cut length line", "Orbitra query history 1\n8\nSELECT 1\n12"},
    };
    for (const auto& c : cases) {
        support::TempDir dir;
        WriteFile(dir / "h.txt", c.bytes);
        QueryHistory history(dir / "h.txt");
        EXPECT_TRUE(history.Entries().empty()) << c.name;
        EXPECT_EQ(history.Note(), "The query history file is damaged; the history starts empty.")
            << c.name;
        // The next run starts the file afresh.
        EXPECT_TRUE(history.Record("SELECT 3")) << c.name;
        EXPECT_EQ(QueryHistory(dir / "h.txt").Entries(), Texts{"SELECT 3"}) << c.name;
    }
    support::TempDir dir;
    // The header alone is a sound history without entries, so there is nothing to note.
    WriteFile(dir / "h.txt", "Orbitra query history 1\n");
    EXPECT_EQ(QueryHistory(dir / "h.txt").Note(), "");
}

TEST(QueryHistory, AHugeFileIsNotRead) {
    support::TempDir dir;
    WriteFile(dir / "h.txt", "Orbitra query history 1\n");
    // Grows the file with zero bytes to 64 times 1048576, the 67108864 that the note names. The
    // header is good, so the size alone must be the reason.
    fs::resize_file(dir / "h.txt", 64u << 20);
    QueryHistory history(dir / "h.txt");
    EXPECT_TRUE(history.Entries().empty());
    EXPECT_EQ(history.Note(),
              "The query history file is too large (67108864 bytes); the history starts empty.");
}

TEST(QueryHistory, AFileThatCannotBeReadOrWrittenLeavesAHistoryForTheSession) {
    support::TempDir dir;
    // A directory under the file's name can be neither read nor written, even by root.
    fs::create_directory(dir / "h.txt");
    QueryHistory history(dir / "h.txt");
    EXPECT_TRUE(history.Entries().empty());
    EXPECT_EQ(history.Note(),
              "The query history could not be read (Is a directory); it starts empty.");
    // False means only that the file was not written: the entry is still kept for this session, as
    // the next check shows.
    EXPECT_FALSE(history.Record("SELECT 1"));
    EXPECT_EQ(history.Entries(), Texts{"SELECT 1"});
    // A search from the back that may start only at position 0 asks whether the note begins with
    // these words; the reason after them is left open.
    EXPECT_EQ(history.Note().rfind("The query history could not be saved (", 0), 0u)
        << history.Note();
    EXPECT_EQ(history.Note().find('\n'), std::string::npos);

    // Mode 0 does not stop root, so only the checks from here on are skipped.
    if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
    WriteFile(dir / "locked.txt", "Orbitra query history 1\n");
    chmod((dir / "locked.txt").c_str(), 0);
    EXPECT_EQ(QueryHistory(dir / "locked.txt").Note(),
              "The query history could not be read (Permission denied); it starts empty.");
}

TEST(QueryHistory, WalksBackAndForthLikeAShell) {
    support::TempDir dir;
    QueryHistory history(dir / "h.txt");
    // With no entries there is nowhere to walk, and the null pointer tells the editor to leave its
    // text alone.
    EXPECT_EQ(history.Older("draft"), nullptr);
    for (const char* text : {"a", "b", "c"}) history.Record(text);
    const auto text = [](const std::string* shown) { return shown ? *shown : "<none>"; };
    EXPECT_EQ(text(history.Newer()), "<none>");
    // The first step back keeps the text it is given, here "draft", and the walk forward ends with
    // it. The texts given on later steps do not replace it.
    EXPECT_EQ(text(history.Older("draft")), "c");
    EXPECT_EQ(text(history.Older("c")), "b");
    EXPECT_EQ(text(history.Older("b")), "a");
    EXPECT_EQ(text(history.Older("a")), "<none>");
    // The failed step past the oldest did not move the walk: it still stood on a, so one step
    // forward gives b.
    EXPECT_EQ(text(history.Newer()), "b");
    EXPECT_EQ(text(history.Newer()), "c");
    // Past the newest: the text the walk began from.
    EXPECT_EQ(text(history.Newer()), "draft");
    EXPECT_EQ(text(history.Newer()), "<none>");
    // A run starts the walk again from the newest.
    EXPECT_EQ(text(history.Older("x")), "c");
    // Without the new start this walk would go on from c to b.
    history.Record("d");
    EXPECT_EQ(text(history.Older("y")), "d");
}

// The text just run is the newest entry: the first Ctrl+Up passes over it
// rather than bringing back what the editor already shows.
TEST(QueryHistory, AStepBackPassesOverTheTextShown) {
    support::TempDir dir;
    QueryHistory history(dir / "h.txt");
    for (const char* text : {"a", "b", "a", "c"}) history.Record(text);
    const auto text = [](const std::string* shown) { return shown ? *shown : "<none>"; };
    // Each step is given the text the step before brought back.
    EXPECT_EQ(text(history.Older("c")), "a");
    EXPECT_EQ(text(history.Older("a")), "b");
    EXPECT_EQ(text(history.Older("b")), "a");
    EXPECT_EQ(text(history.Older("a")), "<none>");
    // The shown text is passed on the way forward too, so that an entry equal to it can be stepped
    // over.
    EXPECT_EQ(text(history.Newer("a")), "b");
    // Forward, "c" (the newest) is the draft too: it comes once.
    EXPECT_EQ(text(history.Newer("b")), "a");
    EXPECT_EQ(text(history.Newer("a")), "c");
    // After the entry c only the draft is left, and it is c as well, so there is nothing new to
    // show.
    EXPECT_EQ(text(history.Newer("c")), "<none>");
    // Entries equal to the shown text are all that is left: the walk stays.
    QueryHistory same(dir / "same.txt");
    // The shown text b is not the newest, so nothing is passed over, and both entries a are
    // reached, one on each side of b.
    for (const char* text : {"a", "b", "a"}) same.Record(text);
    EXPECT_EQ(text(same.Older("b")), "a");
    EXPECT_EQ(text(same.Older("a")), "b");
    EXPECT_EQ(text(same.Older("b")), "a");
    EXPECT_EQ(text(same.Older("a")), "<none>");
    QueryHistory single(dir / "one.txt");
    single.Record("x");
    // The only entry equals the shown text, so no walk begins, and the step forward finds nothing
    // either.
    EXPECT_EQ(text(single.Older("x")), "<none>");
    EXPECT_EQ(text(single.Newer()), "<none>");
}

TEST(QueryHistory, IsSearchedNewestFirstInEitherCase) {
    support::TempDir dir;
    QueryHistory history(dir / "h.txt");
    for (const char* text : {"SELECT name FROM stars", "select count(*) from planets",
                             "UPDATE stars SET x = 0", "SELECT 'Größe'"})
        history.Record(text);
    // The results are indexes into Entries, newest first. "SELECT" also finds the lower-case query
    // at 1, and an empty needle finds every entry.
    const struct {
        const char* needle;
        std::vector<std::size_t> found;
    } cases[] = {
        {"stars", {2, 0}}, {"SELECT", {3, 1, 0}}, {"FROM", {1, 0}},
        {"Größe", {3}},    {"nowhere", {}},       {"", {3, 2, 1, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(history.Search(c.needle), c.found) << c.needle;
    // A history at its bound of bytes is searched whole.
    QueryHistory big(dir / "big.txt");
    // With one digit and "needle" added, each text is 9 bytes short of an eighth of the bound, so
    // all eight stay in the history.
    const std::string filler(QueryHistory::kMaxBytes / 8 - 16, 'x');
    for (int i = 0; i < 8; ++i) big.Record(filler + std::to_string(i) + "needle");
    // The digit 7 is only in the last text, and it stands after the long filler, so the search
    // must reach the end of a big entry.
    EXPECT_EQ(big.Search("7NEEDLE"), (std::vector<std::size_t>{big.Entries().size() - 1}));
}

}  // namespace
