# Builds the published reference data (ITS-90 SPRT reference functions, ITS-90 thermocouple
# inverse and forward polynomials, thermocouple table checkpoints and the sensors' tolerance classes)
# into vantrel_thermometry, byte for byte, so that the conversions and limits use the files' own digits.
# The files are read here at configure time and written out as byte arrays; editing one of them
# re-runs the configuration.
set(_vantrel_ref_dir ${CMAKE_CURRENT_LIST_DIR}/reference_data)
set(_vantrel_ref_entries "")
set(_vantrel_ref_table "")
foreach(_name its90_prt tc_inverse_coefficients tc_forward_coefficients tc_reference_points tolerance_classes)
  set(_file ${_vantrel_ref_dir}/${_name}.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_file})
  file(READ ${_file} _hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," _bytes "${_hex}")
  string(APPEND _vantrel_ref_entries
    "const char k_${_name}[] = {${_bytes}};\n")
  string(APPEND _vantrel_ref_table
    "    {\"${_name}.txt\", std::string_view(k_${_name}, sizeof k_${_name})},\n")
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/reference_data_texts.cpp @ONLY CONTENT
"// Generated from src/thermometry/reference_data/*.txt; do not edit.
#include \"thermometry/reference_data.h\"

namespace vantrel {
namespace {
@_vantrel_ref_entries@
struct Entry { std::string_view name, text; };
const Entry kEntries[] = {
@_vantrel_ref_table@};
}  // namespace

std::string_view ReferenceDataText(std::string_view fileName) {
  for (const Entry& e : kEntries)
    if (e.name == fileName) return e.text;
  return {};
}

}  // namespace vantrel
")
target_sources(vantrel_thermometry PRIVATE ${CMAKE_BINARY_DIR}/generated/reference_data_texts.cpp)
