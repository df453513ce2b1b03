// Damaged variants of real files, made here the way files get damaged in the
// wild (cut short, tail lost, offsets wrong, garbage appended, lengths
// wrong): each opens with every page whose objects survive, and with at
// least as many pages as mutool recovers from the same bytes.
#include "pdl/cos/SaveTestSupport.h"

#include <regex>

#include "pdl/cos/encryption/StandardSecurityHandler.h"
#include "pdl/cos/xref/CrossRefTable.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::COS;
using namespace Talvorennick::PDL::COS::Testing;

namespace {

struct Source {
    const char* file;
    const char* password;
    std::size_t pages;
    // The file identifier, which keys the decryption, is in the newest
    // trailer only: without it the file cannot be decrypted.
    bool keyLostWithTrailer;
    bool encrypted;
};

const Source kSources[] = {
    {"qpdf-page-labels-and-outlines.pdf", "", 30, false, false}, // classic table
    {"pypdf-minimal-document.pdf", "", 1, false, false},         // cross-reference and object streams
    {"qpdf-hybrid-xref.pdf", "", 30, false, false},              // table with a cross-reference stream
    // RC4, linearized: the first-page trailer up front names the encryption
    // dictionary, the last one holds little more than /Size.
    {"qpdf-enc-R3-rc4-128.pdf", "view", 30, false, true},
    {"qpdf-enc-R4-aes128.pdf", "", 30, true, true}, // AES-128
};

// Every classic table line's offset, changed by `change` (the width stays).
std::string ChangeTableOffsets(const std::string& bytes, std::int64_t (*change)(std::int64_t))
{
    static const std::regex line("([0-9]{10}) ([0-9]{5}) n");
    std::string out;
    std::size_t copied = 0;
    for (std::sregex_iterator it(bytes.begin(), bytes.end(), line), end; it != end; ++it) {
        const std::smatch& m = *it;
        char offset[16];
        std::snprintf(offset, sizeof(offset), "%010lld", static_cast<long long>(change(std::stoll(m[1].str()))));
        out += bytes.substr(copied, static_cast<std::size_t>(m.position(1)) - copied) + offset;
        copied = static_cast<std::size_t>(m.position(1)) + 10;
    }
    return out + bytes.substr(copied);
}

bool HasTable(const std::string& bytes) { return std::regex_search(bytes, std::regex("[0-9]{10} [0-9]{5} n")); }

std::string Half(const std::string& b) { return b.substr(0, b.size() / 2); }

// Cut where the newest trailer starts: the "trailer" keyword, or the object
// of the last cross-reference stream.
std::string TrailerCut(const std::string& b)
{
    std::size_t at = b.rfind("trailer");
    if (at == std::string::npos) {
        const std::size_t type = b.rfind("/XRef");
        at = b.rfind(" obj", type);
        at = b.rfind('\n', at - 1) + 1;
        at = b.rfind('\n', at - 2) + 1; // "N G obj" starts its line
    }
    return b.substr(0, at);
}

std::string BrokenStartxref(const std::string& b)
{
    const std::size_t at = b.rfind("startxref") + 9;
    const std::size_t digits = b.find_first_of("0123456789", at);
    const std::size_t end = b.find_first_not_of("0123456789", digits);
    return b.substr(0, digits) + std::to_string(std::stoll(b.substr(digits, end - digits)) + 11) + b.substr(end);
}

// Empty for a file without a classic table.
std::string ZeroedOffsets(const std::string& b)
{
    if (!HasTable(b))
        return std::string();
    return ChangeTableOffsets(b, [](std::int64_t) -> std::int64_t { return 0; });
}

// An editor added a byte order mark: without a table every offset is off.
std::string ShiftedOffsets(const std::string& b)
{
    if (!HasTable(b))
        return "\xEF\xBB\xBF" + b;
    return ChangeTableOffsets(b, [](std::int64_t offset) { return offset + 3; });
}

std::string GarbageAfterTheEnd(const std::string& b)
{
    std::string garbage;
    unsigned state = 12345;
    for (int i = 0; i < 3000; ++i) {
        state = state * 1103515245u + 12345u;
        garbage += static_cast<char>(state >> 24);
    }
    return b + garbage;
}

// The /Length of every stream one off, so that every stream's data ends
// elsewhere: the direct value in the stream's dictionary, or the object an
// indirect one refers to.
std::string WrongLengths(const std::string& b)
{
    static const std::regex direct("/Length ([0-9]+)(?![0-9]* [0-9]+ R)");
    static const std::regex indirect("/Length ([0-9]+) ([0-9]+) R");
    std::map<std::size_t, std::pair<std::size_t, std::string>> edits; // position: length, new text
    const auto offByOne = [](const std::string& digits) { return std::to_string(std::stoll(digits) ^ 1); };
    for (std::size_t at = b.find("stream"); at != std::string::npos; at = b.find("stream", at + 6)) {
        if (at >= 3 && b.compare(at - 3, 3, "end") == 0)
            continue;
        // The stream's dictionary: from the object header before it.
        const std::size_t header = b.rfind(" obj", at);
        if (header == std::string::npos)
            continue;
        const std::string dictionary = b.substr(header, at - header);
        std::smatch m;
        if (std::regex_search(dictionary, m, indirect)) {
            const std::string head = m[1].str() + " " + m[2].str() + " obj";
            std::size_t object = b.find(head);
            while (object != std::string::npos && object > 0 && !std::isspace(static_cast<unsigned char>(b[object - 1])))
                object = b.find(head, object + 1);
            if (object == std::string::npos)
                continue;
            const std::size_t digits = b.find_first_of("0123456789", object + head.size());
            const std::size_t end = b.find_first_not_of("0123456789", digits);
            edits[digits] = std::make_pair(end - digits, offByOne(b.substr(digits, end - digits)));
        } else if (std::regex_search(dictionary, m, direct)) {
            edits[header + static_cast<std::size_t>(m.position(1))] =
                std::make_pair(static_cast<std::size_t>(m.length(1)), offByOne(m[1].str()));
        }
    }
    std::string out = b;
    for (auto it = edits.rbegin(); it != edits.rend(); ++it)
        out.replace(it->first, it->second.first, it->second.second);
    return out;
}

struct Damage {
    const char* name;
    std::string (*apply)(const std::string&);
    bool complete; // every page survives
};

const Damage kDamages[] = {
    {"truncated at half", Half, false},
    {"trailer cut off", TrailerCut, true},
    {"broken startxref", BrokenStartxref, true},
    {"zeroed offsets", ZeroedOffsets, true},
    {"shifted offsets", ShiftedOffsets, true},
    {"garbage after the end", GarbageAfterTheEnd, true},
    {"wrong lengths", WrongLengths, true},
};

// Pages reachable from the catalog whose objects read.
std::size_t CountPages(const Document& doc)
{
    std::size_t pages = 0;
    std::set<ObjID> visited;
    std::vector<std::pair<ObjID, int>> pending;
    const ConstObjectPtr root = doc.ReadIndirectObject(doc.GetCatalogObjID())->dictionary.Get("Pages");
    if (root && root->type == Object::Reference)
        pending.push_back(std::make_pair(root->id, 0));
    while (!pending.empty()) {
        const std::pair<ObjID, int> node = pending.back();
        pending.pop_back();
        if (node.second > 64 || !visited.insert(node.first).second)
            continue;
        ObjectPtr object;
        if (!LastCode([&] { object = doc.ReadIndirectObject(node.first); }).empty() ||
            object->type != Object::Dictionary)
            continue;
        const ConstObjectPtr kids = object->dictionary.Get("Kids");
        if (!kids) {
            ++pages;
            continue;
        }
        if (kids->type != Object::Array)
            continue;
        for (std::size_t i = kids->array.Size(); i-- > 0;)
            if (kids->array[i]->type == Object::Reference)
                pending.push_back(std::make_pair(kids->array[i]->id, node.second + 1));
    }
    return pages;
}

// Pages mutool and qpdf count in the file; 0 when they cannot open it.
std::size_t MutoolPages(const PeerReaders& peer, const std::string& password)
{
    const std::string output =
        RunCommand("mutool info" + (password.empty() ? std::string() : " -p " + password) + " '" + peer.Path() +
                   "' 2>/dev/null");
    const std::size_t at = output.find("Pages: ");
    return at == std::string::npos ? 0 : static_cast<std::size_t>(std::stoul(output.substr(at + 7)));
}

std::size_t QpdfPages(const PeerReaders& peer, const std::string& password)
{
    const std::string output =
        RunCommand("qpdf --password='" + password + "' --show-npages '" + peer.Path() + "' 2>/dev/null");
    return output.empty() || !std::isdigit(static_cast<unsigned char>(output[0]))
               ? 0
               : static_cast<std::size_t>(std::stoul(output));
}

class DamagedVariants : public DocumentTest, public ::testing::WithParamInterface<Source> {};

TEST_P(DamagedVariants, OpenWithEveryPageThatSurvives)
{
    const Source& source = GetParam();
    const std::string original = ReadFile(DataFile(source.file));
    const bool mutool = HaveMutool(), qpdf = HaveQpdf();
    // A damage that leaves pages unknown is judged by mutool's count alone.
    std::size_t judged = 0, unjudged = 0;
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        const std::string bytes = damage.apply(original);
        if (bytes.empty())
            continue;
        if (!mutool && !damage.complete && !(source.keyLostWithTrailer && damage.apply == TrailerCut)) {
            ++unjudged;
            continue;
        }
        ++judged;
        ASSERT_TRUE(original != bytes) << "the damage changes the file";
        boost::shared_ptr<Document> doc;
        const SecurityHandler::Ptr handler(new StandardSecurityHandler(source.password));
        const std::string code = LastCode([&] { doc = OpenBytes(bytes, false, Options(), handler); });
        const std::size_t pages = doc ? CountPages(*doc) : 0;
        const PeerReaders peer(bytes);
        const std::size_t mutoolPages = mutool ? MutoolPages(peer, source.password) : 0;
        std::printf("damaged %-34s %-21s pages %2zu, mutool %2zu, qpdf %2zu %s\n", source.file, damage.name, pages,
                    mutoolPages, qpdf ? QpdfPages(peer, source.password) : 0, code.c_str());

        if (source.keyLostWithTrailer && damage.apply == TrailerCut) {
            // Refused rather than read as plain bytes: mutool counts the
            // pages, but every string and stream of them stays encrypted.
            EXPECT_EQ(Code(ERR_PDF_WRONG_PASSWORD), code);
            continue;
        }
        if (damage.complete) {
            EXPECT_EQ(source.pages, pages) << code;
        }
        // Where the encryption dictionary survives, the file is never read
        // as plain bytes, which a save would then keep as such.
        if (doc && damage.complete) {
            EXPECT_EQ(source.encrypted, doc->IsEncrypted());
        }
        EXPECT_LE(mutoolPages, pages) << "mutool recovers more pages";

        // Strict mode never repairs.
        boost::shared_ptr<Document> strict;
        LastCode([&] { strict = OpenBytes(bytes, true, Options(), handler); });
        if (strict) {
            EXPECT_NE(-1, strict->GetCRT().GetLastOffset());
        }
    }
    // The damages judged, the others left: the test shows as skipped.
    if (unjudged)
        GTEST_SKIP() << judged << " damages of " << source.file << " judged, " << unjudged
                     << " not: mutool, whose page count judges a damage that loses pages, is not installed";
}

INSTANTIATE_TEST_SUITE_P(Corpus, DamagedVariants, ::testing::ValuesIn(kSources),
                         [](const ::testing::TestParamInfo<Source>& info) { return TestNameOf(info.param.file); });

} // namespace
