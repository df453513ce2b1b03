// mutool run strip-annots.js IN OUT: IN without the /Annots of its pages, so
// that the peers' text of a page is the text of its content alone, which is
// what the library's text objects give.
var doc = new PDFDocument(scriptArgs[0]);
var n = doc.countPages();
for (var i = 0; i < n; ++i) {
    var page = doc.findPage(i);
    if (page.get("Annots") != null)
        page.delete("Annots");
}
doc.save(scriptArgs[1], "");
