// The column readers on hand-made tables: which rows they read and how they
// hold values in single precision.
#include "guide/column_readers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A one-column table "v" with the given data cells.
ResultTable Column(const std::vector<const char*>& cells) {
    ResultTable table;
    table.Cell(0, 0) = "v";
    table.m_columnCount = 1;
    table.m_rowCount = 1;
    for (const char* cell : cells) table.Cell(table.m_rowCount++, 0) = cell;
    return table;
}

}  // namespace

TEST(ColumnReaders, MinAndMaxHoldSinglePrecision) {
    const ResultTable table = Column({"3", "0.1", "7.25", "-2", "1e300"});
    EXPECT_EQ(ColumnMin(table, 0), -2.0f);
    // The largest value is held as a float: beyond its range, infinity.
    EXPECT_TRUE(std::isinf(ColumnMax(table, 0)));
    EXPECT_EQ(ColumnMin(Column({"0.1", "0.3"}), 0), 0.1f);
    // Text, NULL markup and empty cells read as 0.
    EXPECT_EQ(ColumnMax(Column({"-5", ResultTable::kNullMarkup}), 0), 0.0f);
    EXPECT_EQ(ColumnMin(Column({"abc", "4"}), 0), 0.0f);
}

TEST(ColumnReaders, MinAndMaxSkipTheHeaderAndStopAtTheCount) {
    ResultTable table = Column({"5", "6"});
    table.Cell(0, 0) = "-100";  // a header that reads as a number
    table.Cell(3, 0) = "-50";   // a stale cell past the row count
    EXPECT_EQ(ColumnMin(table, 0), 5.0f);
    table.Cell(3, 0) = "50";
    EXPECT_EQ(ColumnMax(table, 0), 6.0f);
}

struct AscendingCase {
    const char* name;
    std::vector<const char*> cells;
    bool ascending;
};

void PrintTo(const AscendingCase& c, std::ostream* os) { *os << c.name; }

class ColumnAscendingCases : public testing::TestWithParam<AscendingCase> {};

TEST_P(ColumnAscendingCases, Judges) {
    EXPECT_EQ(ColumnAscending(Column(GetParam().cells), 0), GetParam().ascending);
}

INSTANTIATE_TEST_SUITE_P(
    Readers, ColumnAscendingCases,
    testing::Values(AscendingCase{"Rising", {"1", "2", "3"}, true},
                    AscendingCase{"StepDown", {"1", "3", "2"}, false},
                    AscendingCase{"EqualExact", {"1", "2.5", "2.5", "3"}, true},
                    // A float would hold 0.1 a little above it, and the next 0.1 read as lower.
                    AscendingCase{"EqualNotExactInFloat", {"0", "0.1", "0.1", "1"}, true},
                    // A float would hold 0.2 above a slightly larger double too.
                    AscendingCase{"CloseRising", {"0.2", "0.20000000001"}, true},
                    // A float would hold 0.7 below the smaller 0.69999999.
                    AscendingCase{"CloseStepDown", {"0.7", "0.69999999"}, false},
                    AscendingCase{"OneDataRow", {"9"}, true}, AscendingCase{"NoDataRow", {}, true},
                    AscendingCase{"TwoRowsOnlyCompareOnce", {"5", "4"}, false}),
    [](const testing::TestParamInfo<AscendingCase>& info) { return info.param.name; });

TEST(ColumnReaders, AllEqualReadsIntegerParts) {
    EXPECT_TRUE(ColumnAllEqual(Column({"7", "7.9", " 7"}), 0, 7));
    EXPECT_FALSE(ColumnAllEqual(Column({"7", "6"}), 0, 7));
    EXPECT_FALSE(ColumnAllEqual(Column({"7", ResultTable::kNullMarkup}), 0, 7));
    EXPECT_TRUE(ColumnAllEqual(Column({ResultTable::kNullMarkup}), 0, 0));
    EXPECT_TRUE(ColumnAllEqual(Column({}), 0, 7));
    // A value beyond the int range never wraps round to a small one.
    EXPECT_FALSE(ColumnAllEqual(Column({"4294967303"}), 0, 7));
}

TEST(ColumnReaders, CellIntegerSaturates) {
    const ResultTable table = Column({"4295053696", "-9999999999", "86400.9", "  12abc"});
    EXPECT_EQ(CellInteger(table, 1, 0), 2147483647);
    EXPECT_EQ(CellInteger(table, 2, 0), -2147483647 - 1);
    EXPECT_EQ(CellInteger(table, 3, 0), 86400);
    EXPECT_EQ(CellInteger(table, 4, 0), 12);
}

TEST(ColumnReaders, CellIsNumberTakesTheWholeCell) {
    const ResultTable table = Column(
        {"86400", "86400.0", " 86400 ", "86400.9", "86400abc", "", ResultTable::kNullMarkup});
    EXPECT_TRUE(CellIsNumber(table, 1, 0, 86400));
    EXPECT_TRUE(CellIsNumber(table, 2, 0, 86400));
    EXPECT_TRUE(CellIsNumber(table, 3, 0, 86400));
    EXPECT_FALSE(CellIsNumber(table, 4, 0, 86400));
    EXPECT_FALSE(CellIsNumber(table, 5, 0, 86400));
    // Nothing to read is no number, not 0.
    EXPECT_FALSE(CellIsNumber(table, 6, 0, 0));
    EXPECT_FALSE(CellIsNumber(table, 7, 0, 0));
}
