#pragma once
// A new document with a small form for the tests of actions over fields: one
// page with the text fields "name" and "city", the check box "agree" and the
// push button "go", all made through the C interface.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DocTestSupport.h"
#include "QvtTestSupport.h"
#include "pdl/dal/forms/FormField.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"
#include "qvt/include/qvt.h"

namespace QvtTest {

// A call of a creating function and what it must give: "ok", or the code and
// data that Result shows.
struct CreationCase {
    const char* name;
    std::function<QVTError()> call;
    const char* outcome;
};

// Runs each case; the calls write their action to `action`, which must be
// set exactly on success.
inline void RunCreationCases(const std::vector<CreationCase>& cases, QVTHandle& action)
{
    for (const CreationCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.outcome, Result(c.call()));
        EXPECT_EQ(std::string(c.outcome) == "ok", action != nullptr);
        QVTCloseHandle(action);
        action = nullptr;
    }
}

class FormDocTest : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        m_Doc = NewDoc();
        QVTPage page = nullptr;
        ASSERT_EQ(Failure(QVTDocCreatePage(m_Doc.get(), 1, &page)), "");
        m_Page.reset(page);
        m_Name = Field(QVTPageCreateTextBoxField(m_Page.get(), L"name", 10, 10, 100, 30, &m_Raw));
        m_City = Field(QVTPageCreateTextBoxField(m_Page.get(), L"city", 10, 40, 100, 60, &m_Raw));
        m_Agree = Field(QVTPageCreateCheckBoxField(m_Page.get(), L"agree", nullptr, 10, 70, 30, 90, &m_Raw));
        m_Go = Field(QVTPageCreatePushButtonField(m_Page.get(), L"go", 10, 100, 60, 120, &m_Raw));
    }
    void TearDown() override
    {
        m_Go.reset();
        m_Agree.reset();
        m_City.reset();
        m_Name.reset();
        m_Page.reset();
        m_Doc.reset();
        DocTest::TearDown();
    }

    static Owned NewDoc()
    {
        QVTDocument document = nullptr;
        EXPECT_EQ(Failure(QVTDocCreate(nullptr, 0, 0, &document)), "");
        return Owned(document);
    }
    // The field a creating call made.
    Owned Field(QVTError error)
    {
        EXPECT_EQ(Failure(error), "");
        return Owned(m_Raw);
    }
    // A text field "name" of a new document, kept open by `other`.
    Owned ForeignField(Owned& other)
    {
        other = NewDoc();
        QVTPage page = nullptr;
        EXPECT_EQ(Failure(QVTDocCreatePage(other.get(), 1, &page)), "");
        Owned ownedPage(page);
        return Field(QVTPageCreateTextBoxField(page, L"name", 10, 10, 100, 30, &m_Raw));
    }
    // The object number of the widget behind a field handle.
    static unsigned long WidgetNumber(QVTField field)
    {
        return Talvorennick::QVT::Cast<Talvorennick::QVT::Field>(field).m_Field->GetWidgetADP().GetObjID().objNo;
    }

    QVTHandle m_Raw = nullptr;
    Owned m_Doc;
    Owned m_Page;
    Owned m_Name;
    Owned m_City;
    Owned m_Agree;
    Owned m_Go;
};

} // namespace QvtTest
