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
    "guru06.htm", "guru07.htm", "guru08.htm", "guru09.htm", "guru10.htm",
    "guru11.htm", "guru12.htm", "guru13.htm", "guru14.htm", "guru15.htm",
    "guru16.htm", "guru17.htm", "guru18.htm", "guru19.htm", "guru20.htm",
};
inline constexpr int kPagedChapters = sizeof kChapterPages / sizeof kChapterPages[0];
inline constexpr const char* kEndPage = "guruend.htm";

// Verdict pages: a name ending in "ok.htm" goes with a pass, any other with a fail.
inline constexpr const char* kGuru01Ok = "guru01ok.htm";
inline constexpr const char* kGuru02Ok = "guru02ok.htm";
inline constexpr const char* kGuru02No = "guru02no.htm";
inline constexpr const char* kGuru02No2 = "guru02no2.htm";
inline constexpr const char* kGuru03Ok = "guru03ok.htm";
inline constexpr const char* kGuru03No1 = "guru03no1.htm";
inline constexpr const char* kGuru03No2 = "guru03no2.htm";
inline constexpr const char* kGuru04Ok = "guru04ok.htm";
inline constexpr const char* kGuru04No1 = "guru04no1.htm";
inline constexpr const char* kGuru04No2 = "guru04no2.htm";
inline constexpr const char* kGuru04No3 = "guru04no3.htm";
inline constexpr const char* kGuru04No4 = "guru04no4.htm";
inline constexpr const char* kGuru04No5 = "guru04no5.htm";
inline constexpr const char* kGuru05Ok = "guru05ok.htm";
inline constexpr const char* kGuru05No = "guru05no.htm";
inline constexpr const char* kGuru06Ok = "guru06ok.htm";
inline constexpr const char* kGuru06No1 = "guru06no1.htm";
inline constexpr const char* kGuru06No2 = "guru06no2.htm";
inline constexpr const char* kGuru06No3 = "guru06no3.htm";
inline constexpr const char* kGuru06No4 = "guru06no4.htm";
inline constexpr const char* kGuru06No5 = "guru06no5.htm";
inline constexpr const char* kGuru07Ok = "guru07ok.htm";
inline constexpr const char* kGuru07No = "guru07no.htm";
inline constexpr const char* kGuru07No2 = "guru07no2.htm";
inline constexpr const char* kGuru07No3 = "guru07no3.htm";
inline constexpr const char* kGuru07No4 = "guru07no4.htm";
inline constexpr const char* kGuru07No5 = "guru07no5.htm";
inline constexpr const char* kGuru08Ok = "guru08ok.htm";
inline constexpr const char* kGuru08No1 = "guru08no1.htm";
inline constexpr const char* kGuru08No2 = "guru08no2.htm";
inline constexpr const char* kGuru08No3 = "guru08no3.htm";
inline constexpr const char* kGuru08No4 = "guru08no4.htm";
inline constexpr const char* kGuru09Ok = "guru09ok.htm";
inline constexpr const char* kGuru09No1 = "guru09no1.htm";
// An empty galaxy, one page for each chapter that reads the stars.
inline constexpr const char* kGuru03NoStars = "guru03nostars.htm";
inline constexpr const char* kGuru04NoStars = "guru04nostars.htm";
inline constexpr const char* kGuru05NoStars = "guru05nostars.htm";
inline constexpr const char* kGuru06NoStars = "guru06nostars.htm";
inline constexpr const char* kGuru07NoStars = "guru07nostars.htm";
// A chapter 3 query that gave back no rows.
inline constexpr const char* kGuru03NoResults = "guru03noresults.htm";
inline constexpr const char* kNotRight = "guru_notright.htm";
// Chapter 4 without its four columns, no row at all included.
inline constexpr const char* kGuru04WrongColumns = "guru04wrongcolumns.htm";
inline constexpr const char* kTooFewStars = "guru_toofewstars.htm";
// Chapters 10 to 20.
inline constexpr const char* kGuru10Ok = "guru10ok.htm";
inline constexpr const char* kGuru10No1 = "guru10no1.htm";
inline constexpr const char* kGuru10No2 = "guru10no2.htm";
inline constexpr const char* kGuru10No3 = "guru10no3.htm";
inline constexpr const char* kGuru10No4 = "guru10no4.htm";
inline constexpr const char* kGuru11Ok = "guru11ok.htm";
inline constexpr const char* kGuru11No1 = "guru11no1.htm";
inline constexpr const char* kGuru11No2 = "guru11no2.htm";
inline constexpr const char* kGuru11No3 = "guru11no3.htm";
inline constexpr const char* kGuru11No4 = "guru11no4.htm";
inline constexpr const char* kGuru12Ok = "guru12ok.htm";
inline constexpr const char* kGuru12No1 = "guru12no1.htm";
inline constexpr const char* kGuru12No2 = "guru12no2.htm";
inline constexpr const char* kGuru12No3 = "guru12no3.htm";
inline constexpr const char* kGuru12No4 = "guru12no4.htm";
inline constexpr const char* kGuru13Ok = "guru13ok.htm";
inline constexpr const char* kGuru13No1 = "guru13no1.htm";
inline constexpr const char* kGuru13No2 = "guru13no2.htm";
inline constexpr const char* kGuru13No3 = "guru13no3.htm";
inline constexpr const char* kGuru13No4 = "guru13no4.htm";
inline constexpr const char* kGuru14Ok = "guru14ok.htm";
inline constexpr const char* kGuru14No1 = "guru14no1.htm";
inline constexpr const char* kGuru14No2 = "guru14no2.htm";
inline constexpr const char* kGuru14No3 = "guru14no3.htm";
inline constexpr const char* kGuru14No4 = "guru14no4.htm";
inline constexpr const char* kGuru14No5 = "guru14no5.htm";
inline constexpr const char* kGuru15Ok = "guru15ok.htm";
inline constexpr const char* kGuru15No1 = "guru15no1.htm";
inline constexpr const char* kGuru15No2 = "guru15no2.htm";
inline constexpr const char* kGuru15No3 = "guru15no3.htm";
inline constexpr const char* kGuru15No4 = "guru15no4.htm";
inline constexpr const char* kGuru15No5 = "guru15no5.htm";
inline constexpr const char* kGuru15No6 = "guru15no6.htm";
inline constexpr const char* kGuru16Ok = "guru16ok.htm";
inline constexpr const char* kGuru16No1 = "guru16no1.htm";
inline constexpr const char* kGuru16No2 = "guru16no2.htm";
inline constexpr const char* kGuru16No3 = "guru16no3.htm";
inline constexpr const char* kGuru16No4 = "guru16no4.htm";
inline constexpr const char* kGuru16No5 = "guru16no5.htm";
inline constexpr const char* kGuru17Ok = "guru17ok.htm";
inline constexpr const char* kGuru17No1 = "guru17no1.htm";
inline constexpr const char* kGuru17No2 = "guru17no2.htm";
inline constexpr const char* kGuru17No3 = "guru17no3.htm";
inline constexpr const char* kGuru17No4 = "guru17no4.htm";
inline constexpr const char* kGuru18Ok = "guru18ok.htm";
inline constexpr const char* kGuru18No1 = "guru18no1.htm";
inline constexpr const char* kGuru18No2 = "guru18no2.htm";
inline constexpr const char* kGuru18No3 = "guru18no3.htm";
inline constexpr const char* kGuru18No4 = "guru18no4.htm";
inline constexpr const char* kGuru19Ok = "guru19ok.htm";
inline constexpr const char* kGuru19No1 = "guru19no1.htm";
inline constexpr const char* kGuru19No2 = "guru19no2.htm";
inline constexpr const char* kGuru20Ok = "guru20ok.htm";
inline constexpr const char* kGuru20No1 = "guru20no1.htm";
// The galaxy lacks what a later chapter needs: planets, moons, 25k stars.
inline constexpr const char* kNot25k = "guru_not25k.htm";
// A trial of rows could not be kept inside the learner's open transaction:
// not tried for fear of a trigger's rollback, or the transaction was lost.
inline constexpr const char* kTrialRefused = "guru_trialrefused.htm";
inline constexpr const char* kTrialRolledBack = "guru_rolledback.htm";
// A setting of the connection would keep the trial from being taken back,
// or from being tried as the learner's own rows would be.
inline constexpr const char* kTrialSetting = "guru_trialsetting.htm";
// A chapter judged on the learner's result, with nothing run since it was
// chosen, or a last run that ended in an error.
inline constexpr const char* kNothingRun = "guru_notrun.htm";
inline constexpr const char* kRunFailed = "guru_runfailed.htm";

inline constexpr const char* kVerdictPages[] = {
    kGuru01Ok,        kGuru02Ok,        kGuru02No,           kGuru03Ok,
    kGuru03No1,       kGuru04Ok,        kGuru04No2,          kGuru04No3,
    kGuru04No4,       kGuru05Ok,        kGuru05No,           kGuru06Ok,
    kGuru06No1,       kGuru06No2,       kGuru06No3,          kGuru06No4,
    kGuru07Ok,        kGuru07No,        kGuru08Ok,           kGuru08No1,
    kGuru08No2,       kGuru08No3,       kGuru09Ok,           kGuru03NoStars,
    kGuru04NoStars,   kGuru05NoStars,   kGuru06NoStars,      kGuru07NoStars,
    kGuru03NoResults, kNotRight,        kGuru04WrongColumns, kTooFewStars,
    kGuru10Ok,        kGuru10No1,       kGuru10No2,          kGuru10No3,
    kGuru11Ok,        kGuru11No1,       kGuru11No2,          kGuru11No3,
    kGuru12Ok,        kGuru12No1,       kGuru12No2,          kGuru12No3,
    kGuru13Ok,        kGuru13No1,       kGuru13No2,          kGuru13No3,
    kGuru14Ok,        kGuru14No1,       kGuru14No2,          kGuru14No3,
    kGuru15Ok,        kGuru15No1,       kGuru15No2,          kGuru15No3,
    kGuru15No4,       kGuru15No5,       kGuru16Ok,           kGuru16No1,
    kGuru16No2,       kGuru16No3,       kGuru17Ok,           kGuru17No1,
    kGuru17No2,       kGuru17No3,       kGuru18Ok,           kGuru18No1,
    kGuru18No2,       kGuru18No3,       kGuru19Ok,           kGuru19No1,
    kGuru19No2,       kGuru20Ok,        kGuru20No1,          kNot25k,
    kTrialRefused,    kTrialRolledBack, kGuru04No1,          kGuru04No5,
    kGuru07No2,       kGuru07No3,       kGuru08No4,          kGuru09No1,
    kGuru11No4,       kTrialSetting,    kNothingRun,         kRunFailed,
    kGuru15No6,       kGuru03No2,       kGuru07No4,          kGuru14No4,
    kGuru02No2,       kGuru13No4,       kGuru06No5,          kGuru16No4,
    kGuru18No4,       kGuru07No5,       kGuru10No4,          kGuru12No4,
    kGuru17No4,       kGuru14No5,       kGuru16No5,
};

// Every entry above: what the archive must hold.
inline constexpr const char* kArchiveEntries[] = {
    kIndexPage,        kFaceNormal,       kFaceHappy,        kFaceSad,          kChapterPages[0],
    kChapterPages[1],  kChapterPages[2],  kChapterPages[3],  kChapterPages[4],  kChapterPages[5],
    kChapterPages[6],  kChapterPages[7],  kChapterPages[8],  kEndPage,          kGuru01Ok,
    kGuru02Ok,         kGuru02No,         kGuru03Ok,         kGuru03No1,        kGuru04Ok,
    kGuru04No2,        kGuru04No3,        kGuru04No4,        kGuru05Ok,         kGuru05No,
    kGuru06Ok,         kGuru06No1,        kGuru06No2,        kGuru06No3,        kGuru06No4,
    kGuru07Ok,         kGuru07No,         kGuru08Ok,         kGuru08No1,        kGuru08No2,
    kGuru08No3,        kGuru09Ok,         kGuru03NoStars,    kGuru04NoStars,    kGuru05NoStars,
    kGuru06NoStars,    kGuru07NoStars,    kGuru03NoResults,  kNotRight,         kGuru04WrongColumns,
    kTooFewStars,      kChapterPages[9],  kChapterPages[10], kChapterPages[11], kChapterPages[12],
    kChapterPages[13], kChapterPages[14], kChapterPages[15], kChapterPages[16], kChapterPages[17],
    kChapterPages[18], kChapterPages[19], kGuru10Ok,         kGuru10No1,        kGuru10No2,
    kGuru10No3,        kGuru11Ok,         kGuru11No1,        kGuru11No2,        kGuru11No3,
    kGuru12Ok,         kGuru12No1,        kGuru12No2,        kGuru12No3,        kGuru13Ok,
    kGuru13No1,        kGuru13No2,        kGuru13No3,        kGuru14Ok,         kGuru14No1,
    kGuru14No2,        kGuru14No3,        kGuru15Ok,         kGuru15No1,        kGuru15No2,
    kGuru15No3,        kGuru15No4,        kGuru15No5,        kGuru16Ok,         kGuru16No1,
    kGuru16No2,        kGuru16No3,        kGuru17Ok,         kGuru17No1,        kGuru17No2,
    kGuru17No3,        kGuru18Ok,         kGuru18No1,        kGuru18No2,        kGuru18No3,
    kGuru19Ok,         kGuru19No1,        kGuru19No2,        kGuru20Ok,         kGuru20No1,
    kNot25k,           kTrialRefused,     kTrialRolledBack,  kGuru04No1,        kGuru04No5,
    kGuru07No2,        kGuru07No3,        kGuru08No4,        kGuru09No1,        kGuru11No4,
    kTrialSetting,     kNothingRun,       kRunFailed,        kGuru15No6,        kGuru03No2,
    kGuru07No4,        kGuru14No4,        kGuru02No2,        kGuru13No4,        kGuru06No5,
    kGuru16No4,        kGuru18No4,        kGuru07No5,        kGuru10No4,        kGuru12No4,
    kGuru17No4,        kGuru14No5,        kGuru16No5,
};
