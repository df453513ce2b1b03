#pragma once
// Shared helpers of the typed-layer tests: the layer started per test, a
// reader of the typed document's private state, and small typed classes made
// for the tests (a dictionary, a stream that decodes lazily, an unrelated
// class for class mismatches, and a class whose parsing follows a reference).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/catalog/Dictionary_DocumentInformation.h"
#include "pdl/adp/signatures/Dictionary_Signature.h"
#include "pdl/adp/document/Document.h"
#include "pdl/adp/document/Init.h"
#include "pdl/adp/Memory/Swapable.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/adp/StreamData.h"
#include "pdl/cos/DocumentTestSupport.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/WarningHandler.h"
#include "pdl/cos/document/Document.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/IoTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

// Private state of a typed document, for the tests only.
class DocumentInspector {
public:
    static const Document::ObjectCollection& Entries(const Document& d) { return d.m_Objects; }
    // The entry that shares the handle's record.
    static Document::ObjectCollection::iterator EntryOf(Document& d, const Memory::RefPtr& handle)
    {
        for (auto it = d.m_Objects.begin(); it != d.m_Objects.end(); ++it)
            if (it->GetRef() == handle.GetRef())
                return it;
        return d.m_Objects.end();
    }
    static std::uint64_t Clock(const Document& d) { return d.m_TimeStamp; }
    static COS::TempStore& Store(Document& d) { return d.m_TempStore; }
    static const COS::Document& Low(const Document& d) { return *d.m_COSDocument; }
    static const IO::Stream::Ptr& Source(const Document& d) { return d.m_Stream; }
    static const COS::SecurityHandler::Ptr& SavedHandler(const Document& d) { return d.m_SavedSecurityHandler; }
    static const COS::SecurityHandler::Ptr& Handler(const Document& d) { return d.m_SecurityHandler; }
    static bool RewritePending(const Document& d) { return d.m_RewritePending; }
    // Records in the swap queue.
    static std::size_t Queued(const Document& d) { return d.m_Loaded.Count(); }
    // Loaded entries, and those of priority High.
    static std::size_t Loaded(const Document& d, bool highOnly)
    {
        std::size_t n = 0;
        for (const Memory::ObjRepPtr& e : d.m_Objects)
            if (e.GetRef()->m_Object &&
                (!highOnly ||
                 e.GetRef()->m_Object->GetSwappingPriority() == Memory::Swapable::SwappingPriority::High))
                ++n;
        return n;
    }
};

namespace Testing {

using COS::Testing::PdfText;

inline std::string Code(ErrorCode code) { return GetErrorCodeString(code); }

// Code text of the last entry thrown, "" when nothing is thrown.
template <class Callable>
std::string LastCode(Callable&& callable)
{
    try {
        callable();
    } catch (const CEL::Errors& errors) {
        return errors.empty() ? std::string("empty list") : errors.back().GetCode();
    } catch (const std::bad_cast&) {
        return "std::bad_cast";
    }
    return "";
}

inline COS::ConstObjectPtr Ref(COS::ObjNo number, std::uint16_t generation = 0)
{
    return COS::ConstObjectPtr(new COS::Object(COS::ObjID(number, generation)));
}

// Live and built objects of the test classes.
struct Counters {
    static int live;
    static int built;
    // SaveSerialize of TestDict and TestStream throws "PDL::ERR_FILE_IO"
    // while set.
    static bool failSerialize;
    // The parsing constructors throw "PDL::ERR_PDF_OBJECT_DAMAGED" while set.
    static bool failParse;
};

class Counted {
public:
    Counted() { ++Counters::live; }
    Counted(const Counted&) { ++Counters::live; }
    ~Counted() { --Counters::live; }
};

inline void CheckParse()
{
    if (Counters::failParse)
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
    ++Counters::built;
}

// A dictionary kept whole; priority Medium unless given (a /High true entry
// makes a parsed one High).
class TestDict : public Memory::Swapable, public Counted {
public:
    explicit TestDict(SwappingPriority priority = SwappingPriority::Medium) : Memory::Swapable(priority)
    {
        m_Object.MakeDictionary();
    }
    TestDict(Document&, const COS::ConstObjectPtr& object) : Memory::Swapable(PriorityOf(object))
    {
        CheckParse();
        if (!object || object->type != COS::Object::Dictionary)
            PDL_THROW(ERR_PDF_SYNTAX);
        m_Object = *object;
    }
    COS::ObjectPtr SaveSerialize() const override
    {
        if (Counters::failSerialize)
            PDL_THROW(ERR_FILE_IO);
        return COS::ObjectPtr(new COS::Object(m_Object));
    }
    std::string Text(const std::string& key) const
    {
        const COS::ConstObjectPtr value = m_Object.dictionary.Get(key);
        return value ? value->text : std::string();
    }
    void Set(const std::string& key, long long value)
    {
        m_Object.dictionary.Set(key, COS::ObjectPtr(new COS::Object(value)));
    }

    COS::Object m_Object;

private:
    static SwappingPriority PriorityOf(const COS::ConstObjectPtr& object)
    {
        const bool high = object && object->dictionary.Get("High");
        return high ? SwappingPriority::High : SwappingPriority::Medium;
    }
};

class DerivedDict : public TestDict {
public:
    using TestDict::TestDict;
};

// A class unrelated to TestDict.
class OtherDict : public Memory::Swapable, public Counted {
public:
    OtherDict() : Memory::Swapable(SwappingPriority::Low) {}
    OtherDict(Document&, const COS::ConstObjectPtr& object) : Memory::Swapable(SwappingPriority::Low)
    {
        if (!object)
            PDL_THROW(ERR_WRONG_PARAM);
    }
    COS::ObjectPtr SaveSerialize() const override
    {
        COS::ObjectPtr object(new COS::Object());
        object->MakeDictionary();
        return object;
    }
};

// A stream: its dictionary kept whole, its data decoded on first read.
class TestStream : public Memory::Swapable, public Counted {
public:
    TestStream() : Memory::Swapable(SwappingPriority::High) { m_Dictionary.MakeDictionary(); }
    TestStream(Document& document, const COS::ConstObjectPtr& object)
        : Memory::Swapable(SwappingPriority::High)
    {
        CheckParse();
        if (!object || object->type != COS::Object::Stream)
            PDL_THROW(ERR_PDF_SYNTAX);
        m_Dictionary.MakeDictionary();
        m_Dictionary.dictionary = object->dictionary;
        for (const char* key : {"Filter", "DecodeParms", "DecodeParams", "Length"})
            m_Dictionary.dictionary.Erase(key);
        m_Data = StreamData(document, *object);
    }
    COS::ObjectPtr SaveSerialize() const override
    {
        if (Counters::failSerialize)
            PDL_THROW(ERR_FILE_IO);
        COS::ObjectPtr object(new COS::Object());
        object->MakeStream(std::string());
        object->dictionary = m_Dictionary.dictionary;
        m_Data.Serialize(*object);
        return object;
    }

    COS::Object m_Dictionary;
    StreamData m_Data;
};

// A dictionary whose parsing reads the object that its /Next names.
class ChainDict : public Memory::Swapable {
public:
    ChainDict(Document& document, const COS::ConstObjectPtr& object) : Memory::Swapable(SwappingPriority::Medium)
    {
        const COS::ConstObjectPtr next = object->dictionary.Get("Next");
        if (next) {
            Memory::SwapablePtr<ChainDict> handle(document.GetObjectPtr(next));
            m_Depth = handle->m_Depth + 1;
        }
    }
    COS::ObjectPtr SaveSerialize() const override { return COS::ObjectPtr(new COS::Object(nullptr)); }

    int m_Depth = 0;
};

typedef Memory::SwapablePtr<TestDict> TestDictPtr;
typedef Memory::SwapablePtr<TestStream> TestStreamPtr;

// Collects what the layers report through the warning hook: the code texts
// of each list's entries, in order.
struct WarningLog : COS::WarningHandler {
    void OnWarnings(const CEL::Errors& warnings) override
    {
        for (const CEL::Error& warning : warnings)
            codes.push_back(warning.GetCode());
    }
    std::vector<std::string> codes;
};

// The typed layer started for each test, with its own temporary directory and
// a warning log.
class AdpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Counters::live = 0;
        Counters::built = 0;
        Counters::failSerialize = false;
        Counters::failParse = false;
        ASSERT_TRUE(Initialize({m_Res.Path().wstring()}, m_Temp.Path().wstring(), nullptr, &m_Warnings).empty());
    }
    void TearDown() override
    {
        EXPECT_TRUE(UnInitialize().empty());
        EXPECT_EQ(Counters::live, 0);
    }

    // A document over a copy of the bytes.
    static std::unique_ptr<Document> Open(const std::string& bytes,
                                          COS::SecurityHandler::Ptr handler = COS::SecurityHandler::Ptr(),
                                          CEL::ProgressMonitor* monitor = nullptr)
    {
        boost::shared_ptr<std::string> data(new std::string(bytes));
        IO::Stream::Ptr stream(new IO::ConstStringBuffer(*data), [data](IO::Stream* s) { delete s; });
        return std::unique_ptr<Document>(new Document(stream, handler, 0, monitor));
    }

    // Files made here, removed with the test.
    std::string TempPath(const std::string& name) const { return (m_Temp.Path() / name).string(); }

    PDL::Testing::ScratchDir m_Res;
    PDL::Testing::ScratchDir m_Temp;
    WarningLog m_Warnings;
};

} // namespace Testing
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
