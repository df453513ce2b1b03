// Objects of files that showed faults, written back by their typed classes:
// each value read and not changed is written back as the file has it. The
// small fixtures of the same causes are beside the classes' own tests.
#include <string>
#include <vector>

#include "pdl/adp/Rectangle.h"
#include "pdl/adp/TypedValuesSupport.h"
#include "pdl/adp/content/PageContentSupport.h"
#include "pdl/adp/fonts/Dictionary_CID_Font.h"
#include "pdl/adp/fonts/Dictionary_CID_SystemInfo.h"
#include "pdl/adp/fonts/Dictionary_FontDescriptor.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/cos/CorpusSupport.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;

namespace {

class WrittenAsReadFaults : public AdpTest {
protected:
    // The document of file `name` of the faults folder; empty (the test is
    // to skip) when the folder does not hold it.
    std::unique_ptr<ADP::Document> OpenFault(const std::string& name)
    {
        const std::string path = COS::Testing::CorpusFaultFile(name);
        return path.empty() ? nullptr : OpenBytes(COS::Testing::ReadFile(path));
    }

    // The object as the file has it.
    static COS::ConstObjectPtr InFile(ADP::Document& document, COS::ObjNo number)
    {
        return document.GetCOSObject(COS::ObjID(number, 0), false);
    }

    static COS::ConstObjectPtr Reference(COS::ObjNo number)
    {
        return COS::ConstObjectPtr(new COS::Object(COS::ObjID(number, 0)));
    }
};

} // namespace

// A CIDFont whose /W is an empty array.
TEST_F(WrittenAsReadFaults, AnEmptyWidthArray)
{
    const std::string name = "pdfjs-issue12823.pdf";
    const std::unique_ptr<ADP::Document> document = OpenFault(name);
    if (!document)
        GTEST_SKIP() << "no " << name << " in the faults folder";
    const ADP::Dictionary_CID_FontPtr font(document->GetObjectPtr(Reference(18)));
    EXPECT_EQ(Text(InFile(*document, 18)->dictionary.Get("W")), "[]");
    EXPECT_EQ(Text(font->SaveSerialize()->dictionary.Get("W")), "[]");
}

// Direct Text, Highlight and Ink annotations whose /Rect runs from the upper
// corner down, one with the default /Border [0 0 1].
TEST_F(WrittenAsReadFaults, DirectAnnotationsOfAPage)
{
    const std::string name = "pypdf-annotated_pdf.pdf";
    const std::unique_ptr<ADP::Document> document = OpenFault(name);
    if (!document)
        GTEST_SKIP() << "no " << name << " in the faults folder";
    const ADP::Dictionary_PagePtr page(document->GetObjectPtr(Reference(3)));
    const COS::ConstObjectPtr read = InFile(*document, 3)->dictionary.Get("Annots");
    const COS::ConstObjectPtr written = page->SaveSerialize()->dictionary.Get("Annots");
    ASSERT_EQ(3u, read->array.Size());
    ASSERT_EQ(3u, written->array.Size());
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        for (const char* key : {"Rect", "Border"})
            EXPECT_EQ(Text(read->array[i]->dictionary.Get(key)), Text(written->array[i]->dictionary.Get(key))) << key;
    }
}

// Character collections whose strings, left in clear in an RC4 file, decrypt
// to bytes above 127.
TEST_F(WrittenAsReadFaults, CollectionStringsThatAreNotASCII)
{
    const std::string name = "pminer-issue-00352-hash-twos-complement.pdf";
    const std::unique_ptr<ADP::Document> document = OpenFault(name);
    if (!document)
        GTEST_SKIP() << "no " << name << " in the faults folder";
    for (const COS::ObjNo number : {22u, 29u, 36u}) {
        SCOPED_TRACE(number);
        const ADP::Dictionary_CID_SystemInfoPtr info(document->GetObjectPtr(Reference(number)));
        const COS::ConstObjectPtr read = InFile(*document, number);
        EXPECT_EQ(read->dictionary.Get("Registry")->text, info->Registry_Bytes);
        EXPECT_EQ(read->dictionary.Get("Ordering")->text, info->Ordering_Bytes);
        const COS::ObjectPtr written = info->SaveSerialize();
        for (const char* key : {"Registry", "Ordering", "Supplement"})
            EXPECT_EQ(Text(read->dictionary.Get(key)), Text(written->dictionary.Get(key))) << key;
    }
}

// A font descriptor whose /FontBBox runs from the upper corner down.
TEST_F(WrittenAsReadFaults, AFontBoxFromTheUpperCorner)
{
    const std::string name = "pdfjs-issue12963.pdf";
    const std::unique_ptr<ADP::Document> document = OpenFault(name);
    if (!document)
        GTEST_SKIP() << "no " << name << " in the faults folder";
    const ADP::Dictionary_FontDescriptorPtr descriptor(document->GetObjectPtr(Reference(31)));
    EXPECT_EQ(Text(InFile(*document, 31)->dictionary.Get("FontBBox")), "[-664 1005 2000 -324]");
    EXPECT_EQ(Text(descriptor->SaveSerialize()->dictionary.Get("FontBBox")), "[-664 1005 2000 -324]");
    const ADP::Memory::SwapablePtr<ADP::Rectangle> box = descriptor->FontBBox;
    EXPECT_EQ(1005, box->m_UpperRightY.GetAsDouble());
}
