// The display-free libraries' texts: English when no catalogue is bound, and
// the built German catalogue's words and plural forms when it is.
#include "query/translated.h"

#include <gtest/gtest.h>
#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "query/damaged_file_hints.h"
#include "query/sql_text.h"

namespace {

// The C library translates only under a locale other than "C"; C.UTF-8 is
// always there, and LANGUAGE then names the catalogue's language.
class Translated : public ::testing::Test {
  protected:
    // Both settings belong to the whole process and outlast the test. Only LC_MESSAGES changes, so
    // LC_CTYPE keeps its value, which matters for the umlauts in the bound test.
    void SetUp() override {
        ASSERT_NE(std::setlocale(LC_MESSAGES, "C.UTF-8"), nullptr);
        setenv("LANGUAGE", "de", 1);
    }
    // A folder without catalogues: the next test starts unbound again.
    void TearDown() override { bindtextdomain("orbitra", "/nonexistent"); }
};

struct CountCase {
    const char* one;
    const char* many;
    long n;
    const char* english;
    const char* german;
};

// In both languages only 1 takes the singular; 0 takes the plural, so n = 0 expects "0 rows" and
// "0 Zeilen".
constexpr CountCase kCounts[] = {
    {"%ld row", "%ld rows", 1, "1 row", "1 Zeile"},
    {"%ld row", "%ld rows", 2, "2 rows", "2 Zeilen"},
    {"%ld row", "%ld rows", 0, "0 rows", "0 Zeilen"},
    {"%ld row inserted", "%ld rows inserted", 3, "3 rows inserted", "3 Zeilen eingef\u00fcgt"},
    {"%ld row changed", "%ld rows changed", 1, "1 row changed", "1 Zeile ge\u00e4ndert"},
    {"%ld statement ran", "%ld statements ran", 2, "2 statements ran", "2 Anweisungen liefen"},
};

struct DidCase {
    const char* statement;
    bool returnsRows;
    int rows;
    int changes;
    const char* english;
    const char* german;
};

constexpr DidCase kDid[] = {
    {"SELECT 1", true, 1, 0, "1 row", "1 Zeile"},
    {"SELECT * FROM stars", true, 51, 0, "51 rows", "51 Zeilen"},
    {"DELETE FROM hilight", false, 0, 0, "0 rows deleted", "0 Zeilen gel\u00f6scht"},
    {"CREATE TABLE IF NOT EXISTS t (a)", false, 0, 0, "table t created, unless it existed",
     "Tabelle t angelegt, falls es sie nicht gab"},
    {"BEGIN", false, 0, 0, "transaction started", "Transaktion begonnen"},
};

}  // namespace

// SetUp has already asked for German here, so the English texts come from the lack of a catalogue
// and not from the "C" locale.
TEST_F(Translated, UnboundTheTextsAndCountsAreTheEnglishOnes) {
    for (const CountCase& c : kCounts) EXPECT_EQ(TrCount(c.one, c.many, c.n), c.english);
    for (const DidCase& c : kDid)
        EXPECT_EQ(StatementDid(c.statement, c.returnsRows, c.rows, c.changes), c.english);
    EXPECT_STREQ(Tr("Ran in %s."), "Ran in %s.");
    EXPECT_EQ(Said(Tr("Statement %d (line %d)"), 2, 1), "Statement 2 (line 1)");
    // Position 0 lets rfind match only at the start, so the rest of the hint is left open.
    EXPECT_EQ(DamagedFileHint("file is not a database").rfind("A database file the statement", 0),
              0u);
}

TEST_F(Translated, BoundToTheBuiltCatalogueTheyAreGermanInTheirPluralForms) {
    const std::string folder = ORBITRA_LOCALE_DIR;
    // A folder with no catalogue would still pass here, since the call only records the name; it
    // would show as English texts in the comparisons below.
    ASSERT_NE(bindtextdomain("orbitra", folder.c_str()), nullptr);
    // Without this, gettext converts to the charset of LC_CTYPE, and the umlauts might not arrive
    // as the UTF-8 bytes the tables expect.
    bind_textdomain_codeset("orbitra", "UTF-8");
    for (const CountCase& c : kCounts)
        EXPECT_EQ(TrCount(c.one, c.many, c.n), c.german) << c.english;
    for (const DidCase& c : kDid)
        EXPECT_EQ(StatementDid(c.statement, c.returnsRows, c.rows, c.changes), c.german)
            << c.english;
    EXPECT_EQ(Said(Tr("Statement %d (line %d)"), 2, 1), "Anweisung 2 (Zeile 1)");
    EXPECT_EQ(DamagedFileHint("file is not a database").rfind("Eine Datenbankdatei", 0), 0u);
}

TEST_F(Translated, ADamagedCatalogueLeavesTheEnglishTexts) {
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / "damaged_locale";
    // gettext looks under folder, language, category and domain, so LANGUAGE "de" leads to the
    // file written here. Folders left by an earlier run are no error.
    std::filesystem::create_directories(folder / "de" / "LC_MESSAGES");
    // The start of a real catalogue's magic number, then nothing that holds.
    std::ofstream(folder / "de" / "LC_MESSAGES" / "orbitra.mo", std::ios::binary)
        << std::string("\xde\x12\x04\x95", 4) << std::string(40, '\xff');
    // The temporary stream has closed the file by now, so all 44 bytes are written before the
    // first lookup. Header fields after the magic number read as 0xffffffff, which puts the
    // offsets far beyond the end.
    ASSERT_NE(bindtextdomain("orbitra", folder.c_str()), nullptr);
    for (const CountCase& c : kCounts) EXPECT_EQ(TrCount(c.one, c.many, c.n), c.english);
    EXPECT_EQ(StatementDid("BEGIN", false, 0, 0), "transaction started");
}
