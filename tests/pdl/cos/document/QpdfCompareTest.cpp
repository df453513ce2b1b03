// Opened files agree with qpdf, an independent reader: the same objects exist,
// each at the place qpdf's cross-reference table gives, with the same value
// and the same raw stream data. The files are classic, cross-reference
// stream, hybrid, incrementally updated and linearized variants that qpdf
// makes in the test from a corpus file and from a text fixture; damaged
// variants must still yield every object of the intact file by repair.
#include "pdl/cos/DocumentTestSupport.h"
#include "pdl/cos/xref/CrossRefTable.h"

#include <cstdio>

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::COS;
using namespace Talvorennick::PDL::COS::Testing;

namespace {

// What qpdf reports of one object.
struct QpdfObject {
    bool compressed = false;
    std::int64_t offset = 0;   // uncompressed
    ObjNo stream = 0;          // compressed
    std::uint32_t index = 0;   // compressed
    ObjectPtr value;           // a stream's dictionary for streams
    std::string rawData;       // streams only
    bool isStream = false;
};

std::string Quote(const std::string& path) { return "'" + path + "'"; }

// The objects qpdf lists for the file, with their values. Object streams and
// cross-reference streams are left out: the document hides them. `work` is a
// directory for qpdf's output; the objects are shown three at a time.
std::map<ObjID, QpdfObject> QpdfView(const std::string& path, const std::string& work)
{
    std::map<ObjID, QpdfObject> objects;
    const std::string xref = RunCommand("qpdf --show-xref " + Quote(path) + " 2>/dev/null");
    std::istringstream lines(xref);
    std::string line, list;
    while (std::getline(lines, line)) {
        unsigned long long number, generation, a, b;
        QpdfObject object;
        if (std::sscanf(line.c_str(), "%llu/%llu: uncompressed; offset = %llu", &number, &generation, &a) == 3) {
            object.offset = static_cast<std::int64_t>(a);
        } else if (std::sscanf(line.c_str(), "%llu/%llu: compressed; stream = %llu, index = %llu", &number,
                               &generation, &a, &b) == 4) {
            object.compressed = true;
            object.stream = a;
            object.index = static_cast<std::uint32_t>(b);
        } else {
            continue;
        }
        objects[ObjID(number, static_cast<std::uint16_t>(generation))] = object;
        list += std::to_string(number) + "," + std::to_string(generation) + "\n";
    }
    WriteFile(work + "/list", list);
    RunCommand("xargs -P3 -n1 sh -c 'qpdf --show-object=\"$1\" " + Quote(path) + " > " + Quote(work) +
               "/\"$1\".obj 2>/dev/null; qpdf --show-object=\"$1\" --raw-stream-data " + Quote(path) + " > " +
               Quote(work) + "/\"$1\".raw 2>/dev/null' _ < " + Quote(work + "/list"));

    for (std::map<ObjID, QpdfObject>::iterator it = objects.begin(); it != objects.end();) {
        const std::string which = work + "/" + std::to_string(it->first.objNo) + "," + std::to_string(it->first.genNo);
        QpdfObject& object = it->second;
        // A stream is shown as a line "Object is stream.  Dictionary:" and its
        // dictionary.
        std::string shown = ReadFile(which + ".obj");
        const std::string streamMark = "Object is stream.";
        if (shown.compare(0, streamMark.size(), streamMark) == 0) {
            object.isStream = true;
            shown = shown.substr(shown.find('\n') + 1);
            object.rawData = ReadFile(which + ".raw");
        }
        object.value = Parse(shown);
        const ConstObjectPtr type = object.value->dictionary.Get("Type");
        if (type && type->type == Object::Name && (type->text == "ObjStm" || type->text == "XRef"))
            it = objects.erase(it);
        else
            ++it;
    }
    return objects;
}

// The objects the document says exist, without an information dictionary
// number handed out at opening.
std::vector<ObjID> Existing(const Document& doc)
{
    std::vector<ObjID> ids;
    doc.GetExistingIndirectObjects(ids, 0, 0);
    if (!doc.IsDocInfoInFile())
        ids.erase(std::remove(ids.begin(), ids.end(), doc.GetDocInfoObjID()), ids.end());
    return ids;
}

// Compares the document's objects with qpdf's view; `places` also compares
// where the table says each object is.
void ExpectSameObjects(const Document& doc, const std::map<ObjID, QpdfObject>& expected, bool places,
                       const std::string& what)
{
    std::vector<ObjID> qpdfIds;
    for (const auto& item : expected)
        qpdfIds.push_back(item.first);
    EXPECT_EQ(qpdfIds, Existing(doc)) << what;

    for (const auto& item : expected) {
        const ObjID& id = item.first;
        const QpdfObject& q = item.second;
        if (!doc.CheckIfIndirectObjectExists(id))
            continue;
        if (places) {
            const CRTEntry& entry = doc.CRTGetObjEntry(id);
            if (q.compressed) {
                EXPECT_EQ(q.stream, entry.m_Container) << what << " object " << id.objNo;
                EXPECT_EQ(q.index, entry.GetIndex()) << what << " object " << id.objNo;
            } else {
                EXPECT_EQ(0u, entry.m_Container) << what << " object " << id.objNo;
                EXPECT_EQ(q.offset, entry.GetOffset()) << what << " object " << id.objNo;
            }
        }
        ObjectPtr ours;
        EXPECT_EQ("", LastCode([&] { ours = doc.ReadIndirectObject(id); })) << what << " object " << id.objNo;
        if (!ours)
            continue;
        EXPECT_EQ(q.isStream, ours->type == Object::Stream) << what << " object " << id.objNo;
        if (ours->type == Object::Stream) {
            Object dictionary;
            dictionary.MakeDictionary();
            dictionary.dictionary = ours->dictionary;
            EXPECT_TRUE(dictionary.IsEqual(*q.value)) << what << " object " << id.objNo;
            EXPECT_TRUE(ours->text == q.rawData) << what << " stream data of object " << id.objNo;
        } else {
            EXPECT_TRUE(ours->IsEqual(*q.value)) << what << " object " << id.objNo;
        }
    }
}

class QpdfCompareTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        if (!HaveQpdf())
            GTEST_SKIP() << "qpdf is not installed";
    }

    std::string Path(const std::string& name) const { return m_Files.Path().string() + "/" + name; }

    // Writes `source` and the variants qpdf makes of it; returns their paths.
    std::vector<std::string> Variants(const std::string& name, const std::string& source)
    {
        const std::string original = Path(name + ".pdf");
        WriteFile(original, source);
        struct Variant {
            const char* suffix;
            const char* options;
        } variants[] = {
            {"-classic", "--object-streams=disable"},
            {"-objstm", "--object-streams=generate"},
            {"-linearized", "--linearize --object-streams=disable"},
            {"-linearized-objstm", "--linearize --object-streams=generate"},
            {"-qdf", "--qdf --object-streams=disable"},
        };
        std::vector<std::string> paths{original};
        for (const Variant& v : variants) {
            const std::string path = Path(name + v.suffix + ".pdf");
            bool ok = false;
            RunCommand(std::string("qpdf ") + v.options + " " + Quote(original) + " " + Quote(path) + " 2>&1", &ok);
            EXPECT_TRUE(ok) << "qpdf " << v.options;
            paths.push_back(path);
        }
        return paths;
    }

    void CompareFile(const std::string& path)
    {
        PDL::Testing::ScratchDir work;
        const std::map<ObjID, QpdfObject> expected = QpdfView(path, work.Path().string());
        ASSERT_FALSE(expected.empty()) << path;
        boost::shared_ptr<Document> doc;
        ASSERT_EQ("", LastCode([&] { doc = OpenBytes(ReadFile(path)); })) << path;
        EXPECT_NE(-1, doc->GetCRT().GetLastOffset()) << path << " opened without repair";
        ExpectSameObjects(*doc, expected, true, path);
    }

    PDL::Testing::ScratchDir m_Files;
};

// A fixture with the kinds of values that trip readers: an indirect stream
// length, strings with escapes and binary bytes, reals, nested containers,
// names with escapes, and an incremental update.
std::string TextFixture()
{
    PdfText pdf("1.4");
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /Outlines 7 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612.5 792] /Contents 4 0 R "
                "/Resources << /ProcSet [/PDF /Text] >> >>")
        .Obj(4, "<< /Length 5 0 R >>\nstream\nBT /F1 12 Tf (Hello) Tj ET\nendstream")
        .Obj(5, "27")
        .Obj(6, "<< /Title (A \\(nested\\) title\\n) /Bytes <00FF10> /Name /A#20B /Real -0.25 "
                "/Deep [[1 [2 [3]]] << /K << /L true >> >>] /Null null >>")
        .Obj(7, "<< /Type /Outlines /Count 0 >>")
        .XRef("/Size 8 /Root 1 0 R /Info 6 0 R");
    pdf.Obj(6, "<< /Title (Updated) /Producer (fixture) >>")
        .Obj(8, "[1 2 (three) 7 0 R]")
        .XRef("/Size 9 /Root 1 0 R /Info 6 0 R");
    return pdf.Text();
}

TEST_F(QpdfCompareTest, CorpusFileAndItsVariants)
{
    for (const std::string& path :
         Variants("minimal", ReadFile(DataFile("pypdf-minimal-document.pdf"))))
        CompareFile(path);
}

TEST_F(QpdfCompareTest, TextFixtureAndItsVariants)
{
    const std::vector<std::string> paths = Variants("fixture", TextFixture());
    for (const std::string& path : paths)
        CompareFile(path);
}

TEST_F(QpdfCompareTest, HybridFile)
{
    CompareFile(DataFile("qpdf-hybrid-xref.pdf"));
    boost::shared_ptr<Document> doc = OpenBytes(ReadFile(DataFile("qpdf-hybrid-xref.pdf")));
    EXPECT_TRUE(doc->GetCRT().GetWriteFull());
}

TEST_F(QpdfCompareTest, DamagedFilesYieldTheirObjectsByRepair)
{
    for (const std::string& source : {ReadFile(DataFile("pypdf-minimal-document.pdf")), TextFixture()}) {
        const std::string input = Path("source.pdf"), classic = Path("classic.pdf");
        WriteFile(input, source);
        bool ok = false;
        RunCommand("qpdf --object-streams=disable " + Quote(input) + " " + Quote(classic) + " 2>&1", &ok);
        ASSERT_TRUE(ok);
        PDL::Testing::ScratchDir work;
        const std::map<ObjID, QpdfObject> expected = QpdfView(classic, work.Path().string());
        const std::string intact = ReadFile(classic);

        std::string noStartxref = intact;
        noStartxref.replace(noStartxref.rfind("startxref"), 9, "startxreX");
        std::string shifted = intact;
        shifted.insert(shifted.find("\n1 0 obj") + 1, "% twenty bytes added\n");
        const std::string truncated = intact.substr(0, intact.rfind("startxref"));
        const std::string offsetTooFar = intact.substr(0, intact.rfind("startxref") + 10) + "99999999\n%%EOF\n";

        const struct {
            const char* name;
            const std::string& bytes;
        } damaged[] = {{"destroyed startxref", noStartxref},
                       {"shifted offsets", shifted},
                       {"truncated tail", truncated},
                       {"startxref beyond the end", offsetTooFar}};
        for (const auto& d : damaged) {
            boost::shared_ptr<Document> doc;
            ASSERT_EQ("", LastCode([&] { doc = OpenBytes(d.bytes); })) << d.name;
            EXPECT_EQ(-1, doc->GetCRT().GetLastOffset()) << d.name;
            ExpectSameObjects(*doc, expected, false, d.name);
        }
    }
}

} // namespace
