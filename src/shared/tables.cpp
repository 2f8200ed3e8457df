// Values of the fixed tables, row by row as they are tabulated.
#include "tables.hpp"

#include <array>
#include <stdexcept>

namespace talwen {
namespace {

// Elevation changes as tabulated, one row per duration d; the table itself is held by
// (IRI, d), so it is transposed once at compile time.
// clang-format off
constexpr std::array<std::array<float, 8>, 13> kElevationByDuration = {{
    {0.007f, 0.000f, -0.003f, -0.007f, -0.017f, -0.023f, -0.027f, -0.037f},  // d = 1, 5 minutes
    {0.007f, 0.003f, 0.000f, -0.010f, -0.020f, -0.027f, -0.037f, -0.050f},   // d = 2, 10 minutes
    {0.017f, 0.013f, 0.013f, 0.003f, 0.000f, -0.007f, -0.013f, -0.027f},     // d = 3, 15 minutes
    {0.030f, 0.037f, 0.043f, 0.043f, 0.040f, 0.043f, 0.047f, 0.037f},        // d = 4, 30 minutes
    {0.063f, 0.087f, 0.100f, 0.120f, 0.133f, 0.137f, 0.157f, 0.173f},        // d = 5, 1 hour
    {0.107f, 0.157f, 0.193f, 0.230f, 0.260f, 0.287f, 0.313f, 0.350f},        // d = 6, 2 hours
    {0.143f, 0.220f, 0.263f, 0.327f, 0.373f, 0.413f, 0.457f, 0.513f},        // d = 7, 3 hours
    {0.230f, 0.357f, 0.433f, 0.540f, 0.593f, 0.757f, 0.733f, 0.850f},        // d = 8, 6 hours
    {0.453f, 0.663f, 0.820f, 0.997f, 1.127f, 1.250f, 1.400f, 1.600f},        // d = 9, 12 hours
    {0.700f, 1.037f, 1.240f, 1.547f, 1.783f, 1.983f, 2.200f, 2.500f},        // d = 10, 24 hours
    {0.970f, 1.400f, 1.690f, 2.090f, 2.400f, 2.670f, 2.970f, 3.370f},        // d = 11, 36 hours
    {2.287f, 3.230f, 3.913f, 4.717f, 5.390f, 5.960f, 6.600f, 7.570f},        // d = 12, 5 days
    {3.490f, 4.920f, 5.987f, 7.180f, 8.177f, 8.997f, 10.350f, 11.683f},      // d = 13, 10 days
}};
// clang-format on

constexpr Table2<8, 13> transpose(const std::array<std::array<float, 8>, 13>& by_duration) {
  // The value-initialised object gives each element a definite value before the loops run; a
  // compile-time constant may not keep indeterminate ones. The call sits in the initialiser of
  // PTABLE, which is constinit, so this function must stay usable in a constant expression: the
  // table is ready before any dynamic initialisation, and code running that early can already read
  // it.
  Table2<8, 13> t{};
  // Both indices count from 0 here, while the row notes and the names d and IRI count from 1. The
  // bounds repeat the extents in the signature, so a change to the table's shape has to be made in
  // both places.
  for (std::size_t d = 0; d < 13; ++d) {
    // Row and column swap places. The 6-hour row (d = 8) has 0.757 in its sixth column, so
    // by_duration[7][5] goes to t.v[5][7], which is IRI 6 with d = 8. Since this runs during
    // compilation, an index outside either array would stop the build instead of reading stray
    // memory.
    for (std::size_t iri = 0; iri < 8; ++iri) t.v[iri][d] = by_duration[d][iri];
  }
  return t;
}

}  // namespace

// clang-format off
constinit const Ptable PTABLE = {
    // DEPTAB(d, IRI): one row per duration d, columns 2, 5, 10, 25, 50, 100, 200, 500 years.
    {{{
        {0.13f, 0.20f, 0.25f, 0.32f, 0.38f, 0.44f, 0.49f, 0.58f},     // d = 1, 5 minutes
        {0.19f, 0.29f, 0.36f, 0.46f, 0.54f, 0.62f, 0.70f, 0.82f},     // d = 2, 10 minutes
        {0.23f, 0.35f, 0.43f, 0.55f, 0.64f, 0.73f, 0.82f, 0.96f},     // d = 3, 15 minutes
        {0.32f, 0.47f, 0.57f, 0.72f, 0.83f, 0.94f, 1.04f, 1.22f},     // d = 4, 30 minutes
        {0.45f, 0.64f, 0.77f, 0.94f, 1.07f, 1.21f, 1.33f, 1.53f},     // d = 5, 1 hour
        {0.64f, 0.88f, 1.04f, 1.26f, 1.42f, 1.59f, 1.76f, 2.00f},     // d = 6, 2 hours
        {0.77f, 1.04f, 1.23f, 1.47f, 1.66f, 1.85f, 2.03f, 2.31f},     // d = 7, 3 hours
        {1.06f, 1.40f, 1.65f, 1.95f, 2.22f, 2.50f, 2.75f, 3.10f},     // d = 8, 6 hours
        {1.43f, 1.91f, 2.25f, 2.67f, 3.00f, 3.30f, 3.60f, 4.00f},     // d = 9, 12 hours
        {1.90f, 2.50f, 2.98f, 3.46f, 3.85f, 4.25f, 4.60f, 5.20f},     // d = 10, 24 hours
        {2.25f, 3.02f, 3.54f, 4.15f, 4.60f, 5.09f, 5.53f, 6.24f},     // d = 11, 36 hours
        {3.61f, 4.91f, 5.76f, 6.85f, 7.63f, 8.42f, 9.20f, 10.29f},    // d = 12, 5 days
        {4.73f, 6.44f, 7.54f, 8.96f, 9.97f, 11.01f, 11.95f, 13.45f},  // d = 13, 10 days
    }}},
    transpose(kElevationByDuration),
    // UGRAPH(j), j = 1..120.
    {{
        0.64f, 1.56f, 2.52f, 3.57f, 4.36f, 5.80f, 6.95f, 8.38f, 9.87f, 11.52f, 13.19f, 15.18f,  // 1-12
        17.32f, 19.27f, 19.74f, 20.00f, 19.74f, 19.27f, 17.72f, 16.12f, 14.50f, 13.08f, 12.19f, 11.31f,  // 13-24
        10.27f, 9.63f, 8.96f, 8.27f, 7.75f, 7.22f, 6.75f, 6.27f, 5.94f, 5.55f, 5.24f, 4.92f,  // 25-36
        4.63f, 4.39f, 4.18f, 3.93f, 3.73f, 3.55f, 3.37f, 3.24f, 3.04f, 2.93f, 2.75f, 2.67f,  // 37-48
        2.53f, 2.47f, 2.37f, 2.30f, 2.21f, 2.12f, 2.04f, 1.98f, 1.90f, 1.83f, 1.78f, 1.71f,  // 49-60
        1.64f, 1.60f, 1.53f, 1.49f, 1.42f, 1.39f, 1.32f, 1.28f, 1.23f, 1.19f, 1.15f, 1.11f,  // 61-72
        1.07f, 1.03f, 1.00f, 0.97f, 0.93f, 0.90f, 0.87f, 0.84f, 0.81f, 0.78f, 0.75f, 0.73f,  // 73-84
        0.69f, 0.67f, 0.64f, 0.62f, 0.60f, 0.58f, 0.56f, 0.54f, 0.52f, 0.50f, 0.49f, 0.48f,  // 85-96
        0.46f, 0.45f, 0.43f, 0.41f, 0.40f, 0.39f, 0.37f, 0.36f, 0.34f, 0.33f, 0.32f, 0.31f,  // 97-108
        0.30f, 0.29f, 0.28f, 0.27f, 0.26f, 0.25f, 0.24f, 0.24f, 0.23f, 0.22f, 0.21f, 0.21f,  // 109-120
    }},
    // PAT36(i), hours 1..36.
    {{
        1.3f, 1.4f, 1.4f, 1.4f, 1.4f, 1.4f, 1.4f, 1.4f, 1.4f, 1.4f, 1.7f, 1.8f,  // 1-12
        2.0f, 2.3f, 2.5f, 2.7f, 3.0f, 3.1f, 3.5f, 3.7f, 3.9f, 4.2f, 4.6f, 3.8f,  // 13-24
        2.8f, 1.7f, 6.1f, 7.8f, 9.7f, 6.6f, 1.6f, 1.4f, 1.4f, 1.4f, 1.4f, 1.4f,  // 25-36
    }},
    // PAT120(i), hours 1..120.
    {{
        0.2f, 2.0f, 4.2f, 2.9f, 1.1f, 0.2f, 0.1f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,  // 1-12
        0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,  // 13-24
        0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.7f,  // 25-36
        0.9f, 2.5f, 6.2f, 3.5f, 1.6f, 0.8f, 0.6f, 0.4f, 0.3f, 0.2f, 0.1f, 0.0f,  // 37-48
        0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.1f, 0.2f, 0.3f,  // 49-60
        0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.8f, 0.9f, 1.0f, 1.1f, 1.2f, 1.3f, 1.4f,  // 61-72
        1.5f, 1.6f, 1.7f, 1.8f, 1.9f, 2.0f, 2.1f, 2.3f, 2.4f, 2.2f, 1.7f, 1.0f,  // 73-84
        3.6f, 4.6f, 7.8f, 3.2f, 0.9f, 0.8f, 0.7f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f,  // 85-96
        0.1f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.1f, 0.2f,  // 97-108
        0.4f, 0.5f, 0.7f, 0.9f, 2.1f, 5.0f, 1.4f, 0.8f, 0.5f, 0.4f, 0.2f, 0.1f,  // 109-120
    }},
    // PAT240(i), hours 1..240.
    {{
        0.3f, 1.1f, 2.7f, 1.5f, 0.5f, 0.3f, 0.1f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,  // 1-12
        0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,  // 13-24
        0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,  // 25-36
        0.0f, 0.1f, 0.2f, 0.3f, 0.5f, 0.7f, 0.9f, 1.3f, 3.0f, 1.9f, 1.0f, 0.8f,  // 37-48
        0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,  // 49-60
        0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,  // 61-72
        0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,  // 73-84
        0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.1f, 0.2f, 0.3f,  // 85-96
        0.4f, 0.5f, 0.6f, 0.7f, 0.9f, 1.5f, 5.3f, 2.2f, 1.0f, 0.8f, 0.6f, 0.5f,  // 97-108
        0.4f, 0.3f, 0.3f, 0.2f, 0.2f, 0.1f, 0.1f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,  // 109-120
        0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.1f, 0.1f, 0.2f, 0.2f,  // 121-132
        0.2f, 0.3f, 0.5f, 0.6f, 0.7f, 0.9f, 1.0f, 1.1f, 1.3f, 1.4f, 1.6f, 1.7f,  // 133-144
        1.8f, 1.9f, 2.1f, 1.5f, 1.2f, 0.9f, 3.1f, 3.9f, 6.7f, 3.3f, 0.5f, 0.3f,  // 145-156
        0.2f, 0.1f, 0.1f, 0.1f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,  // 157-168
        0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,  // 169-180
        0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.7f, 0.9f, 1.3f, 3.9f, 2.0f, 1.0f, 0.8f,  // 181-192
        0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,  // 193-204
        0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,  // 205-216
        0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,  // 217-228
        0.0f, 0.1f, 0.2f, 0.5f, 0.7f, 1.0f, 2.9f, 1.6f, 0.8f, 0.6f, 0.4f, 0.2f,  // 229-240
    }},
};
// clang-format on

namespace {

// A class name padded with blanks to its fixed length at compile time; a name that is too
// long does not compile.
struct Name {
  // Exactly kLandUseNameLength characters with no terminating zero, so the array must be read
  // together with its size and never as a C string.
  std::array<char, kLandUseNameLength> text;
};

// Being consteval, it runs only during compilation, and the names end up in the table as finished
// constants with no work at start-up. The view taken from a literal leaves out the literal's
// terminating zero, so only the visible characters count towards the length.
consteval Name pad(std::string_view s) {
  // A throw reached during constant evaluation is not a constant expression, which turns a long
  // name into a compile error. The test has to come before the copy loop, because that loop
  // indexes the array without a check of its own. A name of exactly kLandUseNameLength characters
  // passes and gets no padding.
  if (s.size() > kLandUseNameLength) throw std::length_error("land-use name too long");
  Name n{};
  // The initialisation above leaves zero characters, not blanks. Filling before copying means that
  // whatever the name does not cover is already a blank: "Highways, Parking" takes positions 0 to
  // 16, and the rest keep their blanks.
  n.text.fill(' ');
  for (std::size_t i = 0; i < s.size(); ++i) n.text[i] = s[i];
  return n;
}

// One row per class 1..18: {per acre (English), per hectare (metric)}.
constexpr std::array<std::array<Name, 2>, kLandUseClasses> kLandUseNames = {{
    {pad("Highways, Parking"), pad("Highways, Parking")},                          // 1
    {pad("Commercial, Offices"), pad("Commercial, Offices")},                      // 2
    {pad("Intensive Industrial"), pad("Intensive Industrial")},                    // 3
    {pad("Apartments, HDR"), pad("Apartments, HDR")},                              // 4
    {pad("Mobil Home Park"), pad("Mobil Home Park")},                              // 5
    {pad("Condominiums, MDR"), pad("Condominiums, MDR")},                          // 6
    {pad("Res:  8-10 du/ac, Ext Indust"), pad("Res: 20-25 du/ha, Ext Indust")},    // 7
    {pad("Res:   6-8 du/ac, LDR, School"), pad("Res: 15-20 du/ha, LDR, School")},  // 8
    {pad("Res:   4-6 du/ac"), pad("Res: 10-15 du/ha")},                            // 9
    {pad("Res:   3-4 du/ac"), pad("Res:7.5-10 du/ha")},                            // 10
    {pad("Res:   2-3 du/ac"), pad("Res: 5-7.5 du/ha")},                            // 11
    {pad("Res:   1-2 du/ac"), pad("Res: 2.5-5 du/ha")},                            // 12
    {pad("Res:  .5-1 du/ac"), pad("Res: 1-2.5 du/ha")},                            // 13
    {pad("Res: .2-.5 du/ac, Ag Res"), pad("Res:  .5-1 du/ha, Ag Res")},            // 14
    {pad("Res:   <.2 du/ac, Recreation"), pad("Res:   <.5 du/ha, Recreation")},    // 15
    {pad("Open Space, Grassland, Ag"), pad("Open Space, Grassland, Ag")},          // 16
    {pad("Open Space, Woodland, Natural"), pad("Open Space, Woodland, Natural")},  // 17
    {pad("Dense Oak, Shrubs, Vines"), pad("Dense Oak, Shrubs, Vines")},            // 18
}};

}  // namespace

std::string_view LUNAME(std::int32_t I, std::int32_t column) {
  // An argument of 0 becomes -1 and converts to the largest std::size_t, so at() throws
  // std::out_of_range for it just as for a number past the end. Binding a reference avoids a local
  // copy, which the returned view would outlive.
  const Name& n =
      kLandUseNames.at(static_cast<std::size_t>(I - 1)).at(static_cast<std::size_t>(column - 1));
  // The length is passed explicitly because the text has no terminator. The view includes the
  // trailing blanks, so comparing it with an unpadded name fails for names shorter than the full
  // length. It points into the constant table and stays valid for the whole run.
  return {n.text.data(), n.text.size()};
}

// J is 1 for "DEV." and 2 for "NAT."; other small values such as 0 or 3 throw std::out_of_range
// through at().
std::string_view CFNAME(std::int32_t J) {
  static constexpr std::array<std::string_view, 2> kNames = {"DEV.", "NAT."};
  return kNames.at(static_cast<std::size_t>(J - 1));
}

// The reverse of soil_group: 1, 2 and 3 give the capital letters B, C and D.
std::string_view SOILS(std::int32_t J) {
  static constexpr std::array<std::string_view, 3> kLetters = {"B", "C", "D"};
  return kLetters.at(static_cast<std::size_t>(J - 1));
}

// Gives the number that SOILS turns back into a letter, so "c" gives 2 and SOILS(2) gives "C". The
// whole text must match: an empty text, "A" or a letter followed by a blank all give 0.
std::size_t soil_group(std::string_view letter) {
  if (letter == "B" || letter == "b") return 1;
  if (letter == "C" || letter == "c") return 2;
  if (letter == "D" || letter == "d") return 3;
  // 0 means no group was recognised. A caller has to test for it before using the result as a
  // 1-based index, since SOILS(0) throws.
  return 0;
}

// Both arguments count from 1, unlike IAU in Runcom, whose 0 and 1 correspond to area units 1 and
// 2 here.
std::string_view UNLAB(std::int32_t unit_system, std::int32_t area_unit) {
  // Each label is 8 characters long, the shorter ones filled with blanks, so switching units does
  // not shift what is printed after it.
  static constexpr std::array<std::array<std::string_view, 2>, 2> kLabels = {
      {{"ACRES.  ", "SQ MI.  "}, {"HECTARES", "SQ KM.  "}}};
  // The unit system picks the row and the area unit the entry within it: UNLAB(2, 1) reads
  // kLabels[1][0], "HECTARES". Each at() checks its own index, so a wrong area unit cannot run on
  // into the next row.
  return kLabels.at(static_cast<std::size_t>(unit_system - 1))
      .at(static_cast<std::size_t>(area_unit - 1));
}

}  // namespace talwen
