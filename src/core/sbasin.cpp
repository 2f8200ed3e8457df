#include "sbasin.hpp"

#include "talwen.hpp"

namespace talwen {

void SBASIN(Talwen&, std::int32_t&, std::int32_t&, std::int32_t&, std::int32_t&, std::int32_t&,
            std::int32_t&, std::int32_t&, std::int32_t&, std::int32_t&, std::int32_t&) {}

}  // namespace talwen
