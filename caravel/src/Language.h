#pragma once

namespace caravel {

// German when "Settings"/"ResourceDLL" says "LangDE.dll" (any case); when that value is empty, when the
// user's country code is 49.
bool DecideGerman();

}  // namespace caravel
