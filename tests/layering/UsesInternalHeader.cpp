// Code outside the framework that includes one of its private headers: this must not build.
#include LAMPSTEP_INTERNAL_HEADER
