#pragma once
// German or English user interface: the "ResourceDLL" setting decides when it is set, else the user's
// country code.
#include <string_view>

namespace caravel {

inline constexpr int kGermanCountryCode = 49;

bool ChoosesGerman(std::string_view resourceDll, int countryCode);

}  // namespace caravel
