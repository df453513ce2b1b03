/*
 * Exercises the ordered containers COS::Array and COS::Dictionary through their public calls:
 * building, editing, copying and the errors they report. Small builders make string and stream
 * objects, and two flatteners turn a container into a list of strings, so one comparison checks
 * content and order together. Refusals are checked by error code, mostly followed by a look at the
 * container to show what a failed call left behind. Both containers hold shared object pointers:
 * adding shares the object, while copying a container clones it. Several tests rely on that
 * difference by comparing raw addresses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "CEL/CatchErrors.h"
#include "pdl/cos/Object.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using CEL::Testing::CatchErrors;

namespace {

// Runs the callable under CatchErrors and keeps only the code of the last error. An empty string
// means nothing was reported, so comparing with an error code also fails when the call
// unexpectedly succeeds.
template <class Callable>
std::string CodeOf(Callable&& callable)
{
    const CEL::Errors errors = CatchErrors(callable);
    return errors.empty() ? std::string() : errors.back().GetCode();
}

COS::ObjectPtr Str(const std::string& bytes) { return boost::make_shared<COS::Object>(bytes, false); }
// Builds the one kind of non-null value that the tests below expect both containers to refuse as a
// direct element.
COS::ObjectPtr Stream()
{
    COS::ObjectPtr stream = boost::make_shared<COS::Object>();
    stream->MakeStream("data");
    return stream;
}

// Dereferences each element, so the array must hold no null pointer. An element without text, such
// as a reference, contributes an empty string.
std::vector<std::string> Texts(const COS::Array& array)
{
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < array.Size(); ++i)
        texts.push_back(array[i]->text);
    return texts;
}

// Reads by position rather than by lookup, so the result shows entry order as well as which keys
// exist.
std::vector<std::string> Keys(const COS::Dictionary& dictionary)
{
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < dictionary.Size(); ++i)
        keys.push_back(dictionary[i].key);
    return keys;
}

typedef std::vector<std::string> Strings;

} // namespace

TEST(ArrayTest, InsertAndEraseByIndex)
{
    COS::Array array;
    EXPECT_TRUE(array.Empty());
    array.Insert(0, Str("b"));
    array.Insert(0, Str("a"));
    array.Insert(array.Size(), Str("d"));
    // The array is a, b, d at this point, so index 2 puts c in front of d.
    array.Insert(2, Str("c"));
    EXPECT_EQ((Strings{"a", "b", "c", "d"}), Texts(array));

    // An index equal to the size appends, as the insertion of d did. With four elements, 5 is the
    // first index refused.
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { array.Insert(array.Size() + 1, Str("x")); }));
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { array.Insert(0, COS::ObjectPtr()); }));
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { array.Insert(0, Stream()); }));
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { array.PushBack(COS::ObjectPtr()); }));
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { array.PushBack(Stream()); }));
    // Erase is stricter than Insert: with four elements the last valid index is 3, and the size
    // itself is refused.
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { array.Erase(4); }));
    EXPECT_EQ((Strings{"a", "b", "c", "d"}), Texts(array));

    array.Erase(1);
    EXPECT_EQ((Strings{"a", "c", "d"}), Texts(array));
    array.Clear();
    EXPECT_TRUE(array.Empty());
    // An empty array has no valid index to erase, not even 0.
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { array.Erase(0); }));

    array.PushBack(Str("only"));
    array.Erase(0);
    EXPECT_TRUE(array.Empty());
}

TEST(ArrayTest, ElementsAreSharedWhenAddedAndCopiedWithTheArray)
{
    const COS::ObjectPtr element = Str("x");
    COS::Array source;
    source.PushBack(element);
    source.PushBack(boost::make_shared<COS::Object>(COS::ObjID(4, 0)));
    // PushBack stores the caller's pointer and makes no clone, so the caller and the array see the
    // same object.
    EXPECT_EQ(element.get(), source[0].get());
    const COS::Array& constSource = source;
    EXPECT_EQ(element.get(), constSource[0].get());

    COS::Array copy(source);
    ASSERT_EQ(2u, copy.Size());
    EXPECT_NE(element.get(), copy[0].get());
    EXPECT_EQ(COS::Object::Reference, copy[1]->type);
    // Writing through the copy must not reach the source, whose first element is still the object
    // held by the local pointer.
    copy[0]->text = "changed";
    EXPECT_EQ("x", element->text);

    COS::Array assigned;
    assigned.PushBack(Str("old"));
    assigned = source;
    // The previous element is gone, and the empty second text belongs to the reference with id 4.
    EXPECT_EQ((Strings{"x", ""}), Texts(assigned));
    EXPECT_NE(element.get(), assigned[0].get());

    COS::Array& alias = assigned;
    // Assigning an array to itself keeps the element objects, so addresses taken before stay
    // current. The dictionary behaves differently, as its self-assignment check shows.
    const COS::Object* before = assigned[0].get();
    assigned = alias;
    EXPECT_EQ(before, assigned[0].get());
}

TEST(ArrayTest, CopyingMeetsANullElement)
{
    COS::Array source;
    source.PushBack(Str("a"));
    source.PushBack(Str("b"));
    source.PushBack(Str("c"));
    // Indexing a non-const array gives a reference to the stored pointer. This is how a null gets
    // in, although Insert and PushBack refuse one.
    source[1].reset();
    EXPECT_EQ("PDL::ERR_INCONSISTENCY", CodeOf([&] { COS::Array copy(source); }));

    // The target keeps the elements copied before the failure.
    COS::Array target;
    target.PushBack(Str("old"));
    // Assignment is not all or nothing: the old element is dropped, a is copied, and the null at
    // index 1 stops the work before c.
    EXPECT_EQ("PDL::ERR_INCONSISTENCY", CodeOf([&] { target = source; }));
    EXPECT_EQ((Strings{"a"}), Texts(target));
}

TEST(ArrayTest, AssignFromAnArrayNestedInItself)
{
    COS::Array outer;
    {
        // The local pointer ends with this block, leaving the outer array as the only owner of the
        // nested one.
        COS::ObjectPtr inner = boost::make_shared<COS::Object>();
        inner->MakeArray();
        inner->array.PushBack(Str("deep"));
        outer.PushBack(inner);
    }
    // The right-hand side lives inside an element that this assignment replaces. Dropping the old
    // elements before the copy is finished would destroy the source while it is being read.
    outer = outer[0]->array;
    EXPECT_EQ((Strings{"deep"}), Texts(outer));
}

TEST(DictionaryTest, SetKeepsInsertionOrder)
{
    COS::Dictionary dictionary;
    EXPECT_TRUE(dictionary.Empty());
    dictionary.Set("A", Str("1"));
    dictionary.Set("B", Str("2"));
    dictionary.Set("C", Str("3"));
    // Setting an existing key replaces its value and keeps its place, so A stays first instead of
    // moving behind C.
    dictionary.Set("A", Str("4"));
    EXPECT_EQ((Strings{"A", "B", "C"}), Keys(dictionary));
    EXPECT_EQ("4", dictionary.Get("A")->text);
    // Keys match by whole text and by case: neither a nor AA finds A.
    EXPECT_FALSE(dictionary.Get("a"));
    EXPECT_FALSE(dictionary.Get("AA"));

    dictionary.Erase("B");
    EXPECT_EQ((Strings{"A", "C"}), Keys(dictionary));
    // Erasing an absent key does nothing. Setting a null pointer acts as an erase, and is equally
    // harmless when the key is absent.
    dictionary.Erase("absent");
    dictionary.Set("absent", COS::ObjectPtr());
    EXPECT_EQ((Strings{"A", "C"}), Keys(dictionary));
    dictionary.Set("A", COS::ObjectPtr());
    EXPECT_EQ((Strings{"C"}), Keys(dictionary));

    // The empty key is a key like any other.
    dictionary.Set("", Str("empty"));
    EXPECT_EQ("empty", dictionary.Get("")->text);

    // Any number of entries past the growth steps.
    for (int i = 0; i < 20; ++i)
        dictionary.Set("K" + std::to_string(i), Str(std::to_string(i)));
    // C, the empty key and the twenty K entries make 22, which puts K19 at index 21.
    ASSERT_EQ(22u, dictionary.Size());
    EXPECT_EQ("K19", dictionary[21].key);
    EXPECT_EQ("7", dictionary.Get("K7")->text);

    dictionary.Clear();
    EXPECT_TRUE(dictionary.Empty());
    EXPECT_FALSE(dictionary.Get("C"));
}

TEST(DictionaryTest, RefusedValuesLeaveItUnchanged)
{
    COS::Dictionary dictionary;
    dictionary.Set("A", Str("1"));
    dictionary.Set("B", Str("2"));
    // A refused value must neither replace the 1 under A nor add the new key C.
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { dictionary.Set("A", Stream()); }));
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { dictionary.Set("C", Stream()); }));
    // The explicit length keeps the zero byte in the key. Built from the bare literal, the key
    // would be just N.
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { dictionary.Set(std::string("N\0", 2), Str("x")); }));
    EXPECT_EQ((Strings{"A", "B"}), Keys(dictionary));
    EXPECT_EQ("1", dictionary.Get("A")->text);

    const COS::Dictionary& constDictionary = dictionary;
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { constDictionary[constDictionary.Size()]; }));
}

TEST(DictionaryTest, GetAnyFollowsEntryOrder)
{
    COS::Dictionary dictionary;
    dictionary.Set("BPC", Str("short"));
    dictionary.Set("BitsPerComponent", Str("long"));
    // The entry stored first wins, whatever the order of the arguments: BPC was set before
    // BitsPerComponent, so its value comes back though it is named second.
    EXPECT_EQ("short", dictionary.GetAny("BitsPerComponent", "BPC", "")->text);
    EXPECT_EQ("long", dictionary.GetAny("BitsPerComponent", "", "")->text);
    const COS::Dictionary& constDictionary = dictionary;
    EXPECT_EQ("short", constDictionary.GetAny("X", "Y", "BPC")->text);
    EXPECT_FALSE(constDictionary.GetAny("ImageMask", "IM", ""));

    // Empty second and third names match nothing; an empty first name matches
    // the empty key.
    dictionary.Set("", Str("empty key"));
    EXPECT_FALSE(dictionary.GetAny("Absent", "", ""));
    EXPECT_EQ("empty key", dictionary.GetAny("", "", "")->text);
}

TEST(DictionaryTest, OperatorByKey)
{
    COS::Dictionary dictionary;
    dictionary.Set("A", Str("1"));
    // Indexing a non-const dictionary by an absent key adds an entry holding a Null object. The
    // result refers to the stored pointer, so assigning to it replaces the value in the
    // dictionary.
    COS::ObjectPtr& added = dictionary["New"];
    ASSERT_EQ(2u, dictionary.Size());
    ASSERT_TRUE(added);
    EXPECT_EQ(COS::Object::Null, added->type);
    added = Str("replaced");
    EXPECT_EQ("replaced", dictionary.Get("New")->text);
    EXPECT_EQ("1", dictionary["A"]->text);
    EXPECT_EQ(2u, dictionary.Size());

    const COS::Dictionary& constDictionary = dictionary;
    // The const form only looks up. It returns an empty pointer for an absent key and the size
    // stays at 2.
    EXPECT_FALSE(constDictionary["Absent"]);
    EXPECT_EQ(2u, dictionary.Size());

    // A null stored through the unchecked reference is reported when read.
    dictionary["A"].reset();
    EXPECT_EQ("PDL::ERR_INCONSISTENCY", CodeOf([&] { dictionary.Get("A"); }));
    EXPECT_EQ("PDL::ERR_INCONSISTENCY", CodeOf([&] { constDictionary["A"]; }));
    EXPECT_EQ("PDL::ERR_INCONSISTENCY", CodeOf([&] { dictionary["A"]; }));
    EXPECT_EQ("PDL::ERR_INCONSISTENCY", CodeOf([&] { dictionary.GetAny("A", "", ""); }));
    EXPECT_EQ("PDL::ERR_INCONSISTENCY", CodeOf([&] { COS::Dictionary copy(dictionary); }));
}

TEST(DictionaryTest, CopiesAreDeep)
{
    COS::Dictionary source;
    source.Set("Z", Str("z"));
    source.Set("A", boost::make_shared<COS::Object>(COS::ObjID(3, 0)));
    COS::ObjectPtr kids = boost::make_shared<COS::Object>();
    kids->MakeArray();
    kids->array.PushBack(Str("kid"));
    source.Set("Kids", kids);

    COS::Dictionary copy(source);
    EXPECT_EQ(Keys(source), Keys(copy));
    EXPECT_EQ(COS::Object::Reference, copy.Get("A")->type);
    EXPECT_NE(kids.get(), copy.Get("Kids").get());
    // The copy goes below the first level: the array under Kids is cloned together with its own
    // element.
    copy.Get("Kids")->array[0]->text = "changed";
    copy.Get("Z")->text = "changed";
    EXPECT_EQ("kid", kids->array[0]->text);
    EXPECT_EQ("z", source.Get("Z")->text);

    // Into a larger target, a smaller one, and itself.
    COS::Dictionary larger;
    // Five entries are overwritten by three, so the surplus must disappear. The next case grows
    // from one entry to three.
    for (const char* key : {"P", "Q", "R", "S", "T"})
        larger.Set(key, Str(key));
    larger = source;
    EXPECT_EQ(Keys(source), Keys(larger));
    COS::Dictionary smaller;
    smaller.Set("P", Str("p"));
    smaller = source;
    EXPECT_EQ(Keys(source), Keys(smaller));
    EXPECT_NE(kids.get(), smaller.Get("Kids").get());

    const COS::Object* before = smaller.Get("Z").get();
    COS::Dictionary& alias = smaller;
    smaller = alias;
    EXPECT_EQ(Keys(source), Keys(smaller));
    // Self-assignment keeps keys and values but replaces the value objects, so a raw pointer taken
    // earlier no longer refers to the current entry.
    EXPECT_NE(before, smaller.Get("Z").get());
    EXPECT_EQ("z", smaller.Get("Z")->text);
}

TEST(DictionaryTest, AssignFromADictionaryNestedInItself)
{
    COS::Dictionary outer;
    {
        COS::ObjectPtr inner = boost::make_shared<COS::Object>();
        inner->MakeDictionary();
        inner->dictionary.Set("Deep", Str("value"));
        inner->dictionary.Set("Other", Str("more"));
        outer.Set("Inner", inner);
    }
    // As with the nested array, the source is owned by an entry being replaced and has to survive
    // until both of its entries are copied.
    outer = outer.Get("Inner")->dictionary;
    EXPECT_EQ((Strings{"Deep", "Other"}), Keys(outer));
    EXPECT_EQ("value", outer.Get("Deep")->text);
}

} // namespace QVT_UNITY_ID
