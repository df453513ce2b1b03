// Typed classes declared in one line and a schema: defaults, enumerations
// that keep unknown names, required keys with their own codes, groups gated
// by a subtype, /Type rules that differ between Create and the parser,
// alternatives mixing plain values and handles, objects that are a
// dictionary or a stream, containers held by value, and damaged values that
// leave their holder loadable.
#include <string>
#include <vector>

#include "pdl/adp/TestTypedClasses.h"
#include "pdl/adp/TypedValuesSupport.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::Memory::SwapablePtr;

namespace {

class TypedClasses : public TypedValuesTest {};

struct Case {
    const char* read;
    // What SaveSerialize writes, or the code the parser throws.
    const char* written;
};

TEST_F(TypedClasses, GroupsDefaultsEnumerationsAndRequiredKeys)
{
    const Case cases[] = {
        // /Type first, members in schema order, then what no row models.
        {"<< /Zed 1 /S /F /F 120 /Type /MediaOffset >>", "<< /Type /MediaOffset /S /F /F 120 /Zed 1 >>"},
        // The entry of another subtype's group is kept, not read.
        {"<< /S /T /T 12.5 /F 3 >>", "<< /Type /MediaOffset /S /T /T 12.5 /F 3 >>"},
        // A default is left out; another value is written.
        {"<< /S /M /M (mark) /BPS 8 >>", "<< /Type /MediaOffset /S /M /M (mark) >>"},
        {"<< /BPS 4 /S /F >>", "<< /Type /MediaOffset /S /F /BPS 4 >>"},
        // An unknown name is kept in its place; a value of another kind too.
        {"<< /Scale /Stretch /S /F /BPS /x >>", "<< /Type /MediaOffset /S /F /BPS /x /Scale /Stretch >>"},
        {"<< /S /F /Scale /Slice >>", "<< /Type /MediaOffset /S /F /Scale /Slice >>"},
        // Required keys with their own codes, an unknown required name.
        {"<< /F 1 >>", "PDL::ERR_PDF_RESOURCE_DAMAGED"},
        {"<< /S /T >>", "PDL::ERR_PDF_STRUCTURE"},
        {"<< /S /X >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /S (F) >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /Type /Other /S /F >>", "PDL::ERR_PDF_SYNTAX"},
    };
    for (const Case& c : cases) {
        std::string written;
        const std::string code = LastCode([&] { written = Text(Test_MediaOffset(Doc(), Obj(c.read)).SaveSerialize()); });
        EXPECT_EQ(code.empty() ? written : code, std::string(c.written).find("<<") == 0 ? Canon(c.written) : c.written)
            << c.read;
    }

    Test_MediaOffset offset(Doc(), Obj("<< /S /T /T 12.5 /F 3 /Scale /Meet >>"));
    EXPECT_EQ(offset.S, Test_MediaOffset::Subtype::T);
    EXPECT_EQ(offset.BitsPerSample, 8);
    EXPECT_EQ(offset.Scale, Test_MediaOffset::Fit::Meet);
    EXPECT_TRUE(offset.F.IsEmpty());
    // Switching the subtype writes the other group only; a member given a
    // value replaces what was kept under its key.
    offset.S = Test_MediaOffset::Subtype::F;
    offset.F = SwapablePtr<ADP::Integer>(new ADP::Integer(7));
    offset.Scale.reset();
    EXPECT_EQ(Text(offset.SaveSerialize()), Canon("<< /Type /MediaOffset /S /F /F 7 >>"));

    // A new object holds the defaults.
    EXPECT_EQ(Text(Test_MediaOffset().SaveSerialize()), Canon("<< /Type /MediaOffset /S /T >>"));
}

TEST_F(TypedClasses, TypeRulesOfCreateAndTheParserDiffer)
{
    // Create wants /Type; the parser takes a dictionary without it.
    EXPECT_TRUE(Test_MediaOffset::Create(Doc(), Obj("<< /S /F >>"), true).IsEmpty());
    EXPECT_FALSE(Test_MediaOffset::Create(Doc(), Obj("<< /Type /MediaOffset /S /F >>"), true).IsEmpty());
    EXPECT_TRUE(Test_MediaOffset::Create(Doc(), Obj("<< /Type /Other /S /F >>"), true).IsEmpty());
    EXPECT_EQ(Text(Test_MediaOffset(Doc(), Obj("<< /S /F >>")).SaveSerialize()),
              Canon("<< /Type /MediaOffset /S /F >>"));
    // A direct value Create takes is parsed at once: its errors pass on.
    EXPECT_EQ(LastCode([&] { Test_MediaOffset::Create(Doc(), Obj("<< /Type /MediaOffset >>"), true); }),
              "PDL::ERR_PDF_RESOURCE_DAMAGED");
}

TEST_F(TypedClasses, DamagedOptionalValuesLeaveTheHolderLoadable)
{
    const char* const text = "<< /Type /MediaOffset /S /F /Desc <FEFF00> /Rect [0 0 1 /x] /F 2 >>";
    const Test_MediaOffset offset(Doc(), Obj(text));
    EXPECT_TRUE(offset.Desc.IsEmpty());
    EXPECT_TRUE(offset.Rect.IsEmpty());
    EXPECT_FALSE(offset.F.IsEmpty());
    EXPECT_EQ(Text(offset.SaveSerialize()), Canon("<< /Type /MediaOffset /S /F /Desc <FEFF00> /Rect [0 0 1 /x] /F 2 >>"));
    const std::vector<std::string> expected = {"PDL::ERR_PDF_OBJECT_DAMAGED", "PDL::ERR_PDF_OBJECT_DAMAGED"};
    std::vector<std::string> reported;
    for (const std::string& code : m_Warnings.codes)
        if (code == "PDL::ERR_PDF_OBJECT_DAMAGED")
            reported.push_back(code);
    EXPECT_EQ(reported, expected);
    // Unreadable references met while resolving are reported too.
    m_Warnings.codes.clear();
    EXPECT_FALSE(ADP::ReadObject(Doc(), Obj("99 0 R"), false));
    EXPECT_EQ(m_Warnings.codes.size(), 1u);
    EXPECT_TRUE(Test_Function::Create(Doc(), Obj("99 0 R"), true).IsEmpty());
    EXPECT_EQ(m_Warnings.codes.size(), 2u);

    // A required value that fails still fails its holder.
    EXPECT_EQ(LastCode([&] { Test_Annotation(Doc(), Obj("<< /Subtype 5 >>")); }), "PDL::ERR_PDF_SYNTAX");
}

TEST_F(TypedClasses, DictionaryOrStream)
{
    const Test_Function exponential(Doc(), Obj("<< /FunctionType 2 /Domain [0 1] /C0 [0] /N 2 /Size [4] >>"));
    EXPECT_FALSE(exponential.m_IsStream);
    EXPECT_EQ(exponential.C0, std::vector<double>{0});
    EXPECT_TRUE(exponential.Size.empty());
    EXPECT_EQ(Text(exponential.SaveSerialize()),
              Canon("<< /FunctionType 2 /Domain [0 1] /C0 [0] /N 2 /Size [4] >>"));

    const COS::ObjectPtr stream(new COS::Object());
    stream->MakeStream("ab");
    stream->dictionary = Obj("<< /FunctionType 0 /Domain [0 1] /Size [2] >>")->dictionary;
    const Test_Function sampled(Doc(), stream);
    EXPECT_TRUE(sampled.m_IsStream);
    EXPECT_EQ(sampled.Size, std::vector<unsigned>{2});
    EXPECT_EQ(sampled.m_Data.Get(), "ab");
    EXPECT_EQ(Text(sampled.SaveSerialize()), "<< /FunctionType 0 /Domain [0 1] /Size [2] >> stream(ab)");

    const Test_Function stitching(
        Doc(), Obj("<< /FunctionType 3 /Domain [0 1] /Functions [<< /FunctionType 2 /Domain [0 1] >> 6 0 R] >>"));
    ASSERT_EQ(stitching.Functions.size(), 2u);
    EXPECT_EQ(stitching.Functions[0]->N, 1);
    EXPECT_TRUE(stitching.Functions[1].IsIndirect());

    EXPECT_TRUE(Test_Function::Create(Doc(), Obj("[0 1]"), true).IsEmpty());
    EXPECT_FALSE(Test_Function::Create(Doc(), Obj("14 0 R"), true).IsEmpty()); // a stream
    EXPECT_EQ(LastCode([&] { Test_Function(Doc(), Obj("<< /Domain [0 1] >>")); }), "PDL::ERR_PDF_OBJECT_DAMAGED");
}

TEST_F(TypedClasses, AlternativesMixPlainValuesAndHandles)
{
    const Case cases[] = {
        {"<< /TR /Identity >>", "<< /TR /Identity >>"},
        {"<< /TR << /FunctionType 2 /Domain [0 1] >> >>", "<< /TR << /FunctionType 2 /Domain [0 1] >> >>"},
        {"<< /TR 14 0 R >>", "<< /TR 14 0 R >>"},
        // A reference to a name: no function (resolve on), read as the name.
        {"<< /TR 8 0 R >>", "<< /TR /Name >>"},
        // Neither: kept as read.
        {"<< /TR 5 >>", "<< /TR 5 >>"},
        // With resolve on a reference to a name is no function: kept.
        {"<< /BG 8 0 R /BG2 1 >>", "<< /BG 8 0 R /BG2 1 >>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(Test_GState(Doc(), Obj(c.read)).SaveSerialize()), Canon(c.written)) << c.read;

    Test_GState state(Doc(), Obj("<< /TR /Identity /BG 14 0 R >>"));
    EXPECT_EQ(COS::NameConvert(*state.TR_Name), "Identity");
    EXPECT_TRUE(state.BG.IsIndirect());
    // The first member that holds a value is written.
    state.TR = SwapablePtr<Test_Function>(new Test_Function());
    EXPECT_EQ(Text(state.SaveSerialize()), Canon("<< /TR << /FunctionType 2 >> /BG 14 0 R >>"));
}

TEST_F(TypedClasses, ContainersHeldByValue)
{
    const Test_GState state(
        Doc(), Obj("<< /Fns << /b /Nm /a << /FunctionType 2 /Domain [0 1] >> /c 5 /d 14 0 R >> /D [[3 2] 1 [1]] >>"));
    EXPECT_EQ(state.Fns.EntriesA.size(), 2u); // a and the stream d
    EXPECT_EQ(state.Fns.EntriesB.size(), 1u);
    ASSERT_EQ(state.D.size(), 2u);
    EXPECT_FALSE(state.D[0].ObjectB.IsEmpty());
    EXPECT_TRUE(state.D[1].ObjectA.IsEmpty()); // a last element without its partner
    EXPECT_EQ(Text(state.SaveSerialize()),
              Canon("<< /Fns << /a << /FunctionType 2 /Domain [0 1] >> /d 14 0 R /b /Nm /c 5 >>"
                    " /D [[3 2] 1 [1]] >>"));

    ADP::Dictionary3<SwapablePtr<ADP::Rectangle>, SwapablePtr<ADP::Date>, SwapablePtr<ADP::Name> > three(
        Doc(), Obj("<< /r [0 0 1 1] /d 15 0 R /n /N /s (x) /q 9 0 R >>"));
    EXPECT_EQ(three.EntriesA.size(), 1u);
    EXPECT_EQ(three.EntriesB.size(), 1u);
    EXPECT_EQ(three.EntriesC.size(), 2u); // resolve off: an unread reference
    EXPECT_EQ(Text(three.SaveSerialize()), Canon("<< /r [0 0 1 1] /d 15 0 R /n /N /q 9 0 R /s (x) >>"));
}

// A dictionary counting how often the document asks for its changed form.
class SavedDict : public ADP::Testing::TestDict {
public:
    using TestDict::TestDict;
    static int saves;
    COS::ObjectPtr SaveSerialize() const override
    {
        ++saves;
        return TestDict::SaveSerialize();
    }
    static SwapablePtr<SavedDict> Create(ADP::Document& document, const COS::ConstObjectPtr& object, bool resolve)
    {
        return ADP::CreateHandle<SavedDict>(document, object, resolve, COS::Object::Dictionary);
    }
};
int SavedDict::saves = 0;

// Both classes that read a referenced value to decide on it get the one
// form read: a changed object is written out once per entry, not per class.
TEST_F(TypedClasses, AnEntryOfThreeClassesIsReadOnce)
{
    SwapablePtr<SavedDict> target(Doc().GetObjectPtr(COS::ObjID(kDictionary, 0)));
    target.MarkModified();
    target->Set("Count", 3);
    SavedDict::saves = 0;
    const ADP::Dictionary3<SwapablePtr<ADP::Rectangle>, SwapablePtr<SavedDict>, SwapablePtr<ADP::Name> > three(
        Doc(), Obj("<< /d " + std::to_string(kDictionary) + " 0 R >>"));
    EXPECT_EQ(three.EntriesA.size(), 0u);
    ASSERT_EQ(three.EntriesB.size(), 1u);
    EXPECT_EQ(SavedDict::saves, 1);
    EXPECT_EQ(three.EntriesB.at("d").GetObjID(), COS::ObjID(kDictionary, 0));
}

} // namespace

} // namespace QVT_UNITY_ID
