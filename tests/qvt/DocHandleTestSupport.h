#pragma once
// Documents for the document-function tests that start from the document
// layer: the library started per test, documents opened from files of a
// scratch folder and handed out as document handles.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "QvtTestSupport.h"
#include "pdl/cos/DocumentTestSupport.h"
#include "pdl/dal/document/Document.h"
#include "pdl/io/File.h"
#include "pdl/io/IoTestSupport.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"

namespace QvtTest {

class DocHandleTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(QVTInitialize(), nullptr); }
    void TearDown() override
    {
        m_Handles.clear();
        QVTUninitialize();
    }

    std::string FilePath(const std::string& name) const { return (m_Files.Path() / name).string(); }

    // The document of `bytes`, written to a file of the scratch folder and
    // opened from it for update; the handle is closed at the end of the test.
    QVTDocument Open(const std::string& bytes, const std::string& name = "doc.pdf")
    {
        using namespace Talvorennick;
        PDL::COS::Testing::WriteFile(FilePath(name), bytes);
        const std::string path = FilePath(name);
        PDL::IO::Stream::Ptr stream(new PDL::IO::File(std::wstring(path.begin(), path.end()), false, false));
        boost::shared_ptr<PDL::DAL::Document> document(
            new PDL::DAL::Document(stream, PDL::COS::SecurityHandler::Ptr(), PDL::DAL::DocumentOptions(), nullptr));
        return Keep(QVT::Release(std::unique_ptr<QVT::Document>(new QVT::Document(nullptr, document))));
    }

    static Talvorennick::PDL::DAL::Document& Doc(QVTDocument document)
    {
        return *Talvorennick::QVT::Cast<Talvorennick::QVT::Document>(document).m_Document;
    }

    QVTHandle Keep(QVTHandle handle)
    {
        m_Handles.emplace_back(handle);
        return handle;
    }

    Talvorennick::PDL::Testing::ScratchDir m_Files;
    std::vector<Owned> m_Handles;
};

} // namespace QvtTest
