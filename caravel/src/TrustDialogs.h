#pragma once
// The modal questions of the trust decision, in the run's language.
#include <windows.h>

#include "PackRun.h"

namespace caravel {

// The warning dialog with the message string of the run's language; true when the user pressed OK.
bool AskWarning(const PackRun& run, UINT englishText, UINT germanText);

struct TrustAnswer {
  bool accepted;
  bool dontAskAgain;  // the check box, read when OK was pressed
};

// The trust dialog for the run's author.
TrustAnswer AskTrust(const PackRun& run);

// The not-a-pack message box (no owner window).
void ShowNotAPack(const PackRun& run);

}  // namespace caravel
