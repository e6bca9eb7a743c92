/*
 * Holds the sound base's defaulted virtual destructor, defined out of line.
 */
#include "media/GSoundBase.h"

GSoundBase::~GSoundBase() = default;
