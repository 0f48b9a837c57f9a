// Whole frame models against closed-form results.
#include "femtest.h"

#include <gtest/gtest.h>
