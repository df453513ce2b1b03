#pragma once
// How a member of a typed dictionary or stream is read from the value under
// its key and written back, by the member's C++ type:
//   Memory::SwapablePtr<X>     X::Create (resolve off); written as a
//                              reference, or in full when direct
//   bool, integers, double, float, std::string (a byte string),
//   ASCIIString, COS::NameString (a name)
//                              the readers of Readers.h and the writers of
//                              Writers.h
//   TextString held by value   a text string, decoded (PDFDocEncoding or
//                              UTF-16BE); written back as the bytes read
//                              while the text is unchanged, else encoded;
//                              empty text writes nothing (a bare
//                              std::u16string member would lose the bytes,
//                              so it does not compile)
//   std::vector of those       an array of any length (names for
//                              COS::NameString, strings for std::string)
//   std::array<V, N>           an array of exactly N numbers, booleans or
//                              strings
//   std::optional<V>         V, absent while unset
//   Array, Array2, Array3, FixedArray2, Dictionary, Dictionary2,
//   Dictionary3 held by value  their Fill and SaveSerialize
// Read gives false when the value does not fit (`required` makes it throw
// instead; `resolve` is Create's for handles); Writes tells whether the member writes anything, and Write makes
// the value (an empty handle, an unset optional, an empty sequence or
// container write nothing).
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "pdl/adp/coding/ASCIIString.h"
#include "pdl/adp/coding/ArrayReaders.h"
#include "pdl/adp/Arrays.h"
#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/adp/coding/Readers.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/coding/Writers.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/cos/ObjectPtr.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

// No definition for other types: a member of an unsupported type does not
// compile.
template <class M, class Enable = void>
struct ValueIO;

template <class X>
struct ValueIO<Memory::SwapablePtr<X> > {
    typedef Memory::SwapablePtr<X> M;
    static bool Read(Document& document, const COS::ConstObjectPtr& value, M& member, bool required,
                     bool resolve = false)
    {
        member = X::Create(document, value, resolve);
        if (member.IsEmpty() && required)
            PDL_THROW(ERR_PDF_SYNTAX);
        return !member.IsEmpty();
    }
    static bool Writes(const M& member) { return !member.IsEmpty(); }
    static COS::ObjectPtr Write(const M& member) { return Serialize(member); }
};

// Plain values read by a reader into a temporary, so that a failed read
// leaves the member as it was.
template <class M>
struct ScalarIO {
    static bool Read(Document& document, const COS::ConstObjectPtr& value, M& member, bool required, bool = false)
    {
        M read = M();
        if (!ReadValue(document, value, read, required))
            return false;
        member = read;
        return true;
    }
    static bool Writes(const M&) { return true; }

private:
    template <class T>
    static typename std::enable_if<std::is_integral<T>::value, bool>::type ReadValue(
        Document& d, const COS::ConstObjectPtr& v, T& t, bool r)
    {
        return GetInteger(d, v, t, r);
    }
    static bool ReadValue(Document& d, const COS::ConstObjectPtr& v, bool& t, bool r)
    {
        return GetBoolean(d, v, t, r);
    }
    static bool ReadValue(Document& d, const COS::ConstObjectPtr& v, double& t, bool r)
    {
        return GetDouble(d, v, t, r);
    }
    static bool ReadValue(Document& d, const COS::ConstObjectPtr& v, float& t, bool r)
    {
        return GetDouble(d, v, t, r);
    }
    static bool ReadValue(Document& d, const COS::ConstObjectPtr& v, std::string& t, bool r)
    {
        return GetString(d, v, t, r);
    }
    static bool ReadValue(Document& d, const COS::ConstObjectPtr& v, ASCIIString& t, bool r)
    {
        return GetString(d, v, t, r);
    }
    static bool ReadValue(Document& d, const COS::ConstObjectPtr& v, COS::NameString& t, bool r)
    {
        return GetName(d, v, t, r);
    }
};

template <class M>
struct ValueIO<M, typename std::enable_if<std::is_arithmetic<M>::value>::type> : ScalarIO<M> {
    static COS::ObjectPtr Write(const M& member) { return MakeValue(member); }

private:
    template <class T>
    static typename std::enable_if<std::is_integral<T>::value, COS::ObjectPtr>::type MakeValue(T value)
    {
        return MakeInteger(value);
    }
    static COS::ObjectPtr MakeValue(bool value) { return MakeBoolean(value); }
    static COS::ObjectPtr MakeValue(double value) { return MakeDouble(value); }
    static COS::ObjectPtr MakeValue(float value) { return MakeDouble(value); }
};

template <>
struct ValueIO<std::string> : ScalarIO<std::string> {
    static COS::ObjectPtr Write(const std::string& member) { return MakeString(member); }
};

template <>
struct ValueIO<ASCIIString> : ScalarIO<ASCIIString> {
    static COS::ObjectPtr Write(const ASCIIString& member) { return MakeString(member); }
};

template <>
struct ValueIO<COS::NameString> : ScalarIO<COS::NameString> {
    static COS::ObjectPtr Write(const COS::NameString& member) { return MakeName(member); }
};

// Text strings held by value. A string that does not decode (UTF-16 of odd
// length) does not fit, so it is kept as read.
template <>
struct ValueIO<TextString> {
    static bool Read(Document& document, const COS::ConstObjectPtr& value, TextString& member, bool required,
                     bool = false)
    {
        TextString read;
        if (!read.Fill(document, value, required))
            return false;
        member = read;
        return true;
    }
    static bool Writes(const TextString& member) { return !member.m_Value.empty(); }
    static COS::ObjectPtr Write(const TextString& member) { return member.SaveSerialize(); }
};

template <class V>
struct ValueIO<std::optional<V> > {
    typedef std::optional<V> M;
    static bool Read(Document& document, const COS::ConstObjectPtr& value, M& member, bool required,
                     bool resolve = false)
    {
        V read = V();
        if (!ValueIO<V>::Read(document, value, read, required, resolve))
            return false;
        member = read;
        return true;
    }
    static bool Writes(const M& member) { return member && ValueIO<V>::Writes(*member); }
    static COS::ObjectPtr Write(const M& member) { return ValueIO<V>::Write(*member); }
};

// Arrays of plain values; an empty vector writes nothing.
template <class V>
struct ValueIO<std::vector<V> > {
    typedef std::vector<V> M;
    static bool Read(Document& document, const COS::ConstObjectPtr& value, M& member, bool required, bool = false)
    {
        M read;
        if (!ReadArray(document, value, read, required))
            return false;
        member.swap(read);
        return true;
    }
    static bool Writes(const M& member) { return !member.empty(); }
    static COS::ObjectPtr Write(const M& member) { return MakeArray(member); }

private:
    template <class T>
    static typename std::enable_if<std::is_integral<T>::value, bool>::type ReadArray(
        Document& d, const COS::ConstObjectPtr& v, std::vector<T>& t, bool r)
    {
        return GetArrayOfInteger(d, v, t, r);
    }
    static bool ReadArray(Document& d, const COS::ConstObjectPtr& v, std::vector<bool>& t, bool r)
    {
        return GetArrayOfBoolean(d, v, t, r);
    }
    static bool ReadArray(Document& d, const COS::ConstObjectPtr& v, std::vector<double>& t, bool r)
    {
        return GetArrayOfDouble(d, v, t, r);
    }
    static bool ReadArray(Document& d, const COS::ConstObjectPtr& v, std::vector<std::string>& t, bool r)
    {
        return GetArrayOfString(d, v, t, r);
    }
    static bool ReadArray(Document& d, const COS::ConstObjectPtr& v, std::vector<COS::NameString>& t, bool r)
    {
        return GetArrayOfName(d, v, t, r);
    }

    template <class T>
    static typename std::enable_if<std::is_integral<T>::value, COS::ObjectPtr>::type MakeArray(
        const std::vector<T>& values)
    {
        return MakeArrayOfInteger(values);
    }
    static COS::ObjectPtr MakeArray(const std::vector<bool>& values) { return MakeArrayOfBoolean(values); }
    static COS::ObjectPtr MakeArray(const std::vector<double>& values) { return MakeArrayOfDouble(values); }
    static COS::ObjectPtr MakeArray(const std::vector<std::string>& values) { return MakeArrayOfString(values); }
    static COS::ObjectPtr MakeArray(const std::vector<COS::NameString>& values)
    {
        std::vector<std::string> names;
        names.reserve(values.size());
        for (const COS::NameString& name : values)
            names.push_back(COS::NameConvert(name));
        return MakeArrayOfName(names);
    }
};

// Arrays of exactly N numbers or booleans (a matrix, a rectangle of plain
// numbers); always written.
template <class V, std::size_t N>
struct ValueIO<std::array<V, N> > {
    typedef std::array<V, N> M;
    static bool Read(Document& document, const COS::ConstObjectPtr& value, M& member, bool required, bool = false)
    {
        M read = M();
        if (!ReadArray(document, value, read.data(), required))
            return false;
        member = read;
        return true;
    }
    static bool Writes(const M&) { return N != 0; }
    static COS::ObjectPtr Write(const M& member) { return MakeArray(member.data()); }

private:
    template <class T>
    static typename std::enable_if<std::is_integral<T>::value, bool>::type ReadArray(
        Document& d, const COS::ConstObjectPtr& v, T* t, bool r)
    {
        return GetArrayOfInteger(d, v, t, N, r);
    }
    static bool ReadArray(Document& d, const COS::ConstObjectPtr& v, bool* t, bool r)
    {
        return GetArrayOfBoolean(d, v, t, N, r);
    }
    static bool ReadArray(Document& d, const COS::ConstObjectPtr& v, double* t, bool r)
    {
        return GetArrayOfDouble(d, v, t, N, r);
    }
    static bool ReadArray(Document& d, const COS::ConstObjectPtr& v, float* t, bool r)
    {
        return GetArrayOfDouble(d, v, t, N, r);
    }
    static bool ReadArray(Document& d, const COS::ConstObjectPtr& v, std::string* t, bool r)
    {
        return GetArrayOfString(d, v, t, N, r);
    }

    template <class T>
    static typename std::enable_if<std::is_integral<T>::value, COS::ObjectPtr>::type MakeArray(const T* values)
    {
        return MakeArrayOfInteger(values, N);
    }
    static COS::ObjectPtr MakeArray(const bool* values) { return MakeArrayOfBoolean(values, N); }
    static COS::ObjectPtr MakeArray(const double* values) { return MakeArrayOfDouble(values, N); }
    static COS::ObjectPtr MakeArray(const float* values) { return MakeArrayOfDouble(values, N); }
    static COS::ObjectPtr MakeArray(const std::string* values) { return MakeArrayOfString(values, N); }
};

// Containers held by value: filled anew, so that a value that fails half way
// leaves the member as it was; written when they hold anything.
template <class Container>
struct ContainerIO {
    static bool Read(Document& document, const COS::ConstObjectPtr& value, Container& member, bool required,
                     bool = false)
    {
        Container read;
        if (!read.Fill(document, value, required))
            return false;
        member = read;
        return true;
    }
    static bool Writes(const Container& member) { return !member.empty(); }
    static COS::ObjectPtr Write(const Container& member) { return member.SaveSerialize(); }
};

template <class T>
struct ValueIO<Array<T> > : ContainerIO<Array<T> > {};
template <class A, class B>
struct ValueIO<Array2<A, B> > : ContainerIO<Array2<A, B> > {};
template <class A, class B, class C>
struct ValueIO<Array3<A, B, C> > : ContainerIO<Array3<A, B, C> > {};

template <class A, class B>
struct ValueIO<FixedArray2<A, B> > : ContainerIO<FixedArray2<A, B> > {};

template <class T>
struct ValueIO<Dictionary<T> > : ContainerIO<Dictionary<T> > {
    static bool Writes(const Dictionary<T>& member) { return !member.Empty(); }
};
template <class A, class B>
struct ValueIO<Dictionary2<A, B> > : ContainerIO<Dictionary2<A, B> > {
    static bool Writes(const Dictionary2<A, B>& member) { return !member.Empty(); }
};
template <class A, class B, class C>
struct ValueIO<Dictionary3<A, B, C> > : ContainerIO<Dictionary3<A, B, C> > {
    static bool Writes(const Dictionary3<A, B, C>& member) { return !member.Empty(); }
};

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
