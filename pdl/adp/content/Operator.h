#pragma once
// The base of every typed content operator: its type code, its writing back
// as an object-level operator, the classification predicates, the copy and
// the factory; and the two mixins of the painting operators, which carry the
// transformation matrices recorded on them.
//
// Users tell operators apart by `Type` and the predicates; the one run-time
// cross-cast is to DrawingOperator, which says that an operator carries a CTM.
#include <cstdint>
#include <memory>
#include <vector>

#include "CEL/Matrix.h"
#include "pdl/adp/content/OperatorMemory.h"
#include "pdl/adp/content/OperatorTable.h"
#include "pdl/cos/PDFVersion.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Content {
class Operator;
}
} // namespace COS

namespace ADP {
namespace Content {

#define QVT_OPERATOR_TYPE(suffix, keyword, code) suffix = code,
enum class OperatorType : std::int32_t {
    Null = 0,         // Operator_Null, the place of an erased operator
    Undocumented = 1, // a keyword without a class of its own
    QVT_CONTENT_OPERATOR_CLASSES(QVT_OPERATOR_TYPE)
};
#undef QVT_OPERATOR_TYPE

class Operator {
public:
    explicit Operator(OperatorType type) : Type(type) {}
    virtual ~Operator() = default;

    static void* operator new(std::size_t size) { return AllocateOperatorMemory(size); }
    static void operator delete(void* memory, std::size_t size) noexcept { FreeOperatorMemory(memory, size); }

    // Overwrites `target` with this operator: keyword and operands.
    virtual void SaveSerialize(COS::Content::Operator& target) const = 0;

    bool IsGraphicsStateOperator() const { return InRange(10, 12); }
    bool IsPathConstructionOperator() const { return InRange(30, 36); }
    bool IsPathPaintingOperator() const { return InRange(40, 49); }
    bool IsClippingPathOperator() const { return InRange(50, 51); }
    bool IsTextObjectOperator() const { return InRange(60, 61); }
    bool IsTextStateOperator() const { return InRange(70, 76); }
    bool IsTextPositioningOperator() const { return InRange(80, 83); }
    bool IsTextShowingOperator() const { return InRange(93, 93); }
    bool IsType3FontOperator() const { return InRange(100, 101); }
    bool IsColorOperator() const { return InRange(112, 121); }
    bool IsMarkedContentOperator() const { return InRange(160, 164); }
    bool IsCompatibilityOperator() const { return InRange(170, 171); }
    bool IsImageShowingOperator() const { return Type == OperatorType::BI_ID_EI || Type == OperatorType::Do; }

    // A new object of the class `Type` names, equal to this one; the caller
    // owns it. A code outside the table: "PDL::ERR_INCONSISTENCY" with the
    // code.
    Operator* Clone() const;

    // Appends to the empty `operators` the typed operators that `op` stands
    // for, in the order they act: one of the class of its keyword; TL and Td
    // for "TD"; TJ for "Tj"; T* and TJ for "'"; Tw, Tc, T* and TJ for '"';
    // an Operator_f for "F"; an Operator_Undocumented for any other keyword.
    // A non-empty vector: "PDL::ERR_WRONG_PARAM" with its size; a shorthand
    // with wrong operands: "PDL::ERR_PDF_SYNTAX"; the classes' checks pass on.
    static void Create(const COS::Content::Operator& op, PDFVersion version, bool strict,
                       std::vector<std::unique_ptr<Operator>>& operators);

    // Set by the constructor; the class of the object.
    OperatorType Type;

    // Where the operator was read from, for a save that writes unchanged
    // operators as the bytes they were read from: [SourceBegin, SourceEnd) of
    // the text its list was loaded from, the white space and comments before
    // it included. Kept by copies, so that an undo puts the range back with
    // the operator; whoever changes an operator or puts a copy elsewhere
    // drops it.
    bool HasSource() const { return SourceEnd > SourceBegin; }
    std::uint32_t GetSourceBegin() const { return SourceBegin; }
    std::uint32_t GetSourceEnd() const { return SourceEnd; }
    // A range not within 32 bits, or empty, sets none.
    void SetSource(std::int64_t begin, std::int64_t end);
    void DropSource() { SourceBegin = SourceEnd = 0; }

protected:
    Operator(const Operator&) = default;
    Operator& operator=(const Operator&) = default;

private:
    bool InRange(std::int32_t first, std::int32_t last) const
    {
        const std::int32_t code = static_cast<std::int32_t>(Type);
        return code >= first && code <= last;
    }

    std::uint32_t SourceBegin = 0;
    std::uint32_t SourceEnd = 0;
};

// The painting operators: the CTM in effect where they stand, stamped by the
// typed reader and changed in place by the content editor.
class DrawingOperator {
public:
    DrawingOperator() = default;
    virtual ~DrawingOperator() = default;

    DecomposedMatrixC2US CTM;

protected:
    DrawingOperator(const DrawingOperator&) = default;
    DrawingOperator& operator=(const DrawingOperator&) = default;
};

// The text-showing operator: also the text matrix combined with the CTM,
// which the text layer computes on first use.
class TextDrawingOperator : public DrawingOperator {
public:
    TextDrawingOperator() = default;
    ~TextDrawingOperator() override = default;

    // Before the matrix, so that the check whether it is valid reads the
    // cache line that ends the CTM rather than one of its own.
    bool TMCTMValid = false;
    DecomposedMatrixUTS2US TMCTM;

protected:
    TextDrawingOperator(const TextDrawingOperator&) = default;
    TextDrawingOperator& operator=(const TextDrawingOperator&) = default;
};

// Stands in the place of an operator erased from a list; writes nothing.
class Operator_Null : public Operator {
public:
    Operator_Null() : Operator(OperatorType::Null) {}
    Operator_Null(const Operator_Null&) = default;
    void SaveSerialize(COS::Content::Operator& target) const override;
};

} // namespace Content
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
