// What bench/peer-sweep.sh asks of the library for one file, through the C
// interface alone, each operation in a process of its own so that a crash or
// a hang of one leaves the others' results:
//   bench_sweep read FILE WORK PAGES DPI
//       opens FILE read-only and prints "pages N"; writes the text of every
//       page into WORK/text-P.txt (its text objects' texts, one a line) and
//       draws pages into WORK/draw-P.ppm: PAGES is a count from the first
//       page ("20") or a list of page numbers ("1,7"). The crop box is drawn
//       at DPI/72 pixels per point, turned by the page's /Rotate, RGB on
//       white with annotations and form fields: the grid of
//       `mutool draw -r DPI -c rgb` and `pdftoppm -r DPI -cropbox`. A page
//       that cannot be read or drawn prints "text P fail: ..." or
//       "draw P fail: ..."; a page with annotations or widgets prints
//       "annots P N", one with text objects whose text cannot be read
//       "text P unread N: ERROR" (their text left out; the first one's
//       error), one turned "rotate P DEGREES"; "title TEXT" gives the
//       document's title where it has one.
//   bench_sweep save FILE OUT       FILE saved to the new file OUT
//   bench_sweep copy-new FILE OUT   every page copied into a new document,
//                                   saved as OUT
//   bench_sweep copy-self FILE OUT  every page copied to the end of FILE's
//                                   own document, saved as OUT
//   bench_sweep delete FILE OUT     page 2 deleted deep, FILE saved in full
//                                   to the new file OUT
//   bench_sweep fill FILE OUT TEXT  the first text box that is neither
//                                   read-only nor a password given TEXT,
//                                   saved as OUT; prints "field NAME" or
//                                   "no field" (nothing saved)
//   bench_sweep encrypt FILE OUT PASSWORD
//                                   FILE saved as OUT, encrypted with AES
//                                   (128-bit key) and the user password
//                                   PASSWORD (owner password PASSWORD-owner)
//   bench_sweep inplace FILE OUT WORD
//                                   FILE copied to OUT, which is opened for
//                                   writing and edited: the title set to
//                                   "Sweep in place", page 1 turned by 90
//                                   degrees and given a square annotation,
//                                   WORD added in Helvetica to the last
//                                   page; then saved in place (QVTDocSave).
//                                   An edit that is refused prints
//                                   "refused EDIT: ERROR" and the others go
//                                   on; a turn prints "rotate 1 DEGREES"
//                                   (the new angle)
//   bench_sweep delete-inplace FILE OUT
//                                   FILE copied to OUT, page 1 of OUT
//                                   deleted deep, saved in place
//   bench_sweep compare
//       reads lines of two or three PPM files of one page (A B [C]) and
//       prints for each the shares of pixels that differ between A and B,
//       A and C, B and C (a pixel differs where no pixel within one pixel of
//       it in the other image is within 32 on every channel, counted both
//       ways, the larger share), or 1 for images of sizes more than 2 pixels
//       apart; for three images then the region figure: the pixels where A
//       differs from both B and C while B and C agree, left after an opening
//       by a 3 x 3 square (what is at least 3 pixels thick both ways, so
//       that one-pixel strokes and glyph edges count nothing).
// FILE is opened with the password in QVT_SWEEP_PASSWORD where it is set
// (else the empty one). Failures print "fail: " and the error's
// description, and exit 1.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "QvtBenchSupport.h"
#include "pdl/dal/rendering/RenderMetric.h"
#include "qvt.h"

namespace {

using QvtBench::Utf8;
using QvtBench::WritePpm;

// The error's code and single-line description, the error closed.
std::string Describe(QVTError error)
{
    int entries = 0;
    QVTErrorCode code = 0;
    QVTErrGetNumOfEntries(error, &entries);
    QVTErrGetCode(error, entries - 1, &code);
    QVTString text = nullptr;
    const wchar_t* chars = nullptr;
    QVTErrGetDesc(error, 1, &text);
    QVTStrGetChars(text, &chars);
    std::string line = std::to_string(code) + " " + Utf8(chars);
    for (char& c : line)
        if (c == '\n' || c == '\t')
            c = ' ';
    QVTCloseHandle(text);
    QVTCloseHandle(error);
    return line;
}

int Fail(QVTError error)
{
    std::printf("fail: %s\n", Describe(error).c_str());
    return 1;
}

// The page's crop box on the peers' grid, as bench_page_render draws it.
// The crop box is taken within the media box, as viewers show it (the page
// gives the crop box as stored).
QVTError Draw(QVTPage page, double dpi, const std::string& out)
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, m1 = 0, n1 = 0, m2 = 0, n2 = 0;
    int rotation = 0;
    QVTError error = QVTPageGetCropBox(page, &x1, &y1, &x2, &y2);
    if (error || (error = QVTPageGetMediaBox(page, &m1, &n1, &m2, &n2)) ||
        (error = QVTPageGetRotation(page, &rotation)))
        return error;
    if (std::max(x1, m1) < std::min(x2, m2) && std::max(y1, n1) < std::min(y2, n2)) {
        x1 = std::max(x1, m1);
        y1 = std::max(y1, n1);
        x2 = std::min(x2, m2);
        y2 = std::min(y2, n2);
    }
    const bool turned = rotation % 180 != 0;
    const double scale = dpi / 72.0;
    const int w = std::max(1, int(std::ceil((turned ? y2 - y1 : x2 - x1) * scale - 1e-9)));
    const int h = std::max(1, int(std::ceil((turned ? x2 - x1 : y2 - y1) * scale - 1e-9)));
    const double rw = (turned ? h : w) / scale, rh = (turned ? w : h) / scale;
    const double left = rotation == 180 || rotation == 270 ? x2 - rw : x1;
    const double bottom = rotation == 0 || rotation == 270 ? y2 - rh : y1;
    QVTBitmap bitmap = nullptr;
    if ((error = QVTPageRender(page, w, h, 1, 2, nullptr, left, bottom, left + rw, bottom + rh, left, bottom,
                               left + rw, bottom + rh, rotation, 0, 1, &bitmap, nullptr, nullptr)))
        return error;
    const bool written = WritePpm(out, bitmap);
    QVTCloseHandle(bitmap);
    if (!written)
        std::printf("cannot write %s\n", out.c_str());
    return nullptr;
}

// The texts of the page's text objects, one a line; an object whose text
// cannot be read is left out and counted in `unread`, the first one's error
// described in `firstError`.
QVTError PageText(QVTPage page, std::string& text, int& unread, std::string& firstError)
{
    QVTMemory memory = nullptr;
    QVTError error = QVTPageGetAllTextObjects(page, &memory);
    if (error || !memory)
        return error;
    int length = 0;
    const unsigned char* bytes = nullptr;
    std::vector<QVTTextObject> objects;
    if (!(error = QVTMemGetLen(memory, &length)) && !(error = QVTMemGetBytes(memory, &bytes))) {
        objects.resize(std::size_t(length) / sizeof(QVTTextObject));
        std::memcpy(objects.data(), bytes, objects.size() * sizeof(QVTTextObject));
    }
    QVTCloseHandle(memory);
    for (QVTTextObject object : objects) {
        QVTString string = nullptr;
        if (error) {
        } else if (QVTError failed = QVTTextObjectGetText(object, &string)) {
            if (unread++ == 0)
                firstError = Describe(failed);
            else
                QVTCloseHandle(failed);
        } else {
            const wchar_t* chars = nullptr;
            QVTStrGetChars(string, &chars);
            text += Utf8(chars) + "\n";
        }
        QVTCloseHandle(string);
        QVTCloseHandle(object);
    }
    return error;
}

// FILE opened with the sweep's password for it, if any.
QVTError Open(const char* path, bool readOnly, QVTDocument* document)
{
    const char* password = std::getenv("QVT_SWEEP_PASSWORD");
    return QVTDocOpenFromFile(path, readOnly ? 1 : 0, 0, 0, password, document, nullptr, nullptr);
}

int Read(const char* path, const std::string& work, const std::string& pagesSpec, double dpi)
{
    QVTDocument document = nullptr;
    QVTError error = Open(path, true, &document);
    int pages = 0;
    if (error || (error = QVTDocGetNumOfPages(document, &pages))) {
        QVTCloseHandle(document);
        return Fail(error);
    }
    std::printf("pages %d\n", pages);
    QVTString title = nullptr;
    const wchar_t* titleChars = nullptr;
    if (!(error = QVTDocGetTitle(document, &title)) && title) {
        QVTStrGetChars(title, &titleChars);
        std::string shown = Utf8(titleChars);
        for (char& c : shown)
            if (c == '\n' || c == '\r' || c == '\t')
                c = ' ';
        std::printf("title %s\n", shown.c_str());
    }
    QVTCloseHandle(title);
    QVTCloseHandle(error);
    std::fflush(stdout);
    std::vector<bool> drawn(std::size_t(pages) + 1, false);
    if (pagesSpec.find(',') == std::string::npos && pagesSpec.find('+') == std::string::npos) {
        const long count = std::strtol(pagesSpec.c_str(), nullptr, 10);
        for (long p = 1; p <= count && p <= pages; ++p)
            drawn[std::size_t(p)] = true;
    } else {
        for (const char* at = pagesSpec.c_str(); *at;) {
            char* end = nullptr;
            const long p = std::strtol(at, &end, 10);
            if (end == at)
                break;
            if (p >= 1 && p <= pages)
                drawn[std::size_t(p)] = true;
            at = *end ? end + 1 : end;
        }
    }
    for (int p = 1; p <= pages; ++p) {
        QVTPage page = nullptr;
        if ((error = QVTDocGetPages(document, p, 1, &page))) {
            std::printf("text %d fail: %s\n", p, Describe(error).c_str());
            continue;
        }
        int annots = 0, fields = 0, rotation = 0;
        if (!(error = QVTPageGetRotation(page, &rotation)) && rotation != 0)
            std::printf("rotate %d %d\n", p, rotation);
        QVTCloseHandle(error);
        if ((error = QVTPageGetNumOfAnnots(page, &annots)) || (error = QVTPageGetNumOfFields(page, &fields)))
            std::printf("annots %d fail: %s\n", p, Describe(error).c_str());
        else if (annots + fields > 0)
            std::printf("annots %d %d\n", p, annots + fields);
        std::string text, firstError;
        int unread = 0;
        if ((error = PageText(page, text, unread, firstError))) {
            std::printf("text %d fail: %s\n", p, Describe(error).c_str());
        } else {
            if (unread > 0)
                std::printf("text %d unread %d: %s\n", p, unread, firstError.c_str());
            FILE* file = std::fopen((work + "/text-" + std::to_string(p) + ".txt").c_str(), "wb");
            if (file) {
                std::fwrite(text.data(), 1, text.size(), file);
                std::fclose(file);
            }
        }
        if (drawn[std::size_t(p)] && (error = Draw(page, dpi, work + "/draw-" + std::to_string(p) + ".ppm")))
            std::printf("draw %d fail: %s\n", p, Describe(error).c_str());
        std::fflush(stdout);
        QVTCloseHandle(page);
    }
    QVTCloseHandle(document);
    return 0;
}

enum class Output { Save, CopyNew, CopySelf, Delete, Fill, Encrypt, InPlace, DeleteInPlace };

const wchar_t* const kInPlaceTitle = L"Sweep in place";

// FILE's bytes into a new file OUT, for the edits saved in place.
bool CopyFile(const char* path, const char* out)
{
    FILE* from = std::fopen(path, "rb");
    FILE* to = from ? std::fopen(out, "wb") : nullptr;
    bool copied = to != nullptr;
    char buffer[1 << 16];
    for (std::size_t got = 0; copied && (got = std::fread(buffer, 1, sizeof buffer, from)) > 0;)
        copied = std::fwrite(buffer, 1, got, to) == got;
    copied = copied && !std::ferror(from);
    if (to && std::fclose(to) != 0)
        copied = false;
    if (from)
        std::fclose(from);
    return copied;
}

// Prints an edit that the library refused; the sweep goes on with the next.
void Refused(const char* edit, QVTError error)
{
    std::printf("refused %s: %s\n", edit, Describe(error).c_str());
}

// The crop box within the media box (the crop box alone where they do not
// meet), where the added annotation and text go.
QVTError VisibleBox(QVTPage page, double box[4])
{
    double m[4] = {0, 0, 0, 0};
    QVTError error = QVTPageGetCropBox(page, &box[0], &box[1], &box[2], &box[3]);
    if (error || (error = QVTPageGetMediaBox(page, &m[0], &m[1], &m[2], &m[3])))
        return error;
    if (std::max(box[0], m[0]) < std::min(box[2], m[2]) && std::max(box[1], m[1]) < std::min(box[3], m[3])) {
        box[0] = std::max(box[0], m[0]);
        box[1] = std::max(box[1], m[1]);
        box[2] = std::min(box[2], m[2]);
        box[3] = std::min(box[3], m[3]);
    }
    return nullptr;
}

// Page 1 turned a quarter clockwise and given a square annotation near its
// lower left corner.
void EditFirstPage(QVTDocument document)
{
    QVTPage page = nullptr;
    QVTError error = QVTDocGetPages(document, 1, 1, &page);
    if (error) {
        Refused("page", error);
        return;
    }
    int rotation = 0;
    if ((error = QVTPageGetRotation(page, &rotation)) || (error = QVTPageSetRotation(page, (rotation + 90) % 360)))
        Refused("rotate", error);
    else
        std::printf("rotate 1 %d\n", (rotation + 90) % 360);
    double box[4] = {0, 0, 0, 0};
    QVTSquareAnnot annot = nullptr;
    if ((error = VisibleBox(page, box)) ||
        (error = QVTPageCreateRootSquareAnnot(page, box[0] + 10, box[1] + 10, box[0] + 60, box[1] + 60, nullptr,
                                              &annot)))
        Refused("square", error);
    QVTCloseHandle(annot);
    QVTCloseHandle(page);
}

// The word in Helvetica, a tenth in from the left of the last page's
// visible box and half way up, at 12 points or smaller where the box is too
// small to hold it (a reader that keeps to the box would cut it short).
void AddWord(QVTDocument document, int pages, const std::string& word)
{
    QVTPage page = nullptr;
    QVTPDFFont font = nullptr;
    QVTTextObject object = nullptr;
    double box[4] = {0, 0, 0, 0};
    const std::wstring wide(word.begin(), word.end());
    QVTError error = QVTDocGetPages(document, pages, 1, &page);
    if (!error && !(error = VisibleBox(page, box)) && !(error = QVTDocAddFontStandard(document, 4, &font))) {
        // Helvetica's letters average below 0.6 of the size.
        const double width = std::abs(box[2] - box[0]), height = std::abs(box[3] - box[1]);
        const double size = std::max(0.5, std::min({12.0, 0.8 * width / (0.6 * double(word.size())), height / 2}));
        error = QVTPageCreateTextObject(page, nullptr, 1, 0, 0, 1, std::min(box[0], box[2]) + width / 10,
                                        (box[1] + box[3]) / 2 - size / 3, wide.c_str(), font, size, &object);
    }
    if (error)
        Refused("text", error);
    QVTCloseHandle(object);
    QVTCloseHandle(font);
    QVTCloseHandle(page);
}

// The first text box that is neither read-only nor a password given `text`;
// `*found` says whether there was one.
QVTError FillFirstTextBox(QVTDocument document, const std::string& text, bool* found)
{
    *found = false;
    int count = 0;
    QVTError error = QVTDocGetNumOfTextBoxFields(document, &count);
    std::wstring wide(text.begin(), text.end());
    for (int i = 0; !error && !*found && i < count; ++i) {
        QVTField field = nullptr;
        if ((error = QVTDocGetTextBoxFields(document, i, 1, &field)))
            break;
        QVTBool readOnly = 0, password = 0;
        if (!(error = QVTFieldGetFlag(field, QVT_FIELD_FLAG_READ_ONLY, &readOnly)) &&
            !(error = QVTFieldGetFlag(field, QVT_FIELD_FLAG_PASSWORD, &password)) && !readOnly && !password) {
            QVTString name = nullptr;
            const wchar_t* chars = nullptr;
            if (!QVTFieldGetName(field, &name))
                QVTStrGetChars(name, &chars);
            std::string shown = Utf8(chars);
            for (char& c : shown)
                if (c == '\n' || c == '\t')
                    c = ' ';
            std::printf("field %s\n", shown.c_str());
            QVTCloseHandle(name);
            error = QVTTextBoxFieldSetText(field, wide.c_str());
            *found = true;
        }
        QVTCloseHandle(field);
    }
    return error;
}

int Write(const char* path, const char* out, Output what, const std::string& argument)
{
    // Saving to a new file refuses one that holds bytes: the last run's goes.
    unlink(out);
    const bool inPlace = what == Output::InPlace || what == Output::DeleteInPlace;
    if (inPlace && !CopyFile(path, out)) {
        std::printf("fail: cannot copy %s to %s\n", path, out);
        return 1;
    }
    QVTDocument document = nullptr, target = nullptr;
    QVTError error = Open(inPlace ? out : path, !inPlace, &document);
    int pages = 0;
    if (error || (error = QVTDocGetNumOfPages(document, &pages))) {
        QVTCloseHandle(document);
        return Fail(error);
    }
    switch (what) {
    case Output::Save:
        error = QVTDocSaveToFile(document, out, nullptr, nullptr);
        break;
    case Output::CopyNew:
        // The new document's own empty page goes once the copies are in.
        if (!(error = QVTDocCreate(nullptr, 0, 0, &target)) && pages > 0 &&
            !(error = QVTDocCopyPages(document, 1, pages, target, 1, nullptr, nullptr)))
            error = QVTDocDeletePages(target, pages + 1, 1, 0);
        if (!error)
            error = QVTDocSaveToFile(target, out, nullptr, nullptr);
        break;
    case Output::CopySelf:
        if (pages > 0)
            error = QVTDocCopyPages(document, 1, pages, document, pages + 1, nullptr, nullptr);
        if (!error)
            error = QVTDocSaveToFile(document, out, nullptr, nullptr);
        break;
    case Output::Delete:
        if (pages >= 2 && !(error = QVTDocDeletePages(document, 2, 1, 1)))
            error = QVTDocSaveToFile(document, out, nullptr, nullptr);
        break;
    case Output::Fill: {
        bool found = false;
        if (!(error = FillFirstTextBox(document, argument, &found)) && found)
            error = QVTDocSaveToFile(document, out, nullptr, nullptr);
        else if (!error)
            std::printf("no field\n");
        break;
    }
    case Output::Encrypt: {
        const std::string owner = argument + "-owner";
        if (!(error = QVTDocEncrypt(document, owner.c_str(), argument.c_str(), -1, 1, 1)))
            error = QVTDocSaveToFile(document, out, nullptr, nullptr);
        break;
    }
    case Output::InPlace:
        if ((error = QVTDocSetTitle(document, kInPlaceTitle)))
            Refused("title", error);
        if (pages > 0) {
            EditFirstPage(document);
            AddWord(document, pages, argument);
        }
        error = QVTDocSave(document, nullptr, nullptr);
        break;
    case Output::DeleteInPlace:
        if (pages >= 2 && !(error = QVTDocDeletePages(document, 1, 1, 1)))
            error = QVTDocSave(document, nullptr, nullptr);
        break;
    }
    QVTCloseHandle(target);
    QVTCloseHandle(document);
    if (error)
        return Fail(error);
    std::printf("pages %d\n", pages);
    return 0;
}

using Talvorennick::PDL::DAL::Rendering::Testing::RgbImage;

// Per pixel of the common area: 1 where the pixel of `a` has no match within
// one pixel in `b` or the pixel of `b` none in `a` (the rule of BadShare).
std::vector<unsigned char> Unmatched(const RgbImage& a, const RgbImage& b, int width, int height)
{
    auto near = [](const RgbImage& x, const RgbImage& y, int px, int py, int w, int h) {
        const unsigned char* p = x.At(px, py);
        for (int ny = std::max(0, py - 1); ny <= std::min(h - 1, py + 1); ++ny)
            for (int nx = std::max(0, px - 1); nx <= std::min(w - 1, px + 1); ++nx) {
                const unsigned char* q = y.At(nx, ny);
                if (std::abs(p[0] - q[0]) <= 32 && std::abs(p[1] - q[1]) <= 32 && std::abs(p[2] - q[2]) <= 32)
                    return true;
            }
        return false;
    };
    std::vector<unsigned char> mask(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            mask[std::size_t(y) * width + x] = !near(a, b, x, y, width, height) || !near(b, a, x, y, width, height);
    return mask;
}

// The mask's pixels whose 3 x 3 square lies wholly in it (`all`), or that
// have one pixel of the mask in their square (not `all`).
std::vector<unsigned char> Square(const std::vector<unsigned char>& mask, int width, int height, bool all)
{
    std::vector<unsigned char> out(mask.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool every = true, any = false;
            for (int ny = y - 1; ny <= y + 1; ++ny)
                for (int nx = x - 1; nx <= x + 1; ++nx) {
                    const bool in = nx >= 0 && ny >= 0 && nx < width && ny < height &&
                                    mask[std::size_t(ny) * width + nx];
                    every = every && in;
                    any = any || in;
                }
            out[std::size_t(y) * width + x] = all ? every : any;
        }
    return out;
}

// The region figure of `ours` beside two peers (see the head of the file).
long long Region(const RgbImage& ours, const RgbImage& first, const RgbImage& second)
{
    const int width = std::min({ours.width, first.width, second.width});
    const int height = std::min({ours.height, first.height, second.height});
    if (width <= 0 || height <= 0)
        return 0;
    const std::vector<unsigned char> a = Unmatched(ours, first, width, height);
    const std::vector<unsigned char> b = Unmatched(ours, second, width, height);
    const std::vector<unsigned char> peers = Unmatched(first, second, width, height);
    std::vector<unsigned char> mask(a.size());
    for (std::size_t i = 0; i < mask.size(); ++i)
        mask[i] = a[i] && b[i] && !peers[i];
    const std::vector<unsigned char> opened = Square(Square(mask, width, height, true), width, height, false);
    long long count = 0;
    for (std::size_t i = 0; i < opened.size(); ++i)
        count += opened[i] && mask[i];
    return count;
}

// Each line of standard input names two or three PPM files; prints a line of
// the distances between the first and the second, the first and the third
// and the second and the third ("-" for a file that cannot be read).
int Compare()
{
    using namespace Talvorennick::PDL::DAL::Rendering::Testing;
    auto distance = [](const RgbImage& x, const RgbImage& y) {
        if (std::abs(x.width - y.width) > 2 || std::abs(x.height - y.height) > 2)
            return 1.0;
        return std::max(BadShare(x, y), BadShare(y, x));
    };
    char line[8192];
    while (std::fgets(line, sizeof line, stdin)) {
        std::vector<std::string> paths;
        for (char* word = std::strtok(line, " \t\n"); word; word = std::strtok(nullptr, " \t\n"))
            paths.push_back(word);
        std::vector<RgbImage> images(paths.size());
        std::vector<bool> read(paths.size());
        for (std::size_t i = 0; i < paths.size(); ++i)
            read[i] = ReadPnm(paths[i], images[i]);
        std::string out;
        for (std::size_t i = 0; i < paths.size(); ++i)
            for (std::size_t j = i + 1; j < paths.size(); ++j) {
                char figure[32] = "-";
                if (read[i] && read[j])
                    std::snprintf(figure, sizeof figure, "%.6f", distance(images[i], images[j]));
                out += (out.empty() ? "" : " ") + std::string(figure);
            }
        if (paths.size() == 3)
            out += read[0] && read[1] && read[2] ? " " + std::to_string(Region(images[0], images[1], images[2]))
                                                 : std::string(" -");
        std::printf("%s\n", out.c_str());
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "compare" && argc == 2)
        return Compare();
    const bool read = mode == "read" && argc == 6;
    const bool write = ((mode == "save" || mode == "copy-new" || mode == "copy-self" || mode == "delete" ||
                         mode == "delete-inplace") &&
                        argc == 4) ||
                       ((mode == "fill" || mode == "encrypt" || mode == "inplace") && argc == 5);
    if (!read && !write) {
        std::fprintf(stderr, "usage: bench_sweep read FILE WORK PAGES DPI"
                             " | save|copy-new|copy-self|delete|delete-inplace FILE OUT | fill FILE OUT TEXT"
                             " | encrypt FILE OUT PASSWORD | inplace FILE OUT WORD | compare < LIST\n");
        return 2;
    }
    QVTError error = QVTInitialize();
    if (error)
        return Fail(error);
    int status = 0;
    if (read) {
        const double dpi = std::strtod(argv[5], nullptr);
        status = dpi > 0 && dpi <= 2400 ? Read(argv[2], argv[3], argv[4], dpi) : 2;
    } else {
        const Output what = mode == "save"       ? Output::Save
                            : mode == "copy-new" ? Output::CopyNew
                            : mode == "copy-self" ? Output::CopySelf
                            : mode == "delete"    ? Output::Delete
                            : mode == "fill"      ? Output::Fill
                            : mode == "encrypt"   ? Output::Encrypt
                            : mode == "inplace"   ? Output::InPlace
                                                  : Output::DeleteInPlace;
        status = Write(argv[2], argv[3], what, argc == 5 ? argv[4] : "");
    }
    QVTUninitialize();
    return status;
}
