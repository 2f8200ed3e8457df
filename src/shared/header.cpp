// HEADER: the five heading records of a summary page, English or metric, on unit 8, and
// the page-break rule of the callers that fill the pages.
#include "header.hpp"

#include <string>

#include "layout.hpp"

namespace talwen {
namespace {

constexpr std::int32_t kSummaryUnit = 8;
constexpr std::int32_t kHeadingLines = 5;

}  // namespace

void HEADER(RunContext& run, std::int32_t& LINES, std::int32_t METRIC) {
  static const Layout kFormFeed("(1X,A1)");
  // Records 1 and 2: the group titles and an empty record.
  static const Layout kGroups(R"~((12X,"SUBBASIN DATA",37X,"CONVEYANCE SYSTEM DATA",30X,)~"
                              R"~("LAND USE - SOIL TYPE - CHANNEL/FLOODPLAIN"/))~");
  static const Layout kColumns(
      R"~((2X,"Operation",4X,"Area",3X,"%",5X,"i",5X,"Lag",7X,"Overland Flow",8X,)~"
      R"~("Gutter Flow",11X,"Channel/Pipe Flow",45X,"Soil Type/"))~");
  static const Layout kEnglishUnits(
      R"~((1X,"Type",3X,"I.D.",3X,"(ac)",2X,"Imp",1X,"(in/hr)",1X,"(min)",5X,"Land Use",7X,)~"
      R"~("S",6X,"L(ft)",5X,"S",4X,"T",4X,"n",5X,"L(ft)",4X,"S",5X,"D/W",4X,"%",13X,)~"
      R"~("Land Use",14X,"Channelization"))~");
  static const Layout kMetricUnits(
      R"~((1X,"Type",3X,"I.D.",3X,"(ha)",2X,"Imp",1X,"(mm/hr)",1X,"(min)",5X,"Land Use",7X,)~"
      R"~("S",6X,"L(m)",6X,"S",4X,"T",4X,"n",5X,"L(m)",5X,"S",5X,"D/W",4X,"%",13X,)~"
      R"~("Land Use",14X,"Channelization"))~");
  // Record 5: hyphens under the three column groups.
  static const Layout kRules("(A38,2X,A70,2X,A51)");
  static const std::string kFormFeedChar(1, '\f');
  static const std::string kHyphens(70, '-');
  const std::string_view hyphens(kHyphens);

  if (run.PAGE.IPAGE == 1) run.units.write(kSummaryUnit, kFormFeed, {kFormFeedChar});
  run.units.write(kSummaryUnit, kGroups, {});
  run.units.write(kSummaryUnit, kColumns, {});
  run.units.write(kSummaryUnit, METRIC == 0 ? kEnglishUnits : kMetricUnits, {});
  run.units.write(kSummaryUnit, kRules, {hyphens.substr(0, 38), hyphens, hyphens.substr(0, 51)});
  run.PAGE.IPAGE = 1;
  LINES = kHeadingLines;
}

void reserve_lines(RunContext& run, std::int32_t& LINES, std::int32_t k, std::int32_t MAXLIN,
                   std::int32_t METRIC) {
  if (LINES + k > MAXLIN) HEADER(run, LINES, METRIC);
  LINES += k;
}

}  // namespace talwen
