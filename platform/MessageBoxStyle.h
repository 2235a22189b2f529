#pragma once
// The MB_ styles of message boxes: the engine's, so that a box it asks for and the box shown
// agree.
#include "engine/MessageBoxStyle.h"
