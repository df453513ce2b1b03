#pragma once
// Helpers of the content-stream tests: operators collected from the
// tokenizer, described as text, and written back through the content writer.
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "pdl/cos/Object.h"
#include "pdl/cos/Writer.h"
#include "pdl/cos/content/Operator.h"
#include "pdl/cos/content/Reader.h"
#include "pdl/cos/content/Writer.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Testing {

// Keeps copies of the operators it is given; answers false at `stopAt`
// (1-based), true otherwise.
class Collector : public Content::Consumer {
public:
    explicit Collector(std::size_t stopAt = 0) : m_StopAt(stopAt) {}
    bool Consume(const Content::Operator& op) override
    {
        operators.push_back(op);
        return operators.size() != m_StopAt;
    }
    std::vector<Content::Operator> operators;

private:
    std::size_t m_StopAt;
};

// A stream over its own copy of the text.
inline IO::InputStream::ConstPtr Bytes(const std::string& text)
{
    boost::shared_ptr<std::string> data(new std::string(text));
    return IO::InputStream::ConstPtr(new IO::ConstStringBuffer(*data),
                                     [data](const IO::InputStream* stream) { delete stream; });
}

inline std::vector<Content::Operator> Tokenize(const std::string& text, bool strict = false)
{
    Collector collector;
    Content::Reader(Bytes(text), 7, strict).Enumerate(collector);
    return collector.operators;
}

// PDF syntax of one object as our writer gives it (with its trailing space).
inline std::string Syntax(const Object& object)
{
    std::string bytes;
    Writer(boost::make_shared<IO::StringBuffer>(bytes), 7).Write(object, nullptr);
    return bytes;
}

// "name: operand operand ..." for one operator.
inline std::string Describe(const Content::Operator& op)
{
    std::string text = op.Name + ":";
    for (const ObjectPtr& operand : op.Operands)
        text += " " + Syntax(*operand).substr(0, Syntax(*operand).size() - 1);
    return text;
}

inline std::string Describe(const std::vector<Content::Operator>& operators)
{
    std::string text;
    for (const Content::Operator& op : operators)
        text += (text.empty() ? "" : " | ") + Describe(op);
    return text;
}

inline std::string Write(const std::vector<Content::Operator>& operators, PDFVersion version = 7)
{
    std::string bytes;
    Content::Writer writer(boost::make_shared<IO::StringBuffer>(bytes), version);
    for (const Content::Operator& op : operators)
        writer.Consume(op);
    return bytes;
}

// The inline-image operator of a dictionary given as PDF syntax and its data.
inline Content::Operator InlineImage(const std::string& dictionary, const std::string& data)
{
    Content::Operator op;
    op.Name = Content::kInlineImageName;
    op.Operands.push_back(Reader(Bytes(dictionary), nullptr, 7, false).Read(false, false));
    ObjectPtr string(new Object(data, false));
    op.Operands.push_back(string);
    return op;
}

} // namespace Testing
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
