// The names of the guide archive's entries that are not a chapter's own
// (those are in guide/chapters.h, which gathers every name the archive must
// hold). The archive is never listed: each page and picture is opened by name.
#pragma once

#include <string>

// A bare file name without a directory. The same name is spelled out again inside kArchivePrefix,
// so renaming the archive means changing both.
inline constexpr const char* kArchiveFile = "orbitra.dat";
// A location in the form of wxWidgets' virtual file system: the part before '#' names the file,
// and "zip:" has the rest looked up inside it. Such a location opens only once a zip handler has
// been added to wxFileSystem.
inline constexpr const char* kArchivePrefix = "file:orbitra.dat#zip:";

// The archive location of an entry.
inline std::string ArchiveLocation(const char* entry) {
    // "index.htm" becomes "file:orbitra.dat#zip:index.htm". The entry is appended as it stands,
    // without a check or escaping, so it must be the exact name within the archive and not null.
    // The prefix is made a std::string first because two plain character pointers cannot be added.
    return std::string(kArchivePrefix) + entry;
}

// Reference pane.
inline constexpr const char* kIndexPage = "index.htm";

// The Guru's faces.
inline constexpr const char* kFaceNormal = "normal.jpg";
// The faces are pictures, so they are listed in kArchiveEntries but not in kVerdictPages.
inline constexpr const char* kFaceHappy = "happy.jpg";
inline constexpr const char* kFaceSad = "sad.jpg";

// The page of the entry after the last chapter.
inline constexpr const char* kEndPage = "guruend.htm";

// Verdict pages that more than one chapter may give, or that are not named
// after their chapter: a name ending in "ok.htm" goes with a pass, any other
// with a fail.
// A chapter 3 result whose columns are not x, y and z.
inline constexpr const char* kNotRight = "guru_notright.htm";
// Chapter 9 on a galaxy of fewer than 20,000 stars.
inline constexpr const char* kTooFewStars = "guru_toofewstars.htm";
// The galaxy lacks what a later chapter needs: planets, moons, 25k stars.
inline constexpr const char* kNot25k = "guru_not25k.htm";
// A trial of rows could not be kept inside the learner's open transaction:
// not tried for fear of a trigger's rollback, or the transaction was lost.
inline constexpr const char* kTrialRefused = "guru_trialrefused.htm";
inline constexpr const char* kTrialRolledBack = "guru_rolledback.htm";
// A trial that ran out of time before it had run all it had to: any chapter
// that may lose the learner's transaction to a trial may give it too.
inline constexpr const char* kTrialTimedOut = "guru_trialtime.htm";
// A setting of the connection would keep the trial from being taken back,
// or from being tried as the learner's own rows would be.
inline constexpr const char* kTrialSetting = "guru_trialsetting.htm";
// A chapter judged on the learner's result, with nothing run since it was
// chosen, or a last run that ended in an error.
inline constexpr const char* kNothingRun = "guru_notrun.htm";
inline constexpr const char* kRunFailed = "guru_runfailed.htm";
// A chapter judged on the galaxy's state, whose last run ended in an error.
inline constexpr const char* kStatementFailed = "guru_statementfailed.htm";
