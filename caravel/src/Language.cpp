#include "Language.h"

#include <windows.h>

#include <cstdlib>

#include "LanguageChoice.h"
#include "Settings.h"

namespace caravel {

bool DecideGerman() {
  const std::string resourceDll = ReadSettingText(kSettingsKey, "ResourceDLL");
  char country[16] = {};
  GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, country, sizeof country);
  return ChoosesGerman(resourceDll, std::atoi(country));
}

}  // namespace caravel
