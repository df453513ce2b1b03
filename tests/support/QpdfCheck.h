#pragma once
// qpdf as the peer that reads every save the tests make of the files of the
// shared folders (../shared/corpus, ../shared/corpus-faults with hostile/ and
// pending/, ../shared/external) and of the fuzz seeds: `qpdf --check` of the save, once per saved
// file. A save that qpdf refuses (exit 2) fails, unless qpdf refuses the input
// with the same messages (listed below, each file with the message). A save
// that qpdf reads is read once more, as qpdf's JSON, for its references
// (ReferenceFaults.h): one that names an object stream or a cross-reference
// stream, or a destination whose page is an object but no page, fails the
// save where the input holds fewer of them. Without qpdf the check says so
// once and passes.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/ReferenceFaults.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace QvtTest {

// A file and why qpdf refuses what a save makes of it.
struct QpdfRefused {
    const char* file;
    const char* why;
};

// Files that qpdf refuses as it refuses their saves, for what a save keeps
// byte for byte in an object it does not change: damage of the file, or a
// limit of qpdf's. `why` is qpdf's message, which both outputs hold.
const QpdfRefused kQpdfRefusesTheInputToo[] = {
    // Content streams whose Flate data a fuzzer broke: they cannot be
    // decoded, so their bytes are written as read.
    {"pdfjs-poppler-90-0-fuzzed.pdf", "errors while decoding content stream"},
    // Files of ../shared/external whose content streams hold Flate data
    // broken in the middle (qpdf: "invalid distance too far back").
    {"fmtc-033689.pdf", "errors while decoding content stream"},
    {"fmtc-189478.pdf", "errors while decoding content stream"},
    {"fmtc-219789.pdf", "errors while decoding content stream"},
    {"fmtc-379049.pdf", "errors while decoding content stream"},
    {"fmtc-427669.pdf", "errors while decoding content stream"},
    {"fmtc-455746.pdf", "errors while decoding content stream"},
    {"fmtc-498264.pdf", "errors while decoding content stream"},
    // A number of 28 digits, written back as read, which qpdf does not
    // take for an integer.
    {"fmtc-027613.pdf", "overflow/underflow converting"},
    // A table whose first subsection starts at 1 with the line of object 0:
    // we number the lines from 0, as pdfinfo and mutool do; qpdf does not.
    // A save with nothing to write keeps the table.
    {"f65535-start-1.pdf", "unable to find /Root dictionary"},
    // A page-tree node that lists itself among its kids. A document's save
    // writes its page list's tree without the loop; a save of the objects
    // alone (the graphics corpus suite's) keeps the node as read.
    {"qpdf-pages-loop.pdf", "Loop detected in /Pages structure"},
};

// What `qpdf --check` gave: whether it ran, its exit status and its output
// (standard output and errors together).
struct QpdfCheckRun {
    bool ran = false;
    int status = -1;
    std::string output;
};

// qpdf with `args`, then the password's option, then `path`; its errors go
// into the output only `withErrors`.
inline QpdfCheckRun RunQpdf(std::vector<std::string> args, const std::string& path, const std::string* password,
                            bool withErrors = true)
{
    QpdfCheckRun run;
    args.insert(args.begin(), "qpdf");
    if (password)
        args.push_back("--password=" + *password);
    args.push_back(path);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(&arg[0]);
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    if (withErrors)
        posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned == 0) {
        char buffer[65536];
        ssize_t got;
        while ((got = read(out[0], buffer, sizeof(buffer))) > 0)
            run.output.append(buffer, static_cast<std::size_t>(got));
    }
    close(out[0]);
    if (spawned != 0)
        return run;
    int status = 0;
    waitpid(pid, &status, 0);
    // 127: the shell's "not found", should the spawn have run one. A qpdf
    // that died of a signal ran, and refused.
    run.ran = !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

inline QpdfCheckRun RunQpdfCheck(const std::string& path, const std::string* password)
{
    return RunQpdf({"--check"}, path, password);
}

// The lines by which qpdf refuses a file ("ERROR: ..." and "qpdf: FILE: ..."),
// without the file's path and the offsets, which a save changes; sorted.
inline std::vector<std::string> QpdfRefusals(const std::string& output, const std::string& path)
{
    static const std::regex offsets(",? ?offset [0-9]+");
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        std::string line = output.substr(start, end - start);
        start = end + 1;
        if (line.compare(0, 7, "ERROR: ") != 0 && line.compare(0, 6 + path.size(), "qpdf: " + path) != 0)
            continue;
        for (std::size_t at = line.find(path); at != std::string::npos; at = line.find(path, at))
            line.replace(at, path.size(), "FILE");
        lines.push_back(std::regex_replace(line, offsets, ""));
    }
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

// The name by which the lists know a file: its last path component.
inline std::string ListedName(const std::string& path)
{
    const std::string::size_type slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The lines by which qpdf warns about a file ("WARNING: ..."), without the
// file's path, the offsets and the object numbers, which a save changes.
inline std::set<std::string> QpdfWarnings(const std::string& output)
{
    static const std::regex place("^WARNING: [^:]*: |\\(offset [0-9]+\\): |object [0-9]+ [0-9]+");
    std::set<std::string> warnings;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
        if (line.compare(0, 8, "WARNING:") == 0)
            warnings.insert(std::regex_replace(line, place, ""));
    return warnings;
}

// The faults of the file's references, read from qpdf's JSON of it; none
// read where qpdf gives no JSON.
inline ReferenceFaults QpdfReferenceFaults(const std::string& path, const std::string* password)
{
    const QpdfCheckRun run = RunQpdf({"--json", "--json-key=qpdf", "--json-stream-data=none"}, path, password, false);
    if (!run.ran || (run.status != 0 && run.status != 3))
        return ReferenceFaults();
    return FindReferenceFaults(run.output);
}

// A failure where the save at `saved` holds more references to object or
// cross-reference streams, or more destinations whose page is no page, than
// the file at `source` it was made of.
inline ::testing::AssertionResult SaveReferencesSound(const std::string& saved, const std::string& source,
                                                      const std::string* password = nullptr)
{
    const ReferenceFaults ours = QpdfReferenceFaults(saved, password);
    if (ours.streams.empty() && ours.pages.empty())
        return ::testing::AssertionSuccess();
    const ReferenceFaults theirs =
        source.empty() ? ReferenceFaults() : QpdfReferenceFaults(source, password);
    if (ours.streams.size() <= theirs.streams.size() && ours.pages.size() <= theirs.pages.size())
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult result = ::testing::AssertionFailure();
    result << "the save of " << ListedName(source.empty() ? saved : source) << " names what it must not ("
           << theirs.streams.size() << " and " << theirs.pages.size() << " such in the file):";
    for (const std::vector<std::string>* list : {&ours.streams, &ours.pages})
        for (const std::string& line : *list)
            result << "\n  " << line;
    return result;
}

// What qpdf is asked of a save: that it reads it, or also that it warns
// about nothing it does not warn about in the source (a stream the source
// damaged, kept as it is).
enum class QpdfJudges { Refusals, Warnings };

// `qpdf --check` of `saved`, a save made of the file at `source` (opened with
// `password` when one is given): a failure when qpdf refuses it, but as the
// list above allows, or, when `judges` asks, when it warns otherwise than
// about the source.
inline ::testing::AssertionResult QpdfReadsSave(const std::string& saved, const std::string& source,
                                                const std::string* password = nullptr,
                                                QpdfJudges judges = QpdfJudges::Refusals)
{
    const QpdfCheckRun run = RunQpdfCheck(saved, password);
    if (!run.ran) {
        static bool said = false;
        if (!said)
            std::printf("[ qpdf     ] qpdf is not installed: the saves are not checked by it\n");
        said = true;
        return ::testing::AssertionSuccess();
    }
    if (run.status == 0 || (run.status == 3 && judges == QpdfJudges::Refusals))
        return SaveReferencesSound(saved, source, password);
    const std::string name = ListedName(source);
    if (run.status == 3) {
        const std::set<std::string> theirs = QpdfWarnings(RunQpdfCheck(source, password).output);
        for (const std::string& warning : QpdfWarnings(run.output))
            if (!theirs.count(warning))
                return ::testing::AssertionFailure() << "qpdf warns about the save of " << name
                                                     << " as it does not about the file:\n"
                                                     << run.output;
        return SaveReferencesSound(saved, source, password);
    }
    for (const QpdfRefused& listed : kQpdfRefusesTheInputToo) {
        if (name != listed.file)
            continue;
        const QpdfCheckRun input = RunQpdfCheck(source, password);
        const std::vector<std::string> ours = QpdfRefusals(run.output, saved);
        const std::vector<std::string> theirs = QpdfRefusals(input.output, source);
        const bool same = input.status == run.status && std::includes(theirs.begin(), theirs.end(), ours.begin(), ours.end());
        const bool said = std::any_of(ours.begin(), ours.end(), [&](const std::string& line) {
            return line.find(listed.why) != std::string::npos;
        });
        if (same && said)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "qpdf refuses the save of " << name << " otherwise than the file (\""
                                             << listed.why << "\")\nthe save:\n"
                                             << run.output << "\nthe file:\n"
                                             << input.output;
    }
    return ::testing::AssertionFailure() << "qpdf refuses the save of " << name << " (exit " << run.status << "):\n"
                                         << run.output;
}

// The same for a save held in memory, written to a temporary file for qpdf.
inline ::testing::AssertionResult QpdfReadsSavedBytes(const std::string& bytes, const std::string& source,
                                                      const std::string* password = nullptr,
                                                      QpdfJudges judges = QpdfJudges::Refusals)
{
    std::error_code error;
    std::string path = (std::filesystem::temp_directory_path(error) / "qvt-save-XXXXXX.pdf").string();
    const int file = mkstemps(&path[0], 4);
    if (file < 0)
        return ::testing::AssertionFailure() << "no temporary file for qpdf: " << path;
    close(file);
    {
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const ::testing::AssertionResult result = QpdfReadsSave(path, source, password, judges);
    std::remove(path.c_str());
    return result;
}

} // namespace QvtTest
