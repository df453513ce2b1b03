#pragma once
// The shared development corpus beside the repository (../shared/corpus), as
// listed by its MANIFEST.tsv: file names, passwords and what is known of each
// file. Tests over it skip when the folder is missing. The list also holds
// the files of ../shared/corpus-faults, listed by a manifest of the same form,
// unless QVT_CORPUS_WITH_FAULTS=0; without that folder they are left out,
// with a message. The public test files of ../shared/external are found
// the same way (ExternalDirectory).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Testing {

// The environment variable of the same name points elsewhere, for a working
// copy that has no corpus beside it.
inline std::string CorpusDirectory()
{
    const char* directory = std::getenv("QVT_SHARED_CORPUS_DIR");
    return directory && *directory ? directory : QVT_SHARED_CORPUS_DIR;
}

const std::string kCorpusDir = CorpusDirectory();

// The shared folder `name` (corpus-faults, external): where the environment
// variable `variable` points, else the first shared/<name> holding a
// SOURCES.tsv found upward from the test data, so that a checkout nested
// deeper than its shared folder (a worktree) finds it too; "" when none is.
inline std::string SharedFolder(const char* variable, const std::string& name)
{
    const char* directory = std::getenv(variable);
    if (directory && *directory)
        return directory;
    std::string at = QVT_TEST_DATA_DIR;
    for (int up = 0; up < 8; ++up) {
        const std::string::size_type slash = at.find_last_of('/');
        if (slash == std::string::npos || slash == 0)
            break;
        at.erase(slash);
        const std::string candidate = at + "/shared/" + name;
        if (std::ifstream(candidate + "/SOURCES.tsv"))
            return candidate;
    }
    return std::string();
}

// The files that show faults (../shared/corpus-faults, or where
// QVT_CORPUS_FAULTS_DIR points).
inline std::string CorpusFaultsDirectory() { return SharedFolder("QVT_CORPUS_FAULTS_DIR", "corpus-faults"); }

// The public test files of other projects, read beside the peers
// (../shared/external, or where QVT_SHARED_EXTERNAL_DIR points).
inline std::string ExternalDirectory() { return SharedFolder("QVT_SHARED_EXTERNAL_DIR", "external"); }

// The path of file `name` of that folder, or of its pending/ (the files that
// wait to join the corpus suites); "" when it is in neither.
inline std::string CorpusFaultFile(const std::string& name)
{
    const std::string directory = CorpusFaultsDirectory();
    if (directory.empty())
        return directory;
    for (const char* under : {"/", "/pending/"}) {
        const std::string path = directory + under + name;
        if (std::ifstream(path))
            return path;
    }
    return std::string();
}

// A file of the faults folder that is mended while it waits in next/ and
// then moves to hostile/: its path in either, hostile/ first; "" in neither.
inline std::string MendedFaultFile(const std::string& name)
{
    for (const char* folder : {"hostile/", "next/"}) {
        const std::string path = CorpusFaultFile(folder + name);
        if (!path.empty())
            return path;
    }
    return std::string();
}

// The path of file `name` of the public test files (ExternalDirectory); ""
// when it is not there.
inline std::string ExternalFile(const std::string& name)
{
    const std::string directory = ExternalDirectory();
    const std::string path = directory + "/" + name;
    return !directory.empty() && std::ifstream(path) ? path : std::string();
}

// The PDF files of `directory` (".pdf" in any case), sorted; none without it.
inline std::vector<std::string> FolderPdfFiles(const std::string& directory)
{
    std::vector<std::string> paths;
    std::error_code error;
    if (directory.empty() || !std::filesystem::is_directory(directory, error))
        return paths;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        std::string extension = entry.path().extension().string();
        for (char& c : extension)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (extension == ".pdf")
            paths.push_back(entry.path().string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The PDF files of the faults folder's sub-folder `folder`.
inline std::vector<std::string> FaultFolderFiles(const std::string& folder)
{
    const std::string directory = CorpusFaultsDirectory();
    return directory.empty() ? std::vector<std::string>() : FolderPdfFiles(directory + "/" + folder);
}

// The PDF files of its hostile/ (which its manifest does not list).
inline std::vector<std::string> HostileFaultFiles() { return FaultFolderFiles("hostile"); }

// The manifest writes "(empty)" for the empty password, "-" for none and
// \xHH for one byte.
struct CorpusPassword {
    bool given = false;
    std::string bytes;
};

inline CorpusPassword UnescapeCorpusPassword(const std::string& field)
{
    CorpusPassword password;
    if (field == "-")
        return password;
    password.given = true;
    if (field == "(empty)")
        return password;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] == 'x') {
            password.bytes += static_cast<char>(std::stoi(field.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            password.bytes += field[i];
        }
    }
    return password;
}

struct CorpusFile {
    std::string name;
    std::string path; // the folder's path joined with the name
    std::string headerVersion;
    std::string features;
    CorpusPassword password; // the user password
    CorpusPassword ownerPassword;
    int qpdfPages = -1; // as qpdf counts them; -1 when unknown
};

// Names a file in test listings and messages.
inline void PrintTo(const CorpusFile& file, std::ostream* out) { *out << file.name; }

// Whether the corpus suites go over the files that show faults as well.
inline bool CorpusWithFaults()
{
    const char* with = std::getenv("QVT_CORPUS_WITH_FAULTS");
    return !with || std::string(with) != "0";
}

// Appends the files MANIFEST.tsv of `directory` lists; none when it is missing.
inline void ReadManifest(const std::string& directory, std::vector<CorpusFile>& files)
{
    std::ifstream manifest(directory + "/MANIFEST.tsv");
    std::string line;
    std::getline(manifest, line); // column names
    while (std::getline(manifest, line)) {
        std::vector<std::string> fields;
        std::stringstream row(line);
        std::string field;
        while (std::getline(row, field, '\t'))
            fields.push_back(field);
        if (fields.size() < 7)
            continue;
        CorpusFile file;
        file.name = fields[0];
        file.path = directory + "/" + file.name;
        file.headerVersion = fields[3];
        file.features = fields[5];
        file.password = UnescapeCorpusPassword(fields[6]);
        if (fields.size() > 8) {
            file.ownerPassword = UnescapeCorpusPassword(fields[7]);
            file.qpdfPages = std::atoi(fields[8].c_str());
        }
        files.push_back(file);
    }
}

// The corpus files, read once: those of the corpus, then those that show
// faults when CorpusWithFaults().
inline const std::vector<CorpusFile>& ListCorpus()
{
    static const std::vector<CorpusFile> files = [] {
        std::vector<CorpusFile> read;
        ReadManifest(kCorpusDir, read);
        if (CorpusWithFaults() && !read.empty()) {
            const std::string faults = CorpusFaultsDirectory();
            if (!faults.empty() && std::ifstream(faults + "/MANIFEST.tsv"))
                ReadManifest(faults, read);
            else
                std::fprintf(stderr, "[ corpus ] no shared/corpus-faults beside the checkout: its files are left out\n");
        }
        return read;
    }();
    return files;
}

// The listed file of that name; nullptr when none is.
inline const CorpusFile* FindCorpusFile(const std::string& name)
{
    for (const CorpusFile& file : ListCorpus())
        if (file.name == name)
            return &file;
    return nullptr;
}

// The path of a listed file; else where the corpus would hold it.
inline std::string CorpusPath(const std::string& name)
{
    const CorpusFile* file = FindCorpusFile(name);
    return file ? file->path : kCorpusDir + "/" + name;
}

// The files the library is not expected to open: AES-256 (revisions 5 and 6),
// headers of versions other than 1.x, and a file without any trailer, whose
// catalog nothing names.
inline bool MayFailToOpen(const CorpusFile& file)
{
    return file.features.find("enc=R5") != std::string::npos || file.features.find("enc=R6") != std::string::npos ||
           file.headerVersion.compare(0, 2, "1.") != 0 || file.name == "pdfium-rebuildxref-notrailer.pdf";
}

// Runs a program with its arguments as given (no shell, so passwords need no
// quoting), its output discarded; true when it ran at all.
inline bool RunProgram(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status);
}

} // namespace Testing
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
