// Typed classes over a real file: qpdf attaches forty files to a document of
// ours, which gives an /EmbeddedFiles name tree with /Kids and /Limits, file
// specifications, embedded-file streams and dates. The typed classes read
// them, an edit through a typed class keeps every other key, and an
// incremental update that carries the edit is accepted by qpdf and read back
// by our own reader.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "pdl/adp/TestTypedClasses.h"
#include "pdl/adp/TypedValuesSupport.h"
#include "pdl/adp/trees/NameTree.h"
#include "pdl/cos/Writer.h"
#include "pdl/io/StringBuffer.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::Memory::SwapablePtr;

namespace {

typedef SwapablePtr<Test_FileSpec> FileSpecPtr;
typedef ADP::Dictionary_NameTreeNode<FileSpecPtr> FileTree;

// The names are numbered with two digits, f00.txt to f39.txt, and the reading test takes those two
// digits back out of the key, so this has to stay at 100 or below.
const int kFiles = 40;

// Adds the quotes only; the path itself must not contain a single quote.
std::string Quote(const std::string& path) { return "'" + path + "'"; }

std::string ReadAll(const std::string& path)
{
    // Binary, because AppendUpdate uses positions in these bytes as file offsets.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is closed on return, so a command started afterwards finds the whole file.
void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// PDF syntax of one object, by our writer.
std::string Syntax(const COS::Object& object)
{
    std::string bytes;
    IO::Stream::Ptr stream(new IO::StringBuffer(bytes));
    COS::Writer(stream, 7).Write(object, nullptr);
    return bytes;
}

// The file with one incremental update section that replaces the object.
std::string AppendUpdate(const std::string& file, const COS::ObjID& id, const COS::Object& object)
{
    // The last startxref is the valid one. Ten characters on, past the nine letters and one line
    // feed, stands the offset of the newest cross-reference section, which becomes /Prev of the
    // new one.
    const std::size_t startxref = file.rfind("startxref");
    const std::size_t number = startxref + 10;
    const std::string previous = file.substr(number, file.find_first_of("\r\n", number) - number);
    // Needs a classic trailer dictionary between the two keywords; SetUp turns object streams off
    // so that qpdf writes one.
    const std::size_t trailer = file.rfind("trailer");
    const COS::ConstObjectPtr entries = Obj(file.substr(trailer + 7, startxref - trailer - 7));

    std::string update = file;
    // Taken before the object is appended: the old size is the offset at which the new object
    // starts.
    const std::size_t offset = update.size();
    update += std::to_string(id.objNo) + " " + std::to_string(id.genNo) + " obj\n" + Syntax(object) + "\nendobj\n";
    const std::size_t xref = update.size();
    char line[32];
    // A cross-reference entry has to be exactly 20 bytes: 10 digits, a space, 5 digits, a space,
    // the n, a space and the line feed. An object at offset 1000 with generation 0 gives
    // "0000001000 00000 n ".
    std::snprintf(line, sizeof(line), "%010zu %05u n \n", offset, static_cast<unsigned>(id.genNo));
    update += "xref\n" + std::to_string(id.objNo) + " 1\n" + line;
    // /Size can be carried over because the update replaces an existing object and adds no new
    // number.
    update += "trailer\n<< /Size " + Text(entries->dictionary.Get("Size")) + " /Root " +
              Text(entries->dictionary.Get("Root")) + " /Prev " + previous + " >>\nstartxref\n" +
              std::to_string(xref) + "\n%%EOF\n";
    return update;
}

// Builds the document with the attachments anew for each test and keeps its bytes. A skip or a
// fatal failure in SetUp keeps the test body from running.
class RealFile : public AdpTest {
protected:
    void SetUp() override
    {
        AdpTest::SetUp();
        if (!COS::Testing::HaveQpdf())
            GTEST_SKIP() << "qpdf is not installed";
        const std::string base = TempPath("base.pdf");
        WriteAll(base, COS::Testing::SimpleDocument().Text());
        std::string command = "qpdf " + Quote(base);
        for (int i = 0; i < kFiles; ++i) {
            char name[16];
            std::snprintf(name, sizeof(name), "f%02d.txt", i);
            WriteAll(TempPath(name), "attachment " + std::to_string(i) + "\n");
            // The key, the contents and both dates are what the reading test expects, so they
            // change together. The closing -- ends the options of one attachment, after which the
            // next can begin.
            command += " --add-attachment " + Quote(TempPath(name)) + " --key=" + name +
                       " --creationdate=\"D:20050105103015+01'00'\" --moddate=D:20231231235959Z --";
        }
        m_Path = TempPath("attached.pdf");
        command += " --object-streams=disable " + Quote(m_Path) + " 2>&1";
        bool ok = false;
        const std::string output = COS::Testing::RunCommand(command, &ok);
        ASSERT_TRUE(ok) << output;
        m_Bytes = ReadAll(m_Path);
    }

    // The root of the /EmbeddedFiles tree of a document.
    static SwapablePtr<FileTree> Root(ADP::Document& document)
    {
        // Goes from the catalog over /Names to /EmbeddedFiles. That last value is handed on as the
        // dictionary holds it, not resolved first, so the root can keep the object id that the
        // reading test asks it for.
        const COS::ConstObjectPtr catalog = document.GetCOSObject(document.m_Catalog.GetObjID(), false);
        const COS::ConstObjectPtr names = ADP::ReadObject(document, catalog->dictionary.Get("Names"), true);
        return FileTree::Create(document, names->dictionary.Get("EmbeddedFiles"), false);
    }

    std::string m_Path;
    std::string m_Bytes;
};

} // namespace

TEST_F(RealFile, NameTreeFileSpecificationsAndDatesRead)
{
    std::unique_ptr<ADP::Document> document = Open(m_Bytes);
    const SwapablePtr<FileTree> root = Root(*document);
    ASSERT_FALSE(root->Kids.empty()); // qpdf splits forty names over several nodes
    std::set<std::string> keys;
    for (const auto& kid : root->Kids) {
        ASSERT_FALSE(kid.IsEmpty());
        ASSERT_EQ(kid->Limits.size(), 2u);
        ASSERT_FALSE(kid->Names.empty());
        // The limits of a leaf are its first and last key, which ties them to the names read from
        // the same node.
        EXPECT_EQ(kid->Limits[0], kid->Names.front().Key);
        EXPECT_EQ(kid->Limits[1], kid->Names.back().Key);
        for (const auto& item : kid->Names) {
            // A set, so a name read twice would leave the final count below forty.
            keys.insert(item.Key);
            const FileSpecPtr& spec = item.Data;
            ASSERT_FALSE(spec.IsEmpty()) << item.Key;
            // Widening char by char is enough here, since the keys are plain ASCII.
            EXPECT_EQ(spec->m_UF->m_Value, std::u16string(item.Key.begin(), item.Key.end()));
            const auto file = spec->m_EF->Entries.at("F");
            // For "f07.txt" the digits "07" become 7, giving "attachment 7\n" without the leading
            // zero, as SetUp wrote it; its /Size is then 13.
            EXPECT_EQ(file->m_Data.Get(), "attachment " + std::to_string(std::stoi(item.Key.substr(1, 2))) + "\n");
            const SwapablePtr<Test_FileParams>& params = file->m_Params;
            EXPECT_EQ(*params->m_Size, static_cast<std::int64_t>(file->m_Data.Get().size()));
            // The parts expected of D:20050105103015+01'00': the offset is kept as a field of its
            // own.
            EXPECT_EQ(params->m_CreationDate->m_Year, 2005);
            EXPECT_EQ(params->m_CreationDate->m_Second, 15);
            EXPECT_EQ(params->m_CreationDate->m_OffsetHours, 1);
            EXPECT_EQ(params->m_ModDate->m_Month, 12);
        }
    }
    EXPECT_EQ(keys.size(), static_cast<std::size_t>(kFiles));

    // Each node written back equals the node in the file.
    for (const auto& kid : root->Kids) {
        const COS::ObjectPtr stored = document->GetCOSObject(kid.GetObjID(), false);
        EXPECT_TRUE(kid->SaveSerialize()->IsEqual(*stored)) << Text(kid->SaveSerialize()) << "\n" << Text(stored);
    }
    EXPECT_TRUE(root->SaveSerialize()->IsEqual(*document->GetCOSObject(root.GetObjID(), false)));
}

TEST_F(RealFile, AnEditKeepsEveryOtherKeyAndQpdfReadsTheUpdate)
{
    // Declared outside the block so that they can be compared after the document is gone.
    COS::ObjID id;
    COS::ObjectPtr edited;
    COS::ObjectPtr original;
    {
        std::unique_ptr<ADP::Document> document = Open(m_Bytes);
        FileSpecPtr spec = Root(*document)->Kids.front()->Names.front().Data;
        ASSERT_TRUE(spec.IsIndirect());
        id = spec.GetObjID();
        // Fetched before the edit. Should the edit reach into this object, the size check below
        // would fail, as both would then have /Desc.
        original = document->GetCOSObject(id, false);
        spec.MarkModified();
        spec->m_Desc = SwapablePtr<ADP::TextString>(new ADP::TextString());
        // The last character, U+4E2D, has no place in PDFDocEncoding, so the text has to be
        // written as UTF-16 with a byte order mark.
        spec->m_Desc->m_Value = u"edited \u4E2D";
        edited = spec->SaveSerialize();
    }
    // Every key of the file's object is there with the same value, plus /Desc.
    for (std::size_t i = 0; i < original->dictionary.Size(); ++i) {
        const COS::Dictionary::DicItem& item = original->dictionary[i];
        const COS::ConstObjectPtr value = edited->dictionary.Get(item.key);
        ASSERT_TRUE(value) << item.key;
        EXPECT_TRUE(value->IsEqual(*item.value)) << item.key;
    }
    // Together with the loop this shows that exactly one key was added.
    EXPECT_EQ(edited->dictionary.Size(), original->dictionary.Size() + 1);

    const std::string updated = AppendUpdate(m_Bytes, id, *edited);
    const std::string path = TempPath("updated.pdf");
    WriteAll(path, updated);
    bool ok = false;
    const std::string check = COS::Testing::RunCommand("qpdf --check " + Quote(path) + " 2>&1", &ok);
    EXPECT_TRUE(ok) << check;
    const std::string shown = COS::Testing::RunCommand("qpdf --show-object=" + std::to_string(id.objNo) + " " +
                                                       Quote(path) + " 2>&1");
    // The slash and the space enclose the whole key: "/F " is found neither in "/UF " nor in
    // "/Filespec".
    for (std::size_t i = 0; i < original->dictionary.Size(); ++i)
        EXPECT_NE(shown.find("/" + original->dictionary[i].key + " "), std::string::npos) << shown;
    // The byte order mark feff, then "edited " with four hex digits for each character. The final
    // character is left to the reread below.
    EXPECT_NE(shown.find("/Desc <feff0065006400690074006500640020"), std::string::npos) << shown;

    // Our reader sees the edit through the typed class.
    std::unique_ptr<ADP::Document> reread = Open(updated);
    // The update replaced only the file specification, so the same path through the tree leads to
    // it again.
    const FileSpecPtr spec = Root(*reread)->Kids.front()->Names.front().Data;
    EXPECT_EQ(spec->m_Desc->m_Value, u"edited \u4E2D");
    EXPECT_EQ(spec->m_EF->Entries.count("F"), 1u);
}
