/*
 * Generates the constructor and the writer of every plain operator class from the rows of the
 * table, and a second way to make those whose operands are all numbers. A constructor lets
 * CheckPlain test the parsed operator and collect its numbers, then fills the members through the
 * Read overloads; SaveSerialize sends the same members, in the same order, through the Write
 * overloads. The second way starts at FindNumbersClass, which maps a keyword to an entry whose
 * Make builds the operator straight from an array of doubles. Make checks nothing, so the entry
 * also carries the operand count and the first version for its caller.
 */
#include "pdl/adp/content/PlainOperators.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "pdl/adp/content/NumberOperators.h"
#include "pdl/adp/content/OperatorSupport.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {

namespace {

using namespace Detail;

// The most operands of a plain class (c, d1, cm and Tm have six).
const std::size_t kMaxPlainOperands = 6;

// `kinds` has one letter per operand: N a number, S a name. All operands are
// checked before any member is set; the value of each number operand is
// left in `numbers` at its operand's place, so that it is parsed once.
void CheckPlain(const COS::Content::Operator& op, OperatorType type, const char* alias, const char* kinds,
                PDFVersion first, PDFVersion version, bool strict, double* numbers)
{
    // A wrong keyword is reported before a wrong count, and a wrong count before an unsupported
    // version.
    CheckKeyword(op, type, alias);
    // Must come before the loop, which indexes Operands by the length of `kinds` alone.
    CheckCount(op, std::strlen(kinds));
    CheckVersion(first, version, strict);
    for (std::size_t i = 0; kinds[i] != '\0'; ++i) {
        const COS::Object& operand = *op.Operands[i];
        // A name operand leaves its place in `numbers` unset: for Tf, with kinds "SN", only
        // numbers[1] is written.
        if (kinds[i] == 'N' ? !ReadNumber(operand, numbers[i]) : operand.type != COS::Object::Name)
            PDL_THROW(ERR_PDF_SYNTAX);
    }
}

// What a constructor reads from: names come from the operator itself, numbers from the array
// CheckPlain filled. Both are borrowed and must outlive the reads.
struct Operands {
    const COS::Content::Operator& op;
    const double* numbers;
};

// `index` counts operands of both kinds and moves on by one with each read, so the reads must run
// in operand order.
void Read(const Operands& from, std::size_t& index, double& member) { member = from.numbers[index++]; }

void Read(const Operands& from, std::size_t& index, std::string& member)
{
    // Advancing past the name keeps the numbers aligned: in Tf the name takes index 0, and the
    // size is then read from numbers[1].
    member = NameText(*from.op.Operands[index++]);
}

// The values of the operands of a class made from numbers.
struct NumberValues {
    const double* numbers;
};

void Read(const NumberValues& from, std::size_t& index, double& member) { member = from.numbers[index++]; }

// Never called: a class with a name among its operands is not made from
// numbers (FindNumbersClass leaves it out).
void Read(const NumberValues&, std::size_t&, std::string&) {}

// One matrix member takes six operands in the order a to f, the order in which Write puts them
// back.
template <class Source, class From, class To>
void Read(const Source& from, std::size_t& index, CEL::Matrix<From, To>& member)
{
    Read(from, index, member.a);
    Read(from, index, member.b);
    Read(from, index, member.c);
    Read(from, index, member.d);
    Read(from, index, member.e);
    Read(from, index, member.f);
}

// Throws for a value RealObject refuses, such as NaN; the target then keeps the operands appended
// before it.
void Write(COS::Content::Operator& target, double member) { AppendReal(target, member); }

void Write(COS::Content::Operator& target, const std::string& member) { AppendName(target, member); }

template <class From, class To>
void Write(COS::Content::Operator& target, const CEL::Matrix<From, To>& member)
{
    for (double value : {member.a, member.b, member.c, member.d, member.e, member.f})
        AppendReal(target, value);
}

} // namespace

// The KINDS step yields adjacent string literals, which the compiler joins: re gives "N" "N" "N"
// "N", that is "NNNN". The result serves as the operand count, the type check and the size check
// at once.
#define QVT_MEMBERS_KINDS_A(kind, name) QVT_MEMBER_KINDS_##kind QVT_MEMBERS_KINDS_B
#define QVT_MEMBERS_KINDS_B(kind, name) QVT_MEMBER_KINDS_##kind QVT_MEMBERS_KINDS_A
#define QVT_MEMBERS_KINDS_A_END
#define QVT_MEMBERS_KINDS_B_END
#define QVT_MEMBER_KINDS_NUM "N"
#define QVT_MEMBER_KINDS_NAME "S"
// A matrix is one pair in the table but six operands, so its letters must match the six reads and
// writes of the matrix overloads.
#define QVT_MEMBER_KINDS_CM "NNNNNN"
#define QVT_MEMBER_KINDS_TM "NNNNNN"

// Expands inside a constructor, where `from` and `index` are its locals and `name` is a member of
// the object being made. The type of the member, not its kind, picks the Read overload.
#define QVT_MEMBERS_READ_A(kind, name) Read(from, index, name); QVT_MEMBERS_READ_B
#define QVT_MEMBERS_READ_B(kind, name) Read(from, index, name); QVT_MEMBERS_READ_A
#define QVT_MEMBERS_READ_A_END
#define QVT_MEMBERS_READ_B_END

#define QVT_MEMBERS_WRITE_A(kind, name) Write(target, name); QVT_MEMBERS_WRITE_B
#define QVT_MEMBERS_WRITE_B(kind, name) Write(target, name); QVT_MEMBERS_WRITE_A
#define QVT_MEMBERS_WRITE_A_END
#define QVT_MEMBERS_WRITE_B_END

// Nothing is assigned to the members until CheckPlain has accepted the whole operator. The
// assertion guards the fixed array: six letters and the terminator give a size of 7, the most
// allowed, and a seventh operand would stop the build instead of overrunning `numbers`. The casts
// to void quiet warnings about unused variables in classes without members, such as q. The writer
// clears the target first, so one target can be reused, and it writes the class's own keyword even
// when the alias was read: "F" is saved as "f".
#define QVT_DEFINE_PLAIN_OPERATOR(suffix, bases, alias, gate, members)                                   \
    Operator_##suffix::Operator_##suffix(const COS::Content::Operator& op, PDFVersion version, bool strict) \
        : Operator(OperatorType::suffix)                                                                 \
    {                                                                                                    \
        static_assert(sizeof("" QVT_MEMBERS_EACH(KINDS, members)) <= kMaxPlainOperands + 1,            \
                      "more operands than CheckPlain keeps");                                            \
        double numbers[kMaxPlainOperands];                                                               \
        CheckPlain(op, OperatorType::suffix, alias, "" QVT_MEMBERS_EACH(KINDS, members), gate, version,  \
                   strict, numbers);                                                                     \
        const Operands from{op, numbers};                                                                \
        (void)from;                                                                                      \
        std::size_t index = 0;                                                                           \
        (void)index;                                                                                     \
        QVT_MEMBERS_EACH(READ, members)                                                                  \
    }                                                                                                    \
    void Operator_##suffix::SaveSerialize(COS::Content::Operator& target) const                          \
    {                                                                                                    \
        target.Clear();                                                                                  \
        target.Name = KeywordOf(OperatorType::suffix);                                                   \
        QVT_MEMBERS_EACH(WRITE, members)                                                                 \
    }

QVT_CONTENT_PLAIN_OPERATORS(QVT_DEFINE_PLAIN_OPERATOR)

#define QVT_MEMBERS_FILL_A(kind, name) Read(from, index, made->name); QVT_MEMBERS_FILL_B
#define QVT_MEMBERS_FILL_B(kind, name) Read(from, index, made->name); QVT_MEMBERS_FILL_A
#define QVT_MEMBERS_FILL_A_END
#define QVT_MEMBERS_FILL_B_END

namespace {

// Fills a default-constructed operator and passes its ownership to the caller. `numbers` must hold
// a value for each operand, in operand order, and neither their count nor their range is tested
// here. For Td, numbers[0] becomes OffsetX and numbers[1] OffsetY.
#define QVT_DEFINE_NUMBERS_MAKER(suffix, bases, alias, gate, members)                                    \
    Operator* MakeFromNumbers_##suffix(const double* numbers)                                            \
    {                                                                                                    \
        std::unique_ptr<Operator_##suffix> made(new Operator_##suffix());                                \
        const NumberValues from{numbers};                                                                      \
        (void)from;                                                                                      \
        std::size_t index = 0;                                                                           \
        (void)index;                                                                                     \
        QVT_MEMBERS_EACH(FILL, members)                                                                  \
        return made.release();                                                                           \
    }

// Rows with names get a maker too, which is why the empty Read overload for strings must exist;
// Add then keeps those makers out of the table.
QVT_CONTENT_PLAIN_OPERATORS(QVT_DEFINE_NUMBERS_MAKER)

#undef QVT_DEFINE_NUMBERS_MAKER

// By keyword: one of one byte in a table of its own, longer ones (at most
// three bytes) packed with their length into one integer, sorted.
class NumbersClasses {
public:
    // Registers every row once, then sorts the longer keywords, since Find searches them by
    // halving. Nothing is added later, so the pointers Find gives out stay valid.
    NumbersClasses()
    {
#define QVT_NUMBERS_ENTRY(suffix, bases, alias, gate, members)                                           \
    Add(KeywordOf(OperatorType::suffix), alias, "" QVT_MEMBERS_EACH(KINDS, members), gate,                \
        &MakeFromNumbers_##suffix);
        QVT_CONTENT_PLAIN_OPERATORS(QVT_NUMBERS_ENTRY)
#undef QVT_NUMBERS_ENTRY
        std::sort(m_Longer.begin(), m_Longer.end(),
                  [](const Entry& x, const Entry& y) { return x.first < y.first; });
    }

    // Null for a keyword that is unknown, of an unfit length, or of a class with a name operand.
    // The keyword needs no terminator: only `length` bytes are read.
    const NumbersClass* Find(const char* keyword, std::size_t length) const
    {
        if (length == 1) {
            // The cast keeps bytes above 127 from becoming negative indexes. Unfilled places have
            // a null Make, which marks them as no class.
            const NumbersClass& found = m_Single[static_cast<unsigned char>(keyword[0])];
            return found.Make ? &found : nullptr;
        }
        // Pack has room for three bytes; a fourth would make its shift count negative.
        if (length == 0 || length > 3)
            return nullptr;
        const std::uint32_t key = Pack(keyword, length);
        const auto found = std::lower_bound(m_Longer.begin(), m_Longer.end(), key,
                                            [](const Entry& entry, std::uint32_t k) { return entry.first < k; });
        // lower_bound gives the first key not below the one sought, which may belong to another
        // keyword, hence the test for equality.
        return found != m_Longer.end() && found->first == key ? &found->second : nullptr;
    }

private:
    typedef std::pair<std::uint32_t, NumbersClass> Entry;

    // The length goes in the top byte and the characters follow from the highest down: "cm" gives
    // 0x02636D00 and "EMC" 0x03454D43. With the length included, a short keyword can't equal a
    // longer one that ends in a zero byte.
    static std::uint32_t Pack(const char* keyword, std::size_t length)
    {
        std::uint32_t key = static_cast<std::uint32_t>(length) << 24;
        for (std::size_t i = 0; i < length; ++i)
            key |= static_cast<std::uint32_t>(static_cast<unsigned char>(keyword[i])) << (16 - 8 * i);
        return key;
    }

    void Add(const char* keyword, const char* alias, const char* kinds, PDFVersion first,
             Operator* (*make)(const double*))
    {
        // One name operand is enough to leave a class out, as with Tf. Classes without operands,
        // such as q or BT, stay in with a count of 0.
        if (std::strchr(kinds, 'S'))
            return;
        const NumbersClass made{make, std::strlen(kinds), first};
        // Both spellings lead to the same entry, so "F" and "f" each make an Operator_f. A
        // spelling of length zero fits neither branch and adds nothing.
        for (const char* spelling : {keyword, alias}) {
            const std::size_t length = std::strlen(spelling);
            if (length == 1)
                m_Single[static_cast<unsigned char>(spelling[0])] = made;
            else if (length > 1 && length <= 3)
                m_Longer.emplace_back(Pack(spelling, length), made);
        }
    }

    NumbersClass m_Single[256] = {};
    std::vector<Entry> m_Longer;
};

} // namespace

const NumbersClass* FindNumbersClass(const char* keyword, std::size_t length)
{
    // Built on the first call, which the language makes safe between threads, and only read
    // afterwards, so lookups need no lock.
    static const NumbersClasses classes;
    return classes.Find(keyword, length);
}

} // namespace Content
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
