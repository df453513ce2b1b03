// The factory and the copy of typed operators, both driven by the one list
// of classes (OperatorTable.h).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/content/OperatorPool.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/adp/content/OperatorSupport.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/content/Operator.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {

using namespace Detail;

namespace {

// The pool's chunks are aligned for every class it holds.
#define QVT_ALIGNMENT_CHECK(suffix, keyword, code)                                                         \
    static_assert(alignof(Operator_##suffix) <= OperatorPool::kAlignment, "an operator class needs more alignment");
QVT_CONTENT_OPERATOR_CLASSES(QVT_ALIGNMENT_CHECK)
#undef QVT_ALIGNMENT_CHECK
static_assert(alignof(Operator_Null) <= OperatorPool::kAlignment &&
                  alignof(Operator_Undocumented) <= OperatorPool::kAlignment &&
                  alignof(Operator_TJ::Item) <= OperatorPool::kAlignment &&
                  alignof(Operators::value_type) <= OperatorPool::kAlignment,
              "an operator class needs more alignment");

typedef Operator* (*Maker)(const COS::Content::Operator& op, PDFVersion version, bool strict);

template <class C>
Operator* Make(const COS::Content::Operator& op, PDFVersion version, bool strict)
{
    return new C(op, version, strict);
}

// The makers by keyword. Every keyword of the table but the inline image's
// has one to three bytes: those are found by the bytes packed with the
// length into one integer, in a sorted table, so that no keyword is hashed.
class MakerTable {
public:
    MakerTable()
    {
#define QVT_MAKER_ENTRY(suffix, keyword, code) Add(keyword, &Make<Operator_##suffix>);
        QVT_CONTENT_OPERATOR_CLASSES(QVT_MAKER_ENTRY)
#undef QVT_MAKER_ENTRY
        std::sort(m_Short.begin(), m_Short.end(), ByKey);
    }

    // Null for a keyword without a class of its own.
    Maker Find(const std::string& keyword) const
    {
        std::uint32_t key = 0;
        if (Pack(keyword, key)) {
            const auto found = std::lower_bound(m_Short.begin(), m_Short.end(), Entry(key, nullptr), ByKey);
            return found != m_Short.end() && found->first == key ? found->second : nullptr;
        }
        for (const auto& entry : m_Long)
            if (entry.first == keyword)
                return entry.second;
        return nullptr;
    }

private:
    typedef std::pair<std::uint32_t, Maker> Entry;
    static bool ByKey(const Entry& x, const Entry& y) { return x.first < y.first; }

    static bool Pack(const std::string& keyword, std::uint32_t& key)
    {
        if (keyword.empty() || keyword.size() > 3)
            return false;
        key = static_cast<std::uint32_t>(keyword.size()) << 24;
        for (std::size_t i = 0; i < keyword.size(); ++i)
            key |= static_cast<std::uint32_t>(static_cast<unsigned char>(keyword[i])) << (16 - 8 * i);
        return true;
    }

    void Add(const char* keyword, Maker maker)
    {
        std::uint32_t key = 0;
        if (Pack(keyword, key))
            m_Short.emplace_back(key, maker);
        else
            m_Long.emplace_back(keyword, maker);
    }

    std::vector<Entry> m_Short;
    std::vector<std::pair<std::string, Maker>> m_Long;
};

const MakerTable& Makers()
{
    static const MakerTable makers;
    return makers;
}

// Extra strings and arrays before the operands a text-showing operator
// needs are left out, as other readers do: the operator uses the last ones,
// with a warning. Extra numbers or names are rather the remains of a damaged
// operator before it, whose text the peers do not show where it lands: the
// count must be exact then, and in strict mode. The offset of the first
// operand used.
std::size_t TextOperandsFrom(const COS::Content::Operator& op, std::size_t needed, bool strict)
{
    if (op.Operands.size() <= needed || strict)
        return 0;
    for (std::size_t i = 0; i < op.Operands.size() - needed; ++i) {
        const COS::Object* extra = op.Operands[i].get();
        if (!extra || (extra->type != COS::Object::String && extra->type != COS::Object::Array))
            return 0;
    }
    CEL::Errors warning;
    PDL_ADD_BACK(warning, ERR_PDF_SYNTAX, op.Name, static_cast<long long>(op.SourceBegin));
    COS::ReportWarning(warning);
    return op.Operands.size() - needed;
}

// Operands of a shorthand: N a number, S a string. The first `from` operands
// are not used.
void CheckShorthand(const COS::Content::Operator& op, const char* kinds, std::size_t from)
{
    const std::string pattern(kinds);
    if (op.Operands.size() != from + pattern.size())
        PDL_THROW(ERR_PDF_SYNTAX);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const COS::Object& operand = *op.Operands[from + i];
        if (pattern[i] == 'N' ? !IsNumber(operand) : operand.type != COS::Object::String)
            PDL_THROW(ERR_PDF_SYNTAX);
    }
}

Operator* ShowText(const COS::Object& text)
{
    // The bytes are copied once, into the operator's own item.
    std::unique_ptr<Operator_TJ> shown(new Operator_TJ(Operator_TJ::Item()));
    shown->Items[0].Str = text.text;
    return shown.release();
}

} // namespace

void Operator_Null::SaveSerialize(COS::Content::Operator& target) const { target.Clear(); }

void Operator::SetSource(std::int64_t begin, std::int64_t end)
{
    DropSource();
    if (begin < 0 || end <= begin || end > static_cast<std::int64_t>(UINT32_MAX))
        return;
    SourceBegin = static_cast<std::uint32_t>(begin);
    SourceEnd = static_cast<std::uint32_t>(end);
}

void Operator::Create(const COS::Content::Operator& op, PDFVersion version, bool strict,
                      std::vector<std::unique_ptr<Operator>>& operators)
{
    if (!operators.empty())
        PDL_THROW(ERR_WRONG_PARAM, static_cast<unsigned long>(operators.size()));
    operators.resize(1);
    const std::string& name = op.Name;
    if (name == "TJ") {
        // The array is the last operand; the ones before it are left out.
        if (const std::size_t from = TextOperandsFrom(op, 1, strict)) {
            COS::Content::Operator used;
            used.Name = op.Name;
            used.Operands.assign(op.Operands.begin() + static_cast<std::ptrdiff_t>(from), op.Operands.end());
            operators[0].reset(new Operator_TJ(used, version, strict));
            return;
        }
    }
    if (const Maker maker = Makers().Find(name)) {
        operators[0].reset(maker(op, version, strict));
        return;
    }
    if (name == "F") {
        operators[0].reset(new Operator_f(op, version, strict));
    } else if (name == "TD") {
        CheckShorthand(op, "NN", 0);
        const double tx = op.Operands[0]->ToDouble();
        const double ty = op.Operands[1]->ToDouble();
        operators.resize(2);
        operators[0].reset(new Operator_TL(0.0 - ty));
        operators[1].reset(new Operator_Td(tx, ty));
    } else if (name == "Tj") {
        const std::size_t from = TextOperandsFrom(op, 1, strict);
        CheckShorthand(op, "S", from);
        operators[0].reset(ShowText(*op.Operands[from]));
    } else if (name == "'") {
        const std::size_t from = TextOperandsFrom(op, 1, strict);
        CheckShorthand(op, "S", from);
        operators.resize(2);
        operators[0].reset(new Operator_T_star());
        operators[1].reset(ShowText(*op.Operands[from]));
    } else if (name == "\"") {
        const std::size_t from = TextOperandsFrom(op, 3, strict);
        CheckShorthand(op, "NNS", from);
        operators.resize(4);
        operators[0].reset(new Operator_Tw(op.Operands[from]->ToDouble()));
        operators[1].reset(new Operator_Tc(op.Operands[from + 1]->ToDouble()));
        operators[2].reset(new Operator_T_star());
        operators[3].reset(ShowText(*op.Operands[from + 2]));
    } else {
        operators[0].reset(new Operator_Undocumented(op, version, strict));
    }
}

Operator* Operator::Clone() const
{
#define QVT_CLONE_CASE(suffix, keyword, code)                                                              \
    case OperatorType::suffix:                                                                             \
        return new Operator_##suffix(static_cast<const Operator_##suffix&>(*this));
    switch (Type) {
    case OperatorType::Null:
        return new Operator_Null(static_cast<const Operator_Null&>(*this));
    case OperatorType::Undocumented:
        return new Operator_Undocumented(static_cast<const Operator_Undocumented&>(*this));
        QVT_CONTENT_OPERATOR_CLASSES(QVT_CLONE_CASE)
    }
#undef QVT_CLONE_CASE
    PDL_THROW(ERR_INCONSISTENCY, static_cast<int>(Type));
}

} // namespace Content
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
