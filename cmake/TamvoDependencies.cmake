# Every outside library, found once and exposed as an imported target.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(fmt REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(SQLite3 REQUIRED)

pkg_check_modules(GLIB REQUIRED IMPORTED_TARGET glib-2.0)
pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
pkg_check_modules(CAIRO IMPORTED_TARGET cairo)
pkg_check_modules(PANGO IMPORTED_TARGET pangocairo)
# The font map and the font configuration the text system sets up itself.
pkg_check_modules(PANGOFT2 IMPORTED_TARGET pangoft2)
pkg_check_modules(FONTCONFIG IMPORTED_TARGET fontconfig)
pkg_check_modules(PIXBUF IMPORTED_TARGET gdk-pixbuf-2.0)
pkg_check_modules(RSVG IMPORTED_TARGET librsvg-2.0)
pkg_check_modules(SDL2 IMPORTED_TARGET sdl2)
pkg_check_modules(SECRET IMPORTED_TARGET libsecret-1)

# cpp-httplib: Debian 12 ships it as a compiled library described by pkg-config
# (its defines change the layout of its structs, so they must come along).
find_package(httplib QUIET)
if(NOT TARGET httplib::httplib)
  pkg_check_modules(CPP_HTTPLIB IMPORTED_TARGET cpp-httplib)
endif()
if(NOT TARGET httplib::httplib AND TARGET PkgConfig::CPP_HTTPLIB)
  add_library(httplib::httplib INTERFACE IMPORTED)
  target_link_libraries(httplib::httplib INTERFACE PkgConfig::CPP_HTTPLIB Threads::Threads)
elseif(NOT TARGET httplib::httplib)
  find_path(HTTPLIB_INCLUDE_DIR httplib.h REQUIRED)
  add_library(httplib::httplib INTERFACE IMPORTED)
  target_include_directories(httplib::httplib INTERFACE ${HTTPLIB_INCLUDE_DIR})
  target_link_libraries(httplib::httplib INTERFACE Threads::Threads)
endif()

if(TAMVO_TESTS)
  find_package(GTest REQUIRED)
endif()
if(TAMVO_BENCH)
  find_package(benchmark REQUIRED)
endif()

# litehtml (Debian ships no .pc): the shared library already links gumbo.
find_path(LITEHTML_INCLUDE_DIR litehtml/litehtml.h)
find_library(LITEHTML_LIBRARY litehtml)
if(LITEHTML_INCLUDE_DIR AND LITEHTML_LIBRARY AND NOT TARGET litehtml::litehtml)
  add_library(litehtml::litehtml UNKNOWN IMPORTED)
  set_target_properties(litehtml::litehtml PROPERTIES
    IMPORTED_LOCATION "${LITEHTML_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${LITEHTML_INCLUDE_DIR}"
    INTERFACE_COMPILE_DEFINITIONS LITEHTML_UTF8)
endif()
