#include "guide/column_readers.h"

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

float ToSingle(double value) {
    // A double beyond the float range converts with undefined behaviour.
    if (value > FLT_MAX) return HUGE_VALF;
    if (value < -FLT_MAX) return -HUGE_VALF;
    return static_cast<float>(value);
}

// Values are held in single precision while each new cell is read as a
// double: a neighbour equal to a value that a float holds exactly passes, and
// one that the float's rounding lifts above its double reads as a step down.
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

bool ColumnAscending(const ResultTable& table, int column) {
    float held = ToSingle(CellNumber(table, 1, column));
    for (int r = 2; r < table.m_rowCount; ++r) {
        const double value = CellNumber(table, r, column);
        if (value < held) return false;
        held = ToSingle(value);
    }
    return true;
}

bool ColumnAllEqual(const ResultTable& table, int column, int value) {
    for (int r = 1; r < table.m_rowCount; ++r) {
        if (CellInteger(table, r, column) != value) return false;
    }
    return true;
}
