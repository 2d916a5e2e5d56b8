#pragma once
// Small images made by code for the renderer's own needs: blob shadows, lens flares, plain fills.
#include "engine/render/image.h"

namespace cr {

/// `size` x `size` white image whose alpha falls from 1 at the centre to 0 at the rim;
/// `hardness` 0..1 is how far out (fraction of the radius) alpha stays full.
Image makeSoftDisc(int size, float hardness = 0.0f);
/// White ring: alpha peaks at `radius` (fraction of the half size) with `width` (same units).
Image makeRing(int size, float radius = 0.8f, float width = 0.12f);
/// A single pixel of `rgba` (bytes).
Image makeSolid(unsigned char r, unsigned char g, unsigned char b, unsigned char a);

}  // namespace cr
