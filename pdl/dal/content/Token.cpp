// The token base: construction, identity, the null test, the cached matrix
// of the designated operator and the stepping of list iterators.
#include "pdl/dal/content/Token.h"

#include <iterator>

#include "pdl/adp/content/TextShowingOperator.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

// The checks read m_Content, since the parameter has been moved from, and run in order: content,
// then list end, then the element, which may be dereferenced only after the other two. An operator
// of type Null is accepted and makes a null token.
Token::Token(const Type type, Core::Ptr core, Content::Ptr content, const OpIt& it)
    : m_Type(type), m_Core(core), m_ContentRelease(core), m_Content(std::move(content)), m_TokenOpIt(it)
{
    if (!m_Content)
        PDL_THROW(ERR_WRONG_PARAM);
    if (m_TokenOpIt == m_Content->OperatorList.end())
        PDL_THROW(ERR_WRONG_PARAM);
    if (!*m_TokenOpIt)
        PDL_THROW(ERR_WRONG_PARAM);
}

Token::~Token() = default;

// The contents are compared first because iterators of different lists may not be compared with
// each other.
bool Token::operator==(const Token& other) const
{
    return m_Content.get() == other.m_Content.get() && m_TokenOpIt == other.m_TokenOpIt;
}

bool Token::IsNull() const
{
    const ADP::Content::Operator* op = *m_TokenOpIt;
    if (!op)
        PDL_THROW(ERR_INCONSISTENCY);
    return op->Type == ADP::Content::OperatorType::Null;
}

void Token::CheckLive() const
{
    if (IsNull())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
}

DecomposedMatrixC2US& Token::GetCTMCacheRef()
{
    // Besides refusing null tokens, this ensures through IsNull that the element holds an
    // operator, so the dereferences below need no test.
    CheckLive();
    // Text, the most common case, without the cast's search.
    if ((*m_TokenOpIt)->Type == ADP::Content::OperatorType::TJ)
        return static_cast<ADP::Content::Operator_TJ*>(*m_TokenOpIt)->CTM;
    // Yields null for an operator that does not draw; its type code then goes out with the error.
    ADP::Content::DrawingOperator* drawing = dynamic_cast<ADP::Content::DrawingOperator*>(*m_TokenOpIt);
    if (!drawing)
        PDL_THROW(ERR_INCONSISTENCY, static_cast<std::int32_t>((*m_TokenOpIt)->Type));
    return drawing->CTM;
}

// Casting const away lets both overloads share one lookup, which itself modifies nothing.
const DecomposedMatrixC2US& Token::GetCTMCacheRef() const
{
    return const_cast<Token*>(this)->GetCTMCacheRef();
}

void Token::ResetPropertiesToDefaults()
{
    CheckLive();
    // A virtual call, so a derived class that overrides SetTransMtxF has its own version run here.
    SetTransMtxF(PDL::MatrixOC2US());
}

// Here the object is a single operator, so first and last coincide; a token spanning several
// operators has to override both.
Token::OpIt Token::GetTokenFirstOpIt() const
{
    CheckLive();
    return m_TokenOpIt;
}

Token::OpIt Token::GetTokenLastOpIt() const
{
    CheckLive();
    return m_TokenOpIt;
}

// Steps a copy, so the caller's iterator stays put. IncOpIt returns a reference to that local, and
// returning by value copies it in time.
Token::OpIt Token::GetIncOpIt(const OpIt& it, std::size_t n)
{
    OpIt copy = it;
    return IncOpIt(copy, n);
}

Token::OpConstIt Token::GetIncOpIt(const OpConstIt& it, std::size_t n)
{
    OpConstIt copy = it;
    return IncOpIt(copy, n);
}

Token::OpIt Token::GetDecOpIt(const OpIt& it, std::size_t n)
{
    OpIt copy = it;
    return DecOpIt(copy, n);
}

Token::OpConstIt Token::GetDecOpIt(const OpConstIt& it, std::size_t n)
{
    OpConstIt copy = it;
    return DecOpIt(copy, n);
}

// Moves the caller's own iterator and returns it for chaining; n = 0 leaves it unchanged. The
// caller must know that n elements follow.
Token::OpIt& Token::IncOpIt(OpIt& it, std::size_t n)
{
    for (; n > 0; --n)
        ++it;
    return it;
}

Token::OpConstIt& Token::IncOpIt(OpConstIt& it, std::size_t n)
{
    for (; n > 0; --n)
        ++it;
    return it;
}

// From the fourth element, n = 2 lands on the second; n must not exceed the number of elements
// before `it`.
Token::OpIt& Token::DecOpIt(OpIt& it, std::size_t n)
{
    for (; n > 0; --n)
        --it;
    return it;
}

Token::OpConstIt& Token::DecOpIt(OpConstIt& it, std::size_t n)
{
    for (; n > 0; --n)
        --it;
    return it;
}

// The result can be a set without an enumerator of its own: CTM | FillColor is 0x2 | 0x40 = 0x42.
// The casts keep 64 bits because flags such as Smoothness lie above the low 32.
Token::GSParameter operator|(Token::GSParameter l, Token::GSParameter r)
{
    return static_cast<Token::GSParameter>(static_cast<std::uint64_t>(l) | static_cast<std::uint64_t>(r));
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
