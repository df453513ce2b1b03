# The appearance templates of res/Annots (icons of notes and attachments, the
# caret's paragraph symbol, the stamp faces), written at build time by our own
# generator from the outlines of a shipped Liberation face.
add_executable(make_annot_templates ${CMAKE_SOURCE_DIR}/scripts/annot-templates/MakeAnnotTemplates.cpp)
target_link_libraries(make_annot_templates PRIVATE Freetype::Freetype)
# The small PDF writer it shares with the other file-making tools.
target_include_directories(make_annot_templates PRIVATE ${CMAKE_SOURCE_DIR})
set(QVT_ANNOT_TEMPLATES_STAMP ${CMAKE_BINARY_DIR}/annot-templates.stamp)
add_custom_command(OUTPUT ${QVT_ANNOT_TEMPLATES_STAMP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/res/Annots
  COMMAND make_annot_templates ${QVT_LIBERATION_SOURCE}/LiberationSans-Bold.ttf ${CMAKE_BINARY_DIR}/res/Annots
  COMMAND ${CMAKE_COMMAND} -E touch ${QVT_ANNOT_TEMPLATES_STAMP}
  DEPENDS make_annot_templates
  COMMENT "Writing the annotation appearance templates")
add_custom_target(qvt_annot_templates ALL DEPENDS ${QVT_ANNOT_TEMPLATES_STAMP})
add_dependencies(qvt_annot_templates qvt_res)
add_dependencies(qvt qvt_annot_templates)
