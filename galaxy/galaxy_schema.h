// The galaxy database's statements. The engine stores each CREATE TABLE text
// verbatim and learners read it back, so every space and line feed counts.
#pragma once

inline constexpr const char* kCreateStarsTable =
    "CREATE TABLE stars (\nstarid INTEGER PRIMARY KEY, \nname TEXT, \nx DOUBLE NOT NULL, \n"
    "y DOUBLE NOT NULL, \nz DOUBLE NOT NULL, \nclass INTEGER NOT NULL, \n"
    "intensity DOUBLE NOT NULL\n);";
inline constexpr const char* kCreateHilightTable =
    "CREATE TABLE hilight (\nstarid INTEGER UNIQUE \n);";
inline constexpr const char* kCreatePlanetsTable =
    "CREATE TABLE planets (\nplanetid INTEGER PRIMARY KEY, \nstarid INTEGER NOT NULL, \n"
    "orbitdistance DOUBLE NOT NULL, \nname TEXT, \ncolor INTEGER NOT NULL, \nradius INTEGER);";
inline constexpr const char* kCreateMoonsTable =
    "CREATE TABLE moons (\nmoonid INTEGER PRIMARY KEY, \nplanetid INTEGER NOT NULL, \n"
    "orbitdistance DOUBLE NOT NULL, \nname TEXT, \ncolor INTEGER NOT NULL, \nradius INTEGER\n);";

// In the order they are issued.
inline constexpr const char* kSchemaStatements[] = {kCreateStarsTable, kCreateHilightTable,
                                                    kCreatePlanetsTable, kCreateMoonsTable};

// Built once, after every row is in.
inline constexpr const char* kIndexStatements[] = {
    "CREATE INDEX planets_starid \nON planets (starid)",
    "CREATE INDEX moons_planetid \nON moons (planetid)",
};

inline constexpr const char* kBeginStatement = "begin";
inline constexpr const char* kCommitStatement = "commit";
