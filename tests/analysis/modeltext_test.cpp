#include "analysistest.h"
#include <gtest/gtest.h>
