/*
 * Turns simple COS objects into typed values and back. Create hands CreateHandle the COS type its
 * class expects, the constructor taking a document checks that type again and copies the value
 * out, and SaveSerialize builds a new COS object from the current member. Number alone holds two
 * kinds in one union, so its constructors and setters must change the value and the kind flag
 * together, and its getters and SaveSerialize consult that flag first.
 */
#include "pdl/adp/Values.h"

#include <cmath>
#include <limits>

#include "pdl/adp/CreateHandle.h"
#include "pdl/adp/coding/Writers.h"
#include "pdl/cos/Object.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {
typedef Memory::Swapable::SwappingPriority Priority;
}

Boolean::Boolean() : CommonProperties(Priority::Low), m_Value(false) {}

Boolean::Boolean(bool value) : CommonProperties(Priority::Low), m_Value(value) {}

Boolean::Boolean(Document& document, const COS::ConstObjectPtr& object)
    : CommonProperties(Priority::Low, document, object), m_Value(false)
{
    // The object itself must be a boolean: a reference passed here is refused, not followed.
    if (object->type != COS::Object::Boolean)
        PDL_THROW(ERR_PDF_SYNTAX);
    m_Value = object->ToBoolean();
}

Memory::SwapablePtr<Boolean> Boolean::Create(Document& document, const COS::ConstObjectPtr& object, bool resolve)
{
    // The last argument has to name the same type that the constructor tests, or handles would be
    // accepted that cannot be loaded.
    return CreateHandle<Boolean>(document, object, resolve, COS::Object::Boolean);
}

COS::ObjectPtr Boolean::SaveSerialize() const { return MakeBoolean(m_Value); }

Integer::Integer() : CommonProperties(Priority::Low), m_Value(0) {}

Integer::Integer(long long value) : CommonProperties(Priority::Low), m_Value(value) {}

Integer::Integer(Document& document, const COS::ConstObjectPtr& object)
    : CommonProperties(Priority::Low, document, object), m_Value(0)
{
    if (object->type != COS::Object::Numeric)
        PDL_THROW(ERR_PDF_SYNTAX);
    // Reals share the Numeric type with integers, so they get this far and lose their fraction:
    // 2.9 is held, and later written, as 2.
    m_Value = object->ToInt();
}

Memory::SwapablePtr<Integer> Integer::Create(Document& document, const COS::ConstObjectPtr& object, bool resolve)
{
    return CreateHandle<Integer>(document, object, resolve, COS::Object::Numeric);
}

COS::ObjectPtr Integer::SaveSerialize() const { return MakeInteger(m_Value); }

bool Integer::SetValue(long long value)
{
    m_Value = value;
    return true;
}

// The union and the flag have no initializers, so each constructor must set both, here through
// SetInt.
Number::Number() : CommonProperties(Priority::Low) { SetInt(0); }
Number::Number(signed char value) : CommonProperties(Priority::Low) { SetValue(value); }
Number::Number(unsigned char value) : CommonProperties(Priority::Low) { SetValue(value); }
Number::Number(short value) : CommonProperties(Priority::Low) { SetValue(value); }
Number::Number(unsigned short value) : CommonProperties(Priority::Low) { SetValue(value); }
Number::Number(int value) : CommonProperties(Priority::Low) { SetValue(value); }
Number::Number(unsigned int value) : CommonProperties(Priority::Low) { SetValue(value); }
Number::Number(long value) : CommonProperties(Priority::Low) { SetValue(value); }
Number::Number(unsigned long value) : CommonProperties(Priority::Low) { SetValue(value); }
Number::Number(long long value) : CommonProperties(Priority::Low) { SetValue(value); }
Number::Number(unsigned long long value) : CommonProperties(Priority::Low) { SetValue(value); }
// A float argument promotes to double and so lands here as a real, while a bool promotes to int
// and becomes an integer.
Number::Number(double value) : CommonProperties(Priority::Low) { SetValue(value); }

Number::Number(Document& document, const COS::ConstObjectPtr& object)
    : CommonProperties(Priority::Low, document, object)
{
    SetInt(0);
    if (object->type != COS::Object::Numeric)
        PDL_THROW(ERR_PDF_SYNTAX);
    // Both kinds have the type Numeric, so only the text as written tells them apart.
    if (object->text.find('.') != std::string::npos)
        SetValue(object->ToDouble());
    else
        SetInt(object->ToInt());
}

// The base is built as for a new value, not copied, so the copy takes over the number and its kind
// but not the document and object the other was read from.
Number::Number(const Number& other) : CommonProperties(Priority::Low), m_Value(other.m_Value), m_IsReal(other.m_IsReal)
{
}

// The base part of the target stays as it was; only the number and its kind change.
Number& Number::operator=(const Number& other)
{
    m_Value = other.m_Value;
    m_IsReal = other.m_IsReal;
    return *this;
}

Memory::SwapablePtr<Number> Number::Create(Document& document, const COS::ConstObjectPtr& object, bool resolve)
{
    return CreateHandle<Number>(document, object, resolve, COS::Object::Numeric);
}

COS::ObjectPtr Number::SaveSerialize() const
{
    return m_IsReal ? MakeDouble(m_Value.m_Real) : MakeInteger(static_cast<long long>(m_Value.m_Int));
}

// Storing the integer and clearing the flag belong together: with the flag left true, the getters
// would read the integer's bits as a double.
void Number::SetInt(std::int64_t value)
{
    m_Value.m_Int = value;
    m_IsReal = false;
}

void Number::SetValue(signed char value) { SetInt(value); }
void Number::SetValue(unsigned char value) { SetInt(value); }
void Number::SetValue(short value) { SetInt(value); }
void Number::SetValue(unsigned short value) { SetInt(value); }
void Number::SetValue(int value) { SetInt(value); }
void Number::SetValue(unsigned int value) { SetInt(value); }
void Number::SetValue(long value) { SetInt(value); }
void Number::SetValue(unsigned long value) { SetInt(static_cast<std::int64_t>(value)); }
void Number::SetValue(long long value) { SetInt(value); }
// The cast keeps the bits: 18446744073709551615 is stored as -1, and GetAsDouble then gives -1.0.
void Number::SetValue(unsigned long long value) { SetInt(static_cast<std::int64_t>(value)); }

void Number::SetValue(double value)
{
    m_Value.m_Real = value;
    m_IsReal = true;
}

double Number::GetAsDouble() const
{
    // Integers beyond 2^53 may be rounded: 9007199254740993 comes back as 9007199254740992.
    return m_IsReal ? m_Value.m_Real : static_cast<double>(m_Value.m_Int);
}

std::int64_t Number::GetAsInt() const
{
    if (!m_IsReal)
        return m_Value.m_Int;
    const double value = m_Value.m_Real;
    // A NaN fails both range comparisons below and would reach the cast, whose result is undefined
    // for it.
    if (std::isnan(value))
        return 0;
    // 2^63 is exact as a double; everything at or beyond it saturates.
    if (value >= 9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::max();
    if (value <= -9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::min();
    // The value now lies strictly inside the 64-bit range, so the cast is defined and just drops
    // the fraction: -2.9 gives -2.
    return static_cast<std::int64_t>(value);
}

Name::Name() : CommonProperties(Priority::Low) {}

Name::Name(const std::string& value) : CommonProperties(Priority::Low), m_Value(value) {}

Name::Name(Document& document, const COS::ConstObjectPtr& object) : CommonProperties(Priority::Low, document, object)
{
    if (object->type != COS::Object::Name)
        PDL_THROW(ERR_PDF_SYNTAX);
    m_Value = object->text;
}

Memory::SwapablePtr<Name> Name::Create(Document& document, const COS::ConstObjectPtr& object, bool resolve)
{
    return CreateHandle<Name>(document, object, resolve, COS::Object::Name);
}

COS::ObjectPtr Name::SaveSerialize() const { return MakeName(m_Value); }

// Any text is taken here, a zero byte included; such a name is refused only when SaveSerialize
// runs.
bool Name::SetValue(const std::string& value)
{
    m_Value = value;
    return true;
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
