// mutool run strip-annots.js IN OUT [PASSWORD]: IN without the /Annots of
// its pages (annotations and widgets alike, whether or not the document has
// a form), so that the peers' text of a page is the text of its content
// alone, which is what the library's text objects give. Prints "stripped N",
// N the pages that had some; OUT is written only where N is above 0.
var doc = new PDFDocument(scriptArgs[0]);
if (doc.needsPassword() && scriptArgs.length > 2)
    doc.authenticatePassword(scriptArgs[2]);
var n = doc.countPages();
var stripped = 0;
for (var i = 0; i < n; ++i) {
    var page = doc.findPage(i);
    if (page.get("Annots") != null) {
        page.delete("Annots");
        ++stripped;
    }
}
if (stripped > 0)
    doc.save(scriptArgs[1], "");
print("stripped " + stripped);
