// Files of other writers through the C interface: the action of every link
// (reached through the document layer, as the C interface has no link
// functions yet) has the type of its /S as qpdf shows it, and a URI comes
// back as stored; every listed named destination leads to the page that
// pdfinfo shows for it.
#include <regex>
#include <sstream>
#include <vector>
#include <string>

#include <boost/pointer_cast.hpp>
#include <gtest/gtest.h>

#include "DocTestSupport.h"
#include "QvtTestSupport.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/actions/Action.h"
#include "pdl/dal/annotations/Link.h"
#include "pdl/dal/document/Document.h"
#include "pdl/io/File.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

namespace QvtTest {
namespace {

// The names of the PDF action types in the order of QVTActionGetType.
const char* const kTypeNames[] = {"GoTo",      "GoToR",       "GoToE",    "Launch",     "Thread",     "URI",
                                  "Sound",     "Movie",       "Hide",     "Named",      "SubmitForm", "ResetForm",
                                  "ImportData", "JavaScript", "SetOCGState", "Rendition", "Trans",    "GoTo3DView"};

class QvtLinkActionTypes : public DocTest {};

class QvtOtherWriters : public DocTest {};

// Files of other writers: every listed name is found and leads to the page
// that pdfinfo shows for it.
TEST_F(QvtOtherWriters, NamedDestinationsLeadToThePagesPdfinfoShows)
{
    for (const char* file : {"pdfium-named-dests.pdf", "pdfium-named-dests-old-style.pdf"}) {
        SCOPED_TRACE(file);
        const std::string path = TestData(file);
        std::stringstream lines(Shell("pdfinfo -dests " + Quote(path) + " 2>/dev/null"));
        std::string line;
        std::getline(lines, line);
        std::vector<std::pair<std::wstring, int>> expected;
        while (std::getline(lines, line)) {
            const std::size_t open = line.find('"');
            ASSERT_NE(std::string::npos, open) << line;
            const std::string name = line.substr(open + 1, line.rfind('"') - open - 1);
            expected.emplace_back(std::wstring(name.begin(), name.end()), std::atoi(line.c_str()));
        }
        Owned document = Open(path);
        QVTMemory memory = nullptr;
        ASSERT_EQ(Failure(QVTDocGetAllDestsNames(document.get(), &memory)), "");
        const std::vector<std::wstring> listed = TakeNames(memory);
        std::vector<std::wstring> names;
        for (const auto& e : expected)
            names.push_back(e.first);
        EXPECT_EQ(names, listed);
        for (const auto& e : expected) {
            QVTDestination destination = nullptr;
            QVTAction action = nullptr;
            ASSERT_EQ(Failure(QVTDocGetDest(document.get(), e.first.c_str(), &destination, &action)), "");
            Owned ownedDestination(destination), ownedAction(action);
            ASSERT_TRUE(destination);
            QVTPage page = nullptr;
            int pageNo = -1, fit = -1;
            double l, b, r, t, z;
            ASSERT_EQ(Failure(QVTDestGetTarget(destination, &page, &pageNo, &fit, &l, &b, &r, &t, &z)), "");
            Owned ownedPage(page);
            ASSERT_TRUE(page);
            EXPECT_EQ(std::uint32_t(e.second), Talvorennick::QVT::Cast<Talvorennick::QVT::Page>(page).m_Page->GetPageNo());
        }
    }
    // Damaged entries are not found, and do not hide the others; a page
    // given by number is read, though it is not listed.
    Owned document = Open(TestData("pdfium-named-dests.pdf"));
    QVTDestination destination = nullptr;
    QVTAction action = nullptr;
    for (const wchar_t* damaged : {L"WrongKey", L"WrongType"})
        EXPECT_EQ(3006, Take(QVTDocGetDest(document.get(), damaged, &destination, &action)).code);
    ASSERT_EQ(Failure(QVTDocGetDest(document.get(), L"First", &destination, &action)), "");
    Owned first(destination);
    EXPECT_NE(nullptr, destination);
}


TEST_F(QvtLinkActionTypes, EveryLinkActionHasTheTypeOfItsS)
{
    int links = 0;
    for (const char* file : {"pdfjs-standard-fonts.pdf", "pdfjs-pdkids-openoffice-links.pdf"}) {
        SCOPED_TRACE(file);
        const std::string path = TestData(file);
        const DAL::Document::Ptr document(new DAL::Document(
            PDL::IO::Stream::Ptr(new PDL::IO::File(std::wstring(path.begin(), path.end()), false, true)),
            PDL::COS::SecurityHandler::Ptr(), DAL::DocumentOptions(), nullptr));
        for (std::uint32_t n = 1; n <= document->GetPagesNum(); ++n) {
            for (const auto& annotation : document->GetPage(n)->GetRootAnnotations()) {
                const auto link = boost::dynamic_pointer_cast<DAL::Link>(annotation);
                if (!link)
                    continue;
                const DAL::Action::Ptr held = link->GetAction();
                if (!held)
                    continue;
                ++links;
                // /S as qpdf shows it, /A followed when it is a reference.
                std::string shown = QpdfObject(path, std::to_string(link->GetAnnotADP().GetObjID().objNo));
                const std::string reference = Referenced(shown, "A");
                if (!reference.empty())
                    shown = QpdfObject(path, reference);
                else
                    shown = shown.substr(shown.find("/A <<"));
                std::smatch s;
                ASSERT_TRUE(std::regex_search(shown, s, std::regex("/S /(\\w+)"))) << shown;

                Owned action(Talvorennick::QVT::ToHandle(new Talvorennick::QVT::Action(held)));
                int type = -1;
                ASSERT_EQ(Failure(QVTActionGetType(action.get(), &type)), "");
                ASSERT_GE(type, 0);
                ASSERT_LT(type, 18);
                EXPECT_EQ(s[1].str(), kTypeNames[type]);
                if (type == 5) {
                    // The literal string without delimiters and escapes.
                    const std::string literal = StringEntry(shown, "URI");
                    ASSERT_GE(literal.size(), 2u) << shown;
                    std::string stored;
                    for (std::size_t i = 1; i + 1 < literal.size(); ++i)
                        stored += literal[i] == '\\' ? literal[++i] : literal[i];
                    QVTString text = nullptr;
                    ASSERT_EQ(Failure(QVTURIActionGetURI(action.get(), &text)), "");
                    const std::wstring got = TakeText(text);
                    EXPECT_EQ(stored, std::string(got.begin(), got.end()));
                }
            }
        }
    }
    EXPECT_GE(links, 2);
}

} // namespace
} // namespace QvtTest
