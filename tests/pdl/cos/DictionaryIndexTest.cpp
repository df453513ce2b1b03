#include "pdl/cos/Dictionary.h"

#include <string>
#include <utility>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "CEL/Init.h"
#include "pdl/cos/Object.h"

using namespace Talvorennick::PDL::COS;

namespace {
ObjectPtr Int(int v)
{
    ObjectPtr o = boost::make_shared<Object>();
    o->MakeNumeric(static_cast<long long>(v));
    return o;
}
class DictionaryIndexTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Talvorennick::CEL::Initialize().empty()); }
    void TearDown() override { Talvorennick::CEL::UnInitialize(); }
};
} // namespace

// Large dictionaries look keys up through an index; every change must keep
// it in step with the entries' positions.
TEST_F(DictionaryIndexTest, LargeDictionaryStaysConsistentAcrossChanges)
{
    Dictionary d;
    const int count = 2000;
    for (int i = 0; i < count; ++i)
        d.Set("K" + std::to_string(i), Int(i));
    ASSERT_EQ(d.Size(), static_cast<std::size_t>(count));
    EXPECT_EQ(d.Get("K1234")->ToInt(), 1234);

    // Replacing keeps the position; erasing shifts later entries.
    d.Set("K5", Int(-5));
    EXPECT_EQ(std::as_const(d)[5].key, "K5");
    d.Erase("K0");
    EXPECT_EQ(std::as_const(d)[0].key, "K1");
    EXPECT_EQ(d.Get("K0"), ObjectPtr());
    EXPECT_EQ(d.Get("K5")->ToInt(), -5);
    EXPECT_EQ(d.Get("K1999")->ToInt(), 1999);

    // Appending after an erase, and through operator[].
    d.Set("K0", Int(7));
    EXPECT_EQ(std::as_const(d)[d.Size() - 1].key, "K0");
    EXPECT_EQ(d.Get("K0")->ToInt(), 7);
    d["New"] = Int(42);
    EXPECT_EQ(d.Get("New")->ToInt(), 42);

    // Copies and swaps carry correct lookups.
    Dictionary copy(d);
    EXPECT_EQ(copy.Get("K1500")->ToInt(), 1500);
    Dictionary other;
    other = d;
    other.Erase("K1500");
    EXPECT_EQ(other.Get("K1500"), ObjectPtr());
    EXPECT_EQ(d.Get("K1500")->ToInt(), 1500);

    d.Clear();
    EXPECT_EQ(d.Get("K10"), ObjectPtr());
    d.Set("A", Int(1));
    EXPECT_EQ(d.Get("A")->ToInt(), 1);
}

// Keys set one by one into a large dictionary are each found with their
// value at their place. What filling one costs is a benchmark's figure
// (bench_cos fill-dicts, bench/README.md), not a bound on the time here.
TEST_F(DictionaryIndexTest, ManyKeysAreEachFoundAtTheirPlace)
{
    const int count = 100000;
    Dictionary d;
    d.Reserve(count);
    for (int i = 0; i < count; ++i)
        d.Set("Key" + std::to_string(i), Int(i));
    ASSERT_EQ(static_cast<std::size_t>(count), d.Size());
    for (int i = 0; i < count; ++i) {
        const std::string key = "Key" + std::to_string(i);
        ASSERT_EQ(key, std::as_const(d)[i].key);
        ASSERT_EQ(i, d.Get(key)->ToInt()) << key;
    }
    EXPECT_EQ(ObjectPtr(), d.Get("Key" + std::to_string(count)));
}
