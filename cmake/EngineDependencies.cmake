# Third-party libraries, found once for every target.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbis)
# The Vorbis file layer serves the tests alone, as the reference decoder of
# the sound fixtures, and the decoding benchmark, which also encodes its
# music with the library's encoder: the engine reads Ogg pages itself.
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
pkg_check_modules(FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)
find_path(GLM_INCLUDE_DIR glm/glm.hpp REQUIRED)
find_package(ZLIB REQUIRED)

# Everything the platform layer builds against, as one target: the shared
# precompiled headers are made with the same options and definitions.
add_library(engine_third_party INTERFACE)
target_link_libraries(engine_third_party INTERFACE
  SDL2::SDL2 PkgConfig::SDL2_IMAGE PkgConfig::SDL2_TTF PkgConfig::FONTCONFIG
  PkgConfig::FREETYPE PkgConfig::VORBIS PkgConfig::MPG123 PkgConfig::FLUIDSYNTH
  ZLIB::ZLIB Threads::Threads)
target_include_directories(engine_third_party INTERFACE ${GLM_INCLUDE_DIR})
