# Sounds: builds the soundgen tool and renders every recipe in assets/sounds to a WAV.
add_executable(soundgen ${CMAKE_SOURCE_DIR}/tools/soundgen/soundgen.cpp)
target_link_libraries(soundgen PRIVATE nlohmann_json::nlohmann_json)

set(QP_SOUNDS_OUT ${CMAKE_BINARY_DIR}/sounds)
file(GLOB QP_SOUND_RECIPES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/sounds/*.json)
set(QP_SOUND_FILES)
foreach(recipe ${QP_SOUND_RECIPES})
  get_filename_component(sound ${recipe} NAME_WE)
  set(wav ${QP_SOUNDS_OUT}/${sound}.wav)
  # Depending on the soundgen target re-renders every sound when the tool changes.
  add_custom_command(OUTPUT ${wav}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QP_SOUNDS_OUT}
    COMMAND soundgen ${recipe} ${wav}
    DEPENDS soundgen ${recipe}
    COMMENT "Synthesising sound ${sound}.wav"
    VERBATIM)
  list(APPEND QP_SOUND_FILES ${wav})
endforeach()
add_custom_target(sounds ALL DEPENDS ${QP_SOUND_FILES})

if(TARGET engine)
  add_dependencies(engine sounds)
  set_property(SOURCE ${CMAKE_SOURCE_DIR}/tests/engine/audio_clip_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/engine/soundgen_wav_test.cpp
    APPEND PROPERTY COMPILE_DEFINITIONS QP_SOUNDS_DIR="${QP_SOUNDS_OUT}")
endif()
