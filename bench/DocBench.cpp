// The document functions of the C interface on large files, one operation per
// run, through the public header alone:
//   bench_doc count FILE      opens FILE read-only and prints its page count
//   bench_doc copy FILE OUT   copies every page of FILE into a new document
//                             (whose own first page is then deleted) and
//                             saves it as OUT (replaced)
//   bench_doc title FILE OUT  sets the title of FILE and saves the change as
//                             an incremental update into OUT (a copy of FILE
//                             with the update appended; replaced)
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

#include "qvt.h"

namespace {

int Fail(QVTError error)
{
    QVTString text = nullptr;
    const wchar_t* chars = nullptr;
    QVTErrGetDesc(error, 1, &text);
    QVTStrGetChars(text, &chars);
    std::fprintf(stderr, "%ls\n", chars ? chars : L"(no description)");
    QVTCloseHandle(text);
    QVTCloseHandle(error);
    return 1;
}

int Count(const char* path)
{
    QVTDocument document = nullptr;
    QVTError error = QVTDocOpenFromFile(path, 1, 0, 0, nullptr, &document, nullptr, nullptr);
    if (error)
        return Fail(error);
    int pages = 0;
    error = QVTDocGetNumOfPages(document, &pages);
    QVTCloseHandle(document);
    if (error)
        return Fail(error);
    std::printf("%d\n", pages);
    return 0;
}

int Copy(const char* path, const char* out)
{
    // Saving to a new file refuses one that holds bytes: the last run's goes.
    unlink(out);
    QVTDocument source = nullptr, target = nullptr;
    QVTError error = QVTDocOpenFromFile(path, 1, 0, 0, nullptr, &source, nullptr, nullptr);
    if (error)
        return Fail(error);
    int pages = 0;
    if ((error = QVTDocGetNumOfPages(source, &pages)) || (error = QVTDocCreate(nullptr, 0, 0, &target)) ||
        (error = QVTDocCopyPages(source, 1, pages, target, 1, nullptr, nullptr)) ||
        (error = QVTDocDeletePages(target, pages + 1, 1, 0)) ||
        (error = QVTDocSaveToFile(target, out, nullptr, nullptr)))
        return Fail(error);
    QVTCloseHandle(target);
    QVTCloseHandle(source);
    std::printf("%d\n", pages);
    return 0;
}

int Title(const char* path, const char* out)
{
    unlink(out);
    QVTDocument document = nullptr;
    QVTError error = QVTDocOpenFromFile(path, 1, 0, 0, nullptr, &document, nullptr, nullptr);
    if (error)
        return Fail(error);
    if ((error = QVTDocSetTitle(document, L"A new title")) ||
        (error = QVTDocSaveToFile(document, out, nullptr, nullptr)))
        return Fail(error);
    QVTCloseHandle(document);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (!((mode == "count" && argc == 3) || ((mode == "copy" || mode == "title") && argc == 4))) {
        std::fprintf(stderr, "usage: bench_doc count FILE | copy FILE OUT | title FILE OUT\n");
        return 2;
    }
    QVTError error = QVTInitialize();
    if (error)
        return Fail(error);
    const int status = mode == "count" ? Count(argv[2]) : mode == "copy" ? Copy(argv[2], argv[3]) : Title(argv[2], argv[3]);
    QVTUninitialize();
    return status;
}
