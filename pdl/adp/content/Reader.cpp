#include "pdl/adp/content/Reader.h"

#include <string>
#include <vector>

#include "pdl/adp/content/InlineImageOperator.h"
#include "pdl/adp/content/NumberOperators.h"
#include "pdl/adp/content/PlainOperators.h"
#include "pdl/adp/content/PropertyListOperators.h"
#include "pdl/adp/content/TextShowingOperator.h"
#include "pdl/ErrorCodes.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/Object.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {

namespace {

// Failures that say nothing about the content itself.
bool IsResourceFailure(const CEL::Errors& errors)
{
    return !errors.empty() && errors.back().GetCode() == GetErrorCodeString(ERR_NOT_ENOUGH_MEMORY);
}

// The numeric objects among the operands (within arrays and dictionaries)
// whose token is no well-formed number ("4-", "."): a save writes each as
// the number it starts with.
std::vector<COS::Object*> MalformedNumbers(const COS::Content::Operator& op)
{
    std::vector<COS::Object*> found;
    std::vector<COS::Object*> stack;
    for (const COS::ObjectPtr& operand : op.Operands)
        if (operand)
            stack.push_back(operand.get());
    while (!stack.empty()) {
        COS::Object* item = stack.back();
        stack.pop_back();
        if (item->type == COS::Object::Numeric && COS::WellFormedNumber(item->text) != item->text)
            found.push_back(item);
        if (item->type == COS::Object::Array) {
            for (std::size_t i = 0; i < item->array.Size(); ++i)
                if (item->array[i])
                    stack.push_back(item->array[i].get());
        } else if (item->type == COS::Object::Dictionary) {
            for (std::size_t i = 0; i < item->dictionary.Size(); ++i)
                if (item->dictionary[i].value)
                    stack.push_back(item->dictionary[i].value.get());
        }
    }
    return found;
}

// False when MalformedNumbers would find nothing, decided without
// allocating: the operands and the elements of array operands are looked at
// here; a dictionary or an array nested in an array is left to it.
bool MayHoldMalformedNumbers(const COS::Content::Operator& op)
{
    for (const COS::ObjectPtr& operand : op.Operands) {
        if (!operand)
            continue;
        if (operand->type == COS::Object::Numeric && !COS::IsWellFormedNumber(operand->text))
            return true;
        if (operand->type == COS::Object::Dictionary)
            return true;
        if (operand->type != COS::Object::Array)
            continue;
        for (std::size_t i = 0; i < operand->array.Size(); ++i) {
            const COS::Object* element = operand->array[i].get();
            if (!element)
                continue;
            if (element->type == COS::Object::Numeric && !COS::IsWellFormedNumber(element->text))
                return true;
            if (element->type == COS::Object::Array || element->type == COS::Object::Dictionary)
                return true;
        }
    }
    return false;
}

// Clears the spelling a Tap lent for one call.
class SpellingScope {
public:
    SpellingScope(const COS::Content::Operator*& spelled, bool& undecodable, const COS::Content::Operator* op,
                  bool failed)
        : m_Spelled(spelled), m_Undecodable(undecodable)
    {
        m_Spelled = op;
        m_Undecodable = failed;
    }
    ~SpellingScope()
    {
        m_Spelled = nullptr;
        m_Undecodable = false;
    }

private:
    const COS::Content::Operator*& m_Spelled;
    bool& m_Undecodable;
};

} // namespace

bool Reader::Tap::Consume(const COS::Content::Operator& op)
{
    if (!COS::Content::IsInlineImageName(op.Name))
        return m_Decoder.Consume(op);
    m_Reader.m_Reached = false;
    try {
        SpellingScope scope(m_Reader.m_Spelled, m_Reader.m_Undecodable, &op, false);
        return m_Decoder.Consume(op);
    } catch (const CEL::Errors& errors) {
        // Errors from behind the reader, and all errors in strict mode, are
        // the caller's; a decoder failure outside strict mode is the image's.
        if (m_Reader.m_Reached || m_Reader.Strict || IsResourceFailure(errors))
            throw;
    }
    SpellingScope scope(m_Reader.m_Spelled, m_Reader.m_Undecodable, &op, true);
    return m_Reader.Consume(op);
}

Reader::Reader(PDFVersion version, bool strict, Content::Consumer& target, bool wholeContent)
    : Version(version), Strict(strict), WholeContent(wholeContent && !strict), Target(target),
      m_List(dynamic_cast<Operators*>(&target))
{
}

bool Reader::Build(const COS::Content::Operator& op, COS::Content::Operator* expiring,
                   std::vector<std::unique_ptr<Operator>>& operators) const
{
    if (m_Undecodable) {
        operators.emplace_back(new Operator_Undocumented(*m_Spelled, Version, Strict));
        return false;
    }
    // An expiring inline image's samples are set aside while its typed
    // operator is made, then moved into it: they are never copied.
    COS::Object* const data = expiring && COS::Content::IsInlineImageName(op.Name) && op.Operands.size() == 2 &&
                                      op.Operands[1] && op.Operands[1]->type == COS::Object::String
                                  ? expiring->Operands[1].get()
                                  : nullptr;
    std::string samples;
    if (data)
        data->text.swap(samples);
    // Operands are read as a save writes them, so that saved content reads
    // back as the same operators.
    const COS::Content::Operator* source = &op;
    COS::Content::Operator mended;
    if (MayHoldMalformedNumbers(op) && !MalformedNumbers(op).empty()) {
        mended = op;
        for (COS::Object* number : MalformedNumbers(mended))
            number->text = COS::WellFormedNumber(number->text);
        source = &mended;
    }
    try {
        Operator::Create(*source, Version, Strict, operators);
    } catch (const CEL::Errors& errors) {
        if (data) {
            data->text.swap(samples);
            if (source == &mended)
                mended.Operands[1]->text = data->text;
        }
        if (Strict || IsResourceFailure(errors))
            throw;
        operators.clear();
        operators.emplace_back(new Operator_Undocumented(m_Spelled ? *m_Spelled : *source, Version, Strict));
        return source == &op;
    }
    const bool image = operators.size() == 1 && operators[0] && operators[0]->Type == OperatorType::BI_ID_EI;
    if (data)
        (image ? static_cast<Operator_BI_ID_EI&>(*operators[0]).Data : data->text).swap(samples);
    if (m_Spelled && image)
        static_cast<Operator_BI_ID_EI&>(*operators[0]).KeepSpelling(*m_Spelled);
    return source == &op;
}

void Reader::Track(Operator& op)
{
    switch (op.Type) {
    case OperatorType::Undocumented:
        if (Strict && CompatibilityDepth == 0)
            PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
        break;
    case OperatorType::BX:
        ++CompatibilityDepth;
        break;
    case OperatorType::EX:
        if (CompatibilityDepth > 0)
            --CompatibilityDepth;
        break;
    default:
        break;
    }
    CTM.Follow(op);
    CTM.Stamp(op);
}

void Reader::Emit(std::unique_ptr<Operator> op)
{
    if (m_List) {
        m_List->push_back(op.get());
        op.release();
    } else {
        Target.Take(op);
    }
}

void Reader::KeepTextObject(const Operator& op, std::int64_t offset)
{
    if (op.Type == OperatorType::q) {
        ++m_SavedDepth;
        return;
    }
    const bool restores = op.Type == OperatorType::Q && m_SavedDepth > 0;
    if (restores)
        --m_SavedDepth;
    if (m_InTextObject) {
        if (op.Type == OperatorType::ET) {
            m_InTextObject = m_TextObjectBegun = false;
        } else if (m_TextObjectBegun &&
                   ((restores && m_SavedDepth < m_TextObjectDepth) || op.Type == OperatorType::BT ||
                    op.IsPathConstructionOperator() || op.IsPathPaintingOperator() || op.IsClippingPathOperator() ||
                    op.IsType3FontOperator() || op.IsImageShowingOperator() || op.Type == OperatorType::sh)) {
            // A BT here opens a text object of its own.
            Emit(std::unique_ptr<Operator>(new Operator_ET()));
            m_InTextObject = op.Type == OperatorType::BT;
            m_TextObjectBegun = false;
        }
        return;
    }
    if (op.Type == OperatorType::BT) {
        m_InTextObject = true;
    } else if (op.IsTextPositioningOperator() || op.IsTextShowingOperator()) {
        if (!m_TextObjectWarned) {
            m_TextObjectWarned = true;
            CEL::Errors warning;
            PDL_ADD_BACK(warning, ERR_PDF_STRUCTURE, static_cast<long long>(offset));
            COS::ReportWarning(warning);
        }
        Emit(std::unique_ptr<Operator>(new Operator_BT()));
        m_InTextObject = m_TextObjectBegun = true;
        m_TextObjectDepth = m_SavedDepth;
    }
}

void Reader::Finish()
{
    if (m_TextObjectBegun)
        Emit(std::unique_ptr<Operator>(new Operator_ET()));
    m_InTextObject = m_TextObjectBegun = false;
}

bool Reader::Consume(const COS::Content::Operator& op)
{
    return Read(op, nullptr);
}

bool Reader::ConsumeExpiring(COS::Content::Operator& op)
{
    return Read(op, &op);
}

bool Reader::Read(const COS::Content::Operator& op, COS::Content::Operator* expiring)
{
    m_Reached = true;
    std::vector<std::unique_ptr<Operator>>& operators = m_Operators;
    operators.clear();
    const bool asRead = Build(op, expiring, operators);
    if (operators.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    // One typed operator as read keeps the bytes it was read from; those of
    // a shorthand split in several, of a mended one and of an inline image
    // (kept by its own spelling) are written anew.
    if (asRead && operators.size() == 1 && operators[0] && operators[0]->Type != OperatorType::BI_ID_EI)
        operators[0]->SetSource(op.SourceBegin, op.SourceEnd);
    bool goOn = false;
    for (std::unique_ptr<Operator>& typed : operators) {
        if (!typed)
            PDL_THROW(ERR_WRONG_PARAM);
        goOn = Pass(typed, op.SourceBegin) || goOn;
    }
    operators.clear();
    return goOn;
}

bool Reader::Pass(std::unique_ptr<Operator>& typed, std::int64_t offset)
{
    if (WholeContent)
        KeepTextObject(*typed, offset);
    Track(*typed);
    if (!m_List)
        return Target.Take(typed);
    // The list's Consume would append a Clone: hand it this one.
    m_List->push_back(typed.get());
    typed.release();
    return true;
}

bool Reader::Take(const char* keyword, std::size_t length, const double* numbers, std::size_t count,
                  std::int64_t begin, std::int64_t end, bool& goOn)
{
    const NumbersClass* found = FindNumbersClass(keyword, length);
    if (!found || found->Count != count || (Strict && Version < found->First))
        return false;
    m_Reached = true;
    std::unique_ptr<Operator> typed(found->Make(numbers));
    typed->SetSource(begin, end);
    goOn = Pass(typed, begin);
    return true;
}

bool Reader::TakeString(const char* keyword, std::size_t length, const char* bytes, std::size_t size,
                        std::int64_t begin, std::int64_t end, bool& goOn)
{
    if (length != 2 || keyword[0] != 'T' || keyword[1] != 'j')
        return false;
    m_Reached = true;
    std::unique_ptr<Operator_TJ> shown(new Operator_TJ(Operator_TJ::Item()));
    shown->Items[0].Str.assign(bytes, size);
    std::unique_ptr<Operator> typed(shown.release());
    typed->SetSource(begin, end);
    goOn = Pass(typed, begin);
    return true;
}

} // namespace Content
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
