// Every entry of the guide archive that the program names. The archive is
// never listed: each page and picture is opened by one of these names.
#pragma once

#include <string>

inline constexpr const char* kArchiveFile = "orbitra.dat";
inline constexpr const char* kArchivePrefix = "file:orbitra.dat#zip:";

// The archive location of an entry.
inline std::string ArchiveLocation(const char* entry) {
    return std::string(kArchivePrefix) + entry;
}

// Reference pane.
inline constexpr const char* kIndexPage = "index.htm";

// The Guru's faces.
inline constexpr const char* kFaceNormal = "normal.jpg";
inline constexpr const char* kFaceHappy = "happy.jpg";
inline constexpr const char* kFaceSad = "sad.jpg";

// Chapter pages; the chapters without a page of their own show the end page.
inline constexpr const char* kChapterPages[] = {
    "guru01.htm", "guru02.htm", "guru03.htm", "guru04.htm", "guru05.htm",
    "guru06.htm", "guru07.htm", "guru08.htm", "guru09.htm",
};
inline constexpr int kPagedChapters = sizeof kChapterPages / sizeof kChapterPages[0];
inline constexpr const char* kEndPage = "guruend.htm";

// Verdict pages: a name ending in "ok.htm" goes with a pass, any other with a fail.
inline constexpr const char* kGuru01Ok = "guru01ok.htm";
inline constexpr const char* kGuru02Ok = "guru02ok.htm";
inline constexpr const char* kGuru02No = "guru02no.htm";
inline constexpr const char* kGuru03Ok = "guru03ok.htm";
inline constexpr const char* kGuru03No1 = "guru03no1.htm";
inline constexpr const char* kGuru04Ok = "guru04ok.htm";
inline constexpr const char* kGuru04No2 = "guru04no2.htm";
inline constexpr const char* kGuru04No3 = "guru04no3.htm";
inline constexpr const char* kGuru04No4 = "guru04no4.htm";
inline constexpr const char* kGuru05Ok = "guru05ok.htm";
inline constexpr const char* kGuru05No = "guru05no.htm";
inline constexpr const char* kGuru06Ok = "guru06ok.htm";
inline constexpr const char* kGuru06No1 = "guru06no1.htm";
inline constexpr const char* kGuru06No2 = "guru06no2.htm";
inline constexpr const char* kGuru06No3 = "guru06no3.htm";
inline constexpr const char* kGuru06No4 = "guru06no4.htm";
inline constexpr const char* kGuru07Ok = "guru07ok.htm";
inline constexpr const char* kGuru07No = "guru07no.htm";
inline constexpr const char* kGuru08Ok = "guru08ok.htm";
inline constexpr const char* kGuru08No1 = "guru08no1.htm";
inline constexpr const char* kGuru08No2 = "guru08no2.htm";
inline constexpr const char* kGuru08No3 = "guru08no3.htm";
inline constexpr const char* kGuru09Ok = "guru09ok.htm";
inline constexpr const char* kNoStars = "guru_nostars.htm";
inline constexpr const char* kNoResults = "guru_noresults.htm";
inline constexpr const char* kNotRight = "guru_notright.htm";
inline constexpr const char* kWrongColumns = "guru_wrongcolumns.htm";
inline constexpr const char* kTooFewStars = "guru_toofewstars.htm";

inline constexpr const char* kVerdictPages[] = {
    kGuru01Ok,  kGuru02Ok,  kGuru02No, kGuru03Ok,  kGuru03No1, kGuru04Ok,     kGuru04No2,
    kGuru04No3, kGuru04No4, kGuru05Ok, kGuru05No,  kGuru06Ok,  kGuru06No1,    kGuru06No2,
    kGuru06No3, kGuru06No4, kGuru07Ok, kGuru07No,  kGuru08Ok,  kGuru08No1,    kGuru08No2,
    kGuru08No3, kGuru09Ok,  kNoStars,  kNoResults, kNotRight,  kWrongColumns, kTooFewStars,
};

// Every entry above: what the archive must hold.
inline constexpr const char* kArchiveEntries[] = {
    kIndexPage,       kFaceNormal,      kFaceHappy,       kFaceSad,         kChapterPages[0],
    kChapterPages[1], kChapterPages[2], kChapterPages[3], kChapterPages[4], kChapterPages[5],
    kChapterPages[6], kChapterPages[7], kChapterPages[8], kEndPage,         kGuru01Ok,
    kGuru02Ok,        kGuru02No,        kGuru03Ok,        kGuru03No1,       kGuru04Ok,
    kGuru04No2,       kGuru04No3,       kGuru04No4,       kGuru05Ok,        kGuru05No,
    kGuru06Ok,        kGuru06No1,       kGuru06No2,       kGuru06No3,       kGuru06No4,
    kGuru07Ok,        kGuru07No,        kGuru08Ok,        kGuru08No1,       kGuru08No2,
    kGuru08No3,       kGuru09Ok,        kNoStars,         kNoResults,       kNotRight,
    kWrongColumns,    kTooFewStars,
};
