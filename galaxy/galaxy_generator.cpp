/*
 * Produces one run of a galaxy as a stream of SQL, either as finished statements or as rows of
 * text for a caller that binds them. GenerateGalaxyRows sends the tables and "begin", lets a
 * GalaxyRun emit the stars, then sends "commit" and the indexes; GenerateGalaxy wraps it and
 * formats each row. Planets and moons follow their star depth first, and all draws come from one
 * random source, so the order of the draws defines the galaxy. A sink that returns false ends the
 * run at once, with neither commit nor rollback issued here.
 */
#include "galaxy/galaxy_generator.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "galaxy/galaxy_rules.h"
#include "galaxy/galaxy_schema.h"
#include "galaxy/random_source.h"

namespace {

// Each table's statement up to its values, and what its values are.
struct TableText {
    // Ends in an open "values (", which either the parameters or a row's formatted values
    // complete.
    const char* insert;
    const char* parameters;
    // Must equal the number of question marks and may not exceed the six places in `kinds`; with
    // five values the sixth place is unused.
    int count;
    GalaxyValue kinds[6];
};
constexpr GalaxyValue kName = GalaxyValue::kName;
constexpr GalaxyValue kInteger = GalaxyValue::kInteger;
constexpr GalaxyValue kReal = GalaxyValue::kReal;
// Indexed by GalaxyTable's numeric value, so the order here must stay that of the enumerators. The
// primary keys are left out of the column lists, so the engine numbers the rows itself.
constexpr TableText kTables[] = {
    {"insert into stars (name,x,y,z,class,intensity) values (",
     "?,?,?,?,?,?)",
     6,
     {kName, kReal, kReal, kReal, kInteger, kReal}},
    {"insert into planets (starid, orbitdistance, name, color, radius ) values (",
     "?,?,?,?,?)",
     5,
     {kInteger, kReal, kName, kInteger, kReal}},
    {"insert into moons (planetid, orbitdistance, name, color, radius ) values (",
     "?,?,?,?,?)",
     5,
     {kInteger, kReal, kName, kInteger, kReal}},
};
// DrawSatelliteCount gives at most 20, so the letters used run from 'A' for the first planet to
// 'T'.
constexpr const char kOrdinalLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

const TableText& TextOf(GalaxyTable table) { return kTables[static_cast<int>(table)]; }

// One run's state: the random source, the planet count and the row's values.
class GalaxyRun {
  public:
    // The pointers are set once because the value buffers never move; a copied GalaxyRun would
    // still point into the original's buffers. The sink is kept by reference and must outlive the
    // run.
    GalaxyRun(int mode, const RowSink& sink) : m_mode(mode), m_sink(sink) {
        for (int i = 0; i < kMaxValues; ++i) m_pointers[i] = m_values[i];
    }

    // Takes the position draws first, then the two for the kind, then those of the planets.
    // Swapping any of these steps would change every later star too.
    bool Star(int index) {
        const StarPosition p = m_mode == kGalaxySphere
                                   ? SpherePosition(m_random)
                                   : SpiralPosition(m_random, index, m_mode == kGalaxy25k);
        const StarKind kind = DrawStarKind(m_random);
        // Index 7 with letter G gives "G-00007".
        Text(0).Letter(kind.letter).Letter('-').Padded(index);
        Text(1).Real(p.x);
        Text(2).Real(p.y);
        Text(3).Real(p.z);
        Text(4).Integer(kind.classCode);
        Text(5).Real(kind.intensity);
        if (!Emit(GalaxyTable::kStars)) return false;
        // Without planets no satellite draw is made, so the next star's draws follow directly.
        return m_mode != kGalaxy25k || Planets(index, kind.letter);
    }

  private:
    static constexpr int kMaxValues = 6;

    bool Planets(int index, char letter) {
        const int count = DrawSatelliteCount(m_random);
        for (int j = 1; j <= count; ++j) {
            const OrbitingBody planet = DrawPlanet(m_random, j);
            const char planetLetter = kOrdinalLetters[j - 1];
            // A planet's name carries its star's starid, one more than the index.
            Text(0).Integer(index + 1);
            Text(1).Real(planet.orbitDistance);
            Text(2).Letter(letter).Letter('-').Padded(index + 1).Letter('/').Letter(planetLetter);
            Text(3).Integer(planet.color);
            Text(4).Real(planet.radius);
            if (!Emit(GalaxyTable::kPlanets)) return false;
            // Counted only after the sink took the planet and before its moons are made, since
            // Moons writes this number as their planetid. That holds only if the table starts
            // empty and every planet is inserted in this order.
            ++m_planetCount;
            if (!Moons(index, letter, planetLetter)) return false;
        }
        return true;
    }

    bool Moons(int index, char letter, char planetLetter) {
        const int count = DrawSatelliteCount(m_random);
        for (int k = 1; k <= count; ++k) {
            const OrbitingBody moon = DrawMoon(m_random, k);
            // The running planet count is the rowid the engine gave the planet.
            Text(0).Integer(m_planetCount);
            Text(1).Real(moon.orbitDistance);
            Text(2)
                .Letter(letter)
                .Letter('-')
                .Padded(index)
                .Letter('/')
                .Letter(planetLetter)
                .Letter('-')
                .Integer(k);
            Text(3).Integer(moon.color);
            Text(4).Real(moon.radius);
            if (!Emit(GalaxyTable::kMoons)) return false;
        }
        return true;
    }

    // Writes one value's text as the statement's printf conversions ("%3.9f",
    // "%d", "%05d") would, at a fraction of their cost.
    class ValueText {
      public:
        // Empties both text and length at once. The length is a reference into the row's array and
        // is updated by each Put, so no closing call is needed.
        ValueText(char* begin, char* end, int& length)
            : m_begin(begin), m_end(end), m_next(begin), m_length(length) {
            *m_next = '\0';
            m_length = 0;
        }
        ValueText& Letter(char letter) { return Put(&letter, &letter + 1); }
        ValueText& Integer(int value) {
            char digits[16];
            return Put(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
        }
        // At least five digits, zeros in front ("%05d").
        ValueText& Padded(int value) {
            // For 42 this writes zeros at 10000, 1000 and 100, giving "00042". Stopping before
            // power 1 leaves the last digit to Integer, so 0 becomes "00000". Meant for values
            // from 0 up.
            for (int power = 10000; power > 1 && value < power; power /= 10) Letter('0');
            return Integer(value);
        }
        ValueText& Real(double value) {
            char digits[400];
            return Put(digits, FormatNinePlaces(value, digits));
        }

      private:
        // Keeps one byte for the terminator, so a 64-byte buffer takes 63 characters and anything
        // beyond is dropped.
        ValueText& Put(const char* from, const char* to) {
            while (from != to && m_next + 1 < m_end) *m_next++ = *from++;
            *m_next = '\0';
            m_length = static_cast<int>(m_next - m_begin);
            return *this;
        }
        char* m_begin;
        char* m_end;
        char* m_next;
        int& m_length;
    };

    // Value `value` of the row, emptied for its new text.
    ValueText Text(int value) {
        return ValueText(m_values[value], m_values[value] + sizeof m_values[value],
                         m_lengths[value]);
    }

    // The row only borrows this object's buffers, and the next row overwrites them, so a sink that
    // keeps a value must copy it during the call.
    bool Emit(GalaxyTable table) {
        const TableText& text = TextOf(table);
        return m_sink(GalaxyRow{table, text.count, m_pointers, m_lengths, text.kinds});
    }

    const int m_mode;
    const RowSink& m_sink;
    // The fixed seed makes each run of a mode give the same galaxy.
    RandomSource m_random{0};
    int m_planetCount = 0;
    // Far more than the longest value ("-" and 3 digits, the point and 9 places).
    char m_values[kMaxValues][64];
    const char* m_pointers[kMaxValues];
    int m_lengths[kMaxValues] = {};
};

}  // namespace

// Splits the double into an integer and a power of two and scales by 10^9 in 128-bit arithmetic,
// so the remainder used for rounding is exact. For 0.5 the mantissa is 2^52 and the shift -53,
// which gives 500000000 units and the text "0.500000000".
char* FormatNinePlaces(double value, char* out) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const int exponent = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int shift = 0;  // value = mantissa * 2^shift
    if (exponent == 0) {
        shift = -1074;
    } else {
        // Normal numbers do not store their leading 1 bit, so it is put back; subnormals have
        // none.
        mantissa |= std::uint64_t{1} << 52;
        shift = exponent - 1075;
    }
    // Infinities, NaNs and numbers from 2^63 up: rare enough for printf.
    if (exponent == 0x7ff || shift > 10) {
        // The largest double has 309 digits before the point, which is why the caller must provide
        // 400 bytes.
        const int length = std::snprintf(out, 400, "%3.9f", value);
        return out + (length < 0 ? 0 : length);
    }
    // value * 10^9, exactly as a fraction of 2^-shift, rounded half to even.
    using Wide = unsigned __int128;
    const Wide scaled = Wide{mantissa} * 1000000000u;  // below 2^83
    Wide units = 0;
    if (shift >= 0) {
        // The shift is at most 10 here, so the result stays below 2^93.
        units = scaled << shift;
    } else if (-shift < 84) {
        // From a drop of 84 on, the scaled value is less than half a unit. The bound also keeps
        // the shifts below the 128-bit width, past which they are undefined.
        const int drop = -shift;
        units = scaled >> drop;
        const Wide rest = scaled & ((Wide{1} << drop) - 1);
        const Wide half = Wide{1} << (drop - 1);
        // 2^-10 is 976562.5 units, a tie that stays at the even 976562; three times that is
        // 2929687.5 and goes up to 2929688.
        if (rest > half || (rest == half && (units & 1) != 0)) ++units;
    }  // else below half a unit: zero (never exactly half, 10^9 holds a factor 5)
    // Read from the sign bit rather than by comparison, so negative zero and tiny negatives print
    // as "-0.000000000", as printf does.
    if (bits >> 63) *out++ = '-';
    // A galaxy's numbers fit 64 bits scaled; the wide division is the rare case.
    std::uint64_t whole, fraction;
    if (units >> 64 == 0) {
        const auto narrow = static_cast<std::uint64_t>(units);
        whole = narrow / 1000000000u;
        fraction = narrow % 1000000000u;
    } else {
        whole = static_cast<std::uint64_t>(units / 1000000000u);
        fraction = static_cast<std::uint64_t>(units % 1000000000u);
    }
    out = std::to_chars(out, out + 24, whole).ptr;
    *out++ = '.';
    // Filled from the last place backwards, which keeps leading zeros: a fraction of 5000000
    // becomes "005000000".
    for (int place = 8; place >= 0; --place) {
        out[place] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    return out + 9;
}

bool IsGalaxyMode(int mode) { return GalaxyStarCount(mode) != 0; }

int GalaxyStarCount(int mode) {
    switch (mode) {
        case kGalaxy25k:
            return 25000;
        case kGalaxy10k:
            return 10000;
        case kGalaxySphere:
            return 1000;
        default:
            return 0;
    }
}

// snprintf returns the length it wanted, so `used` reaching `capacity` means the text was cut and
// stops further writing. Names consist of letters, digits, '-' and '/', so they need no quote
// doubling.
const char* GalaxyRowStatement(const GalaxyRow& row, char* buffer, int capacity) {
    const TableText& text = TextOf(row.table);
    int used = std::snprintf(buffer, capacity, "%s", text.insert);
    for (int i = 0; i < row.count && used < capacity; ++i) {
        const char* quote = row.kinds[i] == GalaxyValue::kName ? "'" : "";
        used += std::snprintf(buffer + used, capacity - used, "%s%s%s%s", i ? "," : "", quote,
                              row.values[i], quote);
    }
    if (used < capacity) std::snprintf(buffer + used, capacity - used, ");");
    return buffer;
}

std::string GalaxyInsertStatement(GalaxyTable table) {
    const TableText& text = TextOf(table);
    return std::string(text.insert) + text.parameters;
}

bool GenerateGalaxy(int mode, const StatementSink& sink, const GalaxyProgress& progress) {
    // One buffer serves all rows, so a row's statement is valid only until its sink call returns.
    char statement[kStatementCapacity];
    return GenerateGalaxyRows(
        mode, sink,
        [&sink, &statement](const GalaxyRow& row) {
            return sink(GalaxyRowStatement(row, statement, sizeof statement));
        },
        progress);
}

bool GenerateGalaxyRows(int mode, const StatementSink& statements, const RowSink& rows,
                        const GalaxyProgress& progress) {
    const int stars = GalaxyStarCount(mode);
    // An unknown mode is refused before any statement is sent.
    if (stars == 0) return false;
    for (const char* statement : kSchemaStatements)
        if (!statements(statement)) return false;
    if (!statements(kBeginStatement)) return false;
    GalaxyRun run(mode, rows);
    for (int i = 0; i < stars; ++i) {
        if (!run.Star(i)) return false;
        // The last star reports 99, as 100 * 24999 / 25000 rounds down; 100 is never reported.
        if (progress) progress((100 * i) / stars);
    }
    if (!statements(kCommitStatement)) return false;
    for (const char* statement : kIndexStatements)
        if (!statements(statement)) return false;
    return true;
}
