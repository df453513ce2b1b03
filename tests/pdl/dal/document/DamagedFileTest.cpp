// Files of our writing, rewritten by qpdf with classic tables (plain and
// linearized) and then damaged by one edit of the kinds peers disagree on:
// each opens with all its pages, saves in place after an edit, and opens
// again with the same pages in us and in qpdf.
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "pdl/dal/DalTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

const std::uint32_t kPages = 3;

class DamagedFileTest : public DalTest {
protected:
    // Three pages of our writing, each with a line of text, as qpdf writes
    // them with classic tables and no object streams.
    std::string Fixture(bool linearized)
    {
        Document::Ptr doc = NewDocument();
        doc->AddPage(2);
        doc->AddPage(3);
        doc->SetTitle(u"Damaged");
        const std::string ours = FilePath("ours.pdf");
        doc->SaveTo(FileStream(ours, true), nullptr);
        const std::string classic = FilePath(linearized ? "linearized.pdf" : "classic.pdf");
        bool ok = false;
        const std::string output = Qpdf(std::string(linearized ? "--linearize " : "") +
                                            "--object-streams=disable --static-id " + ours + " " + classic,
                                        &ok);
        EXPECT_TRUE(ok) << output;
        return ReadFile(classic);
    }
};

// The object number a trailer entry names, e.g. "Root".
std::string Named(const std::string& bytes, const std::string& key)
{
    std::smatch m;
    EXPECT_TRUE(std::regex_search(bytes, m, std::regex("/" + key + " ([0-9]+) 0 R")));
    return m[1].str();
}

// The table line of object `number` in the last classic section that lists
// it, as its offset in the file; npos when none does.
std::size_t TableLine(const std::string& bytes, const std::string& number)
{
    std::size_t found = std::string::npos;
    const std::regex header("xref\\s+([0-9]+) ([0-9]+)\\s+");
    for (std::sregex_iterator it(bytes.begin(), bytes.end(), header), end; it != end; ++it) {
        const long first = std::stol((*it)[1].str()), count = std::stol((*it)[2].str());
        const long n = std::stol(number);
        if (n >= first && n < first + count)
            found = static_cast<std::size_t>(it->position(0) + it->length(0)) + 20 * static_cast<std::size_t>(n - first);
    }
    return found;
}

std::string Replaced(std::string bytes, const std::string& from, const std::string& to)
{
    const std::size_t at = bytes.rfind(from);
    EXPECT_NE(std::string::npos, at) << from;
    if (at != std::string::npos)
        bytes.replace(at, from.size(), to);
    return bytes;
}

TEST_F(DamagedFileTest, OneByteOfDamageCostsNoPageAndTheSaveKeepsThem)
{
    struct Case {
        const char* name;
        bool linearized;
        std::function<std::string(const std::string&)> damage;
    };
    const Case cases[] = {
        // One digit of the page tree root's table line is no digit.
        {"bad digit in a table line", false,
         [](const std::string& b) {
             std::string d = b;
             d[TableLine(b, Named(b, "Pages")) + 5] = 'x';
             return d;
         }},
        {"bad digit in the main table of a linearized file", true,
         [](const std::string& b) {
             std::string d = b;
             d[TableLine(b, Named(b, "Pages")) + 5] = 'x';
             return d;
         }},
        // The table says the page tree root is free.
        {"page tree root free in the table", false,
         [](const std::string& b) {
             std::string d = b;
             d[TableLine(b, Named(b, "Pages")) + 17] = 'f';
             return d;
         }},
        {"root names no object", false,
         [](const std::string& b) { return Replaced(b, "/Root " + Named(b, "Root") + " 0 R", "/Root 999 0 R"); }},
        {"root names the information dictionary", false,
         [](const std::string& b) {
             return Replaced(b, "/Root " + Named(b, "Root") + " 0 R", "/Root " + Named(b, "Info") + " 0 R");
         }},
        {"root is a number", false,
         [](const std::string& b) { return Replaced(b, "/Root " + Named(b, "Root") + " 0 R", "/Root 1"); }},
        {"root is a dictionary", false,
         [](const std::string& b) { return Replaced(b, "/Root " + Named(b, "Root") + " 0 R", "/Root << >>"); }},
        {"trailer without its end", false,
         [](const std::string& b) {
             std::string d = b;
             const std::size_t end = d.find(">>", d.rfind("trailer"));
             d.replace(end, 2, "  ");
             return d;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string fixture = Fixture(c.linearized);
        const std::string damaged = c.damage(fixture);
        ASSERT_NE(fixture, damaged);
        Document::Ptr doc;
        try {
            doc = OpenBytes(damaged, 0, "damaged.pdf");
        } catch (const CEL::Errors& errors) {
            ADD_FAILURE() << "refused: " << (errors.empty() ? std::string() : errors.back().GetCode());
            continue;
        }
        EXPECT_EQ(kPages, doc->GetPagesNum());
        doc->SetTitle(u"Edited");
        doc->Save(nullptr);
        doc.reset();
        const std::string path = FilePath("damaged.pdf");
        EXPECT_EQ(std::to_string(kPages), RunCommand("qpdf --show-npages " + path + " 2>/dev/null | tr -d '\\n'"));
        EXPECT_NE(std::string::npos, RunCommand("pdfinfo " + path + " 2>/dev/null").find("Edited"));
        doc = OpenBytes(ReadFile(path), 0, "again.pdf");
        EXPECT_EQ(kPages, doc->GetPagesNum());
    }
}

// How badly qpdf --check finds a file: 0 clean, 1 warnings, 2 errors.
int QpdfFindings(const std::string& path)
{
    bool ok = false;
    const std::string output = Qpdf("--check " + path, &ok);
    if (ok && output.find("No syntax or stream encoding errors") != std::string::npos)
        return 0;
    return output.find("ERROR") != std::string::npos || output.find("errors detected") != std::string::npos ? 2 : 1;
}

// The object `number` as written in the classic file, from its header to
// its "endobj".
std::string ObjectText(const std::string& bytes, const std::string& number)
{
    const std::size_t at = bytes.find("\n" + number + " 0 obj");
    EXPECT_NE(std::string::npos, at) << number;
    return at == std::string::npos ? std::string() : bytes.substr(at + 1, bytes.find("endobj", at) - at - 1);
}

// Damage that leaves an object unreadable or the trailer naming an object
// the file lacks: each file that opens saves, into a new file and in place,
// and opens again with the pages it had, qpdf finding no more wrong with it
// than with the damaged file. An object that cannot be read is written as
// it was read, its bytes and its references kept: a rewritten page keeps
// the content stream whose dictionary does not parse (not null in
// /Contents), where a save dropped it before.
TEST_F(DamagedFileTest, WhatCannotBeReadIsSavedAsItWasRead)
{
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> damage;
        // The first content stream is the one damaged, and kept.
        bool content;
    };
    // The first page's content stream, its dictionary broken by a hex
    // string that never ends; the page names it directly or in an array.
    const auto contents = [](const std::string& b) {
        std::smatch m;
        EXPECT_TRUE(std::regex_search(b, m, std::regex("/Contents \\[?([0-9]+) 0 R")));
        return m[1].str();
    };
    const auto brokenContent = [&](const std::string& b, bool array) {
        const std::string number = contents(b);
        const std::string object = ObjectText(b, number);
        std::string broken = object;
        broken.replace(broken.find("/Length"), 7, "/X <01 /Length");
        std::string d = Replaced(b, object, broken);
        if (array)
            d = Replaced(d, "/Contents " + number + " 0 R", "/Contents [" + number + " 0 R]");
        return d;
    };
    const Case cases[] = {
        {"information dictionary free in the table",
         [](const std::string& b) {
             std::string d = b;
             d[TableLine(b, Named(b, "Info")) + 17] = 'f';
             return d;
         },
         false},
        // A header before 1.4, whose version no catalog overrides: the file
        // opens without one.
        {"catalog lost, no information dictionary",
         [](const std::string& b) {
             const std::string root = Named(b, "Root");
             std::string d = Replaced(b, "\n" + root + " 0 obj", "\n" + root + " 0 xxx");
             d.replace(5, 3, "1.3");
             return Replaced(d, "/Info " + Named(b, "Info") + " 0 R", std::string(8 + Named(b, "Info").size(), ' '));
         },
         false},
        {"content stream unreadable, named directly", [&](const std::string& b) { return brokenContent(b, false); },
         true},
        {"content stream unreadable, in an array", [&](const std::string& b) { return brokenContent(b, true); },
         true},
        // An object whose value is a reference, which no object may be
        // written with.
        {"object that is a reference",
         [&](const std::string& b) {
             const std::string object = ObjectText(b, contents(b));
             return Replaced(b, object, object.substr(0, object.find(" obj") + 5) + Named(b, "Root") + " 0 R\n");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string damaged = c.damage(Fixture(false));
        WriteFile(FilePath("damaged.pdf"), damaged);
        const int findings = QpdfFindings(FilePath("damaged.pdf"));
        // Saved as it opened into a new file, and in place after an edit.
        const std::string copy = FilePath("copy.pdf");
        std::remove(copy.c_str());
        std::uint32_t pages = 0;
        for (const bool edit : {false, true}) {
            Document::Ptr doc;
            EXPECT_EQ("", LastCode([&] { doc = OpenBytes(damaged, 0, "in.pdf"); }));
            if (!doc)
                break;
            pages = doc->GetPagesNum();
            EXPECT_EQ("", LastCode([&] {
                          if (edit) {
                              doc->SetTitle(u"Edited");
                              doc->Save(nullptr);
                          } else {
                              doc->SaveTo(FileStream(copy, true), nullptr);
                          }
                      }));
        }
        for (const std::string& path : {copy, FilePath("in.pdf")}) {
            SCOPED_TRACE(path);
            const std::string saved = ReadFile(path);
            Document::Ptr again;
            EXPECT_EQ("", LastCode([&] { again = OpenBytes(saved, 0, "again.pdf"); }));
            if (again) {
                EXPECT_EQ(pages, again->GetPagesNum());
            }
            EXPECT_LE(QpdfFindings(path), findings) << Qpdf("--check " + path);
            if (c.content) {
                const std::string object = ObjectText(damaged, contents(damaged));
                EXPECT_NE(std::string::npos, saved.find(object.substr(object.find(" obj") + 5))) << object;
                // Some page still names it (as mutool shows the page objects).
                const std::string shown = RunCommand("qpdf --show-pages " + path + " 2>/dev/null");
                std::string pageObjects;
                const std::regex page("page [0-9]+: ([0-9]+) 0 R");
                for (std::sregex_iterator it(shown.begin(), shown.end(), page), end; it != end; ++it)
                    pageObjects += RunCommand("mutool show " + path + " " + (*it)[1].str() + " 2>/dev/null");
                EXPECT_TRUE(std::regex_search(pageObjects, std::regex("/Contents \\[? ?" + contents(damaged) + " 0 R")))
                    << pageObjects;
            }
        }
    }
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
