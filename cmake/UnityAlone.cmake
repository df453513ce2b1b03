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
  tests/CEL/MatrixTest.cpp
  tests/CEL/TempDirTest.cpp
  tests/pdl/adp/ColorSpaceTest.cpp
  tests/pdl/adp/CorpusDocumentLevelTest.cpp
  tests/pdl/adp/CorpusPagesFontsTest.cpp
  tests/pdl/adp/FunctionTest.cpp
  tests/pdl/adp/GraphicsCorpusTest.cpp
  tests/pdl/adp/GraphicsStateTest.cpp
  tests/pdl/adp/MediaClipTest.cpp
  tests/pdl/adp/MediaCriteriaTest.cpp
  tests/pdl/adp/OPITest.cpp
  tests/pdl/adp/ResourceTest.cpp
  tests/pdl/adp/ShadingTest.cpp
  tests/pdl/adp/StructureDictionariesTest.cpp
  tests/pdl/adp/SwapTest.cpp
  tests/pdl/adp/TransferTest.cpp
  tests/pdl/adp/TypedClassTest.cpp
  tests/pdl/adp/XObjectTest.cpp
  tests/pdl/adp/content/OperatorClassesTest.cpp
  tests/pdl/cos/ArrayDictionaryTest.cpp
  tests/pdl/cos/DocumentCryptTest.cpp
  tests/pdl/cos/DocumentSignatureTest.cpp
  tests/pdl/cos/MD5Test.cpp
  tests/pdl/cos/ObjectCryptTest.cpp
  tests/pdl/cos/ObjectEncryptionTest.cpp
  tests/pdl/cos/ObjectTest.cpp
  tests/pdl/cos/RC4Test.cpp
  tests/pdl/cos/StandardSecurityHandlerTest.cpp
  tests/pdl/cos/TempStoreTest.cpp
  tests/pdl/cos/TextCodecsTest.cpp
  tests/pdl/cos/content/InlineImageCodingTest.cpp
  tests/pdl/cos/content/TokenizerTest.cpp
  tests/pdl/cos/content/WriterTest.cpp
  tests/pdl/cos/filters/BasicFiltersTest.cpp
  tests/pdl/cos/filters/CCITTFaxTest.cpp
  tests/pdl/cos/filters/CodecKitFuzzSeedsTest.cpp
  tests/pdl/cos/filters/CorpusDecodeTest.cpp
  tests/pdl/cos/filters/DCTTest.cpp
  tests/pdl/cos/filters/DocumentDecodeTest.cpp
  tests/pdl/cos/filters/FaxLzwFuzzSeedsTest.cpp
  tests/pdl/cos/filters/FaxLzwReferencesTest.cpp
  tests/pdl/cos/filters/FilterChainTest.cpp
  tests/pdl/cos/filters/FilterTestSupport.cpp
  tests/pdl/cos/filters/FlateFuzzSeedsTest.cpp
  tests/pdl/cos/filters/JBIG2Test.cpp
  tests/pdl/cos/filters/JPXTest.cpp
  tests/pdl/cos/filters/LZWTest.cpp
  tests/pdl/cos/filters/PredictorTest.cpp
  tests/pdl/cos/filters/TiffStreamTest.cpp
  tests/pdl/dal/3rd/ImageReadingTest.cpp
  tests/pdl/dal/EmbeddedFileTreeTest.cpp
  tests/pdl/dal/NamedDestinationTablesTest.cpp
  tests/pdl/dal/actions/ActionTest.cpp
  tests/pdl/dal/annotations/AnnotationRelationsTest.cpp
  tests/pdl/dal/annotations/FreeTextLineEndingTest.cpp
  tests/pdl/dal/annotations/ShapeAnnotationTest.cpp
  tests/pdl/dal/annotations/ShapeDrawingTest.cpp
  tests/pdl/dal/annotations/StampTest.cpp
  tests/pdl/dal/annotations/StickyNoteTest.cpp
  tests/pdl/dal/annotations/TextMarkupTest.cpp
  tests/pdl/dal/colors/CMYKProfileTest.cpp
  tests/pdl/dal/colors/ColorsSetupTest.cpp
  tests/pdl/dal/colors/ConvertColorArrayTest.cpp
  tests/pdl/dal/colors/ConvertColorIntoTest.cpp
  tests/pdl/dal/colors/ConvertColorTest.cpp
  tests/pdl/dal/colors/ConvertImageTest.cpp
  tests/pdl/dal/colors/LcmsTest.cpp
  tests/pdl/dal/colors/SeparationRenderTest.cpp
  tests/pdl/dal/content/ContentRedactionTest.cpp
  tests/pdl/dal/content/ImageTokenTest.cpp
  tests/pdl/dal/content/TextBlockFixtureTest.cpp
  tests/pdl/dal/content/TextFixtureTest.cpp
  tests/pdl/dal/content/TokenRenderTest.cpp
  tests/pdl/dal/document/DocumentAttachmentsTest.cpp
  tests/pdl/dal/document/DocumentImagesTest.cpp
  tests/pdl/dal/document/DocumentNamedDestsTest.cpp
  tests/pdl/dal/fontkit/BasicFontTest.cpp
  tests/pdl/dal/fontkit/CIDToUnicodeCMapTest.cpp
  tests/pdl/dal/fontkit/CMapFuzzSeedsTest.cpp
  tests/pdl/dal/fontkit/CMapRecordsTest.cpp
  tests/pdl/dal/fontkit/CMapsTest.cpp
  tests/pdl/dal/fontkit/EncodingCMapTest.cpp
  tests/pdl/dal/fontkit/FontCollectorTest.cpp
  tests/pdl/dal/fontkit/FontFuzzSeedsTest.cpp
  tests/pdl/dal/fontkit/FontMappingTest.cpp
  tests/pdl/dal/fontkit/FontTraceTest.cpp
  tests/pdl/dal/fontkit/FontTrueTypeTest.cpp
  tests/pdl/dal/fontkit/FontType0Test.cpp
  tests/pdl/dal/fontkit/FontType1Test.cpp
  tests/pdl/dal/fontkit/FontType3Test.cpp
  tests/pdl/dal/fontkit/FontWarningsTest.cpp
  tests/pdl/dal/fontkit/FontsTest.cpp
  tests/pdl/dal/fontkit/SimpleFontTest.cpp
  tests/pdl/dal/fontkit/ToUnicodeCMapTest.cpp
  tests/pdl/dal/forms/ChoiceFieldTest.cpp
  tests/pdl/dal/forms/FormFieldBaseTest.cpp
  tests/pdl/dal/forms/FormFieldWalksTest.cpp
  tests/pdl/dal/forms/FormSubmitTest.cpp
  tests/pdl/dal/functions/FunctionFuzzSeedsTest.cpp
  tests/pdl/dal/functions/FunctionsTest.cpp
  tests/pdl/dal/functions/PSCalculatorTest.cpp
  tests/pdl/dal/images/ImageTest.cpp
  tests/pdl/dal/rendering/RendererImagesTest.cpp
  tests/pdl/dal/rendering/RendererLargeImagesTest.cpp
  tests/pdl/dal/rendering/RendererNestingTest.cpp
  tests/pdl/dal/rendering/RendererPatternsTest.cpp
  tests/pdl/dal/rendering/RendererTransparencyPeersTest.cpp
  tests/pdl/dal/rendering/ShadingMeshTest.cpp
  tests/pdl/dal/rendering/ShadingPeersTest.cpp
  tests/pdl/dal/rendering/ShadingRampTest.cpp
  tests/pdl/dal/rendering/ShadingTest.cpp
  tests/pdl/dal/samples/ImagePreparationTest.cpp
  tests/pdl/dal/samples/SampleConversionTest.cpp
  tests/pdl/dal/samples/SamplesTest.cpp
  tests/pdl/io/FileStreamsTest.cpp
  tests/qvt/AnnotCreatorsTest.cpp
  tests/qvt/AnnotPointsTest.cpp
  tests/qvt/AnnotShapesTest.cpp
  tests/qvt/AnnotsTest.cpp
  tests/qvt/BitmapsTest.cpp
  tests/qvt/DestinationsTest.cpp
  tests/qvt/DocFieldsTest.cpp
  tests/qvt/DocSecurityTest.cpp
  tests/qvt/ErrorCausesTest.cpp
  tests/qvt/FieldsTest.cpp
  tests/qvt/LocaleTest.cpp
  tests/qvt/MarkupAnnotsTest.cpp
  tests/qvt/PageFieldsTest.cpp
  tests/qvt/PageRenderTest.cpp
  tests/qvt/PagesTest.cpp
  tests/qvt/ProgressMonitorTest.cpp
  tests/qvt/SignatureFieldsTest.cpp
  tests/qvt/TextObjectsTest.cpp
  tests/qvt/TwoStateButtonFieldsTest.cpp
)

# Marks the listed sources under <prefix> of the current folder.
function(qvt_unity_alone prefix)
  set(files ${QVT_UNITY_ALONE})
  list(FILTER files INCLUDE REGEX "^${prefix}")
  list(TRANSFORM files PREPEND "${CMAKE_SOURCE_DIR}/")
  set_source_files_properties(${files} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
