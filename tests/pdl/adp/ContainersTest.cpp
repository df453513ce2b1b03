// Typed arrays, typed dictionaries and name-tree nodes: parsing into
// handles, writing back, and elements or entries no class takes kept as
// they were.
#include <string>

#include "pdl/adp/Arrays.h"
#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/Stub.h"
#include "pdl/adp/TestTypedClasses.h"
#include "pdl/adp/TypedValuesSupport.h"
#include "pdl/adp/trees/NameTree.h"
#include "pdl/adp/trees/NumberTree.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::Memory::SwapablePtr;

namespace {

// Parses arrays, dictionaries and tree nodes from PDF text, looks at the handles made, and
// compares what SaveSerialize writes with the expected text. References name objects of the
// document behind Doc(): the tests rely on 5 being the integer 42, 7 the string "text", 9 the
// array [1 2 3], 10 a dictionary and 99 absent. A handle may be empty while its container still
// holds the source value, so an empty handle does not mean that data is lost on saving.
typedef SwapablePtr<ADP::Integer> IntegerPtr;
typedef SwapablePtr<ADP::Number> NumberPtr;
typedef SwapablePtr<ADP::TextString> TextPtr;
typedef SwapablePtr<ADP::Testing::Test_Field> FieldPtr;
typedef SwapablePtr<ADP::Testing::Test_Annotation> AnnotationPtr;

class Containers : public TypedValuesTest {};

} // namespace

TEST_F(Containers, ArraysKeepElementsNoClassTakes)
{
    // A lazy handle, a direct object, and elements that are no integer: the
    // mismatches are written back as they were, a null as null.
    ADP::Array<IntegerPtr> integers(Doc(), Obj("[1 << /A 1 >> 5 0 R null (x) 7 0 R]"));
    // An element that is no integer still takes a place, so indexes match those of the source
    // array.
    ASSERT_EQ(integers.size(), 6u);
    EXPECT_TRUE(integers[1].IsEmpty());
    EXPECT_TRUE(integers[2].IsIndirect());
    // The handle knows its reference but loads no object, so a missing or unsuitable target is not
    // noticed while the array is parsed.
    EXPECT_FALSE(integers[2].GetRef()->m_Object); // not read
    EXPECT_TRUE(integers[3].IsEmpty());
    EXPECT_TRUE(integers[5].IsIndirect()); // a reference is taken unread, whatever it names
    EXPECT_EQ(Text(integers.SaveSerialize()), "[1 << /A 1 >> 5 0 R null (x) 7 0 R]");

    // Edits through the vector: a handle assigned in place drops what was kept.
    integers[1] = IntegerPtr(new ADP::Integer(2));
    // This removes the null at index 3. The string (x) moves down from index 4 and is still
    // written, so a kept value travels with its element and is not tied to an index.
    integers.erase(integers.begin() + 3);
    // A new empty handle has no source value behind it and is written as null.
    integers.push_back(IntegerPtr());
    EXPECT_EQ(Text(integers.SaveSerialize()), "[1 2 5 0 R (x) 7 0 R null]");

    // Fill appends; an empty pointer gives false whatever `required`.
    EXPECT_TRUE(integers.Fill(Doc(), Obj("[]"), true));
    EXPECT_EQ(integers.size(), 6u);
    EXPECT_TRUE(integers.Fill(Doc(), Obj("9 0 R"), true));
    // Fill follows the reference to object 9 and adds its three elements to the six already there.
    EXPECT_EQ(integers.size(), 9u);
    EXPECT_FALSE(integers.Fill(Doc(), COS::ConstObjectPtr(), true));
    // With `required` false, a wrong type and a missing object both give false; the two checks
    // with `required` true throw a different code for each.
    EXPECT_FALSE(integers.Fill(Doc(), Obj("<< >>"), false));
    EXPECT_FALSE(integers.Fill(Doc(), Obj("99 0 R"), false));
    EXPECT_EQ(LastCode([&] { integers.Fill(Doc(), Obj("<< >>"), true); }), "PDL::ERR_PDF_SYNTAX");
    EXPECT_EQ(LastCode([&] { integers.Fill(Doc(), Obj("99 0 R"), true); }), "PDL::ERR_OBJECT_NOT_FOUND");
    // The parsing constructor wants the array itself and refuses a reference to one, although Fill
    // has just followed the same reference.
    EXPECT_EQ(LastCode([&] { ADP::Array<IntegerPtr>(Doc(), Obj("9 0 R")); }), "PDL::ERR_WRONG_PARAM");
}

TEST_F(Containers, CreateOfContainers)
{
    // Create reports a value of the wrong type with an empty handle where the constructor would
    // throw, so callers must test IsEmpty.
    for (const char* text : {"5", "/N", "(s)", "<< >>", "null"})
        EXPECT_TRUE(ADP::Array<NumberPtr>::Create(Doc(), Obj(text), true).IsEmpty()) << text;
    EXPECT_TRUE(ADP::Array<NumberPtr>::Create(Doc(), Obj("10 0 R"), true).IsEmpty()); // a dictionary
    EXPECT_TRUE(ADP::Array<NumberPtr>::Create(Doc(), Obj("99 0 R"), true).IsEmpty());
    // With the last argument false the reference is not resolved, so even a reference to a
    // dictionary gives a handle that is not empty.
    EXPECT_FALSE(ADP::Array<NumberPtr>::Create(Doc(), Obj("10 0 R"), false).IsEmpty());
    const SwapablePtr<ADP::Array<NumberPtr> > numbers = ADP::Array<NumberPtr>::Create(Doc(), Obj("9 0 R"), true);
    ASSERT_FALSE(numbers.IsEmpty());
    EXPECT_EQ(numbers->size(), 3u);
    // Saving the array itself writes its elements, not the reference it was reached through.
    EXPECT_EQ(Text(numbers->SaveSerialize()), "[1 2 3]");
}

TEST_F(Containers, ArraysOfAlternatives)
{
    // Object 20 is a field, 21 an annotation, 22 a dictionary both classes
    // would take through a reference to the field class (no /Subtype).
    typedef ADP::Array2<FieldPtr, TextPtr> FieldsOrNames;
    // The four elements show the four outcomes: the dictionary with /T is a field, the string is
    // text, and the number 3 and the link fit neither class.
    const FieldsOrNames mixed(Doc(), Obj("[<< /T (a) >> (A.B) 3 << /Subtype /Link >>]"));
    ASSERT_EQ(mixed.size(), 4u);
    EXPECT_FALSE(mixed[0].ObjectA.IsEmpty());
    EXPECT_TRUE(mixed[0].ObjectB.IsEmpty());
    EXPECT_TRUE(mixed[1].ObjectA.IsEmpty());
    EXPECT_EQ(mixed[1].ObjectB->m_Value, u"A.B");
    EXPECT_TRUE(mixed[2].ObjectA.IsEmpty() && mixed[2].ObjectB.IsEmpty());
    EXPECT_TRUE(mixed[3].ObjectA.IsEmpty() && mixed[3].ObjectB.IsEmpty()); // a link is no field
    EXPECT_EQ(Text(mixed.SaveSerialize()), "[<< /T (a) >> (A.B) 3 << /Subtype /Link >>]");

    // Fields and annotations exclude each other.
    const ADP::Array2<FieldPtr, AnnotationPtr> annots(Doc(), Obj("[<< /Subtype /Widget >> << /Subtype /Text >>]"));
    // The /Widget dictionary goes to the field class and the /Text one to the annotation class.
    // Each fills one alternative, so the pair of classes is never ambiguous here.
    EXPECT_FALSE(annots[0].ObjectA.IsEmpty());
    EXPECT_TRUE(annots[0].ObjectB.IsEmpty());
    EXPECT_TRUE(annots[1].ObjectA.IsEmpty());
    EXPECT_FALSE(annots[1].ObjectB.IsEmpty());

    // An element both alternatives take is ambiguous.
    typedef ADP::Array2<SwapablePtr<ADP::Number>, IntegerPtr> Ambiguous;
    // The integer 1 is both a Number and an Integer, and the constructor throws instead of
    // choosing one.
    EXPECT_EQ(LastCode([&] { Ambiguous(Doc(), Obj("[1]")); }), "PDL::ERR_PDF_STRUCTURE");
    Ambiguous lenient;
    // With `required` false the same clash is no error: both alternatives stay empty and the
    // element is kept for writing.
    EXPECT_TRUE(lenient.Fill(Doc(), Obj("[1 5 0 R]"), false));
    EXPECT_TRUE(lenient[0].ObjectA.IsEmpty() && lenient[0].ObjectB.IsEmpty());
    EXPECT_EQ(Text(lenient.SaveSerialize()), "[1 5 0 R]"); // kept as read

    // Three alternatives: an element two of them take keeps both and is
    // written as the first.
    typedef ADP::Array3<AnnotationPtr, NumberPtr, IntegerPtr> Three;
    const Three three(Doc(), Obj("[7 /N]"));
    // The 7 fits both Number and Integer, and unlike Array2 this class accepts that. Code reading
    // such an item must expect more than one alternative to be set.
    EXPECT_FALSE(three[0].ObjectB.IsEmpty());
    EXPECT_FALSE(three[0].ObjectC.IsEmpty());
    EXPECT_EQ(Text(three.SaveSerialize()), "[7 /N]");
    Three built;
    // The type of the handle picks the alternative, so the Number lands in ObjectB and the Integer
    // below in ObjectC.
    built.push_back(Three::Item(NumberPtr(new ADP::Number(2.5))));
    built.push_back(Three::Item(IntegerPtr(new ADP::Integer(3))));
    built.push_back(Three::Item());
    EXPECT_TRUE(built[0].ObjectA.IsEmpty() && built[0].ObjectC.IsEmpty());
    EXPECT_EQ(Text(built.SaveSerialize()), "[2.5 3 null]");
}

TEST_F(Containers, FixedPairs)
{
    typedef ADP::FixedArray2<SwapablePtr<ADP::Array<NumberPtr> >, NumberPtr> Dash;
    // Each case gives an array and the number of pairs expected. An odd last element counts as a
    // pair of its own, so three elements make two pairs and one element makes one.
    const std::pair<std::string, std::size_t> cases[] = {
        {"[[3 2] 0]", 1}, {"[[3 2]]", 1}, {"[[3 2] /X]", 1}, {"[[3 2] 0 [1] 1]", 2}, {"[]", 0}, {"[[3 2] 0 5]", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        const Dash dash(Doc(), Obj(c.first));
        EXPECT_EQ(dash.size(), c.second);
        EXPECT_EQ(Text(dash.SaveSerialize()), Canon(c.first)); // incomplete pairs come back as they were
    }
    const Dash dash(Doc(), Obj("[[3 2] /X]"));
    // [3 2] alone would be a valid first half, but /X is no number, and one bad half leaves the
    // first empty as well.
    EXPECT_TRUE(dash[0].ObjectA.IsEmpty()); // not a usable pair
    Dash built;
    // A pair built in code with an empty half has no source text to fall back on, so it is left
    // out and the array is written empty.
    built.push_back(Dash::Item(SwapablePtr<ADP::Array<NumberPtr> >(new ADP::Array<NumberPtr>()), NumberPtr()));
    EXPECT_EQ(Text(built.SaveSerialize()), "[]");
    EXPECT_EQ(LastCode([&] { Dash(Doc(), Obj("9 0 R")); }), "PDL::ERR_WRONG_PARAM");
}

TEST_F(Containers, DictionariesKeepEntriesInKeyOrder)
{
    typedef ADP::Dictionary<SwapablePtr<ADP::Stream> > States;
    const States states(Doc(), Obj("<< /On 14 0 R /Off 7 0 R >>"));
    // Both values are references and are taken as entries. On saving, /Off comes before /On
    // because the keys are sorted, whatever their order in the source.
    EXPECT_EQ(states.Entries.size(), 2u);
    EXPECT_EQ(Text(states.SaveSerialize()), "<< /Off 7 0 R /On 14 0 R >>");

    // A value the class does not take is kept, not dropped.
    States numbers(Doc(), Obj("<< /On 5 /Off 14 0 R >>"));
    // The integer under /On is no stream, so it goes to m_OtherEntries and Entries holds only
    // /Off. Saving merges both sets in key order.
    EXPECT_EQ(numbers.Entries.size(), 1u);
    EXPECT_EQ(Text(numbers.SaveSerialize()), "<< /Off 14 0 R /On 5 >>");
    // Kept entries are part of the output until erased here; changing Entries alone would not
    // remove /On.
    numbers.m_OtherEntries.Erase("On");
    EXPECT_EQ(Text(numbers.SaveSerialize()), "<< /Off 14 0 R >>");

    States filled;
    EXPECT_FALSE(filled.Fill(Doc(), COS::ConstObjectPtr(), true));
    EXPECT_FALSE(filled.Fill(Doc(), Obj("[]"), false));
    EXPECT_EQ(LastCode([&] { filled.Fill(Doc(), Obj("[]"), true); }), "PDL::ERR_PDF_SYNTAX");
    EXPECT_TRUE(filled.Fill(Doc(), Obj("<< >>"), true));
    // The constructor treats a wrong type as Fill does when `required` is true.
    EXPECT_EQ(LastCode([&] { States(Doc(), Obj("[]")); }), "PDL::ERR_PDF_SYNTAX");
    EXPECT_TRUE(States::Create(Doc(), Obj("9 0 R"), true).IsEmpty());
    EXPECT_FALSE(States::Create(Doc(), Obj("10 0 R"), true).IsEmpty());
}

TEST_F(Containers, NameTreeNodes)
{
    typedef ADP::Dictionary_NameTreeNode<SwapablePtr<ADP::Stub> > Node;
    const Node leaf(Doc(), Obj("<< /Names [(a) 1 0 R (b) 2 0 R] /Limits [(a) (b)] >>"));
    ASSERT_EQ(leaf.Names.size(), 2u);
    EXPECT_EQ(leaf.Names[1].Key, "b");
    // The keys are read at once, but a value given by reference stays unloaded, so parsing a leaf
    // does not load what it names.
    EXPECT_FALSE(leaf.Names[1].Data.GetRef()->m_Object);
    EXPECT_EQ(Text(leaf.SaveSerialize()), "<< /Names [(a) 1 0 R (b) 2 0 R] /Limits [(a) (b)] >>");

    const Node inner(Doc(), Obj("<< /Limits [(a) (b)] /Kids [3 0 R null] >>"));
    ASSERT_EQ(inner.Kids.size(), 2u);
    EXPECT_TRUE(inner.Kids[1].IsEmpty());
    // The known entries have a fixed order on writing, so /Kids comes before /Limits although the
    // source had them the other way. The null child keeps its place.
    EXPECT_EQ(Text(inner.SaveSerialize()), "<< /Kids [3 0 R null] /Limits [(a) (b)] >>");

    // A key given by reference is read; a direct child is parsed with its parent.
    const Node direct(Doc(), Obj("<< /Kids [<< /Names [7 0 R 5] >>] /Extra 1 >>"));
    EXPECT_EQ(direct.Kids[0]->Names[0].Key, "text");
    // The key came from object 7 but is written as a direct string: the node stores the key's text
    // and not the reference. The unknown /Extra follows the known entries.
    EXPECT_EQ(Text(direct.SaveSerialize()), "<< /Kids [<< /Names [(text) 5] >>] /Extra 1 >>");

    // Unlike a bad value, a bad structure is not kept. A key without a value, a key that is no
    // string, a /Names or /Kids that is no array and a single limit all throw.
    EXPECT_EQ(LastCode([&] { Node(Doc(), Obj("<< /Names [(a)] >>")); }), "PDL::ERR_PDF_SYNTAX");
    EXPECT_EQ(LastCode([&] { Node(Doc(), Obj("<< /Names [/a 1 0 R] >>")); }), "PDL::ERR_PDF_SYNTAX");
    EXPECT_EQ(LastCode([&] { Node(Doc(), Obj("<< /Names 7 >>")); }), "PDL::ERR_PDF_SYNTAX");
    EXPECT_EQ(LastCode([&] { Node(Doc(), Obj("<< /Kids 10 0 R >>")); }), "PDL::ERR_PDF_SYNTAX");
    EXPECT_EQ(LastCode([&] { Node(Doc(), Obj("<< /Limits [(a)] >>")); }), "PDL::ERR_PDF_SYNTAX");
    EXPECT_EQ(LastCode([&] { Node(Doc(), Obj("<< /Names 99 0 R >>")); }), "PDL::ERR_OBJECT_NOT_FOUND");
    EXPECT_EQ(LastCode([&] { Node(Doc(), Obj("[]")); }), "PDL::ERR_PDF_SYNTAX");

    // Without /Limits none is written; a wrong count stops the save.
    Node built;
    built.Names.push_back(Node::Item{"x", SwapablePtr<ADP::Stub>(Doc().GetObjectPtr(Obj("5 0 R"))), nullptr});
    EXPECT_EQ(Text(built.SaveSerialize()), "<< /Names [(x) 5 0 R] >>");
    // No limits and two limits can be saved, but three cannot.
    built.Limits = {"a", "b", "c"};
    EXPECT_EQ(LastCode([&] { built.SaveSerialize(); }), "PDL::ERR_INCONSISTENCY");
    // The limits are cleared first so that the next error can only come from the item added below.
    built.Limits.clear();
    // An empty value built in code cannot be saved, while an empty one parsed from null can,
    // because the source value was kept.
    built.Names.push_back(Node::Item{"y", SwapablePtr<ADP::Stub>(), nullptr});
    EXPECT_EQ(LastCode([&] { built.SaveSerialize(); }), "PDL::ERR_INCONSISTENCY");
}

TEST_F(Containers, NumberTreeNodes)
{
    typedef ADP::Dictionary_NumberTreeNode<SwapablePtr<ADP::TextString> > Node;
    const Node leaf(Doc(), Obj("<< /Z 1 /Nums [0 (a) 2 7 0 R 4.5 /x 9] /Limits [0 4.5] >>"));
    // Seven elements make three pairs, with the 9 left over. A name tree node throws on such an
    // odd count; this one keeps the last element.
    ASSERT_EQ(leaf.Nums.size(), 3u);
    EXPECT_EQ(leaf.Nums[2].Key.GetAsDouble(), 4.5);
    EXPECT_TRUE(leaf.Nums[1].Data.IsIndirect());
    EXPECT_TRUE(leaf.Nums[2].Data.IsEmpty());
    EXPECT_EQ(leaf.Limits.size(), 2u);
    // What no class takes, and an odd last element, are written back.
    EXPECT_EQ(Text(leaf.SaveSerialize()), "<< /Nums [0 (a) 2 7 0 R 4.5 /x 9] /Limits [0 4.5] /Z 1 >>");

    const Node root(Doc(), Obj("<< /Kids [3 0 R << /Nums [5 0 R (b)] >> 7] >>"));
    ASSERT_EQ(root.Kids.size(), 3u);
    // Object 5 holds 42, and the key is written as that number afterwards. The child 7 is no node
    // but keeps its place.
    EXPECT_EQ(root.Kids[1]->Nums[0].Key.GetAsDouble(), 42); // a key given by reference
    EXPECT_EQ(Text(root.SaveSerialize()), "<< /Kids [3 0 R << /Nums [42 (b)] >> 7] >>");

    EXPECT_EQ(LastCode([&] { Node(Doc(), Obj("<< /Nums [/k (a)] >>")); }), "PDL::ERR_PDF_SYNTAX");
    EXPECT_EQ(LastCode([&] { Node(Doc(), Obj("<< /Limits [1] >>")); }), "PDL::ERR_PDF_SYNTAX");
    EXPECT_EQ(LastCode([&] { Node(Doc(), Obj("<< /Nums 99 0 R >>")); }), "PDL::ERR_OBJECT_NOT_FOUND");
    Node created;
    // A default item has no value to write, neither a handle nor a kept one.
    created.Nums.push_back(Node::Item());
    EXPECT_EQ(LastCode([&] { created.SaveSerialize(); }), "PDL::ERR_INCONSISTENCY");
}

TEST_F(Containers, NameTreeValuesNoClassTakesCanStillBeSaved)
{
    typedef ADP::Dictionary_NameTreeNode<SwapablePtr<ADP::Array<NumberPtr> > > Node;
    const Node node(Doc(), Obj("<< /Names [(a) null (b) [1 /XYZ 0 0 1] (c) /NameNotAllowedHere] >>"));
    ASSERT_EQ(node.Names.size(), 3u);
    EXPECT_TRUE(node.Names[0].Data.IsEmpty());
    EXPECT_FALSE(node.Names[1].Data.IsEmpty());
    // The array as a whole is taken although one of its elements is no number; that element alone
    // has an empty handle.
    EXPECT_TRUE(node.Names[1].Data->at(1).IsEmpty()); // /XYZ is no number
    EXPECT_EQ(Text(node.SaveSerialize()), "<< /Names [(a) null (b) [1 /XYZ 0 0 1] (c) /NameNotAllowedHere] >>");

    // Three value classes: the first that takes the value.
    typedef ADP::Dictionary_NameTreeNode3<SwapablePtr<ADP::Array<NumberPtr> >, TextPtr, SwapablePtr<ADP::Stub> >
        Node3;
    const Node3 three(Doc(), Obj("<< /Names [(a) [1] (b) 7 0 R (c) 8 0 R] >>"));
    EXPECT_FALSE(three.Names[0].DataA.IsEmpty());
    EXPECT_TRUE(three.Names[1].DataA.IsEmpty());
    // The reference to object 7 is matched by what it names: a string is no array, so the second
    // class takes it. It is still written as a reference.
    EXPECT_FALSE(three.Names[1].DataB.IsEmpty());
    EXPECT_FALSE(three.Names[2].DataC.IsEmpty());
    EXPECT_EQ(Text(three.SaveSerialize()), "<< /Names [(a) [1] (b) 7 0 R (c) 8 0 R] >>");
    // As with array items, the type of the handle decides which member is set.
    const Node3::Item item("k", TextPtr(new ADP::TextString()));
    EXPECT_TRUE(item.DataA.IsEmpty() && item.DataC.IsEmpty());
    EXPECT_FALSE(item.DataB.IsEmpty());
}

TEST_F(Containers, DirectNestingIsBounded)
{
    typedef ADP::Dictionary_NameTreeNode<SwapablePtr<ADP::Stub> > Node;
    std::string deep = "<< /Names [(a) 1] >>";
    // The leaf and 99 wrappers make 100 nested nodes, which is the deepest accepted nesting; the
    // wrapper added after the first check makes 101 and throws. Direct children are parsed with
    // their parent, so each level is a nested call.
    for (int i = 0; i < 99; ++i)
        deep = "<< /Kids [" + deep + "] >>";
    EXPECT_NO_THROW(Node(Doc(), Obj(deep)));
    deep = "<< /Kids [" + deep + "] >>";
    EXPECT_EQ(LastCode([&] { Node(Doc(), Obj(deep)); }), "PDL::ERR_PDF_STRUCTURE");
    // The count is back to zero after the failure.
    EXPECT_NO_THROW(Node(Doc(), Obj("<< /Kids [<< >>] >>")));
}
