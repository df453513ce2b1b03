# The metrics of the shipped faces (pdl/dal/fontkit/MetricsFace.h), by which
# the text of a font that is not embedded reads where its face is missing:
# the faces of the 14 standard fonts (fonts-urw-base35), and the faces that
# stand in for other fonts (the Liberation faces of fonts-liberation2, Nimbus
# Sans Narrow). Written at build time by our own generator, which reads the
# faces with FreeType, and compiled into the document layer. Nothing of them
# is committed: a face of another version gives its own. Each face comes with
# a font name that it shows.
set(QVT_STANDARD_METRICS_FACES
  Times-Roman NimbusRoman-Regular.pfb Times-Bold NimbusRoman-Bold.pfb
  Times-Italic NimbusRoman-Italic.pfb Times-BoldItalic NimbusRoman-BoldItalic.pfb
  Helvetica NimbusSans-Regular.pfb Helvetica-Bold NimbusSans-Bold.pfb
  Helvetica-Oblique NimbusSans-Italic.pfb Helvetica-BoldOblique NimbusSans-BoldItalic.pfb
  Courier NimbusMonoPS-Regular.pfb Courier-Bold NimbusMonoPS-Bold.pfb
  Courier-Oblique NimbusMonoPS-Italic.pfb Courier-BoldOblique NimbusMonoPS-BoldItalic.pfb
  Symbol StandardSymbolsPS.pfb ZapfDingbats D050000L.pfb
  ArialNarrow NimbusSansNarrow-Regular.pfb ArialNarrow,Bold NimbusSansNarrow-Bold.pfb
  ArialNarrow,Italic NimbusSansNarrow-Oblique.pfb ArialNarrow,BoldItalic NimbusSansNarrow-BoldOblique.pfb
  Arial LiberationSans-Regular.ttf Arial,Bold LiberationSans-Bold.ttf
  Arial,Italic LiberationSans-Italic.ttf Arial,BoldItalic LiberationSans-BoldItalic.ttf
  TimesNewRoman LiberationSerif-Regular.ttf TimesNewRoman,Bold LiberationSerif-Bold.ttf
  TimesNewRoman,Italic LiberationSerif-Italic.ttf TimesNewRoman,BoldItalic LiberationSerif-BoldItalic.ttf
  CourierNew LiberationMono-Regular.ttf CourierNew,Bold LiberationMono-Bold.ttf
  CourierNew,Italic LiberationMono-Italic.ttf CourierNew,BoldItalic LiberationMono-BoldItalic.ttf)
set(qvt_metrics_arguments "")
set(qvt_metrics_faces "")
list(LENGTH QVT_STANDARD_METRICS_FACES qvt_metrics_count)
math(EXPR qvt_metrics_last "${qvt_metrics_count} - 1")
foreach(i RANGE 0 ${qvt_metrics_last} 2)
  math(EXPR j "${i} + 1")
  list(GET QVT_STANDARD_METRICS_FACES ${i} font)
  list(GET QVT_STANDARD_METRICS_FACES ${j} file)
  if(file MATCHES "\\.ttf$")
    set(path ${QVT_LIBERATION_SOURCE}/${file})
  else()
    set(path ${QVT_URW_SOURCE}/${file})
  endif()
  list(APPEND qvt_metrics_arguments ${font} ${path})
  list(APPEND qvt_metrics_faces ${path})
endforeach()

add_executable(make_standard_metrics ${CMAKE_SOURCE_DIR}/scripts/standard-metrics/MakeStandardMetrics.cpp)
target_link_libraries(make_standard_metrics PRIVATE Freetype::Freetype)
set(QVT_STANDARD_METRICS ${CMAKE_BINARY_DIR}/generated/StandardMetrics.cpp)
add_custom_command(
  OUTPUT ${QVT_STANDARD_METRICS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND make_standard_metrics ${QVT_STANDARD_METRICS} ${qvt_metrics_arguments}
  DEPENDS make_standard_metrics ${qvt_metrics_faces}
  COMMENT "Reading the metrics of the shipped faces")
# Compiled apart from the layer's own sources, as the glyph-name tables are.
add_library(qvt_standard_metrics_obj OBJECT ${QVT_STANDARD_METRICS})
target_include_directories(qvt_standard_metrics_obj PRIVATE ${CMAKE_SOURCE_DIR})
qvt_layer_objects(dal qvt_standard_metrics_obj)
