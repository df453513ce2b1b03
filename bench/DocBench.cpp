// The document functions of the C interface on large files, one operation per
// run, through the public header alone:
//   bench_doc count FILE    opens FILE read-only and prints its page count
#include <cstdio>
#include <cstring>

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
    QVTUninitialize();
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || std::strcmp(argv[1], "count") != 0) {
        std::fprintf(stderr, "usage: bench_doc count FILE\n");
        return 2;
    }
    QVTError error = QVTInitialize();
    if (error)
        return Fail(error);
    QVTDocument document = nullptr;
    error = QVTDocOpenFromFile(argv[2], 1, 0, 0, nullptr, &document, nullptr, nullptr);
    if (error)
        return Fail(error);
    int pages = 0;
    error = QVTDocGetNumOfPages(document, &pages);
    QVTCloseHandle(document);
    if (error)
        return Fail(error);
    std::printf("%d\n", pages);
    QVTUninitialize();
    return 0;
}
