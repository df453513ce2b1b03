#pragma once
// The typed operators whose operands are a fixed list of numbers and names,
// declared from one table (OperatorTable.h). Each class has:
// - a checking constructor from an object-level operator: the keyword (whole,
//   byte for byte: "PDL::ERR_WRONG_PARAM"), the operand count
//   ("PDL::ERR_PDF_SYNTAX"), the version gate in strict mode
//   ("PDL::ERR_PDF_UNSUPPORTED_FEATURE"), then the kind of every operand
//   ("PDL::ERR_PDF_SYNTAX"; a number that is not finite or not below 2^63 in
//   magnitude counts as the wrong kind) are checked, in this order, before any member is set;
// - a value constructor taking its members in declaration order (all
//   defaulted: numbers 0, names empty, matrices the identity), which checks
//   nothing;
// - SaveSerialize writing the members back, numbers as reals (a value that
//   is not finite or not below 2^63 in magnitude: "PDL::ERR_WRONG_PARAM")
//   and names as names.
#include <string>

#include "CEL/Matrix.h"
#include "pdl/adp/content/Operator.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {

// Ends the parameter list of the value constructors; never passed.
struct ValuesEnd {};

#define QVT_MEMBERS_DECL_A(kind, name) QVT_MEMBER_DECL_##kind(name) QVT_MEMBERS_DECL_B
#define QVT_MEMBERS_DECL_B(kind, name) QVT_MEMBER_DECL_##kind(name) QVT_MEMBERS_DECL_A
#define QVT_MEMBERS_DECL_A_END
#define QVT_MEMBERS_DECL_B_END
#define QVT_MEMBER_DECL_NUM(name) double name = 0;
#define QVT_MEMBER_DECL_NAME(name) std::string name;
#define QVT_MEMBER_DECL_CM(name) MatrixC2C name;
#define QVT_MEMBER_DECL_TM(name) MatrixUTS2C name;

#define QVT_MEMBERS_PARAM_A(kind, name) QVT_MEMBER_PARAM_##kind(name) QVT_MEMBERS_PARAM_B
#define QVT_MEMBERS_PARAM_B(kind, name) QVT_MEMBER_PARAM_##kind(name) QVT_MEMBERS_PARAM_A
#define QVT_MEMBERS_PARAM_A_END
#define QVT_MEMBERS_PARAM_B_END
#define QVT_MEMBER_PARAM_NUM(name) double name##_ = 0,
#define QVT_MEMBER_PARAM_NAME(name) const std::string &name##_ = std::string(),
#define QVT_MEMBER_PARAM_CM(name) const MatrixC2C &name##_ = MatrixC2C(),
#define QVT_MEMBER_PARAM_TM(name) const MatrixUTS2C &name##_ = MatrixUTS2C(),

#define QVT_MEMBERS_INIT_A(kind, name) name = name##_; QVT_MEMBERS_INIT_B
#define QVT_MEMBERS_INIT_B(kind, name) name = name##_; QVT_MEMBERS_INIT_A
#define QVT_MEMBERS_INIT_A_END
#define QVT_MEMBERS_INIT_B_END

#define QVT_PLAIN_BASES_Plain public Operator
#define QVT_PLAIN_BASES_Drawing public Operator, public DrawingOperator

#define QVT_DECLARE_PLAIN_OPERATOR(suffix, bases, alias, gate, members)                                \
    class Operator_##suffix : QVT_PLAIN_BASES_##bases {                                                \
    public:                                                                                            \
        Operator_##suffix(const COS::Content::Operator& op, PDFVersion version, bool strict);          \
        explicit Operator_##suffix(QVT_MEMBERS_EACH(PARAM, members) ValuesEnd = ValuesEnd())           \
            : Operator(OperatorType::suffix)                                                           \
        {                                                                                              \
            QVT_MEMBERS_EACH(INIT, members)                                                            \
        }                                                                                              \
        Operator_##suffix(const Operator_##suffix&) = default;                                         \
        void SaveSerialize(COS::Content::Operator& target) const override;                             \
        QVT_MEMBERS_EACH(DECL, members)                                                                \
    };

QVT_CONTENT_PLAIN_OPERATORS(QVT_DECLARE_PLAIN_OPERATOR)

#undef QVT_DECLARE_PLAIN_OPERATOR

} // namespace Content
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
