#pragma once
// Shared helpers of the tests of the document-level classes: what a typed
// class writes back of a dictionary given as text (or the code its parser
// throws), the corpus files the library opens, and qpdf's JSON of a file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "pdl/adp/TypedValuesSupport.h"
#include "pdl/adp/content/PageContentSupport.h"
#include "pdl/cos/CorpusSupport.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Testing {

// What class C writes back of the object given as text, in the compact form
// of Text(), or the code its parsing constructor throws.
template <class C>
std::string WrittenBack(Document& document, const std::string& text)
{
    std::string written;
    const std::string code = LastCode([&] { written = Text(C(document, Obj(text)).SaveSerialize()); });
    return code.empty() ? written : code;
}

// A one-page file whose catalog holds the entries given besides /Type and
// /Pages, with the objects given (number, text) after the page (object 3).
inline std::string OnePageFile(const std::string& catalogEntries,
                               const std::vector<std::pair<COS::ObjNo, std::string> >& objects)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R " + catalogEntries + " >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
    COS::ObjNo last = 3;
    for (const auto& object : objects) {
        pdf.Obj(object.first, object.second);
        last = std::max(last, object.first);
    }
    pdf.XRef("/Size " + std::to_string(last + 1) + " /Root 1 0 R");
    return pdf.Text();
}

// A dictionary as read, and what is written back: PDF text, or a code.
struct RoundTrip {
    const char* read;
    const char* written;
};

template <class C>
void ExpectRoundTrips(Document& document, const std::vector<RoundTrip>& cases)
{
    for (const RoundTrip& c : cases) {
        const std::string expected = std::string(c.written).compare(0, 4, "PDL:") == 0 ? c.written : Canon(c.written);
        EXPECT_EQ(WrittenBack<C>(document, c.read), expected) << c.read;
    }
}

// The corpus files the library is expected to open, each with its document.
// A walk opens each document as it reaches the file and closes it as it
// leaves, so that the walk never holds more documents than a process may
// (100 at once, a rewrite taking one more) however many files the corpus
// lists; a file that fails to open is a test failure and is passed over.
struct OpenedCorpusFile {
    COS::Testing::CorpusFile file;
    std::string path;
    std::unique_ptr<Document> document;
};

class OpenedCorpus {
public:
    explicit OpenedCorpus(const std::string& feature = std::string())
    {
        for (const COS::Testing::CorpusFile& file : COS::Testing::ListCorpus())
            if (!COS::Testing::MayFailToOpen(file) &&
                (feature.empty() || file.features.find(feature) != std::string::npos))
                m_Files.push_back(file);
    }
    bool empty() const { return m_Files.empty(); }

    class iterator {
    public:
        // The end of the walk opens nothing.
        iterator(OpenedCorpus* walk, std::size_t index) : m_Walk(walk), m_Index(index)
        {
            if (m_Index < m_Walk->m_Files.size())
                Settle();
        }
        OpenedCorpusFile& operator*() const { return m_Walk->m_Current; }
        iterator& operator++()
        {
            ++m_Index;
            Settle();
            return *this;
        }
        bool operator!=(const iterator& other) const { return m_Index != other.m_Index; }

    private:
        // Opens the file at the index, else the next that opens.
        void Settle()
        {
            OpenedCorpusFile& current = m_Walk->m_Current;
            current.document.reset();
            for (; m_Index < m_Walk->m_Files.size(); ++m_Index) {
                const COS::Testing::CorpusFile& file = m_Walk->m_Files[m_Index];
                current.file = file;
                current.path = file.path;
                try {
                    current.document = OpenBytes(COS::Testing::ReadFile(file.path), file.password.bytes);
                    return;
                } catch (const CEL::Errors& errors) {
                    ADD_FAILURE() << file.name << ": " << errors.back().GetCode();
                }
            }
        }

        OpenedCorpus* m_Walk;
        std::size_t m_Index;
    };

    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, m_Files.size()); }

private:
    std::vector<COS::Testing::CorpusFile> m_Files;
    OpenedCorpusFile m_Current;
};

// The password option of the peer tools for a corpus file.
inline std::string PasswordOption(const COS::Testing::CorpusFile& file, const char* option)
{
    return file.password.given ? std::string(" ") + option + "'" + file.password.bytes + "'" : std::string();
}

// qpdf's JSON (version 2) of a file, limited to the keys given; empty when
// qpdf fails.
inline boost::property_tree::ptree QpdfJson(const std::string& path, const std::string& keys,
                                            const std::string& password = std::string())
{
    std::string arguments = "--json=2";
    for (std::size_t start = 0; start < keys.size();) {
        const std::size_t end = std::min(keys.find(',', start), keys.size());
        arguments += " --json-key=" + keys.substr(start, end - start);
        start = end + 1;
    }
    if (!password.empty())
        arguments += " --password='" + password + "'";
    const std::string output = COS::Testing::RunCommand("qpdf " + arguments + " '" + path + "' 2>/dev/null");
    boost::property_tree::ptree root;
    std::istringstream in(output);
    try {
        boost::property_tree::read_json(in, root);
    } catch (const boost::property_tree::json_parser_error&) {
        root.clear();
    }
    return root;
}

// A child of a JSON object by a key that may hold dots ("/Type", "obj:1 0 R").
inline boost::optional<const boost::property_tree::ptree&> JsonChild(const boost::property_tree::ptree& tree,
                                                                    const std::string& key)
{
    return tree.get_child_optional(boost::property_tree::ptree::path_type(key, '\0'));
}

} // namespace Testing
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
