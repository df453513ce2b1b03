#pragma once
// What the fuzz target of the content operand shortcut does with one input,
// shared with the test that replays its seeds. Content is read with and
// without the shortcut that takes operators of plain numbers, or of one
// plain string, straight from the bytes, twice over: by the tokenizer, with a shortcut that takes what
// it is offered, and by a typed load. Each pair must give the same
// operators with the same operands and byte ranges, the same warnings, and
// fail alike.
//
// The first byte chooses: bit 0 strict mode, bits 1-3 the PDF version, bit
// 4 a whole content (text outside BT ... ET), bit 5 that the tokenizer's
// shortcut declines every other offer. The rest is the content stream.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "pdl/adp/content/LoadSave.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/Writer.h"
#include "pdl/cos/content/Reader.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Testing {

// The bits of a number, so that records tell apart what differs in the last
// bit or in the sign of a zero.
inline std::string NumberRecord(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return "#" + std::to_string(bits);
}

// An operand as a record: a plain number by its value, anything else by its
// kind and the writer's text of it.
inline std::string OperandRecord(const COS::Object& object)
{
    if (object.type == COS::Object::Numeric && COS::IsPlainNumber(object.text.data(), object.text.size()))
        return NumberRecord(object.ToDouble());
    std::string text = std::to_string(object.type) + ":";
    try {
        COS::Writer writer(IO::Stream::Ptr(new IO::StringBuffer(text)), 7);
        writer.Write(object, nullptr);
    } catch (const CEL::Errors& errors) {
        text += "unwritable " + errors.back().GetCode();
    }
    return text;
}

inline std::string OperatorRecord(const COS::Content::Operator& op)
{
    std::string record = op.Name;
    for (const COS::ObjectPtr& operand : op.Operands)
        record += " " + (operand ? OperandRecord(*operand) : std::string("none"));
    return record + " @" + std::to_string(op.SourceBegin) + "-" + std::to_string(op.SourceEnd);
}

// Records what the tokenizer hands over, and takes what it offers, or every
// other offer.
class TokenRecorder : public COS::Content::Consumer, public COS::Content::Reader::Shortcut {
public:
    explicit TokenRecorder(bool declineEveryOther) : m_DeclineEveryOther(declineEveryOther) {}

    bool Consume(const COS::Content::Operator& op) override
    {
        records.push_back(OperatorRecord(op));
        return true;
    }

    bool Take(const char* keyword, std::size_t length, const double* numbers, std::size_t count, std::int64_t begin,
              std::int64_t end, bool& goOn) override
    {
        if (m_DeclineEveryOther && (m_Offers++ & 1) != 0)
            return false;
        std::string record(keyword, length);
        for (std::size_t i = 0; i < count; ++i)
            record += " " + NumberRecord(numbers[i]);
        records.push_back(record + " @" + std::to_string(begin) + "-" + std::to_string(end));
        goOn = true;
        return true;
    }

    bool TakeString(const char* keyword, std::size_t length, const char* bytes, std::size_t size,
                    std::int64_t begin, std::int64_t end, bool& goOn) override
    {
        if (m_DeclineEveryOther && (m_Offers++ & 1) != 0)
            return false;
        COS::Object string;
        string.type = COS::Object::String;
        string.text.assign(bytes, size);
        records.push_back(std::string(keyword, length) + " " + OperandRecord(string) + " @" + std::to_string(begin) +
                          "-" + std::to_string(end));
        goOn = true;
        return true;
    }

    std::vector<std::string> records;

private:
    const bool m_DeclineEveryOther;
    unsigned m_Offers = 0;
};

inline IO::InputStream::ConstPtr ShortcutFuzzBytes(const boost::shared_ptr<std::string>& bytes)
{
    return IO::InputStream::ConstPtr(new IO::ConstStringBuffer(*bytes),
                                     [bytes](const IO::InputStream* stream) { delete stream; });
}

// The records of the tokenizer's operators, then its failure and the
// warnings it reported.
inline std::vector<std::string> Tokenize(const boost::shared_ptr<std::string>& bytes, PDFVersion version,
                                         bool strict, bool shortcut, bool declineEveryOther)
{
    COS::Content::Reader tokenizer(ShortcutFuzzBytes(bytes), version, strict);
    TokenRecorder recorder(declineEveryOther);
    if (shortcut)
        tokenizer.SetShortcut(&recorder);
    const std::uint64_t warned = COS::WarningsReported();
    try {
        tokenizer.Enumerate(recorder);
    } catch (const CEL::Errors& errors) {
        recorder.records.push_back("failed " + errors.back().GetCode());
    }
    recorder.records.push_back("warnings " + std::to_string(COS::WarningsReported() - warned));
    return recorder.records;
}

// The bits of the matrices a painting operator carries.
inline std::string MatrixRecord(const Content::Operator& op)
{
    const Content::DrawingOperator* drawing = dynamic_cast<const Content::DrawingOperator*>(&op);
    if (!drawing)
        return std::string();
    const DecomposedMatrixC2US& m = drawing->CTM;
    std::string record = " ctm";
    for (double value : {m.a, m.b, m.c, m.d, m.e, m.f, m.tx, m.ty, m.sx, m.sy, m.r, m.alpha, m.beta})
        record += " " + NumberRecord(value);
    return record;
}

// The records of the typed operators a load gives, then its failure and
// the warnings it reported.
inline std::vector<std::string> TypedLoad(const boost::shared_ptr<std::string>& bytes, PDFVersion version,
                                          bool strict, bool whole)
{
    std::vector<std::string> records;
    Content::Operators list;
    const std::uint64_t warned = COS::WarningsReported();
    try {
        Content::Load(ShortcutFuzzBytes(bytes), version, strict, list, whole);
    } catch (const CEL::Errors& errors) {
        records.push_back("failed " + errors.back().GetCode());
    }
    records.push_back("warnings " + std::to_string(COS::WarningsReported() - warned));
    records.push_back(list.Incomplete ? "incomplete" : "complete");
    COS::Content::Operator written;
    for (const Content::Operator* op : list) {
        op->SaveSerialize(written);
        records.push_back(std::to_string(static_cast<int>(op->Type)) + " " + OperatorRecord(written) + " from " +
                          std::to_string(op->GetSourceBegin()) + "-" + std::to_string(op->GetSourceEnd()) +
                          MatrixRecord(*op));
    }
    return records;
}

// The first record where two runs part, or "" when they agree.
inline std::string FirstDifference(const char* what, const std::vector<std::string>& with,
                                   const std::vector<std::string>& without)
{
    for (std::size_t i = 0; i < with.size() || i < without.size(); ++i) {
        const std::string a = i < with.size() ? with[i] : "(none)";
        const std::string b = i < without.size() ? without[i] : "(none)";
        if (a != b)
            return std::string(what) + " record " + std::to_string(i) + ": with the shortcut '" + a +
                   "', without '" + b + "'";
    }
    return std::string();
}

// Empty when content reads alike with and without the shortcut, else where
// it does not.
inline std::string RunContentShortcutFuzzInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return std::string();
    const bool strict = data[0] & 1;
    const PDFVersion version = (data[0] >> 1) & 7;
    const bool whole = data[0] & 0x10;
    const bool declineEveryOther = data[0] & 0x20;
    const boost::shared_ptr<std::string> bytes =
        boost::make_shared<std::string>(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::string failure = FirstDifference("tokenizer", Tokenize(bytes, version, strict, true, declineEveryOther),
                                          Tokenize(bytes, version, strict, false, false));
    if (!failure.empty())
        return failure;
    const std::vector<std::string> with = TypedLoad(bytes, version, strict, whole);
    Content::Testing::WithoutOperandShortcut off;
    return FirstDifference("typed load", with, TypedLoad(bytes, version, strict, whole));
}

} // namespace Testing
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
