#pragma once
// Schema rows that several graphics resource classes share, for their source
// files only (it includes Schema.h): handles whose key must be there while a
// value of another kind is no error, enumerations read from integers or names
// whose values outside the table write nothing, integers from a fixed set and
// arrays of numbers whose length is checked.
//
// Readers throw on a value their class refuses; the schema makes that an
// error of the object for a required row and, for an optional one, a warning
// with the value kept as read (Schema.h).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "pdl/adp/Bimap.h"
#include "pdl/adp/coding/Readers.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/coding/Writers.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Rows {

// X::Create of the value with `resolve`; a value X does not take leaves the
// handle empty and is kept as read.
template <class C, class X>
typename Schema<C>::ReadFunc ReadHandle(Memory::SwapablePtr<X> C::*member, bool resolve)
{
    return [member, resolve](C& object, Document& document, const COS::ConstObjectPtr& value, bool) {
        object.*member = X::Create(document, value, resolve);
        return !(object.*member).IsEmpty();
    };
}

template <class C, class X>
typename Schema<C>::WriteFunc WriteHandle(Memory::SwapablePtr<X> C::*member)
{
    return [member](const C& object) {
        return (object.*member).IsEmpty() ? COS::ObjectPtr() : Serialize(object.*member);
    };
}

// An integer read strictly as a T (its range errors included), then looked up
// in the table: another value is "PDL::ERR_PDF_SYNTAX".
template <class T, class C, class E>
typename Schema<C>::ReadFunc ReadIntegerEnum(E C::*member, const Bimap<long long, E>& table)
{
    return [member, &table](C& object, Document& document, const COS::ConstObjectPtr& value, bool) {
        T number = 0;
        GetInteger(document, value, number, true);
        const E* found = table.Find(static_cast<long long>(number));
        if (!found)
            PDL_THROW(ERR_PDF_SYNTAX);
        object.*member = *found;
        return true;
    };
}

// A name looked up in the table: another name is "PDL::ERR_PDF_SYNTAX".
template <class C, class E>
typename Schema<C>::ReadFunc ReadNameEnum(E C::*member, const Bimap<COS::NameString, E>& table)
{
    return [member, &table](C& object, Document& document, const COS::ConstObjectPtr& value, bool) {
        COS::NameString name;
        GetName(document, value, name, true);
        const E* found = table.Find(name);
        if (!found)
            PDL_THROW(ERR_PDF_SYNTAX);
        object.*member = *found;
        return true;
    };
}

// The key of the member's value; nothing for a value the table lacks.
template <class C, class E, class K>
typename Schema<C>::WriteFunc WriteEnum(E C::*member, const Bimap<K, E>& table)
{
    return [member, &table](const C& object) {
        const K* key = table.Find(object.*member);
        return key ? Detail::WriteEnumKey(*key) : COS::ObjectPtr();
    };
}

// An integer read strictly as a T that must be one of `allowed`, else
// "PDL::ERR_PDF_SYNTAX".
template <class C, class T>
typename Schema<C>::ReadFunc ReadIntegerIn(T C::*member, std::vector<T> allowed)
{
    return [member, allowed](C& object, Document& document, const COS::ConstObjectPtr& value, bool) {
        T number = 0;
        GetInteger(document, value, number, true);
        bool found = false;
        for (const T candidate : allowed)
            found = found || candidate == number;
        if (!found)
            PDL_THROW(ERR_PDF_SYNTAX);
        object.*member = number;
        return true;
    };
}

template <class C, class T>
typename Schema<C>::WriteFunc WriteInteger(T C::*member)
{
    return [member](const C& object) { return MakeInteger(object.*member); };
}

// An integer of 0 to 255 that has one fixed value (/PatternType): read
// strictly, another value is "PDL::ERR_PDF_SYNTAX"; always written.
template <class C>
typename Schema<C>::ReadFunc ReadFixedInteger(std::uint8_t expected)
{
    return [expected](C&, Document& document, const COS::ConstObjectPtr& value, bool) {
        std::uint8_t number = 0;
        GetInteger(document, value, number, true);
        if (number != expected)
            PDL_THROW(ERR_PDF_SYNTAX);
        return true;
    };
}

template <class C>
typename Schema<C>::WriteFunc WriteFixedInteger(std::uint8_t value)
{
    return [value](const C&) { return MakeInteger(value); };
}

// An array of numbers read strictly; `fits(object, values)` (the members read
// before are there) decides, else "PDL::ERR_PDF_SYNTAX".
template <class C>
typename Schema<C>::ReadFunc ReadNumbers(std::vector<double> C::*member,
                                         std::function<bool(const C&, const std::vector<double>&)> fits)
{
    return [member, fits](C& object, Document& document, const COS::ConstObjectPtr& value, bool) {
        std::vector<double> values;
        GetArrayOfDouble(document, value, values, true);
        if (!fits(object, values))
            PDL_THROW(ERR_PDF_SYNTAX);
        (object.*member).swap(values);
        return true;
    };
}

// The same read leniently: a value that is no array of numbers, or whose
// length does not fit, leaves the member empty and is kept as read.
template <class C>
typename Schema<C>::ReadFunc ReadNumbersIfFit(std::vector<double> C::*member,
                                              std::function<bool(const C&, const std::vector<double>&)> fits)
{
    return [member, fits](C& object, Document& document, const COS::ConstObjectPtr& value, bool) {
        std::vector<double> values;
        (object.*member).clear();
        if (!GetArrayOfDouble(document, value, values, false) || !fits(object, values))
            return false;
        (object.*member).swap(values);
        return true;
    };
}

// The numbers as reals; nothing for an empty sequence.
template <class C>
typename Schema<C>::WriteFunc WriteNumbers(std::vector<double> C::*member)
{
    return [member](const C& object) { return MakeArrayOfDouble(object.*member); };
}

// Whether a sequence holds exactly `count` values.
template <class C>
std::function<bool(const C&, const std::vector<double>&)> Count(std::size_t count)
{
    return [count](const C&, const std::vector<double>& values) { return values.size() == count; };
}

} // namespace Rows
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
