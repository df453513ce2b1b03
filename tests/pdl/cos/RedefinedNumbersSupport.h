#pragma once
// Files whose last update defines anew, as the page's content "NEW", object
// 6, which an older section used otherwise: for a cross-reference stream
// (of a stream section or of a hybrid one), for an object it freed, or for
// an object stream some of whose objects it still lists; the last section
// is a table or a stream. Page 3 drew "OLD" from object 4 before the update.
#include <string>
#include <vector>

#include "pdl/cos/DocumentTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Testing {

struct RedefinedNumberFile {
    std::string name;
    std::string bytes;
    // The generation object 6 takes in the last update.
    std::uint16_t generation;
};

// What object 6 was before the last update.
enum class FormerUse { XRefStream, HybridXRefStream, Freed, ObjectStream };

// Objects 1 to 5 (catalog, pages, page, its content "OLD", its font), and 6
// when it is to be freed, in a first table section.
inline PdfText RedefinedNumberBase(FormerUse use)
{
    PdfText pdf("1.5");
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Resources << /Font << /F1 5 0 R >> >> "
                "/Contents 4 0 R >>")
        .Stream(4, "", "BT /F1 36 Tf 20 120 Td (OLD) Tj ET")
        .Obj(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    if (use == FormerUse::Freed)
        pdf.Obj(6, "<< /Former (six) >>");
    pdf.XRef("/Size 7 /Root 1 0 R");
    return pdf;
}

// The update that gives number 6 its former use.
inline void RedefinedNumberMiddle(PdfText& pdf, FormerUse use, bool streamSection)
{
    switch (use) {
    case FormerUse::XRefStream:
        pdf.Obj(7, "<< /Middle true >>").XRefStream(6, "/Size 8 /Root 1 0 R");
        break;
    case FormerUse::HybridXRefStream: {
        const std::int64_t stm = pdf.XRefStreamObject(6, "/Size 8", false);
        pdf.Obj(7, "<< /Middle true >>").XRef("/Size 8 /Root 1 0 R /XRefStm " + std::to_string(stm));
        break;
    }
    case FormerUse::Freed:
        pdf.Free(6, 1).Obj(7, "<< /Middle true >>");
        if (streamSection)
            pdf.XRefStream(8, "/Size 9 /Root 1 0 R");
        else
            pdf.XRef("/Size 9 /Root 1 0 R");
        break;
    case FormerUse::ObjectStream:
        pdf.ObjStm(6, {{7, "<< /Middle true >>"}, {9, "<< /Kept (in the former object stream) >>"}})
            .XRefStream(8, "/Size 10 /Root 1 0 R");
        break;
    }
}

// Object 6 anew as page 3's content, page 3 changed to draw it, and object
// 7 anew (out of the object stream, where it was one), in a last section
// of the form asked for.
inline void RedefinedNumberLast(PdfText& pdf, std::uint16_t generation, bool streamSection)
{
    const std::string six = "6 " + std::to_string(generation) + " R";
    pdf.Stream(6, "", "BT /F1 36 Tf 20 60 Td (NEW) Tj ET", generation)
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Resources << /Font << /F1 5 0 R >> >> "
                "/Contents " + six + " >>")
        .Obj(7, "<< /Last true >>");
    if (streamSection)
        pdf.XRefStream(11, "/Size 12 /Root 1 0 R");
    else
        pdf.XRef("/Size 12 /Root 1 0 R");
}

inline std::vector<RedefinedNumberFile> RedefinedNumberFiles()
{
    struct Shape {
        const char* name;
        FormerUse use;
        bool streamMiddle;
        bool streamLast;
    };
    const Shape shapes[] = {
        {"xref-stream-then-stream", FormerUse::XRefStream, true, true},
        {"xref-stream-then-table", FormerUse::XRefStream, true, false},
        {"hybrid-xref-stream-then-stream", FormerUse::HybridXRefStream, false, true},
        {"hybrid-xref-stream-then-table", FormerUse::HybridXRefStream, false, false},
        {"freed-in-table-then-table", FormerUse::Freed, false, false},
        {"freed-in-stream-then-stream", FormerUse::Freed, true, true},
        {"object-stream-then-stream", FormerUse::ObjectStream, true, true},
        {"object-stream-then-table", FormerUse::ObjectStream, true, false},
    };
    std::vector<RedefinedNumberFile> files;
    for (const Shape& shape : shapes) {
        PdfText pdf = RedefinedNumberBase(shape.use);
        RedefinedNumberMiddle(pdf, shape.use, shape.streamMiddle);
        const std::uint16_t generation = shape.use == FormerUse::Freed ? 1 : 0;
        RedefinedNumberLast(pdf, generation, shape.streamLast);
        files.push_back({shape.name, pdf.Text(), generation});
    }

    // The first table damaged ("x" for "f" in its object-0 line): the chain
    // fails after the cross-reference stream 6 was read, and the scan finds
    // the last definition of 6; also with the last "startxref" naming the
    // middle section, so that the chain met no later definition of 6.
    std::string damaged = files[1].bytes;
    damaged[damaged.find("65535 f") + 6] = 'x';
    files.push_back({"xref-stream-then-table-first-table-damaged", damaged, 0});
    const std::string middle = std::to_string(damaged.find("6 0 obj\n<< /Type /XRef"));
    const std::size_t last = damaged.rfind("startxref\n") + 10;
    damaged.replace(last, damaged.find('\n', last) - last, middle);
    files.push_back({"xref-stream-then-table-startxref-to-middle-first-table-damaged", damaged, 0});
    return files;
}

} // namespace Testing
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
