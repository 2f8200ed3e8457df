#include "inter.hpp"

#include "talwen.hpp"

namespace talwen {

void INTER(Talwen&, std::int32_t&, std::string&, std::int32_t&, std::int32_t&, std::int32_t&,
           std::int32_t&, std::int32_t&, std::int32_t&, std::int32_t&) {}

}  // namespace talwen
