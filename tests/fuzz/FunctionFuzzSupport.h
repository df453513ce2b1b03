#pragma once
// What the two function fuzz targets do with one input, shared with the tests
// that replay their seed corpora.
//
// Calculator: the input is a program text; it is compiled and run over a few
// input tuples. Compiling and running may fail only with the calculator's own
// codes (or "CEL::wrongParam" for an empty number); a run that succeeds
// leaves at most the stack limit of operands.
//
// Function: the input is a function dictionary in PDF syntax, optionally
// followed by "\nstream\n" and the stream's data; a function read from it is
// evaluated at a few points. Any failure must be a CEL::Errors.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "CEL/Error.h"
#include "pdl/adp/document/Document.h"
#include "pdl/adp/graphics/Function.h"
#include "pdl/cos/Reader.h"
#include "pdl/dal/functions/Functions.h"
#include "pdl/dal/functions/PSCalculator.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FuzzTesting {

inline std::string RunCalculatorInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lexes;
    StringToLexes(text, lexes);
    std::vector<PSOperator> program;
    try {
        std::size_t position = 0;
        LexesToOps(lexes, position, program);
    } catch (const CEL::Errors& errors) {
        const std::string code = errors.empty() ? std::string() : errors.back().GetCode();
        if (code == "PDL::ERR_PS_STRUCTURE" || code == "PDL::ERR_PS_SYNTAX" || code == "CEL::wrongParam")
            return "";
        return "compile failed with " + code;
    }
    const double inputs[] = {0.0, 0.5, 1.0, -1.0, std::numeric_limits<double>::quiet_NaN(), 1e300};
    for (double in : inputs) {
        std::vector<PSOperand> stack(2);
        stack[0].Kind = stack[1].Kind = PSOperand::Real;
        stack[0].RealValue = in;
        stack[1].RealValue = -in;
        try {
            ExecuteOps(program, stack);
        } catch (const CEL::Errors& errors) {
            const std::string code = errors.empty() ? std::string() : errors.back().GetCode();
            if (code.compare(0, 12, "PDL::ERR_PS_") != 0)
                return "run failed with " + code;
            continue;
        }
        if (stack.size() > kPSStackLimit)
            return "the stack grew past its limit";
    }
    return "";
}

inline std::string RunFunctionInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string::size_type split = input.find("\nstream\n");
    const boost::shared_ptr<std::string> text(new std::string(input.substr(0, split) + "\n"));
    try {
        IO::InputStream::ConstPtr stream(new IO::ConstStringBuffer(*text),
                                         [text](const IO::InputStream* s) { delete s; });
        COS::Reader reader(stream, nullptr, 7, false);
        COS::ObjectPtr object = reader.Read(false, true);
        if (!object || object->type != COS::Object::Dictionary)
            return "";
        if (split != std::string::npos) {
            COS::ObjectPtr streamObject(new COS::Object());
            streamObject->MakeStream(input.substr(split + 8));
            streamObject->dictionary = object->dictionary;
            object = streamObject;
        }
        ADP::Document doc(0);
        ADP::FunctionPtr function(new ADP::Function(doc, object));
        Functions functions;
        const std::size_t m = GetFuncM(function);
        if (m == 0 || m > 16)
            return "";
        const double points[] = {0.0, 0.25, 0.5, 1.0, -3.0, std::numeric_limits<double>::quiet_NaN()};
        for (double p : points) {
            std::vector<double> in(m, p), out;
            try {
                functions.Execute(function, in, out);
            } catch (const CEL::Errors&) {
            }
        }
    } catch (const CEL::Errors&) {
    }
    return "";
}

} // namespace FuzzTesting
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
