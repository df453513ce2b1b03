// Name checks under /Type and other keys, and the classification of
// annotation-or-field and page-tree dictionaries.
#include <string>
#include <vector>

#include "pdl/adp/TypedValuesSupport.h"
#include "pdl/adp/coding/TypeChecks.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::DictionaryType;
using ADP::DictionaryTypeGroup;

namespace {

// Checks how a dictionary is recognised by the names it holds, and how it is sorted into form
// field, annotation, page or page-tree node. The name checks run as tables of dictionaries and
// flags, and Outcome folds a returned bool and a thrown code into one text so that a single column
// can hold either. The classification table pairs a group with a dictionary, since the group
// decides which keys are looked at. Wrong arguments are tested apart, with flags or groups that
// would otherwise let the call succeed.
class TypeChecks : public TypedValuesTest {};

// Takes an initializer list so that a test can also ask for an empty one, which the checks must
// refuse.
std::vector<COS::NameString> NameList(std::initializer_list<const char*> names)
{
    std::vector<COS::NameString> list;
    for (const char* name : names)
        list.push_back(COS::NameConvert(name));
    return list;
}

// Outcome of a check as text: "true", "false" or the code thrown.
template <class Check>
std::string Outcome(Check check)
{
    // Keeps this value when the check throws, but the code then takes precedence in the text
    // returned.
    bool result = false;
    const std::string code = LastCode([&] { result = check(); });
    return code.empty() ? (result ? "true" : "false") : code;
}

} // namespace

TEST_F(TypeChecks, FlagsDecideBetweenFalseTrueAndErrors)
{
    struct Case {
        std::string dictionary;
        // Strict turns what would be a false into an exception.
        bool strict;
        // Optional lets an absent entry pass as true; it does not excuse an entry that is present
        // and wrong.
        bool optional;
        std::string expected;
    };
    const std::string damaged = "PDL::ERR_PDF_OBJECT_DAMAGED";
    const std::string syntax = "PDL::ERR_PDF_SYNTAX";
    // The rows for 99 0 R show how the flags combine. With optional the broken reference passes,
    // strict or not; without it, the quiet check gives false and the strict one throws the code
    // for the missing object, not the one for an absent entry.
    const Case cases[] = {
        {"<< >>", false, false, "false"},
        {"<< >>", false, true, "true"},
        {"<< >>", true, false, damaged},
        {"<< >>", true, true, "true"},
        {"<< /Type /Catalog >>", true, false, "true"},
        {"<< /Type 8 0 R >>", true, false, syntax}, // /Name, resolved
        {"<< /Type 10 0 R >>", false, false, "false"},
        {"<< /Type (Catalog) >>", false, true, "false"}, // a string is no name
        {"<< /Type (Catalog) >>", true, true, syntax},
        {"<< /Type 99 0 R >>", false, false, "false"}, // unreadable counts as absent
        {"<< /Type 99 0 R >>", false, true, "true"},
        {"<< /Type 99 0 R >>", true, true, "true"},
        {"<< /Type 99 0 R >>", true, false, "PDL::ERR_OBJECT_NOT_FOUND"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dictionary + (c.strict ? " strict" : "") + (c.optional ? " optional" : ""));
        const COS::ConstObjectPtr object = Obj(c.dictionary);
        // The same check runs with the name as std::string and then as COS::NameString, and the
        // two forms must agree on every row.
        EXPECT_EQ(Outcome([&] {
                      return ADP::CheckDictionaryType(Doc(), object, std::string("Catalog"), c.strict, c.optional);
                  }),
                  c.expected);
        EXPECT_EQ(Outcome([&] {
                      return ADP::CheckDictionaryType(Doc(), object, COS::NameConvert("Catalog"), c.strict, c.optional);
                  }),
                  c.expected);
    }
    // A referenced name that matches.
    EXPECT_TRUE(ADP::CheckDictionaryNameValue(Doc(), Obj("<< /S 8 0 R >>"), std::string("S"), "Name", true, false));
}

TEST_F(TypeChecks, ListFormAcceptsAnyListedNameExactly)
{
    const std::vector<COS::NameString> fileSpec = NameList({"Filespec", "F", "FileSpec"});
    // Strict is on, so a listed name that was not recognised would throw and not just return
    // false.
    for (const char* type : {"Filespec", "F", "FileSpec"})
        EXPECT_TRUE(
            ADP::CheckDictionaryType(Doc(), Obj(std::string("<< /Type /") + type + " >>"), fileSpec, true, true));
    // Names are compared by case. Optional does not help, as the entry is there.
    EXPECT_FALSE(ADP::CheckDictionaryType(Doc(), Obj("<< /Type /filespec >>"), fileSpec, false, true));

    // Bad arguments are refused before the object is looked at.
    const COS::ConstObjectPtr none = Obj("<< >>");
    // With a usable list these arguments would give true, because the entry is absent and
    // optional, so the error can only come from the empty list.
    const CEL::Errors errors = ErrorsOf([&] { ADP::CheckDictionaryType(Doc(), none, NameList({}), false, true); });
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].GetCode(), "PDL::ERR_WRONG_PARAM");
    EXPECT_EQ(errors[0].GetData(0), L"0");
    EXPECT_EQ(errors[0].GetData(2), L"1");
    // One empty name spoils the list, even beside a usable one.
    std::vector<COS::NameString> withEmpty = NameList({"A"});
    withEmpty.push_back(COS::NameString());
    EXPECT_EQ(LastCode([&] { ADP::CheckDictionaryType(Doc(), none, withEmpty, false, true); }), "PDL::ERR_WRONG_PARAM");
    // An empty key is refused in the same way, and below it a null object.
    EXPECT_EQ(LastCode([&] {
                  ADP::CheckDictionaryNameValue(Doc(), none, COS::NameString(), NameList({"A"}), false, true);
              }),
              "PDL::ERR_WRONG_PARAM");
    EXPECT_EQ(LastCode([&] {
                  ADP::CheckDictionaryNameValue(Doc(), COS::ConstObjectPtr(), std::string("Type"), "A", false, true);
              }),
              "PDL::ERR_WRONG_PARAM");
}

TEST_F(TypeChecks, ClassificationByGroup)
{
    struct Case {
        DictionaryTypeGroup group;
        std::string dictionary;
        DictionaryType expected;
    };
    const DictionaryTypeGroup fields = DictionaryTypeGroup::AnnotationOrField;
    const DictionaryTypeGroup tree = DictionaryTypeGroup::PageTree;
    // For fields, /T or a /Subtype of Widget, as name or string, makes a form field, and the rest
    // shown are annotations. For the tree, /Kids can outweigh /Type: /Type /Page with [3 0 R] is a
    // node, but with [] stays a page. /Type /Pages keeps its meaning with [] and loses it when
    // /Kids is absent or the number 5.
    const Case cases[] = {
        {fields, "<< /T (name) >>", DictionaryType::FormField},
        {fields, "<< /Subtype /Widget >>", DictionaryType::FormField},
        {fields, "<< /Subtype (Widget) >>", DictionaryType::FormField},
        {fields, "<< /Subtype /Widgets >>", DictionaryType::Annotation},
        {fields, "<< /Subtype /Link >>", DictionaryType::Annotation},
        {fields, "<< /Subtype [] >>", DictionaryType::Annotation},
        {tree, "<< /Type /Page /Kids [3 0 R] >>", DictionaryType::PageTreeNode},
        {tree, "<< /Type /Page /Kids [] >>", DictionaryType::Page},
        {tree, "<< /Type /Page /Kids 9 0 R >>", DictionaryType::Page},
        {tree, "<< /Type /Pages /Contents 14 0 R >>", DictionaryType::Page},
        {tree, "<< /Type /Pages /Kids [] >>", DictionaryType::PageTreeNode},
        // A would-be node without kids to hold is a page.
        {tree, "<< /Type /Pages >>", DictionaryType::Page},
        {tree, "<< /Type /Pages /Kids 5 >>", DictionaryType::Page},
        {tree, "<< /Type /Catalog >>", DictionaryType::Unknown},
        // Without /Type, /Kids alone tells a node from a page.
        {tree, "<< /Kids 9 0 R >>", DictionaryType::PageTreeNode},
        {tree, "<< /Kids [] >>", DictionaryType::PageTreeNode},
        {tree, "<< /Contents 14 0 R /MediaBox [0 0 1 1] >>", DictionaryType::Page},
        {tree, "<< >>", DictionaryType::Page},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dictionary);
        EXPECT_EQ(ADP::GetDictionaryType(Doc(), Obj(c.dictionary), c.group), c.expected);
    }
    // A /Subtype that cannot be read is an error here, whereas the quiet name check takes an
    // unreadable entry for an absent one.
    EXPECT_EQ(LastCode([&] { ADP::GetDictionaryType(Doc(), Obj("<< /Subtype 99 0 R >>"), fields); }),
              "PDL::ERR_OBJECT_NOT_FOUND");
    const DictionaryTypeGroup other = static_cast<DictionaryTypeGroup>(2);
    EXPECT_EQ(LastCode([&] { ADP::GetDictionaryType(Doc(), COS::ConstObjectPtr(), other); }),
              "PDL::ERR_WRONG_PARAM");
    // The group is a valid one, so it is the null object that is refused.
    EXPECT_EQ(LastCode([&] { ADP::GetDictionaryType(Doc(), COS::ConstObjectPtr(), tree); }), "PDL::ERR_WRONG_PARAM");
}
