// The statements that the "SQL" menu puts into the editor.
#pragma once

#include "ui/ids.h"

struct CannedStatement {
    int id;
    const char* sql;
};

// Lookup goes by id, so the order is free, but an entry is reached only if the main window's event
// table also routes its id to OnCannedStatement. In the turning statement SQLite evaluates both
// right-hand sides before assigning, so x and z swap: (1, 3) becomes (3, 1).
inline constexpr CannedStatement kCannedStatements[] = {
    {ID_TABLE_INFO, "SELECT sql FROM sqlite_master WHERE type='table'"},
    {ID_COUNT_STARS, "SELECT COUNT() FROM stars"},
    {ID_PLANETS_PER_STAR,
     "SELECT stars.starid AS starid, \nCOUNT(planets.planetid) AS planet_count \nFROM planets, "
     "stars \nWHERE stars.starid=planets.starid \nGROUP BY stars.starid \n"},
    {ID_MOST_PLANETS,
     "SELECT MAX(planet_count) from (SELECT stars.starid AS starid, \nCOUNT(planets.planetid) AS "
     "planet_count \nFROM planets, stars \nWHERE stars.starid=planets.starid \nGROUP BY "
     "stars.starid) \n"},
    {ID_RESET_HILIGHTS, "DELETE FROM hilight"},
    {ID_HILIGHT_MOONS,
     "INSERT INTO \nhilight (starid) \nSELECT DISTINCT \nstars.starid FROM \nstars,planets,moons "
     "\nWHERE \nmoons.planetid=planets.planetid \nAND planets.starid=stars.starid \n"},
    {ID_SHRINK_GALAXY, "UPDATE stars SET \nx=x*0.5, \ny=y*0.5, \nz=z*0.5"},
    {ID_TURN_GALAXY, "UPDATE stars SET \nx=z, \nz=x \n"},
};

// The statement of a canned command, or null for any other id.
inline const char* FindCannedStatement(int id) {
    // The first entry with the id wins, so a duplicate further down would never be returned.
    for (const CannedStatement& canned : kCannedStatements) {
        if (canned.id == id) return canned.sql;
    }
    return nullptr;
}
