#pragma once
// One place that pulls in the GL ES 3.0 API, so the same code builds for desktop Mesa and phones.
#include <GLES3/gl3.h>
