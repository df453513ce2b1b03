# The metrics of the 14 standard fonts' shipped faces (pdl/dal/fontkit/
# MetricsFace.h), by which their text reads where the faces are missing:
# written at build time by our own generator, which reads the faces of
# fonts-urw-base35 with FreeType, and compiled into the document layer.
# Nothing of them is committed: a face of another version gives its own.
set(QVT_STANDARD_METRICS_FACES
  Times-Roman NimbusRoman-Regular Times-Bold NimbusRoman-Bold
  Times-Italic NimbusRoman-Italic Times-BoldItalic NimbusRoman-BoldItalic
  Helvetica NimbusSans-Regular Helvetica-Bold NimbusSans-Bold
  Helvetica-Oblique NimbusSans-Italic Helvetica-BoldOblique NimbusSans-BoldItalic
  Courier NimbusMonoPS-Regular Courier-Bold NimbusMonoPS-Bold
  Courier-Oblique NimbusMonoPS-Italic Courier-BoldOblique NimbusMonoPS-BoldItalic
  Symbol StandardSymbolsPS ZapfDingbats D050000L)
set(qvt_metrics_arguments "")
set(qvt_metrics_faces "")
list(LENGTH QVT_STANDARD_METRICS_FACES qvt_metrics_count)
math(EXPR qvt_metrics_last "${qvt_metrics_count} - 1")
foreach(i RANGE 0 ${qvt_metrics_last} 2)
  math(EXPR j "${i} + 1")
  list(GET QVT_STANDARD_METRICS_FACES ${i} font)
  list(GET QVT_STANDARD_METRICS_FACES ${j} file)
  list(APPEND qvt_metrics_arguments ${font} ${QVT_URW_SOURCE}/${file}.pfb)
  list(APPEND qvt_metrics_faces ${QVT_URW_SOURCE}/${file}.pfb)
endforeach()

add_executable(make_standard_metrics ${CMAKE_SOURCE_DIR}/scripts/standard-metrics/MakeStandardMetrics.cpp)
target_link_libraries(make_standard_metrics PRIVATE Freetype::Freetype)
set(QVT_STANDARD_METRICS ${CMAKE_BINARY_DIR}/generated/StandardMetrics.cpp)
add_custom_command(
  OUTPUT ${QVT_STANDARD_METRICS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND make_standard_metrics ${QVT_STANDARD_METRICS} ${qvt_metrics_arguments}
  DEPENDS make_standard_metrics ${qvt_metrics_faces}
  COMMENT "Reading the metrics of the standard fonts' faces")
# Compiled apart from the layer's own sources, as the glyph-name tables are.
add_library(qvt_standard_metrics_obj OBJECT ${QVT_STANDARD_METRICS})
target_include_directories(qvt_standard_metrics_obj PRIVATE ${CMAKE_SOURCE_DIR})
qvt_layer_objects(dal qvt_standard_metrics_obj)
