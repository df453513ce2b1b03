#pragma once
// A page-tree fixture and the checks of the page-tree tests: the tree's
// consistency with the page list, and each page's boxes, rotation and text
// as pdfinfo and pdftotext read a file.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/navigation/Dictionary_Outline.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/pages/Dictionary_PageTreeNode.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/PageTree.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {

// Four pages under three levels of nodes. Page 1 inherits its media box
// from the root and its crop box and rotation from node A; page 4 its media
// box from node C. Pages 3 and 4 share a content stream and a resource
// dictionary; pages 2 and 3 share an image; page 2 alone uses a form that
// draws an image of its own. The outline leads to pages 2 and 3, by
// explicit and named destinations, by a GoTo action and by a URI action.
inline std::string TreeFixture()
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /Outlines 20 0 R /Names << /Dests 50 0 R >> >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 4 /MediaBox [0 0 595 842] /Resources 30 0 R >>")
        .Obj(3, "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 6 0 R] /Count 2 /Rotate 90 /CropBox [10 10 500 800] >>")
        .Obj(4, "<< /Type /Pages /Parent 2 0 R /Kids [7 0 R 10 0 R] /Count 2 >>")
        .Obj(5, "<< /Type /Page /Parent 3 0 R /Contents 11 0 R >>")
        .Obj(6, "<< /Type /Page /Parent 3 0 R /Contents 13 0 R /Annots [60 0 R] /Resources << /Font << /F1 31 0 R >> "
                "/XObject << /Im0 40 0 R /Fm0 41 0 R >> >> >>")
        .Obj(7, "<< /Type /Page /Parent 4 0 R /Contents 12 0 R /Resources 32 0 R >>")
        .Obj(9, "<< /Type /Page /Parent 10 0 R /Contents [12 0 R 14 0 R] /Resources 32 0 R >>")
        .Obj(10, "<< /Type /Pages /Parent 4 0 R /Kids [9 0 R] /Count 1 /MediaBox [0 0 300 400] >>")
        .Stream(11, "", "BT /F1 24 Tf 72 700 Td (One) Tj ET")
        .Stream(12, "", "q 100 0 0 100 72 400 cm /Im0 Do Q BT /F1 24 Tf 72 300 Td (Shared) Tj ET")
        .Stream(13, "", "q 100 0 0 100 72 400 cm /Im0 Do Q /Fm0 Do BT /F1 24 Tf 72 700 Td (Two) Tj ET")
        .Stream(14, "", "BT /F1 24 Tf 72 200 Td (Four) Tj ET")
        .Obj(20, "<< /Type /Outlines /First 21 0 R /Last 27 0 R /Count 7 >>")
        .Obj(21, "<< /Title (To two) /Parent 20 0 R /Next 22 0 R /Dest [6 0 R /Fit] >>")
        .Obj(22, "<< /Title (Link) /Parent 20 0 R /Prev 21 0 R /Next 23 0 R "
                 "/A << /S /URI /URI (https://example.com/) >> >>")
        .Obj(23, "<< /Title (Named two) /Parent 20 0 R /Prev 22 0 R /Next 24 0 R /Dest (p2) >>")
        .Obj(24, "<< /Title (To three) /Parent 20 0 R /Prev 23 0 R /Next 25 0 R /Dest [7 0 R /Fit] >>")
        .Obj(25, "<< /Title (Chapter) /Parent 20 0 R /Prev 24 0 R /Next 27 0 R /First 26 0 R /Last 26 0 R /Count 1 "
                 "/A << /S /GoTo /D [6 0 R /Fit] >> >>")
        .Obj(26, "<< /Title (Section) /Parent 25 0 R /Dest [6 0 R /XYZ null null null] >>")
        .Obj(27, "<< /Title (Lost) /Parent 20 0 R /Prev 25 0 R /Dest (gone) >>")
        .Obj(30, "<< /Font << /F1 31 0 R >> >>")
        .Obj(31, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        .Obj(32, "<< /Font << /F1 31 0 R >> /XObject << /Im0 40 0 R >> >>")
        .Stream(40, "/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8",
                std::string("\x00\x80\xff\x40", 4))
        .Stream(41, "/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Resources << /XObject << /Im1 42 0 R >> >>",
                "0 0 50 50 re f q 10 0 0 10 0 0 cm /Im1 Do Q")
        .Stream(42, "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
                std::string("\x80", 1))
        .Obj(50, "<< /Names [(gone) [8 0 R /Fit] (p2) [6 0 R /Fit]] >>")
        .Obj(60, "<< /Type /Annot /Subtype /Text /Rect [0 0 20 20] /Contents (note) /P 6 0 R /Popup 61 0 R >>")
        .Obj(61, "<< /Type /Annot /Subtype /Popup /Rect [0 0 100 100] /Parent 60 0 R >>")
        .XRef("/Size 62 /Root 1 0 R");
    return pdf.Text();
}

typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> CatalogPtr;
typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Outline> OutlinePtr;

// Every node's /Count equals the pages below it, every kid names its node as
// /Parent, no node but the root is empty, and the leaves are the page list.
inline ::testing::AssertionResult TreeConsistent(Document& doc)
{
    CatalogPtr catalog = doc.GetCore()->Catalog;
    std::vector<const void*> leaves;
    std::unordered_set<const void*> seen;
    // Depth first in kids order.
    std::function<::testing::AssertionResult(PageNodePtr, bool)> visit = [&](PageNodePtr node, bool root) {
        if (!seen.insert(node.GetRef()).second)
            return ::testing::AssertionFailure() << "node met twice";
        if (!root && node->Kids.empty())
            return ::testing::AssertionFailure() << "empty node " << node.GetObjID().objNo;
        if (node->Count != GetPagesCount(node))
            return ::testing::AssertionFailure() << "node " << node.GetObjID().objNo << " /Count " << node->Count
                                                 << " for " << GetPagesCount(node) << " pages";
        const std::vector<ADP::Dictionary_PageTreeNode::KidsArray::Item> kids(node->Kids.begin(), node->Kids.end());
        for (const auto& kid : kids) {
            if (!kid.ObjectA.IsEmpty()) {
                PageNodePtr child = kid.ObjectA;
                if (child->Parent.GetRef() != node.GetRef())
                    return ::testing::AssertionFailure() << "node parent";
                const ::testing::AssertionResult inner = visit(child, false);
                if (!inner)
                    return inner;
            } else {
                PageADPPtr page = kid.ObjectB;
                if (page->Parent.GetRef() != node.GetRef())
                    return ::testing::AssertionFailure() << "page parent of " << page.GetObjID().objNo;
                leaves.push_back(page.GetRef());
            }
        }
        return ::testing::AssertionSuccess();
    };
    const ::testing::AssertionResult result = visit(catalog->Pages, true);
    if (!result)
        return result;
    std::vector<const void*> list;
    for (const Core::PageHandle& page : doc.GetCore()->PageList())
        list.push_back(page.GetRef());
    if (list != leaves)
        return ::testing::AssertionFailure() << "leaves differ from the page list";
    return ::testing::AssertionSuccess();
}

// Per page, as the peer tools read a file: media box, crop box, rotation
// and text.
inline std::vector<std::string> PageFacts(const std::string& path)
{
    std::vector<std::string> facts;
    std::istringstream info(RunCommand("pdfinfo -f 1 -l 100000 -box " + path + " 2>/dev/null"));
    std::string line;
    while (std::getline(info, line)) {
        if (line.compare(0, 5, "Page ") != 0)
            continue;
        std::istringstream fields(line.substr(5));
        std::size_t number = 0;
        std::string what;
        fields >> number >> what;
        if (what != "MediaBox:" && what != "CropBox:" && what != "rot:")
            continue;
        if (facts.size() < number)
            facts.resize(number);
        std::string rest;
        std::getline(fields, rest);
        facts[number - 1] += what + Compact(rest) + " ";
    }
    const std::string text = RunCommand("pdftotext -layout " + path + " - 2>/dev/null");
    std::size_t page = 0, start = 0;
    for (std::size_t at = text.find('\f'); at != std::string::npos && page < facts.size();
         start = at + 1, at = text.find('\f', start))
        facts[page++] += "text:" + Compact(text.substr(start, at - start));
    return facts;
}

// A new page as PageFacts reads it.
inline std::string BlankFacts() { return "rot:0 MediaBox:0.00 0.00 612.00 792.00 CropBox:0.00 0.00 612.00 792.00 text:"; }

class PageTreeTestBase : public DalTest {
protected:
    // Saves into a new file of the scratch folder and checks it with qpdf.
    std::string SaveChecked(Document& doc, const std::string& name)
    {
        const std::string path = FilePath(name);
        doc.SaveTo(FileStream(path, true), nullptr);
        EXPECT_TRUE(QpdfChecks(path));
        return path;
    }

    // Saves the document opened as `name`.pdf of the scratch folder in place,
    // or to a new file; the path of the save.
    std::string SaveEitherWay(Document& doc, const std::string& name, bool inPlace)
    {
        if (inPlace) {
            doc.Save(nullptr);
            return FilePath(name + ".pdf");
        }
        const std::string path = FilePath(name + "-saved.pdf");
        doc.SaveTo(FileStream(path, true), nullptr);
        return path;
    }
};

} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
