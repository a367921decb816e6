#include "guide/column_readers.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

double CellNumber(const ResultTable& table, int row, int column) {
    return std::atof(table.Cell(row, column).c_str());
}

int CellInteger(const ResultTable& table, int row, int column) {
    // atoi itself is undefined beyond the int range (and glibc's wraps,
    // which would let 4295053696 read as 86400); strtol saturates.
    const long value = std::strtol(table.Cell(row, column).c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

bool CellIsNumber(const ResultTable& table, int row, int column, double value) {
    const char* text = table.Cell(row, column).c_str();
    char* end = nullptr;
    const double number = std::strtod(text, &end);
    if (end == text) return false;
    while (std::isspace(static_cast<unsigned char>(*end))) ++end;
    return *end == '\0' && number == value;
}

float ToSingle(double value) {
    // A double beyond the float range converts with undefined behaviour.
    if (value > FLT_MAX) return HUGE_VALF;
    if (value < -FLT_MAX) return -HUGE_VALF;
    return static_cast<float>(value);
}

// The smallest and largest values are held in single precision while each
// new cell is read as a double.
float ColumnMin(const ResultTable& table, int column) {
    float held = ToSingle(CellNumber(table, 1, column));
    for (int r = 2; r < table.m_rowCount; ++r) {
        const double value = CellNumber(table, r, column);
        if (value < held) held = ToSingle(value);
    }
    return held;
}

float ColumnMax(const ResultTable& table, int column) {
    float held = ToSingle(CellNumber(table, 1, column));
    for (int r = 2; r < table.m_rowCount; ++r) {
        const double value = CellNumber(table, r, column);
        if (value > held) held = ToSingle(value);
    }
    return held;
}

// Each cell against the one above it, both as read: held in single
// precision, a value such as 0.1 would rise above its own double, and an
// equal neighbour would read as a step down.
bool ColumnAscending(const ResultTable& table, int column) {
    double held = CellNumber(table, 1, column);
    for (int r = 2; r < table.m_rowCount; ++r) {
        const double value = CellNumber(table, r, column);
        if (value < held) return false;
        held = value;
    }
    return true;
}

bool ColumnAllEqual(const ResultTable& table, int column, int value) {
    for (int r = 1; r < table.m_rowCount; ++r) {
        if (CellInteger(table, r, column) != value) return false;
    }
    return true;
}

std::vector<std::string> SortedRows(const ResultTable& table) {
    std::vector<std::string> rows;
    for (int r = 1; r < table.m_rowCount; ++r) {
        std::string row;
        for (int c = 0; c < table.m_columnCount; ++c) {
            row += table.Cell(r, c);
            row += '\x1f';
        }
        rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}
