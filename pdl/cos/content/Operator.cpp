/*
 * Builds and copies content-stream operators, each a name with its operands in order. The Make
 * methods go through Reset, which empties the object first, so one Operator can be reused for a
 * whole series without operands of the last one staying behind. Copies get operand objects of
 * their own, which lets the decoding and encoding stages change a copy while the caller keeps the
 * original.
 */
#include "pdl/cos/content/Operator.h"

#include "pdl/cos/Object.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Content {

// One name for a whole inline image: its three keywords travel as a single operator with two
// operands, the dictionary and the data string. No ordinary operator can clash with it, since it
// contains spaces.
const char* const kInlineImageName = "BI ID EI";

namespace {

// A null operand (never made by a reader) stays null, for the writer to report.
ObjectPtr Copy(const ObjectPtr& operand) { return operand ? ObjectPtr(new Object(*operand)) : ObjectPtr(); }

ObjectPtr Real(double value) { return ObjectPtr(new Object(value)); }
// With `name` true the object is a PDF name, as for a font or XObject; with false it is a string,
// as for shown text.
ObjectPtr Text(const std::string& bytes, bool name) { return ObjectPtr(new Object(bytes, name)); }

} // namespace

Operator::Operator(const Operator& other)
    : Name(other.Name), SourceBegin(other.SourceBegin), SourceEnd(other.SourceEnd)
{
    Operands.reserve(other.Operands.size());
    for (const ObjectPtr& operand : other.Operands)
        Operands.push_back(Copy(operand));
}

Operator& Operator::operator=(const Operator& other)
{
    // Without this test, assigning an operator to itself would clear the operands before they are
    // copied.
    if (this == &other)
        return *this;
    Name = other.Name;
    SourceBegin = other.SourceBegin;
    SourceEnd = other.SourceEnd;
    Operands.clear();
    Operands.reserve(other.Operands.size());
    for (const ObjectPtr& operand : other.Operands)
        Operands.push_back(Copy(operand));
    return *this;
}

void Operator::Clear()
{
    Name.clear();
    Operands.clear();
    // -1 marks an operator that has no place in a source.
    SourceBegin = -1;
    SourceEnd = -1;
}

void Operator::Reset(const char* name)
{
    Clear();
    Name = name;
}

// Reads `count` numbers from `values`, so an array passed for a matrix must hold six.
void Operator::MakeReals(const char* name, const double* values, int count)
{
    Reset(name);
    for (int i = 0; i < count; ++i)
        Operands.push_back(Real(values[i]));
}

void Operator::Make_q() { Reset("q"); }
void Operator::Make_Q() { Reset("Q"); }

void Operator::Make_cm(const double* m) { MakeReals("cm", m, 6); }

void Operator::Make_cm(double a, double b, double c, double d, double e, double f)
{
    const double m[6] = {a, b, c, d, e, f};
    Make_cm(m);
}

void Operator::Make_BT() { Reset("BT"); }
void Operator::Make_ET() { Reset("ET"); }

void Operator::Make_Tc(double value) { MakeReals("Tc", &value, 1); }

void Operator::Make_Tw(double value) { MakeReals("Tw", &value, 1); }

void Operator::Make_Tz(double value) { MakeReals("Tz", &value, 1); }

void Operator::Make_TL(double value) { MakeReals("TL", &value, 1); }

void Operator::Make_Tf(const std::string& font, double size)
{
    // Checked before Reset, so a refused call leaves the operator as it was.
    if (font.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    Reset("Tf");
    Operands.reserve(2);
    Operands.push_back(Text(font, true));
    Operands.push_back(Real(size));
}

void Operator::Make_Tr(int mode)
{
    Reset("Tr");
    // The cast makes the operand from an integer, where Real would make it from a double.
    Operands.push_back(ObjectPtr(new Object(static_cast<long long>(mode))));
}

void Operator::Make_Ts(double value) { MakeReals("Ts", &value, 1); }

void Operator::Make_Tm(const double* m) { MakeReals("Tm", m, 6); }

void Operator::Make_Tm(double a, double b, double c, double d, double e, double f)
{
    const double m[6] = {a, b, c, d, e, f};
    Make_Tm(m);
}

void Operator::Make_T_star() { Reset("T*"); }

void Operator::Make_Tj(const std::string& text)
{
    Reset("Tj");
    Operands.push_back(Text(text, false));
}

void Operator::Make_SingleQuote(const std::string& text)
{
    Reset("'");
    Operands.push_back(Text(text, false));
}

void Operator::Make_DoubleQuote(double aw, double ac, const std::string& text)
{
    Reset("\"");
    // Both numbers go before the text, the order in which PDF defines this operator's operands.
    Operands.push_back(Real(aw));
    Operands.push_back(Real(ac));
    Operands.push_back(Text(text, false));
}

void Operator::Make_Do(const std::string& name)
{
    Reset("Do");
    Operands.push_back(Text(name, true));
}

} // namespace Content
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
