/*
 * Defines the program-wide device pointer, null at start, and two matrices.
 */
#include "core/Device.h"

platform::GraphicsDevice* D3DDevice = nullptr;
platform::Matrix InitialView;
platform::Matrix InitialProjection;
