#pragma once
// The message, choice and window instructions carried out on the message
// window and the choices (play mode; a scan shows and starts nothing but
// the message mode and the font size).
#include "scenario/SceMessageHost.h"

namespace sce {

void ShowMessage(const SceMessage& m);
void ShowChoices(const SceChoices& c);
void SetMessageMode(const SceNumber& n);
void ShowWindow(const SceNumber& n);
void SetFontSize(const SceNumber& n);
void StartWait(const SceNumber& n);

}  // namespace sce
