// The form, signature, optional-content and structure dictionaries of the
// corpus files, beside qpdf: each terminal field's type, full name, flags,
// value and parent as qpdf lists them; a value set and saved leaves the
// widget entries alone; signature dictionaries written back entry for entry
// and byte for byte; optional-content and structure dictionaries written back
// with the same references.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "CEL/TextConversion.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/layers/Dictionary_OC_Configuration.h"
#include "pdl/adp/layers/Dictionary_OC_Group.h"
#include "pdl/adp/layers/Dictionary_OC_Properties.h"
#include "pdl/adp/signatures/Dictionary_Signature.h"
#include "pdl/adp/structure/Dictionary_StructureElement.h"
#include "pdl/adp/structure/Dictionary_StructureTreeRoot.h"
#include "pdl/adp/TypedSaveSupport.h"
#include "pdl/adp/FormObjectsSupport.h"
#include "pdl/cos/CorpusSupport.h"
#include "pdl/cos/TextCodecs.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using Field = ADP::Dictionary_InteractiveForm_Field;

namespace {

class FormCorpus : public AdpTest {
protected:
    void SetUp() override
    {
        AdpTest::SetUp();
        if (!std::ifstream(COS::Testing::kCorpusDir + "/MANIFEST.tsv"))
            GTEST_SKIP() << "no corpus at " << COS::Testing::kCorpusDir;
    }
    static std::string CorpusPath(const std::string& name) { return COS::Testing::CorpusPath(name); }
};

std::string RefText(const ADP::Memory::SwapablePtrBase& handle)
{
    const COS::ObjID id = handle.GetObjID();
    return std::to_string(id.objNo) + " " + std::to_string(id.genNo) + " R";
}

// A JSON string as qpdf writes it.
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// One terminal field as qpdf's form listing has it, each value as JSON text.
struct Listed {
    std::string fieldtype, fullname, fieldflags, value, parent;
    bool operator==(const Listed& o) const
    {
        return fieldtype == o.fieldtype && fullname == o.fullname && fieldflags == o.fieldflags &&
               value == o.value && parent == o.parent;
    }
};

std::ostream& operator<<(std::ostream& out, const Listed& l)
{
    return out << l.fieldtype << " " << l.fullname << " " << l.fieldflags << " " << l.value << " " << l.parent;
}

// The fields of `qpdf --json --json-key=acroform`, by object, from the
// entries at the fields' own level of its indented output.
std::map<std::string, Listed> QpdfFields(const std::string& path)
{
    std::map<std::string, Listed> fields;
    std::istringstream json(Qpdf("--json --json-key=acroform " + path));
    std::string line, object;
    Listed current;
    const std::string indent(8, ' ');
    while (std::getline(json, line)) {
        if (line == "      }," || line == "      }") {
            fields[object] = current;
            current = Listed();
            continue;
        }
        if (line.compare(0, 9, indent + "\"") != 0)
            continue;
        const std::size_t colon = line.find("\": ");
        const std::string key = line.substr(9, colon - 9);
        std::string value = line.substr(colon + 3);
        if (!value.empty() && value.back() == ',')
            value.pop_back();
        if (key == "object")
            object = value.substr(1, value.size() - 2);
        else if (key == "fieldtype")
            current.fieldtype = value;
        else if (key == "fullname")
            current.fullname = value;
        else if (key == "fieldflags")
            current.fieldflags = value;
        else if (key == "value")
            current.value = value;
        else if (key == "parent")
            current.parent = value;
    }
    return fields;
}

const char* const kFieldTypes[] = {"", "/Btn", "/Tx", "/Ch", "/Sig"};

// The same from our walk of the tree, inheriting /FT, /Ff and /V down it; a
// visited set ends a loop of /Kids.
void WalkFields(const Field::Ptr& node, const std::string& parentName, Listed inherited,
                std::set<COS::ObjNo>& visited, std::map<std::string, Listed>& fields)
{
    if (node.IsEmpty() || !node.IsIndirect() || !visited.insert(node.GetObjID().objNo).second)
        return;
    const Field& field = *node.operator->();
    std::string name = parentName;
    if (!field.T.IsEmpty())
        name += (name.empty() ? "" : ".") + CEL::ToU8Sys(field.T->m_Value);
    if (field.FT != Field::FieldType::None)
        inherited.fieldtype = Quoted(kFieldTypes[static_cast<int>(field.FT)]);
    if (!field.Ff.IsEmpty())
        inherited.fieldflags = std::to_string(field.Ff->m_Value);
    if (!field.V.IsEmpty())
        inherited.value = Quoted("/" + field.V->m_Value);
    else if (!field.V_String.IsEmpty())
        inherited.value = Quoted("u:" + CEL::ToU8Sys(field.V_String->m_Value));
    else if (!field.V_Signature.IsEmpty())
        inherited.value = Quoted(RefText(field.V_Signature));
    if (field.Kids.empty()) {
        inherited.fullname = Quoted(name);
        inherited.parent = field.Parent.IsEmpty() ? "null" : Quoted(RefText(field.Parent));
        fields[RefText(node)] = inherited;
        return;
    }
    for (const auto& kid : field.Kids)
        WalkFields(kid, name, inherited, visited, fields);
}

// Two values alike, strings as the text they decode to: a text string is
// written back in the encoding it needs, not always in the one read.
bool Alike(const COS::Object& a, const COS::Object& b)
{
    if (a.type == COS::Object::String && b.type == COS::Object::String) {
        std::u16string textA, textB;
        if (COS::TextStringDecode(a.text, textA, false) && COS::TextStringDecode(b.text, textB, false))
            return textA == textB;
    }
    if (a.type == COS::Object::Array && b.type == COS::Object::Array) {
        if (a.array.Size() != b.array.Size())
            return false;
        for (std::size_t i = 0; i < a.array.Size(); ++i)
            if (!Alike(*a.array[i], *b.array[i]))
                return false;
        return true;
    }
    return a.IsEqual(b);
}

// The entries in which a dictionary written back differs from the one read:
// "+key" added, "-key" lost, "~key" changed.
std::string Differences(const COS::Object& written, const COS::Object& read)
{
    std::string out;
    for (std::size_t i = 0; i < written.dictionary.Size(); ++i) {
        const COS::Dictionary::DicItem& item = written.dictionary[i];
        const COS::ConstObjectPtr before = read.dictionary.Get(item.key);
        if (!before)
            out += " +" + item.key + " " + Text(item.value);
        else if (!Alike(*before, *item.value))
            out += " ~" + item.key + " " + Text(before) + " -> " + Text(item.value);
    }
    for (std::size_t i = 0; i < read.dictionary.Size(); ++i)
        if (!written.dictionary.Get(read.dictionary[i].key))
            out += " -" + read.dictionary[i].key;
    return out;
}

// The catalog's dictionary as the file holds it.
COS::ConstObjectPtr CatalogObject(ADP::Document& doc)
{
    return doc.GetCOSObject(doc.m_Catalog.GetObjID(), false);
}

ADP::Dictionary_InteractiveForm::Ptr FormOf(ADP::Document& doc)
{
    return ADP::Dictionary_InteractiveForm::Create(doc, CatalogObject(doc)->dictionary.Get("AcroForm"), true);
}

} // namespace

TEST_F(FormCorpus, FieldsEqualQpdfFormListing)
{
    std::size_t listed = 0;
    // qpdf lists the fields whose widgets a page's /Annots holds: the signed
    // pdf.js file, whose widget no page lists, shows none there.
    for (const char* name : {"qpdf-field-types.pdf", "pdfium-combobox-form.pdf", "pdfium-two-signatures.pdf",
                             "pdfium-docmdp.pdf", "pdfjs-annotation-highlight.pdf",
                             "pdfjs-annotation-freetext.pdf", "pdfjs-scribus-large.pdf", "pdfium-linearized.pdf"}) {
        SCOPED_TRACE(name);
        const std::unique_ptr<ADP::Document> doc = OpenBytes(ReadFile(CorpusPath(name)), 0);
        const ADP::Dictionary_InteractiveForm::Ptr form = FormOf(*doc);
        ASSERT_FALSE(form.IsEmpty());
        std::map<std::string, Listed> ours;
        std::set<COS::ObjNo> visited;
        Listed start;
        start.fieldflags = "0";
        start.value = "null";
        for (const auto& root : form->Fields)
            WalkFields(root, "", start, visited, ours);
        const std::map<std::string, Listed> theirs = QpdfFields(CorpusPath(name));
        listed += theirs.size();
        EXPECT_EQ(ours, theirs);
        // The form and every field node write back what they read.
        const COS::ObjectPtr written = form->SaveSerialize();
        EXPECT_TRUE(written->IsEqual(*ADP::ReadObject(*doc, CatalogObject(*doc)->dictionary.Get("AcroForm"),
                                                      true)));
        for (COS::ObjNo number : visited) {
            SCOPED_TRACE(number);
            const Field::Ptr field = doc->GetObjectPtr(Ref(number));
            const COS::ObjectPtr original = doc->GetCOSObject(COS::ObjID(number, 0), false);
            // Appearance characteristics without /R are written with /R 0.
            const COS::ConstObjectPtr mk = original->dictionary.Get("MK");
            if (mk && mk->type == COS::Object::Dictionary && !mk->dictionary.Get("R")) {
                const COS::ObjectPtr rotated(new COS::Object(*mk));
                rotated->dictionary.Set("R", COS::ObjectPtr(new COS::Object(*Obj("0"))));
                original->dictionary.Set("MK", rotated);
            }
            // A widget gets the /H it stands for when it has none.
            const std::string expected =
                field->Subtype == 1 && !original->dictionary.Get("H") ? " +H /I" : std::string();
            EXPECT_EQ(Differences(*field->SaveSerialize(), *original), expected);
        }
    }
    EXPECT_GE(listed, 10u);
}

TEST_F(FormCorpus, SavedValueLeavesTheWidgetAlone)
{
    const std::string path = TempPath("fields.pdf");
    WriteFile(path, ReadFile(CorpusPath("qpdf-field-types.pdf")));
    const COS::ObjectPtr before = COS::Testing::Parse(QpdfObject(path, 10));
    {
        std::unique_ptr<ADP::Document> doc(new ADP::Document(FileStream(path), nullptr, 0, nullptr));
        Field::Ptr field = doc->GetObjectPtr(Ref(10));
        ASSERT_EQ(field->Subtype, 1u);
        field.MarkModified();
        field->V_String->m_Value = u"new value \u03C0";
        doc->Save(nullptr);
    }
    EXPECT_TRUE(QpdfChecks(path));
    const COS::ObjectPtr after = COS::Testing::Parse(QpdfObject(path, 10));
    for (const char* key : {"Rect", "AP", "F", "P", "DA", "DR"})
        EXPECT_TRUE(before->dictionary.Get(key)) << key;
    EXPECT_EQ(QpdfFields(path)["10 0 R"].value, Quoted("u:new value \xCF\x80"));
    // The value is the one change, but for the /H the widget stands for.
    before->dictionary.Erase("V");
    after->dictionary.Erase("V");
    EXPECT_EQ(Differences(*after, *before), " +H /I");
}

TEST_F(FormCorpus, SignatureDictionariesRoundTripByteForByte)
{
    std::size_t signatures = 0;
    for (const char* name : {"pdfium-two-signatures.pdf", "pdfium-docmdp.pdf", "pdfjs-signed.pdf"}) {
        SCOPED_TRACE(name);
        const std::unique_ptr<ADP::Document> doc = OpenBytes(ReadFile(CorpusPath(name)), 0);
        for (COS::ObjNo number = 1; number < 200; ++number) {
            COS::ObjectPtr original;
            if (!doc->GetCOSObject(*Ref(number), original).empty() || !original ||
                original->type != COS::Object::Dictionary ||
                !ADP::CheckDictionaryType(*doc, original, "Sig", false, false))
                continue;
            SCOPED_TRACE(number);
            ++signatures;
            const ADP::Dictionary_SignaturePtr signature = doc->GetObjectPtr(Ref(number));
            const COS::ConstObjectPtr contents = original->dictionary.Get("Contents");
            EXPECT_EQ(signature->Contents, contents ? contents->text : std::string());
            // Entry for entry, /Contents byte for byte; the keys in the
            // class's order. Validation reads this dictionary.
            EXPECT_TRUE(signature->SaveSerialize()->IsEqual(*original)) << Text(original);
        }
    }
    EXPECT_GE(signatures, 4u);
}

TEST_F(FormCorpus, OptionalContentAndStructureRoundTripWithTheirReferences)
{
    std::size_t compared = 0;
    // The one layered file is PDF 2.0 with a broken table: qpdf makes a 1.7
    // copy of it.
    const std::string layered = TempPath("layered.pdf");
    Qpdf("--force-version=1.7 " + CorpusPath("pdfassoc-pdf20-utf8.pdf") + " " + layered);
    for (const std::string& path :
         {layered, CorpusPath("pdfium-tagged-table.pdf"), CorpusPath("qpdf-field-types.pdf"),
          CorpusPath("pdfjs-annotation-highlight.pdf"), CorpusPath("pdfjs-annotation-freetext.pdf")}) {
        SCOPED_TRACE(path);
        try {
        const std::unique_ptr<ADP::Document> doc = OpenBytes(ReadFile(path), 0);
        const COS::ConstObjectPtr catalogObject = CatalogObject(*doc);
        const COS::Dictionary& catalog = catalogObject->dictionary;
        // Compares what a typed object writes with the object it was read
        // from; a /Type the file left out is written.
        const auto same = [&](const COS::ObjectPtr& written, const COS::ConstObjectPtr& value) {
            const COS::ConstObjectPtr original = ADP::ReadObject(*doc, value, true);
            if (!original->dictionary.Get("Type"))
                written->dictionary.Erase("Type");
            ++compared;
            return written->IsEqual(*original);
        };
        if (const COS::ConstObjectPtr value = catalog.Get("OCProperties")) {
            const ADP::Dictionary_OC_PropertiesPtr properties = ADP::Dictionary_OC_Properties::Create(*doc, value, true);
            EXPECT_TRUE(same(properties->SaveSerialize(), value));
            EXPECT_TRUE(same(properties->D->SaveSerialize(), value->dictionary.Get("D")));
            for (const auto& group : Held(properties->OCGs))
                EXPECT_TRUE(same(group->SaveSerialize(), ADP::Serialize(group)));
        }
        const COS::ConstObjectPtr rootValue = catalog.Get("StructTreeRoot");
        ASSERT_TRUE(rootValue);
        const ADP::Dictionary_StructureTreeRootPtr root = ADP::Dictionary_StructureTreeRoot::Create(*doc, rootValue, true);
        ASSERT_FALSE(root.IsEmpty());
        EXPECT_TRUE(same(root->SaveSerialize(), rootValue));
        // Every element reached through /K, each once.
        std::vector<ADP::Dictionary_StructureElementPtr> pending;
        if (!root->K_Element.IsEmpty())
            pending.push_back(root->K_Element);
        if (!root->K_Array.IsEmpty())
            for (const auto& kid : Held(root->K_Array))
                pending.push_back(kid);
        std::set<COS::ObjNo> visited;
        while (!pending.empty() && visited.size() < 5000) {
            const ADP::Dictionary_StructureElementPtr element = pending.back();
            pending.pop_back();
            if (element.IsEmpty() || !element.IsIndirect() || !visited.insert(element.GetObjID().objNo).second)
                continue;
            EXPECT_TRUE(same(element->SaveSerialize(), ADP::Serialize(element)));
            if (!element->K_Element.IsEmpty())
                pending.push_back(element->K_Element);
            const COS::ConstObjectPtr kids = ADP::ReadObject(*doc, ADP::Serialize(element), true)->dictionary.Get("K");
            if (kids && kids->type == COS::Object::Array)
                for (std::size_t i = 0; i < kids->array.Size(); ++i)
                    if (kids->array[i]->type == COS::Object::Reference)
                        pending.push_back(ADP::Dictionary_StructureElement::Create(*doc, kids->array[i], true));
        }
        EXPECT_FALSE(visited.empty());
        } catch (const CEL::Errors& e) {
            ADD_FAILURE() << CEL::ToStr(e.Print(true), '?');
        }
    }
    EXPECT_GT(compared, 20u);
}

} // namespace QVT_UNITY_ID
