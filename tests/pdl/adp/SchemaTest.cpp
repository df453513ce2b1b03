// The typed-object pattern as the typed classes follow it: members read and
// checked from their declared keys, written back, and every entry the class
// does not model (or could not read) kept unchanged.
#include <set>
#include <string>

#include "pdl/adp/Schema.h"
#include "pdl/adp/TestTypedClasses.h"
#include "pdl/adp/TypedValuesSupport.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::Memory::SwapablePtr;

namespace {

class Pattern : public TypedValuesTest {};

typedef SwapablePtr<Test_Annotation> AnnotationPtr;

// A class whose parsing constructor forgets to read its members.
class Test_Forgetful : public ADP::TypedDictionary<Test_Forgetful> {
public:
    Test_Forgetful(ADP::Document& document, const COS::ConstObjectPtr& object) : TypedDictionary(document, object) {}
    static const ADP::Schema<Test_Forgetful>& GetSchema()
    {
        static const ADP::Schema<Test_Forgetful> schema =
            ADP::Schema<Test_Forgetful>().Member("N", &Test_Forgetful::m_N);
        return schema;
    }
    std::optional<int> m_N;
};

const char* const kAnnotation =
    "<< /Type /Annot /Subtype /Square /PieceInfo << /App << /Private (keep me) >> >> /Rect [10 20 0 5]"
    " /Contents (old) /AF [7 0 R] /F (not a number) /Border [0 0 1 [3 2]] /M (D:20050105103015Z)"
    " /C [1 0 0] /Metadata 14 0 R >>";

} // namespace

TEST_F(Pattern, ReadsMembersAndKeepsEveryOtherEntry)
{
    Test_Annotation annotation(Doc(), Obj(kAnnotation));
    EXPECT_EQ(COS::NameConvert(annotation.m_Subtype), "Square");
    EXPECT_EQ(Text(annotation.m_Rect->SaveSerialize()), "[0 5 10 20]");
    EXPECT_EQ(annotation.m_Contents->m_Value, u"old");
    EXPECT_EQ(annotation.m_M->m_Year, 2005);
    EXPECT_FALSE(annotation.m_F); // not an integer: kept as read
    EXPECT_TRUE(annotation.m_Border.empty()); // not all numbers: kept as read
    EXPECT_EQ(annotation.m_C->size(), 3u);

    annotation.m_Contents->m_Value = u"new";
    EXPECT_EQ(Text(annotation.SaveSerialize()),
              Canon("<< /Type /Annot /Subtype /Square /Rect [0 5 10 20] /Contents (new) /M (D:20050105103015Z)"
                    " /F (not a number) /Border [0 0 1 [3 2]] /C [1 0 0]"
                    " /PieceInfo << /App << /Private (keep me) >> >> /AF [7 0 R] /Metadata 14 0 R >>"));

    // A member given a value replaces what was kept under its key; emptying a
    // member that was read removes its entry.
    annotation.m_F = 4;
    annotation.m_Contents = SwapablePtr<ADP::TextString>();
    const COS::ObjectPtr written = annotation.SaveSerialize();
    EXPECT_EQ(Text(written->dictionary.Get("F")), "4");
    EXPECT_FALSE(written->dictionary.Get("Contents"));
    EXPECT_EQ(written->dictionary.Size(), 10u);
}

TEST_F(Pattern, ChecksAreStrictWhenParsingAndQuietInCreate)
{
    EXPECT_EQ(LastCode([&] { Test_Annotation(Doc(), Obj("<< /Type /Font /Subtype /Text >>")); }),
              "PDL::ERR_PDF_SYNTAX");
    EXPECT_EQ(LastCode([&] { Test_Annotation(Doc(), Obj("<< /Rect [0 0 1 1] >>")); }), "PDL::ERR_PDF_OBJECT_DAMAGED");
    EXPECT_EQ(LastCode([&] { Test_Annotation(Doc(), Obj("<< /Subtype (Text) >>")); }), "PDL::ERR_PDF_SYNTAX");
    EXPECT_EQ(LastCode([&] { Test_Annotation(Doc(), Obj("[]")); }), "PDL::ERR_PDF_SYNTAX");

    EXPECT_FALSE(Test_Annotation::Create(Doc(), Obj("<< /Subtype /Text >>"), true).IsEmpty());
    EXPECT_TRUE(Test_Annotation::Create(Doc(), Obj("<< /Type /Font /Subtype /Text >>"), true).IsEmpty());
    EXPECT_TRUE(Test_Annotation::Create(Doc(), Obj("<< /Subtype /Widget >>"), true).IsEmpty());
    EXPECT_TRUE(Test_Annotation::Create(Doc(), Obj("<< /Subtype 99 0 R >>"), true).IsEmpty());
    EXPECT_TRUE(Test_Annotation::Create(Doc(), Obj("10 0 R"), true).IsEmpty()); // a catalog
    EXPECT_FALSE(Test_Annotation::Create(Doc(), Obj("10 0 R"), false).IsEmpty());
    EXPECT_TRUE(Test_Field::Create(Doc(), Obj("<< /Subtype /Text >>"), true).IsEmpty());
    EXPECT_FALSE(Test_Field::Create(Doc(), Obj("<< /T (a) >>"), true).IsEmpty());
    EXPECT_TRUE(Test_Field::Create(Doc(), Obj("5 0 R"), true).IsEmpty());
}

TEST_F(Pattern, EmptyValuesStayUntilTheMemberIsGivenOne)
{
    Test_Annotation annotation(Doc(), Obj("<< /Subtype /Line /Border [] >>"));
    EXPECT_EQ(Text(annotation.SaveSerialize()), Canon("<< /Type /Annot /Subtype /Line /Border [] >>"));
    annotation.m_Border = {0, 0, 2};
    EXPECT_EQ(Text(annotation.SaveSerialize()), Canon("<< /Type /Annot /Subtype /Line /Border [0 0 2] >>"));
}

TEST_F(Pattern, NewObjectsAlternativesAndMembersHeldByValue)
{
    Test_Annotation created;
    created.m_Subtype = COS::NameConvert("Text");
    created.m_Rect = SwapablePtr<ADP::Rectangle>(new ADP::Rectangle(0LL, 0LL, 10LL, 10LL));
    created.m_M = SwapablePtr<ADP::Date>(new ADP::Date());
    EXPECT_EQ(Text(created.SaveSerialize()),
              Canon("<< /Type /Annot /Subtype /Text /Rect [0 0 10 10] /M (D:19000101000000Z) >>"));

    const Test_Field text(Doc(), Obj("<< /T (a) /V (x) /Opt [(A) [(e) (d)] 3] >>"));
    EXPECT_FALSE(text.m_TextValue.IsEmpty());
    EXPECT_TRUE(text.m_NameValue.IsEmpty());
    ASSERT_EQ(text.m_Opt.size(), 3u);
    EXPECT_FALSE(text.m_Opt[1].ObjectB.IsEmpty());
    EXPECT_EQ(Text(text.SaveSerialize()), Canon("<< /T (a) /V (x) /Opt [(A) [(e) (d)] 3] >>"));
    const Test_Field name(Doc(), Obj("<< /V 8 0 R /FT /Btn >>"));
    EXPECT_TRUE(name.m_TextValue.IsEmpty());
    EXPECT_TRUE(name.m_NameValue.IsIndirect());
    EXPECT_EQ(Text(name.SaveSerialize()), Canon("<< /FT /Btn /V 8 0 R >>"));
    const Test_Field neither(Doc(), Obj("<< /V 5 >>"));
    EXPECT_EQ(Text(neither.SaveSerialize()), Canon("<< /V 5 >>"));
}

TEST_F(Pattern, MistakesOfAClassShowAtOnce)
{
    // Members not read would lose their entries on the next save.
    EXPECT_EQ(LastCode([&] { Test_Forgetful(Doc(), Obj("<< /N 1 >>")).SaveSerialize(); }), "PDL::ERR_INCONSISTENCY");
    // A key declared twice.
    EXPECT_EQ(LastCode([] {
                  ADP::Schema<Test_Annotation>().Member("F", &Test_Annotation::m_F).Member("F", &Test_Annotation::m_F);
              }),
              "PDL::ERR_WRONG_PARAM");
}

TEST_F(Pattern, MembersOfMemberStructuresTextsAndValuesAlwaysWritten)
{
    Test_Grouped read(Doc(), Obj("<< /Title <FEFF00E9> /Kind /B /Count 8 0 R /Always 3 >>"));
    EXPECT_EQ(read.group.Title.m_Value, u"\u00e9");
    EXPECT_EQ(read.group.kind, Test_Grouped::Kind::B);
    EXPECT_TRUE(read.group.Count.IsEmpty());
    EXPECT_TRUE(read.group.Count_Name.IsIndirect());
    EXPECT_EQ(read.Always, 3);
    // The text as read while unchanged, encoded anew once changed.
    EXPECT_EQ(Text(read.SaveSerialize()), Canon("<< /Title <FEFF00E9> /Kind /B /Count 8 0 R /Always 3 >>"));
    read.group.Title.m_Value = u"\u00e8";
    EXPECT_EQ(Text(read.SaveSerialize()), Canon("<< /Title (\350) /Kind /B /Count 8 0 R /Always 3 >>"));

    // Defaults: the kind is left out, the custom value written; a value that
    // does not fit stays as read in its member's place.
    EXPECT_EQ(Text(Test_Grouped().SaveSerialize()), Canon("<< /Always 0 >>"));
    const Test_Grouped kept(Doc(), Obj("<< /Always /x /Kind /C /Title 5 /Count 5 0 R >>"));
    EXPECT_TRUE(kept.group.Title.m_Value.empty());
    EXPECT_FALSE(kept.group.Count.IsEmpty());
    EXPECT_EQ(Text(kept.SaveSerialize()), Canon("<< /Title 5 /Kind /C /Count 5 0 R /Always /x >>"));
}
