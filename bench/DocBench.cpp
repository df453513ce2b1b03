// The document functions of the C interface on large files, one operation per
// run, through the public header alone:
//   bench_doc count FILE      opens FILE read-only and prints its page count
//   bench_doc copy FILE OUT   copies every page of FILE into a new document
//                             (whose own first page is then deleted) and
//                             saves it as OUT (replaced)
//   bench_doc copy-deep FILE OUT  the same, the first page deleted with its
//                             content (QVTDocDeletePages with deep set)
//   bench_doc split FILE OUT  copies each page of FILE into a new document
//                             of its own, saved as OUT-N.pdf (N the page
//                             number; replaced), as `qpdf --split-pages`
//                             splits a file; prints the page count
//   bench_doc title FILE OUT  sets the title of FILE and saves the change as
//                             an incremental update into OUT (a copy of FILE
//                             with the update appended; replaced)
//   bench_doc title-in-place FILE  sets the title of FILE and saves the
//                             change in place (QVTDocSave): FILE grows by an
//                             update
//   bench_doc delete FILE first|last|half  opens FILE read-only and deletes
//                             its first page, its last page or its first
//                             half in one QVTDocDeletePages; prints the
//                             pages left. delete-deep: the same with deep set
//   bench_doc delete-save FILE OUT  deletes the first page of FILE and saves
//                             it as OUT (QVTDocSaveToFile; replaced)
//   bench_doc delete-save-deep FILE OUT  deletes every page but the last,
//                             deep set, and saves it as OUT (replaced)
//   bench_doc start           QVTInitialize and QVTUninitialize alone
//   bench_doc pages FILE one  takes a handle for each page, one call a page
//   bench_doc pages FILE all  the same handles from one QVTDocGetAllPages
//   bench_doc text FILE       the text and the box of every text object of
//                             every page; prints the text, one object a line
//   bench_doc words FILE tokens|blocks  the text alone of every text object
//                             of every page, the text objects read as tokens
//                             or as blocks; prints it, one object a line
//   bench_doc objects FILE N  the type and the box of every content object of
//                             page N; prints their count
//   bench_doc render FILE DPI draws every page (content only) at DPI in one
//                             open document; prints the page count. With
//                             BENCH_HEAP_EVERY=N in the environment it also
//                             writes the live heap (mallinfo2) to stderr
//                             after every N pages drawn and released
//   bench_doc render-text FILE DPI  the same, each page then read for its
//                             text (its text objects listed, each one's text
//                             read), as a viewer with search reads the page
//                             it drew; prints the page count
//   bench_doc long-text N     a new page with one text run, set to N
//                             characters and read back; prints the length
//   bench_doc make-text OUT N BLOCKS  writes a one-page file of N lines of
//                             text: N text objects of one line each (BLOCKS
//                             "objects"), or one text object of N lines
//                             ("one"); 3 operators a line
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#include "QvtBenchSupport.h"
#include "qvt.h"

namespace {

using QvtBench::Fail;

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

int Copy(const char* path, const char* out, bool deep)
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
        (error = QVTDocDeletePages(target, pages + 1, 1, deep ? 1 : 0)) ||
        (error = QVTDocSaveToFile(target, out, nullptr, nullptr)))
        return Fail(error);
    QVTCloseHandle(target);
    QVTCloseHandle(source);
    std::printf("%d\n", pages);
    return 0;
}

int Split(const char* path, const char* out)
{
    QVTDocument source = nullptr;
    QVTError error = QVTDocOpenFromFile(path, 1, 0, 0, nullptr, &source, nullptr, nullptr);
    if (error)
        return Fail(error);
    int pages = 0;
    if ((error = QVTDocGetNumOfPages(source, &pages)))
        return Fail(error);
    for (int number = 1; number <= pages; ++number) {
        const std::string name = std::string(out) + "-" + std::to_string(number) + ".pdf";
        unlink(name.c_str());
        QVTDocument target = nullptr;
        if ((error = QVTDocCreate(nullptr, 0, 0, &target)) ||
            (error = QVTDocCopyPages(source, number, 1, target, 1, nullptr, nullptr)) ||
            (error = QVTDocDeletePages(target, 2, 1, 0)) ||
            (error = QVTDocSaveToFile(target, name.c_str(), nullptr, nullptr)))
            return Fail(error);
        QVTCloseHandle(target);
    }
    QVTCloseHandle(source);
    std::printf("%d\n", pages);
    return 0;
}

// Without OUT the file itself is opened for update and saved in place.
int Title(const char* path, const char* out)
{
    if (out)
        unlink(out);
    QVTDocument document = nullptr;
    QVTError error = QVTDocOpenFromFile(path, out ? 1 : 0, 0, 0, nullptr, &document, nullptr, nullptr);
    if (error)
        return Fail(error);
    if ((error = QVTDocSetTitle(document, L"A new title")) ||
        (error = out ? QVTDocSaveToFile(document, out, nullptr, nullptr) : QVTDocSave(document, nullptr, nullptr)))
        return Fail(error);
    QVTCloseHandle(document);
    return 0;
}

QVTError OpenReadOnly(const char* path, QVTDocument* document)
{
    return QVTDocOpenFromFile(path, 1, 0, 0, nullptr, document, nullptr, nullptr);
}

// With OUT, saved there; `which` may then also be "all-but-last".
int Delete(const char* path, const std::string& which, bool deep, const char* out = nullptr)
{
    if (out)
        unlink(out);
    QVTDocument document = nullptr;
    QVTError error = OpenReadOnly(path, &document);
    int pages = 0;
    if (error || (error = QVTDocGetNumOfPages(document, &pages)))
        return Fail(error);
    const int first = which == "last" ? pages : 1;
    const int count = which == "half" ? pages / 2 : which == "all-but-last" ? pages - 1 : 1;
    if ((error = QVTDocDeletePages(document, first, count, deep ? 1 : 0)) ||
        (error = QVTDocGetNumOfPages(document, &pages)))
        return Fail(error);
    if (out && (error = QVTDocSaveToFile(document, out, nullptr, nullptr)))
        return Fail(error);
    QVTCloseHandle(document);
    std::printf("%d\n", pages);
    return 0;
}

int Pages(const char* path, bool oneByOne)
{
    QVTDocument document = nullptr;
    QVTError error = OpenReadOnly(path, &document);
    int pages = 0;
    if (error || (error = QVTDocGetNumOfPages(document, &pages)))
        return Fail(error);
    std::vector<QVTPage> handles(static_cast<std::size_t>(pages));
    if (oneByOne) {
        for (int p = 1; p <= pages; ++p)
            if ((error = QVTDocGetPages(document, p, 1, &handles[static_cast<std::size_t>(p - 1)])))
                return Fail(error);
    } else {
        QVTMemory memory = nullptr;
        const unsigned char* bytes = nullptr;
        if ((error = QVTDocGetAllPages(document, &memory)) || (error = QVTMemGetBytes(memory, &bytes)))
            return Fail(error);
        std::memcpy(handles.data(), bytes, handles.size() * sizeof(QVTPage));
        QVTCloseHandle(memory);
    }
    for (QVTPage page : handles)
        QVTCloseHandle(page);
    QVTCloseHandle(document);
    std::printf("%d\n", pages);
    return 0;
}

// Every content object of a page through one QVTPageGetAllContentObjects, or
// only its text objects.
QVTError PageObjects(QVTPage page, bool textOnly, std::vector<QVTContentObject>& objects)
{
    objects.clear();
    QVTMemory memory = nullptr;
    QVTError error = textOnly ? QVTPageGetAllTextObjects(page, &memory) : QVTPageGetAllContentObjects(page, &memory);
    if (error || !memory)
        return error;
    int length = 0;
    const unsigned char* bytes = nullptr;
    if (!(error = QVTMemGetLen(memory, &length)) && !(error = QVTMemGetBytes(memory, &bytes))) {
        objects.resize(static_cast<std::size_t>(length) / sizeof(QVTContentObject));
        std::memcpy(objects.data(), bytes, objects.size() * sizeof(QVTContentObject));
    }
    QVTCloseHandle(memory);
    return error;
}

int Text(const char* path, bool withBox, bool blocks)
{
    QVTDocument document = nullptr;
    QVTError error = QVTDocOpenFromFile(path, 1, 0, blocks ? 1 : 0, nullptr, &document, nullptr, nullptr);
    int pages = 0;
    if (error || (error = QVTDocGetNumOfPages(document, &pages)))
        return Fail(error);
    std::vector<QVTContentObject> objects;
    for (int p = 1; p <= pages; ++p) {
        QVTPage page = nullptr;
        if ((error = QVTDocGetPages(document, p, 1, &page)) || (error = PageObjects(page, true, objects)))
            return Fail(error);
        for (QVTContentObject object : objects) {
            QVTString text = nullptr;
            double box[4] = {0, 0, 0, 0};
            if ((error = QVTTextObjectGetText(object, &text)) ||
                (withBox && (error = QVTContentObjectGetRect(object, &box[0], &box[1], &box[2], &box[3]))))
                return Fail(error);
            const wchar_t* chars = nullptr;
            QVTStrGetChars(text, &chars);
            if (withBox)
                std::printf("%.2f %.2f %.2f %.2f ", box[0], box[1], box[2], box[3]);
            std::printf("%s\n", QvtBench::Utf8(chars).c_str());
            QVTCloseHandle(text);
            QVTCloseHandle(object);
        }
        QVTCloseHandle(page);
    }
    QVTCloseHandle(document);
    return 0;
}

int Objects(const char* path, int pageNo)
{
    QVTDocument document = nullptr;
    QVTPage page = nullptr;
    QVTError error = OpenReadOnly(path, &document);
    std::vector<QVTContentObject> objects;
    if (error || (error = QVTDocGetPages(document, pageNo, 1, &page)) || (error = PageObjects(page, false, objects)))
        return Fail(error);
    for (QVTContentObject object : objects) {
        int type = 0;
        double box[4] = {0, 0, 0, 0};
        if ((error = QVTContentObjectGetType(object, &type)) ||
            (error = QVTContentObjectGetRect(object, &box[0], &box[1], &box[2], &box[3])))
            return Fail(error);
        QVTCloseHandle(object);
    }
    QVTCloseHandle(page);
    QVTCloseHandle(document);
    std::printf("%zu\n", objects.size());
    return 0;
}

int Render(const char* path, double dpi, bool withText)
{
    QVTDocument document = nullptr;
    QVTError error = OpenReadOnly(path, &document);
    int pages = 0;
    if (error || (error = QVTDocGetNumOfPages(document, &pages)))
        return Fail(error);
    const char* every = std::getenv("BENCH_HEAP_EVERY");
    const int heapEvery = every ? std::atoi(every) : 0;
    for (int p = 1; p <= pages; ++p) {
        if (heapEvery > 0 && p > 1 && (p - 1) % heapEvery == 0)
            std::fprintf(stderr, "heap after %d pages: %.1f MiB\n", p - 1,
                         static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0));
        QVTPage page = nullptr;
        double box[4] = {0, 0, 0, 0};
        if ((error = QVTDocGetPages(document, p, 1, &page)) ||
            (error = QVTPageGetCropBox(page, &box[0], &box[1], &box[2], &box[3])))
            return Fail(error);
        const int width = static_cast<int>((box[2] - box[0]) * dpi / 72.0 + 0.5);
        const int height = static_cast<int>((box[3] - box[1]) * dpi / 72.0 + 0.5);
        QVTBitmap bitmap = nullptr;
        if ((error = QVTPageRender(page, width > 0 ? width : 1, height > 0 ? height : 1, 1, 2, nullptr, box[0], box[3],
                                   box[2], box[1], box[0], box[3], box[2], box[1], 0, 0, 0, &bitmap, nullptr,
                                   nullptr)))
            return Fail(error);
        QVTCloseHandle(bitmap);
        if (withText) {
            std::vector<QVTContentObject> objects;
            if ((error = PageObjects(page, true, objects)))
                return Fail(error);
            for (QVTContentObject object : objects) {
                QVTString text = nullptr;
                if ((error = QVTTextObjectGetText(object, &text)))
                    return Fail(error);
                QVTCloseHandle(text);
                QVTCloseHandle(object);
            }
        }
        QVTCloseHandle(page);
    }
    if (heapEvery > 0)
        std::fprintf(stderr, "heap after %d pages: %.1f MiB\n", pages,
                     static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0));
    QVTCloseHandle(document);
    std::printf("%d\n", pages);
    return 0;
}

// A page of `lines` lines of Helvetica, each a text object of its own or
// all in one, written with its cross-reference table.
int MakeText(const char* out, long lines, bool ownObjects)
{
    std::string content = ownObjects ? "" : "BT /F1 1 Tf 20 780 Td\n";
    char line[128];
    for (long i = 0; i < lines; ++i) {
        const double y = 780.0 - static_cast<double>(i % 760);
        if (ownObjects)
            std::snprintf(line, sizeof line, "BT /F1 1 Tf %d %.0f Td (Line %ld) Tj ET\n",
                          20 + static_cast<int>(i / 760 % 500), y, i);
        else
            std::snprintf(line, sizeof line, "%s (Line %ld) Tj\n", i % 760 == 759 ? "0 759 Td" : "0 -1 Td", i);
        content += line;
    }
    if (!ownObjects)
        content += "ET\n";
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> "
        "/Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    };
    std::string file = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(file.size());
        file += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = file.size();
    file += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        file += line;
    }
    file += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
            std::to_string(xref) + "\n%%EOF\n";
    FILE* target = std::fopen(out, "wb");
    if (!target || std::fwrite(file.data(), 1, file.size(), target) != file.size() || std::fclose(target) != 0) {
        std::perror(out);
        return 1;
    }
    return 0;
}

int LongText(long length)
{
    QVTDocument document = nullptr;
    QVTPage page = nullptr;
    QVTPDFFont font = nullptr;
    QVTTextObject object = nullptr;
    QVTString text = nullptr;
    QVTError error = QVTDocCreate(nullptr, 0, 0, &document);
    if (error || (error = QVTDocGetPages(document, 1, 1, &page)) ||
        (error = QVTDocAddFontStandard(document, 4, &font)) ||
        (error = QVTPageCreateTextObject(page, nullptr, 1, 0, 0, 1, 72, 700, L"x", font, 10, &object)))
        return Fail(error);
    std::wstring letters(static_cast<std::size_t>(length), L'a');
    for (std::size_t i = 0; i < letters.size(); ++i)
        letters[i] = static_cast<wchar_t>(L'a' + i % 26);
    if ((error = QVTTextObjectSetText(object, letters.c_str())) || (error = QVTTextObjectGetText(object, &text)))
        return Fail(error);
    int read = 0;
    QVTStrGetLen(text, &read);
    for (QVTHandle handle : {text, object, font, page, document})
        QVTCloseHandle(handle);
    std::printf("%d\n", read);
    return read == length ? 0 : 1;
}

int Run(int argc, char** argv)
{
    const std::string mode = argv[1];
    if (mode == "start")
        return 0;
    if (mode == "count")
        return Count(argv[2]);
    if (mode == "copy" || mode == "copy-deep")
        return Copy(argv[2], argv[3], mode == "copy-deep");
    if (mode == "split")
        return Split(argv[2], argv[3]);
    if (mode == "title")
        return Title(argv[2], argv[3]);
    if (mode == "title-in-place")
        return Title(argv[2], nullptr);
    if (mode == "delete" || mode == "delete-deep")
        return Delete(argv[2], argv[3], mode == "delete-deep");
    if (mode == "delete-save" || mode == "delete-save-deep")
        return Delete(argv[2], mode == "delete-save" ? "first" : "all-but-last", mode == "delete-save-deep", argv[3]);
    if (mode == "pages")
        return Pages(argv[2], std::strcmp(argv[3], "one") == 0);
    if (mode == "text")
        return Text(argv[2], true, false);
    if (mode == "words")
        return Text(argv[2], false, std::strcmp(argv[3], "blocks") == 0);
    if (mode == "long-text")
        return LongText(std::atol(argv[2]));
    if (mode == "objects")
        return Objects(argv[2], std::atoi(argv[3]));
    (void)argc;
    return Render(argv[2], std::atof(argv[3]), mode == "render-text");
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "make-text" && argc == 5)
        return MakeText(argv[2], std::atol(argv[3]), std::strcmp(argv[4], "objects") == 0);
    const bool withFile = mode == "count" || mode == "text" || mode == "long-text" || mode == "title-in-place";
    const bool withTwo = mode == "copy" || mode == "copy-deep" || mode == "split" || mode == "title" || mode == "pages" ||
                         mode == "objects" || mode == "render" || mode == "render-text" || mode == "words" ||
                         mode == "delete" || mode == "delete-save" || mode == "delete-save-deep" ||
                         mode == "delete-deep";
    if (!((mode == "start" && argc == 2) || (withFile && argc == 3) || (withTwo && argc == 4))) {
        std::fprintf(stderr, "usage: bench_doc start | count FILE | copy|copy-deep|split FILE OUT | title FILE OUT | title-in-place FILE"
                             " | delete|delete-deep FILE first|last|half | pages FILE one|all | text FILE | words FILE tokens|blocks | long-text N"
                             " | objects FILE PAGE | render|render-text FILE DPI | make-text OUT N objects|one\n");
        return 2;
    }
    QVTError error = QVTInitialize();
    if (error)
        return Fail(error);
    const int status = Run(argc, argv);
    QVTUninitialize();
    return status;
}
