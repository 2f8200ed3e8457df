// QDX: the depth-area reduction of a storm centred at a point. The storm is an ellipse of
// a chosen orientation and axis ratio; a subbasin's depths are reduced by the area of the
// ellipse whose boundary passes through the subbasin's point. Called by QDX's subbasin
// generation once per subbasin, before the storm pattern is built.
#pragma once

#include <cstdint>

#include "records.hpp"
#include "storm.hpp"

namespace talwen::qdx {

// EAREA: the area in square miles of the storm ellipse through the subbasin's point
// (ISX, ISY) around the centre (ISCX, ISCY), feet, with its long axis along the bearing
// THETA (degrees clockwise from +Y) when ASPECT is above 1. At least 1 square mile.
float storm_area(const Stormc& C);

// The area class of EAREA for the durations of 1 hour to 10 days: 1 up to 10 square
// miles, 2 up to 20, 3 above.
std::int32_t area_class(float EAREA);

// Reduces the design depths PDEP (the column of recurrence interval IRI, 1..8, in inches)
// for the storm of C: the four shortest durations by EAREA to the power -0.1096 times the
// recurrence-interval factor (never above 1), the durations of 1 hour to 10 days by the
// coefficient and exponent of EAREA's area class.
void QDX(Depths& PDEP, std::int32_t IRI, const Stormc& C);

}  // namespace talwen::qdx
