#include "LanguageChoice.h"

#include <algorithm>
#include <cctype>

namespace caravel {

bool ChoosesGerman(std::string_view resourceDll, int countryCode) {
  if (resourceDll.empty()) return countryCode == kGermanCountryCode;
  constexpr std::string_view kGermanDll = "LangDE.dll";
  return std::equal(resourceDll.begin(), resourceDll.end(), kGermanDll.begin(), kGermanDll.end(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                std::tolower(static_cast<unsigned char>(b)); });
}

}  // namespace caravel
