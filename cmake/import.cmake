# The statement import: pugixml reads CAMT (expat outlines a long one first,
# see xml_outline.hpp), libcsv splits CSV exports into records, and the bank CSV profiles (src/import/profiles/*.profile) are
# built into the program.
find_package(pugixml REQUIRED)
find_package(EXPAT REQUIRED)
find_path(KSD_CSV_INCLUDE csv.h REQUIRED)
if(KSD_STATIC_PROGRAM AND NOT KSD_SANITIZE)
  find_library(KSD_PUGIXML_ARCHIVE NAMES libpugixml.a REQUIRED)
  find_library(KSD_CSV_LIBRARY NAMES libcsv.a REQUIRED)
  find_library(KSD_EXPAT_ARCHIVE NAMES libexpat.a REQUIRED)
  target_link_libraries(ksd_import PUBLIC ${KSD_PUGIXML_ARCHIVE} ${KSD_EXPAT_ARCHIVE})
  target_include_directories(ksd_import PRIVATE $<TARGET_PROPERTY:pugixml::pugixml,INTERFACE_INCLUDE_DIRECTORIES>)
else()
  find_library(KSD_CSV_LIBRARY NAMES csv REQUIRED)
  target_link_libraries(ksd_import PUBLIC pugixml::pugixml EXPAT::EXPAT)
endif()
target_include_directories(ksd_import PRIVATE ${EXPAT_INCLUDE_DIRS})
target_include_directories(ksd_import PRIVATE ${KSD_CSV_INCLUDE})
target_link_libraries(ksd_import PUBLIC ${KSD_CSV_LIBRARY})

file(GLOB KSD_BANK_PROFILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/import/profiles/*.profile)
# A changed profile configures again, so that the program holds its text.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KSD_BANK_PROFILES})
set(KSD_PROFILE_ENTRIES "")
foreach(profile ${KSD_BANK_PROFILES})
  get_filename_component(name ${profile} NAME_WE)
  file(READ ${profile} text)
  string(APPEND KSD_PROFILE_ENTRIES "    {\"${name}\", R\"ksdprofile(${text})ksdprofile\"},\n")
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/import/shipped_profiles.hpp
     CONTENT "#pragma once
#include <string_view>
#include <utility>

namespace ksd {
// Generated from src/import/profiles at configuration time.
inline constexpr std::pair<std::string_view, std::string_view> kShippedProfiles[] = {
@KSD_PROFILE_ENTRIES@};
}  // namespace ksd
" @ONLY)
target_include_directories(ksd_import PRIVATE ${CMAKE_BINARY_DIR}/generated)

# The payment services whose lines name the merchant in the purpose, built in
# the same way; an edited list configures the build again.
set(KSD_PAYMENT_SERVICES_FILE ${CMAKE_SOURCE_DIR}/src/import/data/payment_services.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KSD_PAYMENT_SERVICES_FILE})
file(READ ${KSD_PAYMENT_SERVICES_FILE} KSD_PAYMENT_SERVICES)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/import/payment_services.hpp
     CONTENT "#pragma once
#include <string_view>

namespace ksd {
// Generated from src/import/data/payment_services.txt at configuration time.
inline constexpr std::string_view kPaymentServicesText = R\"ksdlist(@KSD_PAYMENT_SERVICES@)ksdlist\";
}  // namespace ksd
" @ONLY)
