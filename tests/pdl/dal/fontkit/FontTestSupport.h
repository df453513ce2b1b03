#pragma once
// Shared helpers of the font-model tests: a document written as PDF text
// whose objects 1 and 2 are the catalog and an empty page tree, font models
// built over its font dictionaries with the parts a font cache would give
// them, and the font files of Debian's font packages.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "pdl/adp/document/Document.h"
#include "pdl/cos/DocumentTestSupport.h"
#include "pdl/dal/fontkit/BasicFont.h"
#include "pdl/dal/fontkit/CMapTestSupport.h"
#include "pdl/dal/fontkit/CMaps.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {
namespace FontTesting {

const std::wstring kSansTTF = L"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
const std::wstring kSansType1 = L"/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1";
const std::wstring kDingbatsType1 = L"/usr/share/fonts/type1/urw-base35/D050000L.t1";

inline std::string ReadFile(const std::wstring& path)
{
    std::ifstream file(std::string(path.begin(), path.end()), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

class Fixture {
public:
    // Adds the catalog and page tree, finishes the file and opens it.
    explicit Fixture(COS::Testing::PdfText& pdf)
    {
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>").Obj(2, "<< /Type /Pages /Kids [] /Count 0 >>");
        pdf.XRef("/Size 100 /Root 1 0 R");
        m_Bytes.reset(new std::string(pdf.Text()));
        const boost::shared_ptr<std::string> bytes = m_Bytes;
        IO::Stream::Ptr stream(new IO::ConstStringBuffer(*bytes), [bytes](IO::Stream* s) { delete s; });
        m_Document.reset(new ADP::Document(stream, COS::SecurityHandler::Ptr(), 0, nullptr));
    }

    ADP::Dictionary_FontPtr Font(COS::ObjNo number)
    {
        const COS::ConstObjectPtr ref(new COS::Object(COS::ObjID(number, 0)));
        const ADP::Dictionary_FontPtr font = ADP::Dictionary_Font::Create(*m_Document, ref, true);
        EXPECT_FALSE(font.IsEmpty()) << number;
        return font;
    }

    // The model of the font object, built as the font cache builds it, with
    // `substitute` as the installed font matched for it.
    template <class Model>
    boost::shared_ptr<Model> Make(COS::ObjNo number, const std::wstring& substitute = kSansTTF)
    {
        return boost::shared_ptr<Model>(
            new Model(m_Counter, m_CMaps, Font(number), m_Library, BasicFont::FixedMatch("substitute", substitute)));
    }

    boost::shared_ptr<std::uint64_t> m_Counter{new std::uint64_t(0)};
    CMaps m_CMaps;
    FreeType::Library::Ptr m_Library{new FreeType::Library};

private:
    boost::shared_ptr<std::string> m_Bytes;
    std::unique_ptr<ADP::Document> m_Document;
};

inline std::string Byte(unsigned code) { return std::string(1, static_cast<char>(code)); }

// The two-byte code of a CID under Identity-H.
inline std::string Cid(unsigned cid)
{
    return CMapTesting::Bytes({static_cast<int>(cid >> 8), static_cast<int>(cid & 0xFF)});
}

} // namespace FontTesting
} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
