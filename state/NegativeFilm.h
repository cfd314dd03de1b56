#pragma once
// What a digital negative prints where it holds no ink.

#include "Kanal.h"

#include <optional>
#include <span>

// The print of the bare film, its black, as the gray inks in use give it. Each ink's negative
// model gives that one print as its Lmin_N, apart by the noise of its fit; their mean is the
// best estimate of it. None without a gray ink in use. Allocates nothing.
std::optional<double> filmBlack(std::span<Kanal* const> gcs);
