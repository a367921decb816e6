// Readers of one column of a result table, as the chapter checks use them.
// They look at data rows only (row 1 onward).
#pragma once

#include <string>
#include <vector>

#include "query/result_table.h"

// The cell's text read as a number the way the C library's atof does: blanks
// skipped, the longest leading number taken, anything else 0.
double CellNumber(const ResultTable& table, int row, int column);
// The same for atoi, with values beyond the int range held at its ends.
int CellInteger(const ResultTable& table, int row, int column);
// Whether the whole cell, blanks aside, is a number equal to `value`: read
// as atoi would, 86400.9 and 86400abc would both be 86400.
bool CellIsNumber(const ResultTable& table, int row, int column, double value);

// A double held in single precision; beyond the float range it becomes
// the infinity of its sign.
float ToSingle(double value);

// The smallest and the largest value of column `column`, held in single
// precision. Both read row 1 even when the table has no data row.
float ColumnMin(const ResultTable& table, int column);
float ColumnMax(const ResultTable& table, int column);
// Whether no value is below the one before it, both read as doubles.
bool ColumnAscending(const ResultTable& table, int column);
// Whether every value of the column reads as the integer `value`.
bool ColumnAllEqual(const ResultTable& table, int column, int value);

// The data rows of a table, each row's cells joined, sorted: two results
// with the same rows in any order compare equal.
std::vector<std::string> SortedRows(const ResultTable& table);
