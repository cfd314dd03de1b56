// Anchor of the numerics library; the routines live in their own files.
#include "arrays.h"
