#pragma once
// Typed forms of simple values (boolean, integer, number, name), so that an
// entry holding one directly or by reference can be a member of a typed
// object like any other: loaded lazily, and written back direct or as a
// reference. Members are public.
#include <cstdint>
#include <string>

#include "pdl/adp/CommonProperties.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Boolean : public CommonProperties {
public:
    Boolean();
    explicit Boolean(bool value);
    // A boolean, else "PDL::ERR_PDF_SYNTAX".
    Boolean(Document& document, const COS::ConstObjectPtr& object);
    ~Boolean() override = default;

    static Memory::SwapablePtr<Boolean> Create(Document& document, const COS::ConstObjectPtr& object, bool resolve);
    COS::ObjectPtr SaveSerialize() const override;

    bool m_Value;
};

class Integer : public CommonProperties {
public:
    Integer();
    explicit Integer(long long value);
    // A number, else "PDL::ERR_PDF_SYNTAX"; a real is truncated toward zero.
    Integer(Document& document, const COS::ConstObjectPtr& object);
    ~Integer() override = default;

    static Memory::SwapablePtr<Integer> Create(Document& document, const COS::ConstObjectPtr& object, bool resolve);
    COS::ObjectPtr SaveSerialize() const override;
    // Always true.
    bool SetValue(long long value);

    std::int64_t m_Value;
};

// A number that keeps its kind: an integer stays an integer until a real is
// set, and the other way round. Unsigned values are kept bit for bit in the
// signed integer (2^63 and above read back negative).
class Number : public CommonProperties {
public:
    union Value {
        std::int64_t m_Int;
        double m_Real;
    };

    Number();
    Number(signed char value);
    Number(unsigned char value);
    Number(short value);
    Number(unsigned short value);
    Number(int value);
    Number(unsigned int value);
    Number(long value);
    Number(unsigned long value);
    Number(long long value);
    Number(unsigned long long value);
    Number(double value);
    // A number, else "PDL::ERR_PDF_SYNTAX". A text with a point anywhere is a
    // real (3.0 and -.5 are reals), any other an integer.
    Number(Document& document, const COS::ConstObjectPtr& object);
    Number(const Number& other);
    Number& operator=(const Number& other);
    ~Number() override = default;

    static Memory::SwapablePtr<Number> Create(Document& document, const COS::ConstObjectPtr& object, bool resolve);
    // A real whose value is whole is written without a point (and so reads
    // back as an integer).
    COS::ObjectPtr SaveSerialize() const override;

    void SetValue(signed char value);
    void SetValue(unsigned char value);
    void SetValue(short value);
    void SetValue(unsigned short value);
    void SetValue(int value);
    void SetValue(unsigned int value);
    void SetValue(long value);
    void SetValue(unsigned long value);
    void SetValue(long long value);
    void SetValue(unsigned long long value);
    void SetValue(double value);

    double GetAsDouble() const;
    // A real truncated toward zero; beyond the 64-bit range it saturates, a
    // NaN gives 0.
    std::int64_t GetAsInt() const;

    Value m_Value;
    bool m_IsReal;

private:
    void SetInt(std::int64_t value);
};

class Name : public CommonProperties {
public:
    Name();
    explicit Name(const std::string& value);
    // A name, else "PDL::ERR_PDF_SYNTAX".
    Name(Document& document, const COS::ConstObjectPtr& object);
    ~Name() override = default;

    static Memory::SwapablePtr<Name> Create(Document& document, const COS::ConstObjectPtr& object, bool resolve);
    // A zero byte in the value: "PDL::ERR_WRONG_PARAM".
    COS::ObjectPtr SaveSerialize() const override;
    // Always true.
    bool SetValue(const std::string& value);

    // The name's characters, without the slash.
    std::string m_Value;
};

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
