#pragma once
// The frame of the action tests: a document opened from fixture text (the
// first action as object 10), its action dictionaries by number, what an
// action writes, and a count of the warnings the library reports.
#include <string>

#include "pdl/adp/TypedValuesSupport.h"
#include "pdl/adp/document/Document.h"
#include "pdl/cos/WarningHandler.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/actions/Action.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {

class WarningCounter : public COS::WarningHandler {
public:
    void OnWarnings(const CEL::Errors& warnings) override { count += warnings.size(); }
    std::size_t count = 0;
};

class ActionTestBase : public DalTest {
protected:
    COS::WarningHandler* WarningSink() override { return &m_Warnings; }
    void TearDown() override
    {
        m_Doc.reset();
        DalTest::TearDown();
    }

    // Opens the text as a new file.
    void LoadText(const std::string& pdf) { m_Doc = OpenBytes(pdf, 0, "in" + std::to_string(++m_Loads) + ".pdf"); }
    Action::DictionaryPtr Dictionary(COS::ObjNo number = 10)
    {
        return Action::DictionaryPtr(m_Doc->GetCore()->DocumentADP.GetObjectPtr(COS::ObjID(number, 0)));
    }
    Action::Ptr Read(COS::ObjNo number = 10) { return Action::Create(Dictionary(number), m_Doc->GetCore()); }
    static std::string Written(const Action& action)
    {
        return ADP::Testing::Text(action.MakeADPObject()->SaveSerialize());
    }
    static std::string Canon(const std::string& text) { return ADP::Testing::Canon(text); }

    Document::Ptr m_Doc;
    WarningCounter m_Warnings;
    int m_Loads = 0;
};

} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
