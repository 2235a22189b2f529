#pragma once
// Keys to a frame's accelerators: the application-wide filter that gives them to the frame
// before any widget inside it, and how a key press matches an accelerator of the resources.
#ifndef LAMPSTEP_PLATFORM_INTERNAL
#error "platform/AcceleratorFilterInternal.h is private to the window framework; use the public headers of platform/"
#endif

#include <Qt>

namespace lampstep {

struct AcceleratorResource;

// Installs the filter once for the application (a no-op without one).
void InstallAcceleratorFilter();

bool AcceleratorMatches(const AcceleratorResource& accelerator, int qtKey, Qt::KeyboardModifiers modifiers);

}  // namespace lampstep
