/*
 * Runs wxCmdLineParser over a fixed table and sorts its answer into four outcomes: help, a wrong
 * line, the version, or a normal start with at most one file. Text is printed and flushed here,
 * but the process is not ended: the caller does that from `endNow` and `status`.
 */
#include "app/command_line.h"

#include <wx/cmdline.h>
#include <wx/msgout.h>

#include <cstdio>

#include "orbitra_version.h"

namespace {

constexpr int kWrongCommandLine = 2;

const wxCmdLineEntryDesc kEntries[] = {
    {wxCMD_LINE_SWITCH, "h", "help", "print this text and exit", wxCMD_LINE_VAL_NONE,
     wxCMD_LINE_OPTION_HELP},
    {wxCMD_LINE_SWITCH, nullptr, "version", "print the version and exit", wxCMD_LINE_VAL_NONE, 0},
    {wxCMD_LINE_PARAM, nullptr, nullptr, "FILE.sql", wxCMD_LINE_VAL_STRING,
     wxCMD_LINE_PARAM_OPTIONAL},
    wxCMD_LINE_DESC_END};

void Print(std::FILE* stream, const wxString& text) {
    std::fputs(text.utf8_str(), stream);
    std::fflush(stream);
}

}  // namespace

StartRequest ReadCommandLine(int argc, char** argv) {
    // The parser's complaints go through the message output, which without
    // an application object would be none.
    wxMessageOutputStderr toStderr;
    wxMessageOutput* const previous = wxMessageOutput::Set(&toStderr);
    wxCmdLineParser parser(kEntries, argc, argv);
    parser.SetLogo("Orbitra " ORBITRA_VERSION
                   ": learn SQL on a galaxy of stars, planets and moons.\n"
                   "Starts with FILE.sql in the editor when one is named.\n");
    // Passing false keeps the usage out of the parser's own output, so the branches below can
    // choose its stream. The result is -1 for help, 0 for a good line and positive for a syntax
    // error.
    const int parsed = parser.Parse(false);
    // Restored before returning, since the global pointer would otherwise outlive the local
    // `toStderr`.
    wxMessageOutput::Set(previous);

    StartRequest request;
    if (parsed == -1) {
        Print(stdout, parser.GetUsageString());
        request.endNow = true;
    } else if (parsed != 0) {
        Print(stderr, parser.GetUsageString());
        request.endNow = true;
        request.status = kWrongCommandLine;
    } else if (parser.Found("version")) {
        Print(stdout, "orbitra " ORBITRA_VERSION "\n");
        request.endNow = true;
    } else if (parser.GetParamCount() == 1) {
        request.queryFile = parser.GetParam(0);
    }
    return request;
}
