# The sources that a unity build (-DCMAKE_UNITY_BUILD=ON) compiles alone.
# Each has file-local code (in an anonymous namespace, or static) with a name
# that another source of its target, or a header that another source
# includes, uses as well; or it reads a name that such code, or another
# source's namespace-wide using-directive, would make ambiguous. The other
# sources of each target build as one unit (-DCMAKE_UNITY_BUILD_BATCH_SIZE=0,
# which shows every clash at once), so their units may change as sources come
# and go. New file-local code that clashes with another source's, whichever
# unit they share today, is moved into a header of its layer when more than
# one source uses it, renamed, or put in namespace QVT_UNITY_ID (a name of the
# source's own in a unit, and `unit` when compiled alone: CMakeLists.txt): a
# test source wraps its code after the includes in it, inside its other
# namespaces. A source is listed here only where none of these serves, with
# the reason. Paths are relative to the source root.
set(QVT_UNITY_ALONE
  tests/pdl/adp/colors/ColorSpaceTest.cpp            # GraphicsSupport.h names its objects as FormObjectsSupport.h and MultimediaTestSupport.h do
  tests/pdl/adp/graphics/FunctionTest.cpp            # GraphicsSupport.h names its objects as FormObjectsSupport.h and MultimediaTestSupport.h do
  tests/pdl/adp/graphics/GraphicsCorpusTest.cpp      # QpdfJson.h's type QpdfObject is a function of TypedSaveSupport.h
  tests/pdl/adp/graphics/GraphicsStateTest.cpp       # GraphicsSupport.h names its objects as FormObjectsSupport.h and MultimediaTestSupport.h do
  tests/pdl/adp/graphics/OPITest.cpp                 # GraphicsSupport.h names its objects as FormObjectsSupport.h and MultimediaTestSupport.h do
  tests/pdl/adp/graphics/ShadingTest.cpp             # GraphicsSupport.h names its objects as FormObjectsSupport.h and MultimediaTestSupport.h do
  tests/pdl/adp/graphics/XObjectTest.cpp             # GraphicsSupport.h names its objects as FormObjectsSupport.h and MultimediaTestSupport.h do
  tests/pdl/adp/pages/CorpusPagesFontsTest.cpp       # QpdfJson.h's type QpdfObject is a function of TypedSaveSupport.h
  tests/pdl/adp/pages/ResourceTest.cpp               # GraphicsSupport.h names its objects as FormObjectsSupport.h and MultimediaTestSupport.h do
  tests/pdl/cos/content/InlineImageCodingTest.cpp    # ContentTestSupport.h's function Testing::Bytes is a type of SaveTestSupport.h
  tests/pdl/cos/content/TokenizerTest.cpp            # ContentTestSupport.h's function Testing::Bytes is a type of SaveTestSupport.h
  tests/pdl/cos/content/WriterTest.cpp               # ContentTestSupport.h's function Testing::Bytes is a type of SaveTestSupport.h
  tests/pdl/dal/annotations/ShapeAnnotationTest.cpp  # its fixture's test names are read through names other sources' using-directives make ambiguous
  tests/pdl/dal/annotations/ShapeDrawingTest.cpp     # its templates read names other sources' using-directives make ambiguous
  tests/pdl/dal/colors/ColorsSetupTest.cpp           # reads DalTest, which is a class of two test namespaces other sources nominate
  tests/pdl/dal/document/DocumentImagesTest.cpp      # reads Code, which two test namespaces other sources nominate declare
  tests/pdl/dal/fontkit/CMapFuzzSeedsTest.cpp        # reads FuzzTesting, a namespace of two layers other sources nominate
  tests/pdl/dal/fontkit/FontTraceTest.cpp            # reads Tools, a namespace of two layers other sources nominate
  tests/pdl/dal/functions/FunctionFuzzSeedsTest.cpp  # FunctionFuzzSupport.h reads Functions, a helper of PathTokenTest.cpp too
  tests/pdl/dal/images/ImageTest.cpp                 # reads Code and LastCode, which two test namespaces other sources nominate declare
)

# Marks the listed sources under <prefix> of the current folder.
function(qvt_unity_alone prefix)
  set(files ${QVT_UNITY_ALONE})
  list(FILTER files INCLUDE REGEX "^${prefix}")
  list(TRANSFORM files PREPEND "${CMAKE_SOURCE_DIR}/")
  set_source_files_properties(${files} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
