// The open action of a document through the C interface.
#include <memory>
#include <string>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "DocTestSupport.h"
#include "QvtTestSupport.h"
#include "pdl/dal/actions/Action.h"
#include "pdl/dal/actions/Destination.h"
#include "pdl/dal/document/Document.h"
#include "pdl/io/File.h"
#include "pdl/io/IoTestSupport.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"

using namespace Talvorennick;
using QvtTest::BadCast;
using QvtTest::Code;
using QvtTest::Owned;
using QvtTest::PdlWrongParam;
using QvtTest::WrongParam;
namespace DAL = PDL::DAL;

namespace {

// Tests set the open action through the C interface and compare what Read() makes of it, as one
// string. The library object is kept beside the handle to build destinations on its core and to
// set actions directly.
class QvtDocOpenAction : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QVTInitialize(), nullptr);
        m_Document = DAL::Document::Ptr(new DAL::Document(DAL::DocumentOptions()));
        // Gives the tests a page 2 to point at, so that a result of "page 2" cannot be mistaken
        // for a default first page.
        m_Document->AddPage(2);
        m_Handle.reset(QVT::ToHandle(new QVT::Document(nullptr, m_Document)));
    }
    void TearDown() override
    {
        m_Handle.reset();
        m_Document.reset();
        QVTUninitialize();
    }

    // The destination belongs to whichever document m_Document holds at the time of the call. A
    // remote one is built on the same core and is there to be refused.
    DAL::Destination::Ptr PageDestination(std::uint32_t pageNo, bool remote = false) const
    {
        return DAL::Destination::Ptr(new DAL::Destination(m_Document->GetCore(), remote, pageNo, false));
    }
    static Owned DestinationHandle(DAL::Destination::Ptr destination)
    {
        return Owned(QVT::ToHandle(new QVT::Destination(destination)));
    }

    // The open action read through the C interface, in words.
    std::string Read()
    {
        // Turns the result into a single string: "page 2" for a destination, "action 0" for a
        // go-to action, "none" when both outputs are null, "error" and the code when the call
        // fails.
        QVTDestination destination = nullptr;
        QVTAction action = nullptr;
        Owned error(QVTDocGetOpenAction(m_Handle.get(), &destination, &action));
        if (error)
            return "error " + std::to_string(Code(error.get()));
        // Both outputs are owned before any return below, so each path closes them. The returned
        // text is built before that happens.
        Owned ownedDestination(destination), ownedAction(action);
        // A document has one open action, so getting both is reported as a result of its own and
        // fails the comparison instead of hiding behind the destination.
        if (destination && action)
            return "both";
        if (destination)
            return "page " + std::to_string(QVT::Cast<QVT::Destination>(destination).m_Destination->GetPageNo());
        if (action)
            return "action " + std::to_string(static_cast<unsigned>(QVT::Cast<QVT::Action>(action).m_Action->GetType()));
        return "none";
    }

    PDL::Testing::ScratchDir m_Files;
    DAL::Document::Ptr m_Document;
    Owned m_Handle;
};

TEST_F(QvtDocOpenAction, SetsReadsAndRemoves)
{
    // A new document has none, and both outputs are cleared.
    QVTDestination destination = reinterpret_cast<QVTDestination>(1);
    // Starting from a non-null value, a null afterwards proves that the call wrote the output.
    QVTAction action = reinterpret_cast<QVTAction>(1);
    EXPECT_EQ(nullptr, QVTDocGetOpenAction(m_Handle.get(), &destination, &action));
    EXPECT_EQ(nullptr, destination);
    EXPECT_EQ(nullptr, action);

    Owned target = DestinationHandle(PageDestination(2));
    EXPECT_EQ(nullptr, QVTDocSetOpenAction(m_Handle.get(), target.get(), nullptr));
    EXPECT_EQ("page 2", Read());

    // Setting an action replaces the destination set before: Read() would say "both" or "page 2"
    // if that one were still there.
    Owned goTo(QVT::ToHandle(new QVT::Action(DAL::Action::Ptr(new DAL::GoToAction(m_Document->GetCore(), PageDestination(1))))));
    EXPECT_EQ(nullptr, QVTDocSetOpenAction(m_Handle.get(), nullptr, goTo.get()));
    EXPECT_EQ("action 0", Read());

    // Null for both arguments is the accepted way to remove the open action, not a wrong
    // parameter.
    EXPECT_EQ(nullptr, QVTDocSetOpenAction(m_Handle.get(), nullptr, nullptr));
    EXPECT_EQ("none", Read());
}

TEST_F(QvtDocOpenAction, ReadsTheOpenActionOfASavedFile)
{
    m_Document->SetOpenAction(PageDestination(2));
    const std::wstring path = (m_Files.Path() / "saved.pdf").wstring();
    m_Document->SaveTo(PDL::IO::Stream::Ptr(new PDL::IO::File(path, true, false)), nullptr);
    m_Document = DAL::Document::Ptr(new DAL::Document(PDL::IO::Stream::Ptr(new PDL::IO::File(path, false, true)),
                                                      PDL::COS::SecurityHandler::Ptr(), DAL::DocumentOptions(),
                                                      nullptr));
    // The old handle still holds the document that was saved. Without a new one, Read() would
    // report the open action from memory and the file would go untested.
    m_Handle.reset(QVT::ToHandle(new QVT::Document(nullptr, m_Document)));
    EXPECT_EQ("page 2", Read());
}

TEST_F(QvtDocOpenAction, Refusals)
{
    Owned target = DestinationHandle(PageDestination(1));
    Owned remote = DestinationHandle(PageDestination(1, true));
    Owned string(QVT::ToHandle(new QVT::String(L"not a document")));
    // These marker values must survive the refused calls; they are compared again after the loop
    // and are not real handles to close.
    QVTDestination destination = reinterpret_cast<QVTDestination>(1);
    QVTAction action = reinterpret_cast<QVTAction>(1);
    // The calls run while the array is being filled, in the order written, and all of them are
    // done before the first code is checked. Each error stays a raw handle until the loop takes
    // it.
    const struct {
        const char* what;
        QVTError error;
        int code;
    } cases[] = {
        {"get, no document", QVTDocGetOpenAction(nullptr, &destination, &action), WrongParam},
        {"get, no destination pointer", QVTDocGetOpenAction(m_Handle.get(), nullptr, &action), WrongParam},
        {"get, no action pointer", QVTDocGetOpenAction(m_Handle.get(), &destination, nullptr), WrongParam},
        {"get, not a document", QVTDocGetOpenAction(string.get(), &destination, &action), BadCast},
        {"set, no document", QVTDocSetOpenAction(nullptr, target.get(), nullptr), WrongParam},
        // Both given is refused before the document handle is looked at.
        {"set, both", QVTDocSetOpenAction(string.get(), target.get(), string.get()), WrongParam},
        {"set, not a destination", QVTDocSetOpenAction(m_Handle.get(), string.get(), nullptr), BadCast},
        {"set, not an action", QVTDocSetOpenAction(m_Handle.get(), nullptr, string.get()), BadCast},
        {"set, remote destination", QVTDocSetOpenAction(m_Handle.get(), remote.get(), nullptr), PdlWrongParam},
    };
    for (const auto& c : cases) {
        // Taking the error here closes it at the end of each pass, also when the expectation
        // fails.
        Owned error(c.error);
        EXPECT_EQ(c.code, Code(error.get())) << c.what;
    }
    // Failed calls wrote nothing and changed nothing.
    EXPECT_EQ(reinterpret_cast<QVTDestination>(1), destination);
    EXPECT_EQ(reinterpret_cast<QVTAction>(1), action);
    EXPECT_EQ("none", Read());
}

// A destination or action read from another document names that document's
// objects: refused, also once that document is closed.
TEST_F(QvtDocOpenAction, RefusesWhatAnotherDocumentHolds)
{
    DAL::Document::Ptr other(new DAL::Document(DAL::DocumentOptions()));
    other->AddPage(1);
    Owned otherHandle(QVT::ToHandle(new QVT::Document(nullptr, other)));
    // Reads the other document's current open action and returns both outputs as owned handles.
    // The half a caller does not move out is closed with the temporary pair.
    const auto readOther = [&] {
        QVTDestination destination = nullptr;
        QVTAction action = nullptr;
        EXPECT_EQ(nullptr, QVTDocGetOpenAction(otherHandle.get(), &destination, &action));
        return std::make_pair(Owned(destination), Owned(action));
    };
    other->SetOpenAction(DAL::Destination::Ptr(new DAL::Destination(other->GetCore(), false, 2, false)));
    Owned foreignDestination = readOther().first;
    // Replaces the destination just read. The document holds one open action at a time, so each
    // kind has to be read right after it is set.
    other->SetOpenAction(DAL::Action::Ptr(
        new DAL::GoToAction(other->GetCore(), DAL::Destination::Ptr(new DAL::Destination(other->GetCore(), false, 1, false)))));
    Owned foreignAction = readOther().second;
    // A null handle would turn the calls below into the one that removes the open action, which
    // succeeds, so nothing would be tested.
    ASSERT_TRUE(foreignDestination && foreignAction);
    // The foreign handles stay open while their document goes, so the refusal cannot depend on it
    // still being there.
    otherHandle.reset();
    other.reset();

    Owned viaDestination(QVTDocSetOpenAction(m_Handle.get(), foreignDestination.get(), nullptr));
    EXPECT_EQ(PdlWrongParam, Code(viaDestination.get()));
    Owned viaAction(QVTDocSetOpenAction(m_Handle.get(), nullptr, foreignAction.get()));
    EXPECT_EQ(PdlWrongParam, Code(viaAction.get()));
    EXPECT_EQ("none", Read());
}

// Based on DocTest for its helpers that alter, open and save files; the fixture above builds its
// document in memory.
class QvtDocOpenActionFile : public QvtTest::DocTest {};

// A launch action read from a file and set again: what the typed action does
// not model (/Mac, /Unix) is written back as read.
TEST_F(QvtDocOpenActionFile, LaunchParametersOfOtherSystemsSurviveARewrite)
{
    const std::string launch = "<< /S /Launch /F (app) /Mac (m) /Unix << /F (u) /P (-x) >> >>";
    // The replacement repeats the catalog's type line and adds the action after it, so the rest of
    // the dictionary stays as it was.
    const std::string path =
        AlteredFile("launch.pdf", {{"  /Type /Catalog\n", "  /Type /Catalog\n  /OpenAction " + launch + "\n"}});
    Owned document = Open(path);
    QVTDestination destination = nullptr;
    QVTAction action = nullptr;
    ASSERT_EQ(nullptr, QVTDocGetOpenAction(document.get(), &destination, &action));
    // Owned before the assertions, which leave the test at once when they fail.
    Owned ownedAction(action);
    ASSERT_EQ(nullptr, destination);
    ASSERT_NE(nullptr, action);
    // Unlike a foreign action, one read from this same document is accepted when set again.
    ASSERT_EQ(nullptr, QVTDocSetOpenAction(document.get(), nullptr, action));
    const std::string saved = SaveCopy(document.get(), "saved.pdf");
    // The catalog is found by following Root from the trailer, so the test does not depend on the
    // object number it gets when saved.
    const std::string catalog = QvtTest::QpdfObject(saved, QvtTest::Referenced(QvtTest::QpdfObject(saved, "trailer"), "Root"));
    EXPECT_NE(catalog.find("/Mac (m)"), std::string::npos) << catalog;
    EXPECT_NE(catalog.find("/Unix << /F (u) /P (-x) >>"), std::string::npos) << catalog;
}

} // namespace
