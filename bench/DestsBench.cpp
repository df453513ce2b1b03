// Named-destination lookups through the C interface, one operation per run:
//   bench_dests make FILE N       writes FILE: one page and a name tree of N
//                                 names ("d0" to "d<N-1>", 100 to a leaf),
//                                 each an explicit destination to the page
//   bench_dests lookup FILE K [N] opens FILE read-only and looks up K names
//                                 in turn (d0, d1, ... wrapping at N, by
//                                 default 18450), printing how many were
//                                 found
// `lookup FILE 1` costs the open and one table build; `lookup FILE 10000`
// beside it gives what the other 9,999 lookups add.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "QvtBenchSupport.h"
#include "qvt.h"

namespace {

using QvtBench::Fail;

std::string Name(long i)
{
    return "d" + std::to_string(i);
}

// Objects 1 catalog, 2 pages, 3 page, 4 the tree's root, 5... its leaves;
// names sort as text, so the leaves are filled in that order.
int Make(const char* path, long count)
{
    std::vector<std::string> names;
    for (long i = 0; i < count; ++i)
        names.push_back(Name(i));
    std::sort(names.begin(), names.end());
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R /Names << /Dests 4 0 R >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
        ""};
    std::string kids;
    for (std::size_t first = 0; first < names.size(); first += 100) {
        const std::size_t last = std::min(names.size(), first + 100) - 1;
        std::string leaf = "<< /Limits [(" + names[first] + ") (" + names[last] + ")] /Names [";
        for (std::size_t i = first; i <= last; ++i)
            leaf += "(" + names[i] + ") [3 0 R /XYZ 0 " + std::to_string(i % 792) + " 0] ";
        leaf += "] >>";
        objects.push_back(leaf);
        kids += std::to_string(objects.size()) + " 0 R ";
    }
    objects[3] = "<< /Kids [" + kids + "] >>";
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        return 1;
    std::string text = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(text.size());
        text += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = text.size();
    text += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        char line[24];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        text += line;
    }
    text += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
            std::to_string(xref) + "\n%%EOF\n";
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written ? 0 : 1;
}

int Lookup(const char* path, long lookups, long count)
{
    QVTDocument document = nullptr;
    QVTError error = QVTDocOpenFromFile(path, 1, 0, 0, nullptr, &document, nullptr, nullptr);
    if (error)
        return Fail(error);
    long found = 0;
    for (long i = 0; i < lookups; ++i) {
        const std::string name = Name(i % count);
        const std::wstring wide(name.begin(), name.end());
        QVTDestination destination = nullptr;
        QVTAction action = nullptr;
        error = QVTDocGetDest(document, wide.c_str(), &destination, &action);
        if (error) {
            QVTCloseHandle(error);
            continue;
        }
        ++found;
        QVTCloseHandle(destination);
        QVTCloseHandle(action);
    }
    QVTCloseHandle(document);
    std::printf("%ld of %ld found\n", found, lookups);
    return found == lookups ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: bench_dests make FILE N | lookup FILE K [N]\n");
        return 2;
    }
    const std::string command = argv[1];
    const long number = std::atol(argv[3]), names = argc == 5 ? std::atol(argv[4]) : 18450;
    if (number < 1 || names < 1)
        return 2;
    if (command == "make")
        return Make(argv[2], number);
    QVTError error = QVTInitialize();
    if (error)
        return Fail(error);
    const int result = command == "lookup" ? Lookup(argv[2], number, names) : 2;
    QVTUninitialize();
    return result;
}
