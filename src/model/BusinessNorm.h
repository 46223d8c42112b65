#pragma once

#include "storage/Money.h"

// An activity without documented expenses deducts 20 percent of its income,
// to kopecks with halves up.
Money BusinessExpenseNorm(Money income);
